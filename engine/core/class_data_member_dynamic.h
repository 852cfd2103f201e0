// Data members of classes created at load: each keeps its own copy of its name.
#pragma once

#include "engine/core/class_data_member.h"
#include "engine/core/engine_string.h"

namespace Zizuz {

class PClassDataMemberDynamic : public PClassDataMember {
public:
    static PClassDescriptor* getStaticClassDescriptor();

    // The name of the placeholder member from which the default image of
    // loaded members is taken; adding it to a class does nothing.
    static constexpr const char* kDefaultInstanceName = "PClassDataMemberDynamicDefaultInstance";

    PClassDataMemberDynamic(PClassDescriptor* owner, PType* type, const char* name, std::uint32_t offset,
                            std::uint32_t flags, std::uint32_t kind, PClassLayoutInterface* layout);
    // The placeholder: no owner, no type, null links.
    explicit PClassDataMemberDynamic(PNullLinks);
    ~PClassDataMemberDynamic() override;

    static bool isDefaultInstanceName(const char* name);

    PString m_nameAsString;
};

}  // namespace Zizuz
