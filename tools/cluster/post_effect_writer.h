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
class PClassDescriptor;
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
constexpr std::uint8_t kPostParameterCubeTexture = 0x44;
constexpr std::uint8_t kPostParameterSampler = 0x47;
constexpr std::uint8_t kPostParameterReadWriteTexture = 0x4d;
constexpr std::uint8_t kPostParameterReadWriteVolume = 0x4e;
constexpr std::uint8_t kPostParameterTextureArray = 0x51;
constexpr std::uint8_t kPostParameterStructuredBuffer = 0x48;
constexpr std::uint8_t kPostParameterReadWriteStructuredBuffer = 0x49;
constexpr std::uint8_t kPostParameterConstantBuffer = 0x4a;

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

// How a technique's pass draws: the full-screen triangle; a light volume
// (positions only, placed by the transform block's view and
// model-view-projection and the material's "DeferredWorldTransform",
// added up over what the target holds, far faces only) or the full-screen
// triangle drawn the same way; the triangle writing depth alone; the
// triangle added over what the target holds; a mesh placed as a light
// volume is, drawn where it passes the depth test (both faces, no depth
// written, no blending); the triangle writing its colours and its depth;
// a mesh of two-float positions drawn with depth test and write, both
// faces, whose vertex program sees the material's constants and resources
// as its pixel program does, the transform block's model-view-projection in
// the rows after them.
enum class PostEffectPassKind : std::uint8_t {
    kFullScreen,
    kLightVolume,
    kFullScreenLight,
    kDepthWrite,
    kFullScreenAdd,
    kEmission,
    kFullScreenWithDepth,
    kMeshGrid
};

// A full-screen technique (vertex and pixel program) or a compute one.
// With resources named, its program sees only those textures and buffers,
// constant buffers, read-write resources and samplers, numbered by kind in
// the order named (constant buffers from b1); else every one of the
// effect's.
struct PostEffectTechnique {
    const char* m_name;
    PostEffectProgram m_vertex;
    PostEffectProgram m_pixel;
    PostEffectProgram m_compute;
    std::vector<const char*> m_resources;
    PostEffectPassKind m_kind = PostEffectPassKind::kFullScreen;
    // The programs drawn while the description's switch is on; an empty
    // one is the program above.
    PostEffectProgram m_switchedVertex{};
    PostEffectProgram m_switchedPixel{};
    PostEffectProgram m_switchedCompute{};
};

// A compute technique: its program alone, seeing the resources named (all
// the effect's when none are).
PostEffectTechnique computeTechnique(const char* name, PostEffectProgram program, std::vector<const char*> resources = {});

struct PostEffectDescription {
    const char* m_file;
    std::vector<PostEffectParameter> m_parameters;
    std::vector<PostEffectTechnique> m_techniques;
    // The transform block holds "modelview" (view for an instance without
    // a matrix) and "modelviewproj".
    bool m_transforms = false;
    // A context switch whose value chooses between each technique's
    // programs and its switched ones: two context variants, off then on.
    const char* m_switch = nullptr;
};

// The effect of a description made live in cluster (its variant), or null.
Zizuz::PRendering::PEffectVariant* buildPostEffect(Zizuz::PCluster& cluster, const PostEffectDescription& description);

// The families' effects.
PostEffectDescription fxaaEffectDescription();
PostEffectDescription gammaCorrectionEffectDescription();
PostEffectDescription hdrRemappingEffectDescription();
PostEffectDescription glowEffectDescription();
PostEffectDescription celShadingEffectDescription();
// A material post effect whose program reads the depth buffer.
PostEffectDescription depthTintEffectDescription();
PostEffectDescription motionBlurEffectDescription();
PostEffectDescription depthOfFieldEffectDescription();
PostEffectDescription ambientOcclusionEffectDescription();
// The camera's P00 and P11 come as ProjectionScale from the effect material.
PostEffectDescription screenSpaceReflectionEffectDescription();
// The twelve scattering stages, the sky seen from the ground and the tables
// drawn for debugging.
PostEffectDescription atmosphericsEffectDescription();

// The deferred lighters' passes: the tiled compute passes, the composites,
// the light volumes and the depth copies.
PostEffectDescription deferredLightingEffectDescription();
// The test scenes' G-buffer (technique "FillGBuffer"; "FillGBufferWithDepth"
// writes the depth target too, "FillGBufferPBR" the specular target), shadow mask
// ("FillShadowMask"), a G-buffer split by a screen line between two colours
// sample by sample ("FillGBufferEdge") and instant light ("FillInstantLights", appended to the
// buffer "FillInstantLights" holds); see gbuffer_fill_ps.hlsl and
// instant_fill_cs.hlsl.
PostEffectDescription gbufferFillEffectDescription();

// The PBR lighter's passes in one effect for all its materials: the tiled
// compute passes with the probe and radiance-volume passes, the composites,
// the single lights, the area lights' shapes and the depth copies.
PostEffectDescription deferredLightingPBREffectDescription();

// Temporal anti-aliasing's filter, output and unjitter passes.
PostEffectDescription temporalAntiAliasingEffectDescription();

// The effect in the cluster (the rendering module started); its variant, or
// null when an object cannot be made.
Zizuz::PRendering::PEffectVariant* buildPostEffect(Zizuz::PCluster& cluster, const PostEffectDescription& description);

// The effect with one material and one default instance of each post-effect
// class given, each drawing with that material, as a cluster file.
std::vector<std::uint8_t> writePostEffectInstancesCluster(ByteOrder order, const PostEffectDescription& description,
                                                          Zizuz::PClassDescriptor* const* classes, std::uint32_t count,
                                                          std::vector<std::string>* problems = nullptr);

// The effect as a cluster file; problems of the graph writer go to problems.
std::vector<std::uint8_t> writePostEffectCluster(ByteOrder order, const PostEffectDescription& description,
                                                 std::vector<std::string>* problems = nullptr);

}  // namespace ZizuzTools
