// The null Direct3D 11 device: memory-backed resources that really map, copy,
// clear and read back, with every context call recorded in a command log that
// tests can read. Used by the tests and by runs without a window.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/d3d11/d3d11.h"

namespace Platform::D3D11 {

// Creates a null device and its immediate context at the feature level
// (9_1 to 11_0; 11_1 gives DXGI_ERROR_UNSUPPORTED, an unknown value
// E_INVALIDARG). Either output may be null.
HRESULT createNullDevice(D3D_FEATURE_LEVEL featureLevel, ID3D11Device** device, ID3D11DeviceContext** context);
// Creates a null factory with one adapter and one output.
HRESULT createNullFactory(IDXGIFactory1** factory);
// Whether a write-discard map fills the memory it hands out with 0xCD, so
// that a reader of the old contents sees garbage as on a device that renames
// the buffer: in the sanitizer builds, where finding such readers is the
// point; the plain build hands the memory out as it is.
bool nullDeviceFillsDiscardedMaps();

// The display modes the null output lists for every display format; a null
// list restores the default of 640 x 480 to 1920 x 1080 at 60 Hz.
void setNullDisplayModes(const DXGI_MODE_DESC* modes, UINT count);

enum class NullStage : std::uint8_t { Vertex, Pixel, Geometry, Hull, Domain, Compute };
constexpr std::size_t kNullStageCount = 6;

enum class NullCommandKind : std::uint8_t {
    SetShader,                  // stage; objects[0] shader
    SetShaderResources,         // stage; args start, count; objects the first four views
    SetSamplers,                // stage; args start, count; objects the first four samplers
    SetConstantBuffers,         // stage; args start, count; objects the first four buffers
    SetUnorderedAccessViews,    // compute; args start, count, first initial count; objects the first four views
    SetInputLayout,             // objects[0] layout
    SetVertexBuffers,           // args start, count, first stride, first offset; objects the first four buffers
    SetIndexBuffer,             // args format, offset; objects[0] buffer
    SetPrimitiveTopology,       // args topology
    SetRasterizerState,         // objects[0] state
    SetViewports,               // args count
    SetScissorRects,            // args count
    SetRenderTargets,           // args view count; objects[0..2] the first three views, objects[3] depth view
    SetRenderTargetsAndUnorderedAccessViews,  // args view count, uav start, uav count; objects as SetRenderTargets
    SetBlendState,              // args sample mask; objects[0] state
    SetDepthStencilState,       // args stencil reference; objects[0] state
    Draw,                       // args vertex count, start vertex
    DrawIndexed,                // args index count, start index, base vertex
    DrawInstanced,              // args vertex count, instance count, start vertex, start instance
    DrawIndexedInstanced,       // args index count, instance count, start index, base vertex, start instance
    DrawInstancedIndirect,      // args byte offset, then the 4 argument words read from the buffer; objects[0] buffer
    DrawIndexedInstancedIndirect,  // args byte offset, then the 5 argument words; objects[0] buffer
    Dispatch,                   // args x, y, z
    DispatchIndirect,           // args byte offset, then the 3 argument words; objects[0] buffer
    Map,                        // args subresource, map type, flags; objects[0] resource
    Unmap,                      // args subresource; objects[0] resource
    UpdateSubresource,          // args subresource; objects[0] resource
    CopyResource,               // objects destination, source
    CopySubresourceRegion,      // args destination subresource, x, y, z, source subresource; objects destination, source
    CopyStructureCount,         // args byte offset, the counter value; objects buffer, view
    ResolveSubresource,         // args destination subresource, source subresource, format; objects destination, source
    GenerateMips,               // objects[0] view
    ClearRenderTargetView,      // args the colour's four float bit patterns; objects[0] view
    ClearDepthStencilView,      // args flags, depth bit pattern, stencil; objects[0] view
    ClearUnorderedAccessViewUint,   // args the four values; objects[0] view
    ClearUnorderedAccessViewFloat,  // args the four float bit patterns; objects[0] view
    Begin,                      // objects[0] query
    End,                        // objects[0] query
    ClearState,
    Flush,
    Refused,                    // a call the interface drops: args[0] the kind of the call
};

struct NullCommand {
    NullCommandKind kind;
    NullStage stage;
    std::uint32_t args[8];
    // Identities only: the log holds no references, so an entry may name an
    // object that no longer exists.
    const void* objects[4];
};

// The latest commands of a context in a fixed ring: the oldest are dropped
// when it is full.
class NullCommandLog {
public:
    static constexpr std::size_t kCapacity = 4096;

    std::size_t size() const { return m_total < kCapacity ? static_cast<std::size_t>(m_total) : kCapacity; }
    std::uint64_t total() const { return m_total; }
    // Entry 0 is the oldest kept.
    const NullCommand& operator[](std::size_t index) const;
    std::size_t count(NullCommandKind kind) const;
    // The latest entry of that kind, or null.
    const NullCommand* last(NullCommandKind kind) const;
    void clear() { m_total = 0; }
    // Adds an entry and returns it for the caller to fill in.
    NullCommand& record(const NullCommand& command);

private:
    std::array<NullCommand, kCapacity> m_entries;
    std::uint64_t m_total = 0;
};

// What is bound to a null context now (identities; the context holds the references).
struct NullStageBindings {
    IUnknown* shader;
    ID3D11ShaderResourceView* shaderResources[D3D11_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT];
    ID3D11SamplerState* samplers[D3D11_COMMONSHADER_SAMPLER_SLOT_COUNT];
    ID3D11Buffer* constantBuffers[D3D11_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT];
};

struct NullPipelineState {
    NullStageBindings stages[kNullStageCount];
    ID3D11UnorderedAccessView* computeUnorderedAccessViews[D3D11_PS_CS_UAV_REGISTER_COUNT];
    ID3D11InputLayout* inputLayout;
    ID3D11Buffer* vertexBuffers[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT];
    UINT vertexStrides[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT];
    UINT vertexOffsets[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT];
    ID3D11Buffer* indexBuffer;
    DXGI_FORMAT indexFormat;
    UINT indexOffset;
    D3D11_PRIMITIVE_TOPOLOGY topology;
    ID3D11RasterizerState* rasterizerState;
    UINT viewportCount;
    D3D11_VIEWPORT viewports[D3D11_VIEWPORT_AND_SCISSORRECT_OBJECT_COUNT_PER_PIPELINE];
    UINT scissorCount;
    D3D11_RECT scissors[D3D11_VIEWPORT_AND_SCISSORRECT_OBJECT_COUNT_PER_PIPELINE];
    ID3D11RenderTargetView* renderTargets[D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT];
    ID3D11DepthStencilView* depthStencil;
    ID3D11UnorderedAccessView* outputUnorderedAccessViews[D3D11_PS_CS_UAV_REGISTER_COUNT];
    ID3D11BlendState* blendState;
    FLOAT blendFactor[4];
    UINT sampleMask;
    ID3D11DepthStencilState* depthStencilState;
    UINT stencilRef;
};

// The command log and the bound state of a null context; null for any other context.
NullCommandLog* nullCommandLog(ID3D11DeviceContext* context);
const NullPipelineState* nullPipelineState(ID3D11DeviceContext* context);
// The elements a null input layout was made of (names copied), or null for
// another layout.
const D3D11_INPUT_ELEMENT_DESC* nullInputLayoutElements(ID3D11InputLayout* layout, UINT* count);
// The place of an object in the order of creation (larger is later), or 0
// for an object of neither device.
std::uint64_t creationSerial(ID3D11DeviceChild* object);
// The hidden append/consume counter of a null unordered-access view, or -1.
std::int64_t nullStructureCount(ID3D11UnorderedAccessView* view);

// What a null swap chain has shown.
struct NullPresentInfo {
    UINT presentCount;
    UINT lastSyncInterval;
    UINT lastFlags;
};
bool nullPresentInfo(IDXGISwapChain* swapChain, NullPresentInfo* info);
// The image of the latest present, rows of the back buffer's format; false
// before the first present or for another swap chain. The null device takes
// the picture on this call (or before the back buffer next changes), so it
// must not run while another thread uses the device's context.
bool nullPresentedImage(IDXGISwapChain* swapChain, const std::uint8_t** data, UINT* rowPitch, UINT* width, UINT* height);
// The window and flags of the latest MakeWindowAssociation of a null factory.
bool nullWindowAssociation(IDXGIFactory* factory, HWND* window, UINT* flags);

}  // namespace Platform::D3D11
