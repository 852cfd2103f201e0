// The battle's music: the normal music gives way to the pinch music when a
// test for the pinch is asked and the party is in one, and comes back, where
// it was, when a heal has ended the pinch. After a switch no further switch happens until the music has
// been seen to move on (or to be silent) for a while.
#include "framework/sound/sound_base.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_proc.h"

namespace {

constexpr std::int32_t kStateNormal = 1;
constexpr std::int32_t kStatePinch = 2;
constexpr std::int32_t kBattleGoesOn = 1;
constexpr std::int32_t kChangesBeforeNextSwitch = 21;
constexpr std::int32_t kIdleUpdatesBeforeNextSwitch = 10001;

std::int32_t bgmPosition() {
    const KX3App* app = getApp();
    FSoundBase* sound = app != nullptr ? app->getSoundManager() : nullptr;
    return sound != nullptr ? static_cast<std::int32_t>(sound->getBgmPosition(0)) : 0;
}

}  // namespace

std::int32_t BattleProc::updateBgmState(bool checkRequest, bool testOnly) {
    if (checkRequest) {
        pinchCheckRequest = 1;
    }
    updatePinch();
    if ((battleFlags & (kKeepMusic | kKeepMusicToo)) != 0) {
        return 0;
    }
    if (bgmCheckArmed != 0) {
        const std::int32_t position = bgmPosition();
        if (position != 0) {
            if (position != lastBgmTrack) {
                ++bgmChangeCount;
            }
            lastBgmTrack = position;
            if (bgmChangeCount < kChangesBeforeNextSwitch) {
                return 0;
            }
            Zizuz::logPrintf(0, "BGM:CHECK_A\n");
        } else {
            ++bgmIdleFrames;
            if (bgmIdleFrames < kIdleUpdatesBeforeNextSwitch) {
                return 0;
            }
            Zizuz::logPrintf(0, "BGM:CHECK_B\n");
        }
        bgmCheckArmed = 0;
        lastBgmTrack = 0;
        bgmChangeCount = 0;
        bgmIdleFrames = 0;
    }
    bool due = false;
    if (bgmState == kStateNormal) {
        const bool requested = pinchCheckRequest != 0;
        pinchCheckRequest = 0;
        due = requested && judgeBattle() == kBattleGoesOn && (battleFlags & kPinch) != 0;
    } else if (bgmState == kStatePinch) {
        const bool healed = hpRaised != 0;
        hpRaised = 0;
        due = healed && (battleFlags & kPinch) == 0;
    }
    if (!due) {
        return 0;
    }
    const std::int32_t state = bgmState;
    if (!testOnly) {
        KX3App* app = getApp();
        if (state == kStateNormal) {
            Zizuz::logPrintf(0, "BGM:PINCH\n");
            savedBgmPosition = bgmPosition();
            if (app != nullptr) {
                (void)app->playBgm(pinchBgm, 1.0f, 0.0f, 0, 0, false, 0.0f);
            }
            bgmState = kStatePinch;
        } else {
            Zizuz::logPrintf(0, "BGM:NORMAL\n");
            if (!checkRequest && app != nullptr) {
                (void)app->playBgm(normalBgm, 1.0f, 0.5f, savedBgmPosition, 0, false, 0.0f);
            }
            bgmState = kStateNormal;
        }
        bgmCheckArmed = 1;
        lastBgmTrack = 0;
        bgmChangeCount = 0;
        bgmIdleFrames = 0;
    }
    return state == kStateNormal ? 2 : 1;
}
