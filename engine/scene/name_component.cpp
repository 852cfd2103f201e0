// Name components and their list.
#include "engine/scene/name_component.h"

#include <cstring>
#include <new>

#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/scene/live_objects.h"

namespace Zizuz {
namespace {

// The sentinel of the circular name list.
PNameLink& nameList() {
    // The empty list is the head linked to itself, so linking and unlinking need no null checks at
    // either end.
    static PNameLink head = {&head, &head};
    return head;
}

// Steps back from the embedded link to the component around it. It must never be given the list
// head, which lies in no component.
PNameComponent* componentOf(PNameLink* link) {
    return reinterpret_cast<PNameComponent*>(reinterpret_cast<unsigned char*>(link) -
                                             ZIZUZ_OFFSET_OF(PNameComponent, m_nameLink));
}

bool constructNameComponent(void* objectStart) {
    ::new (objectStart) PNameComponent();
    return true;
}

class PNameComponentClassDescriptor : public PClassDescriptorWithoutDefaultConstructor<PNameComponent> {
public:
    using PClassDescriptorWithoutDefaultConstructor<PNameComponent>::PClassDescriptorWithoutDefaultConstructor;

    // Loaded instances join the list in instance order, so the last one ends up first.
    PResult fixupInstances(PInstanceList* list, PClassDescriptor*, PClassDescriptor*) override {
        forEachLiveObject<PNameComponent>(list, [](PNameComponent& component) { component.linkAtHead(); });
        return ZE_RESULT_NO_ERROR;
    }
};

}  // namespace

PNameComponent::PNameComponent() : PComponent(getStaticClassDescriptor()) {
    linkAtHead();
}

PNameComponent::~PNameComponent() {
    // The component leaves the list before its name is freed, so a name search can never reach a
    // component with a released name.
    unlinkName();
    PString::release(m_name.m_buffer);
    detachFromEntity();
}

void PNameComponent::unlinkName() {
    // A null link marks a component that was never put in the list, and a self-link one that is
    // already out. Both have no neighbours to repair.
    if (m_nameLink.m_next != nullptr && m_nameLink.m_next != &m_nameLink) {
        m_nameLink.m_next->m_previous = m_nameLink.m_previous;
        m_nameLink.m_previous->m_next = m_nameLink.m_next;
    }
    // Linking to itself makes a second call harmless.
    m_nameLink.m_next = &m_nameLink;
    m_nameLink.m_previous = &m_nameLink;
}

// The old links are overwritten unread, so the component must not be in the list already; its
// former neighbours would keep pointing at it.
void PNameComponent::linkAtHead() {
    PNameLink& head = nameList();
    m_nameLink.m_previous = &head;
    m_nameLink.m_next = head.m_next;
    // This must run before the head's next link is replaced, as it still needs the old first
    // entry. In an empty list that entry is the head itself, whose previous link then names the
    // new component.
    head.m_next->m_previous = &m_nameLink;
    head.m_next = &m_nameLink;
}

PResult PNameComponent::setName(const char* name) {
    // Renaming does not move the component, so searches rank components by when they were linked,
    // not by when they were named.
    return PString::assign(m_name.m_buffer, name);
}

PNameComponent* PNameComponent::FindFirstWithName(const char* name) {
    PNameLink& head = nameList();
    for (PNameLink* link = head.m_next; link != &head; link = link->m_next) {
        PNameComponent* component = componentOf(link);
        const char* own = component->m_name.c_str();
        // A null text and an empty text are different searches: null matches only components
        // without a name, while "" matches only a name that is present and empty.
        if (name == nullptr ? own == nullptr : own != nullptr && std::strcmp(own, name) == 0) {
            return component;
        }
    }
    return nullptr;
}

PClassDescriptor* PNameComponent::getStaticClassDescriptor() {
    static PStaticClassRegistration<PNameComponentClassDescriptor, PNameComponent, PComponent> registration(
        "PNameComponent", &describeClass, &constructNameComponent);
    return &registration.m_descriptor;
}

void PNameComponent::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PNameComponent, m_name, PClassMember::kFlagReadOnly);
    ZIZUZ_SCRIPT_FUNCTION(descriptor, "FindFirstWithName", &PNameComponent::FindFirstWithName);
}

}  // namespace Zizuz
