// Member records and the adding of method and function entries.
#include "engine/core/class_member.h"

#include <cstring>

#include "engine/core/class_descriptor.h"
#include "engine/core/data_member_registration.h"

namespace Zizuz {
namespace {

bool listHasName(PSimpleDoubleList<PClassMember>& list, const char* name) {
    for (PClassMember* member = list.first(); member != nullptr; member = list.next(member)) {
        if (member->m_name != nullptr && std::strcmp(member->m_name, name) == 0) {
            return true;
        }
    }
    return false;
}

void addEntry(PSimpleDoubleList<PClassMember>& list, PClassMethod* entry, PClassDescriptor* owner, const char* name,
              std::uint32_t flags) {
    if (entry->isLinked()) {
        return;
    }
    entry->m_classDescriptor = owner;
    entry->m_name = name;
    entry->m_flags = flags;
    entry->m_caller = nullptr;
    if (name != nullptr && !listHasName(list, name)) {
        list.pushBack(entry);
    }
}

void describeClassMember(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PClassMember, m_classDescriptor, 0);
    ZIZUZ_DATA_MEMBER(PClassMember, m_flags, 0);
}

}  // namespace

PClassDescriptor* PClassMember::getStaticClassDescriptor() {
    static PStaticClassRegistration<PClassDescriptorWithoutDefaultConstructor<PClassMember>, PClassMember, PBase>
        registration("PClassMember", &describeClassMember);
    return &registration.m_descriptor;
}

PClassMember::PClassMember(PClassDescriptor* owner, const char* name, std::uint32_t flags)
    : m_classDescriptor(owner), m_flags(flags) {
    setName(name, flags);
}

PClassMember::~PClassMember() {
    releaseName();
}

void PClassMember::setName(const char* name, std::uint32_t flags) {
    if ((flags & kFlagOwnsName) == 0 || name == nullptr) {
        m_name = name;
        return;
    }
    std::size_t bytes = std::strlen(name) + 1;
    auto* copy = static_cast<char*>(memAlignedAlloc(bytes, 1));
    if (copy != nullptr) {
        std::memcpy(copy, name, bytes);
    }
    m_name = copy;
}

void PClassMember::releaseName() {
    if ((m_flags & kFlagOwnsName) != 0 && m_name != nullptr) {
        PMemoryBase::operator delete(const_cast<char*>(m_name));
    }
    m_name = nullptr;
}

void PClassMember::addMethodToClass(PClassMethod* entry, PClassDescriptor* owner, const char* name,
                                    std::uint32_t flags) {
    addEntry(owner->m_methods, entry, owner, name, flags);
}

void PClassMember::addFunctionToClass(PClassMethod* entry, PClassDescriptor* owner, const char* name,
                                      std::uint32_t flags) {
    addEntry(owner->m_functions, entry, owner, name, flags);
}

}  // namespace Zizuz
