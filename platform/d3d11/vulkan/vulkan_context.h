// The immediate context of the Vulkan device: bindings held with references,
// and the work of each call recorded into the device's command buffer in the
// order the calls come.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/d3d11/d3d11.h"
#include "platform/d3d11/device_lifetime.h"
#include "platform/d3d11/vulkan/vulkan_queue.h"

namespace Platform::D3D11 {

class VulkanDevice;
class VulkanResourceBase;
class VulkanViewBase;
class VulkanShaderBase;
struct VulkanPipelineLayout;

// What is bound to the context (the context holds a reference to each).
struct VulkanStageBindings {
    IUnknown* shader;
    ID3D11ShaderResourceView* views[D3D11_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT];
    ID3D11SamplerState* samplers[D3D11_COMMONSHADER_SAMPLER_SLOT_COUNT];
    ID3D11Buffer* constantBuffers[D3D11_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT];
};

struct VulkanBindings {
    VulkanStageBindings stages[6];  // vertex, pixel, geometry, hull, domain, compute
    ID3D11UnorderedAccessView* computeViews[D3D11_PS_CS_UAV_REGISTER_COUNT];
    ID3D11InputLayout* inputLayout;
    ID3D11Buffer* vertexBuffers[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT];
    UINT strides[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT];
    UINT offsets[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT];
    ID3D11Buffer* indexBuffer;
    DXGI_FORMAT indexFormat;
    UINT indexOffset;
    D3D11_PRIMITIVE_TOPOLOGY topology;
    ID3D11RasterizerState* rasterizer;
    UINT viewportCount;
    D3D11_VIEWPORT viewports[D3D11_VIEWPORT_AND_SCISSORRECT_OBJECT_COUNT_PER_PIPELINE];
    UINT scissorCount;
    D3D11_RECT scissors[D3D11_VIEWPORT_AND_SCISSORRECT_OBJECT_COUNT_PER_PIPELINE];
    ID3D11RenderTargetView* targets[D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT];
    ID3D11DepthStencilView* depthStencil;
    ID3D11UnorderedAccessView* outputViews[D3D11_PS_CS_UAV_REGISTER_COUNT];
    ID3D11BlendState* blend;
    FLOAT blendFactor[4];
    UINT sampleMask;
    ID3D11DepthStencilState* depthState;
    UINT stencilRef;
};

class VulkanContext final : public ImmediateContextOf<VulkanDevice> {
public:
    explicit VulkanContext(VulkanDevice* device);
    ~VulkanContext();

    void VSSetShader(ID3D11VertexShader* shader, ID3D11ClassInstance* const* instances, UINT instanceCount) override;
    void VSSetShaderResources(UINT start, UINT count, ID3D11ShaderResourceView* const* views) override;
    void VSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* samplers) override;
    void VSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) override;
    void PSSetShader(ID3D11PixelShader* shader, ID3D11ClassInstance* const* instances, UINT instanceCount) override;
    void PSSetShaderResources(UINT start, UINT count, ID3D11ShaderResourceView* const* views) override;
    void PSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* samplers) override;
    void PSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) override;
    void GSSetShader(ID3D11GeometryShader* shader, ID3D11ClassInstance* const* instances, UINT instanceCount) override;
    void GSSetShaderResources(UINT start, UINT count, ID3D11ShaderResourceView* const* views) override;
    void GSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* samplers) override;
    void GSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) override;
    void HSSetShader(ID3D11HullShader* shader, ID3D11ClassInstance* const* instances, UINT instanceCount) override;
    void HSSetShaderResources(UINT start, UINT count, ID3D11ShaderResourceView* const* views) override;
    void HSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* samplers) override;
    void HSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) override;
    void DSSetShader(ID3D11DomainShader* shader, ID3D11ClassInstance* const* instances, UINT instanceCount) override;
    void DSSetShaderResources(UINT start, UINT count, ID3D11ShaderResourceView* const* views) override;
    void DSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* samplers) override;
    void DSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) override;
    void CSSetShader(ID3D11ComputeShader* shader, ID3D11ClassInstance* const* instances, UINT instanceCount) override;
    void CSSetShaderResources(UINT start, UINT count, ID3D11ShaderResourceView* const* views) override;
    void CSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* samplers) override;
    void CSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) override;
    void CSSetUnorderedAccessViews(UINT start, UINT count, ID3D11UnorderedAccessView* const* views, const UINT* initialCounts) override;

    void IASetInputLayout(ID3D11InputLayout* inputLayout) override;
    void IASetVertexBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers, const UINT* strides, const UINT* offsets) override;
    void IASetIndexBuffer(ID3D11Buffer* buffer, DXGI_FORMAT format, UINT offset) override;
    void IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY topology) override;

    void RSSetState(ID3D11RasterizerState* state) override;
    void RSSetViewports(UINT count, const D3D11_VIEWPORT* viewports) override;
    void RSSetScissorRects(UINT count, const D3D11_RECT* rects) override;
    void OMSetRenderTargets(UINT count, ID3D11RenderTargetView* const* views, ID3D11DepthStencilView* depthStencil) override;
    void OMSetRenderTargetsAndUnorderedAccessViews(UINT renderTargetCount, ID3D11RenderTargetView* const* views,
                                                   ID3D11DepthStencilView* depthStencil, UINT uavStart, UINT uavCount,
                                                   ID3D11UnorderedAccessView* const* uavs, const UINT* initialCounts) override;
    void OMSetBlendState(ID3D11BlendState* state, const FLOAT blendFactor[4], UINT sampleMask) override;
    void OMSetDepthStencilState(ID3D11DepthStencilState* state, UINT stencilRef) override;

    void Draw(UINT vertexCount, UINT startVertex) override;
    void DrawIndexed(UINT indexCount, UINT startIndex, INT baseVertex) override;
    void DrawInstanced(UINT vertexCount, UINT instanceCount, UINT startVertex, UINT startInstance) override;
    void DrawIndexedInstanced(UINT indexCount, UINT instanceCount, UINT startIndex, INT baseVertex, UINT startInstance) override;
    void DrawInstancedIndirect(ID3D11Buffer* buffer, UINT offset) override;
    void DrawIndexedInstancedIndirect(ID3D11Buffer* buffer, UINT offset) override;
    void Dispatch(UINT x, UINT y, UINT z) override;
    void DispatchIndirect(ID3D11Buffer* buffer, UINT offset) override;

    HRESULT Map(ID3D11Resource* resource, UINT subresource, D3D11_MAP mapType, UINT mapFlags, D3D11_MAPPED_SUBRESOURCE* mapped) override;
    void Unmap(ID3D11Resource* resource, UINT subresource) override;
    void UpdateSubresource(ID3D11Resource* resource, UINT subresource, const D3D11_BOX* box, const void* data, UINT rowPitch,
                           UINT depthPitch) override;
    void CopyResource(ID3D11Resource* destination, ID3D11Resource* source) override;
    void CopySubresourceRegion(ID3D11Resource* destination, UINT destinationSubresource, UINT x, UINT y, UINT z, ID3D11Resource* source,
                               UINT sourceSubresource, const D3D11_BOX* box) override;
    void CopyStructureCount(ID3D11Buffer* destination, UINT offset, ID3D11UnorderedAccessView* view) override;
    void ResolveSubresource(ID3D11Resource* destination, UINT destinationSubresource, ID3D11Resource* source, UINT sourceSubresource,
                            DXGI_FORMAT format) override;
    void GenerateMips(ID3D11ShaderResourceView* view) override;

    void ClearRenderTargetView(ID3D11RenderTargetView* view, const FLOAT colour[4]) override;
    void ClearDepthStencilView(ID3D11DepthStencilView* view, UINT flags, FLOAT depth, UINT8 stencil) override;
    void ClearUnorderedAccessViewUint(ID3D11UnorderedAccessView* view, const UINT values[4]) override;
    void ClearUnorderedAccessViewFloat(ID3D11UnorderedAccessView* view, const FLOAT values[4]) override;

    void Begin(ID3D11Asynchronous* async) override;
    void End(ID3D11Asynchronous* async) override;
    HRESULT GetData(ID3D11Asynchronous* async, void* data, UINT dataSize, UINT flags) override;

    void ClearState() override;
    void Flush() override;

    // Drops every binding and waiting clear (the references the context holds).
    void releaseBindings();
    // Ends the rendering that draws left open, records the clears still
    // waiting and a barrier behind them: for work that cannot run inside a
    // rendering and tracks no hazards of its own.
    void endRendering();
    // Marks a resource used by the batch being recorded.
    void touch(VulkanResourceBase& resource);

    const VulkanBindings& bindings() const { return m_state; }

private:
    void setShader(int stage, IUnknown* shader, UINT instanceCount, const char* call);
    void setViews(int stage, UINT start, UINT count, ID3D11ShaderResourceView* const* views, const char* call);
    void setSamplers(int stage, UINT start, UINT count, ID3D11SamplerState* const* samplers, const char* call);
    void setConstantBuffers(int stage, UINT start, UINT count, ID3D11Buffer* const* buffers, const char* call);
    bool setUnorderedViews(ID3D11UnorderedAccessView** slots, UINT start, UINT count, ID3D11UnorderedAccessView* const* views,
                           const UINT* initialCounts);
    void setOutputs(UINT count, ID3D11RenderTargetView* const* views, ID3D11DepthStencilView* depthStencil);
    void unbindReadersOf(ID3D11View* written);
    // Ends the rendering going on without a barrier: the next work that
    // reads or writes what it wrote records one first.
    void closeRendering();
    // Begins rendering into the bound outputs over the area, a clear waiting
    // for an output becoming its load operation (over the whole output).
    void beginRendering(const VkRect2D& area);
    // The area the bound viewports cover, within the outputs.
    VkRect2D viewportArea() const;
    // Ends the rendering and records a barrier when the draw about to be
    // recorded reads or writes what earlier work wrote without one (or
    // writes what it read), recording the clears waiting for what it reads.
    void settleDrawHazards(const VulkanPipelineLayout& layout, VulkanResourceBase* indices, VulkanResourceBase* arguments);
    // Marks what the draw reads and writes in the current epoch.
    void markDrawAccesses(const VulkanPipelineLayout& layout, VulkanResourceBase* indices, VulkanResourceBase* arguments);
    // Calls visit(resource, written) for each resource the draw reaches
    // through its descriptors, vertex and index buffers and arguments.
    template <class Visit>
    void forEachDrawAccess(const VulkanPipelineLayout& layout, VulkanResourceBase* indices, VulkanResourceBase* arguments,
                           Visit&& visit);
    // Clears that wait to become the load operation of the next rendering
    // into their view. The context holds a reference to each view.
    struct PendingClear {
        ID3D11View* view;
        VulkanViewBase* target;
        bool colour;
        VkAttachmentLoadOp depthLoad;
        VkAttachmentLoadOp stencilLoad;
        VkClearValue value;
    };
    PendingClear* pendingClearOf(const VulkanResourceBase& resource);
    // Records the waiting clears (of one resource, or all) as renderings of
    // their own; the rendering must be ended.
    void recordPendingClears(const VulkanResourceBase* of);
    void recordClear(const PendingClear& clear);
    // Adds a clear to wait for its view's next rendering.
    void deferClear(ID3D11View* view, VulkanViewBase& target, const PendingClear& clear);
    // The graphics pipeline of the bound state, bound with its descriptors;
    // false drops the draw. The index buffer and the argument buffer the
    // draw reads besides the bound state, or null.
    bool prepareDraw(const char* call, VulkanResourceBase* indices, VulkanResourceBase* arguments);
    bool prepareDispatch(const char* call);
    void pushDescriptors(VkPipelineBindPoint point, const VulkanPipelineLayout& layout, bool compute);
    void afterDraw();
    void resetState();
    // Releases every binding and resets the state (the rendering is closed).
    void dropBindings();

    // Logs the first refusal of each kind of call.
    void refuse(const char* call);
    // Waits (or, with do-not-wait, reports) until the resource's work is done.
    bool waitForResource(VulkanResourceBase& resource, bool doNotWait);
    void copyRegion(VulkanResourceBase& to, UINT toSubresource, UINT x, UINT y, UINT z, VulkanResourceBase& from, UINT fromSubresource,
                    UINT left, UINT top, UINT front, UINT right, UINT bottom, UINT back);
    // Waits for the copies into a staging texture's scratch and merges them.
    void settleDepthScratch(VulkanResourceBase& staging);
    // Gives a buffer a fresh host-visible copy of its memory (the old one is
    // kept until the work recorded so far is done); false when none can be had.
    bool renameBuffer(VulkanResourceBase& target);
    // Writes a constant buffer's whole contents from the CPU, into a fresh
    // copy when work recorded so far may still read the current one.
    bool replaceConstants(VulkanResourceBase& target, const void* data);
    // Retires the memory a dynamic texture's map held.
    void releaseMapMemory(VulkanResourceBase& target, UINT subresource);

    struct DescriptorScratch {
        std::vector<VkWriteDescriptorSet> writes;
        std::vector<VkDescriptorImageInfo> images;
        std::vector<VkDescriptorBufferInfo> buffers;
        std::vector<VkBufferView> texels;
    };

    VulkanQueue& m_queue;
    DescriptorScratch m_descriptorScratch;
    bool m_rendering = false;
    VkRect2D m_renderArea{};
    std::vector<PendingClear> m_pendingClears;
    VulkanBindings m_state{};
    VkSampler m_defaultSampler = VK_NULL_HANDLE;
    std::uint64_t m_refusedKinds = 0;
};

}  // namespace Platform::D3D11
