// Draw lists and their members.
#include "game/draw/draw_object.h"

// Links drawables into singly linked lists through their own m_next and walks those lists to
// update, render, release or detach the members. Adding and removing both step along the address
// of each link, so the head needs no case of its own. An object has one m_next and so fits in one
// list at a time; m_list holds the address of the owner's head pointer, which must stay in place
// while members are linked.
void DrawObject::removeFromList() {
    if (m_list == nullptr) {
        return;
    }
    DrawObject** link = m_list;
    while (*link != nullptr && *link != this) {
        link = &(*link)->m_next;
    }
    if (*link == this) {
        *link = m_next;
    }
    m_next = nullptr;
    m_list = nullptr;
}

bool addToDrawList(DrawObject* object, DrawList* list) {
    if (list == nullptr) {
        return true;
    }
    if (object == nullptr) {
        return false;
    }
    DrawObject** link = list;
    while (*link != nullptr) {
        if (*link == object) {
            return false;
        }
        link = &(*link)->m_next;
    }
    *link = object;
    object->m_next = nullptr;
    object->m_list = list;
    return true;
}

void releaseDrawList(DrawObject* first) {
    for (DrawObject* object = first; object != nullptr;) {
        DrawObject* next = object->getNext();
        object->release();
        object = next;
    }
}

void detachDrawList(DrawObject* first) {
    for (DrawObject* object = first; object != nullptr;) {
        DrawObject* next = object->getNext();
        object->removeFromList();
        object = next;
    }
}

void updateDrawList(DrawObject* first, float dt) {
    for (DrawObject* object = first; object != nullptr;) {
        // Taken before the calls: a member that leaves the list during them has its m_next
        // cleared, and the walk would end there.
        DrawObject* next = object->getNext();
        object->update(dt);
        object->postUpdate();
        object = next;
    }
}

void renderDrawList(DrawObject* first) {
    for (DrawObject* object = first; object != nullptr;) {
        DrawObject* next = object->getNext();
        object->render();
        object = next;
    }
}
