// The battle script command's hit effect on a fighter (guarded by the
// thread's wait bit, so that a run that finds the bit set only clears it)
// and the camera's distance moved over a time.
#include <algorithm>

#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_condition_services.h"
#include "game/battle/battle_proc.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/field/char_work.h"

namespace {

enum : std::uint8_t {
    kEffectCameraDistance = 114,
    kEffectHitEffect = 152,
};

constexpr std::uint32_t kHitEffect = 0x80C;
constexpr std::uint32_t kHitEffectFlags = 0x61;
// The camera's distance beyond the one asked.
constexpr float kCameraDistanceBase = 6.0f;

}  // namespace

bool BattleProc::runScriptEffectCall(BattleScriptCall& call) {
    switch (call.sub) {
        case kEffectHitEffect: {
            std::uint32_t* flags = call.threadFlags;
            if (flags != nullptr && (*flags & BattleScriptCall::kWaitBit) != 0) {
                *flags &= ~BattleScriptCall::kWaitBit;
                return true;
            }
            if (flags != nullptr) {
                *flags |= BattleScriptCall::kWaitBit;
            }
            if (BattleCharWork* fighter = scriptFighter(call, 0); fighter != nullptr && fighter->chara != nullptr) {
                const float s = std::clamp(2.0f * fighter->chara->m_effectScale, 1.0f, 4.0f);
                (void)playConditionEffect(fighter, kHitEffect, "NODE_CENTER", kHitEffectFlags,
                                          Zizuz::Math::Vector3(s, s, s));
            }
            if (flags != nullptr) {
                *flags &= ~BattleScriptCall::kWaitBit;
            }
            return true;
        }
        case kEffectCameraDistance: {
            KX3App* app = getApp();
            if (KX3CameraMngr* camera = app != nullptr ? app->getCameraMngr() : nullptr) {
                camera->setDistance(call.number(0) + kCameraDistanceBase, call.number(1), call.integer(1), 0);
            }
            return true;
        }
        default: return false;
    }
}
