// The first-talk flags cleared all at once.
#include "game/app/kx3_app.h"

namespace {

constexpr std::uint16_t kFirstTalkFlag = 6656;
constexpr std::uint16_t kLastTalkFlag = 8703;

}  // namespace

void KX3App::clearTalkFlags() {
    for (std::uint32_t flag = kFirstTalkFlag; flag <= kLastTalkFlag; ++flag) {
        if (checkFlag(static_cast<std::uint16_t>(flag))) {
            resetFlag(static_cast<std::uint16_t>(flag));
        }
    }
}
