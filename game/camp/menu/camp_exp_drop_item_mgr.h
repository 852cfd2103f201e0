// The camp menu's experience and item drop window. Its counter is the
// generic counter widget, sized as the window lays it out.
#pragma once

#include "game/ui/ui_text.h"

class CampMenuExpDropItemMgr {
public:
    class UICounter : public UIItem_Counter {
    public:
        // A width or height of -1 keeps the current one; the frame (when
        // there is one) and the counter take the size at once.
        void resize(float width, float height);
    };
};
