// The Direct3D 11 part of render targets: the render-target and
// depth-stencil views through which a texture is bound as an output, one per
// mip level, and per face for cube maps.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/core/sharray.h"
#include "engine/rendering/render_target_base.h"
#include "platform/d3d11/d3d11.h"

namespace Zizuz {
namespace PRendering {

template <class View>
struct PCubeFaceViews {
    View* m_faces[6];
};

class PRenderTargetD3D11 : public PRenderTargetBase {
public:
    explicit PRenderTargetD3D11(PTextureCommonBase* texture) : PRenderTargetBase(texture) {}
    ~PRenderTargetD3D11();
    PRenderTargetD3D11(const PRenderTargetD3D11&) = delete;
    PRenderTargetD3D11& operator=(const PRenderTargetD3D11&) = delete;

    PResult createResources() { return createViews(); }
    // The views of the target's kind, made only where a table is not yet of
    // the wanted size: 0 without a texture, 7 for the "UNKNOWN" format, 9
    // when Direct3D refuses a view (or a 3D depth target), 13 without memory,
    // or what creating the texture gave.
    PResult createViews();
    bool isCreated() const { return m_colourViews.count() != 0 || m_depthViews.count() != 0; }
    PResult releaseResourcesIfCreated() { return isCreated() ? releaseResources() : ZE_RESULT_NO_ERROR; }
    // Releases every view; a 2D target then releases its texture's Direct3D
    // objects too and returns what that gave.
    PResult releaseResources();

    ID3D11RenderTargetView* getColourView(std::uint32_t level) const;
    ID3D11DepthStencilView* getDepthView(std::uint32_t level) const;
    // Face f of level m of a cube target, or null.
    ID3D11RenderTargetView* getColourFaceView(std::uint32_t level, std::uint32_t face) const;
    ID3D11DepthStencilView* getDepthFaceView(std::uint32_t level, std::uint32_t face) const;
    std::uint32_t getColourViewCount() const { return m_colourViews.count(); }
    std::uint32_t getDepthViewCount() const { return m_depthViews.count(); }
    std::uint32_t getColourFaceLevelCount() const { return m_colourFaceViews.count(); }
    std::uint32_t getDepthFaceLevelCount() const { return m_depthFaceViews.count(); }

    PSharray<ID3D11RenderTargetView*> m_colourViews;
    PSharray<ID3D11DepthStencilView*> m_depthViews;
    PArray<PCubeFaceViews<ID3D11RenderTargetView>> m_colourFaceViews;
    PArray<PCubeFaceViews<ID3D11DepthStencilView>> m_depthFaceViews;
};

// Reflection builds a target without texture (once PTexture2D has its
// default instance); destruction releases the views, then detaches from the
// texture.
class PRenderTarget : public PRenderTargetD3D11 {
    ZIZUZ_REFLECTED_CLASS();

    explicit PRenderTarget(PTextureCommonBase* texture) : PRenderTargetD3D11(texture) {}
};

}  // namespace PRendering
}  // namespace Zizuz
