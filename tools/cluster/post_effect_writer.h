// The post effects' shader effects: one variant whose material layout holds
// a family's parameters in the order given, and one scene pass for each of
// its techniques, of that type name, with programs compiled at build time
// from shaders/post. The programs find the parameters by that order: value
// parameters fill the constant buffer one 16-byte row each (a matrix four
// rows) from byte 0, textures take t0, t1 ..., read-write textures u0 ...,
// samplers s0 ... in the order they come.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/cluster/cluster_writer.h"

namespace Zizuz {
class PCluster;
namespace PRendering {
class PEffectVariant;
}
}  // namespace Zizuz

namespace ZizuzTools {

// Parameter kinds as the effects check them.
constexpr std::uint8_t kPostParameterValue = 0x40;
constexpr std::uint8_t kPostParameterTexture = 0x42;
constexpr std::uint8_t kPostParameterVolumeTexture = 0x43;
constexpr std::uint8_t kPostParameterSampler = 0x47;
constexpr std::uint8_t kPostParameterReadWriteTexture = 0x4d;
constexpr std::uint8_t kPostParameterReadWriteVolume = 0x4e;

struct PostEffectParameter {
    const char* m_name;
    std::uint8_t m_type;
    // The engine's data-type code of a value parameter.
    std::uint8_t m_dataType;
    std::uint16_t m_size;
};

struct PostEffectProgram {
    const unsigned char* m_code = nullptr;
    std::uint32_t m_storedLength = 0;
};

// A full-screen technique (vertex and pixel program) or a compute one.
struct PostEffectTechnique {
    const char* m_name;
    PostEffectProgram m_vertex;
    PostEffectProgram m_pixel;
    PostEffectProgram m_compute;
};

struct PostEffectDescription {
    const char* m_file;
    std::vector<PostEffectParameter> m_parameters;
    std::vector<PostEffectTechnique> m_techniques;
};

// The families' effects.
PostEffectDescription fxaaEffectDescription();
PostEffectDescription gammaCorrectionEffectDescription();
PostEffectDescription hdrRemappingEffectDescription();

// The effect in the cluster (the rendering module started); its variant, or
// null when an object cannot be made.
Zizuz::PRendering::PEffectVariant* buildPostEffect(Zizuz::PCluster& cluster, const PostEffectDescription& description);

// The effect as a cluster file; problems of the graph writer go to problems.
std::vector<std::uint8_t> writePostEffectCluster(ByteOrder order, const PostEffectDescription& description,
                                                 std::vector<std::string>* problems = nullptr);

}  // namespace ZizuzTools
