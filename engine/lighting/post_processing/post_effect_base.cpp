// The post-effect base and the passes every effect draws.
#include "engine/lighting/post_processing/post_effect_base.h"

#include <cstring>

#include "engine/core/data_member_registration.h"
#include "engine/core/engine_array_storage.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/context_switch.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/material_selector.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "engine/rendering/renderer/renderer.h"

namespace Zizuz {

// Implements what post effects share: size and initialisation state, detection of a changed
// material, the checks made ahead of a draw, and the full-screen draw itself. A preamble
// initialises the effect on demand, fetches the input textures and calls the virtual
// updateMaterials when the captured material state is stale; buildOwnMaterial puts a drawing
// material into element 0 of the set. renderFullScreenPass then binds the targets, opens a scene
// through PSceneGuard and draws the shared triangle with a material set. That triangle must have
// been created beforehand, or the draw reports that it is not initialised.
ZIZUZ_DEFINE_CLASS(PPostProcessing::PPostEffectBase, PClassDescriptorAbstract, PBase, "PPostEffectBase")

namespace PPostProcessing {

using namespace PRendering;

namespace {

// A mask for m_renderTargetFlags: flags of 0x3 count as inverted, flags of 0x1 do not.
constexpr std::int32_t kFlagStoredInverted = 0x2;

}  // namespace

// Only the material and the enabled switch are registered. Size, captured state and material set
// are filled at run time by initialize, updateMaterials and buildOwnMaterial.
void PPostEffectBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PPostEffectBase, m_effectMaterial, 0);
    ZIZUZ_DATA_MEMBER(PPostEffectBase, m_enabled, 0);
}

// Gives the set its single slot, holding null, so that getMaterial(0) and setMaterial(0, ...) have
// an element to work on before buildOwnMaterial has run.
PPostEffectBase::PPostEffectBase() {
    // One element, held in the array record itself.
    PMaterial* none = nullptr;
    (void)PEngineArrayStorage::adoptSharray(&m_materialSet.m_materials, &none, 1, false);
}

PPostEffectBase::~PPostEffectBase() {
    // The full-screen material is one the effect made for itself, unless it
    // draws with the user's material.
    PMaterial* own = m_materialSet.getMaterial(0);
    // When both are null they compare equal and there is nothing to release.
    if (own != m_effectMaterial) {
        releaseOwnMaterial(getPostProcessingCluster(), &own);
    }
    // The array goes last because the material pointer was read out of it above.
    PEngineArrayStorage::releaseSharray(&m_materialSet.m_materials, false);
}

PResult PPostEffectBase::initialize(std::uint32_t width, std::uint32_t height) {
    // Each zero is replaced on its own: 640 x 0 with a 1920 x 1080 back buffer becomes 640 x 1080.
    if (width == 0 || height == 0) {
        std::uint32_t backWidth = 0;
        std::uint32_t backHeight = 0;
        getBackBufferSize(&backWidth, &backHeight);
        width = width == 0 ? backWidth : width;
        height = height == 0 ? backHeight : height;
    }
    m_width = width;
    m_height = height;
    // From here on initializeFromColour returns early, so a later change in the colour input's
    // size does not arrive that way; it takes resize or another initialize.
    m_initialized = true;
    return ZE_RESULT_NO_ERROR;
}

// Recording the state is what makes materialChanged false again. An override has to do it too, or
// the preambles would call it on every render.
PResult PPostEffectBase::updateMaterials() {
    captureMaterialState(m_materialState, m_effectMaterial);
    return ZE_RESULT_NO_ERROR;
}

// Takes the values as they are: a zero is not swapped for the back-buffer size, and m_initialized
// stays as it was.
PResult PPostEffectBase::resize(std::uint32_t width, std::uint32_t height) {
    m_width = width;
    m_height = height;
    return ZE_RESULT_NO_ERROR;
}

bool PPostEffectBase::isActive() const {
    return m_effectMaterial != nullptr && m_effectMaterial->m_effectVariant != nullptr && m_enabled;
}

// The null checks come before strcmp, so a missing or unnamed pass type gives false. The name has
// to match exactly, case included.
bool PPostEffectBase::isActiveForPass(const PSceneRenderPassType* passType, bool answer) const {
    return isActive() && passType != nullptr && passType->getName() != nullptr &&
           std::strcmp(passType->getName(), "Transparent") == 0 && answer;
}

PResult PPostEffectBase::render(PRenderer&, const PPostEffectInputs& inputs, PRenderTarget*) {
    return initializeFromColour(inputs);
}

PResult PPostEffectBase::initializeFromColour(const PPostEffectInputs& inputs) {
    if (m_initialized) {
        return ZE_RESULT_NO_ERROR;
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Without a 2D colour texture this yields 0 x 0, which the base initialize turns into the
    // back-buffer size. The call below is virtual, so an override sees the input's size too.
    getInputSize(inputs.m_colour, &width, &height);
    return initialize(width, height);
}

PEffectVariant* PPostEffectBase::getEffect() const {
    return m_effectMaterial != nullptr ? m_effectMaterial->m_effectVariant : nullptr;
}

bool PPostEffectBase::materialChanged() const {
    return materialStateChanged(m_materialState, m_effectMaterial);
}

PResult PPostEffectBase::renderPreamble(const PPostEffectInputs& inputs, PTexture2D** colour) {
    if (PResult result = initializeFromColour(inputs); result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    PTexture2D* texture = getTargetTexture(inputs.m_colour);
    // Refused before the materials are looked at, so a call without colour does not trigger a
    // rebuild.
    if (texture == nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    if (colour != nullptr) {
        *colour = texture;
    }
    // A different pointer, a change to null included, goes straight to updateMaterials. The same
    // null pointer leaves nothing to rebuild. The same material can still have received another
    // buffer or other definitions, which materialChanged finds.
    if (m_effectMaterial != m_materialState.m_material) {
        (void)updateMaterials();
    } else if (m_effectMaterial == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    } else if (materialChanged()) {
        (void)updateMaterials();
    }
    // The results of updateMaterials are dropped above, so this check alone decides whether the
    // caller may go on to draw.
    return getEffect() == nullptr ? ZE_RESULT_NOT_INITIALIZED : ZE_RESULT_NO_ERROR;
}

PResult PPostEffectBase::renderPreambleWithDepth(const PPostEffectInputs& inputs, PTexture2D** colour, PTexture2D** depth,
                                                 PTexture2D** normal) {
    if (PResult result = initializeFromColour(inputs); result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    *colour = getTargetTexture(inputs.m_colour);
    *depth = getTargetTexture(inputs.m_depth);
    if (normal != nullptr) {
        *normal = getTargetTexture(inputs.m_normal);
    }
    // Here colour and depth must be valid pointers, and all requested outputs are written before
    // this test, so a refused call can leave null in them. A missing normal texture matters only
    // to a caller that asked for it.
    if (*colour == nullptr || *depth == nullptr || (normal != nullptr && *normal == nullptr)) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    if (materialChanged()) {
        (void)updateMaterials();
    }
    return getEffect() == nullptr ? ZE_RESULT_NOT_INITIALIZED : ZE_RESULT_NO_ERROR;
}

PResult PPostEffectBase::buildOwnMaterial(PCluster* cluster, PEffectVariant* effect, PMaterial** material) {
    if (effect == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    // The one made before goes: it may hold definitions of a variant whose
    // cluster is released before the post-processing cluster.
    if (*material != nullptr && *material == m_materialSet.getMaterial(0)) {
        // Empties the slot before the deletion, so the set does not keep a pointer to a deleted
        // material, even if createMaterial fails below.
        setFullScreenMaterial(nullptr);
    }
    releaseOwnMaterial(cluster, material);
    PMaterial* made = effect->createMaterial(cluster);
    if (made == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    *material = made;
    // An equal definition count is the first test for matching layouts, and copyMaterialValues
    // also wants equal buffer sizes. With 12 definitions against 10 nothing is copied and the new
    // material keeps the values it was created with.
    if (m_effectMaterial != nullptr && m_effectMaterial->m_parameterBuffer != nullptr &&
        m_effectMaterial->m_parameterBuffer->m_tweakableShaderParameterDefinitions.count() ==
            made->m_parameterBuffer->m_tweakableShaderParameterDefinitions.count()) {
        copyMaterialValues(made, m_effectMaterial);
    }
    setFullScreenMaterial(made);
    return ZE_RESULT_NO_ERROR;
}

// The members are initialised in declaration order, so m_result is already set when m_open reads
// it.
PSceneGuard::PSceneGuard(PRenderer& renderer, std::uint32_t clearFlags)
    : m_renderer(renderer), m_result(renderer.beginScene(clearFlags)), m_open(m_result == ZE_RESULT_NO_ERROR) {}

PSceneGuard::~PSceneGuard() {
    (void)end();
}

PResult PSceneGuard::end() {
    if (!m_open) {
        return ZE_RESULT_NO_ERROR;
    }
    // Cleared before endScene, so the destructor does not end the scene a second time, even when
    // this call reports an error.
    m_open = false;
    return m_renderer.endScene();
}

PSceneRenderPassType* findTechnique(const char* name) {
    return findOrCreateSceneRenderPassType(name);
}

void setSwitchValue(const char* name, bool value) {
    if (PContextSwitch* found = findOrCreateContextSwitch(name)) {
        found->setValue(value);
    }
}

PResult bindColourSlot(PRenderer& renderer, PRenderTarget* target, std::uint32_t slot) {
    if (target == nullptr) {
        return renderer.setColourTarget(nullptr, slot);
    }
    PRenderTargetBindingRecord binding;
    initRenderTargetBinding(binding, target, 0);
    return renderer.setColourTarget(&binding, slot);
}

PResult bindOutput(PRenderer& renderer, PRenderTarget* output, std::uint32_t mipLevel) {
    if (output == nullptr) {
        return renderer.setColourTarget(nullptr, 0);
    }
    PRenderTargetBindingRecord binding;
    initRenderTargetBinding(binding, output, mipLevel);
    return renderer.setColourTarget(&binding, 0);
}

PResult drawFullScreenTriangle(PRenderer& renderer, PGeometry::PMaterialSet* materials) {
    // Null until createSharedResources has built the instance, and again after
    // releaseSharedResources.
    PMeshInstance* triangle = getFullScreenMeshInstance();
    if (triangle == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    PMaterialSelectorMaterialSet selector(materials);
    return renderMeshInstance(renderer, triangle, &selector, nullptr, getFrameStamp(renderer));
}

PResult renderFullScreenPass(PRenderer& renderer, const PFullScreenPass& pass) {
    PResult result = bindOutput(renderer, pass.m_output, pass.m_mipLevel);
    if (result != ZE_RESULT_NO_ERROR || (result = renderer.setDepthTarget(nullptr)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Blending is only ever switched off here; with the flag false the mode set earlier stays in
    // force.
    if (pass.m_blendingOff && (result = renderer.setBlendMode(false, 6, 7)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Set before the scene begins, and left in place after the pass.
    renderer.m_sceneRenderPass = findTechnique(pass.m_technique);
    // A failed draw still ends its scene, so the next pass can begin one.
    PSceneGuard scene(renderer, pass.m_clearFlags);
    if ((result = scene.result()) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    if ((result = drawFullScreenTriangle(renderer, pass.m_materials)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Ended explicitly to hand endScene's result to the caller; the destructor would discard it.
    return scene.end();
}

void getInputSize(const PRenderTarget* target, std::uint32_t* width, std::uint32_t* height) {
    const PTexture2D* texture = getTargetTexture(target);
    *width = texture != nullptr ? texture->m_width : 0;
    *height = texture != nullptr ? texture->m_height : 0;
}

bool isStoredInverted(const PRenderTarget* target) {
    return target != nullptr && (target->m_renderTargetFlags & kFlagStoredInverted) != 0;
}

}  // namespace PPostProcessing
}  // namespace Zizuz
