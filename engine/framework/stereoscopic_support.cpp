// The stereoscopic display description, the stereo render support and the
// timer resolution.
#include "engine/framework/stereoscopic_support.h"

#include <cmath>

#include "engine/core/log.h"
#include "platform/os/clock.h"

namespace Zizuz {
namespace PWorldRendering {

namespace {
// The finest period the millisecond clock offers here.
constexpr std::uint32_t kSmallestTimerPeriod = 1;
// Holds whether the period was really begun, so that the end call is made only as the counterpart
// of a successful begin.
bool s_timerPeriodBegun = false;
}  // namespace

StereoRenderSupport::StereoRenderSupport(PStereoEyeData* eyeData) : m_eyeData(eyeData) {}

StereoRenderSupport::~StereoRenderSupport() { m_lastList.reset(); }

bool setUpScreenSize(PStereoscopicSupport& support) {
    if (support.screenSizeKnown != 0) {
        return true;
    }
    // This platform reports no screen diagonal.
    const float diagonal = 0.0f;
    logPrintf(2, "The diagonal length of the TV is %f inches\n", static_cast<double>(diagonal));
    // In a 16:9 screen the diagonal is the square root of 16² + 9² = 337 units for 16 units of
    // width. The diagonal of 0 gives a width of 0.
    support.screenWidth = diagonal * 16.0f / std::sqrt(337.0f);
    // Set even though the width is 0, so later calls return at the top and the log line appears
    // once.
    support.screenSizeKnown = 1;
    return true;
}

void releaseStereoResources(StereoRenderSupport& support) {
    support.m_lastList.reset();
    if (support.m_eyeData != nullptr) {
        for (auto& slot : support.m_eyeData->m_heads) {
            for (PStereoEyeEntry*& head : slot) {
                for (PStereoEyeEntry* entry = head; entry != nullptr;) {
                    // The next entry is read before the link is cleared. Entries are only unlinked
                    // here, not freed, so their memory stays with whoever made them.
                    PStereoEyeEntry* next = entry->m_next;
                    entry->m_next = nullptr;
                    entry = next;
                }
                head = nullptr;
            }
        }
    }
    for (PRendering::PTexture2D& texture : support.m_textures) {
        if (texture.isCreated()) {
            texture.releaseResources();
        }
    }
    support.m_firstList.reset();
    support.m_secondList.reset();
}

PResult beginTimerResolution() {
    // A refusal is only remembered in the flag; the caller gets success either way.
    s_timerPeriodBegun = Platform::beginTimerPeriod(kSmallestTimerPeriod);
    return ZE_RESULT_NO_ERROR;
}

void endTimerResolution() {
    if (s_timerPeriodBegun) {
        Platform::endTimerPeriod(kSmallestTimerPeriod);
        s_timerPeriodBegun = false;
    }
}

}  // namespace PWorldRendering
}  // namespace Zizuz
