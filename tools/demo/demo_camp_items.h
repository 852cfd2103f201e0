// The camp item page's, the Lumicore page's and the field recovery's texts:
// refusals, the discard line, the gains of one member, the whole party's
// line and the failed gamble, the two command rows, and the pack tab's
// checks, lines and notices.
#pragma once

#include "tools/demo/demo_tables.h"

namespace DemoTool {

constexpr DemoTitleText kDemoCampItemTexts[] = {
    {156, "This cannot be used now."},
    {157, "Discarded %s x%d."},
    {158, "It would have no effect."},
    {159, "%s regained %d HP."},
    {160, "%s regained %d EP."},
    {161, "%s regained %d CP."},
    {164, "%s's gamble failed!"},
    {165, "Receive the items of %s?"},
    {166, "%s was received already."},
    {167, "This item cannot be used here."},
    {168, "These items belong to someone who has not joined yet."},
    {175, "Cast which art?"},
    {176, "Arts cannot be cast now."},
    {232, "Use"},
    {233, "Discard"},
    {249, "#%dI%s x%d"},
    {250, "#%dI%s x%d"},
    {251, "Received: %s"},
    {252, "New accessories can be worn."},
    {253, "New attachments can be worn."},
    {254, "New looks can be worn."},
    {255, "New board covers can be set."},
    {373, "You cannot hold more %s."},
    // The Lumicore board's: a master quartz already set, the move questions
    // by the wearer's slot, a bound quartz, the refused moves, a slot that
    // cannot change, the automatic setting's question and its take-off
    // entry, the quartz refusals and the element pair's.
    {179, "It is set there already."},
    {180, "Take it from %s's main slot?"},
    {181, "Take it from %s's sub slot?"},
    {182, "This master quartz cannot be moved."},
    {183, "%s wears %s already."},
    {184, "%s's slot is locked."},
    {185, "%s cannot be moved there."},
    {190, "This slot cannot be changed."},
    {200, "Set quartz how?"},
    {201, "Take all off"},
    {375, "It is set already."},
    {376, "One of its kind is on this line."},
    {377, "The slot's level is too low."},
    {431, "This slot takes another element."},
    {1305, "One of its element is set already."},
    {1569, "The whole party recovered %d%%."},
    {1577, "This pack cannot be received yet."},
    {1582, "This story cannot be opened yet."},
    {1583, "A new story has opened."},
    {1584, "It waits on the world map."},
};

// Shardel rows a pack can give: the first kind's and the set of every kind.
constexpr DemoItem kDemoShardelItems[] = {
    {310, "Red Shardel", "A shard of red light."},
    {318, "Shardel Set", "A shard of every colour."},
};

}  // namespace DemoTool
