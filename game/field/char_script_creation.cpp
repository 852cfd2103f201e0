// The character as the scene script's creation and placement commands set
// it up: the creation record, a field monster's home and encounter, and the
// appearance it dresses by.
#include "game/field/char_work.h"
#include "game/script/script_text.h"

void CharWork::setCreationRecord(std::uint8_t kind, float sizeFactor, const StatusData* row, float rowValue,
                                 const char* monsterId) {
    m_characterRole = kind;
    m_creation.sizeFactor = sizeFactor;
    m_creation.statusRow = row;
    m_creation.statusValue = rowValue;
    copyBounded(m_creation.monsterId, sizeof m_creation.monsterId, monsterId);
}

void CharWork::setupFieldMonster(const float values[2], float reach, std::uint16_t resetFlag, std::int32_t battleSet,
                                 std::int32_t monsterSet) {
    m_homePosition = m_position;
    m_spawnPosition = m_position;
    m_spawnRotation = m_rotation;
    m_creation.behaviour[0] = values[0];
    m_creation.behaviour[1] = values[1];
    m_creation.reach = reach;
    m_creation.resetFlag = resetFlag;
    // The set values are signed bytes; -1 is the list's "no battle".
    m_battleEntries[0].battleSet = static_cast<std::uint16_t>(static_cast<std::int16_t>(battleSet));
    m_battleEntries[0].monsterSet = static_cast<std::uint16_t>(static_cast<std::int16_t>(monsterSet));
    m_battleEntryCount = 1;
}

void CharWork::setAppearance(std::uint16_t appearanceId, bool refresh) {
    m_iconChrId = appearanceId;
    if (!refresh) {
        return;
    }
    replayAnimations();
    update(0.0f, -1);
    ObjectBase::enableCollision();
    clearFlags(kFlagIntangible, false);
}
