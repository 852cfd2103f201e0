// The scene scripts' camera command: the field camera's target, look point,
// angles, distance, field of view and clip planes moved over a time, shakes,
// following a character, key animations, the parameter sets, and the wait
// for camera moves.
#include <bit>
#include <cmath>

#include "engine/core/angles.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/objects/object_base.h"
#include "game/script/chara_refs.h"
#include "game/script/command_support.h"
#include "game/script/script_text.h"
#include "game/script/script_world.h"
#include "game/script/support_routines.h"

using Zizuz::Math::kDegreesToRadians;
using Zizuz::Math::kTwoPi;

namespace ScriptCommands {

namespace {

using Zizuz::Math::Vector3;

// A move of no time is a cut: the camera's smoothing skips for this long
// (the float just above 0.05 that the camera expects).
const float kCutTime = std::bit_cast<float>(0x3D4CCCCEu);

// fmod keeps the sign of its argument, so a negative remainder is lifted by a full turn: -90
// degrees gives -90 and then 270, while 450 gives 90. Angles are in radians here.
float normalise(float angle) {
    angle = std::fmod(angle, kTwoPi);
    return angle < 0.0f ? angle + kTwoPi : angle;
}

// The offset turned about the vertical axis by the yaw.
Vector3 turned(float x, float y, float z, float yaw) {
    // With a yaw of 90 degrees c is 0 and s is 1, so an offset of (0, 0, 1) becomes (1, 0, 0). The
    // height y passes through unchanged.
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    return Vector3(x * c + z * s, y, -x * s + z * c);
}

// One operand set serves the whole family of sub-commands. A field that a sub-command does not
// read keeps its default, so cameraCommand must use just those that readCamera fills for the same
// number.
struct CameraOperands {
    std::uint8_t ease = 0;
    std::uint16_t chr = 0xFFFF;
    char name[64] = {};
    float v[4] = {};
    std::int32_t time = 0;  // milliseconds
    // Nonzero turns the short way, which is also the default for sub-commands that carry no such
    // byte.
    std::uint8_t shortest = 1;
    std::uint16_t bits = 0;
    std::uint8_t byte = 0;
    // Four times in milliseconds for sub-command 10, kept in the order they are read, which is not
    // the order camera.shake takes them.
    std::int16_t shake[4] = {};
    std::uint16_t pattern = 0;
};

// Decodes the operands of one sub-command and leaves pos just behind them, where the script goes
// on. The order of reads is the layout of the script code, so swapping two of them or changing a
// width shifts what follows. Faults are not tested here; cameraCommand checks m_codeFault before
// using anything.
void readCamera(ScriptThread& thread, std::uint32_t& pos, std::uint8_t sub, CameraOperands& op) {
    auto f32 = [&](std::uint32_t n) {
        for (std::uint32_t i = 0; i < n; ++i) {
            // Each call fills v from index 0 again, and v holds four floats, so n must not go
            // above 4.
            op.v[i] = thread.readCode<float>(pos);
        }
    };
    // Times are signed 16-bit milliseconds, at most 32767, or about 32.8 seconds. Sub-commands 21
    // and 31 read 32 bits instead and so bypass this helper.
    auto ms = [&] { op.time = thread.readCode<std::int16_t>(pos); };
    auto text = [&] { copyBounded(op.name, sizeof op.name, thread.readCodeString(pos)); };
    auto u8 = [&] { return thread.readCode<std::uint8_t>(pos); };
    switch (sub) {
        case 2: case 12: case 14: op.ease = u8(); f32(3); ms(); break;
        case 3: case 13: case 20:
            op.ease = u8();
            op.chr = thread.readCode<std::uint16_t>(pos);
            text();
            f32(3);
            ms();
            break;
        case 4: case 17: op.ease = u8(); f32(3); ms(); op.shortest = u8(); break;
        case 5: case 22: op.ease = u8(); f32(1); ms(); break;
        // The first byte is dropped but has to be read, or the time and the byte after it would be
        // taken from the wrong place.
        case 6: (void)u8(); ms(); op.byte = u8(); break;
        case 7: case 18: case 23: case 44: case 45: op.bits = thread.readCode<std::uint16_t>(pos); break;
        case 8: op.byte = u8(); ms(); break;
        case 9: f32(3); break;
        case 10:
            f32(3);
            // The 16-bit pattern sits between the third and fourth time in the code, so the loop
            // stops at three and shake[3] is read on its own.
            for (std::uint32_t n = 0; n < 3; ++n) {
                op.shake[n] = thread.readCode<std::int16_t>(pos);
            }
            op.pattern = thread.readCode<std::uint16_t>(pos);
            op.shake[3] = thread.readCode<std::int16_t>(pos);
            op.byte = u8();
            break;
        case 11: op.ease = u8(); f32(1); ms(); break;
        case 15: op.chr = thread.readCode<std::uint16_t>(pos); f32(3); break;
        // The ease byte follows the name here, whereas 3, 13 and 20 have it in front of the
        // character.
        case 19:
            op.chr = thread.readCode<std::uint16_t>(pos);
            text();
            op.ease = u8();
            f32(3);
            ms();
            op.shortest = u8();
            break;
        case 21: case 31:
            op.ease = u8();
            f32(1);
            op.time = thread.readCode<std::int32_t>(pos);
            op.shortest = u8();
            break;
        case 24: case 25: op.ease = u8(); text(); f32(3); ms(); break;
        case 26: text(); op.ease = u8(); f32(3); ms(); op.shortest = u8(); break;
        case 27: f32(2); break;
        case 28: case 29: case 46: case 47: op.byte = u8(); break;
        case 33: op.chr = thread.readCode<std::uint16_t>(pos); text(); break;
        case 40: case 41: f32(3); break;
        case 42: case 43: f32(1); break;
        default: break;
    }
}

// The base of 3, 13 and 20 with the offset added (turned for 13 and 20).
Vector3 basePoint(KX3Script& script, ScriptThread& thread, ScriptFieldMap* field, KX3CameraMngr& camera,
                  std::uint8_t sub, const CameraOperands& op) {
    // The base is tried in order: a character that resolves, the current look point for 0xFE07,
    // the camera's own follow target for 13, and last getCharaPosition. Each step that fails falls
    // to the next, so moving one changes which base wins.
    if (ScriptCharacter* character = script.resolveChara(op.chr, &thread, 0); character != nullptr) {
        float at[3] = {};
        character->getPosition(at);
        // Sub-command 3 adds its offset along the world axes; 13 and 20 turn it with the
        // character, so the same numbers stay on the same side of it whichever way it faces.
        const Vector3 offset = sub == 3 ? Vector3(op.v[0], op.v[1], op.v[2])
                                        : turned(op.v[0], op.v[1], op.v[2], character->getRotationY());
        return Vector3(at[0], at[1], at[2]) + offset;
    }
    float at[3] = {};
    float yaw = 0.0f;
    // On this path the offset is turned for 20 alone; 13 takes it along the world axes, as 3 does.
    // If the field has no look point, the search goes on below.
    if (op.chr == 0xFE07 && field != nullptr && field->getCurrentLookPoint(at, &yaw)) {
        return Vector3(at[0], at[1], at[2]) + (sub == 20 ? turned(op.v[0], op.v[1], op.v[2], yaw)
                                                         : Vector3(op.v[0], op.v[1], op.v[2]));
    }
    if (sub == 13) {
        return camera.getFollowTarget() + Vector3(op.v[0], op.v[1], op.v[2]);
    }
    float position[4] = {};
    float rotation[3] = {};
    // Just 3 and 20 get this far. The offset is handed in as op.v, so it is not added again to the
    // position that comes back.
    getCharaPosition(&script, position, nullptr, op.chr, op.v, rotation, &thread);
    return Vector3(position[0], position[1], position[2]);
}

// 0 turns the shortest way; 0x20 the long one.
std::uint32_t turnFlags(std::uint8_t shortest) { return shortest != 0 ? 0 : 0x20; }

// Reads the sub-command and its operands, applies it to the field's camera and moves the script
// on. A time operand is in milliseconds and angles are in degrees; both are converted here, before
// the camera sees them.
int cameraCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t sub = thread.readCode<std::uint8_t>(pos);
    CameraOperands op;
    readCamera(thread, pos, sub, op);
    ScriptFieldMap* field = getFieldMap();
    KX3CameraMngr* manager = field != nullptr ? field->getCameraManager() : nullptr;
    KX3App* app = getApp();
    // This test follows the decoding on purpose: pos is already past the operands, so without a
    // camera the script skips the whole command. After a fault the camera is left as it was.
    if (thread.m_codeFault || manager == nullptr) {
        return next(thread, pos);
    }
    KX3CameraMngr& camera = *manager;
    const float time = seconds(op.time);
    // Needed by those sub-commands that call it after starting their move; it acts on a time of
    // exactly 0. Others, such as 3, 12 and 20, start a move of no time without touching the timer.
    auto cut = [&] {
        if (app != nullptr && op.time == 0) {
            app->m_cameraCutTimer = kCutTime;
        }
    };
    // A reference to the live set, not a copy, so it shows the camera's values at the moment they
    // are read.
    const CameraParam& live = camera.getParam();
    switch (sub) {
        case 0:
            camera.reset();
            if (app != nullptr) {
                app->m_cameraCutTimer = kCutTime;
            }
            break;
        case 2: camera.setTarget(Vector3(op.v[0], op.v[1], op.v[2]), time, op.ease, 0); cut(); break;
        case 3: case 20: camera.setTarget(basePoint(script, thread, field, camera, sub, op), time, op.ease, 0); break;
        case 4:
            camera.setAngles(Vector3(op.v[0], op.v[1], op.v[2]) * kDegreesToRadians, time, op.ease, turnFlags(op.shortest));
            cut();
            break;
        case 5: camera.setDistance(op.v[0], time, op.ease, 0); cut(); break;
        case 6: camera.startBlend(time, op.byte); break;
        case 7: {
            ScriptEventControl* events = getEventControl();
            // Returning 0 instead of going through next is the wait, taken while the camera is
            // busy with one of the kinds in bits. A busy event control lifts the wait, so the
            // script goes on even if the camera still moves.
            if ((events == nullptr || !events->isBusy()) && camera.isBusy(op.bits)) {
                return 0;
            }
            break;
        }
        case 8: resetFieldCamera(op.byte, static_cast<std::uint16_t>(op.time)); break;
        case 9:
            // The short form of 10: it fixes 1/30 where 10 passes shake[3], gives v[2] directly
            // where 10 passes shake[1], and leaves the other times, the pattern and the byte at
            // zero.
            camera.shake(Zizuz::Math::Vector4(op.v[0], op.v[1], 0.0f, 0.0f), 1.0f / 30.0f, op.v[2], 0.0f, 0.0f, 0, 0);
            break;
        case 10:
            // The times go in as shake[3], [1], [0], [2]. Here v[2] is part of the vector, unlike
            // in 9, where it is a time.
            camera.shake(Zizuz::Math::Vector4(op.v[0], op.v[1], 0.0f, op.v[2]), seconds(op.shake[3]),
                         seconds(op.shake[1]), seconds(op.shake[0]), seconds(op.shake[2]), op.pattern, op.byte);
            break;
        case 11:
            // A value of 9999 or more asks for the follow set's field of view, which is already in
            // radians and so is not converted. Any lower value is in degrees: 45 becomes about
            // 0.785.
            camera.changeFov(op.v[0] >= 9999.0f ? camera.getFollowParam().fov : op.v[0] * kDegreesToRadians, time, op.ease);
            cut();
            break;
        case 12: camera.setTarget(camera.getLiveTarget() + Vector3(op.v[0], op.v[1], op.v[2]), time, op.ease, 0); break;
        case 13: camera.setFollowTarget(basePoint(script, thread, field, camera, sub, op), time, op.ease, 0); break;
        case 14: camera.setTargetOffset(Vector3(op.v[0], op.v[1], op.v[2]), time, op.ease); break;
        case 15:
            // If the character does not resolve, the present attachment and offset stay as they
            // are.
            if (ScriptCharacter* character = script.resolveChara(op.chr, &thread, 0); character != nullptr) {
                camera.attachObject(dynamic_cast<ObjectBase*>(character));
                camera.setFollowOffset(Vector3(op.v[0], op.v[1], op.v[2]));
            }
            break;
        case 16:
            camera.attachObject(nullptr);
            camera.setFollowOffset(Vector3(0.0f, 0.0f, 0.0f));
            break;
        case 17: {
            // The live angles are brought into one turn before the addition, so earlier turns do
            // not pile up: a live -90 degrees with an operand of 30 gives 270 + 30 = 300.
            const Vector3 now(normalise(live.angle[0]), normalise(live.angle[1]), normalise(live.angle[2]));
            // While an event is busy and the talk camera flag is off, the long way is forced and
            // the script's own choice is ignored.
            const bool longWay = field->isEventBusy(0) && !field->getTalkCameraFlag();
            camera.setAngles(now + Vector3(op.v[0], op.v[1], op.v[2]) * kDegreesToRadians, time, op.ease,
                             longWay ? 0x20 : turnFlags(op.shortest));
            break;
        }
        case 18: camera.setFlags(op.bits); break;
        case 19: {
            float yaw = 0.0f;
            // The heading comes from the character, else from the look point for 0xFE07, where the
            // call in the condition fills yaw itself and the branch has nothing left to do, else
            // it is 0.
            if (ScriptCharacter* character = script.resolveChara(op.chr, &thread, 0); character != nullptr) {
                yaw = character->getRotationY();
            } else if (float at[3] = {}; op.chr == 0xFE07 && field->getCurrentLookPoint(at, &yaw)) {
            } else {
                // The look point call may have been tried and failed, so yaw is set back to 0; the
                // angles then count from the world's axes.
                yaw = 0.0f;
            }
            // Just the middle angle is relative to the heading: a heading of 90 degrees with an
            // operand of 180 gives 270. The first and third are absolute.
            camera.setAngles(Vector3(op.v[0] * kDegreesToRadians, normalise(yaw) + op.v[1] * kDegreesToRadians, op.v[2] * kDegreesToRadians),
                             time, op.ease, turnFlags(op.shortest));
            break;
        }
        case 21:
            // Changes angle[1] by the operand and passes zeros for the other two, with flag 1; 31
            // does the same for angle[0] with flag 2. The 0x20 added to either is the long way, as
            // in turnFlags.
            camera.setAngles(Vector3(0.0f, live.angle[1] + op.v[0] * kDegreesToRadians, 0.0f), time, op.ease,
                             op.shortest != 0 ? 1 : 0x21);
            break;
        case 22: {
            // The change is measured from the actual gap between eye and target, not from the
            // stored distance, so it also holds in the middle of a move. A gap of (3, 0, 4) is 5,
            // and an operand of 2 asks for 7.
            const Vector3 d = camera.getLiveEye() - camera.getLiveTarget();
            camera.setDistance(std::sqrt(Zizuz::Math::dot(d, d)) + op.v[0], time, op.ease, 0);
            break;
        }
        case 23: camera.clearFlags(op.bits); break;
        case 24: case 25: {
            float at[3] = {};
            float yaw = 0.0f;
            // Sub-command 25 turns the offset with the map object; 24 does not. When the object is
            // not found, at and yaw start from zero and the offset is used unturned.
            const bool found = field->getMapObjectPlacement(op.name, at, &yaw);
            const Vector3 offset = sub == 25 && found ? turned(op.v[0], op.v[1], op.v[2], yaw)
                                                      : Vector3(op.v[0], op.v[1], op.v[2]);
            camera.setTarget(Vector3(at[0], at[1], at[2]) + offset, time, op.ease, 0);
            break;
        }
        case 26: {
            float at[3] = {};
            float yaw = 0.0f;
            if (!field->getMapObjectPlacement(op.name, at, &yaw)) {
                yaw = 0.0f;
            }
            camera.setAngles(Vector3(op.v[0] * kDegreesToRadians, normalise(yaw) + op.v[1] * kDegreesToRadians, op.v[2] * kDegreesToRadians),
                             time, op.ease, turnFlags(op.shortest));
            break;
        }
        case 27:
            // Each plane is chosen on its own: -2 takes the map's value, -1 a fixed one (0.4 near,
            // 1000 far), and anything else is the distance itself. So (-1, 500) gives 0.4 and 500.
            // Both markers are exact as floats, so comparing with == works.
            camera.setNearClip(op.v[0] == -2.0f ? field->getMapClip(false) : op.v[0] == -1.0f ? 0.4f : op.v[0]);
            camera.setFarClip(op.v[1] == -2.0f ? field->getMapClip(true) : op.v[1] == -1.0f ? 1000.0f : op.v[1]);
            break;
        // Only the two saved sets: a higher number would reach the live and
        // follow sets.
        case 28:
            if (op.byte <= 1) {
                camera.savePreset(op.byte);
            }
            break;
        case 29:
            if (op.byte <= 1) {
                camera.loadPreset(op.byte);
                // The field is told just after a real load; a set number above 1 changes neither
                // the camera nor the field.
                field->setCameraRestored();
            }
            break;
        case 31:
            camera.setAngles(Vector3(live.angle[0] + op.v[0] * kDegreesToRadians, 0.0f, 0.0f), time, op.ease,
                             op.shortest != 0 ? 2 : 0x22);
            break;
        case 32: camera.beginKeyRecording(); break;
        case 33: {
            ScriptCharacter* character = script.resolveChara(op.chr, &thread, 0);
            // The preparation comes before the start. A character that does not resolve, or is no
            // ObjectBase, starts the animation with a null object.
            camera.prepareKeyAnimation();
            camera.startKeyAnimation(character != nullptr ? dynamic_cast<ObjectBase*>(character) : nullptr, nullptr);
            break;
        }
        case 40:
            // Sub-commands 40 to 45 write straight into the live set, with no time, ease or cut
            // timer. Angles and the field of view are converted to radians; offset and distance
            // are stored as given.
            for (std::uint32_t n = 0; n < 3; ++n) {
                camera.getParam().angle[n] = op.v[n] * kDegreesToRadians;
            }
            break;
        case 41:
            for (std::uint32_t n = 0; n < 3; ++n) {
                camera.getParam().offset[n] = op.v[n];
            }
            break;
        case 42: camera.getParam().distance = op.v[0]; break;
        case 43: camera.getParam().fov = op.v[0] * kDegreesToRadians; break;
        // Bits are added to those already set, and 45 removes just the ones named. The cast is
        // needed because the operators work on int.
        case 44: camera.getParam().paramFlags = static_cast<std::uint16_t>(camera.getParam().paramFlags | op.bits); break;
        case 45: camera.getParam().paramFlags = static_cast<std::uint16_t>(camera.getParam().paramFlags & ~op.bits); break;
        case 46: {
            // The live set's height over the player (its follow offset's)
            // becomes the eye height the follow mode lifts the camera by.
            constexpr float kLowestEye = 0.4f;
            const float height = camera.getParam().offset[1];
            // A nonzero byte applies the lower limit: a height of 0.2 becomes 0.4 with it and
            // stays 0.2 without it, while 1.5 passes either way.
            camera.setEyeHeightValue(op.byte != 0 && height < kLowestEye ? kLowestEye : height);
            break;
        }
        case 47: {
            // A set above 1 is no saved set: it never matches.
            script.m_intResult = 1;
            if (op.byte <= 1) {
                const CameraParam& saved = camera.getSlot(op.byte);
                auto gap = [](const float* a, const float* b) {
                    const float dx = a[0] - b[0];
                    const float dy = a[1] - b[1];
                    const float dz = a[2] - b[2];
                    return std::sqrt(dx * dx + dy * dy + dz * dz);
                };
                // The distance between targets, the distance between eyes and the difference in
                // field of view are summed, so one total covers them. A sum up to 0.00001 counts
                // as equal and gives 0; moving the eye by 0.01 alone gives 1.
                const float difference = gap(saved.target, live.target) + gap(saved.eye, live.eye) +
                                         std::fabs(saved.fov - live.fov);
                script.m_intResult = difference <= 0.00001f ? 0 : 1;
            }
            break;
        }
        default: break;
    }
    // An unknown number ends up here too. readCamera took no operands for it, so the script goes
    // on right after the sub-command byte.
    return next(thread, pos);
}

}  // namespace

// Puts the command in slot 54, replacing what was there, so the table passed in must hold at least
// 55 entries.
void registerCameraCommands(ScriptCommand* scene) { scene[54] = cameraCommand; }

}  // namespace ScriptCommands
