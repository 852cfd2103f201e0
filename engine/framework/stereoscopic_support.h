// The stereoscopic display description every application carries, the
// stereo render support with its per-eye targets, and the timer resolution
// of the run.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/d3d11/texture_d3d11.h"

namespace Zizuz {
namespace PWorldRendering {

struct PStereoscopicSupport {
    float screenWidth = 0.0f;
    float stereoParameters[4] = {1.0f, 6.4f, 50.0f, 4.0f};
    std::uint8_t screenSizeKnown = 0;
};

// Seven slots of two list heads each.
struct PStereoEyeEntry {
    PStereoEyeEntry* m_next = nullptr;
};
struct PStereoEyeData {
    PStereoEyeEntry* m_heads[7][2] = {};
};
static_assert(sizeof(PStereoEyeData) == 112, "seven slots of two list heads");

struct StereoRenderSupport {
    static constexpr std::uint32_t kTargetCount = 7;

    explicit StereoRenderSupport(PStereoEyeData* eyeData);
    ~StereoRenderSupport();
    StereoRenderSupport(const StereoRenderSupport&) = delete;
    StereoRenderSupport& operator=(const StereoRenderSupport&) = delete;

    PStereoscopicSupport m_parameters;
    PStereoEyeData* m_eyeData = nullptr;
    PArray<void*> m_firstList;
    PArray<void*> m_secondList;
    PRendering::PTexture2D m_textures[kTargetCount];
    std::uint8_t m_cleared[40] = {};
    std::uint32_t m_one = 1;
    PArray<void*> m_lastList;
};

// Logs the diagonal once and derives the width of a 16:9 screen; always true.
bool setUpScreenSize(PStereoscopicSupport& support);
// Frees the lists and whatever GPU resources the targets hold.
void releaseStereoResources(StereoRenderSupport& support);

// The finest timer period for the whole run; always 0.
PResult beginTimerResolution();
void endTimerResolution();

}  // namespace PWorldRendering
}  // namespace Zizuz
