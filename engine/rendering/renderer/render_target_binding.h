// The renderer's binding record of one colour or depth slot: the render
// target with the mip level and the array slice or cube face drawn into.
#pragma once

#include <cstdint>

#include "engine/rendering/render_target_base.h"

namespace Zizuz {
namespace PRendering {

class PTextureFormatBase;

struct PRenderTargetBinding {
    PRenderTarget* m_renderTarget = nullptr;
    std::uint32_t m_mipLevel = 0;
    std::uint32_t m_slice = 0;
    std::uint32_t m_firstSlice = 0;
    std::uint32_t m_sliceCount = 1;
};

// A binding of the target at that level and slice; a null target is what
// an empty slot holds.
inline PRenderTargetBinding initRenderTargetBinding(PRenderTarget* target, std::uint32_t mipLevel = 0,
                                                    std::uint32_t slice = 0) {
    return {target, mipLevel, slice, 0, 1};
}

// The device-side form of a caller's record: the face is the slice.
inline PRenderTargetBinding toRenderTargetBinding(const PRenderTargetBindingRecord& record) {
    return {record.m_target, record.m_mipLevel, record.m_face, 0, 1};
}

// The size and format the renderer assumes when "no target" is bound.
struct PRenderTargetDescription {
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    PTextureFormatBase* m_format = nullptr;
};

}  // namespace PRendering
}  // namespace Zizuz
