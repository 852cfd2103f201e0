// The shadow map set-up of a field's main light.
#include "framework/animation/shadow_manager.h"

#include "engine/rendering/light.h"
#include "engine/rendering/shadow_caster.h"
#include "engine/core/class_descriptor.h"
#include "framework/core/text_helpers.h"

using namespace Zizuz;
using namespace Zizuz::PRendering;

FShadowManager::~FShadowManager() { m_targets.reset(); }

// The target is made in the manager's own cluster, not the field's, so it outlasts any one light
// and goes only with release().
int FShadowManager::createTarget() {
    m_target = createShadowTarget(&m_cluster, kTargetSize);
    return m_target != nullptr ? 0 : 13;
}

int FShadowManager::attachLight(PCluster* cluster, PLight* light) {
    PClassDescriptor* descriptor = PShadowCaster::getStaticClassDescriptor();
    void* basePointer = cluster != nullptr ? cluster->create(1, descriptor, 0) : nullptr;
    // Two addresses of one object: the base pointer is what the cluster deletes by, the object
    // start is what the code works with. detachLight converts back with basePointerOf.
    auto* caster = basePointer != nullptr ? static_cast<PShadowCaster*>(descriptor->objectStart(basePointer)) : nullptr;
    if (caster == nullptr) {
        return 13;
    }
    int result = caster->setLight(light, PShadowCasterType::find("CombinedCascadedShadowMap"), 2);
    // A bind that succeeds with fewer than two splits is turned into error 5, because apply()
    // needs splits 0 and 1.
    if (result == 0 && caster->m_splits.count() < 2) {
        result = 5;
    }
    if (result != 0) {
        // A refused bind leaves no caster that the splits below would write past.
        frameworkLog(1, "FShadowManager: the light refused its shadow caster (%d)\n", result);
        // The light is unbound before the caster is deleted, the same order as in detachLight.
        caster->setLight(nullptr, nullptr, 0);
        cluster->deleteObject(basePointer);
        return result;
    }
    if (light != nullptr) {
        light->m_shadowCaster = caster;
    }
    // Set before apply(), which reaches the splits through it. The previous value is overwritten,
    // so an earlier light is to be detached first.
    m_caster = caster;
    apply();
    return 0;
}

void FShadowManager::detachLight(PCluster* cluster, PLight* light) {
    if (light != nullptr) {
        light->m_shadowCaster = nullptr;
    }
    if (m_caster != nullptr) {
        m_caster->setLight(nullptr, nullptr, 0);
        if (cluster != nullptr) {
            cluster->deleteObject(PShadowCaster::getStaticClassDescriptor()->basePointerOf(m_caster));
        }
        m_caster = nullptr;
    }
}

// A distance of 200 gives splits at 50 and 200, the same ratio as the defaults 25 and 100. Only
// the two members change; the caster sees them at the next apply().
float FShadowManager::setShadowDistance(float d) {
    m_farSplit = d;
    m_nearSplit = d * 0.25f;
    return m_nearSplit;
}

void FShadowManager::apply() {
    // Resized only when the count is not already 2. If that fails, the caster keeps its former
    // planes and shadow map.
    if (m_targets.count() != 2 && m_targets.resize(2) != ZE_RESULT_NO_ERROR) {
        return;
    }
    m_targets[0] = m_target;
    if (m_caster == nullptr || m_caster->m_splits.count() < 2) {
        return;
    }
    m_caster->m_splits[0].m_shadowMap = m_target;
    m_caster->m_splits[0].m_farPlane = m_nearSplit;
    m_caster->m_splits[1].m_farPlane = m_farSplit;
}

void FShadowManager::release() {
    // The pointers to the target are dropped before the cluster that holds it is emptied. The
    // caster is left alone, as it lives in the cluster given to attachLight and is deleted by
    // detachLight.
    if (m_targets.count() != 0) {
        m_targets[0] = nullptr;
    }
    m_targets.reset();
    m_target = nullptr;
    m_cluster.releaseContents();
}
