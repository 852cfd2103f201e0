// Scene commands that move the game between its larger states: the map
// change, the scripted battle, the end of a talk scene, the entry checks,
// riding and the character viewer.
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/script/command_constants.h"
#include "game/script/command_support.h"
#include "game/script/message_layout.h"
#include "game/script/script_text.h"
#include "game/script/script_world.h"
#include "game/script/talk_character_table.h"
#include "game/tables/small_tables.h"

namespace ScriptCommands {

namespace {

// Both text operands of the map change are read into buffers of this size, and the same size is
// passed along as the bound of the read.
constexpr std::uint32_t kMapNameBuffer = 192;

// The transitions a map change leaves behind are put to rest first.
void resetTransitions(KX3App* app, ScriptFieldMap* field) {
    // The camera is reset before the app is checked, because it belongs to the field: with a field
    // and no app it is still put to rest.
    if (field != nullptr && field->getCamera() != nullptr) {
        field->getCamera()->reset();
    }
    if (app == nullptr) {
        return;
    }
    app->getDepthOfField().overrideSwitch = 0;
    app->getScreenEffect(0).reset(0.0f, 0.0f, 0.0f, 0.0f);
    for (std::uint32_t n = 0; n < KX3App::kScreenColourCount; ++n) {
        TimedVector& colour = app->getScreenColour(n);
        // Each colour is reset with its own target rather than with zeros, as the screen effect
        // above is. A colour on its way from 0.0 to 1.0 is therefore given 1.0, the value it was
        // heading for, and not black.
        colour.reset(colour.to[0], colour.to[1], colour.to[2], colour.to[3]);
    }
}

// Reads the map, the entry and one byte, then picks one of four ways by the map's text:
// "lookpoint", "reload", "title" or a plain map name. The first lets the script go on; the other
// three end the thread. A new special word must be tested before the last branch, which takes the
// text as a map name.
int mapChangeCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    // Both buffers start zeroed, so the comparisons below see a terminated text even where the
    // read writes nothing.
    char map[kMapNameBuffer] = {};
    char entry[kMapNameBuffer] = {};
    readTypedOperand(&script, nullptr, nullptr, map, sizeof map, pos, &thread);
    readTypedOperand(&script, nullptr, nullptr, entry, sizeof entry, pos, &thread);
    const std::uint8_t clear = thread.readCode<std::uint8_t>(pos);
    // The fault is tested once, after the last operand and before the first change, so a broken
    // command leaves the camera, the effects and the map as they were.
    if (thread.m_codeFault) {
        return next(thread, pos);
    }
    KX3App* app = getApp();
    ScriptFieldMap* field = getFieldMap();
    // The reset comes before the map text is looked at, so it also happens when "lookpoint" then
    // finds no target.
    resetTransitions(app, field);
    // The target comes from the entry box named by the current look point; the entry and the byte
    // read above play no part here. A box name can only be non-null when there is a field, which
    // is why the last condition may use the field without testing it again.
    if (std::strcmp(map, "lookpoint") == 0) {
        const char* boxName = field != nullptr ? field->getCurrentLookPointName2() : nullptr;
        const char* nextMap = nullptr;
        const char* nextEntry = nullptr;
        if (app != nullptr && boxName != nullptr && field->getEntryBoxTarget(boxName, &nextMap, &nextEntry)) {
            (void)app->requestMapChange(nextMap, nextEntry, 0, false, false);
        }
        // Unlike the other branches this one does not finish the thread, whether or not a change
        // was requested.
        return next(thread, pos);
    }
    if (std::strcmp(map, "reload") == 0) {
        // A running field reloads itself. Without one the app is asked for its current map and
        // entry again, with the fourth argument true, which the other requests here leave false.
        if (field != nullptr) {
            field->requestReload();
        } else if (app != nullptr) {
            (void)app->requestMapChange(app->getCurrentMapName(), app->getEntryName(), 0, true, false);
        }
    } else if (app != nullptr && std::strcmp(map, "title") == 0) {
        // The table hands the name out through this pointer and the command has to release it. The
        // release stands outside the test so that it runs on both outcomes, and after the request
        // because the request still reads the text.
        char* title = nullptr;
        if (TitleTable::getTitleMapName(title) && title != nullptr) {
            (void)app->requestMapChange(title, "DefaultEntry", 0, false, false);
        }
        Zizuz::PString::release(title);
    } else if (app != nullptr) {
        (void)app->requestMapChange(map, entry[0] != '\0' ? entry : "DefaultEntry", 0, clear != 0, false);
    }
    // Reached by the reload, the title and the named map, and also when no app was there to take
    // the request: the rest of the script does not run in either case.
    thread.finish();
    return yieldAt(thread, pos);
}

// The operands after the fixed four depend on the mode: mode 0 has four pairs of battle set and
// monster set, mode 1 has four party ids, and other modes have nothing more. A new mode with
// operands needs its own branch in the reading part, or the next command would be read from the
// wrong place.
int battleCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t mode = thread.readCode<std::uint8_t>(pos);
    const std::int32_t battleSet = thread.readCode<std::int32_t>(pos);
    const std::uint8_t monsterSet = thread.readCode<std::uint8_t>(pos);
    const std::uint8_t kind = thread.readCode<std::uint8_t>(pos);
    std::int32_t extraSets[4] = {};
    std::uint8_t extraMonsters[4] = {};
    std::uint16_t party[4] = {};
    // The operands are read into locals before the field is asked for, so that the position ends
    // up behind them even when there is no field to use them.
    if (mode == 0) {
        for (std::uint32_t k = 0; k < 4; ++k) {
            extraSets[k] = thread.readCode<std::int32_t>(pos);
            extraMonsters[k] = thread.readCode<std::uint8_t>(pos);
        }
    } else if (mode == 1) {
        for (std::uint16_t& id : party) {
            id = thread.readCode<std::uint16_t>(pos);
        }
    }
    if (thread.m_codeFault) {
        return next(thread, pos);
    }
    frameworkLog(2, "scp_battle : %d\n", battleSet);
    if (ScriptFieldMap* field = getFieldMap(); field != nullptr) {
        if (mode == 0) {
            for (std::uint32_t k = 0; k < 4; ++k) {
                // A set of 0 or less is an unused place. The others keep their own number, counted
                // from 1, and do not close up: the sets 12, 0, 7, 0 go to numbers 1 and 3.
                if (extraSets[k] > 0) {
                    field->setBattle(k + 1, extraSets[k], extraMonsters[k]);
                }
            }
            // Called once in mode 0 after the loop, so the extra sets are in place by then; it is
            // also called when none of the four was used.
            field->raiseExtraEncounters();
        }
        field->requestBattle(battleSet, monsterSet, kind);
        if (mode == 1) {
            // The ids are packed to the front and 0xFFFF is dropped: 3, 0xFFFF, 5, 0xFFFF becomes
            // 3, 5 with a count of 2. The count is needed because the places left over hold 0,
            // which is not the mark for an empty one.
            std::uint16_t fixed[4] = {};
            std::uint32_t count = 0;
            for (const std::uint16_t id : party) {
                if (id != 0xFFFF) {
                    fixed[count++] = id;
                }
            }
            field->setFixedBattleParty(fixed, count);
        }
    }
    // The thread ends here even without a field, so what follows the battle command in this script
    // is not run.
    thread.finish();
    return yieldAt(thread, pos);
}

// Answers in m_intResult whether the game was entered at the named entry (mode 0) or whether the
// player stands in the named entry box (mode 1). Any other mode leaves the previous answer in
// place.
int entryCheckCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t mode = thread.readCode<std::uint8_t>(pos);
    char name[32] = {};
    copyBounded(name, sizeof name, thread.readCodeString(pos));
    // This byte exists in mode 1 only. Reading it in another mode would take a byte of the next
    // command.
    const std::uint8_t activeOnly = mode == 1 ? thread.readCode<std::uint8_t>(pos) : 0;
    if (thread.m_codeFault) {
        return next(thread, pos);
    }
    if (mode == 0) {
        const KX3App* app = getApp();
        // The length of 31 matches the 32-byte buffer less its terminator. An entry name longer
        // than that is equal when its first 31 characters are; a shorter one must match up to its
        // end.
        script.m_intResult = app != nullptr && std::strncmp(app->getEntryName(), name, 31) == 0 ? 1 : 0;
    } else if (mode == 1) {
        ScriptFieldMap* field = getFieldMap();
        script.m_intResult = field != nullptr && field->isPlayerInEntryBox(name, activeOnly != 0) ? 1 : 0;
    }
    return next(thread, pos);
}

// The talk kinds that turned the characters towards the speaker.
bool turnedTalkKind(std::uint8_t kind) {
    switch (kind) {
        // The list is used twice for one talk end: firstTalkEndRun restores the characters for
        // these kinds and talkEndCommand lets them move again. Keeping it in one place keeps the
        // two steps on the same kinds.
        case 10: case 11: case 12: case 13: case 20: case 22: case 30: return true;
        default: return false;
    }
}

// The field's characters of an event, other than the player.
template <typename Action>
void forOtherEventCharacters(ScriptFieldMap& field, Action action) {
    ScriptCharacter* player = field.getPlayerChara();
    for (std::uint32_t n = 0; n < field.getCharacterCount(); ++n) {
        ScriptCharacter* character = field.getCharacter(n);
        // With no player the comparison excludes nobody. The talk partner is not left out either:
        // it is visited like the rest if it carries the event flag.
        if (character != nullptr && character != player && (character->getFlags() & kEventCharacter) != 0) {
            action(*character);
        }
    }
}

// The one-time part of a talk's end, called by talkEndCommand under its waiting mark. The active
// argument says that the other slot still holds a talk; what that talk may share, such as the
// partner's gaze and the camera, is then left alone for the turned kinds. Kinds 0 and 21 reset the
// camera either way.
void firstTalkEndRun(ScriptFieldMap& field, std::uint8_t kind, std::uint32_t slot, bool active) {
    ScriptCamera* camera = field.getCamera();
    field.resetHighSpeedIndicator();
    if (!active && camera != nullptr) {
        camera->clearStateBits(0x200 | 0x400);
    }
    if (kind == 0) {
        field.showFieldHud(0.4f);
        if (camera != nullptr) {
            camera->requestSnap();
            camera->stopKeyAnimation();
            camera->clearStateBits(0x4 | 0x10 | 0x40);
            camera->reset();
        }
    } else if (kind == 21) {
        if (camera != nullptr) {
            camera->requestSnap();
            camera->clearStateBits(0x4 | 0x10 | 0x40);
        }
    } else if (turnedTalkKind(kind)) {
        // The characters are restored even while the other talk runs; the slot is passed along so
        // that the character knows which talk has ended.
        forOtherEventCharacters(field, [&](ScriptCharacter& character) { character.restoreAfterTalk(kind, slot); });
        if (!active) {
            if (ScriptCharacter* partner = field.findChara(field.getTalkPartnerId(), 1); partner != nullptr) {
                partner->lookAtNothing();
            }
            field.showFieldHud(0.0f);
            if (camera != nullptr) {
                camera->requestSnap();
                camera->clearStateBits(0x4 | 0x10 | 0x40);
                camera->clearCurrentSetFlags(0x20);
                camera->zeroBlendProgress();
            }
            // Raised here and lowered again by talkEndCommand before it calls finishTalk, in the
            // same run.
            field.setTalkCameraFlag(true);
        }
    }
}

// The application's share of a talk's end: its flags and the field's time,
// glow and depth of field back to their field values.
void restoreAppAfterTalk(KX3App& app) {
    constexpr std::uint32_t kCleared = 0x4 | 0x80 | 0x2 | 0x40000 | 0x200000 | 0x800 | 0x2000 | 0x2000000 |
                                       0x40000000;
    // The hold bit is set and the talk's bits are cleared in one value, so the app is never given
    // a state with only half of the change. The clearing comes last: a bit in both masks would end
    // up cleared.
    app.setStateFlags((app.getStateFlags() | kMenuHoldBit) & ~kCleared);
    for (const std::uint16_t flag : {775, 777, 776, 827}) {
        app.resetFlag(flag);
    }
    app.getDepthOfField().overrideSwitch = 0;
    app.getDepthOfField().suppress = 0;
    app.getGlow().strength = 1.5f;
    app.getGlow().scale = 1.0f;
    app.m_scriptModeWord = 0;
    // The two talk-state bytes, and the field's time back to its own pace.
    app.m_messageWindowFlag = 0;
    app.m_eventExecution = 0;
    app.setSpeedScale(1.0f, 0, 0.0f, 3);
    app.setFieldTimeMode(1);
    // The camp menu captures its background again when it next opens.
    app.m_menuCaptureHeld = 0;
}

// Ends the talk of one of the two slots. The slot is given up first, then the characters are
// released, and then the way parts: with a talk in the other slot only this slot is cleared,
// otherwise the field, the message layout and the app go back to their state outside a talk.
int talkEndCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t kind = thread.readCode<std::uint8_t>(pos);
    // Reduced to 0 or 1 so that the other slot is simply 1 - cur: a byte of 5 gives slot 1 and the
    // other slot 0, whereas the raw 5 would wrap around in the unsigned subtraction.
    const std::uint32_t cur = thread.readCode<std::uint8_t>(pos) != 0 ? 1 : 0;
    const std::uint32_t other = 1 - cur;
    ScriptFieldMap* field = getFieldMap();
    if (thread.m_codeFault || field == nullptr) {
        return next(thread, pos);
    }
    // A slot mode of -1 means that the slot holds no talk. The other slot is read by the same rule
    // on the next line.
    field->setTalkSlotMode(cur, -1);
    const bool active = field->getTalkSlotMode(other) != -1;
    if ((thread.m_flags & ScriptThread::kWaiting) == 0) {
        thread.m_flags |= ScriptThread::kWaiting;
        firstTalkEndRun(*field, kind, cur, active);
    }
    if (turnedTalkKind(kind)) {
        if (ScriptCharacter* partner = field->findChara(field->getTalkPartnerId(), 1); partner != nullptr) {
            const std::int16_t mode = field->getTalkMode();
            // In these two modes the other event characters are released as a group; in the
            // remaining modes it is the partner alone. Either way nothing is released when the
            // partner cannot be found.
            if (mode == 11 || mode == 13) {
                forOtherEventCharacters(*field, [&](ScriptCharacter& character) {
                    // A character that also takes part in the other slot's talk must stay put
                    // until that talk ends. If characters 7 and 8 were in this talk and 8 is in
                    // the other one too, only 7 moves on.
                    if (!active || !field->isInTalkSlot(other, character.getId())) {
                        character.resumeMove();
                    }
                });
            } else if (!active || !field->isInTalkSlot(other, partner->getId())) {
                partner->resumeMove();
            }
        }
    }
    if (active) {
        // The talk of the other slot goes on; the field stays as it is.
        field->setTalkMode(field->getTalkSlotMode(other));
        field->clearTalkSlot(cur);
        if (KX3App* app = getApp(); app != nullptr) {
            app->refreshFlagState();
        }
        return next(thread, pos);
    }
    script.m_eventMode = 0;
    resetMessageLayout();
    if (ScriptCamera* camera = field->getCamera(); camera != nullptr) {
        camera->clearStateBits(0x4);
    }
    thread.m_flags &= ~ScriptThread::kWaiting;
    getTalkCharacterTable().reset();
    field->setTalkCameraFlag(false);
    field->finishTalk();
    // Set once more after finishTalk, so that the slot reads as free whatever that call left in
    // it.
    field->setTalkSlotMode(cur, -1);
    field->setTalkMode(-1);
    KX3App* app = getApp();
    if (app != nullptr) {
        restoreAppAfterTalk(*app);
        // The current team's roster follows the party the talk leaves behind.
        app->refreshCurrentTeam(false);
    }
    // The slot is cleared before the flag state is refreshed, the same order as in the branch
    // above, so the refresh sees the slot without its talk.
    field->clearTalkSlot(cur);
    if (app != nullptr) {
        app->refreshFlagState();
    }
    return next(thread, pos);
}

}  // namespace

// Mount and dismount hold the first-run mark while they wait; a mount that
// could not start clears it, so that the next frame tries again.
int rideCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t mode = thread.readCode<std::uint8_t>(pos);
    const std::uint8_t flag = thread.readCode<std::uint8_t>(pos);
    ScriptFieldMap* field = getFieldMap();
    if (thread.m_codeFault || field == nullptr) {
        return next(thread, pos);
    }
    switch (mode) {
        case 1:
        case 12:
            // The mark makes the mount start once although the command runs again each frame until
            // the mount is done.
            if ((thread.m_flags & ScriptThread::kWaiting) == 0) {
                thread.m_flags |= ScriptThread::kWaiting;
                if (!field->mountForScript(thread.getChrId(), mode == 12)) {
                    thread.m_flags &= ~ScriptThread::kWaiting;
                }
            }
            // Tested in the starting run too. A mount that is complete at once costs no extra
            // frame, and a mount that was refused still passes if the state is already 2.
            if (field->getMountState() != 2) {
                return 0;
            }
            thread.m_flags &= ~ScriptThread::kWaiting;
            break;
        case 10:
        case 13:
            // A dismount reports no failure, so unlike the mount its mark stays set after the
            // call. The flag operand counts only here, and only as 1.
            if ((thread.m_flags & ScriptThread::kWaiting) == 0) {
                field->dismountForScript(mode == 13, flag == 1);
                thread.m_flags |= ScriptThread::kWaiting;
            }
            // State 0 alone is not enough: the script waits until the dismount is no longer busy
            // as well.
            if (field->getMountState() != 0 || field->isDismountBusy()) {
                return 0;
            }
            thread.m_flags &= ~ScriptThread::kWaiting;
            break;
        // These modes go to the field unchanged and do not wait. A mode listed nowhere in this
        // switch is passed over without effect.
        case 2: case 3: case 4: case 5: case 7: case 11: case 14: case 15: case 16: case 17: case 18:
            field->rideStep(mode);
            break;
        default: break;
    }
    return next(thread, pos);
}

// Mode 0 starts the field's viewer, 1 waits while it runs, 2 asks whether
// it has finished (a finished one is let go).
int charaViewerCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t mode = thread.readCode<std::uint8_t>(pos);
    ScriptFieldMap* field = getFieldMap();
    if (thread.m_codeFault || field == nullptr) {
        return next(thread, pos);
    }
    switch (mode) {
        case 0: field->startCharaViewer(); break;
        case 1:
            // Waiting leaves m_intResult untouched; a script that wants an answer has to use mode
            // 2.
            if (field->isCharaViewerRunning()) {
                return 0;
            }
            break;
        case 2: script.m_intResult = field->finishCharaViewer() ? 1 : 0; break;
        default: break;
    }
    return next(thread, pos);
}

// Each index is the number by which a scene script calls the command, so the table must have at
// least 220 entries. The handlers in the unnamed namespace can be reached from outside only
// through this table.
void registerMapChangeCommands(ScriptCommand* scene) {
    scene[219] = charaViewerCommand;
    scene[83] = rideCommand;
    scene[33] = talkEndCommand;
    scene[40] = mapChangeCommand;
    scene[43] = battleCommand;
    scene[120] = entryCheckCommand;
}

}  // namespace ScriptCommands
