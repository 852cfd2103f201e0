// The effect fixture: a live cluster of one effect with the context switches
// "SKINNING_ENABLED", "NUM_LIGHTS" and "INSTANCING_ENABLED" and its sorted
// keys, two variants with "Opaque", "Shadow", "ShadowTransparent" and one
// pass type no program registers, materials with values and a sampler
// capture record, a posed mesh over those materials and two mesh instances;
// and damaged forms of it, written as cluster files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/cluster/cluster_writer.h"

namespace Zizuz {
class PCluster;
}

namespace ZizuzTools {

enum class EffectFixtureDamage {
    kNone,
    // The first material's buffer states 16 bytes fewer than its variant.
    kBufferSizeDisagrees,
    // A tweakable definition over bytes 8 to 15 of the buffers.
    kSlotBelow32,
    // A tweakable definition that ends beyond the buffers.
    kSlotPastTheEnd,
    // The keys in reverse order, and one twice.
    kUnsortedKeys,
    // The Opaque pass of the first variant holds fewer shaders than the
    // effect has keys.
    kFewerShadersThanKeys,
    // The effect names a context switch of 64 characters.
    kLongSwitchName,
    // The first material keeps its variant but holds the second material's
    // buffer, which belongs to the other variant.
    kBufferOfAnotherVariant,
};

// Words of the fixture's keys: "SKINNING_ENABLED" s, "NUM_LIGHTS" (no
// light, or one point light), "INSTANCING_ENABLED" i; sorted.
constexpr std::uint32_t kEffectFixtureKeyCount = 8;
constexpr std::uint32_t kEffectFixtureKeyWords = 3;
extern const std::uint32_t kEffectFixtureKeys[kEffectFixtureKeyCount][kEffectFixtureKeyWords];
// The pass type of the variants that no program registers.
constexpr const char* kEffectFixtureUnknownPassType = "FixtureOnlyPass";
// Bytes of the variants' material buffers, the fixed part included.
constexpr std::uint32_t kEffectFixtureBufferSize = 96;

// A technique a program draws with: one more scene pass of that type name
// in both variants, and the parameters it binds, placed one after the other
// behind the material layout (the buffers grow to hold them).
struct EffectFixtureParameter {
    const char* name;
    std::uint8_t parameterType;
    std::uint8_t dataType;
    std::uint16_t size;
};
struct EffectFixtureTechnique {
    const char* passType;
    std::vector<EffectFixtureParameter> parameters;
};

// Builds the objects into the cluster (the rendering module started); false
// when an object cannot be made.
bool buildEffectCluster(Zizuz::PCluster& cluster, EffectFixtureDamage damage = EffectFixtureDamage::kNone,
                        const EffectFixtureTechnique* technique = nullptr);

// The fixture as a cluster file; problems of the graph writer go to problems.
std::vector<std::uint8_t> writeEffectCluster(ByteOrder order, EffectFixtureDamage damage = EffectFixtureDamage::kNone,
                                             std::vector<std::string>* problems = nullptr,
                                             const EffectFixtureTechnique* technique = nullptr);

}  // namespace ZizuzTools
