// The battle script command's actor-state sub-commands on the running
// battle: flag words, work and extra values, HP, EP, CP and the gauge by
// kind (the fighter's small meters follow), status queries, id lists, the
// follow character and the model checks.
#include <cmath>

#include "framework/core/text_helpers.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_mini_status_meter.h"
#include "game/battle/temp_char.h"
#include "game/battle/temp_char_holder.h"
#include "game/field/char_work.h"

namespace {

// Scripts give angles in degrees and the follow character takes radians: 90 becomes about 1.571.
constexpr float kDegrees = 3.14159265358979f / 180.0f;
constexpr std::uint32_t kRecordBit30 = 0x40000000;
constexpr std::uint32_t kLevelSet = 0x8;
// Status kinds 26 to 33 map to extra values 0 to 7. The range must stay as long as
// BattleScriptValues::kExtraValues, or the index runs past the array.
constexpr std::int32_t kFirstExtra = 26;
constexpr std::int32_t kLastExtra = 33;

enum : std::uint8_t {
    kSetFlags = 11,
    kClearFlags = 12,
    kGetFlags = 13,
    kSetWork = 14,
    kGetWork = 15,
    kGetStateByte = 16,
    kCreateTemp = 30,
    kDeleteTemp = 31,
    kCreateFollow = 32,
    kFollowShow = 33,
    kFollowHide = 34,
    kFollowPlace = 35,
    kFollowAppear = 36,
    kFollowErase = 37,
    kFollowFlag = 38,
    kFollowOffset = 39,
    kSetRecordFlag = 46,
    kClearRecordFlag = 47,
    kSetStatus = 97,
    kGetStatus = 98,
    kGetStateByte2 = 111,
    kSetWork32 = 120,
    kGetOwnerBit = 125,
    kAddId = 142,
    kClearIds = 143,
    kSetWork16a = 145,
    kSetWork16b = 148,
    kIsModel = 158,
    kSetRobotValues = 201,
    kHasId = 204,
    kAddId2 = 209,
    kRemoveId2 = 210,
};

// The share of the maximum, rounded up, at least 1 while any is left; 0 for
// a maximum of 0.
std::int32_t percentOf(std::int64_t value, std::int64_t maximum) {
    if (maximum <= 0) {
        return 0;
    }
    // Rounding up keeps a small rest visible: 1 of 300 is 0.33 percent and gives 1, and 333 of
    // 1000 gives 34.
    const auto percent = static_cast<std::int32_t>(std::ceil(100.0 * static_cast<double>(value) / maximum));
    return percent == 0 && value > 0 ? 1 : percent;
}

// The new value of a pool: a percentage of the maximum (kinds 0-2) or the
// value itself (20-22), kept in 0 .. maximum.
std::int64_t poolValue(bool percent, std::int32_t value, std::int64_t maximum) {
    // The fraction is cut off, not rounded: 50 percent of 333 is 166.5 and gives 166. Read back
    // through percentOf, 166 of 333 is 49.8 and gives 50 again.
    std::int64_t next = percent ? static_cast<std::int64_t>(std::trunc(value * 0.01 * static_cast<double>(maximum)))
                                : value;
    if (next > maximum) {
        next = maximum;
    }
    return next < 0 ? 0 : next;
}

// The shift binds tighter than the mask, so bit n ends up lowest before it is tested: 0x80 with n
// = 7 gives true. n must stay below 32.
bool bit(std::uint32_t word, std::uint32_t n) { return (word >> n & 1u) != 0; }

}  // namespace

// False means the sub-command does not belong here; true means it was taken, even when a missing
// fighter or an unfit operand left nothing to do. The first switch serves commands that work on
// the acting fighter or the temporary characters, the later ones those that name a fighter in
// their operands.
bool BattleProc::runScriptStateCall(BattleScriptCall& call) {
    BattleCharWork* acting = fighterOf(call.acting);
    switch (call.sub) {
        case kCreateTemp:
            if (tempChars != nullptr && acting != nullptr) {
                TempChar::create(*tempChars, acting, static_cast<std::int16_t>(call.integer(0)),
                               static_cast<std::uint16_t>(call.integer(1)), call.text(0), call.text(1));
            }
            return true;
        case kDeleteTemp: {
            // Slots 0 to 9, or every slot; others delete nothing.
            const std::int32_t slot = call.integer(0);
            if (tempChars != nullptr && (slot == 0xFFFF || slot < static_cast<std::int32_t>(TempCharHolder::kSlots))) {
                // The script's 0xFFFF arrives as 65535, not as -1, so it is turned into the -1
                // that asks for every slot.
                TempChar::release(*tempChars, slot == 0xFFFF ? -1 : slot);
            }
            return true;
        }
        case kCreateFollow:
            if (acting != nullptr) {
                acting->createFollowChar(static_cast<std::uint16_t>(call.integer(0)), call.number(0),
                                         call.number(1) * kDegrees);
            }
            return true;
        case kFollowShow:
        case kFollowHide:
        case kFollowPlace:
        case kFollowAppear:
        case kFollowErase:
        case kFollowFlag:
        case kFollowOffset:
            // One check serves all seven follower commands; the offset command below uses the
            // follower directly and relies on it.
            if (acting == nullptr || acting->follower == nullptr) {
                return true;
            }
            switch (call.sub) {
                case kFollowShow: acting->showFollower(); break;
                case kFollowHide: acting->hideFollower(); break;
                case kFollowPlace: acting->placeFollower(); break;
                case kFollowAppear: acting->appearFollower(); break;
                case kFollowErase: acting->eraseFollower(); break;
                case kFollowFlag: acting->setFollowing(call.integer(0) != 0); break;
                // The outer case labels let just the follower commands in, so the default here can
                // only be kFollowOffset. A new follower command needs its own case, or it would
                // set the offset.
                default: acting->follower->setFollowOffset(call.number(0), call.number(1) * kDegrees); break;
            }
            return true;
        case kGetStateByte2:
            if (acting != nullptr) {
                call.result = acting->scriptValues.stateBytes[1];
            }
            return true;
        case kGetOwnerBit:
            if (acting != nullptr) {
                // Operand 0 picks the bit: 0 asks for bit 7, any other value for bit 6. Owner
                // flags of 0x80 therefore answer 1 to operand 0 and 0 to operand 1.
                call.result = bit(acting->getOwnerEntry()->ownerFlags, call.integer(0) == 0 ? 7 : 6) ? 1 : 0;
            }
            return true;
        default: break;
    }
    // This switch just lists the sub-commands that the last switch carries out. A new one has to
    // be added to both: missing here it is refused, missing there it is accepted without effect.
    BattleCharWork* fighter = scriptFighter(call, 0);
    switch (call.sub) {
        case kSetFlags:
        case kClearFlags:
        case kGetFlags:
        case kSetWork:
        case kGetWork:
        case kGetStateByte:
        case kSetRecordFlag:
        case kClearRecordFlag:
        case kSetStatus:
        case kGetStatus:
        case kSetWork32:
        case kAddId:
        case kClearIds:
        case kSetWork16a:
        case kSetWork16b:
        case kIsModel:
        case kSetRobotValues:
        case kHasId: break;
        case kAddId2:
        case kRemoveId2:
            // The mode comes first: the character is the second operand
            // kind but the first character.
            break;
        default: return false;
    }
    // The sub-command is known by now, so a fighter that is not found counts as handled, and
    // call.result stays as it came in.
    if (fighter == nullptr) {
        return true;
    }
    BattleScriptValues& values = fighter->scriptValues;
    // Read for every sub-command, but used just by the two that set and clear state flags, which
    // need all 32 bits unsigned.
    const auto word = static_cast<std::uint32_t>(call.integer(0));
    switch (call.sub) {
        case kSetFlags: fighter->setStateFlags(word); break;
        case kClearFlags: fighter->clearStateFlags(word); break;
        case kGetFlags: call.result = static_cast<std::int32_t>(fighter->stateFlags); break;
        case kSetWork:
            if (call.integer(0) == 2) {
                // Work value 2 keeps the low 16 bits only: 70000 is stored, and read back, as
                // 4464.
                values.work16 = static_cast<std::uint16_t>(call.integer(1));
            } else if (call.integer(0) < 2) {
                values.work[call.integer(0)] = call.integer(1);
            }
            break;
        case kGetWork:
            call.result = call.integer(0) == 2 ? values.work16 : call.integer(0) < 2 ? values.work[call.integer(0)] : 0;
            break;
        case kGetStateByte: call.result = values.stateBytes[0]; break;
        case kSetRecordFlag: fighter->workFlags |= kRecordBit30; break;
        case kClearRecordFlag: fighter->workFlags &= ~kRecordBit30; break;
        case kSetWork32: values.value32 = call.integer(0); break;
        // The id commands use different lists: this one fills list 0, the query kHasId searches
        // list 2, and the pair with a mode operand changes list 3. addId drops duplicates and
        // stops at 64 ids.
        case kAddId: values.addId(0, static_cast<std::uint16_t>(call.integer(0))); break;
        // Lists 0 and 1 are emptied; lists 2 and 3 keep their ids.
        case kClearIds:
            (void)values.ids[0].reset();
            (void)values.ids[1].reset();
            break;
        case kSetWork16a: values.value16[0] = static_cast<std::uint16_t>(call.integer(0)); break;
        case kSetWork16b:
            values.value16[1] = static_cast<std::uint16_t>(call.integer(0));
            values.value16[2] = static_cast<std::uint16_t>(call.integer(1));
            break;
        case kIsModel: {
            const char* name = fighter->chara != nullptr ? fighter->chara->getModelName() : nullptr;
            // The names are compared without regard to case, and a fighter without a model or
            // model name answers 0.
            call.result = name != nullptr && _stricmp(name, call.text(0)) == 0 ? 1 : 0;
            break;
        }
        case kSetRobotValues:
            // In other battles the command is accepted but the three values stay unchanged.
            if (isVardanBattle()) {
                for (std::uint32_t n = 0; n < 3; ++n) {
                    values.robotValues[n] = static_cast<std::uint16_t>(call.integer(n));
                }
            }
            break;
        case kHasId: call.result = values.hasId(2, static_cast<std::uint16_t>(call.integer(0))) ? 1 : 0; break;
        case kAddId2:
            // The operand before the id is a mode, and only mode 2 has an effect, here and in the
            // removal below.
            if (call.integer(0) == 2) {
                values.addId(3, static_cast<std::uint16_t>(call.integer(1)));
            }
            break;
        case kRemoveId2:
            if (call.integer(0) == 2) {
                values.removeId(3, static_cast<std::uint16_t>(call.integer(1)));
            }
            break;
        case kSetStatus: scriptSetStatus(*fighter, call.integer(0), call.integer(1)); break;
        case kGetStatus: call.result = scriptGetStatus(*fighter, call.integer(0)); break;
        default: break;
    }
    return true;
}

void BattleProc::scriptSetStatus(BattleCharWork& fighter, std::int32_t kind, std::int32_t value) {
    // A reference to the fighter's own status, so the level written below takes effect directly.
    // HP, EP and CP are changed through the fighter's methods instead.
    KX3App::CharacterStatus& status = fighter.getStatus();
    switch (kind) {
        case 0:
        case 20:
            // The target value is turned into an amount to subtract. With 300 of 1000 HP and 50
            // percent asked for, the target is 500 and subHP receives -200; a target of 100 gives
            // 200. EP and CP work the same way.
            fighter.subHP(static_cast<std::int32_t>(status.hp - poolValue(kind == 0, value, status.maxHp)));
            break;
        case 1:
        case 21: fighter.subEP(static_cast<std::int32_t>(status.ep - poolValue(kind == 1, value, status.maxEp))); break;
        case 2:
        case 22: fighter.subCP(static_cast<std::int32_t>(status.cp - poolValue(kind == 2, value, status.maxCp))); break;
        case 3:
        // Here the value is itself the amount to take off, not a target, and both kinds do the
        // same.
        case 23: (void)fighter.subBreakGauge(value, false); break;
        case 9: fighter.setOwnerFlags(static_cast<std::uint32_t>(value)); break;
        case 13:
            // Work flag 0x8 is raised together with the level, marking that a script has set it.
            fighter.workFlags |= kLevelSet;
            status.level = static_cast<std::uint16_t>(value);
            break;
        // The scale comes in thousandths: 1500 gives 1.5.
        case 40: fighter.moveScale = static_cast<float>(value) / 1000.0f; break;
        default:
            // Extra values and unknown kinds return from here, so they never reach the meter
            // refresh.
            if (kind >= kFirstExtra && kind <= kLastExtra) {
                fighter.scriptValues.extra[kind - kFirstExtra] = value;
            }
            return;
    }
    // The remainder brings both families to one gauge number: kind 2 and kind 22 both refresh
    // gauge 2. Kinds 3, 9, 13 and 23 leave a remainder above 2 and refresh nothing.
    if (miniMeters != nullptr && kind % 20 <= 2) {
        miniMeters->refreshGauge(&fighter, kind % 20, 0);
    }
}

// Works on a filled-in copy of the status, so reading changes nothing on the fighter. Kinds
// without a case, such as 3 and 23, answer 0.
std::int32_t BattleProc::scriptGetStatus(const BattleCharWork& fighter, std::int32_t kind) const {
    KX3App::CharacterStatus status;
    fighter.getBattleStatus(status);
    // Without battle magic there is no action, and kinds 10 and 11 then answer 0.
    const MagicData* action = fighter.magicWork != nullptr ? &fighter.magicWork->action : nullptr;
    switch (kind) {
        case 0: return percentOf(status.hp, status.maxHp);
        case 1: return percentOf(status.ep, status.maxEp);
        case 2: return percentOf(status.cp, status.maxCp);
        case 20: return status.hp;
        case 21: return status.ep;
        case 22: return status.cp;
        case 6: return fighter.getCharId();
        case 7: return fighter.isLowHp() ? 1 : 0;
        case 9: return static_cast<std::int32_t>(fighter.getOwnerEntry()->ownerFlags);
        case 10: return action != nullptr ? action->category : 0;
        case 11: return action != nullptr ? action->id : 0;
        case 13: return status.level;
        case 14: return bit(fighter.workFlags, 15) ? 1 : 0;
        case 17: return bit(fighter.workFlags, 6) ? 1 : 0;
        case 18: return bit(fighter.workFlags, 26) ? 1 : 0;
        case 25: return bit(fighter.workFlags, 19) ? 1 : 0;
        case 15:
            // 0xFFFF stands for no character here, and for no current entry in kind 19, since 0
            // could be taken for an id.
            return fighter.aiWork != nullptr && fighter.aiWork->source != nullptr ? fighter.aiWork->source->getCharId()
                                                                                  : 0xFFFF;
        case 19:
            return fighter.aiWork != nullptr && fighter.aiWork->current != nullptr ? fighter.aiWork->current->data.id
                                                                                   : 0xFFFF;
        // This is the full move speed in thousandths, not the scale that kind 40 sets. A base
        // scale of 1, a speed of 4 and a set value of 1500 read back as 6000.
        case 40: return static_cast<std::int32_t>(std::trunc(fighter.baseScale * fighter.statusRow.paramFloat(StatusData::kMoveSpeed) * fighter.moveScale * 1000.0f));
        default:
            if (kind >= kFirstExtra && kind <= kLastExtra) {
                return fighter.scriptValues.extra[kind - kFirstExtra];
            }
            return 0;
    }
}
