/*
 * Keeps a singly linked list threaded through the widgets themselves, so that update() and both
 * render passes are plain walks from the head that skip hidden widgets. The list owns what it
 * holds: releaseItems() and the destructor delete it, while removeItem() hands the widget back to
 * the caller.
 */
#include "game/minigames/common/minigame_ui_mgr_base.h"

MiniGameUIMgrBase::~MiniGameUIMgrBase() { MiniGameUIMgrBase::releaseItems(); }

bool MiniGameUIMgrBase::contains(const UIItem* item) const {
    for (const UIItem* at = items; at != nullptr; at = at->m_next) {
        if (at == item) {
            return true;
        }
    }
    return false;
}

void MiniGameUIMgrBase::addItem(UIItem* item, bool moveToEnd) {
    if (item == nullptr) {
        return;
    }
    if (contains(item)) {
        if (!moveToEnd) {
            return;
        }
        removeItem(item);
    }
    // The widget's one link is cleared here, so it must not sit in another list: everything behind
    // it there would be cut off.
    item->m_next = nullptr;
    UIItem** tail = &items;
    while (*tail != nullptr) {
        tail = &(*tail)->m_next;
    }
    *tail = item;
}

void MiniGameUIMgrBase::removeItem(UIItem* item) {
    if (item == nullptr) {
        return;
    }
    for (UIItem** at = &items; *at != nullptr; at = &(*at)->m_next) {
        if (*at == item) {
            *at = item->m_next;
            item->m_next = nullptr;
            return;
        }
    }
}

void MiniGameUIMgrBase::releaseItems() {
    UIItem* at = items;
    // Emptied before the deletes, so that the list never shows a widget already deleted.
    items = nullptr;
    while (at != nullptr) {
        // Read before the delete, since the link lies inside the widget.
        UIItem* next = at->m_next;
        delete at;
        at = next;
    }
}

bool MiniGameUIMgrBase::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    for (UIItem* at = items; at != nullptr; at = at->m_next) {
        if (!isUIItemHidden(at)) {
            (void)at->update(dt);
        }
    }
    return true;
}

void MiniGameUIMgrBase::render3D() {
    for (UIItem* at = items; at != nullptr; at = at->m_next) {
        if (!isUIItemHidden(at)) {
            at->render3D();
        }
    }
}

void MiniGameUIMgrBase::render() {
    if (isUIItemHidden(this)) {
        return;
    }
    for (UIItem* at = items; at != nullptr; at = at->m_next) {
        if (!isUIItemHidden(at)) {
            at->render();
        }
    }
}
