// The window's position between runs: the per-user value "WindowPosition"
// under "Software\Marlok\<application name>", the text "%d %d" of the
// window's left and top.
#pragma once

class FGameApplication;

// Before the window exists: the engine creates it at the stored position. A
// missing value leaves the engine's default; a text that does not parse
// leaves what it did not reach.
void readWindowPosition(FGameApplication& application);
// 0, or 9 when the value cannot be written.
int writeWindowPosition(FGameApplication& application);
