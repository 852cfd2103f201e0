// Drawing the application's system dialogs over a screen of their own: the
// message window and its choice menu live in the application's first window
// list, which the field does not draw as a whole; a screen that covers the
// field's layers (the event-skip menu, the deck menu, the casino tables)
// draws them on top of itself.
#pragma once

class KX3App;

// The message window, then the choice menu, each while it shows.
void drawSystemDialogs(KX3App& app);
