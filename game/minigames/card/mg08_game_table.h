// The card match's opponent rows of "t_mg08": each opponent's deck and play
// values, how its model is framed with the motions it preloads, and its
// lines with their voices. Only the match reads it; it scans the arrays
// itself, the first matching row winning.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/minigames/card/mg08_card_data.h"
#include "game/tables/data_table_base.h"

class Mg08GameTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    // Loads "t_mg08"; a missing file leaves every array empty.
    Mg08GameTable();

    const Mg08EnemyAiData* findEnemy(std::int32_t chrId, std::int32_t variant) const;
    const Mg08TitleData* findTitle(std::int32_t chrId) const;
    const Mg08CharMsgData* findMessage(std::int32_t chrId, std::int32_t situation) const;

    // Declared so that they are freed messages first, enemy rows last.
    Zizuz::PArray<Mg08EnemyAiData> enemies;
    Zizuz::PArray<Mg08TitleData> titles;
    Zizuz::PArray<Mg08CharMsgData> messages;
};
