// Game-state values by kind number, the map-name slots' queries, the texts
// of the tagged text's context code and a few one-line queries.
#include <cstring>

#include "game/app/kx3_app.h"
#include "game/app/field_scene.h"
#include "game/missions/map_jump.h"
#include "game/tables/lumicore_tables.h"
#include "game/tables/magic_table.h"
#include "game/tables/small_tables.h"
#include "game/tables/text_tables.h"

namespace {

void appendBounded(char* buffer, std::uint32_t size, const char* text) {
    const std::size_t length = std::strlen(buffer);
    // A null text or a buffer without room for one more character leaves the content as it is.
    if (text == nullptr || length + 1 >= size) {
        return;
    }
    // strncat adds a terminator beyond the count it is given, hence the 1 taken off: with size 16
    // and 10 characters present, 5 more fit.
    std::strncat(buffer, text, size - 1 - length);
}

}  // namespace

std::int32_t KX3App::getSystemValue(std::uint32_t kind) const {
    const FieldScene* field = getFieldMap();
    // Without a field every kind answers 0, including those kept in the application or the system
    // save.
    if (field == nullptr) {
        return 0;
    }
    const FieldScene::StateValues& values = field->getStateValues();
    const std::uint8_t* system = m_systemSaveData.data();
    // The fast-travel values are the map jump's own (0 without one).
    const MapJump* travel = field->getMapJump();
    switch (kind) {
        case 2:
            return m_minigameMgr.resultValue;
        case 3:
            // The value has separate storage for battles, and setSystemValue() makes the same
            // choice, so a value written during a battle is not the one read after it.
            return field->isBattleRunning() ? values.battleValue3 : values.value3;
        case 4:
            return values.value4;
        case 5:
            return field->getTimeType();
        case 6:
            return travel != nullptr ? travel->chosenDestination : 0;
        case 7:
            // m_modeFlagB outranks m_modeFlagA when both are set.
            return field->m_modeFlagB != 0 ? 2 : (field->m_modeFlagA != 0 ? 1 : 0);
        case 8:
            return system[1];
        case 9:
            return system[2];
        case 10:
            return travel != nullptr ? travel->region : 0;
        case 11:
            return travel != nullptr ? travel->chosenEpisode : 0;
        case 12:
            return static_cast<std::int32_t>(m_stateFlags);
        case 14:
            return values.value14;
        case 15:
            return system[3];
        case 16:
            return m_lastRandomVoiceId;
        case 17:
            return travel != nullptr ? travel->group : 0;
        case 18:
            return values.shopMenuOpen ? values.shopMenuValue : 0;
        case 19:
            // 0xFFFF means that no value is set; then the current object's own is used, or 0
            // without such an object.
            if (values.value19 != 0xFFFF) {
                return values.value19;
            }
            return values.hasCurrentObject ? values.currentObjectValue19 : 0;
        case 21:
            return values.battleInterfaceValue21;
        default:
            return 0;
    }
}

void KX3App::setSystemValue(std::uint32_t kind, std::int32_t value) {
    FieldScene* field = getFieldMap();
    if (field == nullptr) {
        return;
    }
    FieldScene::StateValues& values = field->getStateValues();
    std::uint8_t* system = m_systemSaveData.data();
    MapJump* travel = field->getMapJump();
    switch (kind) {
        case 3:
            (field->isBattleRunning() ? values.battleValue3 : values.value3) = value;
            break;
        case 4:
            values.value4 = value;
            break;
        case 5:
            // The time type is changed through the field's method and not stored directly.
            field->changeTimeType(value, 1, 0, 0);
            break;
        case 6:
            if (travel != nullptr) {
                travel->chosenDestination = static_cast<std::uint16_t>(value);
            }
            break;
        case 9:
            // The save byte keeps only the low eight bits, while work 26 receives the whole
            // number.
            system[2] = static_cast<std::uint8_t>(value);
            setWorkReported(26, value);
            break;
        case 11:
            if (travel != nullptr) {
                travel->chosenEpisode = static_cast<std::uint16_t>(value);
            }
            // Kind 11 also writes the byte that kind 15 reads, with or without a map jump: after
            // setting 11 to 4, kind 15 answers 4.
            system[3] = static_cast<std::uint8_t>(value);
            break;
        case 12:
            m_stateFlags = static_cast<std::uint32_t>(value);
            break;
        case 15:
            system[3] = static_cast<std::uint8_t>(value);
            break;
        case 21:
            values.battleInterfaceValue21 = value;
            break;
        // Kinds 2, 7, 8, 10, 14, 16, 17, 18 and 19 can be read but not set; writing them does
        // nothing.
        default:
            break;
    }
}

bool KX3App::isMapChangePending() const { return std::strcmp(m_currentMapName, m_nextMapName) != 0; }

bool KX3App::isTitleMapName(std::uint32_t slot) const {
    const char* names[3] = {m_currentMapName, m_nextMapName, m_previousMapName};
    // Slots 0, 1 and 2 are the current, next and previous map. The range is tested before the
    // array is indexed, and a larger slot answers false.
    return slot < 3 && std::strncmp(names[slot], "title", 5) == 0;
}

// An id out of range is not down, and its status is never read.
bool KX3App::isCharacterDown(std::uint32_t id) const { return id < kCharacterCount && m_characterStatus[id].hp <= 0; }

void KX3App::getContextText(std::int32_t kind, char* buffer, std::uint32_t size) const {
    if (buffer == nullptr || size == 0) {
        return;
    }
    // Emptied before the lookups, so each early return leaves a valid empty text.
    buffer[0] = '\0';
    const SCraftLvTable* crafts = m_tables.sCraftLv;
    // Work 23 holds the item whose row feeds all the kinds below.
    const SCraftLvTable::SCraftLvBoxData* row =
        crafts != nullptr ? crafts->findByItem(static_cast<std::uint16_t>(getWork(23))) : nullptr;
    if (row == nullptr) {
        return;
    }
    const std::int32_t slot = getWork(99);
    // A slot in work 99 outside 0 to 3 gives 0xFFFF, the same mark an unused entry has, so kinds 3
    // to 5 need just one test.
    const std::uint16_t slotCharacter = slot >= 0 && slot < 4 ? row->chrIds[slot] : 0xFFFF;
    const NameTable* names = m_tables.name;
    switch (kind) {
        case 1:
            // The list ends at the first unused entry or after four, and text 1246 is put between
            // names.
            for (std::uint32_t n = 0; n < 4 && row->chrIds[n] != 0xFFFF; ++n) {
                if (n != 0) {
                    appendBounded(buffer, size, getSystemText(1246));
                }
                const std::uint16_t id = row->chrIds[n];
                // A character without this flag bit, or without a name, is listed as text 1245.
                const bool roster = (getMenuChrFlags(id) & 0x20000000u) != 0;
                const char* name = roster && names != nullptr ? names->findName(id) : nullptr;
                appendBounded(buffer, size, name != nullptr ? name : getSystemText(1245));
            }
            break;
        case 2: {
            const std::uint32_t level = row->boxKind;
            if (level == 0) {
                break;
            }
            char digits[4] = {};
            std::uint32_t count = 0;
            // The digits come out lowest first and are then read from the back. Level 12 stores 2
            // and 1 and appends texts 1248 and 1249, the digit being added to 1247. At most three
            // digits are kept.
            for (std::uint32_t v = level; v != 0 && count < 3; v /= 10) {
                digits[count++] = static_cast<char>(v % 10);
            }
            while (count > 0) {
                appendBounded(buffer, size, getSystemText(1247 + digits[--count]));
            }
            break;
        }
        case 3: {
            const char* name = names != nullptr && slotCharacter != 0xFFFF ? names->findName(slotCharacter) : nullptr;
            // The name may be null here, which appendBounded() takes as nothing to add.
            appendBounded(buffer, size, name);
            break;
        }
        case 4:
        case 5: {
            if (slotCharacter == 0xFFFF || crafts == nullptr || m_tables.magic == nullptr) {
                break;
            }
            // Kind 4 names the craft the box turns from (the detailed lookup
            // gives it), kind 5 the craft it becomes.
            std::uint16_t from = 0xFFFF;
            // One call gives both crafts: the result is the new one and the pointer receives the
            // old. Since from starts as 0xFFFF, a lookup that leaves it alone ends in no text.
            const std::uint16_t to = crafts->getUpgrade(slotCharacter, row->itemId, &from);
            const std::uint16_t craft = kind == 4 ? from : to;
            const MagicRow* magic = craft != 0xFFFF ? m_tables.magic->find(craft) : nullptr;
            appendBounded(buffer, size, magic != nullptr ? magic->action.name.text() : nullptr);
            break;
        }
        default:
            break;
    }
}
