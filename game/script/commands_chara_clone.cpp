// The picture-slot command: a character's copy shown as a picture on the 2D
// screen, its grid points, camera, fades, texture layers and the wait while
// anything of it still moves. The command decodes its operands; the field's
// slots do the rest.
#include <cstring>

#include "game/app/kx3_app.h"
#include "game/app/battle_proc_base.h"
#include "game/script/command_support.h"
#include "game/script/script_world.h"

namespace ScriptCommands {

namespace {

// The id that names every slot.
constexpr std::uint16_t kAllSlots = 0xFFFF;

// One 32-bit operand kept both as it stands and as a float.
void readWord(ScriptThread& thread, std::uint32_t& pos, ScriptCloneCommand& command, std::uint32_t& n) {
    const auto word = thread.readCode<std::uint32_t>(pos);
    if (n < 16) {
        command.words[n] = word;
        std::memcpy(&command.values[n], &word, sizeof word);
        ++n;
    }
}

void readTime(ScriptThread& thread, std::uint32_t& pos, ScriptCloneCommand& command, bool curve) {
    command.time = static_cast<float>(thread.readCode<std::int16_t>(pos)) / 1000.0f;
    if (curve) {
        command.curve = thread.readCode<std::uint16_t>(pos);
    }
}

// The references to the two link partners while a battle runs.
constexpr std::uint16_t kFirstLinkPartner = 0xFFE4;
constexpr std::uint16_t kSecondLinkPartner = 0xFFE5;

// A character operand: the character's own id when it resolves; in a
// battle with its link pair, a link-partner reference that resolves to no
// character is the partner's id; else the number as given. The all-slots
// id stays as it is.
std::int32_t slotId(KX3Script& script, ScriptThread& thread, std::int32_t value) {
    const auto reference = static_cast<std::uint16_t>(value);
    if (reference == kAllSlots) {
        return -1;
    }
    if (ScriptCharacter* character = script.resolveChara(reference, &thread, 0)) {
        return static_cast<std::int32_t>(character->getId());
    }
    const KX3App* app = getApp();
    if ((reference == kFirstLinkPartner || reference == kSecondLinkPartner) && app != nullptr && battleRunning(*app) &&
        app->getBattleProc()->hasLinkPartners()) {
        return app->getBattleProc()->getLinkPartnerId(reference == kFirstLinkPartner);
    }
    return value;
}

int charaCloneCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    const std::uint32_t head = thread.m_codeOffset;
    std::uint32_t pos = thread.readLineWord();
    ScriptCloneCommand command;
    command.sub = thread.readCode<std::uint8_t>(pos);
    (void)thread.readCode<std::uint16_t>(pos);  // reserved
    const std::int32_t x = typedInt(script, thread, pos);
    std::int32_t y = 0;
    std::uint32_t n = 0;
    auto words = [&](std::uint32_t count) {
        for (std::uint32_t i = 0; i < count; ++i) {
            readWord(thread, pos, command, n);
        }
    };
    switch (command.sub) {
    case 0:
    case 1:
        words(15);
        readTime(thread, pos, command, true);
        break;
    case 2: command.words[0] = thread.readCode<std::uint8_t>(pos); break;
    case 4:
    case 5: readTime(thread, pos, command, true); break;
    case 7:
        words(2);
        readTime(thread, pos, command, true);
        break;
    case 9:
        words(6);
        readTime(thread, pos, command, true);
        break;
    case 10:
    case 23: words(2); break;
    case 8:
    case 11:
    case 13:
    case 20:
    case 21:
    case 22:
    case 24: words(1); break;
    case 12:
    case 17:
    case 18:
    case 19:
        command.text = thread.readCodeString(pos);
        words(2);
        break;
    case 14:
        y = typedInt(script, thread, pos);
        readTime(thread, pos, command, true);
        break;
    case 15:
        command.words[0] = thread.readCode<std::uint16_t>(pos);
        n = 1;
        words(1);
        command.text = thread.readCodeString(pos);
        break;
    case 16:
        words(2);
        readTime(thread, pos, command, false);
        break;
    case 25: command.text = thread.readCodeString(pos); break;
    default: break;
    }
    ScriptFieldMap* field = getFieldMap();
    if (thread.m_codeFault || field == nullptr) {
        return next(thread, pos);
    }
    command.id = slotId(script, thread, x);
    if (command.sub == 14) {
        command.other = slotId(script, thread, y);
    }
    // The owner of the effect whose node takes the picture: 0xFFFF the
    // application's own, else a character.
    if (command.sub == 15) {
        const auto owner = static_cast<std::int32_t>(command.words[0]);
        command.other = command.words[0] == kAllSlots ? -1 : slotId(script, thread, owner);
    }
    if (field->runCloneCommand(command)) {
        thread.m_codeOffset = head;
        return 0;
    }
    return next(thread, pos);
}

}  // namespace

void registerCharaCloneCommand(ScriptCommand* scene) { scene[188] = charaCloneCommand; }

}  // namespace ScriptCommands
