// The field control rows of followers, riders and guides: the rider seats
// made followers (from a field character or a model id), emptied, asked
// and placed; the event mounts' riders seated, taken off and set moving;
// the guides a character leads.
#include "framework/core/text_helpers.h"
#include "game/script/chara_refs.h"
#include "game/script/command_constants.h"
#include "game/script/field_control_operands.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"
#include "game/script/script_world.h"

namespace ScriptCommands {

namespace {

bool isEventCharacter(const ScriptCharacter* character) {
    return character != nullptr && (character->getFlags() & kEventCharacter) != 0;
}

// Row 49: followers by mode.
void followers(KX3Script& script, ScriptThread& thread, ScriptFieldMap& field, std::uint8_t mode,
               const FieldControlOperands& op) {
    switch (mode) {
        case 0:
            field.createFollower(static_cast<std::uint32_t>(op.v[0]), mapCharaId(static_cast<std::uint16_t>(op.v[1])),
                                 op.f[0], op.f[1], static_cast<std::uint8_t>(op.v[2]),
                                 static_cast<std::uint8_t>(op.v[3]), static_cast<std::uint16_t>(op.v[4]));
            break;
        case 1: field.removeFollower(static_cast<std::uint32_t>(op.v[0])); break;
        case 2: {
            ScriptCharacter* character = script.resolveChara(static_cast<std::uint16_t>(op.v[0]), &thread, 0);
            script.m_intResult = character != nullptr && field.isFollower(character) ? 1 : 0;
            break;
        }
        case 3: field.placeFollowers(); break;
        default: break;
    }
}

// Row 79: riders of the event mounts (both ends of a seating must take
// part in the event).
void eventRiders(KX3Script& script, ScriptThread& thread, ScriptFieldMap& field, std::uint8_t mode,
                 const FieldControlOperands& op) {
    auto chr = [&](std::uint32_t n) { return script.resolveChara(static_cast<std::uint16_t>(op.v[n]), &thread, 0); };
    switch (mode) {
        case 0:
            // The seating comes from the party's list; the saved seating
            // stays as it was.
            field.attachRidersAuto(op.v[0] == 1, false);
            break;
        case 1: field.unseatEventRiders(); break;
        case 2: case 4: {
            std::uint32_t pose = 0;
            if (mode == 4) {
                pose = static_cast<std::uint32_t>(op.v[3]);
                frameworkLog(2, "attach_rider2:%d", op.v[3]);
            }
            ScriptCharacter* rider = chr(0);
            ScriptCharacter* mount = chr(1);
            if (isEventCharacter(rider) && isEventCharacter(mount)) {
                (void)field.seatEventRider(rider, mount, op.v[2], pose);
            }
            break;
        }
        case 3:
            if (ScriptCharacter* rider = chr(0); rider != nullptr) {
                field.unseatEventRider(rider);
            }
            break;
        case 10:
            // The blend travels in thousandths of a second.
            if (ScriptCharacter* mount = chr(0); mount != nullptr) {
                field.playRidersMotion(mount, op.v[1], static_cast<float>(static_cast<std::uint32_t>(op.v[2])) / 1000.0f);
            }
            break;
        default: break;
    }
}

}  // namespace

bool fieldRiderRow(KX3Script& script, ScriptThread& thread, ScriptFieldMap& field, std::uint8_t sub,
                   std::uint8_t mode, const FieldControlOperands& op) {
    switch (sub) {
        case 35: {
            // 0xFFFF: the seat's own follower again with the flags, its
            // radius kept.
            const std::uint32_t seat = static_cast<std::uint32_t>(op.v[0]);
            const std::uint32_t flags = static_cast<std::uint32_t>(op.v[2]);
            if (static_cast<std::uint16_t>(op.v[1]) == kNoCharacter) {
                field.setFollowerSeat(seat, nullptr, flags, -1.0f);
            } else if (ScriptCharacter* character =
                           script.resolveChara(static_cast<std::uint16_t>(op.v[1]), &thread, 0);
                       character != nullptr) {
                field.setFollowerSeat(seat, character, flags, op.f[0]);
            }
            return true;
        }
        case 49: followers(script, thread, field, mode, op); return true;
        case 79: eventRiders(script, thread, field, mode, op); return true;
        case 59:
            if (ScriptCharacter* character = script.resolveChara(static_cast<std::uint16_t>(op.v[1]), &thread, 0);
                character != nullptr) {
                if (op.v[0] == 0) {
                    FieldGuideValues values;
                    values.a = static_cast<std::uint16_t>(op.v[2]);
                    values.b = static_cast<std::uint16_t>(op.v[3]);
                    values.c = static_cast<std::uint8_t>(op.v[4]);
                    values.d = static_cast<std::uint32_t>(op.v[5]);
                    values.e = op.f[0];
                    (void)field.addFieldGuide(character, values);
                } else if (op.v[0] == 1) {
                    field.removeFieldGuide(character, static_cast<std::uint16_t>(op.v[3]));
                }
            }
            return true;
        default: return false;
    }
}

}  // namespace ScriptCommands
