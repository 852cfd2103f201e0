/*
 * Fills three record arrays from one pass over the table file and answers lookups on them
 * afterwards. The arrays are sized before the pass, each row goes to the next free record of its
 * kind, and the file buffer is released once the walk ends. The lookups scan linearly by character
 * id, two of them with a second key.
 */
#include "game/minigames/card/mg08_game_table.h"

#include "game/minigames/card/mg08_table_rows.h"

Mg08GameTable::Mg08GameTable() {
    LoadTableData(Mg08Rows::kFile);
    resizeRecords(enemies, Mg08Rows::kindCapacity(*this, m_bufferSize, "MG08EnemyAi"));
    resizeRecords(titles, Mg08Rows::kindCapacity(*this, m_bufferSize, "MG08Title"));
    resizeRecords(messages, Mg08Rows::kindCapacity(*this, m_bufferSize, "MG08CharMsg"));
    std::uint32_t nextEnemy = 0;
    std::uint32_t nextTitle = 0;
    std::uint32_t nextMessage = 0;
    TableRowReader rows(*this, "Mg08GameTable");
    bool reading = true;
    // takeRow answers false for a row cut short, which ends the walk; rows kept before it remain
    // usable.
    while (reading && rows.next()) {
        const char* kind = rows.kind();
        if (tableKindMatches(kind, "MG08EnemyAi")) {
            reading = Mg08Rows::takeRow(rows, enemies, nextEnemy, Mg08Rows::readEnemyAi);
        } else if (tableKindMatches(kind, "MG08Title")) {
            reading = Mg08Rows::takeRow(rows, titles, nextTitle, Mg08Rows::readTitle);
        } else if (tableKindMatches(kind, "MG08CharMsg")) {
            reading = Mg08Rows::takeRow(rows, messages, nextMessage, Mg08Rows::readCharMsg);
        }
    }
    releaseBuffer();
}

const Mg08EnemyAiData* Mg08GameTable::findEnemy(std::int32_t chrId, std::int32_t variant) const {
    // Keys are narrowed to the 16 bits the rows are read with, so -1 matches a stored 0xFFFF.
    const auto id = static_cast<std::int16_t>(chrId);
    const auto v = static_cast<std::int16_t>(variant);
    return findRecord(enemies, [id, v](const Mg08EnemyAiData& r) { return r.chrId == id && r.variant == v; });
}

const Mg08TitleData* Mg08GameTable::findTitle(std::int32_t chrId) const {
    const auto id = static_cast<std::int16_t>(chrId);
    return findRecord(titles, [id](const Mg08TitleData& r) { return r.chrId == id; });
}

const Mg08CharMsgData* Mg08GameTable::findMessage(std::int32_t chrId, std::int32_t situation) const {
    const auto id = static_cast<std::int16_t>(chrId);
    const auto s = static_cast<std::int16_t>(situation);
    return findRecord(messages, [id, s](const Mg08CharMsgData& r) { return r.chrId == id && r.situation == s; });
}
