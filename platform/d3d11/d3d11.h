// The Direct3D 11 interfaces the engine's back end calls, with the system's
// names and argument lists: the device, the immediate context, resources,
// views, state objects, shaders, input layouts and queries, and the device
// creation functions. Methods no caller uses are left out.
#pragma once

#include "platform/d3d11/d3d11_types.h"
#include "platform/d3d11/dxgi.h"

// The top bit marks an HRESULT as a failure. The values are written unsigned and cast because they
// do not fit a signed 32-bit literal.
constexpr HRESULT D3D11_ERROR_TOO_MANY_UNIQUE_STATE_OBJECTS = static_cast<HRESULT>(0x887C0001u);
constexpr HRESULT D3D11_ERROR_FILE_NOT_FOUND = static_cast<HRESULT>(0x887C0002u);
// Direct3D limits how many distinct state and view objects a device may hold, so creating them
// without end fails with these codes.
constexpr HRESULT D3D11_ERROR_TOO_MANY_UNIQUE_VIEW_OBJECTS = static_cast<HRESULT>(0x887C0003u);

// The private-data name under which tools read an object's debug name.
inline constexpr GUID WKPDID_D3DDebugObjectName = {0x429b8c22, 0x9188, 0x4b0c, {0x87, 0x42, 0xac, 0xb0, 0xbf, 0x85, 0xc2, 0x00}};

// Declared early because device children name the device and the device's creation methods name
// its children.
class ID3D11Device;

// Base of what the device creates. As some methods are left out, the virtual tables differ from
// the system's: callers and implementations must both be built against these declarations.
class ID3D11DeviceChild : public IUnknown {
public:
    // The device comes back with a reference added, which the caller has to release.
    virtual void GetDevice(ID3D11Device** device) = 0;
    // With data null, *dataSize receives the stored size. DXGI_ERROR_NOT_FOUND
    // when nothing is stored under the name, DXGI_ERROR_MORE_DATA when
    // *dataSize is too small.
    virtual HRESULT GetPrivateData(REFGUID guid, UINT* dataSize, void* data) = 0;
    // Size 0 with data null removes the entry.
    virtual HRESULT SetPrivateData(REFGUID guid, UINT dataSize, const void* data) = 0;

protected:
    // Protected, here and in the interfaces below, so code outside cannot delete through an
    // interface pointer. Objects end through Release, which in ComObject deletes the complete
    // object.
    ~ID3D11DeviceChild() = default;
};

// The common type that lets Map, the copies and view creation take buffers and textures alike.
class ID3D11Resource : public ID3D11DeviceChild {
public:
    // Tells which derived interface a plain resource pointer may be cast to, for example a texture
    // for the TEXTURE2D dimension.
    virtual void GetType(D3D11_RESOURCE_DIMENSION* dimension) = 0;

protected:
    ~ID3D11Resource() = default;
};

// Plain linear memory; its bind flags decide whether it may serve as vertex, index, constant or
// other data.
class ID3D11Buffer : public ID3D11Resource {
public:
    virtual void GetDesc(D3D11_BUFFER_DESC* desc) = 0;

protected:
    ~ID3D11Buffer() = default;
};

// Covers arrays, cube maps and multisampled surfaces as well as single images. Each mip of each
// slice is a subresource of its own.
class ID3D11Texture2D : public ID3D11Resource {
public:
    // Direct3D reports the real mip count here even when the texture was created with 0 to ask for
    // a full chain.
    virtual void GetDesc(D3D11_TEXTURE2D_DESC* desc) = 0;

protected:
    ~ID3D11Texture2D() = default;
};

// Has no array slices, so its subresource index is simply the mip level; depth is addressed
// through boxes.
class ID3D11Texture3D : public ID3D11Resource {
public:
    virtual void GetDesc(D3D11_TEXTURE3D_DESC* desc) = 0;

protected:
    ~ID3D11Texture3D() = default;
};

// A view is one way of reading or writing a resource. It holds a reference, so the resource
// outlives the caller's own Release while a view exists.
class ID3D11View : public ID3D11DeviceChild {
public:
    // Adds a reference for the caller, like GetDevice.
    virtual void GetResource(ID3D11Resource** resource) = 0;

protected:
    ~ID3D11View() = default;
};

// Read access for shaders. Direct3D does not let the same subresource be bound for reading and for
// output at once, so it has to be unbound on one side before it is used on the other.
class ID3D11ShaderResourceView : public ID3D11View {
public:
    virtual void GetDesc(D3D11_SHADER_RESOURCE_VIEW_DESC* desc) = 0;

protected:
    ~ID3D11ShaderResourceView() = default;
};

// Colour output of the pixel stage, covering one mip level of the resource.
class ID3D11RenderTargetView : public ID3D11View {
public:
    virtual void GetDesc(D3D11_RENDER_TARGET_VIEW_DESC* desc) = 0;

protected:
    ~ID3D11RenderTargetView() = default;
};

// Depth and stencil output; one view is bound at a time, beside the colour targets.
class ID3D11DepthStencilView : public ID3D11View {
public:
    virtual void GetDesc(D3D11_DEPTH_STENCIL_VIEW_DESC* desc) = 0;

protected:
    ~ID3D11DepthStencilView() = default;
};

// Random read and write access. Views of append, consume and counter buffers also carry a hidden
// counter, which CopyStructureCount reads.
class ID3D11UnorderedAccessView : public ID3D11View {
public:
    virtual void GetDesc(D3D11_UNORDERED_ACCESS_VIEW_DESC* desc) = 0;

protected:
    ~ID3D11UnorderedAccessView() = default;
};

// State objects cannot be changed after creation. Direct3D hands back the existing object for a
// repeated description, so it is distinct descriptions that count towards the limit.
class ID3D11SamplerState : public ID3D11DeviceChild {
public:
    virtual void GetDesc(D3D11_SAMPLER_DESC* desc) = 0;

protected:
    ~ID3D11SamplerState() = default;
};

class ID3D11RasterizerState : public ID3D11DeviceChild {
public:
    virtual void GetDesc(D3D11_RASTERIZER_DESC* desc) = 0;

protected:
    ~ID3D11RasterizerState() = default;
};

// The blend factor and sample mask are not part of this object; they are passed when it is bound.
class ID3D11BlendState : public ID3D11DeviceChild {
public:
    virtual void GetDesc(D3D11_BLEND_DESC* desc) = 0;

protected:
    ~ID3D11BlendState() = default;
};

// The stencil reference is likewise given at binding, so one object serves many reference values.
class ID3D11DepthStencilState : public ID3D11DeviceChild {
public:
    virtual void GetDesc(D3D11_DEPTH_STENCIL_DESC* desc) = 0;

protected:
    ~ID3D11DepthStencilState() = default;
};

// Ties vertex buffer fields to a vertex shader's inputs. It has no methods of its own and is
// merely created and bound.
class ID3D11InputLayout : public ID3D11DeviceChild {
protected:
    ~ID3D11InputLayout() = default;
};

// The shader interfaces add no methods. Their separate types exist so that a shader handed to the
// wrong stage does not compile.
class ID3D11VertexShader : public ID3D11DeviceChild {
protected:
    ~ID3D11VertexShader() = default;
};

class ID3D11PixelShader : public ID3D11DeviceChild {
protected:
    ~ID3D11PixelShader() = default;
};

class ID3D11GeometryShader : public ID3D11DeviceChild {
protected:
    ~ID3D11GeometryShader() = default;
};

// Hull and domain shaders work as a pair for tessellation and need a patch topology.
class ID3D11HullShader : public ID3D11DeviceChild {
protected:
    ~ID3D11HullShader() = default;
};

class ID3D11DomainShader : public ID3D11DeviceChild {
protected:
    ~ID3D11DomainShader() = default;
};

class ID3D11ComputeShader : public ID3D11DeviceChild {
protected:
    ~ID3D11ComputeShader() = default;
};

// Dynamic shader linkage is not used: callers pass null for both.
class ID3D11ClassLinkage : public ID3D11DeviceChild {
protected:
    ~ID3D11ClassLinkage() = default;
};

class ID3D11ClassInstance : public ID3D11DeviceChild {
protected:
    ~ID3D11ClassInstance() = default;
};

// Base of objects whose answer arrives later; Begin, End and GetData take this type.
class ID3D11Asynchronous : public ID3D11DeviceChild {
public:
    // The number of bytes GetData writes for this object, which depends on the kind of query.
    virtual UINT GetDataSize() = 0;

protected:
    ~ID3D11Asynchronous() = default;
};

// Most kinds measure what lies between Begin and End. Event and timestamp queries are issued with
// End alone.
class ID3D11Query : public ID3D11Asynchronous {
public:
    virtual void GetDesc(D3D11_QUERY_DESC* desc) = 0;

protected:
    ~ID3D11Query() = default;
};

// Records state and commands. Whatever is bound stays bound until it is replaced or ClearState
// runs, so each draw uses the sum of the earlier calls. A context is not made for use from several
// threads at once; callers must take turns.
class ID3D11DeviceContext : public ID3D11DeviceChild {
public:
    // Per-stage bindings, vertex, pixel, geometry, hull, domain and compute.
    virtual void VSSetShader(ID3D11VertexShader* shader, ID3D11ClassInstance* const* classInstances, UINT classInstanceCount) = 0;
    // Changes just the slots named: start 2 with a count of 3 sets slots 2, 3 and 4. A null entry
    // empties its slot. The sampler and constant buffer calls follow the same pattern.
    virtual void VSSetShaderResources(UINT startSlot, UINT viewCount, ID3D11ShaderResourceView* const* views) = 0;
    virtual void VSSetSamplers(UINT startSlot, UINT samplerCount, ID3D11SamplerState* const* samplers) = 0;
    virtual void VSSetConstantBuffers(UINT startSlot, UINT bufferCount, ID3D11Buffer* const* buffers) = 0;
    // A null pixel shader is valid and suits passes that write depth alone.
    virtual void PSSetShader(ID3D11PixelShader* shader, ID3D11ClassInstance* const* classInstances, UINT classInstanceCount) = 0;
    virtual void PSSetShaderResources(UINT startSlot, UINT viewCount, ID3D11ShaderResourceView* const* views) = 0;
    virtual void PSSetSamplers(UINT startSlot, UINT samplerCount, ID3D11SamplerState* const* samplers) = 0;
    virtual void PSSetConstantBuffers(UINT startSlot, UINT bufferCount, ID3D11Buffer* const* buffers) = 0;
    // Null switches the stage off, and primitives go straight on to the rasterizer.
    virtual void GSSetShader(ID3D11GeometryShader* shader, ID3D11ClassInstance* const* classInstances, UINT classInstanceCount) = 0;
    virtual void GSSetShaderResources(UINT startSlot, UINT viewCount, ID3D11ShaderResourceView* const* views) = 0;
    virtual void GSSetSamplers(UINT startSlot, UINT samplerCount, ID3D11SamplerState* const* samplers) = 0;
    virtual void GSSetConstantBuffers(UINT startSlot, UINT bufferCount, ID3D11Buffer* const* buffers) = 0;
    // Set and cleared together with the domain shader; one without the other gives no valid
    // pipeline.
    virtual void HSSetShader(ID3D11HullShader* shader, ID3D11ClassInstance* const* classInstances, UINT classInstanceCount) = 0;
    virtual void HSSetShaderResources(UINT startSlot, UINT viewCount, ID3D11ShaderResourceView* const* views) = 0;
    virtual void HSSetSamplers(UINT startSlot, UINT samplerCount, ID3D11SamplerState* const* samplers) = 0;
    virtual void HSSetConstantBuffers(UINT startSlot, UINT bufferCount, ID3D11Buffer* const* buffers) = 0;
    virtual void DSSetShader(ID3D11DomainShader* shader, ID3D11ClassInstance* const* classInstances, UINT classInstanceCount) = 0;
    virtual void DSSetShaderResources(UINT startSlot, UINT viewCount, ID3D11ShaderResourceView* const* views) = 0;
    virtual void DSSetSamplers(UINT startSlot, UINT samplerCount, ID3D11SamplerState* const* samplers) = 0;
    virtual void DSSetConstantBuffers(UINT startSlot, UINT bufferCount, ID3D11Buffer* const* buffers) = 0;
    // Compute has its own bindings, used by the dispatch calls and untouched by draws.
    virtual void CSSetShader(ID3D11ComputeShader* shader, ID3D11ClassInstance* const* classInstances, UINT classInstanceCount) = 0;
    virtual void CSSetShaderResources(UINT startSlot, UINT viewCount, ID3D11ShaderResourceView* const* views) = 0;
    virtual void CSSetSamplers(UINT startSlot, UINT samplerCount, ID3D11SamplerState* const* samplers) = 0;
    virtual void CSSetConstantBuffers(UINT startSlot, UINT bufferCount, ID3D11Buffer* const* buffers) = 0;
    // Initial counts of -1 keep the views' hidden counters.
    virtual void CSSetUnorderedAccessViews(UINT startSlot, UINT viewCount, ID3D11UnorderedAccessView* const* views, const UINT* initialCounts) = 0;

    // Input assembler.
    virtual void IASetInputLayout(ID3D11InputLayout* inputLayout) = 0;
    // Strides and offsets run parallel to the buffers, one entry per slot, both in bytes.
    virtual void IASetVertexBuffers(UINT startSlot, UINT bufferCount, ID3D11Buffer* const* buffers, const UINT* strides, const UINT* offsets) = 0;
    // Indices are 16 or 32 bits wide according to the format; the offset is in bytes, not in
    // indices.
    virtual void IASetIndexBuffer(ID3D11Buffer* buffer, DXGI_FORMAT format, UINT offset) = 0;
    // Must fit the shaders in use: a hull shader takes control point patches, not triangles.
    virtual void IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY topology) = 0;

    // Rasterizer and output merger.
    virtual void RSSetState(ID3D11RasterizerState* state) = 0;
    // Replaces the full set, so viewports beyond the count are switched off.
    virtual void RSSetViewports(UINT viewportCount, const D3D11_VIEWPORT* viewports) = 0;
    // Takes effect only while the bound rasterizer state has its scissor test enabled.
    virtual void RSSetScissorRects(UINT rectCount, const D3D11_RECT* rects) = 0;
    // Replaces all targets at once: those beyond the count are unbound, and a null depth view
    // unbinds depth.
    virtual void OMSetRenderTargets(UINT viewCount, ID3D11RenderTargetView* const* renderTargetViews, ID3D11DepthStencilView* depthStencilView) = 0;
    // Targets and unordered access views share one range of slots, so with two render targets the
    // views begin at slot 2.
    virtual void OMSetRenderTargetsAndUnorderedAccessViews(UINT renderTargetCount, ID3D11RenderTargetView* const* renderTargetViews,
                                                           ID3D11DepthStencilView* depthStencilView, UINT uavStartSlot, UINT uavCount,
                                                           ID3D11UnorderedAccessView* const* unorderedAccessViews, const UINT* uavInitialCounts) = 0;
    // A null state means the default, without blending, and a null factor means 1 for all four
    // components. The mask has one bit per sample, so 0xffffffff writes them all.
    virtual void OMSetBlendState(ID3D11BlendState* state, const FLOAT blendFactor[4], UINT sampleMask) = 0;
    virtual void OMSetDepthStencilState(ID3D11DepthStencilState* state, UINT stencilRef) = 0;

    // Draws and dispatches.
    virtual void Draw(UINT vertexCount, UINT startVertexLocation) = 0;
    // The base is added to each index after it is read and may be negative: index 5 with base 100
    // fetches vertex 105.
    virtual void DrawIndexed(UINT indexCount, UINT startIndexLocation, INT baseVertexLocation) = 0;
    // The start instance shifts which per-instance vertex data is fetched; the instance number the
    // shader sees still begins at 0.
    virtual void DrawInstanced(UINT vertexCountPerInstance, UINT instanceCount, UINT startVertexLocation, UINT startInstanceLocation) = 0;
    virtual void DrawIndexedInstanced(UINT indexCountPerInstance, UINT instanceCount, UINT startIndexLocation, INT baseVertexLocation,
                                      UINT startInstanceLocation) = 0;
    // The GPU reads the arguments from the buffer: four 32-bit values in the order of
    // DrawInstanced. The offset is a multiple of 4.
    virtual void DrawInstancedIndirect(ID3D11Buffer* bufferForArgs, UINT alignedByteOffsetForArgs) = 0;
    // Five values here, as the base vertex joins them.
    virtual void DrawIndexedInstancedIndirect(ID3D11Buffer* bufferForArgs, UINT alignedByteOffsetForArgs) = 0;
    // Counts thread groups, not threads. Covering 1920 by 1080 with groups of 8 by 8 takes 240 by
    // 135; sizes that do not divide evenly must be rounded up.
    virtual void Dispatch(UINT threadGroupCountX, UINT threadGroupCountY, UINT threadGroupCountZ) = 0;
    virtual void DispatchIndirect(ID3D11Buffer* bufferForArgs, UINT alignedByteOffsetForArgs) = 0;

    // Resource access.
    virtual HRESULT Map(ID3D11Resource* resource, UINT subresource, D3D11_MAP mapType, UINT mapFlags, D3D11_MAPPED_SUBRESOURCE* mapped) = 0;
    // Pairs with a successful Map of the same subresource; the mapped pointer is dead afterwards.
    virtual void Unmap(ID3D11Resource* resource, UINT subresource) = 0;
    // A subresource index is mip plus slice times mip count, so mip 2 of slice 3 with 5 mips is
    // 17. A null box means the whole subresource, and the source may be reused once the call
    // returns.
    virtual void UpdateSubresource(ID3D11Resource* dstResource, UINT dstSubresource, const D3D11_BOX* dstBox, const void* srcData,
                                   UINT srcRowPitch, UINT srcDepthPitch) = 0;
    // Needs two different resources of the same type and size with compatible formats; nothing is
    // scaled or converted.
    virtual void CopyResource(ID3D11Resource* dstResource, ID3D11Resource* srcResource) = 0;
    // The box's right, bottom and back edges are exclusive: left 0 and right 16 copy 16 columns. A
    // null box copies the whole source subresource.
    virtual void CopySubresourceRegion(ID3D11Resource* dstResource, UINT dstSubresource, UINT dstX, UINT dstY, UINT dstZ,
                                       ID3D11Resource* srcResource, UINT srcSubresource, const D3D11_BOX* srcBox) = 0;
    // Writes the view's hidden counter as one 32-bit value, often into the argument buffer of an
    // indirect call.
    virtual void CopyStructureCount(ID3D11Buffer* dstBuffer, UINT dstAlignedByteOffset, ID3D11UnorderedAccessView* srcView) = 0;
    // Averages a multisampled surface into a single-sampled one; the format says how to read
    // typeless data.
    virtual void ResolveSubresource(ID3D11Resource* dstResource, UINT dstSubresource, ID3D11Resource* srcResource, UINT srcSubresource,
                                    DXGI_FORMAT format) = 0;
    // Fills the lower mips from the view's top one. The texture must have been created with the
    // flag that allows it.
    virtual void GenerateMips(ID3D11ShaderResourceView* view) = 0;

    // Clears.
    virtual void ClearRenderTargetView(ID3D11RenderTargetView* view, const FLOAT colorRGBA[4]) = 0;
    // The flags choose depth, stencil or both, so one can be kept. Clears cover the view without
    // regard to viewport or scissor.
    virtual void ClearDepthStencilView(ID3D11DepthStencilView* view, UINT clearFlags, FLOAT depth, UINT8 stencil) = 0;
    // Stores the integer bits unconverted, while the float form converts to the view's format.
    virtual void ClearUnorderedAccessViewUint(ID3D11UnorderedAccessView* view, const UINT values[4]) = 0;
    virtual void ClearUnorderedAccessViewFloat(ID3D11UnorderedAccessView* view, const FLOAT values[4]) = 0;

    // Queries: S_FALSE from GetData while the answer is not ready.
    virtual void Begin(ID3D11Asynchronous* async) = 0;
    // Closes the measured span; GetData has nothing to report before it.
    virtual void End(ID3D11Asynchronous* async) = 0;
    // Asking with null data and size 0 merely polls. Unless the flags forbid it, asking may also
    // flush, so that a waiting loop can finish.
    virtual HRESULT GetData(ID3D11Asynchronous* async, void* data, UINT dataSize, UINT getDataFlags) = 0;

    // Unbinds everything and restores the defaults, which also drops the context's references to
    // what was bound.
    virtual void ClearState() = 0;
    // Submits the recorded commands without waiting for the GPU to finish them.
    virtual void Flush() = 0;

protected:
    ~ID3D11DeviceContext() = default;
};

// Creation methods answer S_FALSE, creating nothing, when the description is
// valid and the output pointer is null.
class ID3D11Device : public IUnknown {
public:
    // Initial data may be null except for immutable buffers, which can never be filled later. As
    // with the other creation methods, the caller owns the reference it receives.
    virtual HRESULT CreateBuffer(const D3D11_BUFFER_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData, ID3D11Buffer** buffer) = 0;
    // Initial data is an array with one entry per subresource: 6 slices of 5 mips need 30.
    virtual HRESULT CreateTexture2D(const D3D11_TEXTURE2D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData, ID3D11Texture2D** texture) = 0;
    virtual HRESULT CreateTexture3D(const D3D11_TEXTURE3D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData, ID3D11Texture3D** texture) = 0;
    // A null description gives a view of the whole resource in its own format, which a typeless
    // resource cannot offer.
    virtual HRESULT CreateShaderResourceView(ID3D11Resource* resource, const D3D11_SHADER_RESOURCE_VIEW_DESC* desc,
                                             ID3D11ShaderResourceView** view) = 0;
    virtual HRESULT CreateUnorderedAccessView(ID3D11Resource* resource, const D3D11_UNORDERED_ACCESS_VIEW_DESC* desc,
                                              ID3D11UnorderedAccessView** view) = 0;
    virtual HRESULT CreateRenderTargetView(ID3D11Resource* resource, const D3D11_RENDER_TARGET_VIEW_DESC* desc, ID3D11RenderTargetView** view) = 0;
    virtual HRESULT CreateDepthStencilView(ID3D11Resource* resource, const D3D11_DEPTH_STENCIL_VIEW_DESC* desc, ID3D11DepthStencilView** view) = 0;
    // The bytecode is there to check the elements against the shader's input signature. The layout
    // then also fits other shaders with the same signature.
    virtual HRESULT CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* elements, UINT elementCount, const void* shaderBytecodeWithInputSignature,
                                      SIZE_T bytecodeLength, ID3D11InputLayout** inputLayout) = 0;
    // Takes compiled bytecode for exactly this stage, not source text.
    virtual HRESULT CreateVertexShader(const void* bytecode, SIZE_T bytecodeLength, ID3D11ClassLinkage* classLinkage, ID3D11VertexShader** shader) = 0;
    virtual HRESULT CreateGeometryShader(const void* bytecode, SIZE_T bytecodeLength, ID3D11ClassLinkage* classLinkage,
                                         ID3D11GeometryShader** shader) = 0;
    virtual HRESULT CreatePixelShader(const void* bytecode, SIZE_T bytecodeLength, ID3D11ClassLinkage* classLinkage, ID3D11PixelShader** shader) = 0;
    virtual HRESULT CreateHullShader(const void* bytecode, SIZE_T bytecodeLength, ID3D11ClassLinkage* classLinkage, ID3D11HullShader** shader) = 0;
    virtual HRESULT CreateDomainShader(const void* bytecode, SIZE_T bytecodeLength, ID3D11ClassLinkage* classLinkage, ID3D11DomainShader** shader) = 0;
    virtual HRESULT CreateComputeShader(const void* bytecode, SIZE_T bytecodeLength, ID3D11ClassLinkage* classLinkage,
                                        ID3D11ComputeShader** shader) = 0;
    virtual HRESULT CreateBlendState(const D3D11_BLEND_DESC* desc, ID3D11BlendState** state) = 0;
    virtual HRESULT CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* desc, ID3D11DepthStencilState** state) = 0;
    virtual HRESULT CreateRasterizerState(const D3D11_RASTERIZER_DESC* desc, ID3D11RasterizerState** state) = 0;
    virtual HRESULT CreateSamplerState(const D3D11_SAMPLER_DESC* desc, ID3D11SamplerState** state) = 0;
    virtual HRESULT CreateQuery(const D3D11_QUERY_DESC* desc, ID3D11Query** query) = 0;
    // *qualityLevels is 0 when the format cannot be multisampled at that count.
    virtual HRESULT CheckMultisampleQualityLevels(DXGI_FORMAT format, UINT sampleCount, UINT* qualityLevels) = 0;
    virtual D3D_FEATURE_LEVEL GetFeatureLevel() = 0;
    // Returns the device's one immediate context with a reference added, so each call needs its
    // own Release.
    virtual void GetImmediateContext(ID3D11DeviceContext** context) = 0;

protected:
    ~ID3D11Device() = default;
};

// Inline gives each identifier a single address across the program. ComObject takes its family
// identifier as a reference template argument, so the address is part of the type.
inline constexpr IID IID_ID3D11DeviceChild = {0x1841e5c8, 0x16b0, 0x489b, {0xbc, 0xc8, 0x44, 0xcf, 0xb0, 0xd5, 0xde, 0xae}};
inline constexpr IID IID_ID3D11Resource = {0xdc8e63f3, 0xd12b, 0x4952, {0xb4, 0x7b, 0x5e, 0x45, 0x02, 0x6a, 0x86, 0x2d}};
inline constexpr IID IID_ID3D11Buffer = {0x48570b85, 0xd1ee, 0x4fcd, {0xa2, 0x50, 0xeb, 0x35, 0x07, 0x22, 0xb0, 0x37}};
inline constexpr IID IID_ID3D11Texture2D = {0x6f15aaf2, 0xd208, 0x4e89, {0x9a, 0xb4, 0x48, 0x95, 0x35, 0xd3, 0x4f, 0x9c}};
inline constexpr IID IID_ID3D11Texture3D = {0x037e866e, 0xf56d, 0x4357, {0xa8, 0xaf, 0x9d, 0xab, 0xbe, 0x6e, 0x25, 0x0e}};
inline constexpr IID IID_ID3D11Device = {0xdb6f6ddb, 0xac77, 0x4e88, {0x82, 0x53, 0x81, 0x9d, 0xf9, 0xbb, 0xf1, 0x40}};
inline constexpr IID IID_ID3D11DeviceContext = {0xc0bfa96c, 0xe089, 0x44fb, {0x8e, 0xaf, 0x26, 0xf8, 0x79, 0x61, 0x90, 0xda}};

// Device creation. A null device pointer asks only for the feature level the
// driver would give (the first supported level of the list; the default list
// is 11_0, 10_1, 10_0, 9_3, 9_2, 9_1).
HRESULT D3D11CreateDevice(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driverType, HMODULE software, UINT flags,
                          const D3D_FEATURE_LEVEL* featureLevels, UINT featureLevelCount, UINT sdkVersion, ID3D11Device** device,
                          D3D_FEATURE_LEVEL* featureLevel, ID3D11DeviceContext** immediateContext);
// Creates the swap chain together with the device, for callers that already know their output
// window.
HRESULT D3D11CreateDeviceAndSwapChain(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driverType, HMODULE software, UINT flags,
                                      const D3D_FEATURE_LEVEL* featureLevels, UINT featureLevelCount, UINT sdkVersion,
                                      const DXGI_SWAP_CHAIN_DESC* swapChainDesc, IDXGISwapChain** swapChain, ID3D11Device** device,
                                      D3D_FEATURE_LEVEL* featureLevel, ID3D11DeviceContext** immediateContext);
