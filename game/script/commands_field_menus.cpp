// Scene commands that open the player's menus at story points and wait for
// them, fade, dim and tint the screen, play the HUD's full-screen effects,
// show place names and title cards, queue notices and set a few field
// values.
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camp/active_notice_log.h"
#include "game/camp/field_menus.h"
#include "game/camp/field_notice_plate_base.h"
#include "game/missions/item_manager.h"
#include "game/script/command_constants.h"
#include "game/script/command_support.h"
#include "game/script/script_world.h"

namespace ScriptCommands {

namespace {

// campMenuCommand ORs this into the script's value when it opens the camp menu, so a script value
// of 5 arrives as 0x20000005. The horse menu gets its value without the bit.
constexpr std::uint32_t kCampScriptBit = 0x20000000;
// Exclusive limit for noticeLogCommand: kinds 0 to 5 are queued, and 6 or above is dropped.
constexpr std::uint32_t kNoticeKinds = 6;
// Mask over getFadeBusy(). The waits on fades look at these two low bits and ignore whatever else
// the word holds.
constexpr std::uint8_t kFadesRunning = 0x3;

// A missing event control counts as not busy. The fade waits that ask this give up when it is
// true, so a busy event control lets the script run on instead of holding it at the fade.
bool eventsBusy() {
    ScriptEventControl* events = getEventControl();
    return events != nullptr && events->isBusy();
}

// Sub-command 1 of the menu commands: waits while the menu is open, then
// lets the field go again in event mode (with clearHold).
int waitForMenu(KX3Script& script, ScriptThread& thread, std::uint32_t head, std::uint32_t pos,
                const FieldMenuBase* menu, bool clearHold) {
    // A menu that does not exist counts as closed. The script goes on, since waiting here could
    // never end.
    if (menu == nullptr) {
        return next(thread, pos);
    }
    if (menu->isOpen()) {
        // Putting the offset back to the command's own start and returning 0 makes the thread run
        // the same command again later. The operands are then read afresh, so nothing has to be
        // kept between passes.
        thread.m_codeOffset = head;
        return 0;
    }
    KX3App* app = getApp();
    // The hold is lifted only in event mode, which matches fadeCommand: kind 5 enters event mode
    // with the hold off, kind 105 leaves it with the hold on. Outside event mode the hold set at
    // opening stays in place.
    if (clearHold && app != nullptr && script.m_eventMode != 0) {
        setMenuHold(*app, false);
    }
    return next(thread, pos);
}

// Serves two opcodes: 148 drives the camp menu and 150 the horse menu. Sub-command 0 takes the
// menu hold and opens, 1 waits for closing, and 3 sets a switch on the camp menu only. Other
// values do nothing.
int campMenuCommand(KX3Script& script, ScriptThread& thread, std::uint8_t opcode) {
    const std::uint32_t head = thread.m_codeOffset;
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    // Only sub-command 0 carries this operand. Reading it for the others would move pos into the
    // following command.
    const std::uint32_t value = sub == 0 ? thread.readCode<std::uint32_t>(pos) : 0;
    ScriptFieldMap* field = getFieldMap();
    KX3App* app = getApp();
    // Tested after the operands are read, so pos already lies behind them when the command is
    // passed over.
    if (thread.m_codeFault || field == nullptr || app == nullptr) {
        return next(thread, pos);
    }
    const bool camp = opcode == 148;
    CampMenu* campMenu = field->getCampMenu();
    HorseMenu* horseMenu = field->getHorseMenu();
    // Both menus are viewed through their common base, so the null test and the wait are shared.
    // The typed pointers are still needed below because the two open calls take different
    // arguments.
    FieldMenuBase* menu = camp ? static_cast<FieldMenuBase*>(campMenu) : horseMenu;
    switch (sub) {
    case 0:
        if (menu != nullptr) {
            // The hold is taken only when there is a menu to open. Otherwise the wait, which
            // returns early for a null menu, would never lift it.
            setMenuHold(*app, true);
            if (camp) {
                campMenu->open(0, static_cast<std::int32_t>(value | kCampScriptBit));
            } else {
                horseMenu->open(value);
            }
        }
        break;
    case 1:
        return waitForMenu(script, thread, head, pos, menu, true);
    case 3:
        if (camp && campMenu != nullptr) {
            campMenu->m_scriptSwitch = 1;
        }
        break;
    default:
        break;
    }
    return next(thread, pos);
}

// Sub-command 0 opens the help menu and 1 waits until it is closed. The wait runs with clearHold
// false because this command does not take the menu hold when it opens.
int helpMenuCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    const std::uint32_t head = thread.m_codeOffset;
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    ScriptFieldMap* field = getFieldMap();
    // The help menu is used only while the field also has a camp menu. Without one, both
    // sub-commands fall through and the script continues.
    HelpMenu* help = field != nullptr && field->getCampMenu() != nullptr ? field->getHelpMenu() : nullptr;
    if (thread.m_codeFault || help == nullptr) {
        return next(thread, pos);
    }
    if (sub == 0) {
        (void)help->open(false, 0);
    } else if (sub == 1) {
        return waitForMenu(script, thread, head, pos, help, false);
    }
    return next(thread, pos);
}

// Sub-command 0 opens an event book and 1 waits for the note menu to close. As with the help menu,
// no hold is taken at opening, so none is lifted after the wait.
int noteBookCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    const std::uint32_t head = thread.m_codeOffset;
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    ScriptFieldMap* field = getFieldMap();
    NoteMenu* notes = field != nullptr && field->getCampMenu() != nullptr ? field->getNoteMenu() : nullptr;
    if (sub == 0) {
        // The four operands are read in script order even when there is no note menu, because pos
        // must end up behind them either way. The strings are used only after the fault test.
        const char* book = thread.readCodeString(pos);
        const char* secondName = thread.readCodeString(pos);
        const auto mustFinish = thread.readCode<std::uint8_t>(pos);
        const auto value = thread.readCode<std::uint16_t>(pos);
        if (!thread.m_codeFault && notes != nullptr) {
            (void)notes->openEventBook(book, secondName, mustFinish != 0, value);
        }
    } else if (sub == 1 && !thread.m_codeFault) {
        return waitForMenu(script, thread, head, pos, notes, false);
    }
    return next(thread, pos);
}

int trialInfoCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    ScriptFieldMap* field = getFieldMap();
    // The field's notice plate: shown with its variant, slide and fade
    // times, hidden with the screen's fade back.
    FieldNoticePlateBase* plate = field != nullptr ? field->getNoticePlate() : nullptr;
    if (sub == 0) {
        const auto variant = thread.readCode<std::uint16_t>(pos);
        const auto slide = thread.readCode<float>(pos);
        const auto fade = thread.readCode<float>(pos);
        // The plate is tested only after its operands are consumed, so a field without a plate
        // still leaves pos at the next command.
        if (!thread.m_codeFault && plate != nullptr) {
            (void)plate->show(variant, slide, fade);
        }
    } else if (sub == 1 && plate != nullptr) {
        plate->hide(false);
    }
    return next(thread, pos);
}

// Sub-command 0 removes one minimap marker by id. An id of 0 is ignored, and other sub-commands
// read no operand and do nothing.
int minimapCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    if (sub == 0) {
        const auto id = thread.readCode<std::uint32_t>(pos);
        ScriptFieldMap* field = getFieldMap();
        if (!thread.m_codeFault && field != nullptr && id != 0) {
            field->removeMinimapMarker(id);
        }
    }
    return next(thread, pos);
}

int placeNameCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto flag = thread.readCode<std::uint8_t>(pos);
    ScriptFieldMap* field = getFieldMap();
    // Only a flag of 0 shows the place name. Any other value makes the command do nothing.
    if (!thread.m_codeFault && flag == 0 && field != nullptr) {
        field->showPlaceName();
    }
    return next(thread, pos);
}

// Sub-command 0 opens the title card at x, y with a name and a duration, and 1 holds the script
// until the card is idle again. Opening does not wait by itself, so a script can do other work
// while the card is up.
int nameVisualCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    const std::uint32_t head = thread.m_codeOffset;
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    KX3App* app = getApp();
    if (sub == 0) {
        const auto x = thread.readCode<std::uint16_t>(pos);
        const auto y = thread.readCode<std::uint16_t>(pos);
        const char* name = thread.readCodeString(pos);
        const auto ms = thread.readCode<std::int16_t>(pos);
        // While events are busy the card is not opened at all. A following sub-command 1 then
        // passes straight through if the card is idle.
        if (!thread.m_codeFault && app != nullptr && !eventsBusy()) {
            (void)app->nameVisual.open(x, y, name, shortSeconds(ms));
        }
    } else if (sub == 1 && app != nullptr && app->nameVisual.state != NameVisual::kIdle) {
        thread.m_codeOffset = head;
        return 0;
    }
    return next(thread, pos);
}

// Sub-command 0 queues a notice with three values and 1 clears the log, passing on the script's
// flag. Both read their operands before looking at the log, so a missing log only drops the
// effect.
int noticeLogCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    ScriptFieldMap* field = getFieldMap();
    UIItem_ActiveNoticeLog* log = field != nullptr ? field->getNoticeLog() : nullptr;
    if (sub == 0) {
        const auto kind = thread.readCode<std::uint8_t>(pos);
        const auto a = thread.readCode<std::uint32_t>(pos);
        const auto b = thread.readCode<std::uint32_t>(pos);
        const auto c = thread.readCode<std::uint32_t>(pos);
        // The kind is checked here so that addNotice sees only 0 to 5. The three values are read
        // unsigned and handed on signed: 0xFFFFFFFF arrives as -1.
        if (!thread.m_codeFault && log != nullptr && kind < kNoticeKinds) {
            (void)log->addNotice(kind, static_cast<std::int32_t>(a), static_cast<std::int32_t>(b),
                                 static_cast<std::int32_t>(c));
        }
    } else if (sub == 1) {
        const auto flag = thread.readCode<std::uint8_t>(pos);
        if (!thread.m_codeFault && log != nullptr) {
            log->clearNotices(flag != 0);
        }
    }
    return next(thread, pos);
}

// Asks the field's camera to snap, and does nothing without a field or camera. The fade waits call
// it as their last step, once the fades are over or the wait was cut short.
void snapCamera() {
    ScriptFieldMap* field = getFieldMap();
    ScriptCamera* camera = field != nullptr ? field->getCamera() : nullptr;
    if (camera != nullptr) {
        camera->requestSnap();
    }
}

// Kinds from 100 (but 105-107): the fade in starts once; kind 101 then
// waits for the fades to end and snaps the camera.
int fadeInWithWait(KX3App& app, ScriptThread& thread, std::uint32_t head, std::uint32_t pos, std::int32_t kind,
                   float time, float amount, std::uint32_t channel) {
    // kWaiting marks that the fade has been started. For kind 101 the command runs again on each
    // pass, and without the mark each pass would start the fade anew.
    if ((thread.m_flags & ScriptThread::kWaiting) == 0) {
        thread.m_flags |= ScriptThread::kWaiting;
        app.fadeIn(channel, kind, time, amount);
    }
    if (kind == 1) {
        // Busy events end the wait early. The camera snap and the clearing of the mark below still
        // happen in that case.
        if (!eventsBusy() && (app.getFadeBusy() & kFadesRunning) != 0) {
            thread.m_codeOffset = head;
            return 0;
        }
        snapCamera();
    }
    // The mark must be cleared before going on, or the thread's next fade in would be taken for
    // one already started. Kinds other than 101 set and clear it within a single call.
    thread.m_flags &= ~ScriptThread::kWaiting;
    return next(thread, pos);
}

// The kind byte selects the action, and a 16-bit number follows it for every kind. The listed
// cases are picked out first; of the rest, those below 100 fade out and those from 100 fade in, so
// 2 fades out with kind 2 and 102 fades in with kind 2.
int fadeCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    const std::uint32_t head = thread.m_codeOffset;
    std::uint32_t pos = thread.readLineWord();
    const auto kind = thread.readCode<std::uint8_t>(pos);
    const auto ms = thread.readCode<std::int16_t>(pos);
    // Converted up front for the kinds that need a time. Kinds 13 and 15 use the raw number
    // instead.
    const float t = shortSeconds(ms);
    KX3App* app = getApp();
    ScriptFieldMap* field = getFieldMap();
    // Captures pos by reference on purpose: some cases read further operands before they call it,
    // and going on must use the position behind those. A copy would resume inside the command's
    // own operands.
    auto wait = [&](bool condition) {
        if (condition) {
            thread.m_codeOffset = head;
            return 0;
        }
        return next(thread, pos);
    };
    switch (kind) {
    // Waits on one chosen channel, as long as its fade state is 1 or 2. The channel is read before
    // the tests so that pos is right even when the wait is skipped.
    case 255: {
        const auto channel = thread.readCode<std::uint16_t>(pos);
        if (thread.m_codeFault || app == nullptr || eventsBusy()) {
            break;
        }
        return wait(app->isFadeState(channel, 2) || app->isFadeState(channel, 1));
    }
    case 254:
        // In VR mode this kind neither waits nor snaps the camera.
        if (thread.m_codeFault || app == nullptr || (field != nullptr && field->isVrMode())) {
            break;
        }
        if (!eventsBusy() && (app->getFadeBusy() & kFadesRunning) != 0) {
            return wait(true);
        }
        snapCamera();
        break;
    // Kinds 5 and 105 are a pair. 5 shows the letterbox, lifts the menu hold and enters event
    // mode; 105 undoes all three and also drops a pending skip request. The event mode changes
    // even without an app.
    case 5:
        if (app != nullptr) {
            app->showLetterbox(t);
            setMenuHold(*app, false);
        }
        script.m_eventMode = 1;
        break;
    case 105:
        if (app != nullptr) {
            app->hideLetterbox(t);
            setMenuHold(*app, true);
            app->m_eventSkipRequest = 0;
        }
        script.m_eventMode = 0;
        break;
    case 6:
        if (app != nullptr) {
            app->showEventBand(t);
            app->setFlag(kLayoutFrozenFlag);
        }
        break;
    case 106:
        if (app != nullptr) {
            app->hideEventBand(t);
        }
        break;
    // Waits until the event band's value has reached its target, so it follows either kind 6 or
    // kind 106.
    case 107:
        if (app == nullptr || eventsBusy()) {
            break;
        }
        return wait(app->getEventBand().value != app->getEventBand().target);
    case 10:
        if (app != nullptr) {
            app->setScreenDim(true, t);
            app->scriptScreen.renderStateWord |= 0x2;
        }
        break;
    case 11:
        if (app != nullptr) {
            app->setScreenDim(false, t);
        }
        break;
    // Waits for the dim and for the fades under the mask together. Unlike kinds 254 and 255, it
    // does not stop waiting when events are busy.
    case 12:
        if (app == nullptr) {
            break;
        }
        return wait(app->scriptScreen.dim.isRunning() || (app->getFadeBusy() & kFadesRunning) != 0);
    // Here the 16-bit number after the kind is the effect to play, not a time, and the slot
    // follows it. Kind 14 waits on the same slot, and kind 15 again uses the number to say which
    // effect to stop.
    case 13: {
        const auto slot = thread.readCode<std::int16_t>(pos);
        if (ScriptFieldMap* field = getFieldMap(); !thread.m_codeFault && field != nullptr) {
            field->playScreenEffect(ms, slot);
        }
        break;
    }
    case 14: {
        const auto slot = thread.readCode<std::int16_t>(pos);
        ScriptFieldMap* field = getFieldMap();
        if (thread.m_codeFault || field == nullptr || eventsBusy()) {
            break;
        }
        return wait(field->isScreenEffectPlaying(slot));
    }
    case 15: {
        const auto flag = thread.readCode<std::uint8_t>(pos);
        if (ScriptFieldMap* field = getFieldMap(); !thread.m_codeFault && field != nullptr) {
            field->stopScreenEffect(ms, flag != 0);
        }
        break;
    }
    default: {
        const auto amount = thread.readCode<float>(pos);
        const auto channel = thread.readCode<std::int16_t>(pos);
        if (thread.m_codeFault || app == nullptr) {
            break;
        }
        // A negative channel names none of the five.
        const std::uint32_t fadeChannel = channel < 0 ? KX3App::kFadeChannelCount : static_cast<std::uint32_t>(channel);
        // Kinds from 100 have the 100 taken off before the app sees them, so 100 becomes fade in
        // kind 0 and 101 becomes kind 1, the one that waits.
        if (kind < 100) {
            app->fadeOut(fadeChannel, kind, t, amount);
            break;
        }
        return fadeInWithWait(*app, thread, head, pos, kind - 100, t, amount, fadeChannel);
    }
    }
    return next(thread, pos);
}

// Starts a change of the screen tint over the given time. Sub-command 0 goes to all zeros, 1 to
// the script's colour and 2 to the field's base colour.
int screenTintCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    float colour[4];
    // The colour and the time are present for every sub-command, so they are read even when 0 or 2
    // then replaces the colour.
    for (float& c : colour) {
        c = thread.readCode<float>(pos);
    }
    const float t = shortSeconds(thread.readCode<std::int16_t>(pos));
    KX3App* app = getApp();
    if (thread.m_codeFault || app == nullptr || sub > 2) {
        return next(thread, pos);
    }
    if (sub == 0) {
        colour[0] = colour[1] = colour[2] = colour[3] = 0.0f;
    } else if (sub == 2) {
        // Starts at zero so that, without a field, sub-command 2 gives the same tint as
        // sub-command 0.
        float base[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        if (ScriptFieldMap* field = getFieldMap(); field != nullptr) {
            field->getTintBaseColour(base);
        }
        for (std::uint32_t n = 0; n < 4; ++n) {
            colour[n] = base[n];
        }
    }
    LerpedValue<Zizuz::Math::Vector4>& tint = app->scriptScreen.tint;
    tint.set(Zizuz::Math::Vector4(colour[0], colour[1], colour[2], colour[3]), t, 0);
    tint.kind = 0;
    return next(thread, pos);
}

// The 16-bit sub-command decides which operands follow, so each case reads its own before testing
// act. 1 sets the field light, 3 and 4 act on map objects and instanced drawing, and 1000 to 1003
// work on AP.
int fieldValueCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint16_t>(pos);
    KX3App* app = getApp();
    ScriptFieldMap* field = getFieldMap();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    const bool act = field != nullptr && app != nullptr;
    switch (sub) {
    case 1: {
        const auto value = thread.readCode<float>(pos);
        if (!thread.m_codeFault && act) {
            // A negative value stands for the normal light of 1.0. Zero is kept as it is: -1 gives
            // 1.0, 0 gives 0 and 0.5 gives 0.5.
            app->scriptScreen.fieldLight = value < 0.0f ? 1.0f : value;
        }
        break;
    }
    case 3: {
        const char* object = thread.readCodeString(pos);
        float values[6];
        for (float& v : values) {
            v = thread.readCode<float>(pos);
        }
        if (!thread.m_codeFault && act) {
            // The six floats are two groups of three, the second starting at values + 3.
            field->trackMapObject(object, values, values + 3);
        }
        break;
    }
    case 4: {
        const char* name = thread.readCodeString(pos);
        const auto on = thread.readCode<std::uint8_t>(pos);
        if (!thread.m_codeFault && act) {
            field->setInstancedDrawFlag(name, on != 0);
        }
        break;
    }
    case 1000:
    case 1001:
    case 1003: {
        // The second 16-bit operand is not used, but it must be read to bring pos behind the
        // command.
        const auto value = thread.readCode<std::uint16_t>(pos);
        (void)thread.readCode<std::uint16_t>(pos);
        if (thread.m_codeFault || !act || items == nullptr) {
            break;
        }
        if (sub == 1000) {
            items->setAP(value, false);
        } else if (sub == 1001) {
            items->addAP(value, true);
        } else {
            items->subAP(value);
        }
        break;
    }
    case 1002:
        if (act && items != nullptr) {
            // The AP goes into the script's integer result. Without a field, app or item manager,
            // the result keeps its earlier value.
            script.m_intResult = items->getAP();
        }
        break;
    default:
        break;
    }
    return next(thread, pos);
}

}  // namespace

// The index is the opcode, and the highest is 225, so the table needs at least 226 entries.
// campMenuCommand stands at both 148 and 150 and tells them apart by the opcode it is passed, so
// moving 148 means changing its test too.
void registerFieldMenuCommands(ScriptCommand* scene) {
    scene[52] = screenTintCommand;
    scene[67] = fadeCommand;
    scene[89] = placeNameCommand;
    scene[90] = nameVisualCommand;
    scene[148] = campMenuCommand;
    scene[149] = noteBookCommand;
    scene[150] = campMenuCommand;
    scene[192] = fieldValueCommand;
    scene[194] = helpMenuCommand;
    scene[195] = noticeLogCommand;
    scene[202] = minimapCommand;
    scene[225] = trialInfoCommand;
}

}  // namespace ScriptCommands
