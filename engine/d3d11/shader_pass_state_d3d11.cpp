// State objects of shader passes.
#include "engine/d3d11/shader_pass_state_d3d11.h"

#include <cstring>

#include "engine/core/data_member_registration.h"
#include "engine/d3d11/d3d11_description_reflection.h"
#include "engine/d3d11/debug_name.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/release_object.h"

namespace Zizuz {
namespace PRendering {
namespace {

// One state object under the lock, when absent; false when the device refuses it.
template <class State, class Create>
bool createState(State*& state, const char* name, const void* owner, Create create) {
    // An object that exists is kept as it is, even if its description has changed since it was
    // made.
    if (state != nullptr) {
        return true;
    }
    PDeviceContextLockGuard lock;
    ID3D11Device* device = getRenderInterfaceLocked().m_device;
    // No device counts as success: the pointer stays null, and a later call tries again.
    if (device == nullptr) {
        return true;
    }
    // A success code with a null object is treated as a refusal as well. The pointer is put back
    // to null so that the next call does not take it for a finished object.
    if (FAILED(create(device, &state)) || state == nullptr) {
        state = nullptr;
        return false;
    }
    // The wireframe rasterizer passes no name and so gets no debug name.
    if (name != nullptr) {
        setDebugName(state, name, owner);
    }
    return true;
}

}  // namespace

// Only the descriptions and the stencil reference are stored; the state
// objects are made on the device.
ZIZUZ_DEFINE_CLASS(PShaderPassStateD3D11, PClassDescriptorAbstract, PShaderPassStateBase, "PShaderPassStateD3D11")
void PShaderPassStateD3D11::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PShaderPassStateD3D11, m_rasterDesc, 0);
    ZIZUZ_DATA_MEMBER(PShaderPassStateD3D11, m_depthDesc, 0);
    ZIZUZ_DATA_MEMBER(PShaderPassStateD3D11, m_blendDesc, 0);
    // Registered apart from m_depthDesc because Direct3D 11 takes the stencil reference when the
    // state is set, not in the description.
    ZIZUZ_DATA_MEMBER(PShaderPassStateD3D11, m_stencilRef, 0);
}

PShaderPassStateD3D11::PShaderPassStateD3D11()
    : m_rasterDesc{D3D11_FILL_SOLID, D3D11_CULL_NONE, FALSE, 0, 0.0f, 0.0f, TRUE, FALSE, FALSE, TRUE},
      m_depthDesc{FALSE,
                  D3D11_DEPTH_WRITE_MASK_ZERO,
                  D3D11_COMPARISON_NEVER,
                  FALSE,
                  0x00,
                  0x00,
                  {D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_COMPARISON_NEVER},
                  {D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_COMPARISON_NEVER}},
      m_blendDesc{} {
    // The descriptions are compared byte by byte: their padding is zeroed.
    D3D11_RASTERIZER_DESC raster = m_rasterDesc;
    // The initializer's values are saved here, since the memset below wipes them along with the
    // padding. D3D11_DEPTH_STENCIL_DESC, for one, has two padding bytes after its two one-byte
    // stencil masks.
    D3D11_DEPTH_STENCIL_DESC depth = m_depthDesc;
    std::memset(static_cast<void*>(&m_rasterDesc), 0, sizeof m_rasterDesc);
    std::memset(static_cast<void*>(&m_depthDesc), 0, sizeof m_depthDesc);
    // Leaves AlphaToCoverageEnable and IndependentBlendEnable FALSE. With the latter off, Direct3D
    // 11 applies RenderTarget[0] to every target, so its write mask of 0 stops colour writes to
    // all of them.
    std::memset(static_cast<void*>(&m_blendDesc), 0, sizeof m_blendDesc);
    // Only some fields are written back; the others were FALSE or 0 in the initializer, which the
    // memset already gives. The enums need it because 0 is no valid fill mode, cull mode,
    // comparison or stencil operation.
    m_rasterDesc.FillMode = raster.FillMode;
    m_rasterDesc.CullMode = raster.CullMode;
    m_rasterDesc.DepthClipEnable = raster.DepthClipEnable;
    m_rasterDesc.AntialiasedLineEnable = raster.AntialiasedLineEnable;
    m_depthDesc.DepthWriteMask = depth.DepthWriteMask;
    m_depthDesc.DepthFunc = depth.DepthFunc;
    m_depthDesc.FrontFace = depth.FrontFace;
    m_depthDesc.BackFace = depth.BackFace;
    m_blendDesc.RenderTarget[0] = {FALSE, D3D11_BLEND_ZERO, D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD,
                                   D3D11_BLEND_ZERO, D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD, 0x0};
    // Targets 1 to 7 get plain overwrite: source times one plus destination times zero, all four
    // channels on. These entries count only once IndependentBlendEnable is set.
    for (int target = 1; target < 8; ++target) {
        m_blendDesc.RenderTarget[target] = {FALSE, D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD,
                                            D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD, 0xF};
    }
}

PShaderPassStateD3D11::~PShaderPassStateD3D11() {
    releaseStateObjects();
}

PResult PShaderPassStateD3D11::createStateObjects() {
    // Differs from the pass's own rasterizer state in the fill mode alone, so culling, bias and
    // clipping match when wireframe is used.
    D3D11_RASTERIZER_DESC wireframe = m_rasterDesc;
    wireframe.FillMode = D3D11_FILL_WIREFRAME;
    // The chain stops at the first refusal. If the blend state fails, both rasterizer states stay
    // and the depth-stencil state is not tried; a repeated call passes over the two that exist and
    // starts again at the blend state.
    bool created =
        createState(m_rasterState, "RasterState", this,
                    [this](ID3D11Device* device, ID3D11RasterizerState** state) {
                        return device->CreateRasterizerState(&m_rasterDesc, state);
                    }) &&
        createState(m_wireframeRasterState, nullptr, this,
                    [&wireframe](ID3D11Device* device, ID3D11RasterizerState** state) {
                        return device->CreateRasterizerState(&wireframe, state);
                    }) &&
        createState(m_blendState, "BlendState", this,
                    [this](ID3D11Device* device, ID3D11BlendState** state) {
                        return device->CreateBlendState(&m_blendDesc, state);
                    }) &&
        createState(m_depthStencilState, "DepthStencilState", this,
                    [this](ID3D11Device* device, ID3D11DepthStencilState** state) {
                        return device->CreateDepthStencilState(&m_depthDesc, state);
                    });
    return created ? ZE_RESULT_NO_ERROR : ZE_RESULT_UNKNOWN_ERROR;
}

// Drops the device objects only. The descriptions and the stencil reference stay, as the source
// for making the objects again.
void PShaderPassStateD3D11::releaseStateObjects() {
    releaseObject(m_rasterState);
    releaseObject(m_wireframeRasterState);
    releaseObject(m_blendState);
    releaseObject(m_depthStencilState);
}

}  // namespace PRendering
}  // namespace Zizuz
