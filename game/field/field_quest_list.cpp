// The field's quest list as the save summary reads it.
#include "engine/core/log.h"
#include "framework/core/text_helpers.h"
#include "game/field/field_map.h"

// Entries are appended without a check for duplicates, and findQuestListText returns the first one
// stored. A full list is left unchanged.
bool FieldMap::addQuestListEntry(std::uint16_t questId, const char* text) {
    if (m_questListCount >= kQuestListCapacity) {
        Zizuz::logPrintf(1, "FieldMap: the quest list is full (%u)\n", kQuestListCapacity);
        return false;
    }
    QuestListEntry& entry = m_questList[m_questListCount++];
    entry.questId = questId;
    snprintf_s(entry.text, sizeof entry.text, "%s", text != nullptr ? text : "");
    return true;
}

// Null means that the quest isn't listed; an entry added without text gives an empty string
// instead.
const char* FieldMap::findQuestListText(std::uint16_t questId) const {
    for (std::uint32_t n = 0; n < m_questListCount; ++n) {
        if (m_questList[n].questId == questId) {
            return m_questList[n].text;
        }
    }
    return nullptr;
}
