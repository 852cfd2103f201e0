// The packed 4x3 transform as a reflected value class: its wrapper descriptor
// with "m_elements" and "setTranslation", and its script form, a 4x4 Matrix.
#pragma once

#include "engine/core/matrix4x3.h"
#include "engine/core/type_of.h"

namespace Zizuz {

// Built and completed on the first call, not by the static registration.
PClassDescriptor* getPMatrix4x3ClassDescriptor();

// Scripts receive a copy unpacked to a Matrix; they hand one back only as an
// engine object of class "PMatrix4x3".
template <>
struct PClassOf<PMatrix4x3, void> {
    static PClassDescriptor* get() { return getPMatrix4x3ClassDescriptor(); }
    static constexpr bool kScriptValue = true;
};

}  // namespace Zizuz
