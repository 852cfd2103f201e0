// The engine module list.
#include "engine/core/utility.h"

namespace Zizuz {
namespace {

// Returning a reference to the pointer lets callers rewrite the head like a next field.
PUtility*& listHead() {
    static PUtility* head = nullptr;
    return head;
}

bool isLinked(const PUtility& module) {
    for (PUtility* m = listHead(); m != nullptr; m = m->m_next) {
        if (m == &module) {
            return true;
        }
    }
    return false;
}

}  // namespace

PUtility::~PUtility() {
    unlinkUtility(*this);
}

void linkUtility(PUtility& module) {
    if (isLinked(module)) {
        return;
    }
    // Walking the links rather than the modules makes insertion at the head no special case. With
    // priorities 10 and 255 listed, a new 255 stops at the old 255 and lands between them.
    PUtility** link = &listHead();
    while (*link != nullptr && (*link)->m_priority < module.m_priority) {
        link = &(*link)->m_next;
    }
    module.m_next = *link;
    *link = &module;
}

void unlinkUtility(PUtility& module) {
    for (PUtility** link = &listHead(); *link != nullptr; link = &(*link)->m_next) {
        if (*link == &module) {
            *link = module.m_next;
            // Otherwise getNext would still lead into the list from a module outside it.
            module.m_next = nullptr;
            return;
        }
    }
}

PUtility* getFirstUtility() {
    return listHead();
}

}  // namespace Zizuz
