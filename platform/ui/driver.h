// Driving dialogs as a user would, for tests: clicks, list choices, keys, mouse
// buttons, pads plugged in, and pictures of windows.
#pragma once

#include "platform/ui/dialog.h"

#include <string>
#include <vector>

namespace Platform::Ui::Driver {

// Clicks a push button or check box as the mouse would (a check box toggles).
// False when the control is missing, hidden or disabled.
bool click(Dialog& dialog, int controlId);
// Chooses a list item as the user would, which notifies the dialog.
bool chooseListItem(Dialog& dialog, int controlId, int index);
// Moves a slider as the user would.
bool moveSlider(Dialog& dialog, int controlId, int position);
// Sends a key event for a virtual-key code through the window system's queue
// to the dialog's window. False when the key has no key of its own here.
bool sendKey(Dialog& dialog, int virtualKey, bool down);
// Sends a mouse button press or a wheel turn over the dialog's client area.
bool sendMouseButton(Dialog& dialog, MouseButton button);
bool sendMouseWheel(Dialog& dialog, bool awayFromUser);
// The window's close command (the title bar's close button).
void requestClose(Dialog& dialog);

// Draws the window into a PNG file.
bool saveWindowImage(Dialog& dialog, const std::string& path);
// The shown controls whose text shows cut now, as GTK reports it: a label
// (of its own, or in a button, check box or group box) that GTK ellipsized,
// that got less width than its one line needs or less height than its
// wrapped lines need, or a list narrower than its longest item.
std::vector<int> controlsWithCutText(Dialog& dialog);

// A virtual pad for tests: plugging one in makes a device arrival, removing it
// a removal. Buttons use the PadButtons bits of game_pad.h.
bool attachVirtualPad();
void setVirtualPadButtons(unsigned buttons, int leftTrigger = 0, int rightTrigger = 0);
void detachVirtualPad();

// Moves the mouse pointer to a screen point and reads where it is.
void warpPointer(int x, int y);
ScreenPoint pointerPosition();

}  // namespace Platform::Ui::Driver
