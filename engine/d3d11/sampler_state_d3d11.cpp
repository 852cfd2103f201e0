// Device samplers of sampler states.
#include "engine/d3d11/sampler_state_d3d11.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/d3d11/debug_name.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Codes not listed, 0 and 2 among them, clamp.
D3D11_TEXTURE_ADDRESS_MODE addressMode(std::uint8_t wrap) {
    switch (wrap) {
        case 1:
            return D3D11_TEXTURE_ADDRESS_WRAP;
        case 3:
            return D3D11_TEXTURE_ADDRESS_BORDER;
        case 4:
            return D3D11_TEXTURE_ADDRESS_MIRROR;
        default:
            return D3D11_TEXTURE_ADDRESS_CLAMP;
    }
}

// The filter of a minification code with a point or linear magnification.
UINT filterOf(std::uint8_t minFilter, bool linearMagnification) {
    // The result combines Direct3D's filter bits: 0x10 for linear minification, 0x04 for linear
    // magnification and 0x01 for linear blending between mips. Code 5 with linear magnification
    // gives 0x15, linear in all three; code 4 with point magnification gives 0x01.
    switch (minFilter) {
        case 0:
        case 2:
            return linearMagnification ? 0x04 : 0x00;
        case 1:
        case 3:
            return linearMagnification ? 0x14 : 0x10;
        case 4:
            return linearMagnification ? 0x05 : 0x01;
        case 5:
            return linearMagnification ? 0x15 : 0x11;
        default:
            return 0x00;
    }
}

// The stored limit truncated toward zero. Loaded data may hold any float, and
// converting one outside the integer range is undefined: those saturate (NaN
// gives 0) with a log line, and the device then refuses the limit.
std::int32_t truncatedAnisotropy(float stored) {
    constexpr float kLimit = 2147483648.0f;
    // The upper bound is exclusive because 2147483648 itself does not fit, and the largest int32
    // has no exact float. NaN fails both comparisons and so reaches the log line. In range, 4.9
    // becomes 4.
    if (stored >= -kLimit && stored < kLimit) {
        return static_cast<std::int32_t>(stored);
    }
    logPrintf(1, "A sampler state's maximum anisotropy %g is out of range\n", static_cast<double>(stored));
    if (std::isnan(stored)) {
        return 0;
    }
    return stored > 0.0f ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
}

}  // namespace

ZIZUZ_DEFINE_CLASS(PSamplerStateD3D11, PClassDescriptorAbstract, PSamplerStateBase, "PSamplerStateD3D11")
void PSamplerStateD3D11::describeClass(PClassDescriptor*) {}

ZIZUZ_DEFINE_CLASS(PSamplerState, PClassDescriptorConcrete, PSamplerStateD3D11, "PSamplerState")
void PSamplerState::describeClass(PClassDescriptor*) {}

PSamplerStateD3D11::~PSamplerStateD3D11() {
    releaseResource();
}

D3D11_SAMPLER_DESC PSamplerStateD3D11::describe() const {
    bool linearMagnification = m_magFilter != 0;
    bool compare = (m_flags & kFlagCompare) != 0;
    // A negative limit wraps around: -1 becomes 4294967295, which counts as greater than 1 below.
    auto anisotropy = static_cast<std::uint32_t>(truncatedAnisotropy(m_maxAnisotropy));
    D3D11_SAMPLER_DESC description{};
    // Fully linear filtering without comparison is raised to anisotropic, and the stored limit is
    // replaced by the default.
    if (m_minFilter == 5 && linearMagnification && !compare) {
        description.Filter = D3D11_FILTER_ANISOTROPIC;
        anisotropy = static_cast<std::uint32_t>(kDefaultAnisotropy);
    } else if (anisotropy > 1) {
        // Needs a limit of at least 2 after truncation; 1.9 becomes 1 and takes the ordinary
        // filter.
        description.Filter = D3D11_FILTER_ANISOTROPIC;
    } else {
        description.Filter = static_cast<D3D11_FILTER>(filterOf(m_minFilter, linearMagnification));
    }
    if (compare) {
        // This bit turns a filter into its comparison variant: 0x15 becomes 0x95.
        description.Filter = static_cast<D3D11_FILTER>(description.Filter | 0x80);
    }
    description.AddressU = addressMode(m_wrapS);
    description.AddressV = addressMode(m_wrapT);
    description.AddressW = addressMode(m_wrapR);
    // Selects mips one level more detailed than Direct3D would compute.
    description.MipLODBias = -1.0f;
    description.MaxAnisotropy = anisotropy;
    description.ComparisonFunc = compare ? D3D11_COMPARISON_LESS_EQUAL : D3D11_COMPARISON_NEVER;
    for (int channel = 0; channel < 4; ++channel) {
        // The lowest byte is red and the highest alpha, each scaled to 0..1: 0xFF000000 gives
        // opaque black.
        description.BorderColor[channel] =
            static_cast<float>((m_borderColor >> (8 * channel)) & 0xFF) * (1.0f / 255.0f);
    }
    // The widest range, so the sampler itself excludes no mip level.
    description.MinLOD = -D3D11_FLOAT32_MAX;
    description.MaxLOD = D3D11_FLOAT32_MAX;
    return description;
}

PResult PSamplerStateD3D11::createResource() {
    // An existing sampler is kept, so changed fields are not picked up here until releaseResource
    // has dropped it.
    if (m_samplerState != nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    PDeviceContextLockGuard lock;
    ID3D11Device* device = getRenderInterfaceLocked().m_device;
    // A missing device is not an error: the sampler stays null and the created flag unset, so a
    // later call tries again.
    if (device == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    D3D11_SAMPLER_DESC description = describe();
    if (FAILED(device->CreateSamplerState(&description, &m_samplerState)) || m_samplerState == nullptr) {
        m_samplerState = nullptr;
        return ZE_RESULT_RESOURCE_UNAVAILABLE;
    }
    setDebugName(m_samplerState, "PSamplerState", this);
    // Set only together with a valid sampler; releaseResource clears both.
    m_flags |= kFlagCreated;
    return ZE_RESULT_NO_ERROR;
}

// Also run by the destructor. With no sampler it only clears the flag, so it can be called
// repeatedly.
PResult PSamplerStateD3D11::releaseResource() {
    if (m_samplerState != nullptr) {
        m_samplerState->Release();
        m_samplerState = nullptr;
    }
    m_flags &= ~kFlagCreated;
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PRendering
}  // namespace Zizuz
