// The scene scripts' multi-purpose field command: treasure boxes and
// breakable objects, the event characters shown, hidden, stopped and
// flagged, map object flags and queries, ride seating, partners, field
// tuning values and the mini-game starts.
#include <cstdint>
#include <cstring>

#include "engine/physics/physics_world.h"
#include "engine/rendering/renderer/render_thread.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/objects/object_base.h"
#include "game/script/command_constants.h"
#include "game/script/script_thread.h"
#include "game/script/command_support.h"
#include "game/script/field_control_operands.h"
#include "game/script/script_text.h"
#include "game/script/script_world.h"
#include "game/script/support_routines.h"

namespace ScriptCommands {

namespace {

// The operands of each row, one letter each: b byte, w and c (a character)
// ushort, d uint, i int, f float, s string, t typed integer. Rows 49 and 79
// read their own modes.
struct Row {
    // Matched against the byte that follows the line word. A row missing from the table reads no
    // operands.
    std::uint8_t sub;
    const char* operands;
};
// Letters stand in the order the operands lie in the script's code, and each one moves the read
// position by its own size. A wrong or missing letter therefore shifts every later operand and
// also the place where the script goes on. An empty string marks a known row that takes nothing.
constexpr Row kRows[] = {
    {10, "b"}, {11, "c"}, {13, "ssww"}, {14, "b"}, {15, ""}, {16, ""}, {17, ""}, {18, ""}, {19, ""}, {20, "sswwwwww"}, {21, "s"}, {22, ""}, {23, "bd"}, {24, "cb"}, {25, "ss"}, {26, "c"}, {27, ""}, {31, ""}, {32, ""}, {33, "cf"}, {34, "c"}, {35, "wcwf"}, {36, "c"}, {37, ""}, {38, "bdis"}, {39, ""}, {41, "bc"}, {42, ""}, {43, "bsw"}, {44, "bff"}, {45, ""}, {46, ""}, {47, ""}, {48, "t"}, {52, "d"}, {53, "bcsdsss"}, {54, "b"}, {55, "cbbb"}, {56, "bd"}, {57, "c"}, {58, "cwffffb"}, {59, "bcwwbdf"}, {62, "bsd"}, {63, ""}, {64, "c"}, {65, ""}, {66, "cw"}, {67, ""}, {68, "fff"}, {69, "f"}, {70, "f"}, {71, "bc"}, {72, "cf"}, {73, "cw"}, {74, "cw"}, {75, "c"}, {76, "wwb"}, {77, "f"}, {78, "b"}, {80, "f"}, {81, "cs"}, {82, "wwb"}, {83, "c"}, {84, "cd"}, {85, ""}, {86, "c"}, {87, "b"}, {88, "csffffb"}, {89, ""}, {90, "ttb"}, {91, "f"}, {92, "f"}, {93, "cw"}, {95, "cfff"}, {96, "cf"}, {97, "www"}, {98, "s"}, {99, "sddd"}, {100, "d"}, {101, "dfffffff"}, {107, "d"}, {108, "ddd"}, {109, "d"}, {110, "d"}, {111, "ddd"}, {112, "d"}, {113, "d"}, {114, "d"}, {115, "dd"}, {116, "d"}, {121, "d"},
};
using Operands = FieldControlOperands;
// Capacity of the integer list and of the float list alike; readOperands wraps its indices on it.
constexpr std::uint32_t kMaxValues = Operands::kMaxValues;
constexpr std::uint32_t kMaxTexts = Operands::kMaxTexts;

// Linear search by row number. Null means the row is not listed, and the command then leaves the
// read position right behind the row byte.
const char* rowOperands(std::uint8_t sub) {
    for (const Row& row : kRows) {
        if (row.sub == sub) {
            return row.operands;
        }
    }
    return nullptr;
}

// Integers and floats fill their own lists in order, strings theirs.
void readOperands(KX3Script& script, ScriptThread& thread, std::uint32_t& pos, const char* spec, Operands& op) {
    // Three separate counters, so an operand's index counts only its own kind. Row 58, "cwffffb",
    // gives v[0] and v[1], then f[0] to f[3], and the last byte lands in v[2], not v[6].
    std::uint32_t nv = 0;
    std::uint32_t nf = 0;
    std::uint32_t ns = 0;
    for (const char* k = spec; *k != '\0'; ++k) {
        switch (*k) {
            // The modulo keeps the write inside the list: letters beyond the capacity would
            // overwrite the first values instead of running past the end.
            case 'b': op.v[nv++ % kMaxValues] = thread.readCode<std::uint8_t>(pos); break;
            case 'w': case 'c': op.v[nv++ % kMaxValues] = thread.readCode<std::uint16_t>(pos); break;
            // Kept as signed in the shared list; rows that need the unsigned value cast it back,
            // which restores the same 32 bits.
            case 'd': op.v[nv++ % kMaxValues] = static_cast<std::int32_t>(thread.readCode<std::uint32_t>(pos)); break;
            case 'i': op.v[nv++ % kMaxValues] = thread.readCode<std::int32_t>(pos); break;
            // A typed integer is evaluated through the script and thread rather than read as a
            // plain constant, so its value can depend on the script's state at that moment.
            case 't': op.v[nv++ % kMaxValues] = typedInt(script, thread, pos); break;
            case 'f': op.f[nf++ % kMaxValues] = thread.readCode<float>(pos); break;
            // Copied into the operand's own buffer, cut to the size of one text slot, so the rows
            // work on the copy and not on the code.
            case 's': copyBounded(op.s[ns++ % kMaxTexts], sizeof op.s[0], thread.readCodeString(pos)); break;
            default: break;
        }
    }
}

// The mode byte has already been read by the caller and is not part of these letters. Any row
// other than 49 is treated as 79, so call it for those two only. An unlisted mode reads nothing
// more.
const char* nestedOperands(std::uint8_t sub, std::uint8_t mode) {
    if (sub == 49) {
        switch (mode) {
            case 0: return "wwffbbw";
            case 1: case 2: return "w";
            default: return "";
        }
    }
    switch (mode) {
        case 0: return "bw";
        case 1: return "b";
        case 2: return "wwb";
        case 3: return "w";
        case 4: return "wwbb";
        case 10: return "wbdw";
        default: return "";
    }
}

// These rows go through minigameWaits and may hold the script for several frames. A new mini-game
// row needs its number here as well as its operands in kRows, or it falls through to the field
// rows.
bool isMinigameRow(std::uint8_t sub) { return sub == 100 || sub == 101 || (sub >= 107 && sub <= 116) || sub == 121; }

template <typename Action>
void forEventCharacters(ScriptFieldMap& field, Action action) {
    // The count is asked again on each pass and empty slots are skipped. The flag is tested just
    // before the action, so an action that changes flags affects only the character it was given.
    for (std::uint32_t n = 0; n < field.getCharacterCount(); ++n) {
        ScriptCharacter* character = field.getCharacter(n);
        if (character != nullptr && (character->getFlags() & kEventCharacter) != 0) {
            action(*character);
        }
    }
}

// set_pairgear: 0xFFFF unpairs; a missing partner is reported and still stored.
void setPairGear(ScriptFieldMap& field, ScriptCharacter& character, std::uint16_t partnerId) {
    // Unpairing clears both sides. The old partner's id has to be read before this character's own
    // entry is overwritten, since it is the only link to the other one.
    if (partnerId == 0xFFFF) {
        const std::uint16_t old = character.getGearPartner();
        if (ScriptCharacter* former = field.findChara(old, 1); former != nullptr) {
            former->setGearPartner(0xFFFF);
        } else {
            frameworkLog(2, "set_pairgear:: chrid(%d) is not created\n", old);
        }
        // Done even when the former partner was not found, so this character does not keep
        // pointing at one that is gone.
        character.setGearPartner(0xFFFF);
        return;
    }
    if (ScriptCharacter* partner = field.findChara(partnerId, 1); partner != nullptr) {
        // The link is stored on both sides: with character 5 and partner 9, 9 gets 5 here and 5
        // gets 9 below.
        partner->setGearPartner(character.getId());
    } else {
        frameworkLog(2, "set_pairgear:: chrid(%d) is not created\n", partnerId);
    }
    character.setGearPartner(partnerId);
}

// Ride seating: bike 1 the bikes' table, else the horses'.
void seatRider(KX3App& app, ScriptCharacter* character, std::uint16_t rawId, const Operands& op) {
    KX3App::SaveAreas* areas = app.getSaveAreas();
    if (areas == nullptr) {
        return;
    }
    RiderSeats& seats = areas->riderSeats;
    // Row 55 reads "cbbb": v[0] is the character, v[1] the mount, v[2] the value passed on to
    // setRidePoint and v[3] the kind of vehicle. Anything but 1 selects the horses.
    const int vehicle = op.v[3] == 1 ? RiderSeats::kBike : RiderSeats::kHorse;
    const std::uint8_t mount = static_cast<std::uint8_t>(op.v[1]);
    // Mount values 253 to 255 are commands rather than mounts; 253 leaves the seating as it is.
    if (mount == 253) {
        return;
    }
    // 254 empties the whole table of this vehicle kind: four rows for horses, three for bikes.
    // Each occupant is removed by id, and -1 marks a seat nobody holds.
    if (mount == 254) {
        for (int row = 0; row < (vehicle == RiderSeats::kHorse ? 4 : 3); ++row) {
            for (int seat = 0; seat < RiderSeats::kSeatsPerRow; ++seat) {
                const std::int16_t id = seats.getSeat(vehicle, row, seat);
                if (id != -1) {
                    seats.removeFrom(id, vehicle);
                }
            }
        }
        return;
    }
    // 255 takes one rider off. It works on the id as written in the script, so it does not need
    // the character to exist, which is why it comes before the null test.
    if (mount == 255) {
        seats.removeFrom(static_cast<std::int16_t>(rawId), vehicle);
        return;
    }
    if (character == nullptr) {
        return;
    }
    // Taken out of the old place first, so that a rider who changes mounts is not listed twice.
    // The resolved character's id is used here because the written one may be a special value such
    // as 0xFFFE.
    seats.removeFrom(static_cast<std::int16_t>(character->getId()), vehicle);
    seats.setRidePoint(static_cast<std::int16_t>(character->getId()), mount, op.v[2], vehicle);
}

// The field's event effect: mode 0 plays an application extra slot's data
// (64-183 only; another slot plays nothing), any other mode stops it at once.
// Every event of the id range that the field's table holds counts as ended:
// both of its end flags are set. Ids are 16-bit, so the range is cut there.
void markEventsEnded(KX3App& app, ScriptFieldMap& field, std::int32_t from, std::int32_t to) {
    // The counter stays 32 bits wide so that it can step past 32767 and end the loop; a 16-bit one
    // would wrap around. A range of -40000 to 5 runs from -32768 to 5, and one whose start lies
    // above its end does nothing.
    const std::int32_t first = from < INT16_MIN ? INT16_MIN : from;
    const std::int32_t last = to > INT16_MAX ? INT16_MAX : to;
    for (std::int32_t id = first; id <= last; ++id) {
        std::uint16_t flags[2] = {};
        // Gaps in the range are normal: an id the table does not hold is passed over.
        if (!field.getEventEndFlags(static_cast<std::int16_t>(id), flags)) {
            continue;
        }
        for (const std::uint16_t flag : flags) {
            // Flag number 0 means the event has no such flag, so it must not be set.
            if (flag != 0) {
                app.setFlag(flag);
            }
        }
    }
}

void eventEffect(ScriptFieldMap& field, std::int32_t mode, std::uint32_t slot) {
    // The slot matters only for playing; a stop ignores it.
    if (mode != 0) {
        field.stopScriptEffect();
    } else {
        field.playScriptEffect(static_cast<std::int32_t>(slot));
    }
}

// Rows that need the field; false when the row is not one of them.
bool fieldRow(KX3Script& script, ScriptThread& thread, ScriptFieldMap& field, std::uint8_t sub, Operands& op) {
    // Resolves integer operand n as a character id, seen from the running thread. The result may
    // be null, so each row tests it or hands it to a call that is followed by a test.
    auto chr = [&](std::uint32_t n) { return script.resolveChara(static_cast<std::uint16_t>(op.v[n]), &thread, 0); };
    switch (sub) {
        case 13: field.setTreasureBox(op.s[0], op.s[1], static_cast<std::uint16_t>(op.v[0]), op.v[1]); return true;
        case 14: script.m_intResult = field.openTreasureAtLookPoint(op.v[0] != 0); return true;
        case 15: field.closeTreasureAtLookPoint(); return true;
        case 16: case 17: {
            ScriptCharacter* player = field.getPlayerChara();
            for (std::uint32_t n = 0; n < field.getCharacterCount(); ++n) {
                ScriptCharacter* character = field.getCharacter(n);
                // Left alone are the player, the event characters and those with flag 0x1. Rows 16
                // and 17 share this test, so 17 brings back the characters 16 hid as long as their
                // flags have not changed in between.
                if (character == nullptr || character == player || (character->getFlags() & (0x1 | kEventCharacter)) != 0) {
                    continue;
                }
                if (sub == 16) {
                    // Collision goes together with the meshes; otherwise the hidden characters
                    // would still block the way.
                    character->disableCollision();
                    character->hideAllMeshes();
                } else {
                    character->enableCollision();
                    character->showAllMeshes();
                }
            }
            return true;
        }
        case 18:
            for (std::uint32_t n = 0; n < field.getCharacterCount(); ++n) {
                if (ScriptCharacter* character = field.getCharacter(n); character != nullptr) {
                    // endMove is called only for a move in progress, while the thread stop below
                    // is asked of every character, moving or not.
                    if (character->isMoveRunning()) {
                        character->endMove();
                    }
                    character->stopThread(4);
                }
            }
            return true;
        case 20:
            // The whole integer list is handed over; the six words of the row fill v[0] to v[5].
            field.setBreakObject(op.s[0], op.s[1], op.v);
            return true;
        case 21:
            // When the object is not found the script's result keeps its former value, so a script
            // cannot read 0 as "missing".
            if (std::int32_t state = 0; field.getMapObjectState(op.s[0], &state)) {
                script.m_intResult = state;
            }
            return true;
        case 22:
            // Runs from the last character to the first because each one is released on the way:
            // if the list closes up behind a release, the entries still to be visited keep their
            // index.
            for (std::uint32_t n = field.getCharacterCount(); n-- > 0;) {
                if (ScriptCharacter* character = field.getCharacter(n); character != nullptr) {
                    if (character->isMoveRunning()) {
                        character->endMove();
                    }
                    character->stopThread(4);
                    // Released last, after its move and thread have been stopped, since the
                    // pointer must not be used afterwards.
                    field.releaseCharacter(character->getId());
                }
            }
            return true;
        case 25: field.addObjectLookPoint(op.s[0], op.s[1]); return true;
        case 11: case 64: {
            // The costume flags first: the equipment models follow them.
            if (KX3App* app = getApp(); app != nullptr) {
                // Row 11 clears both flags and row 64 sets only 809, leaving 808 as it was. The
                // flags change even when the character is not found.
                if (sub == 11) {
                    app->resetFlag(808);
                    app->resetFlag(809);
                } else {
                    app->setFlag(809);
                }
            }
            if (ScriptCharacter* character = chr(0); character != nullptr) {
                field.updateAttachedEquip(character);
            }
            return true;
        }
        case 45: case 46: {
            KX3App* app = getApp();
            KX3Script* system = app != nullptr ? app->getSystemScript() : nullptr;
            if (system != nullptr) {
                // The function belongs to the system script and runs once for each event
                // character, with the character's id as its argument. Without a system script the
                // row does nothing.
                const char* function = sub == 45 ? "FC_chr_exit" : "FC_chr_exit_tk";
                forEventCharacters(field, [&](ScriptCharacter& c) { (void)runScriptFunction(system, function, c.getId()); });
            }
            return true;
        }
        case 31: {
            // 0 is also the answer when there is no player object or no target, so the script
            // cannot tell that from standing right on the target.
            script.m_intResult = 0;
            float target[3] = {};
            const ObjectBase* player = field.getCharaObject(field.getPlayerChara());
            if (player != nullptr && field.getTargetObjectPosition(target)) {
                const Zizuz::Math::Vector3 apart = player->getPosition() - Zizuz::Math::Vector3(target[0], target[1], target[2]);
                // The script's result is an integer, so the distance goes through the same
                // fixed-point conversion as the positions of row 99.
                script.m_intResult = thousandths(Zizuz::Math::length(apart));
            }
            return true;
        }
        case 72:
            if (ObjectBase* object = field.getCharaObject(chr(0)); object != nullptr) {
                // One factor for all three axes. The model matrix is rebuilt right after, so the
                // new size does not have to wait for a later update.
                object->setScale(Zizuz::Math::Vector3(op.f[0], op.f[0], op.f[0]));
                object->updateModelMatrix(0);
            }
            return true;
        case 81:
            if (ScriptCharacter* character = chr(0); character != nullptr) {
                character->setDisplayName(op.s[0]);
            }
            return true;
        case 95:
            if (ObjectBase* object = field.getCharaObject(chr(0)); object != nullptr) {
                object->setColorOffset(Zizuz::Math::Vector3(op.f[0], op.f[1], op.f[2]));
            }
            return true;
        case 37: field.restorePlayerPlacement(); return true;
        case 44: field.setMoveTuning(static_cast<std::uint32_t>(op.v[0]), op.f[0], op.f[1]); return true;
        case 48:
            if (op.v[0] != 0) {
                forEventCharacters(field, [&](ScriptCharacter& c) { setChrFlags(&c, static_cast<std::uint32_t>(op.v[0])); });
            }
            return true;
        case 52:
            forEventCharacters(field, [&](ScriptCharacter& c) { resetChrFlags(&c, static_cast<std::uint32_t>(op.v[0])); });
            return true;
        case 57: {
            ScriptCharacter* character = chr(0);
            // A character that cannot be resolved counts as not riding and gives 0.
            script.m_intResult = character != nullptr && field.isRiding(character->getId()) ? 1 : 0;
            return true;
        }
        // The row reads "bsd", but the string goes to its own list, so the flag bits are v[1]. A
        // non-zero first byte is passed on as true.
        case 62: field.changeMapObjectFlags(op.s[0], static_cast<std::uint32_t>(op.v[1]), op.v[0] != 0); return true;
        case 73:
            if (ScriptCharacter* character = chr(0); character != nullptr) {
                setPairGear(field, *character, static_cast<std::uint16_t>(op.v[1]));
            }
            return true;
        case 87:
            // Operand 0 asks for the field's talk mode. Any other value looks for the first of the
            // two slots that is in use (not -1) and differs from that mode. With mode 2 and slots
            // 2 and 5 the result is 5; with slots -1 and 2 it stays -1.
            if (op.v[0] == 0) {
                script.m_intResult = field.getTalkMode();
            } else {
                const std::int16_t mode = field.getTalkMode();
                script.m_intResult = -1;
                for (std::uint32_t slot = 0; slot < 2; ++slot) {
                    if (field.getTalkSlotMode(slot) != -1 && field.getTalkSlotMode(slot) != mode) {
                        script.m_intResult = field.getTalkSlotMode(slot);
                        break;
                    }
                }
            }
            return true;
        case 99: {
            float at[3] = {};
            // Nothing found leaves the script variables untouched, so they may still hold an
            // earlier position.
            if (!field.findNearestMapObject(op.s[0], at)) {
                return true;
            }
            KX3Script* map = field.getScript(2);
            for (std::uint32_t axis = 0; axis < 3; ++axis) {
                const std::uint32_t index = static_cast<std::uint32_t>(op.v[axis]);
                // The three operands are variable numbers in script 2, one for each axis. The
                // unsigned cast turns a negative number into a huge one, so this single test
                // refuses both ends, and a script can skip an axis by giving a number of 64 or
                // more.
                if (map != nullptr && index < 64) {
                    map->setVar(index, thousandths(at[axis]));
                }
            }
            return true;
        }
        // Tells the caller that the row is unknown here; the script simply goes on behind its
        // operands.
        default: return false;
    }
}

// The values a game takes right after its start: 101's stand and landing
// points, 108's two words, 115's one, 121's argument.
MinigameStartValues startValues(std::uint8_t sub, const Operands& op) {
    MinigameStartValues values;
    switch (sub) {
        case 101:
            // Row 101 passes its leading integer to the start itself; only its floats come here,
            // in the order they were read.
            for (std::uint32_t n = 0; n < MinigameStartValues::kFloatCapacity; ++n) {
                values.floats[n] = op.f[n];
            }
            values.floatCount = MinigameStartValues::kFloatCapacity;
            break;
        case 108:
            // v[0] is skipped because it was already the argument of the start.
            values.words[0] = op.v[1];
            values.words[1] = op.v[2];
            values.wordCount = 2;
            break;
        case 115:
            values.words[0] = op.v[1];
            values.wordCount = 1;
            break;
        case 121:
            // The row has a single operand, which serves both as the start's argument and as the
            // value handed over afterwards.
            values.words[0] = op.v[0];
            values.wordCount = 1;
            break;
        default:
            break;
    }
    return values;
}

// The field as a mini-game takes the screen: its two prompt popups close
// and its place names go.
void leaveFieldForMinigame(ScriptFieldMap& field) {
    field.closePromptPopups(0.2f);
    field.hidePlaceWindows(0.2f);
}

// Starts game sub with the row's argument after closing the field's two
// prompt popups and place names; false when the game will not run: no game came of the id
// (its start is ended again at once, so the mode word and the allocation
// tag come back) or another game's object is current (it goes on running).
bool startMinigame(ScriptThread& thread, MinigameMgr& games, ScriptFieldMap* field, std::uint8_t sub,
                   std::int32_t argument, const Operands& op) {
    // Null when there is no field or when the caller has already closed the popups itself.
    if (field != nullptr) {
        leaveFieldForMinigame(*field);
    }
    // A start that is not taken still reports true, so the row waits. On the next frame rows 114
    // and 116 try again, while the other rows go to stepMinigame, which ends the wait if no game
    // is current.
    if (!games.start(sub, argument)) {
        return true;
    }
    // A successful start is not enough: the game object for this id has to exist too, otherwise
    // the script would wait for an end that cannot come.
    if (!games.holdsGame(sub)) {
        frameworkLog(1, "%s(%d): field_ctrl %d: no mini-game %d to run; the script goes on\n",
                     thread.scriptNameForMessages(), static_cast<int>(thread.m_line), sub, sub);
        games.end(false);
        return false;
    }
    // Given only now, once the game is known to exist.
    games.setStartValues(startValues(sub, op));
    return true;
}

// The stepping wait of the rows that wait for their game's end: false once
// the step ended it, or when no game object is current any more (nothing
// would end the wait).
bool stepMinigame(KX3Script& script, ScriptThread& thread, MinigameMgr& games) {
    if (!games.hasCurrentGame()) {
        frameworkLog(1, "%s(%d): field_ctrl: no mini-game runs; the script goes on\n", thread.scriptNameForMessages(),
                     static_cast<int>(thread.m_line));
        // An id without an object is a start left half done; it is ended here before the script
        // goes on.
        if (games.currentId > 0) {
            games.end(false);
        }
        return false;
    }
    // Advances the game by the script's frame time. A non-zero answer means it is still running
    // and the row waits another frame.
    return games.stepScript(script.m_frameTime) != 0;
}

// The mini-game rows: true while the command waits (bit 1 of the thread's
// run flags then stays set, and the row runs again next frame).
bool minigameWaits(KX3Script& script, ScriptThread& thread, KX3App& app, ScriptFieldMap* field, std::uint8_t sub,
                   const Operands& op) {
    MinigameMgr& games = app.getMinigameMgr();
    // Has to be read before the flag is set on the next line. In the other order every call would
    // look like a later frame and the rows below would step a game that was never started.
    const bool first = (thread.m_flags & ScriptThread::kWaiting) == 0;
    thread.m_flags |= ScriptThread::kWaiting;
    if (sub == 111) {
        // Mode 0 starts the ride and goes on; mode 1 waits for its end and
        // then stores the argument in the work.
        if (op.v[0] == 0) {
            (void)startMinigame(thread, games, field, sub, op.v[1], op);
            return false;
        }
        if (stepMinigame(script, thread, games)) {
            return true;
        }
        // Reached when the game has ended, but also when none was current, so the work is written
        // in both cases.
        app.setWork(static_cast<std::uint32_t>(op.v[2]), op.v[1]);
        return false;
    }
    if (sub == 114 || sub == 116) {
        // Started when absent and asked again next frame; present, the row
        // goes on (114 made current again first).
        if (games.holdsGame(sub)) {
            if (sub == 114) {
                games.resume(114);
            }
            return false;
        }
        // The popups close once, on the first frame. The start below gets a null field so that
        // repeated attempts do not close them again.
        if (first && field != nullptr) {
            leaveFieldForMinigame(*field);
        }
        return startMinigame(thread, games, nullptr, sub, op.v[0], op);
    }
    // First frame starts, later frames step. The operands are read anew each frame, but after the
    // start they no longer reach the game.
    if (first) {
        return startMinigame(thread, games, field, sub, op.v[0], op);
    }
    return stepMinigame(script, thread, games);
}

int fieldControlCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    // A local read position, moved on by every read. While the row waits it is thrown away, and
    // the next call reads the row again from its beginning.
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t sub = thread.readCode<std::uint8_t>(pos);
    Operands op;
    std::uint8_t mode = 0;
    // These two rows carry a mode byte that decides which operands follow, so it must be read
    // before the letters can be chosen.
    if (sub == 49 || sub == 79) {
        mode = thread.readCode<std::uint8_t>(pos);
        readOperands(script, thread, pos, nestedOperands(sub, mode), op);
    } else if (const char* spec = rowOperands(sub); spec != nullptr) {
        readOperands(script, thread, pos, spec, op);
    }
    KX3App* app = getApp();
    // After a failed read the operands cannot be relied on, so no row runs and the script moves
    // on.
    if (thread.m_codeFault || app == nullptr) {
        return next(thread, pos);
    }
    ScriptFieldMap* field = getFieldMap();
    bool wait = false;
    switch (sub) {
        case 10:
            // Preset so that an unknown question, or question 2 without a field, answers 0.
            script.m_intResult = 0;
            if (op.v[0] == 0) {
                script.m_intResult = battleRunning(*app) ? 1 : 0;
            } else if (op.v[0] == 1) {
                script.m_intResult = app->getCurrentMapName()[0] == 'a' ? 1 : 0;
            } else if (op.v[0] == 2 && field != nullptr) {
                script.m_intResult = field->m_scriptValues.flagA ? 1 : 0;
            }
            break;
        case 27:
            // 0xFFFE resolves to the character the thread belongs to; it may be null, and the
            // thread ends all the same.
            if (ScriptCharacter* self = script.resolveChara(0xFFFE, &thread, 0); self != nullptr) {
                self->deactivate();
                self->hideAllMeshes();
            }
            // The thread is over, so the command yields instead of going on to the next line.
            thread.finish();
            return yieldAt(thread, pos);
        case 19:
            // In step with the engine: the physics step in flight and the
            // frame recorded so far are finished before the script goes on.
            if (Zizuz::PPhysics::PPhysicsWorld* world = app->getPhysicsWorld(); world != nullptr) {
                (void)world->waitForPendingStep();
            }
            (void)app->renderer.kick();
            (void)Zizuz::PRendering::waitForRenderThread();
            break;
        case 54:
            // A set beyond the saved flag words changes nothing.
            if (std::uint32_t saved = 0;
                field != nullptr && field->getSavedFlagSet(static_cast<std::uint32_t>(op.v[0]), &saved)) {
                forEventCharacters(*field, [&](ScriptCharacter& c) {
                    // Replaces all flags except 0x8000, which each character keeps as it was: the
                    // clear spares that bit and the set below masks it out of the saved word.
                    // Flags 0x0003 with a saved 0x8004 become 0x0004, and 0x8003 would become
                    // 0x8004.
                    c.clearFlags(~0x8000u);
                    c.setFlags(saved & ~0x8000u);
                });
            }
            break;
        case 55: {
            ScriptCharacter* character = script.resolveChara(static_cast<std::uint16_t>(op.v[0]), &thread, 0);
            // Both forms of the id are passed: the resolved character to seat it, the written id
            // to remove one that no longer exists.
            seatRider(*app, character, static_cast<std::uint16_t>(op.v[0]), op);
            break;
        }
        case 56:
            // Other values of the first operand leave the script's result unchanged.
            if (op.v[0] == 1) {
                script.m_intResult = op.v[1];
            }
            break;
        case 68:
            // Fills entries 0 to 2; rows 69 and 70 set entries 3 and 4 on their own.
            for (std::uint32_t n = 0; n < 3; ++n) {
                app->m_fieldTuning[n] = op.f[n];
            }
            break;
        case 69: app->m_fieldTuning[3] = op.f[0]; break;
        case 70: app->m_fieldTuning[4] = op.f[0]; break;
        case 63: script.m_intResult = app->checkStringTest(0) ? 1 : 0; break;
        case 89: script.m_intResult = app->checkAction(1000, 1) ? 1 : 0; break;
        case 90:
            if (field != nullptr) {
                markEventsEnded(*app, *field, op.v[0], op.v[1]);
            }
            break;
        case 23:
            if (field != nullptr) {
                eventEffect(*field, op.v[0], static_cast<std::uint32_t>(op.v[1]));
            }
            break;
        default:
            // The groups are tried in turn and the first that knows the row ends the search.
            // fieldValueRow also runs without a field and is passed the pointer as it is; the two
            // after it take a reference, so the null test has to stand between them.
            if (isMinigameRow(sub)) {
                wait = minigameWaits(script, thread, *app, field, sub, op);
            } else if (!fieldValueRow(script, thread, *app, field, sub, op) && field != nullptr &&
                       !fieldRiderRow(script, thread, *field, sub, mode, op)) {
                (void)fieldRow(script, thread, *field, sub, op);
            }
            break;
    }
    // While waiting, 0 is returned and the flag stays set, which is how minigameWaits recognises a
    // later frame. Once the wait is over the flag has to be cleared, or the next mini-game row
    // would take itself for already started.
    if ((thread.m_flags & ScriptThread::kWaiting) != 0) {
        if (wait) {
            return 0;
        }
        thread.m_flags &= ~ScriptThread::kWaiting;
    }
    return next(thread, pos);
}

}  // namespace

// The table must have room for index 84, the number under which scene scripts call this command.
void registerFieldControlCommands(ScriptCommand* scene) { scene[84] = fieldControlCommand; }

}  // namespace ScriptCommands
