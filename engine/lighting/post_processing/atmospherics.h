// Atmospherics: sky and aerial perspective drawn over the scene from
// precomputed scattering tables. Compute stages fill a transmittance, an
// irradiance and a volume inscatter table (single scattering, then further
// orders) and keep them until a scattering setting changes; each frame one
// full-screen pass reads the colour, the depth and the three tables.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"
#include "engine/lighting/post_processing/post_effect_base.h"

namespace Zizuz {
namespace PGeometry {
class PMesh;
class PMaterialSet;
}  // namespace PGeometry
namespace PRendering {
class PMeshInstance;
class PShaderParameterDefinition;
class PTexture3D;
class PTextureCommonBase;
}  // namespace PRendering

namespace PPostProcessing {

class PAtmosphericsBase : public PPostEffectBase {
    ZIZUZ_REFLECTED_CLASS();

    // The nine tables, in creation order.
    enum PTable : std::uint32_t {
        kTransmittance,
        kIrradiance,
        kInscatter,
        kDeltaIrradiance,
        kDeltaRadiance,
        kDeltaRayleigh,
        kDeltaMie,
        kIrradianceCopy,
        kInscatterCopy,
        kTableCount
    };
    // Texture parameters, in lookup order.
    enum PTextureParameter : std::uint32_t {
        kColorBuffer,
        kDepthBuffer,
        kRWTransmittanceBuffer,
        kRWIrradianceBuffer,
        kRWInscatterBuffer,
        kTransmittanceBuffer,
        kIrradianceBuffer,
        kInscatterBuffer,
        kDeltaIrradianceParameter,
        kRWDeltaIrradiance,
        kDeltaRadianceParameter,
        kRWDeltaRadiance,
        kDeltaSR,
        kRWDeltaSR,
        kDeltaSM,
        kRWDeltaSM,
        kIrradianceCopyParameter,
        kRWIrradianceCopy,
        kInscatterCopyParameter,
        kRWInscatterCopy,
        kTextureParameterCount
    };
    // Constant parameters, in lookup order.
    enum PConstantParameter : std::uint32_t {
        kInnerRadius,
        kInnerRadiusSq,
        kOuterRadius,
        kOuterRadiusSq,
        kAsymmetry,
        kBetaR,
        kBetaM,
        kResolutions,
        kInverseHR,
        kInverseHM,
        kSunIntensity,
        kSunDir,
        kFogParams,
        kNumSamples,
        kFirstOrder,
        kConstantParameterCount
    };

    PRendering::PMeshInstance* m_meshInstance = nullptr;
    PRendering::PMaterial* m_ownMaterial = nullptr;
    bool m_computeSupported = false;
    bool m_renderDebugTextures = false;
    bool m_tablesDirty = false;
    std::uint32_t m_transmittanceWidth = 256;
    std::uint32_t m_transmittanceHeight = 64;
    std::uint32_t m_irradianceWidth = 64;
    std::uint32_t m_irradianceHeight = 16;
    std::uint32_t m_inscatterWidth = 256;
    std::uint32_t m_inscatterHeight = 128;
    std::uint32_t m_inscatterDepth = 32;
    std::int32_t m_scatteringIterations = 2;
    float m_radius = 6360.0f;
    float m_atmosphereStart = 0.01f;
    float m_asymmetry = 0.8f;
    Math::Vector3 m_betaR{0.0058f, 0.0135f, 0.0331f};
    Math::Vector3 m_betaM{0.004f, 0.004f, 0.004f};
    float m_resolutions[4] = {32.0f, 128.0f, 32.0f, 8.0f};
    float m_invHR = 0.25f;
    float m_invHM = 0.8333333f;
    float m_sunIntensity = 20.0f;
    Math::Vector3 m_sunDir{0.0f, 1.0f, 0.0f};
    Math::Vector2 m_fogParameters{10.0f, 150.0f};
    float m_sampleCount = 128.0f;
    // The compared settings as of the last precompute: radius, start,
    // asymmetry, betaR xyz, betaM xyz, invHR, invHM.
    float m_snapshot[11] = {};
    PRendering::PTextureCommonBase* m_tables[kTableCount] = {};
    const PRendering::PShaderParameterDefinition* m_textureParameters[kTextureParameterCount] = {};
    const PRendering::PShaderParameterDefinition* m_constantParameters[kConstantParameterCount] = {};
};

class PAtmosphericsD3D11 : public PAtmosphericsBase {
    ZIZUZ_REFLECTED_CLASS();
};

class PAtmospherics : public PAtmosphericsD3D11 {
    ZIZUZ_REFLECTED_CLASS();

    // The compute stages, in the order of one precompute.
    enum PStage : std::uint32_t {
        kResetTextures,
        kPrecomputeTransmittance,
        kPrecomputeSingleIrradiance,
        kPrecomputeSingleScattering,
        kInitialiseInscattering,
        kPrecomputeRadiance,
        kPrecomputeMultipleIrradiance,
        kPrecomputeMultipleScattering,
        kCopyIrradiance,
        kCopyInscatter,
        kAddToIrradiance,
        kAddToInscatter,
        kStageCount
    };

    PAtmospherics();
    // Forgets the triangle after clearing its mesh's arrays; the tables'
    // device memory goes, their objects stay in the cluster.
    ~PAtmospherics() override;

    // Reads compute support once (feature level 11.0 and a volume-capable
    // "RGBA32F"); creates nothing.
    PResult initialize(std::uint32_t width, std::uint32_t height) override;
    PResult updateMaterials() override;
    PResult render(PRendering::PRenderer& renderer, const PPostEffectInputs& inputs, PRendering::PRenderTarget* output) override;

    PResult bindParameters(PCluster* cluster, PRendering::PEffectVariant* effect);
    PRendering::PMeshInstance* createFullScreenMesh(PCluster* cluster);
    PResult createTables(PCluster* cluster);
    PResult setScatteringParameters();
    PResult resetTables(PRendering::PRenderer& renderer);
    PResult precomputeTables(PRendering::PRenderer& renderer);
    // One compute stage: 0 without compute support.
    PResult runStage(PRendering::PRenderer& renderer, PStage stage);
    PResult renderAtmosphere(PRendering::PRenderer& renderer, PRendering::PRenderTarget* output, PRendering::PTexture2D* colour,
                             PRendering::PTexture2D* depth);

private:
    // True when a compared setting differs from its snapshot.
    bool scatteringChanged() const;
    void releaseTableMemory();
    void releaseMesh();
};

}  // namespace PPostProcessing
}  // namespace Zizuz
