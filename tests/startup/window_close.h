// Closing a program's windows from outside it, as a player's click on a
// window's close box does: the window manager's delete request, sent by the
// test because its virtual X server runs no window manager.
#pragma once

namespace ZizuzTest {

// Sends the delete request to every top-level window of the display whose
// title contains the text; false when none was found or there is no display.
bool closeWindowsTitled(const char* text);

}  // namespace ZizuzTest
