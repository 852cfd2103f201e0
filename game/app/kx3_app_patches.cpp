// Repairs of game data that saves of earlier releases hold, each asked for
// by the scene scripts with its number.
#include <cmath>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/app/save/save_image_bytes.h"
#include "game/app/save/save_image_layout.h"
#include "game/app/field_scene.h"
#include "game/missions/item_manager.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/tables/notebook_collection_tables.h"
#include "game/tables/notebook_tables.h"

using namespace SaveBytes;

namespace {

// The cooking block opens with three u32 totals, so the per-recipe u32 counts begin at byte 12,
// and there are 48 of them.
constexpr std::uint32_t kCookingTotals = 3;
constexpr std::uint32_t kCookingCountsByte = 12;
constexpr std::uint32_t kCookingCounts = 48;

// A text shorter than the prefix differs at its terminator and gives false. Neither pointer may be
// null.
bool startsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Inside the box of a fallen team or outside any floor.
bool isLostPosition(float x, float y, float z) {
    // All bounds are exclusive. The place patch 110 uses as its repair, (35, -26, 15), fails the x
    // and y tests of the box and lies between -50 and 500 in height, so a repaired position does
    // not count as lost again.
    const bool inBox = x > -13.0f && x < 31.0f && y > -0.1f && y < 0.1f && z > -7.0f && z < 7.0f;
    return inBox || y < -50.0f || y > 500.0f;
}

}  // namespace

// The dispatcher keeps no record of what ran, so a repeated request runs the repair again; what
// limits a repeat is the conditions inside each repair. An unknown number is logged and changes
// nothing.
void KX3App::applyPatch(std::int32_t patch) {
    switch (patch) {
        case 101:
            if (m_missionTracker.getMasterState(19) == 0) {
                setWork(151, 0);
            }
            break;
        case 110: applyPatch110(); break;
        case 111: applyPatch111(); break;
        case 113: applyPatch113(); break;
        case 114: applyPatch114(); break;
        default: frameworkLog(1, "applyPatch: unknown version [%d]\n", static_cast<int>(patch)); break;
    }
}

// Three separate repairs, each with its own conditions, so one that does not apply does not stop
// the next. Without a field scene the saved data and works are still changed, and only the steps
// on live characters are left out.
void KX3App::applyPatch110() {
    FieldScene* field = getFieldMap();
    // Notebook progress: the share of counted books whose item the party
    // holds, in the inventory or one of the three further lists.
    const ItemManager* items = getItemManager();
    if (m_tables.noteBook != nullptr && items != nullptr) {
        std::int32_t counted = 0;
        std::int32_t owned = 0;
        for (std::uint32_t n = 0; n < m_tables.noteBook->books.count(); ++n) {
            const BookData& book = m_tables.noteBook->books[n];
            if (book.collected == 0) {
                continue;
            }
            ++counted;
            // The three lists are searched only until the book is found, so one held in several
            // places still counts once.
            bool held = items->getPartyItemCount(book.itemId) > 0;
            for (std::uint32_t store = 0; !held && store < 3; ++store) {
                held = items->getItemCount(book.itemId, items->area().itemStores[store]) > 0;
            }
            owned += held ? 1 : 0;
        }
        // The division drops the fraction: 2 of 3 books gives 200 / 3 = 66. With no book owned the
        // condition value is left as it was, not set to 0.
        if (counted > 0 && owned > 0) {
            m_missionTracker.setCondValue(24, owned * 100 / counted);
        }
    }
    // Team 8 refilled when too small.
    if (checkFlag(26467)) {
        // Read from the save image, not from the live works; it decides below how many members
        // follow the five fixed ones.
        const std::int32_t w = getSaveImageWork(49);
        const bool infinity = isInfinityActive();
        // In infinity mode a second party of five or more is enough to leave team 8 alone, even
        // when the team itself is short.
        if (m_teams[8].m_count < 5 && (!infinity || m_altParty.m_count < 5)) {
            if (infinity && !startsWith(m_currentMapName, "d800") && m_saveAreas != nullptr) {
                if (MazeMaker* maker = m_saveAreas->infinity.getMaker(); maker != nullptr) {
                    maker->resetScrambleRaid(true);
                }
            }
            m_teams[8].clear();
            const bool first = !checkFlag(1533) && !checkFlag(29273);
            // With flags 1533 and 29273 both clear the team starts 29, 30, 0, 10, 11; otherwise it
            // starts 29, 30, 0, 12, 44. The further ids run on from 12 or from 45.
            const std::uint16_t fixed[5] = {29, 30, 0, static_cast<std::uint16_t>(first ? 10 : 12),
                                            static_cast<std::uint16_t>(first ? 11 : 44)};
            for (const std::uint16_t id : fixed) {
                (void)m_teams[8].add(id);
            }
            const std::uint16_t more = first ? 12 : 45;
            for (std::int32_t n = 0; n < 3; ++n) {
                // Brings the team up to w members, with eight as the limit: w = 7 passes for n = 0
                // and 1, adding 12 and 13 (or 45 and 46), while w = 5 adds none.
                if (w > 5 + n) {
                    (void)m_teams[8].add(static_cast<std::uint16_t>(more + n));
                }
            }
            if (first && field != nullptr) {
                field->setPlayerChr(29);
            }
            // The team's record names its leader separately from the member list, so it has to be
            // set to the new first member, 29, as well.
            if (std::uint8_t* record = getTeamRecord(8)) {
                putU16(record + TeamRecord::kLeaderId, 29);
            }
            setWork(205, 1);
        }
    }
    // Team 10's return point in chapter 3.
    std::uint8_t* record = getTeamRecord(10);
    const std::uint16_t first = m_teams[10].at(0);
    if (record != nullptr && getWork(3) == 3 && checkFlag(25779) && !checkFlag(25785)) {
        const char* map = reinterpret_cast<const char*>(record + TeamRecord::kMapName);
        // The map stored in the team's record is judged here. The map now loaded is judged on its
        // own below, because one can be right while the other is not.
        if (!startsWith(map, "v30") && !startsWith(map, "r9100")) {
            setTeamReturnPoint(10, "r9100", -17.86f, 12.0f, 18.53f, 180.0f);
        }
        const char* current = m_currentMapName;
        const bool known = wildcardMatch("v3000", current) || wildcardMatch("v3010", current) ||
                           wildcardMatch("v3020", current) || wildcardMatch("v3030", current) ||
                           wildcardMatch("r9100", current);
        // An empty team has no first member to move: nothing to repair.
        if (getWork(39) == 10 && !known && first != 0xFFFF) {
            if (field != nullptr) {
                field->setPlayerChr(first);
            }
            setWork(204, 1);
        }
    }
    // Team 10's position in chapter 4.
    if (record != nullptr && getWork(3) == 4 && checkFlag(26325) && !checkFlag(26368) && !checkFlag(26331)) {
        // The leader's entry starts with x, y and z as three floats, at bytes 0, 4 and 8.
        const std::uint8_t* entry = record + TeamRecord::kLeaderEntry;
        const char* map = reinterpret_cast<const char*>(record + TeamRecord::kMapName);
        // The stored position is only looked at when the stored map is already d6010, since the
        // limits of a lost position are meant for that floor.
        if (!startsWith(map, "d6010") || isLostPosition(getF32(entry), getF32(entry + 4), getF32(entry + 8))) {
            setTeamReturnPoint(10, "d6010", 35.0f, -26.0f, 15.0f, 0.0f);
        }
        if (getWork(39) == 10 && first != 0xFFFF) {
            if (field != nullptr) {
                field->setPlayerChr(first);
            }
            // On d6010 the character can be moved on the spot. On another map there is nothing to
            // move, so work 204 gets 2, where the chapter 3 repair writes 1.
            if (wildcardMatch("d6010", m_currentMapName)) {
                FieldCharacterState character;
                // The live position is tested apart from the stored one, and only once the
                // character was found, as the state is not filled otherwise.
                if (field != nullptr && field->findCharacterState(first, character)) {
                    const float* at = character.position;
                    if (isLostPosition(at[0], at[1], at[2])) {
                        const float place[4] = {35.0f, -26.0f, 15.0f, 0.0f};
                        const float turn[4] = {};
                        (void)field->placeCharacter(first, place, turn);
                    }
                }
            } else {
                setWork(204, 2);
            }
        }
    }
}

// Takes back the received mark of content whose item is gone. Bit 74, for example, is cleared when
// item 2963 is neither in the inventory nor set as quartz on a character. Bit 82 follows scenario
// flag 9697 instead.
void KX3App::applyPatch111() {
    struct Receipt {
        std::uint32_t bit;
        std::uint16_t item;
    };
    static constexpr Receipt kReceipts[] = {{82, 9697}, {74, 2963}, {75, 2917}, {76, 2967}, {77, 2966},
                                            {78, 2955}, {79, 2959}, {80, 2948}, {81, 2991}};
    const ItemManager* items = getItemManager();
    for (const Receipt& receipt : kReceipts) {
        if (!isDlcReceived(receipt.bit)) {
            continue;
        }
        if (receipt.bit == 82) {
            // Here the second number is a scenario flag.
            if (!checkFlag(receipt.item)) {
                setDlcReceived(82, false);
            }
            continue;
        }
        bool held = items != nullptr && items->getPartyItemCount(receipt.item) > 0;
        // Quartz in a character's slots is looked up separately from the inventory, and the search
        // stops at the first character who has it.
        for (std::uint32_t id = 0; id < kCharacterCount && !held && items != nullptr; ++id) {
            held = items->hasQuartz(id, receipt.item);
        }
        if (!held) {
            setDlcReceived(receipt.bit, false);
        }
    }
}

// Two repairs, guarded by flags 1194 and 1195. With flag 1525 clear the first has nothing to
// settle and is marked done at once. With 1525 set but 24613 clear or 826 set, 1194 stays clear,
// so a later call can still do the work.
void KX3App::applyPatch113() {
    ItemManager* items = getItemManager();
    if (!checkFlag(1194)) {
        if (!checkFlag(1525)) {
            setFlag(1194);
        } else if (checkFlag(24613) && !checkFlag(826)) {
            const Infinity* infinity = getInfinity();
            const float top = infinity != nullptr ? infinity->getDefine(197) + infinity->getDefine(196) : 0.0f;
            const std::int32_t cap = static_cast<std::int32_t>(top);
            for (std::uint16_t j = 0; j < kCharacterCount && items != nullptr; ++j) {
                // The character's material, then its two further items.
                std::uint16_t triple[3] = {0xFFFF, kNoItem, kNoItem};
                if (infinity == nullptr || !infinity->getCharaItems(j, triple[0], triple[1], triple[2])) {
                    continue;
                }
                std::int32_t points = getWork(256 + j);
                // The clamped value is written back so that the work and the items agree
                // afterwards: with a cap of 500, 620 becomes 500 and -3 becomes 0.
                if (points < 0 || points > cap) {
                    points = points < 0 ? 0 : cap;
                    setWork(256 + j, points);
                }
                // An empty B or C holds nothing and has nothing equipped.
                // 9999 from the equipped count means it has no slot: none equipped.
                auto heldOf = [&](std::uint16_t item) -> std::int64_t {
                    if (item == kNoItem) {
                        return 0;
                    }
                    const std::uint32_t equipped = items->getEquippedCount(item);
                    return std::int64_t{items->getPartyItemCount(item)} + (equipped == kNoItem ? 0 : equipped);
                };
                // One B is worth three A and one C nine, so 4 A, 2 B and 1 C make 4 + 6 + 9 = 19.
                // The sum is kept in 64 bits so the weights cannot overflow it.
                const std::int64_t held =
                    std::int64_t{items->getPartyItemCount(triple[0])} + 3 * heldOf(triple[1]) + 9 * heldOf(triple[2]);
                // A shortfall is made up in A alone: 25 points against 19 held adds 6.
                if (held < points) {
                    (void)items->addPartyItem(triple[0], static_cast<std::uint32_t>(points - held));
                } else if (held > points) {
                    // Only A is taken away, and no more than the party has. With 19 held for 10
                    // points the excess is 9, but just the 4 A go; B and C are left, so the worth
                    // may stay above the points.
                    const std::int64_t extra = held - points;
                    const std::int64_t ofA = items->getPartyItemCount(triple[0]);
                    items->subPartyItem(triple[0], static_cast<std::uint32_t>(extra < ofA ? extra : ofA));
                }
            }
            setFlag(1194);
        }
    }
    if (!checkFlag(1195) && m_saveAreas != nullptr) {
        for (std::uint32_t n = 0; n < 10; ++n) {
            // A key of 0xFFFF marks a pair as free, so zeroing the table would not empty it.
            putU16(m_saveAreas->secondPairTable + 4 * n, 0xFFFF);
            putU16(m_saveAreas->secondPairTable + 4 * n + 2, 0);
        }
    }
}

// Needs no flag of its own: once no entry holds 1252 and the totals match the counts, neither part
// finds anything to change.
void KX3App::applyPatch114() {
    if (m_saveAreas == nullptr) {
        return;
    }
    SaveAreas& areas = *m_saveAreas;
    // The replaced flag number of the 20-entry table.
    for (std::uint32_t n = 0; n < 20; ++n) {
        std::uint8_t* entry = areas.flagEntryTable + 8 * n;
        if (getU16(entry + 2) != 1252) {
            continue;
        }
        putU16(entry + 2, 1237);
        // The state of the old flag moves to the new one only while 28040 and 28041 are both
        // clear. Flag 1252 itself is not cleared.
        if (!checkFlag(28040) && !checkFlag(28041) && checkFlag(1252)) {
            setFlag(1237);
        }
    }
    // The cooking totals brought to the sum of the per-recipe counts.
    std::uint8_t* cooking = areas.recipeBlockRest + SaveAreas::kCookingBytes;
    std::int64_t totals[kCookingTotals];
    std::int64_t total = 0;
    for (std::uint32_t n = 0; n < kCookingTotals; ++n) {
        // Widened to signed 64 bits, because three u32 values can add up to more than 32 bits and
        // the excess below may be negative.
        totals[n] = getU32(cooking + 4 * n);
        total += totals[n];
    }
    std::int64_t sum = 0;
    bool seen[kCookingCounts] = {};
    const NoteCookTable* table = m_tables.noteCook;
    for (std::uint32_t n = 0; table != nullptr && n < table->recipes.count(); ++n) {
        const std::uint16_t id = table->recipes[n].recipeIndex;
        // An id of 48 or more has no count in the block, and an id listed twice must add its count
        // only once.
        if (id < kCookingCounts && !seen[id]) {
            seen[id] = true;
            sum += getU32(cooking + kCookingCountsByte + 4 * id);
        }
    }
    // Lowered as one unit at a time would: the second total first, then the
    // first, then the third (in one step each, as a save may hold billions).
    std::int64_t excess = total - sum;
    // Totals of 5, 4 and 3 against a sum of 6 have an excess of 6: the second gives 4, the first
    // 2, leaving 3, 0 and 3. A negative excess takes nothing.
    for (const std::uint32_t from : {1u, 0u, 2u}) {
        const std::int64_t taken = excess > 0 ? (excess < totals[from] ? excess : totals[from]) : 0;
        totals[from] -= taken;
        excess -= taken;
    }
    // A shortfall goes wholly to the second total: 1, 2 and 3 against a sum of 10 become 1, 6 and
    // 3.
    if (total < sum) {
        totals[1] += sum - total;
    }
    for (std::uint32_t n = 0; n < kCookingTotals; ++n) {
        putU32(cooking + 4 * n, static_cast<std::uint32_t>(totals[n]));
    }
}
