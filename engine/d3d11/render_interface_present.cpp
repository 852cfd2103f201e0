// The render interface's swap-chain operations: present, resize, the size
// query, the captures of the back buffer and the headset eyes, and copies
// between colour targets.
#include <initializer_list>

#include "engine/d3d11/release_object.h"
#include "engine/d3d11/render_interface.h"
#include "engine/rendering/texture_format.h"

namespace Zizuz {
namespace PRendering {
namespace {

// A texture's image as rows of red, green and blue bytes, bottom row first:
// resolved or copied into a single-sampled texture, then into a staging one
// that the CPU reads. Each output row starts at rowOffset + row * rowStride.
PResult readBackRows(ID3D11Device* device, ID3D11DeviceContext* context, ID3D11Texture2D* source, UINT extraBindFlags,
                     std::uint8_t* destination, std::uint64_t rowStride, std::uint64_t rowOffset,
                     std::uint32_t pixelBytes = 3) {
    // The source's description picks the copy route and sets how much is written. The last byte
    // written sits at rowOffset + (Height - 1) * rowStride + Width * pixelBytes - 1, so a 4 by 2
    // image with a stride of 12 and no offset needs 24 bytes.
    D3D11_TEXTURE2D_DESC description{};
    source->GetDesc(&description);
    // Both copies are single-sampled and plain: a multisampled image is
    // resolved first, and staging textures take no bind or other flags.
    D3D11_TEXTURE2D_DESC single = description;
    single.SampleDesc = {1, 0};
    single.Usage = D3D11_USAGE_DEFAULT;
    // The extra flags go on the intermediate texture alone. The staging description is cloned from
    // this one and clears them again, because Direct3D refuses bind flags on a staging texture.
    single.BindFlags = extraBindFlags;
    single.CPUAccessFlags = 0;
    single.MiscFlags = 0;
    // One level is kept, so the result is the source's top mip whatever chain it has.
    single.MipLevels = 1;
    // Cloning the finished description keeps size, format and mip count identical, which the
    // CopyResource from one texture to the other depends on.
    D3D11_TEXTURE2D_DESC staging = single;
    staging.Usage = D3D11_USAGE_STAGING;
    staging.BindFlags = 0;
    staging.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    // Both holders release their texture when the function returns, so the failure paths below
    // need no clean-up of their own.
    PReleaseOnExit<ID3D11Texture2D> resolved;
    PReleaseOnExit<ID3D11Texture2D> readable;
    if (FAILED(device->CreateTexture2D(&single, nullptr, &resolved.m_object)) ||
        FAILED(device->CreateTexture2D(&staging, nullptr, &readable.m_object))) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    // Three routes fill the intermediate texture. Several samples need a resolve, a single-level
    // source matches it and is copied whole, and a source with more levels gives up subresource 0
    // alone, since CopyResource requires equal mip counts.
    if (description.SampleDesc.Count > 1) {
        context->ResolveSubresource(resolved.m_object, 0, source, 0, DXGI_FORMAT_R8G8B8A8_UNORM);
    } else if (description.MipLevels == 1) {
        context->CopyResource(resolved.m_object, source);
    } else {
        context->CopySubresourceRegion(resolved.m_object, 0, 0, 0, 0, source, 0, nullptr);
    }
    // The second hop is needed because a resolve cannot write into a staging texture, and the CPU
    // cannot read a default-usage one.
    context->CopyResource(readable.m_object, resolved.m_object);
    D3D11_MAPPED_SUBRESOURCE mapped{};
    // Mapping for read without a do-not-wait flag blocks until the GPU has finished the copies
    // queued above, so the rows hold the finished image.
    if (FAILED(context->Map(readable.m_object, 0, D3D11_MAP_READ, 0, &mapped)) || mapped.pData == nullptr) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    const auto* rows = static_cast<const std::uint8_t*>(mapped.pData);
    for (UINT row = 0; row < description.Height; ++row) {
        // Direct3D stores the top row first, so the row index is mirrored: with a height of 4,
        // output row 0 reads source row 3. The step is RowPitch, not Width * 4, since the driver
        // may pad rows. Widening to 64 bits keeps the product from wrapping.
        const std::uint8_t* in = rows + std::uint64_t{description.Height - 1 - row} * mapped.RowPitch;
        std::uint8_t* out = destination + rowOffset + row * rowStride;
        for (UINT x = 0; x < description.Width; ++x) {
            for (std::uint32_t byte = 0; byte < pixelBytes; ++byte) {
                // Source pixels are taken as four bytes wide. With pixelBytes 3 the fourth byte is
                // dropped: pixel 2 reads in[8] to in[10] and writes out[6] to out[8].
                out[x * pixelBytes + byte] = in[x * 4 + byte];
            }
        }
    }
    context->Unmap(readable.m_object, 0);
    return ZE_RESULT_NO_ERROR;
}

// The Direct3D texture a copy reads or writes: the current copy of a 2D
// target's texture, made on first use, or for a null binding the swap
// chain's buffer 0, which the holder releases.
PResult copyResourceOf(IDXGISwapChain* swapChain, const PRenderTargetBinding* binding, PReleaseOnExit<ID3D11Texture2D>& fromSwapChain,
                       ID3D11Texture2D** texture) {
    *texture = nullptr;
    // A binding that carries no render target counts the same as a null binding, so both lead to
    // the swap chain.
    if (binding == nullptr || binding->m_renderTarget == nullptr) {
        // A missing swap chain or a failed GetBuffer still returns no error and leaves the texture
        // null, so the caller has to test the pointer as well as the result.
        if (swapChain != nullptr &&
            SUCCEEDED(swapChain->GetBuffer(0, IID_ID3D11Texture2D, reinterpret_cast<void**>(&fromSwapChain.m_object)))) {
            *texture = fromSwapChain.m_object;
        }
        return ZE_RESULT_NO_ERROR;
    }
    PRenderTarget& target = *binding->m_renderTarget;
    // Views are made here so that a target can be copied before it has ever been bound for
    // drawing.
    if (!target.isCreated()) {
        const PResult created = target.createViews();
        if (created != ZE_RESULT_NO_ERROR) {
            return created;
        }
    }
    // This check is what permits the cast below: past it the target is of the 2D kind and has a
    // texture.
    if (target.m_kind != PRenderTargetBase::kKind2D || target.m_texture == nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    auto* source = static_cast<PTexture2DD3D11*>(target.m_texture);
    // The result of creating the resources is dropped on purpose of the test that follows: if no
    // usable copy came of it, the null check reports an invalid argument.
    if (!source->isCreated() && source->m_format != getUnknownTextureFormat()) {
        (void)source->createResources();
    }
    PTexture2DBufferD3D11* copy = source->getBuffer(source->m_currentBuffer);
    if (copy == nullptr || copy->m_texture == nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    *texture = copy->m_texture;
    return ZE_RESULT_NO_ERROR;
}

// Tells stretchBlit whether a raw resource copy will do, since such a copy neither scales nor
// resolves. Two 1280 by 720 textures of one format still differ if one has four samples and the
// other has one.
bool sameSurface(ID3D11Texture2D* a, ID3D11Texture2D* b) {
    D3D11_TEXTURE2D_DESC first{};
    D3D11_TEXTURE2D_DESC second{};
    a->GetDesc(&first);
    b->GetDesc(&second);
    return first.Width == second.Width && first.Height == second.Height && first.Format == second.Format &&
           first.SampleDesc.Count == second.SampleDesc.Count && first.SampleDesc.Quality == second.SampleDesc.Quality;
}

}  // namespace

// Returns false without a swap chain, which is the case for a device created without a window, and
// otherwise reports whether the present succeeded.
bool PRenderInterface::present() {
    if (m_swapChain == nullptr) {
        return false;
    }
    // Skipped drawing counts as success, so the caller's frame loop carries on although nothing is
    // shown or sent to the headset.
    if (m_drawsSkipped) {
        return true;
    }
    // A headset takes the eye images and paces the frames itself.
    const bool headset = hasHeadsetDevice();
    if (headset) {
        submitToHeadset(m_renderTargets[kLeftEye], m_renderTargets[kRightEye]);
    }
    // An interval of 0 presents without waiting for the vertical blank. With a headset it is
    // forced even when m_vsync is set, so the monitor's refresh does not hold up the headset's
    // frames.
    const UINT interval = headset ? 0 : (m_vsync != 0 ? 1 : 0);
    // Any non-negative HRESULT counts as success, including status codes such as the one for an
    // occluded window.
    return m_swapChain->Present(interval, 0) >= 0;
}

// Handles one eye per call and alternates between them: with the toggle clear the first call takes
// the left eye, the next the right, and the third the left again. Without a headset it does
// nothing and reports success.
bool PRenderInterface::resolveEye() {
    if (!hasHeadsetDevice()) {
        return true;
    }
    PRenderTarget& eye = m_renderTargets[m_eyeToggle ? kRightEye : kLeftEye];
    if (eye.createViews() != ZE_RESULT_NO_ERROR) {
        return false;
    }
    // An eye without multisampling is drawn straight into its texture, so there is nothing to
    // resolve and only the toggle moves.
    if (eye.resolves() && eye.m_msaaType != 0) {
        auto* texture = static_cast<PTexture2DD3D11*>(eye.m_texture);
        PTexture2DBufferD3D11* copy = texture != nullptr ? texture->m_buffers.at(0) : nullptr;
        if (eye.m_kind != PRenderTargetBase::kKind2D || copy == nullptr || copy->m_texture == nullptr ||
            copy->m_multisampleTexture == nullptr) {
            return false;
        }
        m_context->ResolveSubresource(copy->m_texture, 0, copy->m_multisampleTexture, 0, texture->m_description.Format);
    }
    // The toggle flips only on success. After a false return the next call works on the same eye
    // again, and the left and right order is kept.
    m_eyeToggle = !m_eyeToggle;
    return true;
}

// The order matters here: unbind, release, resize, attach, then record the new size. DXGI refuses
// ResizeBuffers while references to the old buffers remain, whether held by the context or by the
// targets.
PResult PRenderInterface::resize(std::uint32_t width, std::uint32_t height) {
    if (m_swapChain == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    // Asking for the current size returns early and leaves the bindings and targets untouched.
    if (width == m_swapChainDesc.BufferDesc.Width && height == m_swapChainDesc.BufferDesc.Height) {
        return ZE_RESULT_NO_ERROR;
    }
    m_context->OMSetRenderTargets(0, nullptr, nullptr);
    // The cached pointers are cleared with the context's binding, so that later code, such as the
    // rebind at the end of stretchBlit, cannot hand a released view back to Direct3D.
    for (ID3D11RenderTargetView*& view : m_boundColourViews) {
        view = nullptr;
    }
    m_boundDepthView = nullptr;
    m_boundColourViewCount = 0;
    for (PInternalTarget which : {kBackBufferColour, kBackBufferDepth}) {
        // A failed release stops the resize before the swap chain is touched, with the outputs
        // already unbound.
        PResult released = m_renderTargets[which].releaseResourcesIfCreated();
        if (released != ZE_RESULT_NO_ERROR) {
            return released;
        }
    }
    const std::uint32_t sampleCount = m_swapChainDesc.SampleDesc.Count;
    HRESULT resized = m_swapChain->ResizeBuffers(m_swapChainDesc.BufferCount, width, height, m_swapChainDesc.BufferDesc.Format, 0);
    // A refused resize keeps the old buffers: they are attached again, so the
    // frame still has a back buffer, and the caller learns it failed.
    PResult attached = attachBackBuffer(sampleCount);
    if (FAILED(resized)) {
        bindBackBuffer();
        return attached != ZE_RESULT_NO_ERROR ? attached : ZE_RESULT_UNKNOWN_ERROR;
    }
    if (attached != ZE_RESULT_NO_ERROR) {
        // The generic failure from attaching is reported as not initialized, because after a
        // successful resize it means there is no usable back buffer. Other codes pass through.
        return attached == ZE_RESULT_UNKNOWN_ERROR ? ZE_RESULT_NOT_INITIALIZED : attached;
    }
    // The height has to be stored before setViewport runs, as applyViewport flips the rectangle
    // with m_backBufferHeight.
    m_backBufferWidth = width;
    m_backBufferHeight = height;
    setViewport(0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    m_defaultTargets[0] = {width, height, findBuiltInTextureFormat("RGBA8")};
    m_defaultTargets[1] = {width, height, findBuiltInTextureFormat("DEPTH24S8")};
    // The recorded size changes only once everything has worked. After a failure the early return
    // above still compares with the old size, so a retry with the same numbers is not skipped.
    m_swapChainDesc.BufferDesc.Width = width;
    m_swapChainDesc.BufferDesc.Height = height;
    bindBackBuffer();
    return ZE_RESULT_NO_ERROR;
}

// Each output pointer may be null. Without a swap chain the sizes are 0. The row size is for
// tightly packed three-byte pixels, so a width of 1920 gives 5760, the stride captureBackBuffer
// writes with.
PResult PRenderInterface::getBackBufferSize(std::uint32_t* width, std::uint32_t* height, std::uint32_t* rowBytes) {
    const std::uint32_t w = m_swapChain != nullptr ? m_swapChainDesc.BufferDesc.Width : 0;
    const std::uint32_t h = m_swapChain != nullptr ? m_swapChainDesc.BufferDesc.Height : 0;
    if (width != nullptr) {
        *width = w;
    }
    if (height != nullptr) {
        *height = h;
    }
    if (rowBytes != nullptr) {
        *rowBytes = w * 3;
    }
    return ZE_RESULT_NO_ERROR;
}

// The destination must hold width * 3 * height bytes, with no padding between rows. For 1920 by
// 1080 that is 6,220,800 bytes.
PResult PRenderInterface::captureBackBuffer(std::uint8_t* destination) {
    if (destination == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    ID3D11Texture2D* backBuffer = m_textures[kBackBufferColour].getTexture(0);
    if (backBuffer == nullptr || m_device == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    D3D11_TEXTURE2D_DESC description{};
    backBuffer->GetDesc(&description);
    return readBackRows(m_device, m_context, backBuffer, 0, destination, std::uint64_t{description.Width} * 3, 0);
}

// A pixel size other than 3 or 4 is refused with the same code as a null pointer. With 4 the
// fourth byte of each pixel is kept, and the rows stay tightly packed.
PResult PRenderInterface::captureTexture(ID3D11Texture2D* texture, std::uint8_t* destination, std::uint32_t pixelBytes) {
    if (destination == nullptr || texture == nullptr || (pixelBytes != 3 && pixelBytes != 4)) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    if (m_device == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    D3D11_TEXTURE2D_DESC description{};
    texture->GetDesc(&description);
    return readBackRows(m_device, m_context, texture, 0, destination, std::uint64_t{description.Width} * pixelBytes, 0,
                        pixelBytes);
}

// Places the two eyes side by side in one image, left eye first, by giving readBackRows a stride
// of two eye rows and a different offset for each eye.
PResult PRenderInterface::captureEyes(std::uint8_t* destination) {
    if (destination == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    if (m_device == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    PResult result = ZE_RESULT_NO_ERROR;
    for (std::uint32_t eye = 0; eye < 2; ++eye) {
        ID3D11Texture2D* texture = m_textures[eye == 0 ? kLeftEye : kRightEye].getTexture(0);
        // A skipped eye leaves its half unwritten and the capture reports it.
        if (texture == nullptr) {
            result = ZE_RESULT_UNKNOWN_ERROR;
            continue;
        }
        D3D11_TEXTURE2D_DESC description{};
        texture->GetDesc(&description);
        // For an eye 1000 pixels wide eyeRow is 3000: rows are 6000 bytes apart, the left eye
        // starts at byte 0 and the right at 3000. The widths are read per eye, so the halves line
        // up when both eyes are equally wide.
        const std::uint64_t eyeRow = std::uint64_t{description.Width} * 3;
        // A failure is remembered but does not end the loop, so the other eye is still captured.
        if (readBackRows(m_device, m_context, texture, D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET, destination,
                         eyeRow * 2, eye * eyeRow) != ZE_RESULT_NO_ERROR) {
            result = ZE_RESULT_UNKNOWN_ERROR;
        }
    }
    return result;
}

// Copies directly when filter is 0 and the surfaces match, and otherwise draws the source as a
// quad over the destination. Both sides are looked up first, which also creates their views if
// needed.
PResult PRenderInterface::stretchBlit(const PRenderTargetBinding* source, const PRenderTargetBinding* destination, std::uint32_t filter) {
    if (m_context == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    // These hold a reference only when a side is the swap chain's buffer, and they must outlive
    // the copy below.
    PReleaseOnExit<ID3D11Texture2D> sourceBuffer;
    PReleaseOnExit<ID3D11Texture2D> destinationBuffer;
    ID3D11Texture2D* from = nullptr;
    ID3D11Texture2D* to = nullptr;
    PResult result = copyResourceOf(m_swapChain, source, sourceBuffer, &from);
    if (result == ZE_RESULT_NO_ERROR) {
        result = copyResourceOf(m_swapChain, destination, destinationBuffer, &to);
    }
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    if (from == nullptr || to == nullptr) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    if (filter == 0 && sameSurface(from, to)) {
        // A resource copied onto itself already holds the result.
        if (from != to && !m_drawsSkipped) {
            m_context->CopyResource(to, from);
        }
        return ZE_RESULT_NO_ERROR;
    }
    // Stretching draws the source texture, which the back buffer has no view of.
    if (source == nullptr || source->m_renderTarget == nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    // A missing destination means the back buffer, here reached through its render target because
    // drawing needs a view and not just the texture.
    PRenderTarget& target = destination != nullptr && destination->m_renderTarget != nullptr ? *destination->m_renderTarget
                                                                                               : m_renderTargets[kBackBufferColour];
    ID3D11RenderTargetView* view = target.getColourView(0);
    // The cast holds because copyResourceOf has already turned away a source that is not of the 2D
    // kind or has no texture.
    auto* sourceTexture = static_cast<PTexture2DD3D11*>(source->m_renderTarget->m_texture);
    ID3D11ShaderResourceView* sourceView = sourceTexture->getShaderResourceView(sourceTexture->m_currentBuffer);
    if (view == nullptr || sourceView == nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    setDebugMarker("StretchBlit");
    // No depth view is bound with the destination, whose size may differ from the scene's depth
    // buffer. The cached views stay as they were, ready for the rebind below.
    m_context->OMSetRenderTargets(1, &view, nullptr);
    if (target.m_kind == PRenderTargetBase::kKind2D && target.m_texture != nullptr) {
        const auto* texture = static_cast<const PTexture2DD3D11*>(target.m_texture);
        // The viewport spans the destination's full size from Direct3D's top-left corner, so no
        // flip is needed and the unit quad fills it.
        const D3D11_VIEWPORT whole{0.0f, 0.0f, static_cast<float>(texture->m_width), static_cast<float>(texture->m_height), 0.0f, 1.0f};
        m_context->RSSetViewports(1, &whole);
    }
    // The result is kept and returned only after the bindings are restored, so a failed draw does
    // not leave the destination bound.
    result = drawDebugQuad(sourceView, PDebugTextureKind::Texture2D, false, 0.0f, 0.0f, 1.0f, 1.0f, nullptr);
    // The scene's outputs and rectangle come back for the commands after it.
    m_context->OMSetRenderTargets(m_boundColourViewCount, m_boundColourViewCount != 0 ? m_boundColourViews : nullptr, m_boundDepthView);
    // applyViewport sends the stored rectangle without changing m_viewport, which this function
    // never overwrote.
    applyViewport(m_viewport.m_x, m_viewport.m_y, m_viewport.m_width, m_viewport.m_height);
    return result;
}

}  // namespace PRendering
}  // namespace Zizuz
