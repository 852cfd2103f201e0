// The record by which a render target is handed to the renderer: which
// target, which cube face and which mip level is drawn into.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PRendering {

class PRenderTarget;

struct PRenderTargetBinding {
    PRenderTarget* m_renderTarget;
    std::uint32_t m_face;
    std::uint32_t m_mipLevel;
    std::uint32_t m_reservedWord;
    std::uint8_t m_reservedByte;
};
static_assert(sizeof(PRenderTargetBinding) == 24, "copied as one 24-byte block");

inline PRenderTargetBinding* initRenderTargetBinding(PRenderTargetBinding* record, PRenderTarget* target, std::uint32_t mipLevel) {
    *record = PRenderTargetBinding{target, 0, mipLevel, 0, 1};
    return record;
}

inline PRenderTargetBinding* clearRenderTargetBinding(PRenderTargetBinding* record) {
    return initRenderTargetBinding(record, nullptr, 0);
}

}  // namespace PRendering
}  // namespace Zizuz
