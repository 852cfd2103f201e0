// Data members of classes created at load.
#include "engine/core/class_data_member_dynamic.h"

#include <cstring>

#include "engine/core/class_descriptor.h"

namespace Zizuz {

PClassDataMemberDynamic::PClassDataMemberDynamic(PClassDescriptor* owner, PType* type, const char* name,
                                                 std::uint32_t offset, std::uint32_t flags, std::uint32_t kind,
                                                 PClassLayoutInterface* layout)
    // The name is copied into m_nameAsString here, not by the base.
    : PClassDataMember(owner, type, name, offset, flags & ~kFlagOwnsName, kind, layout) {
    if (!isDefaultInstanceName(name)) {
        if (PString::assign(m_nameAsString.m_buffer, name) != ZE_RESULT_NO_ERROR && isLinked()) {
            // A member without its name cannot stay in its class.
            owner->removeDataMember(this);
        }
        m_name = PString::textOf(m_nameAsString.m_buffer);
    }
    m_flags = flags;
}

PClassDataMemberDynamic::PClassDataMemberDynamic(PNullLinks)
    : PClassDataMember(PNullLinks{}, nullptr, kDefaultInstanceName, 0) {}

PClassDataMemberDynamic::~PClassDataMemberDynamic() {
    // The name belongs to m_nameAsString; the base must not free it.
    m_name = nullptr;
    PString::release(m_nameAsString.m_buffer);
}

bool PClassDataMemberDynamic::isDefaultInstanceName(const char* name) {
    return name != nullptr && std::strcmp(name, kDefaultInstanceName) == 0;
}

}  // namespace Zizuz
