// The primitive renderer: program-wide state of immediate drawing (the
// primitive shader's parameter set, its techniques, parameter, texture and
// sampler lists by index, the current renderer and technique, the primitive
// mode) and the mutex "FPrimitiveRenderer" that guards every refill.
#pragma once

#include <cstdint>

#include "engine/core/result.h"

namespace Zizuz {
class PCluster;
namespace PRendering {
class PEffectVariant;
class PMeshInstance;
class PParameterBuffer;
class PRendererBase;
class PSamplerState;
class PSceneRenderPass;
class PShaderParameterDefinition;
class PTextureCommonBase;
}  // namespace PRendering
}  // namespace Zizuz

// Holds the primitive mutex for its scope (made on first use).
class FPrimitiveMutexLock {
public:
    FPrimitiveMutexLock();
    ~FPrimitiveMutexLock();
    FPrimitiveMutexLock(const FPrimitiveMutexLock&) = delete;
    FPrimitiveMutexLock& operator=(const FPrimitiveMutexLock&) = delete;
};

namespace FPrimitiveRenderer {

constexpr std::uint32_t kListCapacity = 64;

// Takes the primitive shader's effect (7 without one): its parameter set,
// the mutex, empty lists, the primitive mesh and its instance over the
// parameter set, then the sampler parameters "VariableSamplerState",
// "VariableSamplerState1" and "VariableSamplerState2".
Zizuz::PResult initialize(Zizuz::PRendering::PEffectVariant* shader);
// Releases the primitive cluster, empties the lists, destroys the mutex.
Zizuz::PResult terminate();
bool isInitialized();

// The technique (the shader's scene pass of that type name), appended; its
// index, or -1 after the level-3 line "shader technique \"%s\" is not found".
std::int32_t addTechnique(const char* name);
// The parameter's index, or 9 after "failed: FPrimitiveRenderer::AddShaderParameter [%s]\n" at level 3.
std::int32_t AddShaderParameter(const char* name);
// The same for the texture and sampler lists; 9 for a missing parameter.
std::int32_t addTextureParameter(const char* name);
std::int32_t addSamplerParameter(const char* name);
// An empty entry appended for a name the shader lacks, so that the names
// after it keep their numbers: drawing with an empty technique draws
// nothing, an empty parameter is never written. The index, -1 when full.
std::int32_t addEmptyTechnique();
std::int32_t addEmptyShaderParameter();
std::int32_t addEmptyTextureParameter();
std::uint32_t getTechniqueCount();
std::uint32_t getShaderParameterCount();
std::uint32_t getTextureParameterCount();
Zizuz::PRendering::PSceneRenderPass* getTechnique(std::int32_t index);

void setTechnique(std::int32_t index);
std::int32_t getTechnique();
void setRenderer(Zizuz::PRendering::PRendererBase* renderer);
Zizuz::PRendering::PRendererBase* getRenderer();
// Records the polygon-mode command with 1 (on) or 2 (off).
Zizuz::PResult setPrimitiveMode(bool on);
bool getPrimitiveMode();

// Writes into the parameter buffer at the listed parameter's slot: 1 for
// no values, 3 for an index outside the list or a slot outside the buffer.
Zizuz::PResult setFloatParameter(std::int32_t index, float value);
Zizuz::PResult setParameter(std::int32_t index, const float* values);
// The binding record of a texture parameter of the list (5 for another
// kind), then the sampler state on the sampler parameter of that index.
Zizuz::PResult setTextureParameter(std::int32_t index, Zizuz::PRendering::PTextureCommonBase* texture,
                                   Zizuz::PRendering::PSamplerState* sampler, std::uint32_t option);
Zizuz::PRendering::PParameterBuffer* getParameterBuffer();
Zizuz::PRendering::PMeshInstance* getPrimitiveInstance();

// Publishes a dynamic mesh's newest copy for the render thread, then draws
// the instance through the given renderer (else the current one).
Zizuz::PResult drawPrimitive(Zizuz::PRendering::PMeshInstance* instance,
                             Zizuz::PRendering::PRendererBase* renderer = nullptr);
// The instance drawn in the current technique's scene pass, the renderer's
// own pass put back afterwards: 21 when the technique is not listed.
Zizuz::PResult drawTechnique(Zizuz::PRendering::PMeshInstance* instance, Zizuz::PRendering::PRendererBase* renderer);
// The draw of an instance with its material set in the renderer's current
// pass: 22 outside a scene, 21 without a pass.
Zizuz::PResult drawMeshInstance(Zizuz::PRendering::PMeshInstance* instance, Zizuz::PRendering::PRendererBase* renderer);

}  // namespace FPrimitiveRenderer

// The same writes on any parameter set. A texture record is kind 66, 67 or
// 68 by the parameter's type: 5 for a parameter of no texture kind, 3 when
// the record would leave the buffer; 1 for a null buffer or parameter.
Zizuz::PResult setTextureParameterRecord(Zizuz::PRendering::PParameterBuffer* buffer,
                                         const Zizuz::PRendering::PShaderParameterDefinition* parameter,
                                         Zizuz::PRendering::PTextureCommonBase* texture,
                                         Zizuz::PRendering::PSamplerState* sampler, std::uint32_t option);
// A sampler record (kind 71) holding the state.
Zizuz::PResult setSamplerParameterRecord(Zizuz::PRendering::PParameterBuffer* buffer,
                                         const Zizuz::PRendering::PShaderParameterDefinition* parameter,
                                         Zizuz::PRendering::PSamplerState* sampler);
// By name on the buffer's effect variant: 19 when no parameter has the name.
Zizuz::PResult setParameterByName(Zizuz::PRendering::PParameterBuffer* buffer, const char* name, const float* values);
Zizuz::PResult setTextureByName(Zizuz::PRendering::PParameterBuffer* buffer, const char* name,
                                Zizuz::PRendering::PTextureCommonBase* texture,
                                Zizuz::PRendering::PSamplerState* sampler, std::uint32_t option);
const Zizuz::PRendering::PShaderParameterDefinition* findShaderParameter(
    const Zizuz::PRendering::PParameterBuffer* buffer, const char* name);
