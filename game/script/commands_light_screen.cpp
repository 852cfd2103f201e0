// The scene scripts' light, fog, colour filter and screen effect commands:
// values the field map and the application own, written and never waited on.
#include <cmath>

#include "game/app/kx3_app.h"
#include "game/script/chara_refs.h"
#include "game/script/command_constants.h"
#include "game/script/command_support.h"
#include "game/script/script_text.h"
#include "game/script/script_world.h"

namespace ScriptCommands {

namespace {

// Marks a coordinate the script left out. It is compared exactly, so a real coordinate of -9000
// cannot be expressed.
constexpr float kNotGiven = -9000.0f;

// Reads colour, range, time and height in that fixed order before testing for a fault, so pos is
// past the operands on each way out.
int fogCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    float colour[3];
    float range[2];
    readFloats(thread, pos, colour, 3);
    readFloats(thread, pos, range, 2);
    const std::int16_t ms = thread.readCode<std::int16_t>(pos);
    float height[4];
    readFloats(thread, pos, height, 4);
    ScriptFieldMap* field = getFieldMap();
    if (thread.m_codeFault || field == nullptr) {
        return next(thread, pos);
    }
    const float time = seconds(ms);
    // Strictly below 0 everywhere: the map's own fog returns.
    if (colour[0] < 0.0f && colour[1] < 0.0f && colour[2] < 0.0f && range[0] < 0.0f && range[1] < 0.0f) {
        field->restoreMapFog(time);
    } else {
        // A single value of 0 is enough to come here: colour -1, -1, -1 with range -1, 0 sets a
        // fog instead of restoring one. The heights play no part in that choice.
        field->setFog(range, height, colour, time);
    }
    return next(thread, pos);
}

int mapLightCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint16_t kind = thread.readCode<std::uint16_t>(pos);
    float value[3];
    readFloats(thread, pos, value, 3);
    const std::int16_t ms = thread.readCode<std::int16_t>(pos);
    ScriptFieldMap* field = getFieldMap();
    if (!thread.m_codeFault && field != nullptr) {
        // The time goes on in the units read, not through seconds() as in fogCommand.
        field->changeMapLight(kind, value, ms);
    }
    return next(thread, pos);
}

int chrLightCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    // The two 16-bit operands that follow are read only to move pos past them; without those reads
    // the angles would start four bytes too early.
    const std::uint8_t mode = thread.readCode<std::uint8_t>(pos);
    (void)thread.readCode<std::uint16_t>(pos);
    (void)thread.readCode<std::uint16_t>(pos);
    float angles[3];
    readFloats(thread, pos, angles, 3);
    ScriptFieldMap* field = getFieldMap();
    KX3App* app = getApp();
    if (thread.m_codeFault || field == nullptr) {
        return next(thread, pos);
    }
    float direction[3] = {};
    // direction is passed on to the application only if changeCharaLight returns true. The field
    // map's change happens even when there is no application.
    if (field->changeCharaLight(mode, angles, direction) && app != nullptr) {
        app->setCharacterLightDirection(direction);
    }
    return next(thread, pos);
}

// Has two operand layouts. Mode 3 marks an object or a character and carries an id, a name and an
// action; the other modes carry four floats for the application's colour values.
int colorFilterCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t mode = thread.readCode<std::uint8_t>(pos);
    if (mode == 3) {
        const std::uint16_t chrId = thread.readCode<std::uint16_t>(pos);
        char name[kNameCapacity] = {};
        // Copied into a fixed buffer, with its size as the limit, before reading goes on.
        copyBounded(name, sizeof name, thread.readCodeString(pos));
        const std::uint8_t action = thread.readCode<std::uint8_t>(pos);
        ScriptFieldMap* field = getFieldMap();
        // Only the actions 0 to 2 are passed on; others end the command without effect.
        if (thread.m_codeFault || field == nullptr || action > 2) {
            return next(thread, pos);
        }
        // The id 0xFFFF means the target is given by name, and the character argument is null.
        // Otherwise the name is dropped, and an id that does not resolve marks nothing.
        if (chrId == 0xFFFF) {
            field->markColorFilter(name, nullptr, action);
        } else if (ScriptCharacter* character = script.resolveChara(chrId, &thread, 0)) {
            field->markColorFilter(nullptr, character, action);
        }
        return next(thread, pos);
    }
    float v[4];
    // Four floats are read whatever the mode, although mode 1 uses three and mode 2 one.
    readFloats(thread, pos, v, 4);
    KX3App* app = getApp();
    if (thread.m_codeFault || app == nullptr) {
        return next(thread, pos);
    }
    switch (mode) {
        case 0:
            for (std::uint32_t n = 0; n < 4; ++n) {
                app->m_colorMatrixA[n] = v[n];
            }
            break;
        case 1:
            for (std::uint32_t n = 0; n < 3; ++n) {
                app->m_colorMatrixB[n] = v[n];
            }
            // The fourth entry is fixed at 0; the script's fourth value is ignored.
            app->m_colorMatrixB[3] = 0.0f;
            break;
        // The range test has to precede the cast, since converting a NaN or a float too large for
        // the integer is undefined in C++. A value of 2.9 picks preset 2.
        case 2:
            // Truncated towards zero; a value no integer holds picks no preset.
            if (std::isfinite(v[0]) && std::fabs(v[0]) < 1.0e6f) {
                (void)app->applyColorMatrixPreset(static_cast<std::int32_t>(v[0]));
            }
            break;
        default: break;
    }
    return next(thread, pos);
}

// Mode 1 ends the running effect and mode 0 starts one. The long part of mode 0 turns the optional
// coordinates into a position, depending on the id.
int screenEffectCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t mode = thread.readCode<std::uint8_t>(pos);
    KX3App* app = getApp();
    if (mode == 1) {
        const std::uint16_t fadeOut = thread.readCode<std::uint16_t>(pos);
        if (!thread.m_codeFault && app != nullptr) {
            app->endScreenEffect(seconds(fadeOut));
        }
        return next(thread, pos);
    }
    // Other modes read nothing after the mode byte.
    if (mode != 0) {
        return next(thread, pos);
    }
    const std::uint16_t kind = thread.readCode<std::uint16_t>(pos);
    const float strength = thread.readCode<float>(pos);
    const std::uint16_t fadeIn = thread.readCode<std::uint16_t>(pos);
    const std::uint16_t duration = thread.readCode<std::uint16_t>(pos);
    const std::uint16_t fadeOut = thread.readCode<std::uint16_t>(pos);
    const float parameter = thread.readCode<float>(pos);
    std::uint16_t chrId = thread.readCode<std::uint16_t>(pos);
    char name[kNameCapacity] = {};
    copyBounded(name, sizeof name, thread.readCodeString(pos));
    float at[3];
    readFloats(thread, pos, at, 3);
    if (thread.m_codeFault || app == nullptr) {
        return next(thread, pos);
    }
    // Recorded before at is changed, because the branches below overwrite the marker values.
    bool given[3];
    for (std::uint32_t n = 0; n < 3; ++n) {
        given[n] = at[n] != kNotGiven;
    }
    auto missingToZero = [&] {
        for (std::uint32_t n = 0; n < 3; ++n) {
            at[n] = given[n] ? at[n] : 0.0f;
        }
    };
    if (chrId == 0xFFFF) {
        // A screen point: the centre of the 1920 x 1080 screen unless z is given.
        if (!given[2]) {
            // With only x = 100 given the point is (100, 540, 0). Once z is given, a missing x or
            // y becomes 0 instead of the centre.
            at[0] = given[0] ? at[0] : 960.0f;
            at[1] = given[1] ? at[1] : 540.0f;
            at[2] = 0.0f;
        } else {
            missingToZero();
        }
    } else if (chrId == 0xFE05) {
        // The coordinates are an offset from the map object called name. If the field map or the
        // object is missing, the bare offset is used as the position.
        missingToZero();
        float object[3] = {};
        if (ScriptFieldMap* field = getFieldMap(); field != nullptr && field->getMapObjectPosition(name, object)) {
            for (std::uint32_t n = 0; n < 3; ++n) {
                at[n] += object[n];
            }
        }
    } else {
        // For characters a missing coordinate means no offset on that axis.
        missingToZero();
        if (ScriptCharacter* character = script.resolveChara(chrId, &thread, 0)) {
            // Roles reach the effect as the character's own id.
            chrId = character->getId();
        } else {
            // When no character resolves, getCharaPosition gets the id and the offset, and its
            // result replaces at. The id is then passed on as the script gave it.
            float world[4] = {};
            getCharaPosition(&script, world, nullptr, chrId, at, nullptr, &thread);
            for (std::uint32_t n = 0; n < 3; ++n) {
                at[n] = world[n];
            }
        }
    }
    // The three times are converted to seconds here; strength and parameter go through unchanged.
    app->startScreenEffect(kind, seconds(fadeIn), strength, seconds(duration), seconds(fadeOut), parameter, chrId,
                           name, at[0], at[1], at[2]);
    return next(thread, pos);
}

}  // namespace

// The highest slot is 154, so the table needs at least 155 entries.
void registerLightScreenCommands(ScriptCommand* scene) {
    scene[81] = fogCommand;
    scene[94] = screenEffectCommand;
    scene[107] = chrLightCommand;
    scene[132] = colorFilterCommand;
    scene[154] = mapLightCommand;
}

}  // namespace ScriptCommands
