// The character operand of the inventory and equipment commands: an id
// above 63 names a field character and stands for its own id when it
// resolves; 0xFFFF, where a command allows it, is every character 0-63.
#pragma once

#include <cstdint>

#include "game/script/kx3_script.h"
#include "game/script/script_world.h"

namespace ScriptCommands {

inline constexpr std::uint32_t kInventoryCharacters = 64;
inline constexpr std::uint16_t kEveryCharacter = 0xFFFF;

inline std::uint16_t resolveInventoryCharacter(KX3Script& script, ScriptThread& thread, std::uint16_t id) {
    if (id < kInventoryCharacters || id == kEveryCharacter) {
        return id;
    }
    const ScriptCharacter* character = script.resolveChara(id, &thread, 0);
    return character != nullptr ? character->getId() : id;
}

// The character, or every one for 0xFFFF.
template <typename Each>
void forInventoryCharacters(std::uint16_t chr, Each each) {
    if (chr != kEveryCharacter) {
        each(chr);
        return;
    }
    for (std::uint32_t c = 0; c < kInventoryCharacters; ++c) {
        each(c);
    }
}

}  // namespace ScriptCommands
