// The reflected list of post effects with two intermediate targets, and its
// script methods that hand out an effect by index. Nothing in the program
// runs the list as a chain.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/typed_object.h"

namespace Zizuz {
namespace PRendering {
class PRenderTarget;
}

namespace PPostProcessing {

class PPostEffectBase;

class PPostEffectManager : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PPostEffectManager() = default;
    // Releases both targets' GPU resources and frees the list's storage.
    ~PPostEffectManager();
    PPostEffectManager(const PPostEffectManager&) = delete;
    PPostEffectManager& operator=(const PPostEffectManager&) = delete;

    // Out of range or an empty slot: a null object with a null type, or null.
    PTypedObject getPostEffectForScript(std::uint32_t index);
    PBase* getPostEffect(std::uint32_t index);
    PClassDescriptor* getPostEffectClassDescriptor(std::uint32_t index);
    PBase* getObjectAsBase(std::uint32_t index) { return getPostEffect(index); }
    PClassDescriptor* getObjectType(std::uint32_t index) { return getPostEffectClassDescriptor(index); }

    PArray<PPostEffectBase*> m_postEffects;
    PRendering::PRenderTarget* m_intermediateTargets[2] = {};

private:
    PPostEffectBase* effectAt(std::uint32_t index);
};

}  // namespace PPostProcessing
}  // namespace Zizuz
