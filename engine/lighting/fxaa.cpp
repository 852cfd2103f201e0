#include "engine/lighting/fxaa.h"

namespace Zizuz {
namespace PPostProcessing {

PResult PFXAA::initialize(PCluster* cluster, std::uint32_t width, std::uint32_t height) {
    if (cluster == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    m_cluster = cluster;
    m_width = width;
    m_height = height;
    return ZE_RESULT_NO_ERROR;
}

PResult PFXAA::initialize(PRendering::PEffectVariant* effect) {
    if (effect == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    if (m_cluster == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    m_effect = effect;
    return ZE_RESULT_NO_ERROR;
}

void PFXAA::release() {
    m_cluster = nullptr;
    m_effect = nullptr;
    m_width = 0;
    m_height = 0;
}

}  // namespace PPostProcessing
}  // namespace Zizuz
