// The engine string as the reflection sees it: the class "PString" with its
// text member and the "c_str" method.
#pragma once

#include "engine/core/engine_string.h"
#include "engine/core/type_of.h"

namespace Zizuz {

template <>
struct PClassOf<PString, void> {
    static PClassDescriptor* get();
};

}  // namespace Zizuz
