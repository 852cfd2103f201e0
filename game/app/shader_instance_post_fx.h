// The post-effect shader instance: three material variants of the loaded
// "POSTFX_SHADER" effect (a full-screen triangle in each of the two layouts
// and a quad), each with its mesh instance, parameter buffer and the
// resolved descriptors of the post-effect parameters and sampler
// parameters, and the four sampler states the screen effects bind textures
// with. Built at start-up in the application's system cluster.
#pragma once

#include <cstdint>

#include "engine/d3d11/sampler_state_d3d11.h"
#include "engine/geometry/mesh.h"
#include "game/objects/shader_instance_base.h"

class FAssetLoader;

namespace Zizuz {
namespace PRendering {
class PMaterial;
class PMeshInstance;
class PTextureCommonBase;
class PShaderParameterDefinition;
class PSceneRenderPassType;
}  // namespace PRendering
}  // namespace Zizuz

class ShaderInstancePostFX : public ShaderInstanceBase {
public:
    static constexpr std::uint32_t kVariantCount = 3;
    static constexpr std::uint32_t kParameterCount = 30;
    static constexpr std::uint32_t kSamplerCount = 4;
    // By number.
    static const char* const kParameterNames[kParameterCount];
    static const char* const kSamplerNames[kSamplerCount];

    struct Variant {
        Zizuz::PRendering::PMaterial* m_material = nullptr;
        Zizuz::PGeometry::PMesh m_mesh;
        Zizuz::PGeometry::PMaterialSet m_materials;
        Zizuz::PRendering::PMeshInstance* m_meshInstance = nullptr;
        // Null for a name the effect lacks.
        const Zizuz::PRendering::PShaderParameterDefinition* m_parameters[kParameterCount] = {};
        const Zizuz::PRendering::PShaderParameterDefinition* m_samplers[kSamplerCount] = {};
    };

    ShaderInstancePostFX() = default;
    ~ShaderInstancePostFX() override;
    ShaderInstancePostFX(const ShaderInstancePostFX&) = delete;
    ShaderInstancePostFX& operator=(const ShaderInstancePostFX&) = delete;

    // The loaded asset's effect (19 with a log line when it is missing), then
    // the sampler states, the three variants and their descriptors.
    Zizuz::PResult initialize(Zizuz::PCluster* cluster, const FAssetLoader* loader,
                              const char* assetName = "POSTFX_SHADER");
    Zizuz::PResult initialize(Zizuz::PCluster* cluster, Zizuz::PRendering::PEffectVariant* effect);
    // Releases the created sampler states (the first failure) and clears the variants.
    Zizuz::PResult release();

    // Copies the parameter's bytes into the buffer of the variant that owns
    // the mesh instance; nothing for another instance or a slot that does
    // not fit.
    void setParameter(std::uint32_t parameter, const Zizuz::PRendering::PMeshInstance* meshInstance, const void* value);
    // Binds the texture with sampler state n (0-3) to a texture parameter of
    // that variant and rebinds its sampler parameters; 0, or the kind + 38
    // of a parameter that holds no texture (nothing bound).
    Zizuz::PResult bindTexture(std::uint32_t parameter, const Zizuz::PRendering::PMeshInstance* meshInstance,
                               Zizuz::PRendering::PTextureCommonBase* texture, std::uint32_t sampler);

    const Variant& getVariant(std::uint32_t n) const { return m_variants[n < kVariantCount ? n : 0]; }
    // Whether the variant's effect has a pass of the type: a pass without
    // one draws nothing, which the first time for each type is logged.
    bool hasTechnique(std::uint32_t n, const Zizuz::PRendering::PSceneRenderPassType* type, const char* name);
    Zizuz::PRendering::PMeshInstance* getMeshInstance(std::uint32_t n) const { return getVariant(n).m_meshInstance; }
    Zizuz::PRendering::PSamplerState& getSamplerState(std::uint32_t n) { return m_samplerStates[n & 3]; }

private:
    Variant* findVariant(const Zizuz::PRendering::PMeshInstance* meshInstance);
    Zizuz::PResult writeSamplers(Variant& variant);

    Variant m_variants[kVariantCount];
    Zizuz::PRendering::PSamplerState m_samplerStates[kSamplerCount];
    bool m_samplerCreated[kSamplerCount] = {};
    // The techniques found missing and logged; past the last slot a miss is
    // not logged again.
    static constexpr std::uint32_t kMissingTechniqueSlots = 16;
    const Zizuz::PRendering::PSceneRenderPassType* m_missingTechniques[kMissingTechniqueSlots] = {};
    std::uint32_t m_missingTechniqueCount = 0;
};
