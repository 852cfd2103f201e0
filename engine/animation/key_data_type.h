// Animation key data types: the named semantic "PAnimationKeyDataType" whose
// nineteen values say what one key of a channel holds and how many floats
// wide it is. A value's index is fixed at start-up and serves as a bit number
// in 32-bit masks and as a sort key of slots.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/named_semantic.h"
#include "engine/core/result.h"
#include "engine/core/named_semantic_type.h"

namespace Zizuz {
namespace PAnimation {

class PAnimationKeyDataType : public PNamedSemantic<PAnimationKeyDataType> {
public:
    PAnimationKeyDataType(const char* name, std::uint32_t width);
    // Leaves no record behind: its index entry is cleared, and the value
    // made last gives its index back.
    ~PAnimationKeyDataType();

    // Floats in one key, 1 to 4.
    std::uint32_t m_width;
    std::uint32_t m_index;
};

// Indexes of the built-in values.
enum PAnimationKeyDataTypeIndex : std::uint32_t {
    kKeyRotation = 0,
    kKeyTranslation = 1,
    kKeyScale = 2,
    kKeyShaderParameterF4 = 3,
    kKeyShaderParameterF3 = 4,
    kKeyShaderParameterF2 = 5,
    kKeyShaderParameterF1 = 6,
    kKeyLightColor = 7,
    kKeyLightIntensity = 8,
    kKeyLightFalloffAndPenumbra = 9,
    kKeyCameraFov = 10,
    kKeyCameraZNear = 11,
    kKeyCameraZFar = 12,
    kKeyCameraOrthographicSize = 13,
    kKeyMorphTargetWeight = 14,
    kKeyUserAttributeBool = 15,
    kKeyUserAttributeInt = 16,
    kKeyUserAttributeFloat = 17,
    kKeyUserAttributeVector = 18,
};
inline constexpr std::uint32_t kKeyDataTypeCount = 19;
// Indexes are bit numbers of 32-bit masks.
inline constexpr std::uint32_t kMaxKeyDataTypes = 32;

// The value of that index, or null past the registered ones. The records
// exist from the first call on; they are found by name only while listed.
PAnimationKeyDataType* getKeyDataType(std::uint32_t index);
std::uint32_t getKeyDataTypeCount();
// The index of a value, 0 for none (unfinished data counts as rotation).
inline std::uint32_t keyIndexOf(const PAnimationKeyDataType* type) { return type != nullptr ? type->m_index : 0; }
// The width of a value, 0 for none.
inline std::uint32_t keyWidthOf(const PAnimationKeyDataType* type) { return type != nullptr ? type->m_width : 0; }

// Lists the nineteen values, each at the front, in index order: 17 for a
// value without a name, 18 for a name already listed (the walk stops there).
PResult registerKeyDataTypes();
void unregisterKeyDataTypes();
// Every listed value in list order; 13 when the array cannot be had.
PResult enumerateKeyDataTypes(PArray<PAnimationKeyDataType*>& values);

// The semantic's type descriptor, built on first use.
PNamedSemanticDescriptor* getKeyDataTypeDescriptor();

}  // namespace PAnimation
}  // namespace Zizuz

ZIZUZ_NAMED_SEMANTIC_TYPE(PAnimation::PAnimationKeyDataType, PAnimation::getKeyDataTypeDescriptor)
