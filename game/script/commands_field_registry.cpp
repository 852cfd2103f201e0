// The scene scripts' field registry commands: look points, random-phase clip
// groups, group box flags, minimap markers and fall-return points. They only
// add to or change lists the field keeps for the map's life.
#include "game/script/command_support.h"
#include "game/script/script_text.h"
#include "game/script/script_world.h"

namespace ScriptCommands {

namespace {

// Size of the local name buffers. A name held in one has at most 31 characters before its
// terminator, so longer names in scripts cannot be told apart beyond that.
constexpr std::uint32_t kRegistryNameCapacity = 32;

// Mode 0 adds a look point, 1 removes those of one character and 2 does so for every character on
// the field. The mode also decides the operands: a full record for 0, just an id for 1 and none
// for 2.
int lookPointCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t mode = thread.readCode<std::uint8_t>(pos);
    char name[kRegistryNameCapacity] = {};
    std::uint8_t kind = 0;
    // 0xFFFF means no character. It is the starting value, and mode 1 removes nothing when the
    // script passes it.
    std::uint16_t chrId = 0xFFFF;
    float reach = 0.0f;
    float position[3] = {};
    float vector[3] = {};
    std::uint16_t flags = 0;
    if (mode == 0) {
        copyBounded(name, sizeof name, thread.readCodeString(pos));
        kind = thread.readCode<std::uint8_t>(pos);
        chrId = thread.readCode<std::uint16_t>(pos);
        reach = thread.readCode<float>(pos);
        readFloats(thread, pos, position, 3);
        readFloats(thread, pos, vector, 3);
        flags = thread.readCode<std::uint16_t>(pos);
    } else if (mode == 1) {
        chrId = thread.readCode<std::uint16_t>(pos);
    }
    ScriptFieldMap* field = getFieldMap();
    if (thread.m_codeFault || field == nullptr) {
        return next(thread, pos);
    }
    switch (mode) {
        case 0: field->addLookPoint(name, kind, chrId, reach, position, vector, flags); break;
        case 1:
            if (chrId != 0xFFFF) {
                field->removeLookPointOf(chrId);
            }
            break;
        case 2:
            // Goes through the field's characters, not its look points, so a look point tied to an
            // id that is no longer among them is not reached. Empty character slots are skipped.
            for (std::uint32_t n = 0; n < field->getCharacterCount(); ++n) {
                if (ScriptCharacter* character = field->getCharacter(n)) {
                    field->removeLookPointOf(character->getId());
                }
            }
            break;
        default: break;
    }
    return next(thread, pos);
}

// Mode 0 adds a member to a named group with a range of two floats, and mode 1 removes it. An
// unknown mode returns before the name is read, because its operands are not known.
int randomPhaseCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t mode = thread.readCode<std::uint8_t>(pos);
    if (mode > 1) {
        return next(thread, pos);
    }
    char name[kRegistryNameCapacity] = {};
    copyBounded(name, sizeof name, thread.readCodeString(pos));
    const std::uint16_t chrId = thread.readCode<std::uint16_t>(pos);
    float range[2] = {};
    // Only the add form carries the range. Removal ends after the character id.
    if (mode == 0) {
        readFloats(thread, pos, range, 2);
    }
    ScriptFieldMap* field = getFieldMap();
    if (thread.m_codeFault || field == nullptr) {
        return next(thread, pos);
    }
    // 0xFFFF stands for any character; another id must resolve.
    ScriptCharacter* member = nullptr;
    // After this test a null member can only mean 0xFFFF, since an id that fails to resolve has
    // already returned. Without that return, a missing character would be passed on as if the
    // script had named any character.
    if (chrId != 0xFFFF && (member = script.resolveChara(chrId, &thread, 0)) == nullptr) {
        return next(thread, pos);
    }
    if (mode == 0) {
        field->addRandomPhaseMember(name, member, range[0], range[1]);
    } else {
        field->removeRandomPhaseMember(name, member);
    }
    return next(thread, pos);
}

int groupBoxFlagCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t mode = thread.readCode<std::uint8_t>(pos);
    if (mode > 1) {
        return next(thread, pos);
    }
    char name[kRegistryNameCapacity] = {};
    copyBounded(name, sizeof name, thread.readCodeString(pos));
    const std::uint16_t bits = thread.readCode<std::uint16_t>(pos);
    ScriptFieldMap* field = getFieldMap();
    if (!thread.m_codeFault && field != nullptr) {
        // Mode 0 passes true and mode 1 false, with the same name and bits. Higher modes have
        // already returned.
        field->changeGroupBoxFlags(name, bits, mode == 0);
    }
    return next(thread, pos);
}

// Unlike the other commands here, the operands do not depend on the kind: the whole record is
// always read, and the field is handed all of it to sort out by kind.
int mapMarkerCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t kind = thread.readCode<std::uint8_t>(pos);
    const std::uint16_t marker = thread.readCode<std::uint16_t>(pos);
    const std::uint16_t icon = thread.readCode<std::uint16_t>(pos);
    std::uint16_t values[3];
    for (std::uint16_t& value : values) {
        value = thread.readCode<std::uint16_t>(pos);
    }
    const std::uint16_t chrId = thread.readCode<std::uint16_t>(pos);
    float point[3];
    readFloats(thread, pos, point, 3);
    char name[kRegistryNameCapacity] = {};
    copyBounded(name, sizeof name, thread.readCodeString(pos));
    ScriptFieldMap* field = getFieldMap();
    // Kinds 6 to 9 and 12 to 254 are read in full and then ignored, so the script stays in step.
    const bool known = kind <= 5 || kind == 10 || kind == 11 || kind == 255;
    if (!thread.m_codeFault && field != nullptr && known) {
        field->mapMarker(kind, marker, icon, values, chrId, point, name);
    }
    return next(thread, pos);
}

int fallReturnPointCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t mode = thread.readCode<std::uint8_t>(pos);
    // Only mode 0 has the three floats. For another mode pos stays right behind the mode byte.
    if (mode != 0) {
        return next(thread, pos);
    }
    float values[3];
    readFloats(thread, pos, values, 3);
    ScriptFieldMap* field = getFieldMap();
    if (!thread.m_codeFault && field != nullptr) {
        field->addFallReturnPoint(values[0], values[1], values[2]);
    }
    return next(thread, pos);
}

}  // namespace

// Fills slots by opcode, the highest being 216, so the table needs at least 217 entries. Slots not
// named here are left as they are.
void registerFieldRegistryCommands(ScriptCommand* scene) {
    scene[97] = lookPointCommand;
    scene[129] = groupBoxFlagCommand;
    scene[134] = mapMarkerCommand;
    scene[209] = randomPhaseCommand;
    scene[216] = fallReturnPointCommand;
}

}  // namespace ScriptCommands
