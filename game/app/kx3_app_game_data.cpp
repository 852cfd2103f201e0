// Changing the small-grained game data: scenario flags and works with their
// mission reports and counters, the three menu-character flag sets and
// their snapshot, first-talk, notebook, help and counter bits, the cook
// list, item bits, the notebook's state lists, system and save-image flags,
// Infinity reward levels and downloadable-content receipts.
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/app/save/save_image_bytes.h"
#include "game/app/save/save_image_flags.h"
#include "game/app/field_scene.h"
#include "game/app/game_data_tables.h"
#include "game/camp/active_menu.h"
#include "game/camp/active_todo.h"
#include "game/tables/quest_tables.h"
#include "game/app/script_machine.h"
#include "game/tables/notebook_collection_tables.h"
#include "game/tables/text_tables.h"

using namespace SaveBytes;

namespace {

// A name row carrying this number has no first-talk flag: checkTalkChrFlag answers -1 for it and
// the two setters leave the flags alone.
constexpr std::uint16_t kNoTalkFlag = 8703;
// Character notes mark a free entry with 0xFFFF, while monster notes and navigation flags use key
// 0 for that.
constexpr std::uint16_t kFreeCharacterNote = 0xFFFF;
// A note entry starts with a 16-bit key at byte 0, followed by 16 bits of state at byte 2.
constexpr std::uint32_t kNoteEntryBytes = 8;
constexpr std::uint32_t kCounterCount = 48;
constexpr std::uint32_t kEntryStateCount = 256;
constexpr std::uint32_t kHelpFlagCount = 256;
// Stands for the whole range in the menu-character, help and counter setters. set_noteflag_book
// has no such case and refuses it as out of range.
constexpr std::uint32_t kAllEntries = 0xFFFF;

// True means the caller must stop, since the flag would index past m_flags; the operation name
// only goes into the log line.
bool refuseFlag(const char* operation, std::uint32_t flag) {
    if (flag < KX3App::kFlagCount) {
        return false;
    }
    frameworkLog(1, "%s: flag %u is outside the scenario flags\n", operation, flag);
    return true;
}

}  // namespace

// Flags are packed lowest bit first: flag 826 is bit 2 of byte 103. A flag past the end reads as
// clear, without a log line.
bool KX3App::checkFlag(std::uint16_t flag) const {
    return flag < kFlagCount && ((m_flags[flag >> 3] >> (flag & 7)) & 1u) != 0;
}

// Raw copy that tells the mission tracker nothing. A count below kFlagBytes leaves the remaining
// flags as they were, and a larger one is cut off.
void KX3App::copyScenarioFlagBytes(const std::uint8_t* bytes, std::uint32_t count) {
    std::memcpy(m_flags, bytes, count < kFlagBytes ? count : kFlagBytes);
}

// Reports to the mission tracker on each accepted call, even when the flag was already set; the
// old value goes along so that the two cases can be told apart.
void KX3App::setFlag(std::uint16_t flag) {
    if (refuseFlag("setFlag", flag)) {
        return;
    }
    // Must be read before the write below, or the old value would be 1 every time and the
    // first-time counts further down would never run.
    const bool was = checkFlag(flag);
    m_flags[flag >> 3] = static_cast<std::uint8_t>(m_flags[flag >> 3] | (1u << (flag & 7)));
    m_missionTracker.notifyChange(MissionMgr::kFlagChange, flag, was ? 1 : 0, 1);
    const bool even = (flag & 1) == 0;
    // Only even flags count here, and a repeated set counts again: 34976 adds one to condition 0,
    // 34977 adds nothing.
    if (even && flag >= 34976 && flag <= 37535) {
        m_missionTracker.addCondValue(0, 1);
    }
    // This range and the next one count only the step from clear to set, so setting the same flag
    // twice adds one.
    if (!was && flag >= 28077 && flag <= 28105) {
        m_missionTracker.addCondValue(28, 1);
    }
    if (!was && flag >= 27885 && flag <= 27895) {
        m_missionTracker.addCondValue(45, 1);
    }
    FieldScene* field = getFieldMap();
    // Needs a running field. Even and odd flags of the range both start the achievement check, but
    // only the even ones add to condition 1.
    if (flag >= 5120 && flag <= 6063 && field != nullptr) {
        field->checkFlagAchievement();
        if (even) {
            m_missionTracker.addCondValue(1, 1);
        }
    }
}

// Reports the change with a new value of 0. Condition values that setFlag added for the flag are
// not taken back.
void KX3App::resetFlag(std::uint16_t flag) {
    if (refuseFlag("resetFlag", flag)) {
        return;
    }
    const bool was = checkFlag(flag);
    m_flags[flag >> 3] = static_cast<std::uint8_t>(m_flags[flag >> 3] & ~(1u << (flag & 7)));
    m_missionTracker.notifyChange(MissionMgr::kFlagChange, flag, was ? 1 : 0, 0);
}

// Works through setFlag and resetFlag rather than flipping the bit, so the tracker reports and
// condition counts stay the same as for direct calls.
void KX3App::toggleFlag(std::uint16_t flag) {
    if (refuseFlag("toggleFlag", flag)) {
        return;
    }
    if (checkFlag(flag)) {
        resetFlag(flag);
    } else {
        setFlag(flag);
    }
}

// An index past the end is dropped without a log line.
void KX3App::setWork(std::uint32_t n, std::int32_t value) {
    if (n >= kWorkCount) {
        return;
    }
    // Has to come before the store, because the old value is still read from m_works here. setFlag
    // does it the other way round, with the old value saved first.
    m_missionTracker.notifyChange(MissionMgr::kWorkChange, n, m_works[n], value);
    m_works[n] = value;
}

void KX3App::setDifficulty(std::int32_t value) { setWork(13, value); }

// Keeps flags 1534 and 1535 in step with work 27. Both are cleared first, so at most one is set
// afterwards: 1 gives 1534, 2 gives 1535, and another value such as 0 leaves both clear.
void KX3App::setLevelOffsetOption(std::int32_t value) {
    setWork(27, value);
    resetFlag(1534);
    resetFlag(1535);
    if (value == 1) {
        setFlag(1534);
    } else if (value == 2) {
        setFlag(1535);
    }
}

// ---- Menu-character flags ----

std::uint32_t KX3App::resolveMenuChrFlagSet(std::int32_t set) const {
    // A negative set means the one in use now. Flag 826 is tested first, so it wins over an active
    // Infinity.
    if (set < 0) {
        if (checkFlag(826)) {
            return 2;
        }
        return isInfinityActive() ? 1 : 0;
    }
    // An explicit number other than 1 or 2 falls back to set 0, for example 5 gives 0, so the
    // result can index the three sets directly.
    return set == 1 || set == 2 ? static_cast<std::uint32_t>(set) : 0;
}

// Splits the bits in two: those in kPerSetMenuChrBits change only in the chosen set, the others
// change in every set so that the sets agree on them.
void KX3App::changeMenuChrWords(const char* operation, std::uint32_t id, std::uint32_t bits, std::int32_t set,
                                bool on) {
    const std::uint32_t chosen = resolveMenuChrFlagSet(set);
    // 0xFFFF becomes the range from 0 to the last character; a single id gives a loop of one pass.
    const std::uint32_t first = id == kAllEntries ? 0 : id;
    const std::uint32_t last = id == kAllEntries ? kMenuCharacters - 1 : id;
    for (std::uint32_t target = first; target <= last; ++target) {
        // Only a single bad id can get here, as the whole range stops at the last character. It is
        // logged and no word is touched.
        if (target >= kMenuCharacters) {
            frameworkLog(1, "%s(): chrid(%d) is invalid. (max chrid is %d) \n", operation, static_cast<int>(target),
                         static_cast<int>(kMenuCharacters - 1));
            continue;
        }
        const std::uint32_t shared = bits & ~kPerSetMenuChrBits;
        const std::uint32_t own = bits & kPerSetMenuChrBits;
        // The shared half is written to the chosen set as well, so the line for the chosen word
        // below only has to deal with the per-set half.
        for (auto& words : m_menuChrFlags) {
            words[target] = on ? words[target] | shared : words[target] & ~shared;
        }
        std::uint32_t& word = m_menuChrFlags[chosen][target];
        word = on ? word | own : word & ~own;
    }
}

// Writes the words first and then brings what depends on them up to date: roster count, level
// conditions, away members and the status windows.
void KX3App::set_menu_chr_flag(std::uint32_t id, std::uint32_t bits, std::int32_t set) {
    changeMenuChrWords("set_menu_chr_flag", id, bits, set, true);
    if ((bits & kRosterBit) != 0) {
        // The roster count is over the first 55 characters only.
        const std::uint32_t chosen = resolveMenuChrFlagSet(set);
        // Counted afresh from the words instead of adding one, so setting the bit twice, or for
        // all characters at once, still gives the right number.
        std::int32_t roster = 0;
        for (std::uint32_t n = 0; n < 55; ++n) {
            roster += (m_menuChrFlags[chosen][n] & kRosterBit) != 0 ? 1 : 0;
        }
        m_missionTracker.setCondValue(10, roster);
        // Looks at the set in use now, which can differ from the chosen set that was counted
        // above.
        refreshPartyLevelConditions();
    }
    // Runs whatever bits were set, and ahead of the status window layout.
    moveAwayMembersBack();
    if ((bits & kAwayBit) != 0) {
        refreshFieldPartyStatus();
    }
}

// Does less than set_menu_chr_flag: no roster count or level condition is reported and
// moveAwayMembersBack is not called. Only the away bit leads to a new window layout.
void KX3App::reset_menu_chr_flag(std::uint32_t id, std::uint32_t bits, std::int32_t set) {
    changeMenuChrWords("reset_menu_chr_flag", id, bits, set, false);
    if ((bits & kAwayBit) != 0) {
        refreshFieldPartyStatus();
    }
}

// Does nothing without a field or while the field has no HUD, so the flag setters can call it at
// any time.
void KX3App::refreshFieldPartyStatus() {
    FieldScene* field = getFieldMap();
    FieldHudRoot* hud = field != nullptr ? field->getHudRoot() : nullptr;
    if (hud != nullptr) {
        hud->layoutStatusWindows();
    }
}

// The callback marks an id as shown through setNaviFlag. It captures this, so it must not be
// called once the application object is gone.
void KX3App::refreshTodo(UIItem_ActiveTodo& todo) {
    todo.refresh(getTables().naviText,
                 [this](std::uint16_t id) { setNaviFlag(id, UIItem_ActiveTodo::kShownNaviBit); });
}

// With several bits, one that is set is enough to clear them all: word 0x1 toggled with 0x3 ends
// with both bits clear, not with 0x2.
void KX3App::toggleMenuChrFlag(std::uint32_t id, std::uint32_t bits, std::int32_t set) {
    if (check_menu_chr_flag(id, bits, set)) {
        reset_menu_chr_flag(id, bits, set);
    } else {
        set_menu_chr_flag(id, bits, set);
    }
}

bool KX3App::check_menu_chr_flag(std::uint32_t id, std::uint32_t bits, std::int32_t set) const {
    if (id >= kMenuCharacters) {
        frameworkLog(1, "check_menu_chr_flag(): chrid(%d) is invalid. (max chrid is %d) \n", static_cast<int>(id),
                     static_cast<int>(kMenuCharacters - 1));
        return false;
    }
    // Answers whether any of the asked bits is set, not whether all of them are.
    return (m_menuChrFlags[resolveMenuChrFlagSet(set)][id] & bits) != 0;
}

// Gives the whole word for callers that need more than a yes or no; a bad id gives 0 without a log
// line.
std::uint32_t KX3App::getMenuChrFlagWord(std::uint32_t id, std::int32_t set) const {
    return id < kMenuCharacters ? m_menuChrFlags[resolveMenuChrFlagSet(set)][id] : 0;
}

// There is room for one snapshot, so a second save replaces the first. It does not record which
// set it came from.
void KX3App::saveTempMenuChrFlag(std::int32_t set) {
    std::memcpy(m_tempMenuChrFlags, m_menuChrFlags[resolveMenuChrFlagSet(set)], sizeof m_tempMenuChrFlags);
    m_tempMenuChrFlagsSaved = true;
}

// The target set is worked out at the time of loading. With a negative set, a change of flag 826
// or of Infinity since the save sends the words to another set than they came from.
void KX3App::loadTempMenuChrFlag(std::int32_t set) {
    // Loading without a snapshot is a script fault, but the words still go
    // back: a second load repeats the first.
    if (!m_tempMenuChrFlagsSaved) {
        frameworkLog(1, "loadTempMenuChrFlag::未保存のデータを読み込もうとしました。\n");
    }
    // Copies the words directly, so neither the roster and level conditions nor the status windows
    // are refreshed by a load.
    std::memcpy(m_menuChrFlags[resolveMenuChrFlagSet(set)], m_tempMenuChrFlags, sizeof m_tempMenuChrFlags);
    m_tempMenuChrFlagsSaved = false;
}

// Under flag 826 conditions 5 and 6 keep their last values, which leaves only sets 0 and 1 to be
// looked at.
void KX3App::refreshPartyLevelConditions() {
    if (checkFlag(826)) {
        return;
    }
    const std::uint32_t set = resolveMenuChrFlagSet(-1);
    // -1 stands for no roster member seen yet, so the first one always sets the lowest level.
    // Levels 12, 9 and 30 give 9 and 30.
    std::int32_t lowest = -1;
    std::int32_t highest = 0;
    for (std::uint32_t id = 0; id < kMenuCharacters; ++id) {
        if ((m_menuChrFlags[set][id] & kRosterBit) == 0) {
            continue;
        }
        const std::int32_t level = m_characterStatus[id].level;
        lowest = lowest < 0 || level < lowest ? level : lowest;
        highest = level > highest ? level : highest;
    }
    // An empty roster leaves both conditions as they were instead of reporting -1 and 0.
    if (lowest >= 0) {
        m_missionTracker.setCondValue(5, lowest);
    }
    if (highest != 0) {
        m_missionTracker.setCondValue(6, highest);
    }
}

// ---- First talks, notebook, help and counters ----

std::int32_t KX3App::checkTalkChrFlag(std::uint32_t id) const {
    // Has three answers: 1 talked to, 0 not yet, -1 no row or no flag. Compare with 1 rather than
    // testing for non-zero, since -1 would pass as true.
    const NameTableData* row = m_nameTable != nullptr ? m_nameTable->find(static_cast<std::int32_t>(id)) : nullptr;
    if (row == nullptr || static_cast<std::uint16_t>(row->m_presenceFlag) == kNoTalkFlag) {
        return -1;
    }
    return checkFlag(static_cast<std::uint16_t>(row->m_presenceFlag)) ? 1 : 0;
}

// Sets the flag of the name row through setFlag, so the mission tracker hears of it.
void KX3App::set_talkchr_flag(std::uint32_t id) {
    const NameTableData* row = m_nameTable != nullptr ? m_nameTable->find(static_cast<std::int32_t>(id)) : nullptr;
    if (row != nullptr && static_cast<std::uint16_t>(row->m_presenceFlag) != kNoTalkFlag) {
        setFlag(static_cast<std::uint16_t>(row->m_presenceFlag));
    } else if (id < 1000) {
        // Only ids below 1000 are worth a log line; a higher one without a flag passes silently.
        frameworkLog(1,
                     "set_talkchr_flag( chrid:%d )：初回会話フラグが設定されていない、または t_name "
                     "に登録されていないキャラです\n",
                     static_cast<int>(id));
    }
}

// Counterpart of set_talkchr_flag over resetFlag, with the same limit of 1000 for the log line.
void KX3App::reset_talkchr_flag(std::uint32_t id) {
    const NameTableData* row = m_nameTable != nullptr ? m_nameTable->find(static_cast<std::int32_t>(id)) : nullptr;
    if (row != nullptr && static_cast<std::uint16_t>(row->m_presenceFlag) != kNoTalkFlag) {
        resetFlag(static_cast<std::uint16_t>(row->m_presenceFlag));
    } else if (id < 1000) {
        frameworkLog(1,
                     "reset_talkchr_flag( chrid:%d )：初回会話フラグが設定されていない、または t_name "
                     "に登録されていないキャラです\n",
                     static_cast<int>(id));
    }
}

namespace {

// A u32 word of a save area, 0 (and not written) without the areas.
std::uint32_t areaWord(const KX3App::SaveAreas* areas, std::uint32_t byte) {
    return areas != nullptr ? getU32(areas->recipeBlockRest + byte) : 0;
}

// Reads, merges and writes back, so bits already in the word stay. Nothing built on this can clear
// a bit.
void orAreaWord(KX3App::SaveAreas* areas, std::uint32_t byte, std::uint32_t bits) {
    if (areas != nullptr) {
        putU32(areas->recipeBlockRest + byte, getU32(areas->recipeBlockRest + byte) | bits);
    }
}

}  // namespace

// Entries are 32-bit words, so entry 10 lies 40 bytes past kEntryStatesByte. Bits are only added.
void KX3App::set_noteflag_book(std::uint32_t entry, std::uint32_t bits) {
    if (entry >= kEntryStateCount) {
        frameworkLog(1, "set_noteflag_book(%d) is invalid\n", static_cast<int>(entry));
        return;
    }
    orAreaWord(m_saveAreas, SaveAreas::kEntryStatesByte + 4 * entry, bits);
}

std::uint32_t KX3App::getEntryState(std::uint32_t entry) const {
    return entry < kEntryStateCount ? areaWord(m_saveAreas, SaveAreas::kEntryStatesByte + 4 * entry) : 0;
}

// Changes the lowest bit of the word and keeps the other 31, for one entry or for all 256 with
// 0xFFFF.
void KX3App::set_help_flag(std::uint32_t entry, bool on) {
    if (entry != kAllEntries && entry >= kHelpFlagCount) {
        frameworkLog(1, "set_help_flag id is over. id:%d\n", static_cast<int>(entry));
        return;
    }
    // Tested before the loop, which works out addresses inside the areas directly instead of going
    // through orAreaWord.
    if (m_saveAreas == nullptr) {
        return;
    }
    const std::uint32_t first = entry == kAllEntries ? 0 : entry;
    const std::uint32_t last = entry == kAllEntries ? kHelpFlagCount - 1 : entry;
    for (std::uint32_t n = first; n <= last; ++n) {
        std::uint8_t* word = m_saveAreas->recipeBlockRest + SaveAreas::kHelpFlagsByte + 4 * n;
        putU32(word, on ? (getU32(word) | 1u) : (getU32(word) & ~1u));
    }
}

std::uint32_t KX3App::getHelpFlag(std::uint32_t entry) const {
    return entry < kHelpFlagCount ? areaWord(m_saveAreas, SaveAreas::kHelpFlagsByte + 4 * entry) : 0;
}

// Merges bits into the word; it does not add to a number. An index from 48 up, other than 0xFFFF,
// is ignored without a log line.
void KX3App::setCounterBits(std::uint32_t index, std::uint32_t bits) {
    if (index == kAllEntries) {
        for (std::uint32_t n = 0; n < kCounterCount; ++n) {
            orAreaWord(m_saveAreas, SaveAreas::kCountersByte + 4 * n, bits);
        }
    } else if (index < kCounterCount) {
        orAreaWord(m_saveAreas, SaveAreas::kCountersByte + 4 * index, bits);
    }
}

std::uint32_t KX3App::getCounter(std::uint32_t index) const {
    return index < kCounterCount ? areaWord(m_saveAreas, SaveAreas::kCountersByte + 4 * index) : 0;
}

// Rebuilds the list from the cook table. The script function runs first, so flags it changes are
// already in the words the loop reads.
void KX3App::setCookCharacterList() {
    if (ScriptMachine* machine = getScriptMachine(); machine != nullptr && m_systemScript != nullptr) {
        (void)machine->runFunction(m_systemScript, "FC_SetCookCharFlag", 0xFFFF);
    }
    // Cleared before the table is tested, so a missing table leaves an empty list and not the
    // previous one.
    m_cookCharacters.clear();
    const NoteCookTable* table = m_tables.noteCook;
    if (table == nullptr) {
        return;
    }
    const std::uint32_t set = resolveMenuChrFlagSet(-1);
    // The second party counts only while flag 814 is set and it has members; otherwise the normal
    // party is used.
    const CharacterList& party = checkFlag(814) && m_altParty.m_count != 0 ? m_altParty : m_party;
    for (std::uint32_t n = 0; n < table->coolVoices.count(); ++n) {
        const std::uint16_t id = table->coolVoices[n].charId;
        // Bit 0x80 rules a character out before party, away state or the cook-anyway bit are
        // looked at.
        if (id < kMenuCharacters && (m_menuChrFlags[set][id] & 0x80) != 0) {
            continue;
        }
        if (!party.contains(id) || check_menu_chr_flag(id, kAwayBit, -1)) {
            // Away or outside the party: only with the cook-anyway bit.
            if (id >= kMenuCharacters) {
                (void)check_menu_chr_flag(id, 0x200, -1);
                // For such an id the call above can only log and answer false. Leaving here keeps
                // the id from indexing the flag words below.
                continue;
            }
            if ((m_menuChrFlags[set][id] & 0x200) == 0) {
                continue;
            }
        }
        (void)m_cookCharacters.add(id);
    }
}

// ---- Items ----

void KX3App::setItemObtained(std::uint32_t item) {
    // The test is on the id rounded down to its byte of bits.
    if ((item & ~7u) > kItemIdLimit - 1) {
        return;
    }
    m_itemObtained[item] = 1;
    m_systemSaveData.setItemObtained(item);
}

// Clears the mark in m_itemObtained only; the entry that setItemObtained made in the system save
// data stays.
void KX3App::clearItemObtained(std::uint32_t item) {
    if ((item & ~7u) <= kItemIdLimit - 1) {
        m_itemObtained[item] = 0;
    }
}

// Marks are single bits in the save areas: item 21 is bit 5 of byte 2. Without the areas the mark
// is dropped.
void KX3App::setMarkedItem(std::uint32_t item) {
    if ((item & ~7u) <= kItemIdLimit - 1 && m_saveAreas != nullptr) {
        m_saveAreas->markedItemBits[item >> 3] = static_cast<std::uint8_t>(m_saveAreas->markedItemBits[item >> 3] | (1u << (item & 7)));
    }
}

bool KX3App::checkMarkedItem(std::uint32_t item) const {
    return item < kItemIdLimit && m_saveAreas != nullptr && ((m_saveAreas->markedItemBits[item >> 3] >> (item & 7)) & 1u) != 0;
}

// ---- The notebook's state lists ----

namespace {

// Character and monster notes share the noteStates block, the monster notes from byte 0 and these
// from kCharacterNotesByte. The index is not tested, so callers must keep it below their count.
std::uint8_t* characterNote(KX3App::SaveAreas& areas, std::uint32_t n) {
    return areas.noteStates + KX3App::SaveAreas::kCharacterNotesByte + kNoteEntryBytes * n;
}

std::uint8_t* monsterNote(KX3App::SaveAreas& areas, std::uint32_t n) { return areas.noteStates + kNoteEntryBytes * n; }

// The entry holding the key, else the first free one met before it; null
// with neither.
std::uint8_t* findOrFree(KX3App::SaveAreas& areas, std::uint8_t* (*entry)(KX3App::SaveAreas&, std::uint32_t),
                         std::uint32_t count, std::uint16_t key, std::uint16_t freeKey) {
    std::uint8_t* free = nullptr;
    for (std::uint32_t n = 0; n < count; ++n) {
        std::uint8_t* at = entry(areas, n);
        const std::uint16_t held = getU16(at);
        if (held == key) {
            return at;
        }
        // The search goes on past a free entry because the key may sit further down. With a free
        // entry first and key 7 second, stopping early would store 7 twice.
        if (held == freeKey && free == nullptr) {
            free = at;
        }
    }
    return free;
}

// Unlike findOrFree it never offers a free entry, so reads and clears cannot claim one.
std::uint8_t* findEntry(KX3App::SaveAreas& areas, std::uint8_t* (*entry)(KX3App::SaveAreas&, std::uint32_t),
                        std::uint32_t count, std::uint16_t key) {
    for (std::uint32_t n = 0; n < count; ++n) {
        if (getU16(entry(areas, n)) == key) {
            return entry(areas, n);
        }
    }
    return nullptr;
}

// Writing the key claims a free entry and changes nothing on one that already holds it.
void orEntryBits(std::uint8_t* entry, std::uint16_t key, std::uint16_t bits) {
    putU16(entry, key);
    putU16(entry + 2, static_cast<std::uint16_t>(getU16(entry + 2) | bits));
}

}  // namespace

// When the key is absent and no entry is free, the bits are dropped without a log line, unlike in
// setNaviFlag.
void KX3App::setCharacterNoteBits(std::uint16_t id, std::uint16_t bits) {
    if (m_saveAreas == nullptr) {
        return;
    }
    std::uint8_t* entry = findOrFree(*m_saveAreas, characterNote, kCharacterNoteCount, id, kFreeCharacterNote);
    if (entry != nullptr) {
        orEntryBits(entry, id, bits);
    }
}

// Frees the entry once its last bit goes: state 0x5 less 0x4 keeps the entry with 0x1, less 0x5
// releases it.
void KX3App::clearCharacterNoteBits(std::uint16_t id, std::uint16_t bits) {
    std::uint8_t* entry = m_saveAreas != nullptr ? findEntry(*m_saveAreas, characterNote, kCharacterNoteCount, id) : nullptr;
    if (entry == nullptr) {
        return;
    }
    const std::uint16_t left = static_cast<std::uint16_t>(getU16(entry + 2) & ~bits);
    putU16(entry + 2, left);
    if (left == 0) {
        // The wipe also clears the four bytes behind the state. It leaves key 0, which would read
        // as an entry for id 0, so the free mark must be written after it.
        std::memset(entry, 0, kNoteEntryBytes);
        putU16(entry, kFreeCharacterNote);
    }
}

// ---- Navigation flags ----

namespace {

// An entry holds a 16-bit id and, from byte 2, a 32-bit flag word, both handled through the byte
// helpers.
std::uint8_t* naviFlag(KX3App::SaveAreas& areas, std::uint32_t n) {
    return areas.block84F7C + KX3App::SaveAreas::kNaviFlagsByte + KX3App::SaveAreas::kNaviFlagEntryBytes * n;
}

// Also covers the memset in clearNaviFlags, which spans the same number of bytes.
static_assert(KX3App::SaveAreas::kNaviFlagsByte + KX3App::SaveAreas::kNaviFlagEntryBytes * KX3App::kNaviFlagCount <=
                  sizeof KX3App::SaveAreas::block84F7C,
              "the navigation flags fit their block");

}  // namespace

// Id 0 marks a free entry and cannot be stored. Bits are merged into the entry of the id, or into
// the first free one.
void KX3App::setNaviFlag(std::uint16_t naviId, std::uint32_t bits) {
    if (m_saveAreas == nullptr || naviId == 0) {
        return;
    }
    std::uint8_t* entry = findOrFree(*m_saveAreas, naviFlag, kNaviFlagCount, naviId, 0);
    if (entry == nullptr) {
        frameworkLog(1, "setNaviFlag(): the table of %d navigation ids is full (id %d)\n",
                     static_cast<int>(kNaviFlagCount), static_cast<int>(naviId));
        return;
    }
    putU16(entry, naviId);
    putU32(entry + 2, getU32(entry + 2) | bits);
}

// Gives 0 both for an id without an entry and for one without bits.
std::uint32_t KX3App::getNaviFlag(std::uint16_t naviId) const {
    if (m_saveAreas == nullptr || naviId == 0) {
        return 0;
    }
    const std::uint8_t* entry = findEntry(*m_saveAreas, naviFlag, kNaviFlagCount, naviId);
    return entry != nullptr ? getU32(entry + 2) : 0;
}

// Zeroing is enough to free the entries, as key 0 is the free mark of this table.
void KX3App::clearNaviFlags() {
    if (m_saveAreas != nullptr) {
        std::memset(naviFlag(*m_saveAreas, 0), 0, std::size_t{SaveAreas::kNaviFlagEntryBytes} * kNaviFlagCount);
    }
}

// The free key is 0 here, so a real key must not be 0.
void KX3App::setMonsterNoteBits(std::uint16_t key, std::uint16_t bits) {
    if (m_saveAreas == nullptr) {
        return;
    }
    std::uint8_t* entry = findOrFree(*m_saveAreas, monsterNote, kMonsterNoteCount, key, 0);
    if (entry != nullptr) {
        orEntryBits(entry, key, bits);
    }
}

// The key stays even when no bit is left, so the entry remains taken, unlike a character note.
void KX3App::clearMonsterNoteBits(std::uint16_t key, std::uint16_t bits) {
    std::uint8_t* entry = m_saveAreas != nullptr ? findEntry(*m_saveAreas, monsterNote, kMonsterNoteCount, key) : nullptr;
    if (entry != nullptr) {
        putU16(entry + 2, static_cast<std::uint16_t>(getU16(entry + 2) & ~bits));
    }
}

// Reads the state bits that setCharacterNoteBits keeps for the id; 0 means no entry or no bits.
std::uint16_t KX3App::findMappedId(std::uint16_t id) const {
    const std::uint8_t* entry = m_saveAreas != nullptr ? findEntry(*m_saveAreas, characterNote, kCharacterNoteCount, id) : nullptr;
    return entry != nullptr ? getU16(entry + 2) : 0;
}

std::uint16_t KX3App::findMonsterNoteValue(std::uint16_t key) const {
    const std::uint8_t* entry = m_saveAreas != nullptr ? findEntry(*m_saveAreas, monsterNote, kMonsterNoteCount, key) : nullptr;
    return entry != nullptr ? getU16(entry + 2) : 0;
}

// ---- The save image's flags, reward levels and receipts ----

void KX3App::setSaveImageFlag(std::uint32_t n) {
    // The leading :: below selects the free function working on the image; without it the name
    // would find this member instead.
    if (m_saveImage != nullptr) {
        ::setSaveImageFlag(m_saveImage, n);
    }
}

void KX3App::clearSaveImageFlag(std::uint32_t n) {
    if (m_saveImage != nullptr) {
        ::clearSaveImageFlag(m_saveImage, n);
    }
}

bool KX3App::checkSaveImageFlag(std::uint32_t n) const {
    return m_saveImage != nullptr && ::checkSaveImageFlag(m_saveImage, n);
}

std::int32_t KX3App::getSaveImageWork(std::uint32_t n) const {
    return m_saveImage != nullptr ? ::getSaveImageWork(m_saveImage, n) : 0;
}

// Ids start at 1, so id 1 uses index 0 and id 255 index 254. A level stops at 15, and further
// purchases change nothing.
void KX3App::addRewardPurchase(std::uint32_t id) {
    if (id >= 1 && id <= 255 && m_infRfLevels[id - 1] < 15) {
        ++m_infRfLevels[id - 1];
    }
}

// The limit comes from the array's size in bytes times eight; bit 10 is bit 2 of byte 1.
void KX3App::setDlcReceived(std::uint32_t bit, bool on) {
    if (m_saveAreas == nullptr || bit >= 8 * sizeof m_saveAreas->dlcReceivedBits) {
        return;
    }
    std::uint8_t& byte = m_saveAreas->dlcReceivedBits[bit >> 3];
    byte = static_cast<std::uint8_t>(on ? (byte | (1u << (bit & 7))) : (byte & ~(1u << (bit & 7))));
}

bool KX3App::isDlcReceived(std::uint32_t bit) const {
    return m_saveAreas != nullptr && bit < 8 * sizeof m_saveAreas->dlcReceivedBits &&
           ((m_saveAreas->dlcReceivedBits[bit >> 3] >> (bit & 7)) & 1u) != 0;
}
