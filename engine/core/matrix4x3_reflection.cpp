// The wrapper descriptor of the packed 4x3 transform and its script conversions.
#include "engine/core/matrix4x3_reflection.h"

#include <cstring>

#include "engine/core/caller.h"
#include "engine/core/class_data_member_array.h"
#include "engine/core/class_script_conversions.h"
#include "engine/core/script_hooks.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/core/wrapper_registration.h"

namespace Zizuz {
namespace {

// Also serves putPointer, so values and non-null pointers reach the script in the same form.
void putValue(lua_State* context, const void* source) {
    const Math::Matrix4 unpacked = static_cast<const PMatrix4x3*>(source)->toMatrix4();
    PScriptLayout::toScriptMatrix(unpacked, getScriptHooks()->newMatrix(context));
}

// Only an engine object of the class will do; the accessor raises the script error otherwise.
void getValue(lua_State* context, void* destination) {
    const void* source = PInternal::getObjectReferenceFromScript(getPMatrix4x3ClassDescriptor(), context);
    // On null the destination keeps its old contents, so the caller cannot take it as written.
    if (source != nullptr) {
        std::memcpy(destination, source, sizeof(PMatrix4x3));
    }
}

// Unlike getValue, this hands on the pointer itself, without copying the transform or testing for
// null.
void getPointer(lua_State* context, void** pointer) {
    *pointer = PInternal::getObjectPointerFromScript(getPMatrix4x3ClassDescriptor(), context);
}

void putPointer(lua_State* context, void* const* pointer) {
    // A null pointer has no transform to unpack, so a null object is pushed instead of a matrix.
    if (*pointer == nullptr) {
        getScriptHooks()->pushObject(context, nullptr, nullptr);
        return;
    }
    // The script gets an unpacked copy: editing that matrix leaves the transform behind the
    // pointer unchanged.
    putValue(context, *pointer);
}

constexpr PWrapperScriptConversions kConversions = {&getValue, &putValue, &getPointer, &putPointer};

void describeMatrix4x3(PClassDescriptor* descriptor) {
    // Being static, the member is built once, with the descriptor of the first call. The 12 has to
    // match the length of m_elements.
    static PClassDataMemberArrayFixedSize elements(descriptor, PTypeOf<float>::get(), "m_elements", 0, 0, 12);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setTranslation", &PMatrix4x3::setTranslation);
}

}  // namespace

PClassDescriptor* getPMatrix4x3ClassDescriptor() {
    // The local static is initialised once even if several threads make the first call together;
    // completed() runs on every call.
    static PStaticWrapperRegistration<PMatrix4x3> registration("PMatrix4x3", &describeMatrix4x3, &kConversions);
    return registration.completed();
}

}  // namespace Zizuz
