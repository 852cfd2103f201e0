// The versus block puzzle's table "t_mg07": the texts of its menus and help
// windows ("text_lst") and the characters that can be played or fought
// ("MG07ChrData"), read once at the game's set-up.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/data_table_base.h"

class MG07TableData : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct Text {
        std::int16_t id = 0;
        TableString text;
        bool used = false;
    };
    struct Chr {
        std::int16_t id = 0;
        // CPU level 0..5 and style 0..2 as the opponent.
        std::int16_t level = 0;
        std::int16_t style = 0;
        TableString portrait;
        // Loaded as "minigame/<effect>".
        TableString effect;
        std::int16_t voiceStart = 0;
        std::int16_t voiceWin = 0;
        std::int16_t voiceLose = 0;
        std::uint16_t unlockFlag = 0;
        std::uint16_t clearFlag = 0;
        std::uint16_t pickFlag = 0;
        bool used = false;
    };

    // Loads "t_mg07"; a missing file leaves both arrays empty.
    MG07TableData();
    // The first character row of the 16-bit id, or null.
    const Chr* findChr(std::int32_t id) const;
    // The text of the first text row of the 16-bit id, or null.
    const char* getText(std::int32_t id) const;
    // The extra characters, shown as "EX:%s" and left out of the all-beaten count.
    static bool isExtraCharacter(std::int32_t id);

    Zizuz::PArray<Text> texts;
    Zizuz::PArray<Chr> characters;
};
