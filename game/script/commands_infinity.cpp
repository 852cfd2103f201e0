// Command 176, infinity: the scripts' handle on the endless dungeon. Every
// sub-command's operands are read whatever the state; the sub-commands
// answer through the integer result or wait on the field's extra screens.
#include <initializer_list>

#include "framework/core/text_helpers.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/script/command_support.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"
#include "game/script/script_world.h"
#include "game/script/support_routines.h"
#include "game/tables/lumicore_tables.h"

namespace ScriptCommands {

namespace {

// Number of the work whose value, cut to 16 bits, is the item presetParty looks up among the
// boxes.
constexpr std::uint32_t kBoxWork = 23;
// Ends a box's character list early; ids behind it are not added.
constexpr std::uint16_t kPresetEnd = 0xFFFF;

// The operands of each sub-command, read before anything acts.
struct InfinityOperands {
    // Selects the operands in readOperands and the action in infinityCommand, so the two switches
    // have to agree on what each number takes.
    std::uint8_t op = 0;
    // Operands a sub-command does not read keep their 0. This one is a yes/no switch for many
    // sub-commands but a plain number for others, such as the floor passed to warpToFloor.
    std::uint8_t byte = 0;
    std::uint8_t second = 0;
    std::uint16_t character = 0;
    std::uint32_t word = 0;
    std::int32_t typed = 0;
};

// Reads the sub-command byte, then just the operands listed for that number, moving pos past them.
// The caller hands the same pos to next(), so an operand missing here would leave pos inside this
// command's data. Returns false if the thread has a code fault.
bool readOperands(KX3Script& script, ScriptThread& thread, std::uint32_t& pos, InfinityOperands& out) {
    out.op = thread.readCode<std::uint8_t>(pos);
    switch (out.op) {
        case 4: case 10: case 12: case 18: case 25: case 29: case 30: case 33: case 37: case 40: case 46: case 47:
            out.byte = thread.readCode<std::uint8_t>(pos);
            break;
        case 11:
            out.byte = thread.readCode<std::uint8_t>(pos);
            out.second = thread.readCode<std::uint8_t>(pos);
            break;
        case 16: out.typed = typedInt(script, thread, pos); break;
        case 49: case 61: case 62: out.word = thread.readCode<std::uint32_t>(pos); break;
        case 54:
            out.word = thread.readCode<std::uint32_t>(pos);
            out.byte = thread.readCode<std::uint8_t>(pos);
            break;
        case 60:
            out.byte = thread.readCode<std::uint8_t>(pos);
            out.character = thread.readCode<std::uint16_t>(pos);
            out.second = thread.readCode<std::uint8_t>(pos);
            break;
        // Sub-commands without operands and unknown numbers take up the one byte already read.
        default: break;
    }
    return !thread.m_codeFault;
}

// The visit mark of the current floor.
std::uint16_t visitMark(const InfinityRun& run) {
    // The sum is negative for small layers and wraps into 16 bits: layer 1, floor 3 gives 13 -
    // 28000 = -27987, which becomes flag 37549. Marks are distinct only while floor stays below
    // 10; floor 10 of layer 1 would share the mark of floor 0 of layer 2.
    return static_cast<std::uint16_t>(run.layer * 10 + run.floor - 28000);
}

// Sub-commands 47 (and the other closing waits): mode 0 waits while the
// screen is open; otherwise while it is open or closing, then frees it.
bool waitClosing(ExtraMenuSet& extra, std::uint32_t kind, std::uint8_t mode) {
    // True tells the caller to return 0 and so keep waiting; false lets the script go on.
    if (extra.isOpen(kind, mode != 0)) {
        return true;
    }
    // Mode 0 skips closeScreen, so a script that still wants something from the screen, such as
    // the result read by sub-command 32, has to wait with mode 0 first and free the screen
    // afterwards.
    if (mode != 0) {
        extra.closeScreen(kind);
    }
    return false;
}

// Folds "no menus" and "no such screen" into one null, so callers need a single check.
ExtraScreenBase* screenOf(ExtraMenuSet* extra, std::uint32_t kind) {
    return extra != nullptr ? extra->getExtraScreen(kind) : nullptr;
}

// A missing lottery screen matches no state. The waits built on this, 31 and 35, therefore end at
// once instead of holding the script on a screen that is not there.
bool gachaStateIs(ExtraMenuSet* extra, std::initializer_list<std::int32_t> states) {
    const ExtraScreenBase* gacha = screenOf(extra, ExtraMenuSet::kGachaScreen);
    if (gacha == nullptr) {
        return false;
    }
    for (const std::int32_t state : states) {
        if (gacha->getGachaState() == state) {
            return true;
        }
    }
    return false;
}

// Sub-command 23: the party of the box that work 23 names (up to four
// characters), everyone down standing again at 1 HP and the links paired.
void presetParty(KX3App& app) {
    const SCraftLvTable* boxes = app.getTables().sCraftLv;
    const SCraftLvTable::SCraftLvBoxData* box =
        boxes != nullptr ? boxes->findByItem(static_cast<std::uint16_t>(app.getWork(kBoxWork))) : nullptr;
    // An unknown box or a missing table ends here, before clearParty, so the old party stays as it
    // is.
    if (box == nullptr) {
        return;
    }
    // Stored while the old party is still in place; clearParty follows directly.
    if (FieldScene* field = app.getFieldMap()) {
        field->storePlayerPosition();
    }
    app.clearParty(false);
    // Members join in the order of the box; a refused member is skipped without stopping the rest.
    for (const std::uint16_t id : box->chrIds) {
        if (id == kPresetEnd) {
            break;
        }
        (void)app.addPartyMember(id);
    }
    // Runs over all character ids below kCharacterCount, not just the new party. Only an HP of
    // exactly 0 is changed, so wounded characters keep what they have.
    for (std::uint32_t id = 0; id < KX3App::kCharacterCount; ++id) {
        KX3App::CharacterStatus* status = app.getCharacterStatus(id);
        if (status != nullptr && status->hp == 0) {
            status->hp = 1;
        }
    }
    // Linking comes last because it needs the complete new party.
    app.autoLinkMembers(true, false);
}

// Reads the operands, finds the run, then carries out one sub-command. Returning 0 means wait: pos
// is local and is not passed on, so the next attempt reads the same operands again. Leaving the
// switch by break ends in next(), which finishes the command.
int infinityCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    InfinityOperands o;
    // After a code fault the operands cannot be relied on, so nothing is carried out.
    if (!readOperands(script, thread, pos, o)) {
        return next(thread, pos);
    }
    KX3App* app = getApp();
    Infinity* mode = app != nullptr ? app->getInfinity() : nullptr;
    InfinityRun* run = mode != nullptr ? mode->getRun() : nullptr;
    // Without a run even the queries are skipped, and m_intResult keeps the value of an earlier
    // command rather than becoming 0. Past this point app, mode and run are all non-null, which
    // the cases rely on.
    if (run == nullptr) {
        return next(thread, pos);
    }
    // Unlike the run, the field map and its menus may be absent here, so each case that uses them
    // has to allow for null.
    ScriptFieldMap* field = getFieldMap();
    ExtraMenuSet* extra = field != nullptr ? field->getExtraMenus() : nullptr;
    switch (o.op) {
        case 1: mode->startDungeon(); break;
        case 2: mode->completeDungeon(); break;
        case 3: script.m_intResult = mode->isInInfinityMap() ? 1 : 0; break;
        case 4:
            mode->warpToFloor(o.byte);
            resetFieldCamera(0, 0);
            break;
        case 7: script.m_intResult = mode->isFloorGoalReached(); break;
        case 8: script.m_intResult = mode->getMarkedCellValue(); break;
        case 9: script.m_intResult = mode->isInDungeonArea() ? 1 : 0; break;
        case 10: script.m_intResult = mode->getBridgeState(o.byte); break;
        case 11: mode->setBridge(o.byte, o.second != 0); break;
        case 12:
            if (field != nullptr) {
                field->showPlaceName();
            }
            mode->announceFloor(o.byte != 0);
            break;
        case 13: mode->setFloorGoalReached(); break;
        case 14: script.m_intResult = mode->getDrawKind(); break;
        case 15: mode->giveNextLotteryResult(); break;
        case 16:
            if (ExtraScreenBase* gacha = screenOf(extra, ExtraMenuSet::kGachaScreen)) {
                gacha->setGachaValue(o.typed);
            }
            break;
        // Holds the script until the lottery screen reports its reveal as idle.
        case 17:
            if (ExtraScreenBase* gacha = screenOf(extra, ExtraMenuSet::kGachaScreen); gacha != nullptr &&
                                                                                     !gacha->isRevealIdle()) {
                return 0;
            }
            break;
        // The byte says the walls are shown.
        case 18: mode->setTrapWallsHidden(o.byte == 0); break;
        case 23: presetParty(*app); break;
        case 24: script.m_intResult = mode->isSpecialMonsterFlagSet(); break;
        case 25: script.m_intResult = mode->isLotteryAvailable(o.byte); break;
        case 26: script.m_intResult = ExtraMenuSet::hasContent(ExtraMenuSet::kTrialScreen) ? 1 : 0; break;
        // Without menus nothing is opened, and the matching wait in 28 then passes straight
        // through.
        case 27:
            if (extra != nullptr) {
                (void)extra->open(ExtraMenuSet::kTrialScreen, false, false);
            }
            break;
        // Has no mode operand; the fixed 1 waits out the closing as well and then frees the
        // screen.
        case 28:
            if (extra != nullptr && waitClosing(*extra, ExtraMenuSet::kTrialScreen, 1)) {
                return 0;
            }
            break;
        case 29:
            if (extra != nullptr) {
                (void)extra->open(ExtraMenuSet::kGachaScreen, o.byte != 0, false);
            }
            break;
        case 30:
            if (extra != nullptr && waitClosing(*extra, ExtraMenuSet::kGachaScreen, o.byte)) {
                return 0;
            }
            break;
        // Differs from 35 only in state 8: there 31 lets the script continue while 35 still waits.
        case 31:
            if (gachaStateIs(extra, {4, 7})) {
                return 0;
            }
            break;
        case 32: {
            const ExtraScreenBase* gacha = screenOf(extra, ExtraMenuSet::kGachaScreen);
            // A result of 0 can also mean that the screen no longer exists.
            script.m_intResult = gacha != nullptr ? gacha->getGachaResult() : 0;
            break;
        }
        case 33: mode->setSoloMode(o.byte != 0); break;
        case 34: mode->applyTrapColour(); break;
        case 35:
            if (gachaStateIs(extra, {4, 7, 8})) {
                return 0;
            }
            break;
        case 36:
            if (extra != nullptr) {
                (void)extra->open(ExtraMenuSet::kRewardScreen, false, false);
            }
            break;
        case 37:
            if (extra != nullptr && waitClosing(*extra, ExtraMenuSet::kRewardScreen, o.byte)) {
                return 0;
            }
            break;
        // With no field map a null map jump is passed on, so getEntryState still gives the answer.
        case 38: script.m_intResult = mode->getEntryState(field != nullptr ? field->getMapJump() : nullptr); break;
        case 39:
            mode->registerEntry(field != nullptr ? field->getMapJump() : nullptr,
                                field != nullptr ? field->getNoticeLog() : nullptr);
            break;
        case 40: mode->reachFloorGoal(o.byte != 0); break;
        // Waits while waitResultShown returns true; 45 does the same with waitResultClosed.
        case 41:
            if (ExtraScreenBase* menu = screenOf(extra, ExtraMenuSet::kRewardScreen);
                menu != nullptr && menu->waitResultShown()) {
                return 0;
            }
            break;
        case 42: mode->drawHillBonus(); break;
        case 43: script.m_intResult = mode->isInFixedFloorMap() ? 1 : 0; break;
        // The current layer's.
        case 44: script.m_intResult = mode->isFloorFourGenerated(-1) ? 1 : 0; break;
        case 45:
            if (ExtraScreenBase* menu = screenOf(extra, ExtraMenuSet::kRewardScreen);
                menu != nullptr && menu->waitResultClosed()) {
                return 0;
            }
            break;
        case 48: mode->hideHouseMonsters(); break;
        case 49: mode->decideMonsterHouse(o.word); break;
        // Opened only if no mission screen exists yet, so repeating the command does not open a
        // second one. The byte goes into the third argument of open(), whereas 29 passes its byte
        // as the second.
        case 46:
            if (extra != nullptr && extra->getMissionScreen() == nullptr) {
                (void)extra->open(ExtraMenuSet::kMissionScreen, false, o.byte != 0);
            }
            break;
        case 47:
            if (extra != nullptr && waitClosing(*extra, ExtraMenuSet::kMissionScreen, o.byte)) {
                return 0;
            }
            break;
        // Asks whether the current floor's mark is set, for example flag 37549 on layer 1, floor
        // 3.
        case 50: script.m_intResult = app->checkFlag(visitMark(*run)) ? 1 : 0; break;
        case 51: mode->setUpRaidParty(); break;
        case 52: mode->copyTeamToRaidList(); break;
        case 53: script.m_intResult = static_cast<std::int32_t>(mode->getRunOptions()); break;
        case 54: mode->setRunOption(o.word, o.byte != 0); break;
        case 55: mode->recordRaid(); break;
        case 56: script.m_intResult = mode->isHalfRaidDone() ? 1 : 0; break;
        case 57: mode->giveDrawnReward(); break;
        case 58: script.m_intResult = mode->isHalfRewardTaken() ? 1 : 0; break;
        case 59: mode->drawRewardForScript(); break;
        // A character that cannot be resolved leaves the formation unchanged. The first byte is
        // the yes/no argument, the second the last one.
        case 60:
            if (ScriptCharacter* chara = resolveChara(script, thread, o.character)) {
                mode->placeInFormation(o.byte != 0, chara->getId(), o.second);
            }
            break;
        case 61: mode->resetMaze(static_cast<std::int32_t>(o.word)); break;
        case 62: mode->resetStreams(static_cast<std::int32_t>(o.word)); break;
        case 63: mode->applyPlayerSetting(true); break;
        // Acts on the run's maker directly instead of going through mode.
        case 64: run->maker.resetScrambleRaid(true); break;
        // Unknown numbers do nothing and leave m_intResult alone.
        default: break;
    }
    return next(thread, pos);
}

}  // namespace

// The table passed in must have at least 177 entries.
void registerInfinityCommand(ScriptCommand* scene) { scene[176] = infinityCommand; }

}  // namespace ScriptCommands
