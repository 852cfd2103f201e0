// Scene commands on the map, the screen and the menus: the map objects'
// colours and clock hands, entry-box and look-point flags, place ids,
// player control, slow motion, the screen filter, the route screen, the
// button-mashing window, script saves and the menu background capture. Operands are read in
// full before anything acts; a missing box, look point or field changes
// nothing.
#include <cstdio>
#include <cstring>

#include "engine/core/ascii_case.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/services/save_progress_overlay.h"
#include "game/camp/renda_window.h"
#include "game/script/command_constants.h"
#include "game/script/command_support.h"
#include "game/script/script_world.h"

namespace ScriptCommands {

namespace {

// Op 0 sets the map objects' colour and op 1 their colour factor, both over time along a curve.
// The operands are the same for both, and another op reads them and changes nothing.
int setMapColorCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto op = thread.readCode<std::uint8_t>(pos);
    float colour[4];
    for (float& value : colour) {
        value = thread.readCode<float>(pos);
    }
    const std::int32_t milliseconds = thread.readCode<std::int32_t>(pos);
    const auto curve = thread.readCode<std::uint8_t>(pos);
    ScriptFieldMap* field = getFieldMap();
    if (thread.m_codeFault || field == nullptr) {
        return next(thread, pos);
    }
    // While the script is being skipped the change takes no time, so the end colour is there at
    // once. Otherwise 2500 milliseconds become 2.5 seconds.
    const float seconds = script.m_skip == 1 ? 0.0f : static_cast<float>(milliseconds) / 1000.0f;
    if (op == 0) {
        field->setMapObjectsColor(colour, seconds, curve);
    } else if (op == 1) {
        field->setMapObjectColorFactor(colour, seconds, curve);
    }
    return next(thread, pos);
}

int entryBoxFlagsCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto op = thread.readCode<std::uint8_t>(pos);
    const char* name = thread.readCodeString(pos);
    const auto bits = thread.readCode<std::uint16_t>(pos);
    ScriptFieldMap* field = getFieldMap();
    // Op 0 passes true and op 1 false for the same bits. An unknown box name is not reported, as
    // the result is dropped.
    if (!thread.m_codeFault && field != nullptr && op <= 1) {
        (void)field->changeEntryBoxFlags(name, bits, op == 0);
    }
    return next(thread, pos);
}

// Ops 0 and 1 carry 16 bits of flags, 2 and 3 a float. The operand that the op does not use stays
// zero, and the field gets both along with the op.
int setLookPointFlagCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto op = thread.readCode<std::uint8_t>(pos);
    const char* name = thread.readCodeString(pos);
    std::uint16_t bits = 0;
    float value = 0.0f;
    if (op <= 1) {
        bits = thread.readCode<std::uint16_t>(pos);
    } else if (op <= 3) {
        value = thread.readCode<float>(pos);
    }
    ScriptFieldMap* field = getFieldMap();
    const KX3App* app = getApp();
    // Frozen look points stay as they are, silently.
    if (thread.m_codeFault || field == nullptr || (app != nullptr && app->m_lookPointFreeze != 0)) {
        return next(thread, pos);
    }
    if (!field->changeLookPoint(name, op, bits, value)) {
        frameworkLog(1, "set_lookpoint_flag( %s ) 未定義のルックポイントです。\n", name);
    }
    return next(thread, pos);
}

// Turns the time into clip names and plays them on the two hands: 7 and 30 give "7hour" and
// "30minute". The map's clips must be named in just this way, without leading zeros.
int setClockCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto hour = thread.readCode<std::uint8_t>(pos);
    const auto minute = thread.readCode<std::uint8_t>(pos);
    ScriptFieldMap* field = getFieldMap();
    if (thread.m_codeFault || field == nullptr) {
        return next(thread, pos);
    }
    // Both numbers are bytes, so the longest text is "255minute", nine characters and a
    // terminator, which fits.
    char clip[16];
    std::snprintf(clip, sizeof clip, "%dhour", hour);
    field->playMapObjectClip("hourhand", clip);
    std::snprintf(clip, sizeof clip, "%dminute", minute);
    field->playMapObjectClip("minutehand", clip);
    return next(thread, pos);
}

int setPlaceCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const char* name = thread.readCodeString(pos);
    const auto place = thread.readCode<std::uint32_t>(pos);
    if (thread.m_codeFault) {
        return next(thread, pos);
    }
    // The name "current", in any ASCII case, changes the app's place id at once. Any other name is
    // taken as a map name and stored as an override on the field.
    if (Zizuz::compareFoldingAsciiCase(name, "current") == 0) {
        if (KX3App* app = getApp()) {
            app->setPlaceId(static_cast<std::int32_t>(place));
        }
    } else if (ScriptFieldMap* field = getFieldMap()) {
        field->setPlaceOverride(name, place);
    }
    return next(thread, pos);
}

// The op fixes the operand's type: a byte for 0, 1 and 3, a float for 2. Reading the wrong size
// would put pos out of step with the script.
int playerControlCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto op = thread.readCode<std::uint8_t>(pos);
    std::uint8_t value = 0;
    float time = 0.0f;
    if (op == 0 || op == 1 || op == 3) {
        value = thread.readCode<std::uint8_t>(pos);
    } else if (op == 2) {
        time = thread.readCode<float>(pos);
    }
    ScriptFieldMap* field = getFieldMap();
    if (thread.m_codeFault || field == nullptr) {
        return next(thread, pos);
    }
    switch (op) {
        // Only exactly 1 switches on, here and for the combo window. A 2 counts as off, while op 3
        // uses the byte as a number.
        case 0: field->setPlayerControlEnabled(value == 1); break;
        case 1: field->setComboWindow(value == 1); break;
        case 2: field->lockPlayerInput(time); break;
        case 3: field->setAttackComboIndex(value); break;
        default: break;
    }
    return next(thread, pos);
}

int setSlowMotionCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const float factor = thread.readCode<float>(pos);
    const float time = thread.readCode<float>(pos);
    const auto curve = thread.readCode<std::uint8_t>(pos);
    const auto cameraFollows = thread.readCode<std::uint8_t>(pos);
    KX3App* app = getApp();
    if (!thread.m_codeFault && app != nullptr) {
        // A negative time becomes 0, as does NaN, because the comparison is then false. Note that
        // the app takes the camera flag before the time, unlike the script's order.
        app->setSlowMotion(factor, cameraFollows != 0, time > 0.0f ? time : 0.0f, curve);
    }
    return next(thread, pos);
}

// Op 0 sets the colour filter from a full set of operands. Op 1 resets it and has none, which is
// why the reading is limited to op 0.
int screenFilterCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto op = thread.readCode<std::uint8_t>(pos);
    float colour[4] = {};
    std::uint16_t milliseconds = 0;
    std::uint8_t curve = 0;
    std::uint8_t modes[2] = {};
    if (op == 0) {
        for (float& value : colour) {
            value = thread.readCode<float>(pos);
        }
        milliseconds = thread.readCode<std::uint16_t>(pos);
        curve = thread.readCode<std::uint8_t>(pos);
        modes[0] = thread.readCode<std::uint8_t>(pos);
        modes[1] = thread.readCode<std::uint8_t>(pos);
    }
    KX3App* app = getApp();
    if (thread.m_codeFault || app == nullptr) {
        return next(thread, pos);
    }
    if (op == 0) {
        app->setColourFilter(modes[0], modes[1], colour[0], colour[1], colour[2], colour[3],
                             static_cast<float>(milliseconds) / 1000.0f, curve);
    } else if (op == 1) {
        app->resetColourFilter();
    }
    return next(thread, pos);
}

int routeSelectCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto op = thread.readCode<std::uint8_t>(pos);
    const std::uint8_t mode = op == 0 ? thread.readCode<std::uint8_t>(pos) : 0;
    ScriptFieldMap* field = getFieldMap();
    if (thread.m_codeFault || field == nullptr) {
        return next(thread, pos);
    }
    if (op == 0) {
        field->openRouteSelect(mode != 0);
    } else if (op == 1 && field->isRouteSelectActive()) {
        return 0;
    }
    return next(thread, pos);
}

// Waits for the window's finished mark, then hands its count to work 61.
int takeMashCount(ScriptThread& thread, std::uint32_t pos, UIItem_RendaWindow& window, KX3App& app) {
    if (window.m_finished == 0) {
        return 0;
    }
    app.setWork(61, static_cast<std::int16_t>(window.m_count));
    // Clearing the mark uses up the result, so a later wait does not take the same count again.
    window.m_finished = 0;
    return next(thread, pos);
}

// The op picks one step of the window's life: 1 opens it and waits for the fade in, 3 turns input
// on, 0 waits for the result, 2 turns input off and starts the fade out, and 4 waits for that fade
// and closes. The result is left in work 61.
int mashWindowCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto op = thread.readCode<std::uint8_t>(pos);
    const std::uint16_t id = op == 0 ? thread.readCode<std::uint16_t>(pos) : 0xFFFF;
    ScriptFieldMap* field = getFieldMap();
    KX3App* app = getApp();
    if (thread.m_codeFault || field == nullptr || app == nullptr) {
        return next(thread, pos);
    }
    constexpr float kFadeTime = 0.25f;
    UIItem_RendaWindow* window = field->getMashWindow();
    switch (op) {
        case 0: {
            if (window == nullptr) {
                break;
            }
            // The id names a character whose state can end the wait. With 0xFFFF or an id that
            // does not resolve, only the window's own finished mark ends it.
            ScriptCharacter* character = id == 0xFFFF ? nullptr : script.resolveChara(id, &thread, 0);
            // Waiting goes on while the character moves, unless work 249 is 1. When the character
            // stands still, or 249 is 1, work 61 gets -1 and the script continues without a count.
            if (character == nullptr || (character->isMoving() && app->getWork(249) != 1)) {
                return takeMashCount(thread, pos, *window, *app);
            }
            app->setWork(61, -1);
            break;
        }
        case 1:
            // The waiting mark tells the opening frame from the frames that
            // wait for the fade in.
            if ((thread.m_flags & ScriptThread::kWaiting) == 0) {
                window = field->openMashWindow();
                // Leaves before the mark is set, so a failed opening does not make the thread's
                // next waiting command think it has already begun.
                if (window == nullptr) {
                    break;
                }
                thread.m_flags |= ScriptThread::kWaiting;
                // The alpha is set to 0 first so the fade starts from an invisible window.
                window->setAlpha(0.0f);
                window->fadeTo(1.0f, kFadeTime);
                return 0;
            }
            // On later passes the window comes from getMashWindow() above. If it has gone
            // meanwhile, the wait ends instead of hanging.
            if (window != nullptr && window->isAnimating()) {
                return 0;
            }
            thread.m_flags &= ~ScriptThread::kWaiting;
            break;
        case 2:
            if (window != nullptr) {
                window->m_input = 0;
                window->setAlpha(1.0f);
                window->fadeTo(0.0f, kFadeTime);
            }
            break;
        case 3:
            if (window != nullptr) {
                window->m_input = 1;
            }
            break;
        case 4:
            // Closing waits for the running fade. Without this the window would vanish in the
            // middle of the fade out that op 2 started.
            if (window != nullptr && window->isAnimating()) {
                return 0;
            }
            field->closeMashWindow();
            break;
        default: break;
    }
    return next(thread, pos);
}

// Ops below 200 deal with the save menu: 0 opens it and 1 waits for it to close. From 200 on they
// come in pairs on the save overlay, one starting a save and the next waiting: 200 and 201 for the
// auto save, 210 and 211 for a backup, 220 and 221 for the system slot.
int scriptSaveCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto op = thread.readCode<std::uint8_t>(pos);
    std::uint32_t value = 0;
    if (op == 0) {
        value = thread.readCode<std::uint8_t>(pos);
    } else if (op == 210) {
        value = thread.readCode<std::uint16_t>(pos);
    }
    KX3App* app = getApp();
    ScriptFieldMap* field = getFieldMap();
    if (thread.m_codeFault || app == nullptr) {
        return next(thread, pos);
    }
    // The overlay is fetched only for ops from 200 on. The return just below lets those cases use
    // it without a null test, so a new overlay op must also be 200 or higher.
    SaveProgressOverlay* overlay = op >= 200 ? app->getSaveOverlay() : nullptr;
    if (op >= 200 && overlay == nullptr) {
        return next(thread, pos);
    }
    switch (op) {
        case 0:
            app->setStateFlags(app->getStateFlags() | kMenuHoldBit);
            // A background kept by holdMenuCaptureCommand is not overwritten. Otherwise a fresh
            // one is captured before the menu opens.
            if (app->m_menuCaptureHeld == 0) {
                app->captureMenuBackground();
            }
            if (field != nullptr) {
                field->openScriptSaveMenu(static_cast<std::int32_t>(value));
            }
            break;
        case 1:
            if (field != nullptr && field->isScriptSaveMenuOpen()) {
                return 0;
            }
            break;
        case 200: (void)overlay->start(SaveProgressOverlay::kAutoSaveSlot); break;
        case 210:
            // Backup numbers run from 0 to 29 and are added to the first backup slot. A value of
            // 30 or more starts nothing.
            if (value < 30) {
                (void)overlay->start(SaveProgressOverlay::kFirstBackupSlot + static_cast<std::int32_t>(value));
            }
            break;
        case 220: (void)overlay->start(SaveProgressOverlay::kSystemSlot); break;
        case 201:
        case 211:
        case 221:
            if (overlay->isActive()) {
                return 0;
            }
            break;
        default: break;
    }
    return next(thread, pos);
}

// Op 0 captures the menu background now and keeps it, so that scriptSaveCommand opens its menu
// over this picture instead of a new one. Op 1 ends that without capturing anything.
int holdMenuCaptureCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto op = thread.readCode<std::uint8_t>(pos);
    KX3App* app = getApp();
    if (thread.m_codeFault || app == nullptr) {
        return next(thread, pos);
    }
    if (op == 0) {
        app->captureMenuBackground();
        app->m_menuCaptureHeld = 1;
    } else if (op == 1) {
        app->m_menuCaptureHeld = 0;
    }
    return next(thread, pos);
}

}  // namespace

// The highest opcode here is 218, so the table needs at least 219 entries. The order of the lines
// does not matter, as each fills its own slot.
void registerFieldScreenCommands(ScriptCommand* scene) {
    scene[71] = entryBoxFlagsCommand;
    scene[74] = setMapColorCommand;
    scene[78] = setSlowMotionCommand;
    scene[101] = setLookPointFlagCommand;
    scene[144] = setPlaceCommand;
    scene[170] = setClockCommand;
    scene[173] = playerControlCommand;
    scene[211] = screenFilterCommand;
    scene[147] = scriptSaveCommand;
    scene[155] = mashWindowCommand;
    scene[175] = holdMenuCaptureCommand;
    scene[218] = routeSelectCommand;
}

}  // namespace ScriptCommands
