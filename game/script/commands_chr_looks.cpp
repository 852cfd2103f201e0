// Scene commands that steer a character's head: look_chr (at a character, a
// point, the camera or straight ahead, the look ratio, and two queries) and
// look_chr_dir (a direction given as angles). Neither waits.
#include <cmath>

#include "game/script/command_support.h"
#include "game/script/script_world.h"

namespace ScriptCommands {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
// A look step that lets the new look land at once.
constexpr float kStepAtOnce = 9999.0f;
constexpr float kFrameStep = 1.0f / 60.0f;

void stepLook(ScriptCharacter& c, std::int16_t time) { c.stepLook(time == 0 ? kStepAtOnce : kFrameStep); }

int lookChrCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    const auto id = thread.readCode<std::uint16_t>(pos);
    const auto targetId = thread.readCode<std::uint16_t>(pos);
    const auto time = thread.readCode<std::int16_t>(pos);
    float point[3] = {};
    float ratio = 0.0f;
    std::int8_t ease = 0;
    if (sub == 1) {
        for (float& value : point) {
            value = thread.readCode<float>(pos);
        }
    } else if (sub == 3) {
        ratio = thread.readCode<float>(pos);
        ease = thread.readCode<std::int8_t>(pos);
    }
    if (thread.m_codeFault) {
        return next(thread, pos);
    }
    ScriptCharacter* c = script.resolveChara(id, &thread, 0);
    ScriptCharacter* target = script.resolveChara(targetId, &thread, 0);
    const float seconds = static_cast<float>(time) / 1000.0f;
    if (sub == 4 || sub == 5) {
        script.m_intResult = c == nullptr ? 0 : sub == 4 ? c->getLookTargetId() : c->isLookingAtCameraMode() ? 1 : 0;
        return next(thread, pos);
    }
    if (c == nullptr) {
        return next(thread, pos);
    }
    switch (sub) {
        case 0:
            c->lookAtObjectFor(target, seconds, time == 0);
            stepLook(*c, time);
            break;
        case 1:
            c->lookAtPointOver(point, seconds);
            stepLook(*c, time);
            break;
        case 2:
            c->lookAtCameraFor(seconds);
            stepLook(*c, time);
            break;
        case 3: c->setLookRatio(ratio < 0.0f ? 0.5f : ratio, seconds, ease); break;
        case 6:
            c->setLookRatio(1.0f, 0.0f, 0);
            c->lookForwardFor(seconds);
            stepLook(*c, time);
            break;
        case 7:
            c->setLookRatio(0.5f, 0.0f, 0);
            c->lookAtObjectFor(nullptr, 1.0f, false);
            break;
        default: break;
    }
    return next(thread, pos);
}

int lookChrDirCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto id = thread.readCode<std::uint16_t>(pos);
    const float yaw = thread.readCode<float>(pos) * kDegreesToRadians;
    const float pitch = thread.readCode<float>(pos) * kDegreesToRadians;
    const float twist = thread.readCode<float>(pos) * kDegreesToRadians;
    const auto time = thread.readCode<std::int16_t>(pos);
    const auto faceDouble = thread.readCode<std::int16_t>(pos);
    ScriptCharacter* c = thread.m_codeFault ? nullptr : script.resolveChara(id, &thread, 0);
    if (c == nullptr) {
        return next(thread, pos);
    }
    // (0, 0, 1) turned about X by -pitch, then about Y by yaw.
    const float y = std::sin(pitch);
    const float flat = std::cos(pitch);
    const float direction[4] = {flat * std::sin(yaw), y, flat * std::cos(yaw), twist};
    ScriptCharacter* target = faceDouble != 0 ? c->getPartnerObject() : c;
    if (target != nullptr) {
        target->lookAtDirectionFor(direction, static_cast<float>(time) / 1000.0f);
    }
    if (time == 0) {
        c->resetLookJoints();
    }
    return next(thread, pos);
}

}  // namespace

void registerChrLookCommands(ScriptCommand* scene) {
    scene[69] = lookChrDirCommand;
    scene[70] = lookChrCommand;
}

}  // namespace ScriptCommands
