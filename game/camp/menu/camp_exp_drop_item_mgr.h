// The camp menu's experience and item drop window. Its counter is the
// generic counter widget, sized as the window lays it out.
#pragma once

#include "game/ui/ui_text.h"

class CampMenuExpDropItemMgr {
public:
    // The item-list part of the window's frames: the head of a list of child
    // widgets linked through their own list element (their owner deletes
    // them).
    class UIItemList {
    public:
        // Draws the list's items in order, each that is not hidden and whose
        // world alpha is not 0.
        static void renderItemList(UIItem* list);

        UIItem* m_itemList = nullptr;
    };
    class UICounter : public UIItem_Counter {
    public:
        // A width or height of -1 keeps the current one; the frame (when
        // there is one) and the counter take the size at once.
        void resize(float width, float height);
    };
};
