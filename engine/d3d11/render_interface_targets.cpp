// The render interface's output binding: the renderer's target slots turned
// into bound views, the viewport and scissor flipped from the engine's
// bottom-left origin, clears and the end-of-scene resolves.
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/shader_stage_bindings.h"
#include "engine/rendering/texture_format.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Bits tested in a texture format's m_flags by formatAllows. The first and third are required for
// colour output to 2D or 3D textures and to cube maps, while the second rules a format out.
constexpr std::uint32_t kFormatColourTarget = 0x40;
constexpr std::uint32_t kFormatNoRendering = 0x2;
constexpr std::uint32_t kFormatCubeTarget = 0x100;

// Keeps the one size and sample count that the colour and depth views of a binding must share.
struct PSurface {
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint32_t m_samples = 0;
    bool m_fixed = false;

    // The first view fixes the size; every later one must match it.
    bool accept(std::uint32_t width, std::uint32_t height, std::uint32_t samples) {
        if (!m_fixed) {
            m_width = width;
            m_height = height;
            m_samples = samples;
            m_fixed = true;
            return true;
        }
        // After a first view of 1024 by 1024 with no multisampling, a 512 by 512 view or one with
        // another sample type is refused.
        return width == m_width && height == m_height && samples == m_samples;
    }
};

// The casts are unchecked, so kind must describe the texture's real class and the texture must not
// be null. Any kind other than 2D or 3D is read as a cube map.
std::uint32_t widthOf(const PTextureCommonBase* texture, std::uint8_t kind) {
    switch (kind) {
        case PRenderTargetBase::kKind2D:
            return static_cast<const PTexture2DBase*>(texture)->m_width;
        case PRenderTargetBase::kKind3D:
            return static_cast<const PTexture3DBase*>(texture)->m_width;
        default:
            return static_cast<const PTextureCubeMapBase*>(texture)->m_size;
    }
}

// For a cube map this gives the same edge length as widthOf, since its faces are square.
std::uint32_t heightOf(const PTextureCommonBase* texture, std::uint8_t kind) {
    switch (kind) {
        case PRenderTargetBase::kKind2D:
            return static_cast<const PTexture2DBase*>(texture)->m_height;
        case PRenderTargetBase::kKind3D:
            return static_cast<const PTexture3DBase*>(texture)->m_height;
        default:
            return static_cast<const PTextureCubeMapBase*>(texture)->m_size;
    }
}

// The excluding bit wins over the required one: flags of 0x42 fail a request for 0x40. A texture
// without a format is refused too.
bool formatAllows(const PTextureCommonBase* texture, std::uint32_t required) {
    const PTextureFormatBase* format = texture->m_format;
    return format != nullptr && (format->m_flags & required) != 0 && (format->m_flags & kFormatNoRendering) == 0;
}

}  // namespace

// Sends a rectangle to Direct3D without storing it, which lets bindRenderTargets and stretchBlit
// use it while m_viewport keeps the caller's value.
void PRenderInterface::applyViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    if (m_context == nullptr) {
        return;
    }
    D3D11_VIEWPORT viewport{};
    viewport.TopLeftX = static_cast<float>(x);
    // The engine measures y from the bottom, Direct3D from the top. On a surface 720 high, y 100
    // with height 200 gives a top of 720 - 100 - 200 = 420.
    viewport.TopLeftY = static_cast<float>(static_cast<std::int32_t>(m_backBufferHeight) - y - height);
    viewport.Width = static_cast<float>(width);
    viewport.Height = static_cast<float>(height);
    viewport.MinDepth = 0.0f;
    viewport.MaxDepth = 1.0f;
    m_context->RSSetViewports(1, &viewport);
}

// The rectangle is stored even when there is no context yet, so it is there for a later bind.
void PRenderInterface::setViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    m_viewport = {x, y, width, height};
    applyViewport(x, y, width, height);
}

void PRenderInterface::setScissor(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    if (m_context == nullptr) {
        return;
    }
    const auto surface = static_cast<std::int32_t>(m_backBufferHeight);
    // The same flip as for the viewport, but with edges in place of a size: on a surface 720 high,
    // y 100 with height 200 gives top 420 and bottom 620. The right and bottom edges are
    // exclusive.
    const D3D11_RECT rect{x, surface - y - height, x + width, surface - y};
    m_context->RSSetScissorRects(1, &rect);
}

// Gathers and checks all views first and touches the context only at the end, so a refused target
// returns false with Direct3D's bindings unchanged. The final steps unbind inputs, set the outputs
// and viewport, then clear.
bool PRenderInterface::bindRenderTargets(std::uint32_t clearFlags) {
    // Zeroing the count up front means that after an early return no colour view counts as bound,
    // whatever pointers the cached array still holds.
    m_boundColourViewCount = 0;
    m_lastUnorderedSlotCount = 0;
    PSurface surface;
    ID3D11RenderTargetView* colourViews[kColourSlotCount] = {};
    std::uint32_t colourCount = 0;
    for (std::uint32_t slot = 0; slot < kColourSlotCount; ++slot) {
        const PRenderTargetBinding& binding = m_colourTargetSlots[slot];
        PRenderTarget* target = binding.m_renderTarget;
        // The binding is recorded before the checks and for empty slots too, so the record mirrors
        // the requested slots up to the point of any failure.
        m_boundColourBindings[slot] = binding;
        if (target == nullptr) {
            continue;
        }
        if (target->createViews() != ZE_RESULT_NO_ERROR) {
            return false;
        }
        const std::uint32_t mip = binding.m_mipLevel;
        ID3D11RenderTargetView* view = nullptr;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        if (target->m_kind == PRenderTargetBase::kKind2D || target->m_kind == PRenderTargetBase::kKind3D) {
            if (target->m_texture == nullptr || !formatAllows(target->m_texture, kFormatColourTarget)) {
                return false;
            }
            view = target->getColourView(mip);
            // Each mip level halves the size: a 1024-wide texture bound at level 2 counts as 256
            // wide, and that is the size the other views are compared with.
            width = widthOf(target->m_texture, target->m_kind) >> mip;
            height = heightOf(target->m_texture, target->m_kind) >> mip;
        } else if (target->m_kind == PRenderTargetBase::kKindCubeMap) {
            if (target->m_texture == nullptr || !formatAllows(target->m_texture, kFormatCubeTarget)) {
                return false;
            }
            view = target->getColourFaceView(mip, binding.m_slice);
            width = height = widthOf(target->m_texture, target->m_kind) >> mip;
        }
        // A target that yields no view is skipped without an error and has no say in the surface
        // size.
        if (view != nullptr) {
            if (!surface.accept(width, height, target->m_msaaType)) {
                return false;
            }
            colourViews[slot] = view;
            // This is the highest used slot plus one, not the number of views. With slots 0 and 2
            // in use it is 3, and slot 1 stays a null entry.
            colourCount = slot + 1;
        }
    }

    ID3D11DepthStencilView* depthView = nullptr;
    m_boundDepthBinding = m_depthTargetSlot;
    if (PRenderTarget* target = m_depthTargetSlot.m_renderTarget) {
        if (target->createViews() != ZE_RESULT_NO_ERROR) {
            return false;
        }
        const std::uint32_t mip = m_depthTargetSlot.m_mipLevel;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        if (target->m_texture != nullptr &&
            (target->m_kind == PRenderTargetBase::kKind2D || target->m_kind == PRenderTargetBase::kKind3D)) {
            depthView = target->getDepthView(mip);
            width = widthOf(target->m_texture, target->m_kind) >> mip;
            height = heightOf(target->m_texture, target->m_kind) >> mip;
        } else if (target->m_texture != nullptr && target->m_kind == PRenderTargetBase::kKindCubeMap) {
            depthView = target->getDepthFaceView(mip, m_depthTargetSlot.m_slice);
            width = height = widthOf(target->m_texture, target->m_kind) >> mip;
        }
        // Depth is held to the size the colour views fixed. With no colour view it fixes the size
        // itself, which is how a depth-only pass gets its viewport.
        if (depthView != nullptr && !surface.accept(width, height, target->m_msaaType)) {
            return false;
        }
    }

    PViewportRect viewport{0, 0, static_cast<std::int32_t>(surface.m_width), static_cast<std::int32_t>(surface.m_height)};
    if (surface.m_fixed) {
        // Despite their names these now hold the bound surface's size, because applyViewport,
        // setScissor and clearTargets all measure against them.
        m_backBufferWidth = surface.m_width;
        m_backBufferHeight = surface.m_height;
    } else {
        // Nothing bound: the back buffer with the stored viewport.
        colourViews[0] = m_renderTargets[kBackBufferColour].getColourView(0);
        depthView = m_renderTargets[kBackBufferDepth].getDepthView(0);
        colourCount = 1;
        m_backBufferWidth = m_textures[kBackBufferColour].m_width;
        m_backBufferHeight = m_textures[kBackBufferColour].m_height;
        viewport = m_viewport;
    }
    for (std::uint32_t slot = 0; slot < kColourSlotCount; ++slot) {
        m_boundColourViews[slot] = colourViews[slot];
    }
    m_boundDepthView = depthView;
    m_boundColourViewCount = colourCount;
    // The cached list restarts empty, so the next call to setOutputTargetsAndUnorderedAccessViews
    // compares its request with nothing bound.
    for (ID3D11UnorderedAccessView*& view : m_boundUnorderedViews) {
        view = nullptr;
    }
    if (m_context == nullptr) {
        return false;
    }
    PBoundState& bound = getBoundState();
    for (std::uint32_t stage = 0; stage < kBindingStageCount; ++stage) {
        // Inputs are unbound before the outputs are set, as Direct3D does not let a texture be
        // read by a shader and written as a target at the same time.
        bound.bindings(static_cast<PBindingStage>(stage)).unbindShaderResources(m_context);
    }
    // The compute stage's writable views can clash with the new outputs in the same way. The flag
    // spares the call while they are already known to be reset.
    if (bound.m_computeUavsReset == 0) {
        ID3D11UnorderedAccessView* none[D3D11_PS_CS_UAV_REGISTER_COUNT] = {};
        bound.setComputeUnorderedAccessViews(m_context, m_featureLevel, none, nullptr);
        bound.m_computeUavsReset = 1;
    }
    m_context->OMSetRenderTargets(colourCount, colourCount != 0 ? m_boundColourViews : nullptr, m_boundDepthView);
    applyViewport(viewport.m_x, viewport.m_y, viewport.m_width, viewport.m_height);
    // Clearing comes last because it works on the views and counts cached just above.
    return clearTargets(clearFlags);
}

bool PRenderInterface::clearTargets(std::uint32_t clearFlags) {
    if (clearFlags == 0) {
        return true;
    }
    if (m_context == nullptr) {
        return false;
    }
    // Direct3D's clear calls ignore the viewport and fill the whole view. They fit only when the
    // stored viewport covers the surface; an 800 by 600 viewport on a 1280 by 720 surface goes to
    // clearByDrawing instead.
    const bool wholeSurface = m_viewport.m_x == 0 && m_viewport.m_y == 0 &&
                              m_viewport.m_width == static_cast<std::int32_t>(m_backBufferWidth) &&
                              m_viewport.m_height == static_cast<std::int32_t>(m_backBufferHeight);
    if (!wholeSurface) {
        // The drawn clear is given the first slot's colour alone, whereas the direct path below
        // uses a separate colour for each slot.
        return clearByDrawing(clearFlags, m_clearColours[0], m_clearDepth, m_clearStencil, m_boundColourViewCount) ==
               ZE_RESULT_NO_ERROR;
    }
    if ((clearFlags & kClearColour) != 0) {
        for (std::uint32_t slot = 0; slot < m_boundColourViewCount; ++slot) {
            // The count may span empty slots, so each view is tested before it is cleared.
            if (m_boundColourViews[slot] != nullptr && !m_drawsSkipped) {
                m_context->ClearRenderTargetView(m_boundColourViews[slot], m_clearColours[slot]);
            }
        }
    }
    if ((clearFlags & (kClearDepth | kClearStencil)) != 0 && m_boundDepthView != nullptr) {
        // Depth and stencil share one view and are cleared in one call, with flags that leave the
        // part not asked for untouched.
        UINT flags = ((clearFlags & kClearDepth) != 0 ? D3D11_CLEAR_DEPTH : 0) | ((clearFlags & kClearStencil) != 0 ? D3D11_CLEAR_STENCIL : 0);
        if (!m_drawsSkipped) {
            m_context->ClearDepthStencilView(m_boundDepthView, flags, m_clearDepth, m_clearStencil);
        }
    }
    return true;
}

// Walks the requested colour slots, not the cached views, and stops with false at the first target
// it cannot handle. Slots before that one have already been resolved.
bool PRenderInterface::resolveTargets() {
    for (const PRenderTargetBinding& binding : m_colourTargetSlots) {
        PRenderTarget* target = binding.m_renderTarget;
        if (target == nullptr) {
            continue;
        }
        if (target->createViews() != ZE_RESULT_NO_ERROR) {
            return false;
        }
        auto* texture = static_cast<PTexture2DD3D11*>(target->m_texture);
        if (target->resolves() && target->m_msaaType != 0) {
            if (target->m_kind != PRenderTargetBase::kKind2D || texture == nullptr) {
                return false;
            }
            PTexture2DBufferD3D11* copy = texture->m_buffers.at(0);
            if (copy->m_texture == nullptr || copy->m_multisampleTexture == nullptr) {
                return false;
            }
            // The resolve has to come before the mipmaps, which are built from the top level that
            // it fills.
            m_context->ResolveSubresource(copy->m_texture, 0, copy->m_multisampleTexture, 0, texture->m_description.Format);
        }
        // This applies without multisampling as well: a 2D texture flagged for automatic mipmaps
        // gets its lower levels rebuilt from what was just drawn.
        if (target->m_kind == PRenderTargetBase::kKind2D && texture != nullptr &&
            (texture->m_textureFlags & PTextureCommonBase::kFlagAutomaticMipmaps) != 0 && texture->m_mipmapCount != 0) {
            if (ID3D11ShaderResourceView* view = texture->getShaderResourceView(0)) {
                m_context->GenerateMips(view);
            }
        }
    }
    return true;
}

// Binds writable views next to the current colour targets. Both share one range of output slots,
// so entries of views below the colour count are ignored. Passing null for views unbinds the rest.
PResult PRenderInterface::setOutputTargetsAndUnorderedAccessViews(ID3D11UnorderedAccessView* const* views,
                                                                  std::uint32_t slotCount, const UINT* initialCounts) {
    const std::uint32_t effective = slotCount > kUnorderedSlotCount ? kUnorderedSlotCount : slotCount;
    ID3D11UnorderedAccessView* wanted[kUnorderedSlotCount] = {};
    UINT counts[kUnorderedSlotCount];
    bool unchanged = effective == m_lastUnorderedSlotCount;
    for (std::uint32_t slot = 0; slot < kUnorderedSlotCount; ++slot) {
        // A count of -1 tells Direct3D to keep the view's hidden append or consume counter as it
        // is.
        counts[slot] = static_cast<UINT>(-1);
        if (slot >= m_boundColourViewCount && slot < effective) {
            wanted[slot] = views != nullptr ? views[slot] : nullptr;
            counts[slot] = initialCounts != nullptr ? initialCounts[slot] : static_cast<UINT>(-1);
        }
        // An explicit initial count always forces a new bind, even for the same views, because
        // setting the counter is itself a change.
        unchanged = unchanged && wanted[slot] == m_boundUnorderedViews[slot] && counts[slot] == static_cast<UINT>(-1);
    }
    if (unchanged || m_context == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    for (std::uint32_t slot = 0; slot < kUnorderedSlotCount; ++slot) {
        m_boundUnorderedViews[slot] = wanted[slot];
    }
    const std::uint32_t first = m_boundColourViewCount;
    // With one colour target and four slots, first is 1 and count is 3, covering slots 1 to 3.
    // With two colour targets and one slot there is no room, so count is 0 instead of wrapping
    // below zero.
    const std::uint32_t count = effective > first ? effective - first : 0;
    // The call replaces the colour and depth bindings too, so the cached ones are passed again to
    // stay bound.
    m_context->OMSetRenderTargetsAndUnorderedAccessViews(first, first != 0 ? m_boundColourViews : nullptr, m_boundDepthView,
                                                         first, count, m_boundUnorderedViews + first, counts + first);
    m_lastUnorderedSlotCount = effective;
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PRendering
}  // namespace Zizuz
