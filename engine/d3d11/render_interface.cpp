// The render interface and its device.
#include "engine/d3d11/render_interface.h"

#include "engine/core/log.h"
#include "platform/d3d11/null_device.h"

namespace Zizuz {
namespace PRendering {

PRenderInterface::PRenderInterface() {
    // The start-up clear colour of every slot.
    for (float* colour : m_clearColours) {
        colour[0] = 0.1f;
        colour[1] = 0.1f;
        colour[2] = 0.8f;
        colour[3] = 0.5f;
    }
}

PRenderInterface::~PRenderInterface() {
    releaseDevice();
}

PResult PRenderInterface::createDevice() {
    if (m_device != nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    ID3D11Device* device = nullptr;
    ID3D11DeviceContext* context = nullptr;
    HRESULT created = Platform::D3D11::createNullDevice(D3D_FEATURE_LEVEL_11_0, &device, &context);
    if (FAILED(created) || device == nullptr || context == nullptr) {
        if (context != nullptr) {
            context->Release();
        }
        if (device != nullptr) {
            device->Release();
        }
        logPrintf(3, "Unable to create the Direct3D 11 device (0x%08x)\n", static_cast<unsigned>(created));
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    m_device = device;
    m_context = context;
    m_featureLevel = device->GetFeatureLevel();
    return ZE_RESULT_NO_ERROR;
}

void PRenderInterface::releaseDevice() {
    releaseBackBufferTargets();
    if (m_drawArgsBuffer != nullptr) {
        m_drawArgsBuffer->Release();
        m_drawArgsBuffer = nullptr;
    }
    if (m_swapChain != nullptr) {
        m_swapChain->Release();
        m_swapChain = nullptr;
    }
    if (m_context != nullptr) {
        m_context->ClearState();
        m_context->Flush();
        m_context->Release();
        m_context = nullptr;
    }
    if (m_device != nullptr) {
        m_device->Release();
        m_device = nullptr;
    }
}

PRenderInterface& getRenderInterface() {
    static PRenderInterface renderInterface;
    static const bool created = (renderInterface.createDevice(), true);
    (void)created;
    return renderInterface;
}

PRenderInterface& getRenderInterfaceLocked() {
    return getRenderInterface();
}

}  // namespace PRendering
}  // namespace Zizuz
