// The scene scripts' music command: background music played, stopped,
// faded and replaced on the two streams, the map's event music, and the
// waits for a stream.
#include <algorithm>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/script/command_support.h"
#include "game/script/script_text.h"
#include "game/script/script_world.h"
#include "platform/os/thread.h"

namespace ScriptCommands {

namespace {

// Each command here decodes its operands from the thread's code into locals, moving a position
// past them, then acts on the app or the field map. Finishing through next hands that position on,
// while returning 0 skips next and is how a music command waits for a stream. Missing targets turn
// an action into a no-op, and the script still moves on. This shared pointer is the file's only
// mutable state; the in-place poll in bgmCommand calls it without a null test.
void (*g_pollSleep)(std::uint32_t) = Platform::sleepMilliseconds;

// 0 silent, 1 playing, 2 playing while its fade mark is set.
std::int32_t streamState(const KX3App& app, std::int32_t stream) {
    // Playing is tested first, so a stopped stream reports 0 even if its fade mark is still set,
    // and a wait for state 2 ends.
    if (!app.isBgmPlaying(stream)) {
        return 0;
    }
    return app.isBgmFadingOut(stream) ? 2 : 1;
}

// Works in two passes: the first switch only reads operands, the second only acts. A fault in any
// read is therefore caught by one test before anything audible changes.
int bgmCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t mode = thread.readCode<std::uint8_t>(pos);
    std::uint16_t music = 0;
    std::uint16_t other = 0;
    float volume = 0.0f;
    std::int16_t time = 0;
    std::int32_t offset = 0;
    std::uint8_t stream = 0;
    // The read order is the script's operand layout and must not change. Mode 0, for example,
    // reads 2 + 4 + 2 + 4 + 1 = 13 bytes after the mode byte, and mode 1 reads 2 + 1 = 3.
    switch (mode) {
        case 0:
            music = thread.readCode<std::uint16_t>(pos);
            volume = thread.readCode<float>(pos);
            time = thread.readCode<std::int16_t>(pos);
            offset = thread.readCode<std::int32_t>(pos);
            stream = thread.readCode<std::uint8_t>(pos);
            break;
        case 1: case 8:
            time = thread.readCode<std::int16_t>(pos);
            stream = thread.readCode<std::uint8_t>(pos);
            break;
        case 2: case 9: stream = thread.readCode<std::uint8_t>(pos); break;
        case 3:
            volume = thread.readCode<float>(pos);
            time = thread.readCode<std::int16_t>(pos);
            stream = thread.readCode<std::uint8_t>(pos);
            break;
        case 4:
            music = thread.readCode<std::uint16_t>(pos);
            volume = thread.readCode<float>(pos);
            time = thread.readCode<std::int16_t>(pos);
            (void)thread.readCode<float>(pos);
            // The float read just before is dropped; reading it moves pos on to this stream byte.
            stream = thread.readCode<std::uint8_t>(pos);
            break;
        case 5:
            music = thread.readCode<std::uint16_t>(pos);
            other = thread.readCode<std::uint16_t>(pos);
            break;
        case 6: music = thread.readCode<std::uint16_t>(pos); break;
        default: break;
    }
    KX3App* app = getApp();
    // The app is required even for modes 5 to 7, which use just the field; without it they are
    // skipped too.
    if (thread.m_codeFault || app == nullptr) {
        return next(thread, pos);
    }
    ScriptFieldMap* field = getFieldMap();
    switch (mode) {
        case 0:
            (void)app->playBgm(music, std::clamp(volume, 0.0f, 1.0f), shortSeconds(time), offset, stream, false, 1.0f);
            break;
        case 1: (void)app->stopBgm(shortSeconds(time), stream, 0); break;
        case 2:
            // Waits for silence, so both 1 and 2 hold the script here, whereas mode 9 waits on 2
            // alone.
            if (streamState(*app, stream) != 0) {
                return 0;
            }
            break;
        case 3: (void)app->fadeBgmVolume(volume, shortSeconds(time), stream); break;
        case 4:
            if (field != nullptr) {
                field->setEventMusic(music, volume, shortSeconds(time), stream);
                field->playMapBgm();
            }
            break;
        case 5:
            if (field != nullptr) {
                field->setBgmReplacement(music, other);
            }
            break;
        case 6:
            if (field != nullptr) {
                field->setOverrideMusic(music);
            }
            break;
        case 7:
            if (field != nullptr) {
                field->playMapBgm();
            }
            break;
        case 8:
            // Cuts short a fade already under way; a stream playing normally (state 1) is left
            // alone.
            if (streamState(*app, stream) == 2) {
                (void)app->stopBgm(shortSeconds(time), stream, 0);
            }
            break;
        case 9:
            if (thread.m_temporary == 0) {
                if (streamState(*app, stream) == 2) {
                    return 0;
                }
                break;
            }
            // A thread run to completion cannot wait for a frame: it polls in
            // place for at most 3 seconds while the fade ends.
            for (std::uint32_t pass = 0; pass < 3000 && streamState(*app, stream) == 2; ++pass) {
                // The limit counts passes, not time: 3000 sleeps of 1 ms make about 3 seconds, and
                // a replaced sleep function changes that. When the passes run out the script goes
                // on, even if the stream is still fading.
                g_pollSleep(1);
            }
            break;
        default: break;
    }
    return next(thread, pos);
}

// The group is read for every mode; modes 2 and 3 do not use it.
int activeVoiceCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint16_t group = thread.readCode<std::uint16_t>(pos);
    const std::uint8_t mode = thread.readCode<std::uint8_t>(pos);
    float value = 0.0f;
    std::uint16_t chrId = 0xFFFF;
    char object[32] = {};
    float radius = 0.0f;
    std::uint16_t flags[2] = {};
    char function[32] = {};
    float height = 0.0f;
    // Modes 2 and 3 differ only in their first operand, a 16-bit id or an object name; the rest of
    // the layout is shared.
    if (mode == 0) {
        value = thread.readCode<float>(pos);
    } else if (mode == 2 || mode == 3) {
        if (mode == 2) {
            chrId = thread.readCode<std::uint16_t>(pos);
        } else {
            copyBounded(object, sizeof object, thread.readCodeString(pos));
        }
        radius = thread.readCode<float>(pos);
        flags[0] = thread.readCode<std::uint16_t>(pos);
        flags[1] = thread.readCode<std::uint16_t>(pos);
        copyBounded(function, sizeof function, thread.readCodeString(pos));
        height = thread.readCode<float>(pos);
    }
    KX3App* app = getApp();
    // A null app is not rejected here, because modes 2 and 3 need only the field; each case tests
    // the pointer it uses.
    if (thread.m_codeFault) {
        return next(thread, pos);
    }
    ScriptFieldMap* field = getFieldMap();
    switch (mode) {
        case 0:
            if (app != nullptr) {
                app->queueActiveVoiceGroup(group, value);
            }
            break;
        case 1:
            if (app != nullptr) {
                app->endActiveVoiceGroup(group);
            }
            break;
        case 2:
            if (field != nullptr) {
                // An id that resolves to no character adds no trigger, and the script continues.
                if (ScriptCharacter* character = script.resolveChara(chrId, &thread, 0)) {
                    field->addProximityTrigger(character, nullptr, radius, flags, function, height);
                }
            }
            break;
        case 3:
            if (field != nullptr) {
                field->addProximityTrigger(nullptr, object, radius, flags, function, height);
            }
            break;
        case 4:
            if (app != nullptr) {
                app->triggerActiveVoice(group);
            }
            break;
        default: break;
    }
    return next(thread, pos);
}

}  // namespace

void setMusicPollSleep(void (*sleep)(std::uint32_t)) {
    // Null restores the platform sleep, which keeps the pointer callable.
    g_pollSleep = sleep != nullptr ? sleep : Platform::sleepMilliseconds;
}

// Writes slots 58 and 116, so the caller's table needs at least 117 entries.
void registerMusicCommands(ScriptCommand* scene) {
    scene[58] = bgmCommand;
    scene[116] = activeVoiceCommand;
}

}  // namespace ScriptCommands
