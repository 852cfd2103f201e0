// The fixed-function state commands: each writes the engine's code, turned
// into its Direct3D value, into both the override and the requested state.
#include "engine/d3d11/render_interface.h"

namespace Zizuz {
namespace PRendering {
namespace {

// The table is needed because the engine's order is not Direct3D's: code 2 is less-or-equal here,
// while that enumerator has the value 4. Codes of 7 and above give an always-passing comparison.
D3D11_COMPARISON_FUNC compareFunction(std::uint32_t code) {
    static constexpr D3D11_COMPARISON_FUNC kTable[] = {D3D11_COMPARISON_NEVER,   D3D11_COMPARISON_LESS,      D3D11_COMPARISON_LESS_EQUAL,
                                                       D3D11_COMPARISON_EQUAL,   D3D11_COMPARISON_GREATER,   D3D11_COMPARISON_NOT_EQUAL,
                                                       D3D11_COMPARISON_GREATER_EQUAL};
    return code < 7 ? kTable[code] : D3D11_COMPARISON_ALWAYS;
}

// Codes 12 and 13 both give ONE, and so does a code of 15 or more, so an unlisted factor leaves
// its colour unscaled.
D3D11_BLEND blendFactor(std::uint32_t code) {
    static constexpr D3D11_BLEND kTable[] = {D3D11_BLEND_ZERO,           D3D11_BLEND_ONE,           D3D11_BLEND_SRC_COLOR,
                                             D3D11_BLEND_INV_SRC_COLOR,  D3D11_BLEND_DEST_COLOR,    D3D11_BLEND_INV_DEST_COLOR,
                                             D3D11_BLEND_SRC_ALPHA,      D3D11_BLEND_INV_SRC_ALPHA, D3D11_BLEND_DEST_ALPHA,
                                             D3D11_BLEND_INV_DEST_ALPHA, D3D11_BLEND_BLEND_FACTOR,  D3D11_BLEND_INV_BLEND_FACTOR,
                                             D3D11_BLEND_ONE,            D3D11_BLEND_ONE,           D3D11_BLEND_SRC_ALPHA_SAT};
    return code < 15 ? kTable[code] : D3D11_BLEND_ONE;
}

D3D11_BLEND_OP blendOperation(std::uint32_t code) {
    static constexpr D3D11_BLEND_OP kTable[] = {D3D11_BLEND_OP_ADD, D3D11_BLEND_OP_SUBTRACT, D3D11_BLEND_OP_REV_SUBTRACT,
                                                D3D11_BLEND_OP_MIN, D3D11_BLEND_OP_MAX};
    return code < 5 ? kTable[code] : D3D11_BLEND_OP_ADD;
}

// A code of 8 or more keeps the stored stencil value, so an unlisted operation changes nothing in
// the buffer.
D3D11_STENCIL_OP stencilOperation(std::uint32_t code) {
    static constexpr D3D11_STENCIL_OP kTable[] = {D3D11_STENCIL_OP_KEEP,     D3D11_STENCIL_OP_ZERO, D3D11_STENCIL_OP_REPLACE,
                                                  D3D11_STENCIL_OP_INCR_SAT, D3D11_STENCIL_OP_DECR_SAT, D3D11_STENCIL_OP_INCR,
                                                  D3D11_STENCIL_OP_DECR,     D3D11_STENCIL_OP_INVERT};
    return code < 8 ? kTable[code] : D3D11_STENCIL_OP_KEEP;
}

// The engine puts the comparison first and Direct3D puts it last. Entry 0 is therefore the
// comparison, and entries 1 to 3 are the operations for stencil failure, depth failure and pass.
// The array must have four readable values.
D3D11_DEPTH_STENCILOP_DESC stencilFace(const std::uint32_t face[4]) {
    return D3D11_DEPTH_STENCILOP_DESC{stencilOperation(face[1]), stencilOperation(face[2]), stencilOperation(face[3]),
                                      compareFunction(face[0])};
}

// Blending of slot 0 decides whether the targets blend independently.
void updateIndependentBlend(D3D11_BLEND_DESC& blend) {
    // The flag is worked out afresh on each call, so it also falls back to FALSE when the slots
    // agree again.
    blend.IndependentBlendEnable = FALSE;
    for (int target = 1; target < 8; ++target) {
        const D3D11_RENDER_TARGET_BLEND_DESC& a = blend.RenderTarget[target - 1];
        const D3D11_RENDER_TARGET_BLEND_DESC& b = blend.RenderTarget[target];
        // Comparing neighbours is enough, since eight slots are equal exactly when each equals the
        // one before it. Direct3D reads slot 0 for all targets while the flag is FALSE; turning on
        // blending in slot 0 alone makes it differ from slot 1, and the flag lets slots 1 to 7
        // keep their own settings.
        if (a.BlendEnable != b.BlendEnable || a.SrcBlend != b.SrcBlend || a.DestBlend != b.DestBlend || a.BlendOp != b.BlendOp ||
            a.SrcBlendAlpha != b.SrcBlendAlpha || a.DestBlendAlpha != b.DestBlendAlpha || a.BlendOpAlpha != b.BlendOpAlpha ||
            a.RenderTargetWriteMask != b.RenderTargetWriteMask) {
            blend.IndependentBlendEnable = TRUE;
        }
    }
}

// Runs the change once on each state block so that both receive the same values. The callable runs
// twice, so it must not alter what it captures.
template <class Change>
void changeBoth(PRenderInterface& renderInterface, Change change) {
    change(renderInterface.m_overrideState);
    change(renderInterface.m_requestedState);
}

}  // namespace

// Direct3D's own defaults replace the zeroed descriptions, because zero is not a valid value for
// many of their enumerations. They mean no blending, a less-than depth test with writes on, and
// solid filling with back faces culled.
PRenderInterface::PStateBlock PRenderInterface::defaultStateBlock() {
    PStateBlock block{};
    block.m_blend = CD3D11_BLEND_DESC(CD3D11_DEFAULT{});
    block.m_depthStencil = CD3D11_DEPTH_STENCIL_DESC(CD3D11_DEFAULT{});
    block.m_rasterizer = CD3D11_RASTERIZER_DESC(CD3D11_DEFAULT{});
    return block;
}

// Changes the factors of slot 0 and leaves its operations and write mask alone. The factors are
// stored even when blending is disabled.
void PRenderInterface::setBlendMode(bool enable, std::uint32_t source, std::uint32_t destination, std::uint32_t alphaSource,
                                    std::uint32_t alphaDestination) {
    changeBoth(*this, [&](PStateBlock& block) {
        D3D11_RENDER_TARGET_BLEND_DESC& target = block.m_blend.RenderTarget[0];
        target.BlendEnable = enable ? TRUE : FALSE;
        target.SrcBlend = blendFactor(source);
        target.DestBlend = blendFactor(destination);
        target.SrcBlendAlpha = blendFactor(alphaSource);
        target.DestBlendAlpha = blendFactor(alphaDestination);
        // Has to come after the fields are written, since it compares slot 0 as it now stands with
        // the others.
        updateIndependentBlend(block.m_blend);
    });
}

void PRenderInterface::setBlendOperation(std::uint32_t colourOperation, std::uint32_t alphaOperation) {
    changeBoth(*this, [&](PStateBlock& block) {
        block.m_blend.RenderTarget[0].BlendOp = blendOperation(colourOperation);
        block.m_blend.RenderTarget[0].BlendOpAlpha = blendOperation(alphaOperation);
        updateIndependentBlend(block.m_blend);
    });
}

// This setting belongs to the whole blend description and not to a slot, so the independent-blend
// flag needs no update.
void PRenderInterface::setAlphaToCoverage(bool enable) {
    changeBoth(*this, [&](PStateBlock& block) { block.m_blend.AlphaToCoverageEnable = enable ? TRUE : FALSE; });
}

// The comparison is stored even with the test off, and takes effect once a later call enables it.
// Depth writes are set apart, in setDepthWrite.
void PRenderInterface::setDepthTest(bool enable, std::uint32_t function) {
    changeBoth(*this, [&](PStateBlock& block) {
        block.m_depthStencil.DepthEnable = enable ? TRUE : FALSE;
        block.m_depthStencil.DepthFunc = compareFunction(function);
    });
}

void PRenderInterface::setDepthWrite(bool enable) {
    changeBoth(*this, [&](PStateBlock& block) {
        block.m_depthStencil.DepthWriteMask = enable ? D3D11_DEPTH_WRITE_MASK_ALL : D3D11_DEPTH_WRITE_MASK_ZERO;
    });
}

void PRenderInterface::setCullMode(std::uint32_t mode) {
    static constexpr D3D11_CULL_MODE kTable[] = {D3D11_CULL_NONE, D3D11_CULL_FRONT, D3D11_CULL_BACK};
    // An unknown mode leaves both states as they were. The check also keeps the index inside the
    // three-entry table.
    if (mode > 2) {
        return;
    }
    changeBoth(*this, [&](PStateBlock& block) {
        block.m_rasterizer.CullMode = kTable[mode];
        // Clockwise triangles count as front faces, which fixes what the front and back entries of
        // the table refer to.
        block.m_rasterizer.FrontCounterClockwise = FALSE;
    });
}

void PRenderInterface::setPolygonMode(std::uint32_t mode) {
    // Only mode 1 gives wireframe; any other value fills the triangles.
    changeBoth(*this, [&](PStateBlock& block) { block.m_rasterizer.FillMode = mode == 1 ? D3D11_FILL_WIREFRAME : D3D11_FILL_SOLID; });
}

void PRenderInterface::setColourWriteMask(bool red, bool green, bool blue, bool alpha) {
    // The bits follow Direct3D's write-enable flags: red and green alone give 3, all four channels
    // give 15, and none gives 0, which blocks colour writes.
    const UINT8 mask = static_cast<UINT8>((red ? 1 : 0) | (green ? 2 : 0) | (blue ? 4 : 0) | (alpha ? 8 : 0));
    changeBoth(*this, [&](PStateBlock& block) {
        block.m_blend.RenderTarget[0].RenderTargetWriteMask = mask;
        updateIndependentBlend(block.m_blend);
    });
}

// Both face arrays are read even when the stencil test is being disabled, so they must always be
// valid.
void PRenderInterface::setStencil(bool enable, std::uint32_t readMask, std::uint32_t writeMask, const std::uint32_t front[4],
                                  const std::uint32_t back[4]) {
    changeBoth(*this, [&](PStateBlock& block) {
        block.m_depthStencil.StencilEnable = enable ? TRUE : FALSE;
        // Direct3D's stencil masks are eight bits wide, so higher bits are dropped: 0x1FF becomes
        // 0xFF.
        block.m_depthStencil.StencilReadMask = static_cast<UINT8>(readMask & 0xFF);
        block.m_depthStencil.StencilWriteMask = static_cast<UINT8>(writeMask & 0xFF);
        block.m_depthStencil.FrontFace = stencilFace(front);
        block.m_depthStencil.BackFace = stencilFace(back);
    });
}

}  // namespace PRendering
}  // namespace Zizuz
