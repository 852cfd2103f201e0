// Scene commands on field characters: placement and turning, colours and
// display offsets, the flag words, movement easing, node transforms,
// animation speeds, stand settings, looks, name colours, release and the
// character values. A character id that names no one still consumes every
// operand; nothing here yields.
#include "engine/core/angles.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/services/small_lookups.h"
#include "game/script/chara_operations.h"
#include "game/script/command_constants.h"
#include "game/script/command_support.h"
#include "game/script/script_world.h"
#include "game/script/support_routines.h"
#include "game/tables/text_tables.h"

using Zizuz::Math::kDegreesToRadians;

namespace ScriptCommands {

namespace {

// The battle groups of the colour and flag commands: their members are the
// battle's character lists, which only a running battle fills.
bool isBattleGroup(std::uint16_t id) {
    // The test alone decides nothing. chrFlagsCommand pairs it with a running battle; without one,
    // the same id goes on to resolveChara like an ordinary character id.
    return id == 0xFFF9 || id == 0xFFEE || id == 0xFFED || id == 0xFFD8 || id == 0xFFFB;
}

// The action gets no null pointer, because empty places in the list are passed over, and without a
// field map it isn't called. The count is asked again on each pass, so the loop follows a list
// that changes while the action runs.
template <class Action>
void forEveryFieldChara(Action action) {
    ScriptFieldMap* field = getFieldMap();
    if (field == nullptr) {
        return;
    }
    for (std::uint32_t n = 0; n < field->getCharacterCount(); ++n) {
        if (ScriptCharacter* character = field->getCharacter(n)) {
            action(character);
        }
    }
}

// Timed commands land at once under the skip flag.
float skippable(const KX3Script& script, float seconds) { return script.m_skip == 1 ? 0.0f : seconds; }

// Opcode 214 takes its place as typed operands, 55 as plain floats.
int setChrPosCommand(KX3Script& script, ScriptThread& thread, std::uint8_t opcode) {
    // pos is a local cursor that each read moves on, and next receives it at the end. The order
    // and width of the reads are therefore the operand layout: swapping two reads, or changing a
    // type, misplaces whatever follows.
    std::uint32_t pos = thread.readLineWord();
    const auto id = thread.readCode<std::uint16_t>(pos);
    float place[4];
    for (float& value : place) {
        value = opcode == 214 ? typedFloat(script, thread, pos) : thread.readCode<float>(pos);
    }
    // After a fault the values read can't be relied on, so nothing is placed. The character goes
    // on without a null test here, which leaves an id that names no one to setChrPos. The fourth
    // float is handed over twice, inside the array and as an argument of its own.
    if (!thread.m_codeFault) {
        setChrPos(resolveChara(script, thread, id), place, place[3]);
    }
    return next(thread, pos);
}

int setChrRotCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto id = thread.readCode<std::uint16_t>(pos);
    float angles[3];
    for (float& value : angles) {
        // Scripts write degrees while setRotation takes radians: an operand of 180 arrives as
        // about 3.1416.
        value = thread.readCode<float>(pos) * kDegreesToRadians;
    }
    // A code fault is folded into the null character, so the one test below covers both a failed
    // read and an id that names no one, and resolveChara never sees an id from a faulted read.
    // Several handlers further down use the same form.
    ScriptCharacter* character = thread.m_codeFault ? nullptr : resolveChara(script, thread, id);
    if (character != nullptr) {
        character->setRotation(angles[0], angles[1], angles[2]);
        // The refresh has to follow setRotation, so that the matrix is made from the new angles
        // and not from the previous ones.
        character->refreshModelMatrix();
    }
    return next(thread, pos);
}

// The operands of both colour commands: the id, the colour's components,
// the time in milliseconds (none under the skip flag) and the curve.
struct ColourChange {
    std::uint16_t id = 0;
    // A command that reads three components leaves the fourth at this 0.
    float colour[4] = {};
    // Already in seconds, with the skip flag applied; users of the struct must not divide or test
    // again.
    float seconds = 0.0f;
    std::uint8_t curve = 0;
};

// components must not exceed 4, the size of the colour array. A false result means a code fault,
// and out may then be partly filled. The cursor has moved in either case, so the callers still
// pass it to next.
bool readColourChange(KX3Script& script, ScriptThread& thread, std::uint32_t& pos, std::uint32_t components,
                      ColourChange& out) {
    out.id = thread.readCode<std::uint16_t>(pos);
    for (std::uint32_t n = 0; n < components; ++n) {
        out.colour[n] = thread.readCode<float>(pos);
    }
    // The word is consumed before skippable chooses the result, so the skip flag changes the time
    // but not the cursor. An operand of 1500 gives 1.5 seconds, or 0 while m_skip is 1; the 16
    // bits allow at most 65.535 seconds.
    out.seconds = skippable(script, thread.readCode<std::uint16_t>(pos) / 1000.0f);
    out.curve = thread.readCode<std::uint8_t>(pos);
    return !thread.m_codeFault;
}

int setChrColorCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    ColourChange change;
    if (!readColourChange(script, thread, pos, 4, change)) {
        return next(thread, pos);
    }
    // The lambda captures change by reference and is used up before the handler returns. It must
    // not be stored for later, since change lives on this stack frame.
    auto apply = [&](ScriptCharacter* member) { member->setColorOver(change.colour, change.seconds, change.curve); };
    // An id that names someone is that one; only then is it a group.
    if (ScriptCharacter* character = resolveChara(script, thread, change.id)) {
        apply(character);
    } else if (change.id == kEveryFieldChara) {
        forEveryFieldChara(apply);
    }
    // The battle groups write their battle characters' colour records; no
    // battle keeps any yet.
    return next(thread, pos);
}

int setChrAddColorCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    ColourChange change;
    // Three components are read here against four in setChrColorCommand. Passing the wrong count
    // would take the time for a colour component, or the reverse.
    if (!readColourChange(script, thread, pos, 3, change)) {
        return next(thread, pos);
    }
    auto apply = [&](ScriptCharacter* member) { member->setAddColorOver(change.colour, change.seconds, change.curve); };
    // The group id is tested before the lookup, the reverse of setChrColorCommand. Here
    // kEveryFieldChara means the whole field even if resolveChara could find someone under that
    // id.
    if (change.id == kEveryFieldChara) {
        forEveryFieldChara(apply);
    } else if (ScriptCharacter* character = resolveChara(script, thread, change.id)) {
        apply(character);
    }
    return next(thread, pos);
}

// The queries 2 and 12 don't come here: chrFlagsCommand answers them itself and lets through just
// the four operations below. The pointer can be null on the single-character path, because the
// result of resolveChara is passed on untested.
void applyFlagOperation(ScriptCharacter* character, std::uint8_t op, std::uint32_t bits) {
    switch (op) {
        case 0: setChrFlags(character, bits); break;
        case 1: resetChrFlags(character, bits); break;
        case 10: setChrSubFlags(character, bits); break;
        case 11: clearChrFlags2(character, bits); break;
        default: break;
    }
}

int chrFlagsCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto op = thread.readCode<std::uint8_t>(pos);
    const auto id = thread.readCode<std::uint16_t>(pos);
    // The bits are present for every operation, the queries included, which ignore them. Reading
    // them before the branches keeps the cursor right for all.
    const auto bits = thread.readCode<std::uint32_t>(pos);
    if (thread.m_codeFault) {
        return next(thread, pos);
    }
    // The queries never expand a group.
    if (op == 2 || op == 12) {
        ScriptCharacter* character = resolveChara(script, thread, id);
        // An id that names no one answers 0, the same as a character with no flag set, so a script
        // can't tell the two apart from this result.
        script.m_intResult = character == nullptr ? 0
                             : op == 2            ? static_cast<std::int32_t>(character->getFlags())
                                                  : static_cast<std::int32_t>(character->getFlags2());
        return next(thread, pos);
    }
    // Unknown operations leave before an id is resolved or a group expanded. A new operation has
    // to be added both here and in applyFlagOperation.
    if (op != 0 && op != 1 && op != 10 && op != 11) {
        return next(thread, pos);
    }
    if (id == kEveryFieldChara) {
        forEveryFieldChara([&](ScriptCharacter* member) { applyFlagOperation(member, op, bits); });
    } else if (isBattleGroup(id) && getApp() != nullptr && battleRunning(*getApp())) {
        // A battle group is its battle's field characters and their kind-1
        // mounts and riders; no battle keeps a character list yet.
    } else {
        applyFlagOperation(resolveChara(script, thread, id), op, bits);
    }
    return next(thread, pos);
}

int setChrOffsetCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto id = thread.readCode<std::uint16_t>(pos);
    const auto mode = thread.readCode<std::uint8_t>(pos);
    float offset[3];
    for (float& value : offset) {
        value = thread.readCode<float>(pos);
    }
    const float seconds = thread.readCode<std::uint16_t>(pos) / 1000.0f;
    // The curve is a 16-bit operand here, while the colour and node commands store it as a byte.
    const auto curve = thread.readCode<std::uint16_t>(pos);
    ScriptCharacter* character = thread.m_codeFault ? nullptr : resolveChara(script, thread, id);
    if (character == nullptr) {
        return next(thread, pos);
    }
    // Mode 2 eases back to no offset and ignores the three floats, which have been read all the
    // same. It passes -1 as the mode, a value no script can give, because the operand is an
    // unsigned byte.
    if (mode == 2) {
        const float zero[3] = {};
        character->easeDisplayOffset(zero, seconds, curve, -1);
        return next(thread, pos);
    }
    // In the other modes an all-zero offset stands for the character's own entry in the name
    // table. A script that wants a true zero uses mode 2. Without an app, a table or a matching
    // row the offset simply stays zero.
    if (offset[0] == 0.0f && offset[1] == 0.0f && offset[2] == 0.0f) {
        const KX3App* app = getApp();
        const NameTable* names = app != nullptr ? app->getNameTable() : nullptr;
        const NameTableData* row = nullptr;
        if (names != nullptr) {
            // The row found by id wins; the model name is tried only when the id has none.
            row = names->findBaseEntry(character->getId());
            if (row == nullptr) {
                row = names->findByName(character->getModelName());
            }
        }
        if (row != nullptr) {
            for (int i = 0; i < 3; ++i) {
                offset[i] = row->m_offset[i];
            }
        }
    }
    character->easeDisplayOffset(offset, seconds, curve, mode);
    return next(thread, pos);
}

int setChrMoveEaseCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto id = thread.readCode<std::uint16_t>(pos);
    float values[4];
    for (float& value : values) {
        value = thread.readCode<float>(pos);
    }
    ScriptCharacter* character = thread.m_codeFault ? nullptr : resolveChara(script, thread, id);
    if (character != nullptr) {
        // The four floats are passed in operand order and unscaled; no unit is converted on the
        // way.
        character->setMoveEasing(values[0], values[1], values[2], values[3]);
    }
    return next(thread, pos);
}

int setNodeMatrixCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto id = thread.readCode<std::uint16_t>(pos);
    const char* node = thread.readCodeString(pos);
    float position[3];
    float rotation[3];
    float scale[3];
    for (float& value : position) {
        value = thread.readCode<float>(pos);
    }
    for (float& value : rotation) {
        value = thread.readCode<float>(pos) * kDegreesToRadians;
    }
    for (float& value : scale) {
        value = thread.readCode<float>(pos);
    }
    // This time is signed, unlike the colour commands' time: it reaches 32.767 seconds at most,
    // and a negative operand stays negative.
    const float seconds = thread.readCode<std::int16_t>(pos) / 1000.0f;
    const auto curve = thread.readCode<std::uint8_t>(pos);
    const auto withPartner = thread.readCode<std::uint8_t>(pos);
    ScriptCharacter* character = thread.m_codeFault ? nullptr : resolveChara(script, thread, id);
    if (character == nullptr) {
        return next(thread, pos);
    }
    // A null second entry covers both cases, no partner asked for and none present; the loop skips
    // it. A partner receives exactly the same node name, transform and time as the character.
    ScriptCharacter* targets[2] = {character, withPartner != 0 ? character->getPartnerObject() : nullptr};
    for (ScriptCharacter* target : targets) {
        // The null test must come first, since it guards the call. A failure on one target is
        // logged and doesn't keep the other from being tried.
        if (target != nullptr && !target->startNodeTransform(node, position, rotation, scale, seconds, curve)) {
            frameworkLog(1, "set_node_matrix: %s(%d)(%s) ノード(%s)が見つかりません。", target->getDisplayName(),
                         static_cast<int>(target->getId()), target->getModelName(), node);
        }
    }
    return next(thread, pos);
}

int setChrAnimeSpeedCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto id = thread.readCode<std::uint16_t>(pos);
    float speed = thread.readCode<float>(pos);
    const auto channels = thread.readCode<std::uint32_t>(pos);
    ScriptCharacter* character = thread.m_codeFault ? nullptr : resolveChara(script, thread, id);
    if (character == nullptr) {
        return next(thread, pos);
    }
    // The thread kind is what makes the static_cast valid, so it has to be tested first. A scene
    // thread's own speed scales the operand: 2.0 on a thread running at 0.5 sets 1.0.
    if (thread.m_threadKind == 1) {
        speed *= static_cast<ScriptScnThread&>(thread).m_speed;
    }
    // All bits set is a separate case, sent as one call with channel -1. It must be caught before
    // the mask loop, which would otherwise turn it into three calls for channels 0 to 2.
    if (channels == 0xFFFFFFFFu) {
        character->setAnimeChannelSpeed(speed, -1);
        return next(thread, pos);
    }
    // Each of the lowest three bits selects one channel: a mask of 5 sets channels 0 and 2 and
    // leaves 1 alone. Higher bits have no effect here, and a mask of 0 changes nothing.
    for (std::int32_t channel = 0; channel < 3; ++channel) {
        if ((channels & (1u << channel)) != 0) {
            character->setAnimeChannelSpeed(speed, channel);
        }
    }
    return next(thread, pos);
}

int setChrStandTypeCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto id = thread.readCode<std::uint16_t>(pos);
    const auto type = thread.readCode<std::uint8_t>(pos);
    const float point1 = thread.readCode<float>(pos);
    const float point2 = thread.readCode<float>(pos);
    ScriptCharacter* character = thread.m_codeFault ? nullptr : resolveChara(script, thread, id);
    if (character != nullptr) {
        character->setStandSettings(type, point1, point2);
    }
    return next(thread, pos);
}

int chrLookCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto op = thread.readCode<std::uint8_t>(pos);
    const auto id = thread.readCode<std::uint16_t>(pos);
    // The flag number takes 32 bits in the code but only its low 16 are kept: 0x00010005 becomes
    // flag 5. Reading just 16 bits would leave the cursor two bytes short.
    const auto flag = static_cast<std::uint16_t>(thread.readCode<std::int32_t>(pos));
    std::uint16_t target = 0xFFFF;
    float p = 0.0f;
    float q = 0.0f;
    std::int32_t k = 0;
    // The extra operands depend on the operation and must be read before the character is looked
    // at; otherwise an id that names no one would leave the cursor in the middle of the command.
    if (op == 2) {
        target = thread.readCode<std::uint16_t>(pos);
    } else if (op == 3) {
        p = thread.readCode<float>(pos);
        q = thread.readCode<float>(pos);
        k = thread.readCode<std::int32_t>(pos);
    }
    ScriptCharacter* character = thread.m_codeFault ? nullptr : resolveChara(script, thread, id);
    const KX3App* app = getApp();
    if (character == nullptr) {
        return next(thread, pos);
    }
    switch (op) {
        case 0:
        case 1: {
            // Op 0 holds the look while the flag is clear, op 1 while it is set.
            const bool flagSet = app != nullptr && app->checkFlag(flag);
            // Comparing the two truths serves both operations: op 1 with the flag set and op 0
            // with it clear give equality and hold the look. Without an app the flag counts as
            // clear, so op 0 holds and op 1 releases.
            if (flagSet == (op == 1)) {
                character->setFlags(0x8000);
            } else {
                // Releasing does more than undo the bit: the look itself is reset as well, whereas
                // holding only sets 0x8000.
                character->resetLook();
                character->clearFlags(0x8000);
            }
            break;
        }
        // Operations 2 and 3 don't test the flag now; they hand its number over together with the
        // setting.
        case 2: character->addLookAtChara(flag, target); break;
        case 3: character->addLookSetting(flag, p, q, k); break;
        default: break;
    }
    return next(thread, pos);
}

int setChrNameColorCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto op = thread.readCode<std::uint8_t>(pos);
    std::uint16_t code = 0;
    std::uint16_t id = 0xFFFF;
    if (op == 0) {
        // Operation 0 takes one byte and maps it through getKindValue, while operation 1 spells
        // the code out in three digits. In both layouts the id comes last, after the colour.
        code = static_cast<std::uint16_t>(getKindValue(thread.readCode<std::uint8_t>(pos)));
        id = thread.readCode<std::uint16_t>(pos);
    } else if (op == 1) {
        std::uint16_t digits[3];
        for (std::uint16_t& digit : digits) {
            const auto value = thread.readCode<std::uint8_t>(pos);
            // Each digit is capped at 9 so that it can't spill into the next decimal place. The
            // bytes 2, 15 and 7 become 2, 9 and 7, which makes the code 297; the largest possible
            // code is 999.
            digit = value < 9 ? value : 9;
        }
        code = static_cast<std::uint16_t>(digits[0] * 100 + digits[1] * 10 + digits[2]);
        id = thread.readCode<std::uint16_t>(pos);
    } else {
        // For an unknown operation only its own byte has been read, so the cursor stands right
        // behind it.
        return next(thread, pos);
    }
    ScriptCharacter* character = thread.m_codeFault ? nullptr : resolveChara(script, thread, id);
    if (character != nullptr) {
        character->setNameColorCode(code);
    }
    return next(thread, pos);
}

int releaseChrCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto id = thread.readCode<std::uint16_t>(pos);
    ScriptFieldMap* field = getFieldMap();
    if (thread.m_codeFault || field == nullptr) {
        return next(thread, pos);
    }
    // An open camp or shop menu shows its own figures: those go instead.
    if (ScriptCharacterSet* menu = field->getMenuCharacterSet()) {
        // While a menu set exists the field keeps its own character of this id; the two releases
        // never both happen.
        menu->releaseChara(id);
    } else {
        field->releaseCharacter(id);
    }
    return next(thread, pos);
}

int setCharaValueCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto id = thread.readCode<std::uint16_t>(pos);
    const auto kind = thread.readCode<std::uint8_t>(pos);
    // The id and kind must be sound before the next step, because the character's current value is
    // fetched with them and given to expression.
    if (thread.m_codeFault) {
        return next(thread, pos);
    }
    const std::int32_t value = expression(script, thread, pos, script.getCharaValue(id, kind, &thread));
    // expression reads code too and can fault in its turn, hence the second test before anything
    // is stored.
    if (!thread.m_codeFault) {
        // Storing goes through ScriptScn. For another kind of script the expression is still
        // evaluated, which keeps the cursor right, but its value is dropped.
        if (auto* scene = dynamic_cast<ScriptScn*>(&script)) {
            scene->setCharaValue(id, kind, value, &thread);
        }
    }
    return next(thread, pos);
}

}  // namespace

// The index is the opcode, so the table needs at least 215 entries. setChrPosCommand stands at
// both 55 and 214 and tells them apart by its opcode argument; the other handlers ignore that
// argument.
void registerCharacterCommands(ScriptCommand* scene) {
    scene[53] = chrFlagsCommand;
    scene[55] = setChrPosCommand;
    scene[75] = setChrColorCommand;
    scene[76] = setChrAddColorCommand;
    scene[91] = setCharaValueCommand;
    scene[93] = setNodeMatrixCommand;
    scene[108] = setChrAnimeSpeedCommand;
    scene[119] = releaseChrCommand;
    scene[141] = setChrMoveEaseCommand;
    scene[166] = setChrRotCommand;
    scene[178] = setChrNameColorCommand;
    scene[181] = setChrOffsetCommand;
    scene[190] = setChrStandTypeCommand;
    scene[200] = chrLookCommand;
    scene[214] = setChrPosCommand;
}

}  // namespace ScriptCommands
