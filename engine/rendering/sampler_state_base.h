// The platform-independent part of sampler states: filters, addressing,
// comparison, border colour and level settings.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"

namespace Zizuz {
namespace PRendering {

class PSamplerStateBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint32_t kFlagCompare = 0x40;
    // The device sampler exists; the settings are locked.
    static constexpr std::uint32_t kFlagCreated = 0x80;

    bool isCreated() const { return (m_flags & kFlagCreated) != 0; }

    std::uint8_t m_minFilter = 5;
    std::uint8_t m_magFilter = 1;
    std::uint8_t m_wrapS = 1;
    std::uint8_t m_wrapT = 1;
    std::uint8_t m_wrapR = 1;
    float m_lodBias = -1.0f;
    float m_maxAnisotropy = 1.0f;
    // Red in the lowest byte, then green, blue, alpha.
    std::uint32_t m_borderColor = 0;
    std::uint32_t m_baseLevel = 0;
    std::uint32_t m_maxLevel = 1024;
    std::uint32_t m_flags = 0;
};

}  // namespace PRendering
}  // namespace Zizuz
