// Scene commands of events: the event skip, first-talk flags and talk
// scripts, the waits on threads, clips, moves and turns, and the turns of
// characters towards angles, characters, points and the camera.
#include <cmath>
#include <cstring>

#include "engine/core/angles.h"
#include "game/app/kx3_app.h"
#include "game/script/command_constants.h"
#include "game/script/command_support.h"
#include "game/script/event_control.h"
#include "game/script/script_world.h"

using Zizuz::Math::kDegreesToRadians;
using Zizuz::Math::kPi;

namespace ScriptCommands {

namespace {

constexpr std::uint16_t kSceneThreads = 0xFFFF;

// The command runs again next frame from its opcode.
int waitHere(ScriptThread&) { return 0; }

// Script angles can be anything: fmod keeps a huge or broken one from
// looping (a non-finite angle counts as 0).
float intoFullTurn(float angle) {
    if (!std::isfinite(angle)) {
        return 0.0f;
    }
    angle = std::fmod(angle, 2.0f * kPi);
    return angle < 0.0f ? angle + 2.0f * kPi : angle;
}

float wrapAngle(float angle) {
    angle = intoFullTurn(angle);
    return angle > kPi ? angle - 2.0f * kPi : angle;
}

int eventSkipCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t op = thread.readCode<std::uint8_t>(pos);
    std::uint8_t bytes[3] = {};
    float fadeTime = 0.0f;
    if (op == 1) {
        bytes[0] = thread.readCode<std::uint8_t>(pos);
        fadeTime = thread.readCode<float>(pos);
    } else if (op == 3) {
        for (std::uint8_t& value : bytes) {
            value = thread.readCode<std::uint8_t>(pos);
        }
    }
    ScriptFieldMap* field = getFieldMap();
    EventControl* control = field != nullptr ? field->getSkipControl() : nullptr;
    if (thread.m_codeFault || control == nullptr) {
        if (op == 2 || op == 5) {
            script.m_intResult = 0;
        }
        return next(thread, pos);
    }
    switch (op) {
        case 0: control->beginSkip(); break;
        case 1: {
            // The event ends keeping its characters as they stand; a faded
            // skip then brings channel 2, which hid it, back in.
            if (bytes[0] != 0) {
                control->finalizeEvent(true);
            }
            KX3App* app = getApp();
            if (control->isBusy() && control->isSkipFaded() && app != nullptr &&
                app->getFadeChannels().state[0] != 2) {
                app->fadeIn(2, 0, fadeTime, 1.0f);
            }
            control->endSkip();
            break;
        }
        case 2:
        case 5:
            script.m_intResult = control->isBusy() ? 1 : 0;
            break;
        case 3: control->setSkipThread(&thread, bytes[0], bytes[1], bytes[2]); break;
        case 4: control->setSkipThread(nullptr, 0, 1, 0); break;
        default: break;
    }
    return next(thread, pos);
}

int talkChrCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t op = thread.readCode<std::uint8_t>(pos);
    std::uint16_t first = 0;
    std::uint16_t last = 0;
    const char* text = "";
    if (op == 0 || op == 1 || op == 3 || op == 10) {
        first = thread.readCode<std::uint16_t>(pos);
    }
    if (op == 3) {
        last = thread.readCode<std::uint16_t>(pos);
    } else if (op == 10) {
        text = thread.readCodeString(pos);
    }
    KX3App* app = getApp();
    if (thread.m_codeFault || app == nullptr) {
        return next(thread, pos);
    }
    const std::uint16_t chr = first == 0xFFFE ? thread.getChrId() : first;
    switch (op) {
        case 0: app->reset_talkchr_flag(chr); break;
        case 1: app->set_talkchr_flag(chr); break;
        case 2: app->clearTalkFlags(); break;
        case 3:
            // A 32-bit counter: a range to 65535 ends.
            for (std::uint32_t id = first; id <= last; ++id) {
                app->reset_talkchr_flag(id);
            }
            break;
        case 10:
            if (ScriptCharacter* character = resolveChara(script, thread, first); character != nullptr) {
                character->setTalkScript(text);
            }
            break;
        default: break;
    }
    return next(thread, pos);
}

int keepChrFlagsCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint16_t chr = thread.readCode<std::uint16_t>(pos);
    if (ScriptCharacter* character = thread.m_codeFault ? nullptr : resolveChara(script, thread, chr)) {
        character->keepTalkFlags();
    }
    return next(thread, pos);
}

int stopChrThreadCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint16_t chr = thread.readCode<std::uint16_t>(pos);
    const std::uint8_t index = thread.readCode<std::uint8_t>(pos);
    ScriptFieldMap* field = getFieldMap();
    if (thread.m_codeFault || field == nullptr) {
        return next(thread, pos);
    }
    if (chr == kSceneThreads && index < 10) {
        if (ScriptThread* scene = field->getSceneThread(index); scene != nullptr) {
            scene->finish();
        }
    } else if (chr == kEveryFieldChara) {
        for (std::uint32_t n = 0; n < field->getCharacterCount(); ++n) {
            if (ScriptCharacter* character = field->getCharacter(n); character != nullptr) {
                character->stopThread(4);
            }
        }
    }
    if (ScriptCharacter* character = resolveChara(script, thread, chr); character != nullptr) {
        character->stopThread(index);
    }
    return next(thread, pos);
}

int waitChrThreadCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint16_t chr = thread.readCode<std::uint16_t>(pos);
    const std::uint8_t index = thread.readCode<std::uint8_t>(pos);
    const char* name = thread.readCodeString(pos);
    ScriptCharacter* character = thread.m_codeFault ? nullptr : resolveChara(script, thread, chr);
    if (character != nullptr) {
        const bool running = std::strlen(name) < 4 ? character->isThreadRunning(index)
                                                   : character->isFunctionRunning(index, name);
        if (running) {
            return waitHere(thread);
        }
    }
    return next(thread, pos);
}

int waitThreadCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint16_t chr = thread.readCode<std::uint16_t>(pos);
    const std::uint8_t index = thread.readCode<std::uint8_t>(pos);
    if (thread.m_codeFault) {
        return next(thread, pos);
    }
    ScriptFieldMap* field = getFieldMap();
    if (chr == kSceneThreads && index < 10 && field != nullptr) {
        ScriptThread* scene = field->getSceneThread(index);
        if (scene != nullptr && scene->isRunning()) {
            return waitHere(thread);
        }
    }
    ScriptCharacter* character = resolveChara(script, thread, chr);
    if (character != nullptr && index < 4 && character->isThreadRunning(index)) {
        return waitHere(thread);
    }
    return next(thread, pos);
}

int waitChrAnimeCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint16_t chr = thread.readCode<std::uint16_t>(pos);
    const float time = thread.readCode<float>(pos);
    const std::uint8_t slot = thread.readCode<std::uint8_t>(pos);
    ScriptCharacter* character = thread.m_codeFault ? nullptr : resolveChara(script, thread, chr);
    if (character != nullptr && !character->isOneShotDone(time, slot)) {
        return waitHere(thread);
    }
    return next(thread, pos);
}

int waitObjectAnimeCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    char name[192] = {};
    readTypedOperand(&script, nullptr, nullptr, name, sizeof name, pos, &thread);
    script.m_intResult = 0;
    ScriptFieldMap* field = getFieldMap();
    bool exists = false;
    if (!thread.m_codeFault && field != nullptr && field->isMapObjectClipRunning(name, &exists) && exists) {
        return waitHere(thread);
    }
    return next(thread, pos);
}

float distanceTo(const ScriptCharacter& character, const float point[3], bool useY) {
    float at[3] = {};
    character.getPosition(at);
    const float dx = point[0] - at[0];
    const float dy = useY ? point[1] - at[1] : 0.0f;
    const float dz = point[2] - at[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

int chrMoveCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint16_t chr = thread.readCode<std::uint16_t>(pos);
    const std::uint8_t op = thread.readCode<std::uint8_t>(pos);
    float point[3] = {};
    float distance = 0.0f;
    std::uint8_t useY = 0;
    if (op == 4) {
        for (float& axis : point) {
            axis = thread.readCode<float>(pos);
        }
        distance = thread.readCode<float>(pos);
        useY = thread.readCode<std::uint8_t>(pos);
    }
    ScriptCharacter* character = thread.m_codeFault ? nullptr : resolveChara(script, thread, chr);
    if (character == nullptr) {
        return next(thread, pos);
    }
    // The script's skip-yield value: under the skip flag a finished move
    // still yields once, so the frame that ends it is seen.
    std::uint32_t& skipYield = script.m_handlerWords[0];
    switch (op) {
        case 0:
            if (character->isMoveRunning()) {
                return waitHere(thread);
            }
            if (script.m_skip == 1) {
                if (skipYield == 0) {
                    skipYield = 1;
                    return waitHere(thread);
                }
                skipYield = 0;
            }
            break;
        case 1: character->endMove(); break;
        case 2: character->holdMove(); break;
        case 3: character->continueMove(); break;
        case 4:
            if (character->isMoveRunning() && distanceTo(*character, point, useY != 0) > distance) {
                return waitHere(thread);
            }
            break;
        default: break;
    }
    return next(thread, pos);
}

int waitChrTurnCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint16_t chr = thread.readCode<std::uint16_t>(pos);
    const float angle = thread.readCode<float>(pos);
    ScriptCharacter* character = thread.m_codeFault ? nullptr : resolveChara(script, thread, chr);
    if (character != nullptr && character->isTurning(angle)) {
        return waitHere(thread);
    }
    return next(thread, pos);
}

int waitAllTurnCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    const std::uint32_t pos = thread.readLineWord();
    ScriptFieldMap* field = getFieldMap();
    if (field != nullptr) {
        for (std::uint32_t n = 0; n < field->getCharacterCount(); ++n) {
            ScriptCharacter* character = field->getCharacter(n);
            if (character != nullptr && (character->getFlags() & 0x20000) != 0 && (character->getFlags() & 0x1) == 0 &&
                character->isTurning(0.0f)) {
                return waitHere(thread);
            }
        }
    }
    return next(thread, pos);
}

// Turns the character to the yaw (and pitch) with the rest of its rotation kept.
void turnTo(ScriptCharacter& character, float yaw, const float* pitch, float time, std::uint32_t flags) {
    float rotation[3] = {};
    character.getRotationAngles(rotation);
    rotation[1] = yaw;
    if (pitch != nullptr) {
        rotation[0] = *pitch;
    }
    character.turn(rotation, time, flags);
}

// The yaw from the character to the point; the current one when it stands there.
float yawTowards(const ScriptCharacter& character, float x, float z) {
    float at[3] = {};
    character.getPosition(at);
    const float dx = x - at[0];
    const float dz = z - at[2];
    return dx == 0.0f && dz == 0.0f ? character.getRotationY() : std::atan2(dx, dz);
}

int turnChrCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint16_t chr = thread.readCode<std::uint16_t>(pos);
    const float degrees = thread.readCode<float>(pos);
    const float time = thread.readCode<float>(pos);
    const std::uint8_t flags = thread.readCode<std::uint8_t>(pos);
    if (ScriptCharacter* character = thread.m_codeFault ? nullptr : resolveChara(script, thread, chr)) {
        const float yaw = degrees * kDegreesToRadians + ((flags & 0x4) != 0 ? character->getRotationY() : 0.0f);
        turnTo(*character, yaw, nullptr, time, flags);
    }
    return next(thread, pos);
}

int turnChrToChrCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint16_t chr = thread.readCode<std::uint16_t>(pos);
    const std::uint16_t target = thread.readCode<std::uint16_t>(pos);
    const float time = thread.readCode<float>(pos);
    const std::uint8_t flags = thread.readCode<std::uint8_t>(pos);
    const float minimum = thread.readCode<float>(pos);
    ScriptCharacter* character = thread.m_codeFault ? nullptr : resolveChara(script, thread, chr);
    ScriptCharacter* other = character != nullptr ? resolveChara(script, thread, target) : nullptr;
    if (other != nullptr) {
        float at[3] = {};
        other->getPosition(at);
        const float yaw = yawTowards(*character, at[0], at[2]);
        if (std::fabs(wrapAngle(yaw - character->getRotationY())) >= minimum * kDegreesToRadians) {
            turnTo(*character, yaw, nullptr, time, flags);
        }
    }
    return next(thread, pos);
}

int turnChrToPointCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint16_t chr = thread.readCode<std::uint16_t>(pos);
    float point[3] = {};
    for (float& axis : point) {
        axis = thread.readCode<float>(pos);
    }
    const float time = thread.readCode<float>(pos);
    const std::uint8_t flags = thread.readCode<std::uint8_t>(pos);
    if (ScriptCharacter* character = thread.m_codeFault ? nullptr : resolveChara(script, thread, chr)) {
        float at[3] = {};
        character->getPosition(at);
        turnTo(*character, std::atan2(point[0] - at[0], point[2] - at[2]), nullptr, time, flags);
    }
    return next(thread, pos);
}

constexpr std::uint16_t kLookPoint = 0xFE01;
constexpr std::uint16_t kFaceCamera = 0xFE12;
constexpr std::uint16_t kCameraSide = 0xFE13;
constexpr std::uint16_t kCameraView = 0xFE16;
constexpr float kCameraSideTurn = 2.443461f;  // 140 degrees

int turnChrToCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint16_t chr = thread.readCode<std::uint16_t>(pos);
    const std::uint16_t target = thread.readCode<std::uint16_t>(pos);
    float time = thread.readCode<float>(pos);
    const std::uint8_t flags = thread.readCode<std::uint8_t>(pos);
    std::uint8_t away = 0;
    float offset = 0.0f;
    if (target == kFaceCamera) {
        away = thread.readCode<std::uint8_t>(pos);
    } else if (target == kCameraSide) {
        offset = thread.readCode<float>(pos);
    }
    ScriptFieldMap* field = getFieldMap();
    ScriptCharacter* character = thread.m_codeFault || field == nullptr ? nullptr : resolveChara(script, thread, chr);
    if (character == nullptr) {
        return next(thread, pos);
    }
    if (script.m_skip == 1) {
        time = 0.0f;
    }
    character->setTurnTargetId(0xFFFF);
    float at[3] = {};
    character->getPosition(at);
    float eye[3] = {};
    float focus[3] = {};
    float view[3] = {};
    field->getCameraVectors(eye, focus, view);
    const float level = 0.0f;
    switch (target) {
        case kLookPoint:
            turnTo(*character, (field->getLookPointAngle() + static_cast<float>(flags)) * kDegreesToRadians, nullptr, time, 0);
            break;
        case kFaceCamera: {
            float dx = at[0] - eye[0];
            float dz = at[2] - eye[2];
            const float length = std::sqrt(dx * dx + dz * dz);
            if (length <= 0.0f) {
                break;
            }
            dx /= length;
            dz /= length;
            const float yaw0 = intoFullTurn(std::atan2(dx, dz));
            if (away != 0) {
                turnTo(*character, yaw0 + kPi, &level, time, flags);
                break;
            }
            float facing[2] = {};
            character->getFacing(facing);
            const float cosine = -(facing[0] * dx + facing[1] * dz);
            if (cosine > std::cos(70.0f * kDegreesToRadians)) {
                break;  // already facing the camera within 70 degrees
            }
            // Towards the camera's side: the nearer of the two turns.
            const float current = character->getRotationY();
            const float plus = yaw0 + kCameraSideTurn;
            const float minus = yaw0 - kCameraSideTurn;
            const float yaw = std::fabs(wrapAngle(plus - current)) <= std::fabs(wrapAngle(minus - current)) ? plus : minus;
            turnTo(*character, yaw, &level, time, flags);
            break;
        }
        case kCameraSide: {
            const float direction = intoFullTurn(std::atan2(at[0] - focus[0], at[2] - focus[2]));
            turnTo(*character, (offset + 180.0f) * kDegreesToRadians + direction, &level, time, flags);
            break;
        }
        case kCameraView:
            turnTo(*character, std::atan2(-view[0], -view[2]), nullptr, time, flags);
            break;
        default: {
            ScriptCharacter* other = resolveChara(script, thread, target);
            if (other == nullptr) {
                break;
            }
            float there[3] = {};
            other->getPosition(there);
            const float yaw = yawTowards(*character, there[0], there[2]);
            const float pitch = -std::atan2(there[1] - at[1], std::fabs(there[2] - at[2]));
            turnTo(*character, yaw, (flags & 0x10) != 0 ? &pitch : nullptr, time, flags);
            if ((flags & 0x8) != 0) {
                character->setTurnTargetId(other->getId());
            }
            break;
        }
    }
    return next(thread, pos);
}

}  // namespace

void registerEventTalkCommands(ScriptCommand* scene) {
    scene[31] = stopChrThreadCommand;
    scene[45] = waitChrAnimeCommand;
    scene[61] = turnChrCommand;
    scene[62] = turnChrToCommand;
    scene[63] = waitChrTurnCommand;
    scene[65] = chrMoveCommand;
    scene[77] = waitThreadCommand;
    scene[96] = waitChrThreadCommand;
    scene[110] = turnChrToPointCommand;
    scene[187] = keepChrFlagsCommand;
    scene[191] = turnChrToChrCommand;
    scene[193] = waitAllTurnCommand;
    scene[201] = talkChrCommand;
    scene[222] = eventSkipCommand;
    scene[228] = waitObjectAnimeCommand;
}

}  // namespace ScriptCommands
