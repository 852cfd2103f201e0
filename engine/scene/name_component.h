// The component that names an entity, and the process-wide list of all name
// components in which names are looked up, newest first.
#pragma once

#include "engine/core/engine_string.h"
#include "engine/core/result.h"
#include "engine/scene/component.h"

namespace Zizuz {

// A place in the circular name list; out of the list it links to itself.
struct PNameLink {
    PNameLink* m_next;
    PNameLink* m_previous;
};

class PNameComponent : public PComponent {
    ZIZUZ_REFLECTED_CLASS();

    // Linked at the head of the name list, without a name.
    PNameComponent();
    // Leaves the name list, frees an owned name and leaves the entity.
    ~PNameComponent();

    // An owned copy of the text; null clears the name. 13 when the copy
    // cannot be made, the old name kept.
    PResult setName(const char* name);
    // The newest component whose name equals the text byte for byte; for a
    // null text the newest component without a name; null when none.
    static PNameComponent* FindFirstWithName(const char* name);
    // Puts the component at the head of the name list (the pass after a
    // cluster load, whose instances arrive unlinked).
    void linkAtHead();

    PNameLink m_nameLink;
    PString m_name;

private:
    void unlinkName();
};

}  // namespace Zizuz
