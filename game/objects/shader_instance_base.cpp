/*
 * Keeps borrowed pointers to an effect and its cluster; a null effect is refused with the earlier
 * pair left unchanged.
 */
#include "game/objects/shader_instance_base.h"

Zizuz::PResult ShaderInstanceBase::initialize(Zizuz::PCluster* cluster, Zizuz::PRendering::PEffectVariant* effect) {
    if (effect == nullptr) {
        return Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    m_effect = effect;
    m_cluster = cluster;
    return Zizuz::ZE_RESULT_NO_ERROR;
}

void ShaderInstanceBase::release() {
    m_effect = nullptr;
    m_cluster = nullptr;
}
