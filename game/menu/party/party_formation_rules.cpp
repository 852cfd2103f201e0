// Who may stand where on the party menu: the pool rows, fixed and locked
// characters, the placement check, refused moves, unavailable characters in
// the special modes, the groups of work 92, the queries the camp and shop
// menus make, and the key-help texts.
#include "game/menu/party/party_select_menu.h"

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/camp/team_support_slots.h"
#include "game/field/field_map.h"
#include "game/missions/table_text_format.h"
#include "game/modes/infinity/infinity.h"
#include "game/script/kx3_script.h"
#include "game/tables/item_table.h"
#include "game/ui/ui_char_status_overview.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_text.h"

namespace {

// Answers what may stand where from three sources: game flags and work values, the per-character
// bits in m_chrFlags, and the app's menu flags. The small queries build on one another: the pool
// tests draw the border that crossesPool and checkPlacement use, while isFixed and isLocked feed
// isMoveRefused. The rows, m_rowTeam and m_scrollGroupFirst have to be filled in before these
// answers mean anything. The dialog openers just set m_state and start a fade; the frame update
// does the rest.
constexpr std::uint32_t kGroupBits[3] = {1, 2, 4};
// The group teams of bits 1, 2 and 4.
constexpr std::int32_t kGroupTeams[3] = {10, 9, 11};
constexpr std::uint32_t kMenuLockBit = 0x800000;

}  // namespace

bool PartySelectMenuScreen::infinityActive() const {
    KX3App* a = app();
    const Infinity* infinity = a != nullptr ? a->getInfinity() : nullptr;
    return infinity != nullptr && infinity->isActive();
}

// Picks which flag set check_menu_chr_flag looks in. Set 1 is tested first, so with flags 910 and
// 826 both on the result is 1, not 2. Flag 905 leads to set 1 just while Infinity is active.
std::int32_t PartySelectMenuScreen::getMenuFlagSet() const {
    if (flag(910) || flag(904) || (flag(905) && infinityActive())) {
        return 1;
    }
    return flag(826) ? 2 : 0;
}

// The range test comes first, so an id of kCharacters or more, like a null app, reads as "flag not
// set".
bool PartySelectMenuScreen::hasMenuFlag(std::uint16_t id, std::uint32_t bits) const {
    KX3App* a = app();
    return id < kCharacters && a != nullptr && a->check_menu_chr_flag(id, bits, getMenuFlagSet());
}

// A character is fixed by its own bit in m_chrFlags or by menu flag 32. Flag 903 switches both
// off, so nobody is fixed in that mode.
bool PartySelectMenuScreen::isFixed(std::uint16_t id) const {
    return id != kNone && !flag(903) &&
           ((id < kCharacters && (m_chrFlags[id] & kFixedBit) != 0) || hasMenuFlag(id, 32));
}

// The mask 48 is 16 + 32, so menu flag 16 is consulted on top of what isFixed tests. isMoveRefused
// uses the difference: a fixed target refuses even a swap inside its row, a locked one just a
// change of row.
bool PartySelectMenuScreen::isLocked(std::uint16_t id) const {
    return id != kNone && !flag(903) &&
           ((id < kCharacters && (m_chrFlags[id] & kFixedBit) != 0) || hasMenuFlag(id, 48));
}

bool PartySelectMenuScreen::hasMenuFlag16(std::uint16_t id) const { return id != kNone && hasMenuFlag(id, 16); }

bool PartySelectMenuScreen::hasMenuFlag32(std::uint16_t id) const { return id != kNone && hasMenuFlag(id, 32); }

bool PartySelectMenuScreen::isShown(std::uint16_t id) const { return !hasMenuFlag(id, 0x1000000); }

bool PartySelectMenuScreen::isCountedCaptionHidden() const { return flag(904) && m_changesCaptionShown == 0; }

// A row outside 0 to 7 has size 0, which lets callers loop up to the result without checking the
// row first.
std::int32_t PartySelectMenuScreen::rowSize(std::int32_t row) const {
    return row >= 0 && row < 8 ? static_cast<std::int32_t>(m_rows[row].count()) : 0;
}

// kNone stands both for an empty slot and for a position that does not exist; rowSize tells the
// two apart.
std::uint16_t PartySelectMenuScreen::slotId(std::int32_t row, std::int32_t slot) const {
    return slot >= 0 && slot < rowSize(row) ? m_rows[row][static_cast<std::uint32_t>(slot)].id : kNone;
}

// Under flags 902, 913 and 905 the position makes a pool row, otherwise the team number. With flag
// 913 alone, rows 1 to 7 qualify, and excludeHead then drops row 1.
bool PartySelectMenuScreen::isPoolRow(std::int32_t row, bool excludeHead) const {
    if (row < 0 || row >= 8) {
        return false;
    }
    const std::int32_t team = m_rowTeam[row];
    const bool pool = flag(902) || (row >= 1 && flag(913)) || (row >= 3 && flag(905)) || team == 7 ||
                      (team == 6 && flag(914));
    return pool && !(excludeHead && isPoolHead(row));
}

// The first flag set in this order decides alone: with 902 and 913 both on, the head is row 0 and
// not row 1. With none set, the head is a row of team 7.
bool PartySelectMenuScreen::isPoolHead(std::int32_t row) const {
    if (row < 0 || row >= 8) {
        return false;
    }
    if (flag(902)) {
        return row == 0;
    }
    if (flag(913)) {
        return row == 1;
    }
    if (flag(905)) {
        return row == 3;
    }
    if (flag(914)) {
        return m_rowTeam[row] == 6;
    }
    return m_rowTeam[row] == 7;
}

// The row count matters as much as the flags. Flag 905 needs at least four rows because its pool
// starts at row 3; the cases after it need two.
bool PartySelectMenuScreen::hasPool() const {
    if (flag(902)) {
        return m_rowCount >= 1;
    }
    if (m_rowCount > 3 && flag(905)) {
        return true;
    }
    if (m_rowCount <= 1) {
        return false;
    }
    // m_rowCount is at least 2 here, so the index is valid.
    const std::int32_t last = m_rowTeam[m_rowCount - 1];
    return flag(913) || last == 7 || (last == 6 && flag(914));
}

std::int32_t PartySelectMenuScreen::findFirstPoolRow() const {
    for (std::int32_t row = 0; row < m_rowCount; ++row) {
        if (isPoolRow(row, false)) {
            return row;
        }
    }
    return -1;
}

// True when exactly one of the two rows lies before m_scrollGroupFirst. With that at 2, rows 1 and
// 2 cross the border, rows 2 and 3 do not.
bool PartySelectMenuScreen::crossesPool(std::int32_t rowA, std::int32_t rowB) const {
    return hasPool() && (rowA < m_scrollGroupFirst) != (rowB < m_scrollGroupFirst);
}

bool PartySelectMenuScreen::teamHolds(std::uint32_t team, std::uint16_t id) const {
    KX3App* a = app();
    return a != nullptr && team < KX3App::kTeamCount && a->getTeamList(team).contains(id);
}

// Returns the first reason found, so the order of the tests sets which code the caller sees. An
// empty id is placeable even in a bad row, because it is tested before the row.
std::int32_t PartySelectMenuScreen::checkPlacement(std::uint16_t id, std::int32_t row) const {
    if (id == kNone) {
        return kPlaceable;
    }
    if (row < 0 || row >= m_rowCount) {
        return kBadRow;
    }
    const bool groups = flag(911);
    // Under flag 911 m_rowTeam holds a position among the enabled groups, which getGroupTeam turns
    // into a team. The -1 used otherwise matches none of the team tests below.
    const std::int32_t groupTeam = groups ? getGroupTeam(m_rowTeam[row]) : -1;
    if (id == 52 && flag(906) && !(groups && groupTeam == 9)) {
        return kRefused52;
    }
    if (id == 53 && flag(907) && !(groups && groupTeam == 10)) {
        return kRefused53;
    }
    // This rule guards the row, not the character: under flag 900 the team 10 group takes 53 and
    // refuses other ids.
    if (flag(900) && groups && groupTeam == 10 && id != 53) {
        return kOnly53;
    }
    // Starts at m_rowCount, so without a pool head the search below covers all rows in use.
    std::int32_t head = m_rowCount;
    for (std::int32_t r = 0; r < m_rowCount; ++r) {
        if (isPoolHead(r)) {
            head = r;
            break;
        }
    }
    for (std::int32_t r = 0; r < head; ++r) {
        for (const MemberSlot& slot : m_rows[r]) {
            // Refusing an id that already stands before the pool keeps a character out of two team
            // rows. One with the fixed bit passes here and goes on to the script row test.
            if (slot.id == id && (id >= kCharacters || (m_chrFlags[id] & kFixedBit) == 0)) {
                return kInTeamRow;
            }
        }
    }
    KX3App* a = app();
    const TeamSupportSlots* support = a != nullptr ? a->getTeamSupportSlots() : nullptr;
    for (std::uint32_t team = 0; team < KX3App::kTeamCount; ++team) {
        // The shift binds tighter than the &, so this reads bit number team: a mask of 5 selects
        // teams 0 and 2.
        if ((m_scriptRowMask >> team & 1u) == 0) {
            continue;
        }
        if (teamHolds(team, id)) {
            return kScriptRow;
        }
        // Support members of a masked team are held like its regular ones. Without support slots
        // the loop does not run.
        for (std::uint32_t slot = 0; support != nullptr && slot < TeamSupportSlots::kSlots; ++slot) {
            if (support->getMember(slot, static_cast<std::int32_t>(team)) == id) {
                return kScriptRow;
            }
        }
    }
    return kPlaceable;
}

// Judges the held character against the target slot. An empty target is neither fixed nor locked,
// so it is left to the row rules.
bool PartySelectMenuScreen::isMoveRefused(std::int32_t targetRow, std::uint16_t targetId) const {
    const std::uint16_t held = m_pickedChrId < 0 ? kNone : static_cast<std::uint16_t>(m_pickedChrId);
    const bool otherRow = targetRow != m_pickedRow;
    if ((isLocked(held) && otherRow) || isFixed(targetId) || (otherRow && isLocked(targetId))) {
        return true;
    }
    // Flag 904 rations exchanges with the pool: at 0 changes left, moves across the border stop
    // while moves on one side of it go on.
    if (flag(904) && crossesPool(m_pickedRow, targetRow) && m_changesLeft == 0) {
        return true;
    }
    if (flag(911) && otherRow) {
        return true;
    }
    if (flag(910) && infinityActive()) {
        KX3App* a = app();
        const Infinity* infinity = a != nullptr ? a->getInfinity() : nullptr;
        if (infinity != nullptr && !infinity->isOnMapD800() && crossesPool(m_pickedRow, targetRow)) {
            return true;
        }
    }
    return false;
}

// The mode gives the question its meaning: 904 hands back the caller's fallback, 903 applies the
// level cap, 902 the choice limit. Outside these modes nobody is unavailable.
bool PartySelectMenuScreen::isUnavailable(std::int32_t slot, std::int32_t row, std::uint16_t id,
                                          bool fallback) const {
    if (flag(904)) {
        return fallback;
    }
    if (flag(903)) {
        if (m_levelCapActive == 0 || id == kNone) {
            return false;
        }
        KX3App* a = app();
        const KX3App::CharacterStatus* status = a != nullptr && id < kCharacters ? a->getCharacterStatus(id) : nullptr;
        // Reaching the cap already excludes: with m_levelCap 50, level 49 can be chosen and level
        // 50 cannot. A character without a status counts as available.
        return status != nullptr && status->level >= m_levelCap;
    }
    if (flag(902)) {
        if (hasMenuFlag32(id)) {
            return true;
        }
        // Has to come before the limit test. With work 166 at 3 and three slots chosen, those
        // three stay available and the others do not.
        if (isChosenSlot(slot, row)) {
            return false;
        }
        return countChosen() >= work(166);
    }
    return false;
}

// -1 means a full row, but also the modes of flags 902 and 903, so it is no proof that the row is
// full.
std::int32_t PartySelectMenuScreen::findEmptySlot(std::int32_t row) const {
    if (flag(902) || flag(903)) {
        return -1;
    }
    for (std::int32_t slot = 0; slot < rowSize(row); ++slot) {
        if (m_rows[row][static_cast<std::uint32_t>(slot)].id == kNone) {
            return slot;
        }
    }
    return -1;
}

// Closes gaps and keeps the order. Row 0 is packed within itself; the rows from 1 on form one
// list, so ids can slide into an earlier row: 5, none in row 1 and 7, 8 in row 2 become 5, 7 and
// 8, none. The ids move, while appear stays with its slot.
void PartySelectMenuScreen::compactRows() {
    if (!hasPool() || m_rowCount == 0) {
        return;
    }
    std::uint32_t write = 0;
    for (std::uint32_t n = 0; n < m_rows[0].count(); ++n) {
        if (m_rows[0][n].id != kNone) {
            // write never passes n, so an id is read before its slot can be overwritten.
            m_rows[0][write++].id = m_rows[0][n].id;
        }
    }
    for (; write < m_rows[0].count(); ++write) {
        m_rows[0][write].id = kNone;
    }
    std::uint16_t ids[8 * 8];
    std::uint32_t count = 0;
    for (std::int32_t row = 1; row < m_rowCount; ++row) {
        for (const MemberSlot& slot : m_rows[row]) {
            if (slot.id != kNone && count < 64) {
                ids[count++] = slot.id;
            }
        }
    }
    std::uint32_t next = 0;
    for (std::int32_t row = 1; row < m_rowCount; ++row) {
        for (MemberSlot& slot : m_rows[row]) {
            slot.id = next < count ? ids[next++] : kNone;
        }
    }
}

// Rebuilds m_lockedSlot from menu flag 16. The marks belong to positions, not characters, so they
// have to be made again after ids in the rows change.
void PartySelectMenuScreen::markLockedSlots() {
    for (auto& row : m_lockedSlot) {
        for (std::uint8_t& slot : row) {
            slot = 0;
        }
    }
    for (std::int32_t row = 0; row < m_rowCount; ++row) {
        for (std::int32_t slot = 0; slot < rowSize(row) && slot < 8; ++slot) {
            if (hasMenuFlag16(slotId(row, slot))) {
                m_lockedSlot[row][slot] = 1;
            }
        }
    }
}

// Counts the marks in m_lockedSlot, so the result is as fresh as that table. isUnavailable and
// isComplete compare it with work 166.
std::int32_t PartySelectMenuScreen::countChosen() const {
    std::int32_t count = 0;
    for (std::int32_t row = 0; row < m_rowCount; ++row) {
        for (std::int32_t slot = 0; slot < rowSize(row) && slot < 8; ++slot) {
            count += m_lockedSlot[row][slot] != 0 ? 1 : 0;
        }
    }
    return count;
}

bool PartySelectMenuScreen::isChosenSlot(std::int32_t slot, std::int32_t row) const {
    return row >= 0 && row < 8 && slot >= 0 && slot < 8 && m_lockedSlot[row][slot] != 0;
}

// Turns a position among the enabled groups into a team. If the expanded mask is 6, bit 1 is
// skipped, so group 0 gives team 9, group 1 gives team 11 and group 2 gives -1.
std::int32_t PartySelectMenuScreen::getGroupTeam(std::int32_t group) const {
    KX3App* a = app();
    if (a == nullptr || group < 0 || group > 2) {
        return -1;
    }
    const std::uint32_t enabled = a->expandFlagMask(static_cast<std::uint32_t>(work(92)));
    std::int32_t n = 0;
    for (std::uint32_t k = 0; k < 3; ++k) {
        // && skips n++ for a disabled bit, which is what makes n a position among the enabled
        // groups.
        if ((enabled & kGroupBits[k]) != 0 && n++ == group) {
            return kGroupTeams[k];
        }
    }
    return -1;
}

// Finds the position of work 92's own bit among the enabled ones. With work 92 at 4 and an
// expanded mask of 5, bit 1 is counted first and the result is 1. A value that is not exactly one
// of the three bits gives -1.
std::int32_t PartySelectMenuScreen::getCurrentGroup() const {
    KX3App* a = app();
    if (a == nullptr) {
        return -1;
    }
    const std::uint32_t current = static_cast<std::uint32_t>(work(92));
    const std::uint32_t enabled = a->expandFlagMask(current);
    std::int32_t n = 0;
    for (const std::uint32_t bit : kGroupBits) {
        if ((enabled & bit) == 0) {
            continue;
        }
        if (bit == current) {
            return n;
        }
        ++n;
    }
    return -1;
}

// Counts the slots in use after the front four, held between 0 and 4: size 3 gives 0, size 6 gives
// 2, size 10 gives 4. Teams above 14 get the rank level without that clamp.
std::int32_t PartySelectMenuScreen::getReserveCount(std::int32_t row) const {
    KX3App* a = app();
    if (a == nullptr || row < 0 || row >= 8) {
        return 0;
    }
    const std::int32_t team = m_rowTeam[row];
    if (team > 14) {
        return a->getRankLevel();
    }
    const std::int32_t size = flag(910) ? work(49) : work(41 + static_cast<std::uint32_t>(team));
    const std::int32_t reserve = size - 4;
    return reserve < 0 ? 0 : (reserve > 4 ? 4 : reserve);
}

// Empties the list, then fills it in the order front, reserve, fixed, pool. It reads the cursor's
// row, but a cursor in the pool falls back to row 0. The fixed switch also brings in the pool's
// members, not just the row's fixed ones.
void PartySelectMenuScreen::collectMembers(IdList& list, bool front, bool reserve, bool fixed) const {
    (void)list.reset();
    std::int32_t row = m_cursorRow;
    if (flag(913) || row < 0 || row >= m_rowCount || (hasPool() && row >= m_scrollGroupFirst)) {
        row = 0;
    }
    if (row >= m_rowCount) {
        return;
    }
    const std::int32_t size = rowSize(row);
    // The slot range excludes its end, and size cuts it for shorter rows. A reserve count of 2
    // reads slots 4 and 5.
    const auto take = [&](std::int32_t from, std::int32_t to) {
        for (std::int32_t slot = from; slot < to && slot < size; ++slot) {
            const std::uint16_t id = slotId(row, slot);
            if (id != kNone && !isFixed(id)) {
                (void)list.pushBack(id);
            }
        }
    };
    if (front) {
        take(0, 4);
    }
    if (reserve) {
        take(4, 4 + getReserveCount(row));
    }
    if (fixed && !isCountedCaptionHidden()) {
        for (std::int32_t slot = 0; slot < size; ++slot) {
            const std::uint16_t id = slotId(row, slot);
            if (id < kCharacters && (m_chrFlags[id] & kFixedBit) != 0) {
                (void)list.pushBack(id);
            }
        }
        if (hasPool() && m_scrollGroupFirst >= 0) {
            for (std::int32_t r = m_scrollGroupFirst; r < m_scrollGroupFirst + m_scrollGroupSize && r < m_rowCount;
                 ++r) {
                for (const MemberSlot& slot : m_rows[r]) {
                    if (slot.id != kNone) {
                        (void)list.pushBack(slot.id);
                    }
                }
            }
        }
    }
}

// Falls back to row 0 under the same conditions as collectMembers, so variant and member list
// refer to the same row. A group that getGroupTeam cannot resolve arrives as -1 and takes the
// default.
std::int32_t PartySelectMenuScreen::getCampVariant() const {
    KX3App* a = app();
    if (a == nullptr) {
        return 0;
    }
    std::int32_t row = m_cursorRow;
    if (flag(913) || row < 0 || row >= m_rowCount || (hasPool() && row >= m_scrollGroupFirst)) {
        row = 0;
    }
    std::int32_t team = row < 8 ? m_rowTeam[row] : 0;
    if (flag(911)) {
        team = getGroupTeam(team);
    } else if (flag(910)) {
        team = 8;
    }
    switch (team) {
        case 8: return 0;
        case 9: return 1;
        case 10: return 2;
        case 11: return 3;
        default: return a->getMenuVariant(false);
    }
}

void PartySelectMenuScreen::resetRows() {
    for (std::int32_t row = 0; row < 8; ++row) {
        for (std::uint32_t slot = 0; slot < m_rows[row].count(); ++slot) {
            MemberSlot& member = m_rows[row][slot];
            // A slot beyond the length saved at opening has no id to go back to and becomes empty.
            member.id = slot < m_rowsAtOpen[row].count() ? m_rowsAtOpen[row][slot].id : kNone;
            member.appear.set(1.0f, 0.15f, 2);
        }
        for (std::uint32_t n = 0; n < 2; ++n) {
            m_extraSlots[row].id[n] = m_extraIdsAtOpen[row][n];
        }
    }
    refreshCandidateMarks();
    if (flag(904)) {
        m_changesLeft = m_changesAtOpen;
    }
    // Has to follow the loop above, because markLockedSlots reads the ids now in the rows.
    if (flag(902)) {
        markLockedSlots();
    }
    m_dirty = 0;
}

void PartySelectMenuScreen::setExtraSlotId(ExtraSlotPair& pair, std::int32_t index, std::uint16_t id) {
    if (index < 0 || index >= pair.count || index > 1) {
        return;
    }
    pair.id[index] = id;
    // The zero-time set drops the value to 0, so the new id fades in from nothing instead of from
    // the level the old one had.
    pair.appear[index].set(0.0f, 0.0f, 0);
    pair.appear[index].set(1.0f, 0.15f, 2);
}

void PartySelectMenuScreen::showCaption(bool show, bool instant) {
    for (UIItem* item : {m_widgets[11], m_widgets[12]}) {
        if (item != nullptr) {
            item->fadeTo(show ? 1.0f : 0.0f, instant ? 0.0f : 0.2f, 2);
        }
    }
}

// While the script runs on m_hookThread, isInputAllowed refuses input and update steps the thread.
// The result is read from the thread itself, so a start that leaves it idle reads as false.
bool PartySelectMenuScreen::runShowCharInfo() {
    if (m_extraRow != -1 || m_cursorChrId == kNone || m_hookThread.isRunning()) {
        return false;
    }
    KX3App* a = app();
    if (a == nullptr) {
        return false;
    }
    m_hookThread.init();
    m_hookThread.m_chrId = m_cursorChrId;
    (void)startScriptFunction(a->getSystemScript(), &m_hookThread, "FC_TSMenu_ShowCharInfo", true, false, false,
                              false);
    return m_hookThread.isRunning();
}

// 0 lets the page open, 1 means no character slot is under the cursor, 2 means the page is barred
// or there is no app. The bar is tested first, so 2 wins when both apply.
std::int32_t PartySelectMenuScreen::canOpenCampScreen(std::int32_t page) const {
    KX3App* a = app();
    if (a == nullptr || (a->getStateFlags() & kMenuLockBit) != 0 || (page == 0 && flag(850)) ||
        (page == 1 && flag(851))) {
        return 2;
    }
    if (m_extraRow != -1 || slotId(m_cursorRow, m_cursorSlot) == kNone) {
        return 1;
    }
    return 0;
}

bool PartySelectMenuScreen::openActionList() {
    UIItem_CharStatusOverview* panel = overview();
    const std::int32_t page = panel != nullptr ? panel->currentPage : 0;
    if ((page != 0 && page != 1) || canOpenCampScreen(page) != 0) {
        return false;
    }
    m_state = page == 0 ? kActionList0 : kActionList1;
    m_dialogFade.set(0.0f, 0.0f, 0);
    m_dialogFade.set(0.5f, 0.1f, 0);
    return true;
}

bool PartySelectMenuScreen::openCampScreen() {
    UIItem_CharStatusOverview* panel = overview();
    const std::int32_t page = panel != nullptr ? panel->currentPage : 0;
    FieldMap* map = field();
    if ((page != 0 && page != 1) || canOpenCampScreen(page) != 0 || map == nullptr) {
        return false;
    }
    const bool opened = map->openCampMenu(page == 0 ? 1 : 2, page == 0 ? 0x50000 : 0x30000);
    if (opened) {
        // Tells update that a camp page was opened from here; it holds input back and restores the
        // fade once the camp menu is gone.
        m_fadeState = 1;
        Zizuz::logPrintf(2, "clear fade\n");
        // app() needs no null test here, since canOpenCampScreen answers 2 without an app and this
        // point needs a 0.
        app()->resetFades(0);
    }
    return opened;
}

void PartySelectMenuScreen::openEndDialog() {
    m_state = kEndDialog;
    m_dialogFade.set(0.0f, 0.0f, 0);
    m_dialogFade.set(0.5f, 0.1f, 0);
}

void PartySelectMenuScreen::openSortDialog() {
    m_state = kSortDialog;
    m_dialogFade.set(0.0f, 0.0f, 0);
    m_dialogFade.set(0.5f, 0.1f, 0);
}

// The result points into out, so it lasts as long as out lives unchanged. A kind outside 0 to 12
// gives an empty text.
const char* PartySelectMenuScreen::formatKeyText(BoundedTextBase& out, std::int32_t kind) {
    static constexpr std::int32_t kTexts[13] = {1136, 1137, 1129, 1130, 1131, 1132, 1125,
                                               1122, 1123, 1128, 1124, 1126, 1127};
    out.clear();
    if (kind < 0 || kind > 12) {
        return out.c_str();
    }
    const char* text = tableText(kTexts[kind]);
    if (kind >= 7 && kind <= 9) {
        KX3App* a = app();
        const std::int64_t icon = a != nullptr ? a->getButtonIcon(1000, 0) : 0;
        const TableTextArg args[1] = {TableTextArg::of(icon)};
        out.appendFormat(text, args, 1);
    } else {
        out.append(text);
    }
    return out.c_str();
}

// Sets the cap that isUnavailable applies under flag 903. Clearing comes before the early returns,
// so a count of 0, item 9999 or an unknown item leaves no old cap active.
void PartySelectMenuScreen::setItemRequirement(std::int32_t count, std::uint16_t itemId) {
    m_levelCap = 0;
    m_levelCapActive = 0;
    if (count <= 0 || itemId == 9999) {
        return;
    }
    KX3App* a = app();
    const ItemTable* table = a != nullptr ? a->getTables().item : nullptr;
    const ItemData* row = table != nullptr ? table->find(itemId) : nullptr;
    if (row == nullptr) {
        return;
    }
    // The whole list is searched for 410 first, so it wins even when an effect from 400 to 404
    // stands before it.
    for (const MagicEffect& effect : row->action.effects) {
        if (effect.type == 410) {
            m_levelCap = static_cast<std::uint16_t>(count);
            m_levelCapActive = 1;
            m_itemEffectKind = 0;
            return;
        }
    }
    for (const MagicEffect& effect : row->action.effects) {
        if (effect.type >= 400 && effect.type <= 404) {
            // Maps 400 to 404 onto 1 to 5, so 402 gives 3; 0 is the value of the 410 case.
            m_itemEffectKind = effect.type - 399;
            return;
        }
    }
}

// Returns the slot; the row goes into m_cursorRow. The cursor stays put while a character is held
// or when the id is not found, and an id standing twice is found in its first place.
std::uint16_t PartySelectMenuScreen::selectCharacter(std::uint16_t id) {
    if (id == kNone || m_pickedChrId != -1) {
        return kNone;
    }
    for (std::int32_t row = 0; row < m_rowCount && row < 8; ++row) {
        for (std::int32_t slot = 0; slot < rowSize(row); ++slot) {
            if (slotId(row, slot) == id) {
                m_cursorSlot = slot;
                m_cursorRow = row;
                m_cursorChrId = id;
                refreshOverview();
                return static_cast<std::uint16_t>(slot);
            }
        }
    }
    return kNone;
}
