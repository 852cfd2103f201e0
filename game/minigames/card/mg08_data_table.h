// The card game's card catalogue, numbered texts, ready-made decks and the
// title screen's opponents, read from "t_mg08" once by the constructor and
// read-only afterwards. Records handed out stay valid while the table lives.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/minigames/card/mg08_card_data.h"
#include "game/tables/data_table_base.h"

class Mg08DataTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    // Loads "t_mg08"; a missing file leaves every array empty.
    Mg08DataTable();

    // The first card of the 16-bit id in file order, or null.
    const Mg08CardData* findCard(std::int32_t id) const;
    // The first text of the 16-bit id, or null.
    const char* findText(std::int32_t id) const;

    // Declared so that they are freed chr list first, cards last.
    Zizuz::PArray<Mg08CardData> cards;
    Zizuz::PArray<Mg08TextData> texts;
    Zizuz::PArray<Mg08PresetDeckData> presetDecks;
    Zizuz::PArray<Mg08ChrListData> chrList;
};
