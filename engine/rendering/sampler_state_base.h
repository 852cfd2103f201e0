// The platform-independent part of sampler states: filters, addressing,
// comparison, border colour and level settings.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"

namespace Zizuz {
namespace PRendering {

class PSamplerStateBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint32_t kFlagCompare = 0x40;
    // The device sampler exists; the settings are locked.
    static constexpr std::uint32_t kFlagCreated = 0x80;

    bool isCreated() const { return (m_flags & kFlagCreated) != 0; }

    // The script setters: 22 and nothing changed once the device sampler
    // exists; setMagFilter takes only 0 and 1 (else 5).
    PResult setMinFilter(std::uint8_t filter);
    PResult setMagFilter(std::uint8_t filter);
    PResult setWrapS(std::uint8_t wrap);
    PResult setWrapT(std::uint8_t wrap);
    PResult setWrapR(std::uint8_t wrap);
    PResult setLodBias(float bias);
    PResult setMaxAnisotropy(float anisotropy);
    PResult setBorderColor(std::uint32_t colour);
    PResult setBaseLevel(std::uint32_t level);
    PResult setMaxLevel(std::uint32_t level);
    PResult setEnableCompare(bool enable);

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
