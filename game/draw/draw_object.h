// The base of every retained 2D drawable and the intrusive draw lists that
// hold them: a list is a pointer to its first member; its owner updates,
// post-updates and renders the members once a frame in list order.
#pragma once

#include <cstdint>

#include "engine/core/list_element.h"
#include "engine/core/memory_base.h"

class DrawObject;

// A draw list: its first member, null when empty.
using DrawList = DrawObject*;

class DrawObject : public Zizuz::PSimpleListElement<DrawObject>, public Zizuz::PMemoryBase {
public:
    DrawObject() = default;
    virtual ~DrawObject() = default;
    DrawObject(const DrawObject&) = delete;
    DrawObject& operator=(const DrawObject&) = delete;

    virtual void render() {}
    virtual void update(float) {}
    // Starts closing (a fade of that duration where the class fades).
    virtual void close(float) {}
    // Frees the drawing resources and leaves the draw list.
    virtual void release() {}
    virtual void postUpdate() {}

    // Leaves the recorded list: the predecessor (or the head) links to the
    // successor, then the links are cleared.
    void removeFromList();
    DrawList* getList() const { return m_list; }
    DrawObject* getNext() const { return m_next; }

private:
    friend bool addToDrawList(DrawObject* object, DrawList* list);
    DrawList* m_list = nullptr;
};

// Appends at the tail; a null list succeeds and does nothing, an object
// already in this list is refused (false). Other lists are not looked at.
bool addToDrawList(DrawObject* object, DrawList* list);
// Each member's release, its next link read first.
void releaseDrawList(DrawObject* first);
// Each member of the chain leaves its list, its next link read first.
void detachDrawList(DrawObject* first);
// The owner's frame: update and post-update of every member, next links
// taken first; render of every member.
void updateDrawList(DrawObject* first, float dt);
void renderDrawList(DrawObject* first);
