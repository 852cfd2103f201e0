// The options screen's and the shop windows' texts of the demo: the section
// headers (1 is the field's "Talk" prompt already), the help lines, the
// captions and their value labels, the difficulties and their warnings,
// the buttons of the key configuration and the exchange and trade labels.
#pragma once

#include "tools/demo/demo_tables.h"

namespace DemoTool {

// Pairs text numbers with the words shown for them, in ascending order with gaps, so an entry's
// place in the array is not its number. Equal words under different numbers are separate entries:
// 738 and 739 read "On", "Off", while 740 and 741 read "Off", "On", so a label must be chosen by
// number and never by its wording. Four entries are formats whose placeholders have to be kept
// when rewording: 155, 446 and 447 take one integer, 445 takes two. The numbers stay clear of the
// mission texts, which start at 1372.
constexpr DemoTitleText kDemoOptionTexts[] = {
    {2, "Display"}, {3, "Camera"}, {4, "Sound"}, {5, "Key Configuration"}, {6, "Controls"}, {7, "Battle"},
    {92, "The volume of the music."}, {93, "The volume of the sound effects."}, {94, "The volume of the voices."},
    {95, "How fast the camera turns."}, {96, "Turn the camera left and right the other way."},
    {97, "Turn the camera up and down the other way."}, {98, "Turn the battle camera the other way."},
    {99, "Move the cursor with the stick."}, {100, "The camera follows the player."},
    {101, "The camera turns back behind the player."}, {102, "How battle messages appear."},
    {103, "Show the battle's help line."}, {104, "How fast battles run."}, {105, "Hide the field's display."},
    {106, "Show the mini map."}, {107, "Show the button guide."}, {108, "Let the texts advance by themselves."},
    {109, "How fast the texts are typed."}, {110, "The controller vibrates."},
    {111, "The difficulty of the game."}, {112, "The difficulty of the game (changed once)."},
    {113, "The level bonus of the story."}, {114, "The level bonus of the story."},
    {115, "Choose a button for each action."}, {116, "Adjust the brightness of the screen."},
    {155, "%d"},
    {432, "Red Shard"}, {433, "Blue Shard"}, {434, "Green Shard"}, {435, "Gold Shard"}, {436, "Silver Shard"},
    {437, "Black Shard"}, {438, "White Shard"}, {439, "Shards to Vuve"}, {440, "Vuve to Medals"},
    {441, "Total"}, {442, "Exchange"}, {443, "Owned"}, {444, "Amount"}, {445, "Rate %d.%d"},
    {446, "Rate %d"}, {447, "%d Vuve a medal"},
    {665, "Music"}, {666, "Sound Effects"}, {667, "Voices"}, {668, "Camera Speed"}, {669, "Horizontal Camera"},
    {670, "Vertical Camera"}, {671, "Battle Camera"}, {672, "Stick Cursor"}, {673, "Follow Camera"},
    {674, "Camera Return"}, {675, "Battle Messages"}, {676, "Battle Help"}, {677, "Battle Speed"},
    {678, "Vibration"}, {679, "Key Configuration"}, {680, "Display Adjustment"}, {681, "Hide Field Display"},
    {682, "Mini Map"}, {683, "Button Guide"}, {684, "Auto Text"}, {685, "Text Speed"},
    {686, "Attack"}, {687, "Confirm"}, {688, "Cancel"}, {689, "Menu"}, {690, "Map"}, {691, "Jump"},
    {692, "Camera Left"}, {693, "Camera Right"}, {694, "Camera Up"}, {695, "Camera Down"},
    {696, "Zoom In"}, {697, "Zoom Out"}, {698, "Dash"}, {699, "Action"}, {700, "Page Left"},
    {701, "Page Right"}, {702, "Confirm (pad)"}, {703, "Confirm (keys)"}, {704, "Target Right"},
    {705, "Target Left"}, {706, "Pause"}, {707, "Talk"},
    {714, "Difficulty"}, {715, "Easy"}, {716, "Normal"}, {717, "Very Easy"}, {718, "Hard"},
    {719, "Nightmare"}, {720, "Extreme"}, {721, "Extreme is very hard. Change?"},
    {722, "Leave Extreme? It cannot be chosen again lightly."}, {723, "Nightmare is very hard. Change?"},
    {724, "Leave Nightmare? It cannot be chosen again lightly."},
    {725, "Level Bonus"}, {728, "Brightness"}, {729, "Reset"}, {733, "Reset the brightness?"},
    {734, "Normal"}, {735, "Reverse"}, {736, "Full"}, {737, "Short"}, {738, "On"}, {739, "Off"},
    {740, "Off"}, {741, "On"}, {742, "On"}, {743, "Off"}, {744, "On"}, {745, "Off"}, {746, "Off"},
    {747, "On"}, {748, "Normal"}, {749, "Fast"}, {750, "Fastest"}, {751, "On"}, {752, "Off"},
    {753, "Slow"}, {754, "Normal"}, {755, "Fast"}, {756, "None"}, {757, "Small"}, {758, "Large"},
    {762, "Button A"}, {763, "Button B"}, {764, "Button C"}, {765, "Button X"}, {766, "Button Y"},
    {767, "Button Z"}, {768, "Button Start"}, {769, "Button Select"}, {770, "Button Home"},
    {771, "Button Touch"}, {772, "Left Shoulder"}, {773, "Right Shoulder"}, {774, "Left Trigger"},
    {775, "Right Trigger"}, {776, "Left Stick"}, {777, "Right Stick"}, {778, "Pad Left"},
    {779, "Pad Right"},
};

}  // namespace DemoTool
