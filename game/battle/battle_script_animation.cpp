// The battle script command's animation-thread sub-commands on the running
// battle: functions of the action and item animation scripts started on the
// battle's four threads of each kind for the acting character, and the
// waits for them.
#include <cctype>
#include <cstdio>

#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_view.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "engine/core/log.h"
#include "game/script/script_thread.h"

namespace {

// The bound for a script's thread number; it must not exceed the length of aniThreadsA or
// aniThreadsB, which are indexed right after the test.
constexpr std::uint32_t kThreads = 4;
// Record flag bit 26: another character plays the action's animation.
constexpr std::uint32_t kActsThroughOther = 0x4000000;
constexpr std::uint16_t kOtherActor = 0xFFF7;

enum : std::uint8_t {
    kAniMagic = 5,
    kAniMagicWait = 6,
    kAniItem = 7,
    kAniItemWait = 8,
    kAniAction = 133,
    kAniActionWait = 134,
    kLoadEffect = 82,
    kCameraZoom = 70,
    kCameraReset = 71,
    kLookAdd = 72,
    kLookSub = 73,
};

constexpr std::int32_t kLookingMode = 12;
constexpr std::uint16_t kActionTargets = 0xFFF9;
constexpr std::uint16_t kEveryLookTarget = 0xFFF8;

// The function on the thread acting for the character, run until its first
// yield.
void startOn(ScriptScn* script, ScriptScnThread& thread, std::uint16_t acting, const char* name) {
    // With no script or an empty name nothing starts, and the thread keeps whatever it was
    // running.
    if (script == nullptr || name == nullptr || name[0] == '\0') {
        return;
    }
    // The id is written before the start because the function already runs up to its first yield
    // inside that call, and once more afterwards so that the thread holds this id whatever the
    // start did to it.
    thread.m_chrId = acting;
    (void)startScriptFunction(script, &thread, name, true, true, true, true);
    thread.m_chrId = acting;
}

}  // namespace

// True means that the sub-command belongs to this group, even when a missing fighter or a bad
// number left nothing to do. False lets runScriptCall ask the next group. A wait is reported
// through call.wait.
bool BattleProc::runScriptAnimationCall(BattleScriptCall& call) {
    switch (call.sub) {
        case kAniMagic:
        case kAniItem: {
            // A negative number turns into a very large one here and fails the same test as 4 and
            // above.
            const auto n = static_cast<std::uint32_t>(call.integer(0));
            BattleCharWork* acting = fighterOf(call.acting);
            if (n >= kThreads || acting == nullptr) {
                return true;
            }
            const char* name = call.text(0);
            // Declared outside the block that fills it, since name may point into it until startOn
            // has been called.
            char itemName[32];
            // A name given by the script wins. Without one, the magic call takes the name in the
            // acting fighter's current action row, and the item call builds it from the action's
            // id: id 12 gives AniBtlItem0012.
            if (name[0] == '\0') {
                if (call.sub == kAniMagic) {
                    const BattleActionRow* row = acting->aiWork != nullptr ? acting->aiWork->current : nullptr;
                    // With no current row the name stays empty, which startOn refuses.
                    name = row != nullptr ? row->aniName.text() : "";
                } else {
                    const BattleMagic* work = scriptActingMagic(call);
                    std::snprintf(itemName, sizeof itemName, "AniBtlItem%04d",
                                  work != nullptr ? static_cast<int>(work->action.id) : 0);
                    name = itemName;
                }
            }
            if (call.sub == kAniMagic) {
                startOn(magicAniScript, aniThreadsA[n], call.acting, name);
            } else {
                startOn(itemAniScript, aniThreadsB[n], call.acting, name);
            }
            return true;
        }
        case kAniMagicWait:
        case kAniItemWait: {
            const auto n = static_cast<std::uint32_t>(call.integer(0));
            const ScriptScnThread* threads = call.sub == kAniMagicWait ? aniThreadsA : aniThreadsB;
            // A number outside the four threads never waits, so the script goes on at once instead
            // of hanging on a thread that does not exist.
            call.wait = n < kThreads && threads[n].isRunning();
            return true;
        }
        case kAniAction: {
            BattleCharWork* acting = fighterOf(call.acting);
            const BattleActionRow* row =
                acting != nullptr && acting->aiWork != nullptr ? acting->aiWork->current : nullptr;
            if (row == nullptr) {
                return true;
            }
            std::uint16_t actor = call.acting;
            // The function's name still comes from the acting fighter's row; only the character
            // the thread acts for changes. If that other character is not found, nothing starts.
            if ((acting->workFlags & kActsThroughOther) != 0) {
                const BattleCharWork* other = fighterOf(kOtherActor);
                if (other == nullptr) {
                    return true;
                }
                actor = other->getCharId();
            }
            startOn(magicAniScript, aniThreadsA[0], actor, row->aniName.text());
            return true;
        }
        // Looks at thread 0 of the first kind, the one kAniAction starts on. A kAniMagic call with
        // number 0 shares it.
        case kAniActionWait: call.wait = aniThreadsA[0].isRunning(); return true;
        case kLoadEffect: {
            // The character's cut-in effect into its file slot (32 to 63).
            BattleCharWork* fighter = scriptFighter(call, 0);
            // The operand less 32 must lie in 0 to 31: 40 gives 8, 64 gives 32 and is refused, and
            // 31 wraps round to 255 and is refused as well.
            const auto slot = static_cast<std::uint8_t>(call.integer(0) - 32);
            if (fighter == nullptr || fighter->chara == nullptr || slot >= 32) {
                return true;
            }
            char code[32];
            getCharImageCode(fighter, fighter->chara, fighter->getCharId(), code, sizeof code, false, false, false);
            // The cast to unsigned char is needed because tolower is undefined for negative
            // values, which a plain char may hold.
            for (char* c = code; *c != '\0'; ++c) {
                *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
            }
            char path[64];
            std::snprintf(path, sizeof path, "battle/ci%s.eff", code);
            Zizuz::logPrintf(2, "load_effect( %s )\n", path);
            KX3App* app = getApp();
            // The model is asked with the operand itself, 32 to 63, not with the reduced number
            // tested above.
            if (KX3EffectData** file = fighter->chara->getEffectFileSlot(call.integer(0)); file != nullptr && app != nullptr) {
                (void)app->getEffectMgr().loadEffectFile(file, path, true);
            }
            return true;
        }
        case kCameraZoom:
        case kCameraReset:
        case kLookAdd:
        case kLookSub: scriptCamera(call); return true;
        default: return false;
    }
}

// Carries out the four camera sub-commands on the battle's view; without a view they do nothing,
// though the caller still reports them as handled.
void BattleProc::scriptCamera(BattleScriptCall& call) {
    if (view == nullptr) {
        return;
    }
    switch (call.sub) {
        case kCameraZoom: {
            const float distance = call.number(0);
            view->setZoomRange(call.number(1), call.number(2));
            view->setDistance(distance);
            view->setMode(kLookingMode);
            // A distance of exactly 0 does not wait for the next update: the camera is told to
            // snap and the view is updated with no time passing.
            if (distance == 0.0f) {
                // At once, in this frame.
                KX3App* app = getApp();
                if (KX3CameraMngr* camera = app != nullptr ? app->getCameraMngr() : nullptr) {
                    camera->requestSnap();
                }
                view->update(0.0f);
            }
            break;
        }
        case kCameraReset:
            // Undoes kCameraZoom and kLookAdd together: the mode goes to -1 and the look targets
            // are dropped.
            view->setMode(-1);
            view->resetLookTargets();
            break;
        case kLookAdd: {
            const auto weight = static_cast<float>(call.integer(0));
            // The raw operand is compared, since 0xFFF9 stands for all targets of the acting
            // character's action work and not for one fighter.
            if (call.raw(0) == kActionTargets) {
                if (const BattleMagic* work = scriptActingMagic(call)) {
                    for (BattleCharWork* target : work->targets) {
                        // In a Vardan battle the camera looks at the target's owner; a target
                        // without one is looked at itself.
                        BattleCharWork* at = isVardanBattle() ? getOwnerChar(target) : target;
                        (void)view->addLookTarget(at != nullptr ? at : target, weight);
                    }
                }
            } else if (BattleCharWork* fighter = scriptFighter(call, 0)) {
                (void)view->addLookTarget(fighter, weight);
            }
            break;
        }
        case kLookSub:
            if (call.raw(0) == kEveryLookTarget) {
                view->resetLookTargets();
            } else if (const BattleCharWork* fighter = scriptFighter(call, 0)) {
                // The others keep their order.
                std::uint32_t kept = 0;
                // The list is closed up in place. kept never runs ahead of n, so no entry is
                // overwritten before it has been read: taking B out of A, B, C moves C to slot 1
                // and leaves a count of 2.
                for (std::uint32_t n = 0; n < view->lookCount; ++n) {
                    if (view->lookTargets[n].character != fighter) {
                        view->lookTargets[kept++] = view->lookTargets[n];
                    }
                }
                view->lookCount = kept;
            }
            break;
        default: break;
    }
}
