// Scene commands that lay presentations over the field: the characters'
// face windows, movies, the event calendar for a date and the character
// monitors.
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/draw/event_calendar.h"
#include "game/draw/face_window_set.h"
#include "game/draw/windows/movie_player.h"
#include "game/script/command_support.h"
#include "game/script/script_world.h"

namespace ScriptCommands {

namespace {

// Each command reads its operands from the script code through a moving position, looks up the
// field map or the application, acts, and returns next with the position it reached. The sub-code
// decides how many operands are read, and this happens before the fault and null checks, so a
// command that does nothing still steps over its own operands. Two sub-codes wait, one for a face
// window to go and one for a movie to end. They put m_codeOffset back to the start of the command
// and return 0, so the same command runs again later.
constexpr std::uint32_t kSystemImageFlags = 0x880000;

// Sub-code 0 opens a window, 1 closes it and waits, 2 moves it to a point, 3 moves it to a
// rectangle and 6 sets a layer image. The shared locals hold a different operand in each case, so
// a new sub-code needs its own read block and its own action block. An unknown sub-code reads only
// the sub-code and the character.
int faceWindowCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    // Kept before anything is read, because the wait of sub-code 1 must restart from the command
    // itself and not from its operands.
    const std::uint32_t head = thread.m_codeOffset;
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    const auto chr = thread.readCode<std::uint16_t>(pos);
    std::uint32_t values[4] = {};
    std::uint16_t point[2] = {};
    std::int16_t ms = 0;
    std::uint8_t curve = 0;
    switch (sub) {
    case 0:
        values[0] = thread.readCode<std::uint32_t>(pos);
        point[0] = thread.readCode<std::uint16_t>(pos);
        point[1] = thread.readCode<std::uint16_t>(pos);
        values[1] = thread.readCode<std::uint32_t>(pos);
        values[2] = thread.readCode<std::uint32_t>(pos);
        break;
    case 2:
        point[0] = thread.readCode<std::uint16_t>(pos);
        point[1] = thread.readCode<std::uint16_t>(pos);
        ms = thread.readCode<std::int16_t>(pos);
        curve = thread.readCode<std::uint8_t>(pos);
        break;
    case 3:
        for (std::uint32_t& v : values) {
            v = thread.readCode<std::uint32_t>(pos);
        }
        ms = thread.readCode<std::int16_t>(pos);
        curve = thread.readCode<std::uint8_t>(pos);
        break;
    case 6:
        curve = thread.readCode<std::uint8_t>(pos);  // the layer
        values[0] = thread.readCode<std::uint32_t>(pos);
        break;
    default:
        break;
    }
    ScriptFieldMap* field = getFieldMap();
    FaceWindowSet* faces = field != nullptr ? field->getFaceWindows() : nullptr;
    if (thread.m_codeFault || faces == nullptr) {
        return next(thread, pos);
    }
    ScriptCharacter* character = script.resolveChara(chr, &thread, 0);
    // The window set finds windows by this pointer, not by the script's character number. It can
    // be null: opening and setting a layer check for that, while close, find and the moves receive
    // it as it is.
    const void* key = field->asSpeaker(character);
    switch (sub) {
    case 0:
        if (key != nullptr) {
            (void)faces->open(key, point[0], point[1], 1920, 1080, values[0], values[1], values[2]);
        }
        break;
    case 1:
        // Close is called again on each pass of the wait, since the whole command restarts. Only
        // when find reports no window for the key does the script go on.
        faces->close(key);
        if (faces->find(key, true) != nullptr) {
            thread.m_codeOffset = head;
            return 0;
        }
        break;
    case 2: faces->move(key, point[0], point[1], shortSeconds(ms), curve); break;
    case 3: {
        const float rect[4] = {static_cast<float>(values[0]), static_cast<float>(values[1]),
                               static_cast<float>(values[2]), static_cast<float>(values[3])};
        faces->moveRect(key, rect, shortSeconds(ms), curve);
        break;
    }
    case 6:
        // Here curve carries the layer number, as the operand read above shows. If the texture is
        // not available the layer is left as it was, and the script continues without waiting for
        // it.
        if (KX3App* app = getApp(); app != nullptr && key != nullptr) {
            if (Zizuz::PRendering::PTexture2D* image = app->getSystemTexture(values[0]); image != nullptr) {
                faces->setLayer(key, curve, image, kSystemImageFlags);
            }
        }
        break;
    default:
        break;
    }
    return next(thread, pos);
}

// Sub-code 1 plays a named movie, 2 stops it and 9 waits for it to end. Only sub-code 1 has
// further operands: the name, then three bytes, of which the first is passed on as a number and
// the other two as true when not zero.
int movieCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    const std::uint32_t head = thread.m_codeOffset;
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    const char* name = "";
    std::uint8_t options[3] = {};
    if (sub == 1) {
        name = thread.readCodeString(pos);
        for (std::uint8_t& option : options) {
            option = thread.readCode<std::uint8_t>(pos);
        }
    }
    KX3App* app = getApp();
    if (thread.m_codeFault || app == nullptr) {
        return next(thread, pos);
    }
    MoviePlayer& player = app->moviePlayer;
    switch (sub) {
    case 1: (void)playMovie(player, name, options[0], options[1] != 0, options[2] != 0); break;
    case 2: stopMovie(); break;
    case 9:
        // The wait itself moves playback on by one frame time before it rewinds, so the player
        // gets one update for each run of this command. An inactive player lets the script pass at
        // once.
        if (player.isActive()) {
            player.update(script.m_frameTime);
            thread.m_codeOffset = head;
            return 0;
        }
        break;
    default:
        break;
    }
    return next(thread, pos);
}

// All eight operands are signed 16-bit values in a fixed order, which differs from the order that
// open takes. The first and the fourth are the months checked below.
int eventCalendarCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    std::int16_t v[8];
    for (std::int16_t& value : v) {
        value = thread.readCode<std::int16_t>(pos);
    }
    const std::int16_t m = v[0], d = v[1], c = v[2], e = v[3], f = v[4], g = v[5], h = v[6], y = v[7];
    ScriptFieldMap* field = getFieldMap();
    EventCalendar* calendar = field != nullptr ? field->getEventCalendar() : nullptr;
    if (thread.m_codeFault || calendar == nullptr) {
        return next(thread, pos);
    }
    // The month lengths are indexed by month: a month outside 1-12 shows no
    // calendar.
    if (m < 1 || m > 12 || e < 1 || e > 12) {
        frameworkLog(1, "%s(%d): event_calendar: month out of range (%d, %d)\n", imageScriptName(thread),
                     static_cast<int>(thread.m_line), static_cast<int>(m), static_cast<int>(e));
        return next(thread, pos);
    }
    // The weekday is worked out from the first, second and last operands, not supplied by the
    // script. It must stay behind the month check.
    const std::int32_t w = EventCalendar::weekday(m, d, y);
    calendar->open(m, d, w, c, e, f, g, y, h);
    return next(thread, pos);
}

// Sub-code 0 opens a monitor on a character, 1 sets its camera from seven floats, 2 sets a bubble
// point from three, and 3 and 4 need only the monitor number.
int monitorCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    const auto no = static_cast<std::int32_t>(thread.readCode<std::uint32_t>(pos));
    std::uint16_t chr = 0xFFFF;
    const char* object = "";
    const char* node = "";
    std::uint32_t material = 0;
    float values[7] = {};
    switch (sub) {
    case 0:
        chr = thread.readCode<std::uint16_t>(pos);
        object = thread.readCodeString(pos);
        node = thread.readCodeString(pos);
        material = thread.readCode<std::uint32_t>(pos);
        break;
    case 1: readFloats(thread, pos, values, 7); break;
    case 2: readFloats(thread, pos, values, 3); break;
    default: break;
    }
    ScriptFieldMap* field = getFieldMap();
    if (thread.m_codeFault || field == nullptr) {
        return next(thread, pos);
    }
    switch (sub) {
    case 0:
        field->openMonitor(no, script.resolveChara(chr, &thread, 0), object, node,
                           static_cast<std::int32_t>(material));
        break;
    case 1: {
        // The first point aims the camera, the second turns it (degrees),
        // the last value zooms it.
        const float angles[4] = {values[3], values[4], values[5], 0.0f};
        field->setMonitorCamera(no, values, angles, values[6]);
        break;
    }
    case 2: field->setMonitorBubblePoint(no, values); break;
    case 3: field->closeMonitor(no); break;
    case 4: field->releaseMonitor(no); break;
    default: break;
    }
    return next(thread, pos);
}

}  // namespace

// The index is the command's number in the scene table, so the table must reach at least index
// 185.
void registerPresentationCommands(ScriptCommand* scene) {
    scene[79] = faceWindowCommand;
    scene[123] = movieCommand;
    scene[142] = eventCalendarCommand;
    scene[185] = monitorCommand;
    registerCharaCloneCommand(scene);
}

}  // namespace ScriptCommands
