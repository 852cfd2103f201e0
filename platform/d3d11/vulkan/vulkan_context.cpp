// The Vulkan context's life, refusals, submission and the calls that this
// device does not carry out yet.
// Implements: reference counts tied to the device, Flush (submits the work
// recorded so far), the log line of the first refusal of each kind.
// Does not (yet): shader stages, input assembly, rasterizer and output-merger
// bindings, draws, dispatches and queries: each is dropped with one log line
// per kind; ClearState has nothing to reset.
#include "platform/d3d11/vulkan/vulkan_context.h"

#include <cstring>

#include "platform/d3d11/vulkan/vulkan_device.h"
#include "platform/d3d11/vulkan/vulkan_resource.h"

namespace Platform::D3D11 {

VulkanContext::VulkanContext(VulkanDevice* device) : m_device(device), m_queue(device->queue()) {}

VulkanContext::~VulkanContext() = default;

HRESULT VulkanContext::QueryInterface(REFIID riid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    if (riid == IID_IUnknown || riid == IID_ID3D11DeviceChild || riid == IID_ID3D11DeviceContext) {
        AddRef();
        *object = static_cast<ID3D11DeviceContext*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG VulkanContext::AddRef() { return m_references.fetch_add(1) + 1; }

ULONG VulkanContext::Release() {
    const ULONG left = m_references.fetch_sub(1) - 1;
    if (left == 0) {
        m_device->contextReleased();
    }
    return left;
}

void VulkanContext::GetDevice(ID3D11Device** device) {
    if (device != nullptr) {
        *device = addPublicDeviceReference(m_device);
    }
}

void VulkanContext::refuse(const char* call) {
    // One bit per call name's hash keeps the log to one line per kind.
    std::uint64_t hash = 1469598103934665603ull;
    for (const char* c = call; *c != '\0'; ++c) {
        hash = (hash ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
    }
    const std::uint64_t bit = 1ull << (hash % 64);
    if ((m_refusedKinds & bit) == 0) {
        m_refusedKinds |= bit;
        vulkanLog("Vulkan device: %s refused", call);
    }
}

void VulkanContext::touch(VulkanResourceBase& resource) { resource.lastUse = m_queue.recordingSerial(); }

void VulkanContext::endRendering() {
    if (m_rendering) {
        vkCmdEndRendering(m_queue.commands());
        m_rendering = false;
        m_queue.barrier();
    }
}

void VulkanContext::releaseBindings() {}

void VulkanContext::ClearState() { endRendering(); }

void VulkanContext::Flush() {
    std::lock_guard<std::recursive_mutex> guard(m_queue.lock());
    endRendering();
    m_queue.submit();
}

#define ZIZUZ_NOT_YET(call) refuse(call)
void VulkanContext::VSSetShader(ID3D11VertexShader*, ID3D11ClassInstance* const*, UINT) { ZIZUZ_NOT_YET("VSSetShader"); }
void VulkanContext::VSSetShaderResources(UINT, UINT, ID3D11ShaderResourceView* const*) { ZIZUZ_NOT_YET("VSSetShaderResources"); }
void VulkanContext::VSSetSamplers(UINT, UINT, ID3D11SamplerState* const*) { ZIZUZ_NOT_YET("VSSetSamplers"); }
void VulkanContext::VSSetConstantBuffers(UINT, UINT, ID3D11Buffer* const*) { ZIZUZ_NOT_YET("VSSetConstantBuffers"); }
void VulkanContext::PSSetShader(ID3D11PixelShader*, ID3D11ClassInstance* const*, UINT) { ZIZUZ_NOT_YET("PSSetShader"); }
void VulkanContext::PSSetShaderResources(UINT, UINT, ID3D11ShaderResourceView* const*) { ZIZUZ_NOT_YET("PSSetShaderResources"); }
void VulkanContext::PSSetSamplers(UINT, UINT, ID3D11SamplerState* const*) { ZIZUZ_NOT_YET("PSSetSamplers"); }
void VulkanContext::PSSetConstantBuffers(UINT, UINT, ID3D11Buffer* const*) { ZIZUZ_NOT_YET("PSSetConstantBuffers"); }
void VulkanContext::GSSetShader(ID3D11GeometryShader*, ID3D11ClassInstance* const*, UINT) { ZIZUZ_NOT_YET("GSSetShader"); }
void VulkanContext::GSSetShaderResources(UINT, UINT, ID3D11ShaderResourceView* const*) { ZIZUZ_NOT_YET("GSSetShaderResources"); }
void VulkanContext::GSSetSamplers(UINT, UINT, ID3D11SamplerState* const*) { ZIZUZ_NOT_YET("GSSetSamplers"); }
void VulkanContext::GSSetConstantBuffers(UINT, UINT, ID3D11Buffer* const*) { ZIZUZ_NOT_YET("GSSetConstantBuffers"); }
void VulkanContext::HSSetShader(ID3D11HullShader*, ID3D11ClassInstance* const*, UINT) { ZIZUZ_NOT_YET("HSSetShader"); }
void VulkanContext::HSSetShaderResources(UINT, UINT, ID3D11ShaderResourceView* const*) { ZIZUZ_NOT_YET("HSSetShaderResources"); }
void VulkanContext::HSSetSamplers(UINT, UINT, ID3D11SamplerState* const*) { ZIZUZ_NOT_YET("HSSetSamplers"); }
void VulkanContext::HSSetConstantBuffers(UINT, UINT, ID3D11Buffer* const*) { ZIZUZ_NOT_YET("HSSetConstantBuffers"); }
void VulkanContext::DSSetShader(ID3D11DomainShader*, ID3D11ClassInstance* const*, UINT) { ZIZUZ_NOT_YET("DSSetShader"); }
void VulkanContext::DSSetShaderResources(UINT, UINT, ID3D11ShaderResourceView* const*) { ZIZUZ_NOT_YET("DSSetShaderResources"); }
void VulkanContext::DSSetSamplers(UINT, UINT, ID3D11SamplerState* const*) { ZIZUZ_NOT_YET("DSSetSamplers"); }
void VulkanContext::DSSetConstantBuffers(UINT, UINT, ID3D11Buffer* const*) { ZIZUZ_NOT_YET("DSSetConstantBuffers"); }
void VulkanContext::CSSetShader(ID3D11ComputeShader*, ID3D11ClassInstance* const*, UINT) { ZIZUZ_NOT_YET("CSSetShader"); }
void VulkanContext::CSSetShaderResources(UINT, UINT, ID3D11ShaderResourceView* const*) { ZIZUZ_NOT_YET("CSSetShaderResources"); }
void VulkanContext::CSSetSamplers(UINT, UINT, ID3D11SamplerState* const*) { ZIZUZ_NOT_YET("CSSetSamplers"); }
void VulkanContext::CSSetConstantBuffers(UINT, UINT, ID3D11Buffer* const*) { ZIZUZ_NOT_YET("CSSetConstantBuffers"); }
void VulkanContext::CSSetUnorderedAccessViews(UINT, UINT, ID3D11UnorderedAccessView* const*, const UINT*) {
    ZIZUZ_NOT_YET("CSSetUnorderedAccessViews");
}
void VulkanContext::IASetInputLayout(ID3D11InputLayout*) { ZIZUZ_NOT_YET("IASetInputLayout"); }
void VulkanContext::IASetVertexBuffers(UINT, UINT, ID3D11Buffer* const*, const UINT*, const UINT*) { ZIZUZ_NOT_YET("IASetVertexBuffers"); }
void VulkanContext::IASetIndexBuffer(ID3D11Buffer*, DXGI_FORMAT, UINT) { ZIZUZ_NOT_YET("IASetIndexBuffer"); }
void VulkanContext::IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY) { ZIZUZ_NOT_YET("IASetPrimitiveTopology"); }
void VulkanContext::RSSetState(ID3D11RasterizerState*) { ZIZUZ_NOT_YET("RSSetState"); }
void VulkanContext::RSSetViewports(UINT, const D3D11_VIEWPORT*) { ZIZUZ_NOT_YET("RSSetViewports"); }
void VulkanContext::RSSetScissorRects(UINT, const D3D11_RECT*) { ZIZUZ_NOT_YET("RSSetScissorRects"); }
void VulkanContext::OMSetRenderTargets(UINT, ID3D11RenderTargetView* const*, ID3D11DepthStencilView*) { ZIZUZ_NOT_YET("OMSetRenderTargets"); }
void VulkanContext::OMSetRenderTargetsAndUnorderedAccessViews(UINT, ID3D11RenderTargetView* const*, ID3D11DepthStencilView*, UINT, UINT,
                                                              ID3D11UnorderedAccessView* const*, const UINT*) {
    ZIZUZ_NOT_YET("OMSetRenderTargetsAndUnorderedAccessViews");
}
void VulkanContext::OMSetBlendState(ID3D11BlendState*, const FLOAT*, UINT) { ZIZUZ_NOT_YET("OMSetBlendState"); }
void VulkanContext::OMSetDepthStencilState(ID3D11DepthStencilState*, UINT) { ZIZUZ_NOT_YET("OMSetDepthStencilState"); }
void VulkanContext::Draw(UINT, UINT) { ZIZUZ_NOT_YET("Draw"); }
void VulkanContext::DrawIndexed(UINT, UINT, INT) { ZIZUZ_NOT_YET("DrawIndexed"); }
void VulkanContext::DrawInstanced(UINT, UINT, UINT, UINT) { ZIZUZ_NOT_YET("DrawInstanced"); }
void VulkanContext::DrawIndexedInstanced(UINT, UINT, UINT, INT, UINT) { ZIZUZ_NOT_YET("DrawIndexedInstanced"); }
void VulkanContext::DrawInstancedIndirect(ID3D11Buffer*, UINT) { ZIZUZ_NOT_YET("DrawInstancedIndirect"); }
void VulkanContext::DrawIndexedInstancedIndirect(ID3D11Buffer*, UINT) { ZIZUZ_NOT_YET("DrawIndexedInstancedIndirect"); }
void VulkanContext::Dispatch(UINT, UINT, UINT) { ZIZUZ_NOT_YET("Dispatch"); }
void VulkanContext::DispatchIndirect(ID3D11Buffer*, UINT) { ZIZUZ_NOT_YET("DispatchIndirect"); }
void VulkanContext::Begin(ID3D11Asynchronous*) { ZIZUZ_NOT_YET("Begin"); }
void VulkanContext::End(ID3D11Asynchronous*) { ZIZUZ_NOT_YET("End"); }
HRESULT VulkanContext::GetData(ID3D11Asynchronous*, void*, UINT, UINT) {
    ZIZUZ_NOT_YET("GetData");
    return E_NOTIMPL;
}
#undef ZIZUZ_NOT_YET

}  // namespace Platform::D3D11
