// What every post effect shares: the post-processing cluster that holds the
// targets, textures and materials effects make for themselves, render-target
// creation and resizing, the full-screen triangle with the point-clamp and
// linear-clamp samplers, and the way a value, texture or sampler is written
// into a material's parameter buffer.
#pragma once

#include <cstdint>

#include "engine/core/result.h"

namespace Zizuz {
class PCluster;
namespace PGeometry {
class PMesh;
}
namespace PRendering {
class PEffectVariant;
class PMaterial;
class PMeshInstance;
class PParameterBuffer;
class PRenderTarget;
class PSamplerState;
class PShaderParameterDefinition;
class PTexture2D;
class PTextureFormatBase;
}  // namespace PRendering

namespace PPostProcessing {

// The codes of the meshes the post effects make themselves: triangle-list
// primitives over vertex streams of two and three floats.
inline constexpr std::uint32_t kPrimitiveTriangleList = 2;
inline constexpr std::uint8_t kStreamFloat2 = 1;
inline constexpr std::uint8_t kStreamFloat3 = 2;

PCluster* getPostProcessingCluster();

// A 2D target over a new texture of that size and format, named "Unnamed",
// no GPU resources yet. Null when the cluster gives no object (result 0) or
// the size is refused (its result; nothing left in the cluster).
PRendering::PRenderTarget* createRenderTarget(PCluster* cluster, std::uint32_t width, std::uint32_t height,
                                              PRendering::PTextureFormatBase* format, std::uint8_t textureOption,
                                              std::uint8_t sampleCount, PResult* result);
// A texture without render-target use (the font manager's).
PRendering::PTexture2D* createTexture(PCluster* cluster, std::uint32_t width, std::uint32_t height,
                                      PRendering::PTextureFormatBase* format, std::uint8_t textureOption, PResult* result);
bool renderTargetHasSize(const PRendering::PRenderTarget* target, std::uint32_t width, std::uint32_t height);
// 1 for a target that is not 2D or has no texture; sizes below 2 become 1;
// GPU resources that existed are made again at the new size.
PResult resizeRenderTarget(PRendering::PRenderTarget* target, std::uint32_t width, std::uint32_t height);
void setRenderTargetName(PRendering::PRenderTarget* target, const char* name, bool resolve);
// Releases the GPU resources of the target's texture; the objects stay.
void releaseRenderTarget(PRendering::PRenderTarget* target);
void releaseRenderTargetRef(PRendering::PRenderTarget** slot);
// The same for a target an effect made for itself in the cluster: nothing
// is touched when the cluster (released first) no longer holds it.
void releaseOwnRenderTarget(PCluster* cluster, PRendering::PRenderTarget** slot);
// 7 for the "UNKNOWN" format, 0 when the resources exist.
PResult createTextureResources(PRendering::PTexture2D* texture);
// The 2D texture of a target, null for other kinds or none.
PRendering::PTexture2D* getTargetTexture(const PRendering::PRenderTarget* target);
// The back buffer's colour format ("RGBA8" without a device) and size
// (1280 x 720 without a device).
PRendering::PTextureFormatBase* getBackBufferFormat();
void getBackBufferSize(std::uint32_t* width, std::uint32_t* height);

// The material-state record of an extra material: the material, its
// parameter buffer and that buffer's definition table.
struct PMaterialState {
    const PRendering::PMaterial* m_material = nullptr;
    const PRendering::PParameterBuffer* m_buffer = nullptr;
    const void* m_definitions = nullptr;
};
void captureMaterialState(PMaterialState& state, const PRendering::PMaterial* material);
bool materialStateChanged(const PMaterialState& state, const PRendering::PMaterial* material);

// A material slot owned by its user: the old material is deleted from the
// cluster, a new one made from the effect and, when source's buffer is as
// long as the new one, source's values copied. 13 when none is made.
PResult recreateMaterial(PRendering::PMaterial** slot, PCluster* cluster, PRendering::PEffectVariant* effect,
                         const PRendering::PMaterial* source);
// Deletes a material an effect made for itself, with its parameter buffer,
// from the cluster it was made in, and clears the slot; the variant it was
// made from is not read (its cluster may be gone). Nothing is touched when
// the cluster no longer holds the material.
void releaseOwnMaterial(PCluster* cluster, PRendering::PMaterial** slot);
// Copies source's values over target's when both buffers have the same
// length and are not one buffer.
void copyMaterialValues(PRendering::PMaterial* target, const PRendering::PMaterial* source);

// Value writes into a material's buffer; a null parameter is skipped (0).
// 3 when the value does not fit the buffer, 5 for a texture given to a
// parameter that is not a texture parameter.
PResult setParameterValue(PRendering::PMaterial* material, const PRendering::PShaderParameterDefinition* parameter,
                          const void* value, std::uint32_t bytes);
PResult setTextureParameter(PRendering::PMaterial* material, const PRendering::PShaderParameterDefinition* parameter,
                            PRendering::PTexture2D* texture, PRendering::PSamplerState* sampler);
PResult setSamplerParameter(PRendering::PMaterial* material, const PRendering::PShaderParameterDefinition* parameter,
                            PRendering::PSamplerState* sampler);
// By name on the material's own variant: the shared samplers
// "PointClampSampler" and "LinearClampSampler" where it has them.
PResult setSharedSamplers(PRendering::PMaterial* material);
bool isTextureParameterType(std::uint32_t type);

// One triangle-list segment of the full-screen triangle (ST (0, 0) at clip
// (-1, -1)) in two vertex blocks of the segment's own: "Vertex" and "ST".
// Callers hold the device-context lock.
PResult buildFullScreenTriangle(PGeometry::PMesh& mesh);
// Unbinds the blocks and clears the mesh's arrays (lock held).
void releaseFullScreenTriangle(PGeometry::PMesh& mesh);

// The full-screen triangle and the two shared samplers. A second call keeps
// the samplers and rebuilds the triangle.
PResult createSharedResources();
void releaseSharedResources();
// Null before createSharedResources and after releaseSharedResources.
PRendering::PMeshInstance* getFullScreenMeshInstance();
PRendering::PSamplerState* getPointClampSampler();
PRendering::PSamplerState* getLinearClampSampler();

}  // namespace PPostProcessing
}  // namespace Zizuz
