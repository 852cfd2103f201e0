// The Direct3D 11 part of sampler states: one device sampler made from the
// settings when first needed, after which the settings are locked.
#pragma once

#include "engine/core/result.h"
#include "engine/rendering/sampler_state_base.h"
#include "platform/d3d11/d3d11.h"

namespace Zizuz {
namespace PRendering {

class PSamplerStateD3D11 : public PSamplerStateBase {
    ZIZUZ_REFLECTED_CLASS();

    PSamplerStateD3D11() = default;
    ~PSamplerStateD3D11();
    PSamplerStateD3D11(const PSamplerStateD3D11&) = delete;
    PSamplerStateD3D11& operator=(const PSamplerStateD3D11&) = delete;

    // 0 at once when the sampler exists, and without a device (nothing made);
    // 14 when the device refuses it. Sets the created flag.
    PResult createResource();
    // Releases the sampler and clears the created flag; 0.
    PResult releaseResource();
    // The device description of the settings.
    D3D11_SAMPLER_DESC describe() const;

    ID3D11SamplerState* m_samplerState = nullptr;
};

class PSamplerState : public PSamplerStateD3D11 {
    ZIZUZ_REFLECTED_CLASS();
};

// The anisotropy of trilinear samplers.
constexpr float kDefaultAnisotropy = 2.0f;

}  // namespace PRendering
}  // namespace Zizuz
