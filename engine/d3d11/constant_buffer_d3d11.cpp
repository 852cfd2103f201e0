// Device buffers of constant buffers.
#include "engine/d3d11/constant_buffer_d3d11.h"

#include "engine/core/data_member_registration.h"
#include "engine/d3d11/debug_name.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/release_object.h"
#include "engine/d3d11/render_interface.h"

namespace Zizuz {
namespace PRendering {

ZIZUZ_DEFINE_CLASS(PConstantBufferD3D11, PClassDescriptorAbstract, PConstantBufferBase, "PConstantBufferD3D11")
void PConstantBufferD3D11::describeClass(PClassDescriptor*) {}

ZIZUZ_DEFINE_CLASS(PConstantBuffer, PClassDescriptorConcrete, PConstantBufferD3D11, "PConstantBuffer")
void PConstantBuffer::describeClass(PClassDescriptor*) {}

PResult PConstantBufferD3D11::createResources() {
    PDeviceContextLockGuard lock;
    ID3D11Device* device = getRenderInterfaceLocked().m_device;
    if (device == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    D3D11_BUFFER_DESC description{(m_size + 15) / 16 * 16, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER,
                                  D3D11_CPU_ACCESS_WRITE, 0, 0};
    for (std::uint32_t copy = 0; copy < m_buffers.loopCount(); ++copy) {
        PConstantBufferCopyD3D11* record = m_buffers.at(copy);
        if (record->m_buffer != nullptr) {
            continue;
        }
        if (FAILED(device->CreateBuffer(&description, nullptr, &record->m_buffer)) || record->m_buffer == nullptr) {
            record->m_buffer = nullptr;
            return ZE_RESULT_UNKNOWN_ERROR;
        }
        setDebugName(record->m_buffer, "PConstantBuffer", this);
    }
    m_created = true;
    return ZE_RESULT_NO_ERROR;
}

void PConstantBufferD3D11::releaseResources() {
    for (std::uint32_t copy = 0; copy < m_buffers.loopCount(); ++copy) {
        releaseObject(m_buffers.at(copy)->m_buffer);
    }
    m_created = false;
}

}  // namespace PRendering
}  // namespace Zizuz
