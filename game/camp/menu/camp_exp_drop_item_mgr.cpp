/*
 * Draws a linked list of widgets, passing over the invisible ones, and resizes a counter together
 * with its optional frame.
 */
#include "game/camp/menu/camp_exp_drop_item_mgr.h"

#include "game/ui/ui_frame.h"

void CampMenuExpDropItemMgr::UIItemList::renderItemList(UIItem* list) {
    for (UIItem* item = list; item != nullptr; item = item->m_next) {
        if (!isUIItemHidden(item) && item->getWorldAlpha(true) != 0.0f) {
            item->render();
        }
    }
}

void CampMenuExpDropItemMgr::UICounter::resize(float width, float height) {
    const Vector2 now = getSize();
    // With a current size of 200 by 30, resize(-1, 40) gives 200 by 40.
    const float w = width == -1.0f ? now.getX() : width;
    const float h = height == -1.0f ? now.getY() : height;
    if (frame != nullptr) {
        frame->sizeTo(w, h, 0.0f, 0);
    }
    sizeTo(w, h, 0.0f, 0);
}
