// The post-effect list.
#include "engine/lighting/post_processing/post_effect_manager.h"

#include "engine/core/caller.h"
#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/data_member_registration.h"
#include "engine/lighting/post_processing/post_effect_base.h"

namespace Zizuz {
namespace PPostProcessing {

// Lets scripts fetch post effects, and their class descriptors, by index, and releases the
// intermediate targets on destruction. The lookups all pass through effectAt, which holds the one
// bounds check, so object and type agree for the same index. The type is the descriptor stored in
// the effect itself.
ZIZUZ_DEFINE_CLASS(PPostEffectManager, PClassDescriptorConcrete, PBase, "PPostEffectManager")

void PPostEffectManager::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PPostEffectManager, m_postEffects, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getPostEffectForScript", &PPostEffectManager::getPostEffectForScript);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getPostEffect", &PPostEffectManager::getPostEffect);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getPostEffectClassDescriptor", &PPostEffectManager::getPostEffectClassDescriptor);
    // This and the next are second names for the two getters above, to which they forward.
    ZIZUZ_SCRIPT_METHOD(descriptor, "getObjectAsBase", &PPostEffectManager::getObjectAsBase);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getObjectType", &PPostEffectManager::getObjectType);
}

PPostEffectManager::~PPostEffectManager() {
    // A slot that was never filled is null, which releaseRenderTarget ignores.
    for (PRendering::PRenderTarget*& target : m_intermediateTargets) {
        releaseRenderTarget(target);
    }
    (void)m_postEffects.resize(0);
}

PPostEffectBase* PPostEffectManager::effectAt(std::uint32_t index) {
    // With three effects, index 3 gives null just as an empty slot does, so callers need a single
    // null test.
    return index < m_postEffects.count() ? m_postEffects[index] : nullptr;
}

PTypedObject PPostEffectManager::getPostEffectForScript(std::uint32_t index) {
    PPostEffectBase* effect = effectAt(index);
    return effect != nullptr ? PTypedObject(effect, effect->m_classDescriptor) : PTypedObject(nullptr, nullptr);
}

PBase* PPostEffectManager::getPostEffect(std::uint32_t index) {
    return effectAt(index);
}

PClassDescriptor* PPostEffectManager::getPostEffectClassDescriptor(std::uint32_t index) {
    PPostEffectBase* effect = effectAt(index);
    return effect != nullptr ? effect->m_classDescriptor : nullptr;
}

}  // namespace PPostProcessing
}  // namespace Zizuz
