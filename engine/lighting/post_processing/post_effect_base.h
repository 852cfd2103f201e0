// The base of every post effect: the material it takes its shader effect
// from, the material set its full-screen passes draw with, its size and
// its nine operations; the inputs a caller hands to render; and the steps
// every effect's draw repeats (the render preamble, one full-screen pass,
// the scene guard).
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/class_registration.h"
#include "engine/core/cluster_iterator.h"
#include "engine/core/instance_list.h"
#include "engine/core/memory_base.h"
#include "engine/core/result.h"
#include "engine/geometry/mesh.h"
#include "engine/lighting/post_processing/post_processing_resources.h"

namespace Zizuz {
namespace PRendering {
class PEffectVariant;
class PMaterial;
class PRenderTarget;
class PRenderer;
class PSceneRenderPassType;
class PTexture2D;
}  // namespace PRendering

namespace PPostProcessing {

// What the caller of render fills: colour is what every drawing effect
// reads; an effect that needs another checks it itself.
struct PPostEffectInputs {
    PRendering::PRenderTarget* m_colour = nullptr;
    PRendering::PRenderTarget* m_normal = nullptr;
    PRendering::PRenderTarget* m_velocity = nullptr;
    PRendering::PRenderTarget* m_depth = nullptr;
};

class PPostEffectBase : public PBase, public PMemoryBase {
    ZIZUZ_REFLECTED_CLASS();

    PPostEffectBase();
    virtual ~PPostEffectBase();
    PPostEffectBase(const PPostEffectBase&) = delete;
    PPostEffectBase& operator=(const PPostEffectBase&) = delete;

    // A 0 width or height is the back buffer's (1280 x 720 without a
    // device); stores the size and marks the effect initialised.
    virtual PResult initialize(std::uint32_t width, std::uint32_t height);
    // Captures the material state of m_effectMaterial.
    virtual PResult updateMaterials();
    virtual PResult resize(std::uint32_t width, std::uint32_t height);
    virtual bool isActive() const;
    // answer for the "Transparent" pass of an active effect, else false.
    virtual bool isActiveForPass(const PRendering::PSceneRenderPassType* passType, bool answer) const;
    // Initialises from the colour input when not yet done; draws nothing.
    virtual PResult render(PRendering::PRenderer& renderer, const PPostEffectInputs& inputs, PRendering::PRenderTarget* output);
    virtual std::uint32_t getWidth() const { return m_width; }
    virtual std::uint32_t getHeight() const { return m_height; }

    PRendering::PEffectVariant* getEffect() const;
    bool materialChanged() const;
    bool isInitialized() const { return m_initialized; }
    PRendering::PMaterial* getFullScreenMaterial() { return m_materialSet.getMaterial(0); }

    // The class descriptor the concrete constructor stores.
    PClassDescriptor* m_classDescriptor = nullptr;
    PRendering::PMaterial* m_effectMaterial = nullptr;
    PMaterialState m_materialState;
    // Element 0 is the material full-screen passes draw with.
    PGeometry::PMaterialSet m_materialSet;
    bool m_initialized = false;
    bool m_enabled = true;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;

protected:
    // initialize with the colour input's size (0 x 0 without one) unless
    // the effect is initialised; its result.
    PResult initializeFromColour(const PPostEffectInputs& inputs);
    // The first steps of every drawing effect's render: initialise from the
    // colour input, 5 without a 2D colour texture, rebuild the materials
    // when m_effectMaterial or its buffer changed, 21 without a material or
    // effect. The colour texture goes to *colour.
    PResult renderPreamble(const PPostEffectInputs& inputs, PRendering::PTexture2D** colour);
    // The first steps of an effect that reads the scene's depth: initialise
    // from the colour input, 5 without a colour or depth texture (or without
    // a normal texture when normal is asked for), rebuild the materials
    // when they changed, 21 without an effect. The textures go to the
    // pointers.
    PResult renderPreambleWithDepth(const PPostEffectInputs& inputs, PRendering::PTexture2D** colour,
                                    PRendering::PTexture2D** depth, PRendering::PTexture2D** normal = nullptr);
    void setFullScreenMaterial(PRendering::PMaterial* material) { (void)m_materialSet.setMaterial(0, material); }
    // The effect's own material from effect in the cluster, with the values
    // of m_effectMaterial when its buffer has as many parameters; it becomes
    // element 0 of the set. The one made before in *material is deleted
    // first. 13 when none is made.
    PResult buildOwnMaterial(PCluster* cluster, PRendering::PEffectVariant* effect, PRendering::PMaterial** material);
};

// Ends the scene when its beginScene succeeded, on every way out of a pass.
class PSceneGuard {
public:
    PSceneGuard(PRendering::PRenderer& renderer, std::uint32_t clearFlags);
    ~PSceneGuard();
    PSceneGuard(const PSceneGuard&) = delete;
    PSceneGuard& operator=(const PSceneGuard&) = delete;
    PResult result() const { return m_result; }
    // Ends the scene now; its result, 0 when it was not begun.
    PResult end();

private:
    PRendering::PRenderer& m_renderer;
    PResult m_result;
    bool m_open;
};

// The technique of that name, made when the program has not registered it.
PRendering::PSceneRenderPassType* findTechnique(const char* name);
// Binds the output (null: the back buffer) as colour target 0.
PResult bindOutput(PRendering::PRenderer& renderer, PRendering::PRenderTarget* output, std::uint32_t mipLevel = 0);
// The value of the shader switch of that name: the program registers its
// switches at start-up, without that the switch is made on first use.
void setSwitchValue(const char* name, bool value);
// Binds the target's mip 0 to a colour slot; null empties the slot.
PResult bindColourSlot(PRendering::PRenderer& renderer, PRendering::PRenderTarget* target, std::uint32_t slot);

// One full-screen pass: output bound as colour target 0 (null: the back
// buffer), the default depth target, the technique as the pass type, the
// triangle drawn with element 0 of the set. Blending is the caller's.
struct PFullScreenPass {
    PRendering::PRenderTarget* m_output = nullptr;
    const char* m_technique = nullptr;
    PGeometry::PMaterialSet* m_materials = nullptr;
    std::uint32_t m_clearFlags = 0;
    std::uint32_t m_mipLevel = 0;
    // Records blending off (0, 6, 7) before the scene.
    bool m_blendingOff = false;
};
PResult renderFullScreenPass(PRendering::PRenderer& renderer, const PFullScreenPass& pass);
// Draws the triangle with the set in the scene already begun.
PResult drawFullScreenTriangle(PRendering::PRenderer& renderer, PGeometry::PMaterialSet* materials);

// The size of a colour input: its 2D texture's, 0 x 0 for none.
void getInputSize(const PRendering::PRenderTarget* target, std::uint32_t* width, std::uint32_t* height);
// Bit 1 of a target's flags: its contents are stored upside down.
bool isStoredInverted(const PRendering::PRenderTarget* target);

}  // namespace PPostProcessing

// The descriptor of post-effect classes whose loaded instances initialise at
// back-buffer size and build their materials once their cluster is read.
template <class T>
class PPostEffectClassDescriptor : public PClassDescriptorConcrete<T> {
public:
    using PClassDescriptorConcrete<T>::PClassDescriptorConcrete;

    PResult fixupInstances(PInstanceList* list, PClassDescriptor*, PClassDescriptor*) override {
        PClusterObjectIterator iterator;
        for (instanceListIteratorBegin(iterator, list); iterator.m_remaining > 0; iterator.advanceInList()) {
            auto* effect = static_cast<PPostProcessing::PPostEffectBase*>(static_cast<PBase*>(iterator.object()));
            PResult result = effect->initialize(0, 0);
            if (result == ZE_RESULT_NO_ERROR) {
                result = effect->updateMaterials();
            }
            if (result != ZE_RESULT_NO_ERROR) {
                return result;
            }
        }
        return ZE_RESULT_NO_ERROR;
    }
};

}  // namespace Zizuz
