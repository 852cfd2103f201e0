// Wrapper descriptors of the rasterizer, depth-stencil and blend
// descriptions; an enumeration member carries the largest value of its
// Direct3D enumeration.
#include "engine/d3d11/d3d11_description_reflection.h"

#include "engine/core/data_member_registration.h"
#include "engine/core/wrapper_registration.h"

namespace Zizuz {
namespace {

// Registers five Direct3D 11 state structures for reflection. Each getter keeps a function-local
// static registration, built on the first call from a name and a describe function, and returns
// what completed() gives. The describe functions list the members; the last number of an
// enumeration entry is an inclusive bound by value, not a count.
void describeRasterizer(PClassDescriptor* descriptor) {
    // 3 is D3D11_FILL_SOLID. The enumeration begins at 2 with wireframe, so a count of its members
    // would give the wrong bound.
    ZIZUZ_ENUM_MEMBER(D3D11_RASTERIZER_DESC, FillMode, 0, 3);
    ZIZUZ_ENUM_MEMBER(D3D11_RASTERIZER_DESC, CullMode, 0, 3);
    ZIZUZ_DATA_MEMBER(D3D11_RASTERIZER_DESC, FrontCounterClockwise, 0);
    ZIZUZ_DATA_MEMBER(D3D11_RASTERIZER_DESC, DepthBias, 0);
    ZIZUZ_DATA_MEMBER(D3D11_RASTERIZER_DESC, DepthBiasClamp, 0);
    ZIZUZ_DATA_MEMBER(D3D11_RASTERIZER_DESC, SlopeScaledDepthBias, 0);
    ZIZUZ_DATA_MEMBER(D3D11_RASTERIZER_DESC, DepthClipEnable, 0);
    ZIZUZ_DATA_MEMBER(D3D11_RASTERIZER_DESC, ScissorEnable, 0);
    ZIZUZ_DATA_MEMBER(D3D11_RASTERIZER_DESC, MultisampleEnable, 0);
    ZIZUZ_DATA_MEMBER(D3D11_RASTERIZER_DESC, AntialiasedLineEnable, 0);
}

void describeDepthStencilOp(PClassDescriptor* descriptor) {
    ZIZUZ_ENUM_MEMBER(D3D11_DEPTH_STENCILOP_DESC, StencilFailOp, 0, 8);
    ZIZUZ_ENUM_MEMBER(D3D11_DEPTH_STENCILOP_DESC, StencilDepthFailOp, 0, 8);
    ZIZUZ_ENUM_MEMBER(D3D11_DEPTH_STENCILOP_DESC, StencilPassOp, 0, 8);
    // This 8 is D3D11_COMPARISON_ALWAYS, while the 8 of the three operations above is
    // D3D11_STENCIL_OP_DECR; the two enumerations only happen to end at the same value.
    ZIZUZ_ENUM_MEMBER(D3D11_DEPTH_STENCILOP_DESC, StencilFunc, 0, 8);
}

void describeDepthStencil(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(D3D11_DEPTH_STENCIL_DESC, DepthEnable, 0);
    ZIZUZ_ENUM_MEMBER(D3D11_DEPTH_STENCIL_DESC, DepthWriteMask, 0, 1);
    ZIZUZ_ENUM_MEMBER(D3D11_DEPTH_STENCIL_DESC, DepthFunc, 0, 8);
    ZIZUZ_DATA_MEMBER(D3D11_DEPTH_STENCIL_DESC, StencilEnable, 0);
    ZIZUZ_DATA_MEMBER(D3D11_DEPTH_STENCIL_DESC, StencilReadMask, 0);
    ZIZUZ_DATA_MEMBER(D3D11_DEPTH_STENCIL_DESC, StencilWriteMask, 0);
    // Both faces are nested D3D11_DEPTH_STENCILOP_DESC structures, which have a descriptor of
    // their own through describeDepthStencilOp.
    ZIZUZ_DATA_MEMBER(D3D11_DEPTH_STENCIL_DESC, FrontFace, 0);
    ZIZUZ_DATA_MEMBER(D3D11_DEPTH_STENCIL_DESC, BackFace, 0);
}

void describeRenderTargetBlend(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(D3D11_RENDER_TARGET_BLEND_DESC, BlendEnable, 0);
    // 19 is D3D11_BLEND_INV_SRC1_ALPHA; the enumeration skips 12 and 13, so a value within the
    // bound is not always a defined one.
    ZIZUZ_ENUM_MEMBER(D3D11_RENDER_TARGET_BLEND_DESC, SrcBlend, 0, 19);
    ZIZUZ_ENUM_MEMBER(D3D11_RENDER_TARGET_BLEND_DESC, DestBlend, 0, 19);
    ZIZUZ_ENUM_MEMBER(D3D11_RENDER_TARGET_BLEND_DESC, BlendOp, 0, 5);
    ZIZUZ_ENUM_MEMBER(D3D11_RENDER_TARGET_BLEND_DESC, SrcBlendAlpha, 0, 19);
    ZIZUZ_ENUM_MEMBER(D3D11_RENDER_TARGET_BLEND_DESC, DestBlendAlpha, 0, 19);
    ZIZUZ_ENUM_MEMBER(D3D11_RENDER_TARGET_BLEND_DESC, BlendOpAlpha, 0, 5);
    // A byte of combined D3D11_COLOR_WRITE_ENABLE bits, hence plain data and not an enumeration.
    ZIZUZ_DATA_MEMBER(D3D11_RENDER_TARGET_BLEND_DESC, RenderTargetWriteMask, 0);
}

void describeBlend(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(D3D11_BLEND_DESC, AlphaToCoverageEnable, 0);
    ZIZUZ_DATA_MEMBER(D3D11_BLEND_DESC, IndependentBlendEnable, 0);
    // An array of eight D3D11_RENDER_TARGET_BLEND_DESC, entered as one member.
    ZIZUZ_DATA_MEMBER(D3D11_BLEND_DESC, RenderTarget, 0);
}

}  // namespace

PClassDescriptor* getRasterizerDescClassDescriptor() {
    // The CD3D11 helper derives from the plain structure and adds no data, so the helper's name
    // can stand for the plain layout.
    static PStaticWrapperRegistration<D3D11_RASTERIZER_DESC> registration("CD3D11_RASTERIZER_DESC", &describeRasterizer);
    return registration.completed();
}

PClassDescriptor* getDepthStencilOpDescClassDescriptor() {
    // Direct3D has no CD3D11 helper for this structure, so it goes by its plain name.
    static PStaticWrapperRegistration<D3D11_DEPTH_STENCILOP_DESC> registration("D3D11_DEPTH_STENCILOP_DESC",
                                                                               &describeDepthStencilOp);
    return registration.completed();
}

PClassDescriptor* getDepthStencilDescClassDescriptor() {
    static PStaticWrapperRegistration<D3D11_DEPTH_STENCIL_DESC> registration("CD3D11_DEPTH_STENCIL_DESC",
                                                                             &describeDepthStencil);
    return registration.completed();
}

PClassDescriptor* getRenderTargetBlendDescClassDescriptor() {
    static PStaticWrapperRegistration<D3D11_RENDER_TARGET_BLEND_DESC> registration("D3D11_RENDER_TARGET_BLEND_DESC",
                                                                                   &describeRenderTargetBlend);
    return registration.completed();
}

PClassDescriptor* getBlendDescClassDescriptor() {
    static PStaticWrapperRegistration<D3D11_BLEND_DESC> registration("CD3D11_BLEND_DESC", &describeBlend);
    return registration.completed();
}

}  // namespace Zizuz
