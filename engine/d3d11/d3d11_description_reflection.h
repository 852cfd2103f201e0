// The Direct3D 11 state descriptions as reflected value classes, so that the
// descriptions of shader passes load from clusters unchanged: one wrapper
// descriptor per structure, named as the helper forms of the interface.
#pragma once

#include "engine/core/type_of.h"
#include "platform/d3d11/d3d11.h"

namespace Zizuz {

// Built and completed on first use.
PClassDescriptor* getRasterizerDescClassDescriptor();
PClassDescriptor* getDepthStencilOpDescClassDescriptor();
PClassDescriptor* getDepthStencilDescClassDescriptor();
PClassDescriptor* getRenderTargetBlendDescClassDescriptor();
PClassDescriptor* getBlendDescClassDescriptor();

template <>
struct PClassOf<D3D11_RASTERIZER_DESC, void> {
    static PClassDescriptor* get() { return getRasterizerDescClassDescriptor(); }
};
template <>
struct PClassOf<D3D11_DEPTH_STENCILOP_DESC, void> {
    static PClassDescriptor* get() { return getDepthStencilOpDescClassDescriptor(); }
};
template <>
struct PClassOf<D3D11_DEPTH_STENCIL_DESC, void> {
    static PClassDescriptor* get() { return getDepthStencilDescClassDescriptor(); }
};
template <>
struct PClassOf<D3D11_RENDER_TARGET_BLEND_DESC, void> {
    static PClassDescriptor* get() { return getRenderTargetBlendDescClassDescriptor(); }
};
template <>
struct PClassOf<D3D11_BLEND_DESC, void> {
    static PClassDescriptor* get() { return getBlendDescClassDescriptor(); }
};

}  // namespace Zizuz
