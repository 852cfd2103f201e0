// The scalar types: one singleton per native value type, with its registered
// name, size and alignment.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/core/base.h"
#include "engine/core/type.h"

namespace Zizuz {

template <class T>
struct PScalarTypeName;
template <> struct PScalarTypeName<bool> { static constexpr const char* kName = "bool"; };
template <> struct PScalarTypeName<char> { static constexpr const char* kName = "PChar"; };
template <> struct PScalarTypeName<unsigned char> { static constexpr const char* kName = "PUInt8"; };
template <> struct PScalarTypeName<short> { static constexpr const char* kName = "PInt16"; };
template <> struct PScalarTypeName<unsigned short> { static constexpr const char* kName = "PUInt16"; };
template <> struct PScalarTypeName<int> { static constexpr const char* kName = "PInt32"; };
template <> struct PScalarTypeName<unsigned int> { static constexpr const char* kName = "PUInt32"; };
template <> struct PScalarTypeName<long long> { static constexpr const char* kName = "PInt64"; };
template <> struct PScalarTypeName<unsigned long long> { static constexpr const char* kName = "PUInt64"; };
template <> struct PScalarTypeName<float> { static constexpr const char* kName = "float"; };
template <> struct PScalarTypeName<double> { static constexpr const char* kName = "double"; };
template <> struct PScalarTypeName<PQWord> { static constexpr const char* kName = "PUInt128"; };

// Reverses the bytes of one value.
void reverseBytes(void* value, std::uint32_t size);

template <class T>
class PTypeDefault : public PType {
public:
    explicit PTypeDefault(const char* name) : PType(name, sizeof(T), alignof(T)) {}

    static PTypeDefault* getInstance() {
        static PTypeDefault instance(PScalarTypeName<T>::kName);
        return &instance;
    }

    bool endianSwap(void* value, bool) override {
        if constexpr (sizeof(T) > 1) {
            reverseBytes(value, sizeof(T));
        }
        return true;
    }
};

}  // namespace Zizuz
