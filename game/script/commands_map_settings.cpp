// Scene commands on the field's look: the map settings of set_map_param,
// collision objects and sub-collisions, the screen post-effect vectors, the
// VR view and the first-person camera, the 3D-item wait and the
// fast-forward lock.
#include "engine/core/angles.h"
#include "game/app/kx3_app.h"
#include "game/script/command_support.h"
#include "game/script/script_text.h"
#include "game/script/script_world.h"

using Zizuz::Math::kDegreesToRadians;

namespace ScriptCommands {

namespace {

// Reads the operands of a set_map_param mode; false for a mode without any.
void readMapParam(KX3Script& script, ScriptThread& thread, std::uint32_t& pos, MapParam& param, std::uint16_t& chr) {
    // The three readers advance pos by reference, so their calls must stand in the order the
    // operands have in the script. Merging or reordering them would give a value the bytes of its
    // neighbour.
    auto f32 = [&] { return thread.readCode<float>(pos); };
    auto u8 = [&] { return thread.readCode<std::uint8_t>(pos); };
    auto text = [&] { copyBounded(param.name, sizeof param.name, thread.readCodeString(pos)); };
    // Each case fixes the operand layout of its mode, so the reads here must match what the script
    // holds. A mode without a case consumes nothing and leaves pos just past the mode word.
    switch (param.mode) {
        case 1: case 2: case 6: case 7: case 5000: case 5001: case 5002: case 9000: param.values[0] = f32(); break;
        case 3: chr = thread.readCode<std::uint16_t>(pos); param.bytes[0] = u8(); break;
        case 1000: case 1001: param.values[0] = f32(); param.bytes[0] = u8(); break;
        case 2000: param.bytes[0] = u8(); param.values[0] = f32(); param.bytes[1] = u8(); break;
        case 3000:
            for (std::uint32_t n = 0; n < 3; ++n) {
                param.values[n] = f32();
            }
            param.time = thread.readCode<std::int16_t>(pos);
            break;
        case 4000:
            chr = thread.readCode<std::uint16_t>(pos);
            param.values[0] = f32();
            param.time = thread.readCode<std::int16_t>(pos);
            param.bytes[0] = u8();
            break;
        case 4001:
            text();
            param.values[0] = f32();
            param.time = thread.readCode<std::int16_t>(pos);
            param.bytes[0] = u8();
            break;
        case 4002: chr = thread.readCode<std::uint16_t>(pos); break;
        case 6000: case 6001: param.bits = thread.readCode<std::uint32_t>(pos); break;
        case 7000: case 7001: param.bytes[0] = u8(); break;
        case 8000: text(); param.bytes[0] = u8(); break;
        case 10000:
            for (float& value : param.values) {
                value = f32();
            }
            break;
        default: break;
    }
    // Modes 3, 4000 and 4002 are the ones that read chr, and they look it up even when the script
    // gives 0xFFFF. The other modes keep the initial 0xFFFF and skip the lookup. After a code
    // fault the operand may be garbage, so the character becomes null.
    if (chr != 0xFFFF || param.mode == 3 || param.mode == 4000 || param.mode == 4002) {
        param.character = thread.m_codeFault ? nullptr : script.resolveChara(chr, &thread, 0);
    }
}

// Reads every operand first, then splits by mode: 4002, 4000 and 3 act on a character and return
// before the field map is looked at, so they also work without one. The remaining modes go to the
// field as a whole MapParam.
int setMapParamCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    MapParam param;
    param.mode = thread.readCode<std::uint16_t>(pos);
    std::uint16_t chr = 0xFFFF;
    readMapParam(script, thread, pos, param, chr);
    ScriptFieldMap* field = getFieldMap();
    // One check after all the reads covers each of them. The command then takes no effect, but the
    // thread still goes on through next().
    if (thread.m_codeFault) {
        return next(thread, pos);
    }
    if (param.mode == 4002) {
        // A missing character yields 0, the same answer as one that is not see-through, so the
        // script cannot tell the two apart.
        script.m_intResult = param.character != nullptr && param.character->isSeeThrough() ? 1 : 0;
        return next(thread, pos);
    }
    if (param.mode == 4000) {
        if (param.character != nullptr) {
            // The script gives the time as a whole number of thousandths: 500 becomes 0.5. The
            // cast comes before the division, as integer division would turn 500 into 0.
            param.character->setSeeThrough(param.values[0], static_cast<float>(param.time) / 1000.0f, param.bytes[0]);
        }
        return next(thread, pos);
    }
    if (param.mode == 3) {
        if (param.character != nullptr) {
            param.character->setMapParamByte(param.bytes[0] != 0);
        }
        return next(thread, pos);
    }
    if (field != nullptr) {
        (void)field->applyMapParam(param);
    }
    return next(thread, pos);
}

// Serves two opcodes that differ in length and target: 179 reads four floats for screen effect 1,
// the other reads three for effect 0. Both end with a time and a curve.
int screenVectorCommand(KX3Script&, ScriptThread& thread, std::uint8_t opcode) {
    std::uint32_t pos = thread.readLineWord();
    const bool vectorB = opcode == 179;
    float values[4] = {};
    // The count has to follow the opcode. With three reads for 179, the four bytes of the last
    // float would be taken as the two 16-bit values time and curve.
    for (std::uint32_t n = 0; n < (vectorB ? 4u : 3u); ++n) {
        values[n] = thread.readCode<float>(pos);
    }
    const std::uint16_t time = thread.readCode<std::uint16_t>(pos);
    const std::uint16_t curve = thread.readCode<std::uint16_t>(pos);
    KX3App* app = getApp();
    if (app == nullptr || thread.m_codeFault) {
        return next(thread, pos);
    }
    if (vectorB) {
        setTimedVector4(app->getScreenEffect(1), values[0], values[1], values[2], values[3], time, curve);
    } else {
        // The first component is an angle in degrees here, so 90 is passed on as about 1.5708. The
        // other two go through unscaled.
        setTimedVector3(app->getScreenEffect(0), values[0] * kDegreesToRadians, values[1], values[2], time, curve);
    }
    return next(thread, pos);
}

// Polls: returning 0 without next() keeps the thread on this command, so it runs again until the
// widget is no longer busy. Without a field map there is nothing to wait for and the script goes
// on.
int waitModelWidgetCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    const std::uint32_t pos = thread.readLineWord();
    ScriptFieldMap* field = getFieldMap();
    if (field != nullptr && field->isModelWidgetBusy()) {
        return 0;
    }
    return next(thread, pos);
}

int mapObjectCollisionCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t op = thread.readCode<std::uint8_t>(pos);
    std::uint16_t chr = 0xFFFF;
    char names[4][192] = {};
    // Op 30 creates an object in the field and has no character operand. Reading one anyway would
    // shift the names and sizes that follow by two bytes.
    if (op != 30) {
        chr = thread.readCode<std::uint16_t>(pos);
    }
    // Four names and three sizes are read whatever the op, even for op 1, which uses just the
    // first name. Leaving some out would stop pos in the middle of the operands.
    for (auto& name : names) {
        copyBounded(name, sizeof name, thread.readCodeString(pos));
    }
    float size[3] = {};
    for (float& axis : size) {
        axis = thread.readCode<float>(pos);
    }
    ScriptFieldMap* field = getFieldMap();
    if (thread.m_codeFault || field == nullptr) {
        return next(thread, pos);
    }
    if (op == 30) {
        (void)field->createCollisionObject(names[0], names[1], names[2], names[3], size);
    } else if (op == 0 || op == 1) {
        // Op 0 adds a sub-collision to the character and op 1 removes one by name. If the
        // character cannot be resolved, the command is passed over without effect.
        if (ScriptCharacter* character = script.resolveChara(chr, &thread, 0); character != nullptr) {
            if (op == 0) {
                character->addSubCollision(names[0], names[1], names[2], names[3], size);
            } else {
                character->removeSubCollision(names[0]);
            }
        }
    }
    return next(thread, pos);
}

int highspeedLockCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t op = thread.readCode<std::uint8_t>(pos);
    if (op == 0) {
        const std::uint8_t value = thread.readCode<std::uint8_t>(pos);
        // The value has been read before the field is tested, so pos is past the operand whether
        // or not the mode can be set.
        if (ScriptFieldMap* field = getFieldMap(); field != nullptr && !thread.m_codeFault) {
            field->setFastForwardMode(value);
        }
    }
    return next(thread, pos);
}

// Reads the operands of the op in one switch and acts on them in a second, so faults and a missing
// field are handled once in between. Op 0 is the one op that can hold the thread.
int vrCameraCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t op = thread.readCode<std::uint8_t>(pos);
    std::uint8_t on = 0;
    std::uint16_t chr = 0xFFFF;
    float values[6] = {};
    std::uint32_t count = 0;
    switch (op) {
        case 0: on = thread.readCode<std::uint8_t>(pos); break;
        case 3: count = 1; break;
        case 4: chr = thread.readCode<std::uint16_t>(pos); count = 6; break;
        case 6: count = 3; break;
        default: break;
    }
    // Op 3 brings one float, op 4 six and op 6 three. For the other ops count stays 0 and the loop
    // reads nothing.
    for (std::uint32_t n = 0; n < count; ++n) {
        values[n] = thread.readCode<float>(pos);
    }
    ScriptFieldMap* field = getFieldMap();
    if (thread.m_codeFault || field == nullptr) {
        // Op 0 may already be waiting when the field goes away. A flag left set would make a later
        // op 0 believe it had switched already and skip setVrMode().
        if (op == 0) {
            thread.m_flags &= ~ScriptThread::kWaiting;
        }
        return next(thread, pos);
    }
    switch (op) {
        case 0:
            // The first run switches and yields; later runs wait for the device.
            if ((thread.m_flags & ScriptThread::kWaiting) == 0) {
                // The flag is what tells the first run from the later ones. Without it each run
                // would request the switch again and return before reaching the pending test
                // below.
                thread.m_flags |= ScriptThread::kWaiting;
                (void)field->setVrMode(on != 0);
                return 0;
            }
            if (field->isVrSwitchPending()) {
                return 0;
            }
            thread.m_flags &= ~ScriptThread::kWaiting;
            break;
        case 2: script.m_intResult = field->isVrMode() ? 1 : 0; break;
        case 3: field->setVrFadeLimit(values[0]); break;
        case 4:
            if (ScriptCharacter* character = script.resolveChara(chr, &thread, 0); character != nullptr) {
                field->setFirstPersonView(character, values);
            }
            break;
        case 5: field->clearFirstPersonView(); break;
        case 6: field->resetCameraBy(values); break;
        default: break;
    }
    return next(thread, pos);
}

}  // namespace

// The index is the opcode. Slots 161 and 179 share one handler, which tells them apart by its
// opcode argument. The table needs at least 222 entries, since 221 is the highest slot written.
void registerMapSettingCommands(ScriptCommand* scene) {
    scene[143] = waitModelWidgetCommand;
    scene[152] = setMapParamCommand;
    scene[161] = screenVectorCommand;
    scene[179] = screenVectorCommand;
    scene[208] = mapObjectCollisionCommand;
    scene[217] = vrCameraCommand;
    scene[221] = highspeedLockCommand;
}

}  // namespace ScriptCommands
