// The immediate context of the null device: bindings held with references,
// recorded draws and dispatches, and copies, clears and maps on the resources'
// memory.
#pragma once

#include "platform/d3d11/d3d11.h"
#include "platform/d3d11/device_lifetime.h"
#include "platform/d3d11/null_device.h"

namespace Platform::D3D11 {

// Runs the immediate-context calls on the CPU and logs them. The clear, map and copy methods share
// one path: look up the memory behind the resource or view, check the whole call, then either
// refuse it before any byte changes or do the work and record a command with its arguments. A map
// marks its subresource until the matching unmap, and clears, counter copies and mip generation
// depend on such marks. Setters keep their bindings in one pipeline state, which can be read from
// outside along with the log.
class NullDevice;
class ViewBase;

class NullContext final : public ImmediateContextOf<NullDevice> {
public:
    explicit NullContext(NullDevice* device);
    ~NullContext();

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

    // Zeroes *mapped before checking, so a failed call leaves a null pData. The pointer handed out
    // is the resource's own memory, so writes need no copy back at Unmap. Write-discard takes it
    // through replace(), the other map types through change(), which keeps the contents. The map
    // type is stored as the mapped mark; D3D11_MAP values start at 1, which leaves 0 to mean
    // unmapped.
    HRESULT Map(ID3D11Resource* resource, UINT subresource, D3D11_MAP mapType, UINT mapFlags, D3D11_MAPPED_SUBRESOURCE* mapped) override;
    // Refused unless this subresource is mapped, so a second Unmap in a row is logged as refused.
    // It only resets the mark to 0 and moves no data.
    void Unmap(ID3D11Resource* resource, UINT subresource) override;
    // With a box, the bytes around it must survive, so the memory comes from change(); a null box
    // may use replace() because everything is overwritten. An empty region writes nothing but is
    // still recorded as a successful command.
    void UpdateSubresource(ID3D11Resource* resource, UINT subresource, const D3D11_BOX* box, const void* data, UINT rowPitch,
                           UINT depthPitch) override;
    void CopyResource(ID3D11Resource* destination, ID3D11Resource* source) override;
    // Row length and row count come from the source region, while each side steps by its own
    // pitches. The log keeps the destination corner and both subresource indices, but not the box.
    void CopySubresourceRegion(ID3D11Resource* destination, UINT destinationSubresource, UINT x, UINT y, UINT z, ID3D11Resource* source,
                               UINT sourceSubresource, const D3D11_BOX* box) override;
    // A negative counter marks a view that has none to copy, and the call is refused. Otherwise
    // four bytes are written at offset, and the value is logged in args[1].
    void CopyStructureCount(ID3D11Buffer* destination, UINT offset, ID3D11UnorderedAccessView* view) override;
    // The format takes part in the check and the log only; the bytes are copied without
    // conversion.
    void ResolveSubresource(ID3D11Resource* destination, UINT destinationSubresource, ID3D11Resource* source, UINT sourceSubresource,
                            DXGI_FORMAT format) override;
    // Levels must be built in ascending order, since each one reads the level just written. The
    // view's first mip is only read: a view of mips 0 to 3 rewrites 1, 2 and 3. Subresources are
    // indexed mip + slice * mipLevels, so mip 1 of slice 2 with 4 levels is 9. A 3D texture counts
    // as one slice, its depth being averaged inside the filter.
    void GenerateMips(ID3D11ShaderResourceView* view) override;

    // The colour is encoded before memory is touched, so a format that cannot be encoded is
    // refused with nothing changed. One mapped subresource anywhere in the resource blocks the
    // clear, even outside the view. The log holds the raw float bits: 1.0f appears as 0x3F800000.
    void ClearRenderTargetView(ID3D11RenderTargetView* view, const FLOAT colour[4]) override;
    // A NaN depth becomes 0 and 1.5 becomes 1; the log shows the clamped value. The mask of bits
    // to keep is the XOR of two encodings: a written bit is equal in both and gives 0, an
    // untouched one gives 0 ^ 1 = 1. With neither flag set, every bit is kept and the call is
    // still recorded.
    void ClearDepthStencilView(ID3D11DepthStencilView* view, UINT flags, FLOAT depth, UINT8 stencil) override;
    void ClearUnorderedAccessViewUint(ID3D11UnorderedAccessView* view, const UINT values[4]) override;
    // Unlike the Uint form, this refuses raw and structured views and formats with any integer
    // channel. Raw and structured are tested first, so the format is not dereferenced for them.
    void ClearUnorderedAccessViewFloat(ID3D11UnorderedAccessView* view, const FLOAT values[4]) override;

    void Begin(ID3D11Asynchronous* async) override;
    void End(ID3D11Asynchronous* async) override;
    HRESULT GetData(ID3D11Asynchronous* async, void* data, UINT dataSize, UINT flags) override;

    void ClearState() override;
    void Flush() override;

    // Drops every binding (the references the context holds).
    void releaseBindings();
    // The log is handed out mutable, the pipeline state read-only. Both are members, so neither
    // reference may outlive the context.
    NullCommandLog& log() { return m_log; }
    const NullPipelineState& pipeline() const { return m_state; }

private:
    // Returns the new entry for the caller to fill in args and objects. Clears, maps and copies
    // call it after their work is done, and pass no stage, so the Vertex default says nothing
    // about them.
    NullCommand& record(NullCommandKind kind, NullStage stage = NullStage::Vertex);
    // Callers return straight after this. For void methods the log is the only sign of a refusal;
    // Map also returns E_INVALIDARG.
    void refuse(NullCommandKind kind);

    // IUnknown is the common base of the shader interfaces, so the compiler cannot check that the
    // shader matches the stage; the caller must pass the right pair.
    void setShader(NullStage stage, IUnknown* shader, UINT instanceCount);
    void setShaderResources(NullStage stage, UINT start, UINT count, ID3D11ShaderResourceView* const* views);
    void setSamplers(NullStage stage, UINT start, UINT count, ID3D11SamplerState* const* samplers);
    void setConstantBuffers(NullStage stage, UINT start, UINT count, ID3D11Buffer* const* buffers);
    void setOutputs(UINT count, ID3D11RenderTargetView* const* views, ID3D11DepthStencilView* depthStencil);
    void setUnorderedAccessViews(ID3D11UnorderedAccessView** slots, UINT start, UINT count, ID3D11UnorderedAccessView* const* views,
                                 const UINT* initialCounts);
    // Views bound for writing are taken out of the shader-resource slots that read the same subresources.
    void unbindReadersOf(ViewBase* written);
    bool isBoundForWriting(ViewBase* read) const;
    void recordIndirect(NullCommandKind kind, ID3D11Buffer* buffer, UINT offset, UINT words);

    NullPipelineState m_state;
    // Per stage, past the last shader-resource slot that may hold a view: a
    // view bound for writing looks for its readers no further (the game binds
    // a few low slots of 128).
    UINT m_shaderResourceEnd[kNullStageCount] = {};
    NullCommandLog m_log;
};

}  // namespace Platform::D3D11
