// The battle script command's controller sub-commands on the running battle:
// the controller's flag word, the queries of its state, the 16-bit table,
// the AT bar's current actor, brave points and brave orders.
#include "engine/core/log.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_brave_order.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/battle_mini_status_meter.h"
#include "game/battle/hud/ui_btl_cut_in.h"
#include "game/battle/result/battle_objective.h"
#include "game/battle/result/battle_turn_counter.h"
#include "game/battle/link/battle_link_point.h"
#include "game/tables/magic_table.h"

namespace {

// Valid indices run from 0 to 6. The kSetTable16 case checks against this bound before it writes
// to scriptTable16, so the two must stay in step.
constexpr std::uint32_t kTable16Entries = 7;
// Held as a 32-bit value, so a script reads 65535 here and not -1, which scriptQuery keeps for a
// kind it does not know.
constexpr std::int32_t kNoCharacter = 0xFFFF;

// These numbers are compared with call.sub, so changing one moves a script sub-command to another
// case. Number 91 is also handled in runScriptHudCall, which takes other kinds of value.
enum : std::uint8_t {
    kSetBattleFlags = 25,
    kClearBattleFlags = 26,
    kGetBattleFlags = 27,
    kSetValue = 91,
    kQuery = 92,
    kIsRobotBattle = 135,
    kIsCurrentActor = 137,
    kBpAdd = 144,
    kNone = 154,
    kBraveOrder = 166,
    kBraveOrderEnd = 167,
    kBraveOrderSet = 168,
    kBraveOrderGet = 169,
    kBraveOrderLock = 172,
    kSetTable16 = 187,
    kIsBattleChar = 191,
    kBpSet = 203,
    kStorePositions = 107,
    kRestorePositions = 108,
    kCopyTargets = 131,
    kMarkerClear = 190,
    kSetScale = 84,
    kStatusMarkOn = 93,
    kStatusMarkOff = 94,
    kStatusMark2On = 95,
    kStatusMark2Off = 96,
    kMeterBlink = 184,
    kObjective = 188,
    kTurnCounter = 200,
    kLinkCutinEnd = 176,
    kIsOwnerFlagged = 121,
    kSingleLowHp = 153,
};

// The link cut-in's closing step, taken once it is idle or past its show.
constexpr std::int32_t kCutinClosing = 10;
// The lowest state that counts as past the show. States 1 to 8 make kLinkCutinEnd wait.
constexpr std::int32_t kCutinShown = 9;

// Stands in the fighter argument for the targets of the acting magic. scriptDamage uses the same
// number for the acting fighter's targets.
constexpr std::uint16_t kScaledTargets = 0xFFF9;

}  // namespace

// Returns true when the sub-command belongs here, even if a missing manager or fighter meant that
// nothing was done, and false when it does not. Cases that find nothing to answer leave
// call.result as it was.
bool BattleProc::runScriptControllerCall(BattleScriptCall& call) {
    const auto value = static_cast<std::uint32_t>(call.integer(0));
    switch (call.sub) {
        case kSetBattleFlags: setBattleFlags(value); return true;
        case kClearBattleFlags: clearBattleFlags(value); return true;
        case kGetBattleFlags: call.result = static_cast<std::int32_t>(battleFlags); return true;
        case kSetValue:
            // Only kind 12 is taken here. Returning false for the other kinds leaves them to
            // runScriptHudCall, which stores kinds 1 and 19 and in turn returns false for 12.
            if (call.integer(0) != 12) {
                return false;
            }
            // Stored as 0 or 1 whatever non-zero number the script passes, and read back through
            // scriptQuery kind 12.
            scriptQueryFlag = call.integer(1) != 0 ? 1 : 0;
            return true;
        case kQuery: call.result = scriptQuery(call.integer(0)); return true;
        case kIsRobotBattle: call.result = isVardanBattle() ? 1 : 0; return true;
        case kIsCurrentActor: {
            const BattleCharWork* fighter = scriptFighter(call, 0);
            const BattleCharWork* actor = atManager != nullptr ? atManager->currentActor : nullptr;
            // The two are compared as objects, not by character id. With no such fighter or no
            // current actor the result is not written, so it does not turn into a plain "no".
            if (fighter != nullptr && actor != nullptr) {
                call.result = fighter == actor ? 1 : 0;
            }
            return true;
        }
        case kBpAdd:
        case kBpSet:
            if (linkPoint != nullptr) {
                if (call.sub == kBpAdd) {
                    linkPoint->addBravePoints(BattleLinkPoint::kPartyGauge, call.integer(0));
                } else {
                    linkPoint->setBravePoints(BattleLinkPoint::kPartyGauge, value);
                }
            }
            return true;
        case kNone: call.result = kNoCharacter; return true;
        case kBraveOrder:
        case kBraveOrderEnd:
        case kBraveOrderSet:
        case kBraveOrderGet:
        case kBraveOrderLock:
            // Without a brave order the five sub-commands count as handled, and kBraveOrderGet
            // writes no result.
            if (braveOrder == nullptr) {
                return true;
            }
            switch (call.sub) {
                case kBraveOrder: braveOrder->start(); break;
                case kBraveOrderEnd:
                    if (call.integer(0) == 0) {
                        braveOrder->end();
                    } else {
                        braveOrder->forceCancel(-1);
                    }
                    break;
                case kBraveOrderSet: braveOrder->setValue(value); break;
                case kBraveOrderGet:
                    if (call.integer(0) == 0) {
                        // The cast keeps the low 16 bits, so the script never gets a negative
                        // number. Selector 0 reads the first effect's value, 1 the order's id, and
                        // others write no result.
                        call.result = static_cast<std::uint16_t>(braveOrder->order.effects[0].effectValue);
                    } else if (call.integer(0) == 1) {
                        call.result = static_cast<std::uint16_t>(braveOrder->order.orderId);
                    }
                    break;
                // This is kBraveOrderLock, the only label left of the outer five; a sixth label
                // added there would land here too. The argument is inverted: 0 sets the count to
                // 1, anything else sets it to 0. The count is overwritten, not stepped, so
                // repeated locks do not add up.
                default: braveOrder->lockCount = call.integer(0) == 0 ? 1 : 0; break;
            }
            return true;
        case kSetTable16: {
            // An index outside the table is ignored.
            const std::int32_t index = call.integer(1);
            // The sign is tested first because a negative index cast to unsigned would be a huge
            // number. Index 6 is written, 7 is not.
            if (index >= 0 && static_cast<std::uint32_t>(index) < kTable16Entries) {
                scriptTable16[index] = static_cast<std::uint16_t>(call.integer(0));
            }
            return true;
        }
        case kStorePositions: storeCharPositions(call.integer(0) != 0); return true;
        case kRestorePositions: {
            restoreCharPositions(call.integer(0) != 0);
            if (KX3App* app = getApp()) {
                app->setFieldTimeMode(1);
            }
            return true;
        }
        case kCopyTargets: {
            BattleCharWork* from = scriptFighter(call, 0);
            BattleCharWork* to = scriptFighter(call, 1);
            if (from != nullptr && to != nullptr) {
                // The script names the source first and the receiver second, while copyTargets
                // takes the receiver first.
                copyTargets(to, from);
            }
            return true;
        }
        case kMarkerClear: clearMarkers(nullptr); return true;
        case kSetScale: {
            // All three negative: the fighter's own size.
            const bool clamp = call.integer(0) != 0;
            auto scale = [&](BattleCharWork* c) { c->fitModelScale(clamp, call.number(0), call.number(1), call.number(2)); };
            // Each kind of argument is counted from 0 on its own: raw(0) is the fighter,
            // integer(0) the clamp switch and number(0) the first scale value.
            if (call.raw(0) == kScaledTargets) {
                if (BattleMagic* work = scriptActingMagic(call)) {
                    for (BattleCharWork* target : work->targets) {
                        scale(target);
                    }
                }
            } else if (BattleCharWork* fighter = scriptFighter(call, 0)) {
                scale(fighter);
            }
            return true;
        }
        case kStatusMarkOn:
        case kStatusMarkOff:
        case kStatusMark2On:
        case kStatusMark2Off: {
            // The status window's two marks: the member-change lock and the
            // link lock.
            const BattleCharWork* fighter = scriptFighter(call, 0);
            if (statusManager == nullptr || fighter == nullptr) {
                return true;
            }
            switch (call.sub) {
                case kStatusMarkOn: statusManager->lockSwap(fighter); break;
                case kStatusMarkOff: statusManager->unlockSwap(fighter); break;
                case kStatusMark2On: statusManager->lockLink(fighter); break;
                default: statusManager->unlockLink(fighter); break;
            }
            return true;
        }
        case kMeterBlink: {
            const BattleCharWork* fighter = scriptFighter(call, 0);
            // A fighter without a small meter is skipped quietly, since findMeter may return null.
            if (miniMeters != nullptr && fighter != nullptr) {
                if (BattleMiniStatusMeter::Meter* meter = miniMeters->findMeter(fighter)) {
                    BattleMiniStatusMeter::setSlotValue(meter, call.integer(0),
                                                        static_cast<std::uint32_t>(call.integer(1)));
                }
            }
            return true;
        }
        case kObjective:
            if (objective != nullptr) {
                objective->setObjective(static_cast<std::uint8_t>(call.integer(0)), call.text(0), call.text(1));
            }
            return true;
        case kIsOwnerFlagged:
            if (const BattleCharWork* fighter = scriptFighter(call, 0)) {
                call.result = static_cast<std::int32_t>(fighter->getOwnerEntry()->ownerFlags & 0x1);
            }
            return true;
        case kSingleLowHp: {
            // Exactly one fighter on the field, up, of the enemies' side in
            // its usual form, at or below the share of its maximum HP.
            std::uint32_t count = 0;
            bool low = false;
            for (const BattleCharWork* c : chars) {
                // The mask test wants bit 0x1 set and both 0x10 and 0x4000 clear. A state of 0x1
                // passes, while 0x11 and 0x4001 are skipped.
                if (findCharInLists(c, true, true, true) || c->isParked() || c->isIncapacitated(false) ||
                    (c->stateFlags & 0x4011) != 1) {
                    continue;
                }
                ++count;
                const KX3App::CharacterStatus& status = c->getStatus();
                // The share is a whole percentage rounded down: with value 30 and a maximum of
                // 1001, 30030 / 100 gives 300, so 300 HP passes and 301 does not. Each counted
                // fighter overwrites low, which is harmless because it only matters when the count
                // is 1.
                low = static_cast<std::uint32_t>(status.hp) <= value * static_cast<std::uint32_t>(status.maxHp) / 100;
            }
            call.result = count == 1 && low ? 1 : 0;
            return true;
        }
        case kLinkCutinEnd:
            if (cutIn != nullptr) {
                // State 0 or 9 goes straight to the closing step. State 3 is left alone and
                // call.wait is set instead, so the show is not cut short.
                if (cutIn->state == 0 || cutIn->state >= kCutinShown) {
                    cutIn->state = kCutinClosing;
                } else {
                    call.wait = true;
                }
            }
            return true;
        case kTurnCounter:
            if (turnCounter != nullptr) {
                turnCounter->setLimit(call.integer(0));
            }
            return true;
        // Only the low 16 bits of the argument are used as the id.
        case kIsBattleChar: call.result = findBattleChar(static_cast<std::uint16_t>(value)) != nullptr ? 1 : 0; return true;
        default: return false;
    }
}

// Reads state without changing it. The fallbacks differ by kind: 65535 when there is no current
// actor, 0 brave points when there is no link point object, and -1 for an unknown kind. A 0 from
// kind 16 can therefore also mean an empty gauge.
std::int32_t BattleProc::scriptQuery(std::int32_t kind) const {
    switch (kind) {
        case 2: {
            const BattleCharWork* actor = atManager != nullptr ? atManager->currentActor : nullptr;
            return actor != nullptr ? actor->getCharId() : kNoCharacter;
        }
        case 0: return scriptResultValues[0];
        case 1: return scriptResultValues[1];
        case 4: return getBattleKind();
        case 12: return scriptQueryFlag;
        case 16: return linkPoint != nullptr ? linkPoint->getBravePoints(BattleLinkPoint::kPartyGauge) : 0;
        case 20: return (getMode() & 0x2) != 0 ? 1 : 0;
        default: return -1;
    }
}
