// The scalar types: one singleton per native value type, with its registered
// name, size and alignment.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/core/base.h"
#include "engine/core/script_hooks.h"
#include "engine/core/type.h"

namespace Zizuz {

// Gives each listed native type one type object that can swap its bytes and carry its values to
// and from scripts. A specialization pairs the C++ type with a registered name, used when the
// singleton is built, and a kind, which tells the script hooks what the untyped value pointer
// refers to. This primary template is left undefined, so a type without a specialization fails to
// compile when its name or kind is needed. Conversions go to the script hooks when there are any
// and otherwise to the base, which logs.
template <class T>
struct PScalarTypeName;
template <> struct PScalarTypeName<bool> {
    static constexpr const char* kName = "bool";
    static constexpr PScriptScalarKind kKind = PScriptScalarKind::Bool;
};
// Also serves signed char, which PTypeOf maps here; unsigned char has its own entry.
template <> struct PScalarTypeName<char> {
    static constexpr const char* kName = "PChar";
    static constexpr PScriptScalarKind kKind = PScriptScalarKind::Char;
};
template <> struct PScalarTypeName<unsigned char> {
    static constexpr const char* kName = "PUInt8";
    static constexpr PScriptScalarKind kKind = PScriptScalarKind::UnsignedChar;
};
template <> struct PScalarTypeName<short> {
    static constexpr const char* kName = "PInt16";
    static constexpr PScriptScalarKind kKind = PScriptScalarKind::Short;
};
template <> struct PScalarTypeName<unsigned short> {
    static constexpr const char* kName = "PUInt16";
    static constexpr PScriptScalarKind kKind = PScriptScalarKind::UnsignedShort;
};
template <> struct PScalarTypeName<int> {
    static constexpr const char* kName = "PInt32";
    static constexpr PScriptScalarKind kKind = PScriptScalarKind::Int;
};
template <> struct PScalarTypeName<unsigned int> {
    static constexpr const char* kName = "PUInt32";
    static constexpr PScriptScalarKind kKind = PScriptScalarKind::UnsignedInt;
};
template <> struct PScalarTypeName<long long> {
    static constexpr const char* kName = "PInt64";
    static constexpr PScriptScalarKind kKind = PScriptScalarKind::LongLong;
};
template <> struct PScalarTypeName<unsigned long long> {
    static constexpr const char* kName = "PUInt64";
    static constexpr PScriptScalarKind kKind = PScriptScalarKind::UnsignedLongLong;
};
template <> struct PScalarTypeName<float> {
    static constexpr const char* kName = "float";
    static constexpr PScriptScalarKind kKind = PScriptScalarKind::Float;
};
template <> struct PScalarTypeName<double> {
    static constexpr const char* kName = "double";
    static constexpr PScriptScalarKind kKind = PScriptScalarKind::Double;
};
template <> struct PScalarTypeName<PQWord> {
    static constexpr const char* kName = "PUInt128";
    static constexpr PScriptScalarKind kKind = PScriptScalarKind::QWord;
};

// Reverses the bytes of one value.
void reverseBytes(void* value, std::uint32_t size);

template <class T>
class PTypeDefault : public PType {
public:
    // Takes the name as a parameter so that another type can reuse T's behaviour, as
    // getPResultType does. Only the pointer is kept, so the text must outlive the object.
    explicit PTypeDefault(const char* name) : PType(name, sizeof(T), alignof(T)) {}

    static PTypeDefault* getInstance() {
        // Built on the first call and shared afterwards, so the type of a given T can be compared
        // by address. Creating it does not put it in the type tree.
        static PTypeDefault instance(PScalarTypeName<T>::kName);
        return &instance;
    }

    // The direction is ignored because a reversal undoes itself: 0x11223344 becomes 0x44332211,
    // and a second call restores it.
    bool endianSwap(void* value, bool) override {
        if constexpr (sizeof(T) > 1) {
            reverseBytes(value, sizeof(T));
        }
        // True for single bytes as well: they have nothing to reorder, whereas false would mean
        // the type cannot be swapped.
        return true;
    }
    // Scalars cross as script numbers and booleans; the pointer forms are the base's.
    void getValueFromScriptContext(lua_State* context, void* destination) override {
        // The hooks are looked up on each call, not stored, so the type object may be created
        // before they are available.
        if (const PScriptHooks* hooks = getScriptHooks()) {
            hooks->getScalar(context, PScalarTypeName<T>::kKind, destination);
        } else {
            // The base only logs, so the destination keeps whatever it held before.
            PType::getValueFromScriptContext(context, destination);
        }
    }
    void putValueToScriptContext(lua_State* context, const void* source) override {
        if (const PScriptHooks* hooks = getScriptHooks()) {
            hooks->putScalar(context, PScalarTypeName<T>::kKind, source);
        } else {
            PType::putValueToScriptContext(context, source);
        }
    }
};

}  // namespace Zizuz
