// Command 158, the scene scripts' reach into the mini-games: the fishing
// spots and the fishing table, the card game's deck menu, the help menu,
// and the three blocks that forward to the mech battle (20-49), the stage
// shooter (50-88) and mini-game 13 (90-99). Every operand of a sub-command
// is read before anything is tested; a wait reads them all again next frame.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/camp/field_menus.h"
#include "game/minigames/mg08_select_menu.h"
#include "game/minigames/minigame_script_sides.h"
#include "game/minigames/tables/fish_data_table.h"
#include "game/script/command_support.h"
#include "game/script/script_world.h"
#include "game/script/support_routines.h"
#include "game/tables/notebook_collection_tables.h"

namespace ScriptCommands {

namespace {
// A namespace of its own: the other command files of the batch have their
// own operand readers.
namespace minigame_cmd {

// The longest operand list, that of shooter sub-command 58, fills all ten. A longer one needs this
// raised, because readOperands wraps around instead of failing.
constexpr std::uint32_t kMaxWords = 10;
// Mech selector 5 uses all four. Sub-command 58 has eight floats and carries them as words for
// that reason.
constexpr std::uint32_t kMaxFloats = 4;

// Words and floats are numbered apart, each in reading order. For "ccdfd" the two references land
// in v[0] and v[1], the first d in v[2], the float in f[0] and the last d in v[3].
struct Operands {
    std::uint32_t v[kMaxWords] = {};
    float f[kMaxFloats] = {};
    // Starts as an empty text instead of null, so an operation that is handed s gets a valid
    // pointer even when no text was read.
    const char* s = "";
};

// One letter an operand: b u8, w u16, c a character reference (u16), d u32,
// f f32, s an inline string, t a typed operand read as a float.
void readOperands(KX3Script& script, ScriptThread& thread, std::uint32_t& pos, const char* spec, Operands& op) {
    std::uint32_t nv = 0;
    std::uint32_t nf = 0;
    for (const char* k = spec; *k != '\0'; ++k) {
        switch (*k) {
            // The remainder keeps the index inside the array: an eleventh word would land in v[0]
            // again. The float slots wrap in the same way after four.
            case 'b': op.v[nv++ % kMaxWords] = thread.readCode<std::uint8_t>(pos); break;
            case 'w': case 'c': op.v[nv++ % kMaxWords] = thread.readCode<std::uint16_t>(pos); break;
            case 'd': op.v[nv++ % kMaxWords] = thread.readCode<std::uint32_t>(pos); break;
            case 'f': op.f[nf++ % kMaxFloats] = thread.readCode<float>(pos); break;
            case 't': op.f[nf++ % kMaxFloats] = typedFloat(script, thread, pos); break;
            case 's': op.s = thread.readCodeString(pos); break;
            default: break;
        }
    }
}

// The list must match what the script holds byte for byte, because the next command is looked for
// where these reads end. "cffff", for instance, takes 2 + 4 * 4 = 18 bytes. One letter too many or
// too few would shift all that follows.
const char* mechOperands(std::uint8_t selector) {
    switch (selector) {
        case 1: return "ws";
        case 2: return "w";
        case 3: return "b";
        case 4: return "d";
        case 5: return "cffff";
        case 6: return "ccdfd";
        case 7: return "c";
        case 9: return "bc";
        case 10: return "wwddd";
        case 11: return "cw";
        case 13: return "bd";
        case 14: return "bc";
        case 15: return "b";
        case 16: return "c";
        case 17: return "cb";
        case 18: return "bd";
        case 19: return "bd";
        case 20: return "b";
        case 21: return "cbs";
        case 22: return "cd";
        case 24: return "c";
        case 25: return "cst";
        case 26: return "c";
        case 27: return "c";
        default: return "";
    }
}

// Two sub-commands do not fit a fixed list, and stageShooter handles them itself: 89, whose word
// is read there, and 52, which has a text behind "bd" for one of its operations.
const char* shooterOperands(std::uint8_t sub) {
    switch (sub) {
        case 50: case 51: return "ws";
        case 52: return "bd";
        case 53: return "bw";
        case 54: return "bd";
        case 55: return "b";
        case 56: return "cbs";
        // The eight d are the bits of floats. shooterOperation copies them back out of v[2] to
        // v[9].
        case 58: return "cwdddddddd";
        case 59: return "cb";
        case 60: case 61: return "dw";
        case 62: case 63: return "w";
        case 65: return "cwfw";
        case 66: case 67: return "cd";
        case 68: case 69: return "cw";
        case 70: return "cdw";
        case 72: case 73: return "b";
        case 74: return "cfff";
        case 75: return "c";
        case 76: return "wb";
        case 80: return "w";
        case 81: return "cdb";
        case 83: return "ff";
        case 84: case 86: return "b";
        default: return "";
    }
}

std::uint16_t u16(std::uint32_t value) { return static_cast<std::uint16_t>(value); }
std::uint8_t u8(std::uint32_t value) { return static_cast<std::uint8_t>(value); }
// Times are given in milliseconds and only the low 16 bits count: 1500 becomes 1.5 and the longest
// time is 65.535.
float seconds(std::uint32_t ms) { return static_cast<float>(u16(ms)) / 1000.0f; }

// The whole command runs again next frame.
int waitAgain(ScriptThread& thread, std::uint32_t head) {
    // Since the command starts over, whatever it did before reaching the wait is done again on
    // each try. Only work that can be repeated belongs in front of a wait.
    thread.m_codeOffset = head;
    return 0;
}

// A script character reference as the id of the character it resolves to
// (false: none).
bool characterId(KX3Script& script, ScriptThread& thread, std::uint32_t reference, std::uint16_t& id) {
    // On false, id keeps the value it had. Callers must test the answer or put a value of their
    // own in its place.
    ScriptCharacter* character = resolveChara(script, thread, u16(reference));
    if (character == nullptr) {
        return false;
    }
    id = character->getId();
    return true;
}

// The mech battle's state requests (selector 15). True while the command
// waits.
bool stateRequestWaits(MiniGame14Script& game, std::uint8_t request) {
    // Called again on each try while the command waits, and it keeps nothing of its own: the
    // game's state and step counter alone tell how far the request has come.
    const std::int32_t state = game.getState();
    const bool done = game.getStepCounter() == MiniGame14Script::kStepDone;
    // The -1 never takes part in the comparison at the end, because each request without a target
    // returns inside the switch.
    std::int32_t target = -1;
    switch (request) {
        case 0: target = 8; break;
        case 1:
            // Request 1 asks for state 9 and does not wait for it. If the game is there already,
            // nothing is asked again.
            if (state != 9) {
                game.setNextState(9);
            }
            return false;
        case 2: target = 2; break;
        case 3:
            // Request 3 leads out of state 2. While the game is in 2 it is sent on to 4; in any
            // other state the wait lasts until that state's steps are done.
            if (state != 2) {
                return !done;
            }
            game.setNextState(4);
            return true;
        // Request 4 changes nothing and only waits until the game is in state 0.
        case 4: return state != 0;
        case 5: target = 3; break;
        default: return false;
    }
    // Take request 0 with the game in state 5: the first try asks for state 8 and waits, later
    // ones wait while state 8 is still working, and the one that finds kStepDone lets the script
    // go on.
    if (state == target) {
        return !done;
    }
    game.setNextState(target);
    return true;
}

// Carries one run of the command. It is built, run once and dropped within one call, so nothing
// survives a wait here. m_pos moves on with each operand, while m_head keeps the start for
// waitAgain.
class MinigameCommand {
public:
    MinigameCommand(KX3Script& script, ScriptThread& thread, std::uint32_t head, std::uint32_t pos, KX3App* app)
        : m_script(script), m_thread(thread), m_head(head), m_pos(pos), m_app(app) {}

    // The ranges are tested first. All of 20 to 49 mean the same thing, as mechBattle is not told
    // the number and reads a selector byte of its own.
    int run(std::uint8_t sub) {
        if (sub >= 20 && sub <= 49) {
            return mechBattle();
        }
        if (sub >= 50 && sub <= 89) {
            return stageShooter(sub);
        }
        switch (sub) {
            case 0: case 1: fishingSpots(sub == 1); break;
            case 2: partyFishes(); break;
            case 15: case 16: case 17: case 18: case 19: return menus(sub);
            default:
                if (sub >= 90 && sub <= 99) {
                    MiniGame13Script* game = m_app != nullptr ? m_app->getMinigameMgr().getGame13Script() : nullptr;
                    // Only 90 acts. 91 to 99 end quietly here instead of reaching the message
                    // below.
                    if (sub == 90 && game != nullptr) {
                        game->putOnEyewear();
                    }
                    break;
                }
                frameworkLog(6, "%s(%d): minigame_cmd %d is not supported\n", m_thread.scriptNameForMessages(),
                             static_cast<int>(m_thread.m_line), sub);
                break;
        }
        return next(m_thread, m_pos);
    }

private:
    // Sub-commands 0 and 1: every spot's bite counter back to 999, for 0
    // only where the spot has no row or its row's flag value is set; 1 also
    // empties every landed count.
    void fishingSpots(bool all) {
        KX3App::SaveAreas* areas = m_app != nullptr ? m_app->getSaveAreas() : nullptr;
        if (areas == nullptr) {
            return;
        }
        const FishPointDataTable* points = m_app->getTables().fishPointData;
        for (std::uint32_t spot = 0; spot < KX3App::SaveAreas::kFishSpotCount; ++spot) {
            // The spots lie one after another in a plain byte area, so record n starts
            // kFishSpotCounter-independent at kFishSpotsByte + n * kFishSpotSize.
            std::uint8_t* record = areas->applicationTables + KX3App::SaveAreas::kFishSpotsByte +
                                   spot * KX3App::SaveAreas::kFishSpotSize;
            const FishPointDataTable::FishPointData* row =
                points != nullptr ? points->find(static_cast<std::uint16_t>(spot)) : nullptr;
            // Without the table, row is null for each spot, so sub-command 0 then resets all the
            // counters just as 1 does.
            if (all || row == nullptr || row->value3 != 0) {
                const std::uint16_t counter = 999;
                // Copied as bytes because record is a byte pointer, with no promise that a 16-bit
                // value may be written there directly.
                std::memcpy(record + KX3App::SaveAreas::kFishSpotCounter, &counter, sizeof counter);
            }
            if (all) {
                std::memset(record + KX3App::SaveAreas::kFishSpotLanded, 0, sizeof(std::uint32_t));
            }
        }
    }

    // Sub-command 2: 1 when a party member has a fisher row, in the running
    // fishing game's table or else in one made for the question.
    void partyFishes() {
        // The answer starts as no, so each early return below already leaves a valid result.
        m_script.m_intResult = 0;
        if (m_app == nullptr) {
            return;
        }
        // A table from the running game is only borrowed. own remembers the one made here, so that
        // just that one is deleted at the end; when the table was borrowed, own is null and delete
        // does nothing.
        const FishDataTable* table = m_app->getMinigameMgr().getFishTable();
        FishDataTable* own = nullptr;
        if (table == nullptr) {
            own = new FishDataTable();
            if (own == nullptr) {
                return;
            }
            table = own;
        }
        const CharacterList& party = m_app->getPartyList();
        for (std::uint32_t n = 0; n < party.m_count; ++n) {
            // One fisher is enough, so the search stops at the first member found.
            if (table->findChr(party.m_ids[n]) != nullptr) {
                m_script.m_intResult = 1;
                break;
            }
        }
        delete own;
    }

    // Sub-commands 15-19: the deck menu, the card game's talk and the help menu.
    int menus(std::uint8_t sub) {
        Operands op;
        // 16 and 19 have no operands and get the empty list, which reads nothing.
        readOperands(m_script, m_thread, m_pos, sub == 15 ? "b" : sub == 17 ? "cb" : sub == 18 ? "bb" : "", op);
        ScriptFieldMap* field = getFieldMap();
        if (m_thread.m_codeFault || m_app == nullptr) {
            return next(m_thread, m_pos);
        }
        Mg08SelectMenu* deck = field != nullptr ? field->getDeckSelectMenu() : nullptr;
        switch (sub) {
            case 15:
                if (deck != nullptr) {
                    // The hold goes on together with the menu and comes off in sub-command 16, so
                    // a script that opens the deck menu needs both.
                    setMenuHold(*m_app, true);
                    deck->mode = op.v[0];
                    deck->open();
                }
                break;
            case 16:
                if (deck == nullptr) {
                    break;
                }
                // The hold is released only after the menu has closed. Without a deck menu there
                // is neither a wait nor a release.
                if (deck->isOpen()) {
                    return waitAgain(m_thread, m_head);
                }
                if (m_script.m_eventMode != 0) {
                    setMenuHold(*m_app, false);
                }
                break;
            case 17:
                if (ScriptCharacter* character = resolveChara(m_script, m_thread, u16(op.v[0]))) {
                    character->selectCardGameTalkFunction(op.v[1] != 0);
                }
                break;
            case 18:
                // Without a deck menu there is nothing to preset.
                if (deck != nullptr) {
                    deck->presetSlot = u8(op.v[0]);
                    deck->presetId = u8(op.v[1]);
                }
                break;
            default:
                // run() sends only 15 to 19 here, so this branch means 19.
                if (HelpMenu* help = field != nullptr ? field->getHelpMenu() : nullptr) {
                    setMenuHold(*m_app, true);
                    (void)help->open(true, 2);
                }
                break;
        }
        return next(m_thread, m_pos);
    }

    // A unit named by a character reference: false when the character or
    // its unit is missing.
    bool unit(MiniGame14Script& game, std::uint32_t reference, std::uint16_t& id) {
        // id may have been written even when the answer is false: the character exists, but the
        // game has no unit for it.
        return characterId(m_script, m_thread, reference, id) && game.hasUnit(id);
    }

    // The operands are read before the game is looked up. Outside the mech battle the script thus
    // passes over the whole command and leaves a message, instead of stopping in the middle of it.
    int mechBattle() {
        const std::uint8_t selector = m_thread.readCode<std::uint8_t>(m_pos);
        Operands op;
        readOperands(m_script, m_thread, m_pos, mechOperands(selector), op);
        if (m_thread.m_codeFault) {
            return next(m_thread, m_pos);
        }
        MiniGame14Script* game = m_app != nullptr ? m_app->getMinigameMgr().getGame14Script() : nullptr;
        if (game == nullptr) {
            frameworkLog(6, "%s(%d): this script command is only on minigame14\n", m_thread.scriptNameForMessages(),
                         static_cast<int>(m_thread.m_line));
            return next(m_thread, m_pos);
        }
        return mechOperation(*game, selector, op);
    }

    // op is filled as mechOperands describes the selector, so a case may use only the slots its
    // own list fills. A change in one of the two places needs the other to follow.
    int mechOperation(MiniGame14Script& game, std::uint8_t selector, const Operands& op) {
        // Bound to m_intResult itself: an assignment reaches the script at once, and a case that
        // assigns nothing leaves the previous result standing.
        std::int32_t& result = m_script.m_intResult;
        std::uint16_t a = 0;
        std::uint16_t b = 0;
        switch (selector) {
            case 1: game.createChr(u16(op.v[0]), op.s); break;
            case 2: game.scriptOp2(u16(op.v[0])); break;
            case 3:
                // Selectors 3 and 4 have no reference among their operands. They use 0xFFFE, which
                // msg_show too takes as the thread's own character.
                if (unit(game, 0xFFFE, a)) {
                    game.scriptOp3(a, op.v[0] != 0);
                }
                break;
            case 4:
                if (unit(game, 0xFFFE, a)) {
                    game.scriptOp4(a, static_cast<std::int32_t>(op.v[0]));
                }
                break;
            case 5:
                if (unit(game, op.v[0], a)) {
                    game.scriptOp5(a, op.f[0], op.f[1], op.f[2], op.f[3]);
                }
                break;
            case 6:
                // The first reference needs a unit in the battle, the second only has to be a
                // character. If either fails, the operation is left out.
                if (unit(game, op.v[0], a) && characterId(m_script, m_thread, op.v[1], b)) {
                    game.scriptOp6(a, b, op.v[2], op.f[0], op.v[3]);
                }
                break;
            case 7:
                // True from the game means not finished yet. Without a unit there is nothing to
                // wait for and the script goes on.
                if (unit(game, op.v[0], a) && game.scriptOp7(a)) {
                    return waitAgain(m_thread, m_head);
                }
                break;
            // The list is "bc", so the byte comes first and the reference sits in v[1]. A missing
            // unit answers 0.
            case 9: result = unit(game, op.v[1], a) ? game.scriptOp9(a, u8(op.v[0])) : 0; break;
            case 11:
                if (unit(game, op.v[0], a)) {
                    game.setEffectData(a, u16(op.v[1]));
                }
                break;
            case 13:
                // The first operand chooses a further operation. All but 4 answer through result;
                // 4 is a wait and leaves the previous result alone.
                switch (op.v[0]) {
                    case 0: result = game.scriptOp13(op.v[1]); break;
                    case 1: result = game.getFirstCounter(); break;
                    case 2: result = game.scriptOp13b(op.v[1]); break;
                    case 3: result = game.getSecondCounter(); break;
                    case 4:
                        if (game.mg14_wait_stage_phase(op.v[1])) {
                            return waitAgain(m_thread, m_head);
                        }
                        break;
                    case 5: result = game.scriptOp13c(op.v[1]); break;
                    default: break;
                }
                break;
            case 14:
                // Any character may pose on a monitor; none empties it.
                game.scriptOp14(u8(op.v[0]), characterId(m_script, m_thread, op.v[1], a) ? a : u16(0xFFFF));
                break;
            case 15:
                if (stateRequestWaits(game, u8(op.v[0]))) {
                    return waitAgain(m_thread, m_head);
                }
                break;
            case 16:
                if (unit(game, op.v[0], a)) {
                    game.scriptOp16(a);
                }
                break;
            case 17:
                // The two ways to fail differ here and must stay apart: no character at all means
                // every unit, while a character without a unit means none.
                if (!characterId(m_script, m_thread, op.v[0], a)) {
                    game.scriptOp17(MiniGame14Script::kEveryUnit, op.v[1] != 0);
                } else if (game.hasUnit(a)) {
                    game.scriptOp17(a, op.v[1] != 0);
                }
                break;
            case 19:
                if (op.v[0] == 0) {
                    game.playAlert(op.v[1]);
                } else if (op.v[0] == 1) {
                    game.stopAlert(static_cast<std::int32_t>(op.v[1]));
                }
                break;
            case 20: game.scriptOp20(u8(op.v[0])); break;
            case 21:
                // The function acts for the character, or for none.
                game.mg14_execute(characterId(m_script, m_thread, op.v[0], a) ? a : u16(0xFFFF), u8(op.v[1]), op.s);
                break;
            case 22:
                // The character is a pilot's speaker, not a mech.
                if (characterId(m_script, m_thread, op.v[0], a)) {
                    game.scriptOp22(a, op.v[1]);
                }
                break;
            case 23:
                // The state is set first because the game belongs to the manager that is told to
                // end; it is not used after that call.
                game.setNextState(15);
                m_app->getMinigameMgr().end(false);
                break;
            case 24: result = unit(game, op.v[0], a) ? game.scriptOp24(a) : 0; break;
            case 25: result = unit(game, op.v[0], a) ? game.scriptOp25(a, op.s, op.f[0]) : 0; break;
            case 26:
                // No character at all is a shot that always works.
                if (!characterId(m_script, m_thread, op.v[0], a)) {
                    result = 1;
                } else {
                    // A character that exists but has no mech answers 0, unlike the missing
                    // character above.
                    result = game.hasUnit(a) ? game.scriptOp26(a) : 0;
                }
                break;
            // A missing unit answers 1 here, the opposite of selectors 9, 24 and 25.
            case 27: result = unit(game, op.v[0], a) ? game.scriptOp27(a) : 1; break;
            default: break;
        }
        return next(m_thread, m_pos);
    }

    int stageShooter(std::uint8_t sub) {
        Operands op;
        if (sub == 89) {
            op.v[0] = m_thread.readCode<std::uint32_t>(m_pos);
        } else {
            readOperands(m_script, m_thread, m_pos, shooterOperands(sub), op);
        }
        // Only operation 5 is followed by a text. That is known once v[0] has been read, so the
        // fixed operand list cannot express it and the text is read here.
        if (sub == 52 && op.v[0] == 5) {
            op.s = m_thread.readCodeString(m_pos);
        }
        if (m_thread.m_codeFault || m_app == nullptr) {
            return next(m_thread, m_pos);
        }
        MiniGame16Script* game = m_app->getMinigameMgr().getGame16Script();
        // 57 and 89 work without a running shooter.
        if (sub == 57) {
            m_app->getMinigameMgr().end(false);
            return next(m_thread, m_pos);
        }
        if (sub == 89) {
            const auto time = static_cast<std::int32_t>(op.v[0]);
            // The time goes to the game when one is running and to the field when there is one;
            // neither depends on the other.
            if (game != nullptr) {
                game->setTimeOfDay(time);
            }
            if (ScriptFieldMap* field = getFieldMap(); field != nullptr) {
                field->changeTimeType(time, 1);
            }
            return next(m_thread, m_pos);
        }
        // Outside the shooter the operands have been read and the script passes on, without the
        // message mechBattle would leave.
        if (game == nullptr) {
            return next(m_thread, m_pos);
        }
        return shooterOperation(*game, sub, op);
    }

    // The field character id of a script character reference; 0xFFFF when
    // it names none.
    std::uint16_t shooterCharacter(std::uint32_t reference) {
        std::uint16_t id = MiniGame16Script::kNoCharacter;
        return characterId(m_script, m_thread, reference, id) ? id : MiniGame16Script::kNoCharacter;
    }

    int shooterOperation(MiniGame16Script& game, std::uint8_t sub, const Operands& op) {
        std::int32_t& result = m_script.m_intResult;
        // Words are read unsigned; this gives back the sign, so 0xFFFFFFFF becomes -1.
        const auto signedWord = [](std::uint32_t v) { return static_cast<std::int32_t>(v); };
        switch (sub) {
            case 50: game.scriptOp50(u16(op.v[0]), op.s); break;
            case 51: game.scriptOp51(u16(op.v[0]), op.s); break;
            case 52:
                // Operations 0, 1 and 4 answer with a value from the game, while 2, 5 and 6 act
                // and answer 0. Operation 3 waits for the formation and leaves the result as it
                // was.
                switch (op.v[0]) {
                    case 0: result = game.scriptOp52(signedWord(op.v[1])); break;
                    case 1: result = game.getStageValue(); break;
                    case 2:
                        game.startFormation(signedWord(op.v[1]));
                        result = 0;
                        break;
                    case 3:
                        if (game.isFormationRunning()) {
                            return waitAgain(m_thread, m_head);
                        }
                        break;
                    case 4: result = game.scriptOp52b(); break;
                    case 5:
                        game.scriptOp52c(signedWord(op.v[1]), op.s);
                        result = 0;
                        break;
                    case 6:
                        game.storeEndCode(signedWord(op.v[1]));
                        result = 0;
                        break;
                    default: break;
                }
                break;
            case 53:
                // Repeated with the same state and time on each try, until the game answers false.
                if (game.requestState(u8(op.v[0]), seconds(op.v[1]))) {
                    return waitAgain(m_thread, m_head);
                }
                break;
            case 55: game.scriptOp55(); break;
            case 56: game.execute(shooterCharacter(op.v[0]), u8(op.v[1]), op.s); break;
            case 58: {
                float values[8];
                for (int n = 0; n < 8; ++n) {
                    // The words hold float bits, so they are copied, not converted. Words 0 and 1
                    // are the character and the 16-bit operand, hence the offset of 2.
                    std::memcpy(&values[n], &op.v[2 + n], sizeof(float));
                }
                game.scriptOp58(shooterCharacter(op.v[0]), u16(op.v[1]), values);
                break;
            }
            case 59: game.scriptOp59(shooterCharacter(op.v[0]), op.v[1] != 0); break;
            case 60: game.scriptOp60(signedWord(op.v[0]), seconds(op.v[1])); break;
            case 61: game.scriptOp61(signedWord(op.v[0]), seconds(op.v[1])); break;
            case 62:
                if (game.scriptOp62(u16(op.v[0]))) {
                    return waitAgain(m_thread, m_head);
                }
                break;
            case 63: game.requestBoss(u16(op.v[0])); break;
            case 64:
                // 63 only places the request and this is its wait, so a script can do other things
                // between the two.
                if (game.bossRequested()) {
                    return waitAgain(m_thread, m_head);
                }
                break;
            case 65: game.scriptOp65(shooterCharacter(op.v[0]), u16(op.v[1]), op.f[0], seconds(op.v[2])); break;
            case 66: game.setCharacterFlags(shooterCharacter(op.v[0]), op.v[1], true); break;
            case 67: game.setCharacterFlags(shooterCharacter(op.v[0]), op.v[1], false); break;
            case 68: game.scriptOp68(shooterCharacter(op.v[0]), op.v[1] != 0); break;
            case 69: game.scriptOp69(shooterCharacter(op.v[0]), op.v[1] != 0); break;
            case 70: game.scriptOp70(shooterCharacter(op.v[0]), signedWord(op.v[1]), u16(op.v[2])); break;
            case 71: game.scriptOp71(); break;
            case 72: game.scriptOp72(op.v[0] != 0); break;
            case 73: game.setPauseAllowed(op.v[0] != 0); break;
            case 74: game.scriptOp74(shooterCharacter(op.v[0]), op.f[0], op.f[1], op.f[2]); break;
            case 75: game.scriptOp75(shooterCharacter(op.v[0])); break;
            case 76: game.setAssistAvailable(u16(op.v[0]), op.v[1] != 0); break;
            case 77: game.clearAssists(); break;
            case 78: game.scriptOp78(); break;
            case 79: game.scriptOp79(); break;
            case 80: game.setSpecialBossId(u16(op.v[0])); break;
            case 81:
                // The last operand counts as signed: 1 to 127 mean true, 0 and 128 to 255 mean
                // false.
                game.scriptOp81(shooterCharacter(op.v[0]), signedWord(op.v[1]),
                                  static_cast<std::int8_t>(op.v[2]) > 0);
                break;
            case 83: game.scriptOp83(op.f[0], op.f[1]); break;
            // Signed as in 81, so 255 is -1 and means false. Switches tested with != 0, such as
            // 86, would take it as true.
            case 84: game.showStage(static_cast<std::int8_t>(op.v[0]) > 0); break;
            case 85: game.scriptOp85(); break;
            case 86: game.setControlsActive(op.v[0] != 0); break;
            default: break;
        }
        return next(m_thread, m_pos);
    }

    KX3Script& m_script;
    ScriptThread& m_thread;
    std::uint32_t m_head;
    std::uint32_t m_pos;
    KX3App* m_app;
};

int minigameCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    // Taken before the line word is read, so that waitAgain returns to the very start of the
    // command.
    const std::uint32_t head = thread.m_codeOffset;
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t sub = thread.readCode<std::uint8_t>(pos);
    if (thread.m_codeFault) {
        return next(thread, pos);
    }
    // getApp() may give null here; the operations test it themselves, after their operands are
    // read where they have some.
    return MinigameCommand(script, thread, head, pos, getApp()).run(sub);
}

}  // namespace minigame_cmd
}  // namespace

void registerMinigameCommands(ScriptCommand* scene) { scene[158] = minigame_cmd::minigameCommand; }

}  // namespace ScriptCommands
