// The party menu's rows: built from the game's team lists with their link
// pairs, pinned party members and extra slots, the split pick checked, and
// laid out on the screen.
#include "game/menu/party/party_select_menu.h"

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/link/link_data_mgr.h"
#include "game/camp/team_roster.h"
#include "game/camp/team_support_slots.h"
#include "game/field/field_map.h"
#include "game/missions/table_text_format.h"
#include "game/modes/infinity/infinity.h"
#include "game/ui/ui_char_status_overview.h"
#include "game/ui/ui_extra_order.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_gauge.h"
#include "game/ui/ui_save_raid.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_wave.h"

namespace {

// Three teams of eight slots, the most that one side of a split can hold.
constexpr std::int32_t kMaxSide = 24;

// The first call jumps to invisible without a duration and the second fades in from there. Without
// the jump, a slot that is already visible would show no fade.
void restartAppear(MemberSlot& slot) {
    slot.appear.set(0.0f, 0.0f, 0);
    slot.appear.set(1.0f, 0.15f, 2);
}

}  // namespace

bool PartySelectMenuScreen::isChrInParty(std::uint16_t id, std::int32_t groupTeam) const {
    KX3App* a = app();
    if (a == nullptr) {
        return false;
    }
    // Translates the group teams 9, 10 and 11 into the group values 2, 1 and 4 that the game
    // object takes; any other team asks with 0.
    const std::uint32_t group = groupTeam == 9 ? 2u : groupTeam == 10 ? 1u : groupTeam == 11 ? 4u : 0u;
    return a->isChrInParty(id, group, getMenuFlagSet());
}

// Records which of the first four slots hold link partners, as slot indexes in both directions:
// partners in slots 0 and 2 give entry 0 the value 2 and entry 2 the value 0. The partner array
// must already match the row's size and hold -1 for unpaired, as team_menu prepares it.
void PartySelectMenuScreen::buildLinkPairs(std::int32_t row) {
    KX3App* a = app();
    const LinkDataMgr* links = a != nullptr ? a->getLinkDataMgr() : nullptr;
    Zizuz::PArray<std::int32_t>& partners = m_linkPartner[row];
    if (links == nullptr) {
        return;
    }
    const std::int32_t size = rowSize(row);
    for (std::int32_t v = 0; v < 4 && v < size; ++v) {
        const std::uint16_t id = slotId(row, v);
        if (partners[static_cast<std::uint32_t>(v)] != -1 || id == kNone) {
            continue;
        }
        const std::uint16_t partner = links->getPartnerId(id);
        for (std::int32_t w = v + 1; w < 4 && w < size; ++w) {
            // The kNone test is needed because a character without a partner would otherwise be
            // paired with the first empty slot.
            if (partner != kNone && slotId(row, w) == partner) {
                partners[static_cast<std::uint32_t>(v)] = w;
                partners[static_cast<std::uint32_t>(w)] = v;
                break;
            }
        }
    }
}

// Returns the row whose leader matters, or -1 if there is none. It reads m_scrollGroupFirst, which
// layoutRows sets, so it gives a useful answer only after the layout.
std::int32_t PartySelectMenuScreen::findLeaderRow() const {
    if (flag(903) || flag(909)) {
        return -1;
    }
    if (m_rowCount > 0 && hasPool() && m_scrollGroupFirst == 1) {
        for (std::int32_t slot = 0; slot < rowSize(0); ++slot) {
            const std::uint16_t id = slotId(0, slot);
            // One slot that is empty or neither fixed nor locked is enough. A first row made up
            // entirely of fixed or locked members falls through to the group check.
            if (id == kNone || (!isFixed(id) && !isLocked(id))) {
                return 0;
            }
        }
    }
    if (flag(911)) {
        const std::int32_t group = getCurrentGroup();
        for (std::int32_t row = 0; row < m_rowCount; ++row) {
            if (m_rowTeam[row] == group) {
                return row;
            }
        }
    }
    return -1;
}

// Searches the first four slots from the given one on. When nobody qualifies it returns 0, which a
// caller can't tell from a real match in slot 0.
std::int32_t PartySelectMenuScreen::findLeaderSlot(std::int32_t row, std::int32_t from) const {
    for (std::int32_t slot = from < 0 ? 0 : from; slot < 4 && slot < rowSize(row); ++slot) {
        const std::uint16_t id = slotId(row, slot);
        if (id != kNone && !hasMenuFlag(id, kMayNotLead)) {
            return slot;
        }
    }
    return 0;
}

// Marks party members found in the pool as fixed and moves them behind the others. A member who is
// already placed is left alone: the roster team decides that if its index is 0 to 14, otherwise
// the rows above the pool do.
void PartySelectMenuScreen::pinPartyMembers() {
    KX3App* a = app();
    const std::int32_t head = findFirstPoolRow();
    if (a == nullptr || head < 0) {
        return;
    }
    bool pinned = false;
    for (std::uint16_t id = 0; id < kCharacters; ++id) {
        if (!a->isChrInParty(id, 0, getMenuFlagSet())) {
            continue;
        }
        bool skip = false;
        if (m_rosterTeam >= 0 && m_rosterTeam <= 14) {
            skip = teamHolds(static_cast<std::uint32_t>(m_rosterTeam), id);
        } else {
            for (std::int32_t row = 0; row < head && !skip; ++row) {
                for (const MemberSlot& slot : m_rows[row]) {
                    skip = skip || slot.id == id;
                }
            }
        }
        // With flag 899 set nobody gets pinned, and the pool keeps its order.
        if (skip || flag(899)) {
            continue;
        }
        for (std::int32_t row = head; row < m_rowCount; ++row) {
            for (const MemberSlot& slot : m_rows[row]) {
                if (slot.id == id) {
                    m_chrFlags[id] |= kFixedBit | kPlacedBit;
                    pinned = true;
                }
            }
        }
    }
    if (!pinned) {
        return;
    }
    // Eight rows of at most eight slots fill this exactly, and the count test below keeps larger
    // rows from writing past it.
    std::uint16_t order[64];
    std::uint32_t count = 0;
    // The first pass collects everyone not pinned, empty slots included, and the second the pinned
    // ones. Both keep the order they find: A, pinned P, empty, B becomes A, empty, B, P.
    for (std::int32_t pass = 0; pass < 2; ++pass) {
        for (std::int32_t row = head; row < m_rowCount; ++row) {
            for (const MemberSlot& slot : m_rows[row]) {
                const bool isPinned = slot.id < kCharacters && (m_chrFlags[slot.id] & kFixedBit) != 0;
                if (isPinned == (pass == 1) && count < 64) {
                    order[count++] = slot.id;
                }
            }
        }
    }
    std::uint32_t next = 0;
    for (std::int32_t row = head; row < m_rowCount; ++row) {
        for (MemberSlot& slot : m_rows[row]) {
            slot.id = next < count ? order[next++] : kNone;
        }
    }
}

// The pairs are reset before any early return, so a mode without extra slots ends up with none
// instead of those from the last open. It has to run before layoutRows, which makes room according
// to m_hasExtraSlots.
void PartySelectMenuScreen::fillExtraSlots() {
    m_hasExtraSlots = 0;
    for (ExtraSlotPair& pair : m_extraSlots) {
        pair.reset();
    }
    KX3App* a = app();
    const TeamSupportSlots* support = a != nullptr ? a->getTeamSupportSlots() : nullptr;
    if (support == nullptr || flag(902) || flag(904) || flag(903) || flag(826)) {
        return;
    }
    const std::int32_t count = static_cast<std::int32_t>(support->getSlotCount());
    for (std::int32_t row = 0; row < m_rowCount; ++row) {
        if (isPoolRow(row, false)) {
            continue;
        }
        // The support slots are looked up by the same team number that render uses for the row's
        // plate: the group team under 911, 8 under 910, else the row's own.
        std::int32_t team = m_rowTeam[row];
        if (flag(911)) {
            team = getGroupTeam(team);
        } else if (flag(910)) {
            team = 8;
        }
        ExtraSlotPair& pair = m_extraSlots[row];
        if (team < 0 || !support->isTeamOpen(team)) {
            pair.count = 0;
            continue;
        }
        m_hasExtraSlots = 1;
        // A pair holds two entries, so any other slot count is brought into 0..2 before the arrays
        // are filled.
        pair.count = count < 0 ? 0 : (count > 2 ? 2 : count);
        for (std::int32_t s = 0; s < pair.count; ++s) {
            pair.id[s] = support->getMember(static_cast<std::uint32_t>(s), team);
            pair.enabled[s] = 1;
        }
    }
}

// Brings the number to pick into a range where both sides of the split fit, and stores it back.
// With 30 characters and a pick of 3, the other side would have 27, so the pick is raised to 6.
void PartySelectMenuScreen::checkSplitPick() {
    KX3App* a = app();
    if (a == nullptr) {
        return;
    }
    std::int32_t total = 0;
    for (std::int32_t row = 0; row < m_rowCount; ++row) {
        for (const MemberSlot& slot : m_rows[row]) {
            total += slot.id != kNone ? 1 : 0;
        }
    }
    std::int32_t pick = work(166);
    if (pick > total) {
        frameworkLog(1, "PartySelectMenu: 選択可能人数がキャラの総数を超えています。設定値=%d、キャラ総数=%d", pick,
                     total);
        pick = total;
    }
    if (total - pick > kMaxSide) {
        frameworkLog(1, "PartySelectMenu: もう一方のチーム人数が多すぎます。もう一方のチーム人数=%d、最大許容値=%d\n",
                     total - pick, kMaxSide);
        pick = total - kMaxSide;
    }
    // This cap comes after the raise, which can itself overshoot: 50 characters push the pick to
    // 26 and it ends at 24. The other side then still has 26, the case the next message reports.
    if (pick > kMaxSide) {
        frameworkLog(1, "PartySelectMenu: 選択可能人数が多すぎます。設定値=%d、最大許容値=%d\n", pick, kMaxSide);
        pick = kMaxSide;
    }
    if (total > 2 * kMaxSide) {
        frameworkLog(1, "PartySelectMenu: キャラが多すぎて各グループ%dチームに分けきれません。キャラ総数=%d\n", 3,
                     total);
    }
    a->setWork(166, pick);
    markLockedSlots();
}

void PartySelectMenuScreen::setCaptionText() {
    UIItem_Text* caption = captionText();
    if (caption == nullptr) {
        return;
    }
    ComposedText line;
    if (flag(902)) {
        // The table text takes the pick limit twice, before and after the number chosen so far, so
        // the order of the arguments must match it.
        const TableTextArg args[3] = {TableTextArg::of(work(166)), TableTextArg::of(countChosen()),
                                      TableTextArg::of(work(166))};
        line.appendFormat(tableText(1303), args, 3);
    } else if (flag(904)) {
        const TableTextArg args[1] = {TableTextArg::of(m_changesLeft)};
        line.appendFormat(tableText(1138), args, 1);
    }
    // Without flag 902 or 904 the line is still empty, which clears the caption.
    caption->setText(line.c_str(), 0.0f);
}

// Starts the opening animation. Each moving value is first set to its start without a duration and
// then sent to its goal; without the first call it would begin wherever the last run left it. Both
// variants bring the panel in from the left, but slide fades the root and drops the header, while
// the other fades the panel and moves the header sideways.
void PartySelectMenuScreen::animateIn(bool slide, bool instant) {
    if (m_rootItem == nullptr || m_panelItem == nullptr) {
        return;
    }
    if (instant) {
        m_rootItem->fadeTo(1.0f, 0.0f, 0);
        m_panelItem->fadeTo(1.0f, 0.0f, 0);
        m_slideA.set(0.0f, 0.0f, 0);
        m_slideB.set(0.0f, 0.0f, 0);
        m_panelItem->moveTo(0.0f, 0.0f, 0.0f, 0);
        return;
    }
    if (slide) {
        m_rootItem->fadeTo(0.0f, 0.0f, 0);
        m_rootItem->fadeTo(1.0f, 0.2f, 2);
        m_panelItem->fadeTo(1.0f, 0.0f, 0);
        m_slideA.set(-128.0f, 0.0f, 0);
        m_slideA.set(0.0f, 0.2f, 2);
    } else {
        m_panelItem->fadeTo(0.0f, 0.0f, 0);
        m_panelItem->fadeTo(1.0f, 0.2f, 2);
        m_slideB.set(-48.0f, 0.0f, 0);
        m_slideB.set(0.0f, 0.2f, 2);
    }
    m_panelItem->moveTo(-128.0f, 0.0f, 0.0f, 0);
    m_panelItem->moveTo(0.0f, 0.0f, 0.2f, 2);
}

// Places the frames, scroll bars, side panels and title from the row count and the flags. The
// pool's size is measured only while m_scrollGroupFirst is negative, so the caller must set it to
// -1 first; otherwise the pool frame would come out one row high.
void PartySelectMenuScreen::layoutRows(bool instant) {
    const bool item = flag(903);
    const float offsetY = item ? -56.0f : 16.0f;
    const bool pool = hasPool();
    const std::int32_t firstPool = findFirstPoolRow();
    float y = 216.0f + offsetY;
    if (flag(902)) {
        y = item ? 88.0f : 160.0f;
    } else if (flag(911) && item) {
        // Keeps a short list centred: three rows start at 160, two at 276 and one at 392.
        y = static_cast<float>(3 - m_rowCount) * 116.0f + 160.0f;
    } else if (pool && firstPool >= 2) {
        y = item ? 128.0f : 200.0f;
    }
    const float a = item || flag(904) ? 0.0f : 88.0f;
    const float b = item ? 0.0f : 456.0f + (m_hasExtraSlots != 0 ? 96.0f : -16.0f);
    m_rowWidth = 1088.0f;
    // Centres the rows together with the room for plates on the left and panels on the right. With
    // plates and no extra slots, a is 88 and b is 440, so 1616 is used and the rows start at 152 +
    // 88 = 240.
    m_rowX = (1920.0f - (a + 1088.0f + b)) / 2.0f + a;
    m_rowPitch = isPoolRow(0, false) ? 208.0f : 232.0f;
    float firstY = y;
    float rowY[8] = {};
    const std::int32_t poolRows = flag(902) ? 5 : flag(905) ? 2 : 3;
    for (std::int32_t row = 0; row < m_rowCount; ++row) {
        const bool poolRow = isPoolRow(row, false);
        if (row > 0 && !pool && !poolRow) {
            // The extra 61 makes the step between team rows 171 + 61 = 232, the value m_rowPitch
            // holds for them.
            y += 61.0f;
        }
        float h = 99.0f;
        if (isPoolHead(row) && m_scrollGroupFirst < 0) {
            std::int32_t v = m_rowCount - row;
            // Every row from the head to the end belongs to the pool. With five of them and three
            // visible, the size is 5 and the frame is 2 * 147 + 99 = 393 high.
            m_scrollGroupSize = v;
            v = v > poolRows ? poolRows : v;
            h = static_cast<float>(v - 1) * 147.0f + 99.0f;
            m_scrollGroupFirst = row;
            m_visiblePoolRows = v;
        }
        if (row == 0) {
            m_rowAreaHeight = h + 72.0f;
            firstY = y;
        }
        rowY[row] = y;
        if (UIItem_Frame* frame = rowFrame(row)) {
            std::int32_t u = 0;
            if (isPoolHead(row)) {
                u = flag(902) ? 0 : 144;
            } else if ((flag(911) && m_rowTeam[row] != getCurrentGroup()) || m_otherWorldShown != 0) {
                u = 144;
            }
            frame->setFrame(1016, static_cast<std::int32_t>(h), u, 0, 36, 36, 72, 72, frame->frameTexture, false);
            frame->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
            frame->moveTo(m_rowX, y, 0.0f, 0);
            frame->fadeTo(1.0f, 0.0f, 0);
            frame->show();
        }
        // Pool rows advance by 147, the step that the card scrolling in render also uses.
        y += 171.0f - (poolRow ? 24.0f : 0.0f);
    }
    for (std::int32_t row = m_rowCount; row < 8; ++row) {
        if (UIItem_Frame* frame = rowFrame(row)) {
            frame->fadeTo(0.0f, 0.0f, 0);
        }
    }
    // Set when the visible part of the pool ends below the fourth row: a pool from row 2 with
    // three visible rows counts, one from row 1 does not.
    m_poolOverflow = pool && m_scrollGroupFirst + m_visiblePoolRows > 4 ? 1 : 0;
    if (m_scrollBarA != nullptr && pool && m_scrollGroupFirst >= 0) {
        // The bar hangs on the pool head's frame, so the position given next is relative to that
        // frame and moves along with it.
        m_scrollBarA->setParent(rowFrame(m_scrollGroupFirst));
        m_scrollBarA->moveTo(m_rowWidth, 0.0f, 0.0f, 0);
        m_scrollBarA->setLength(static_cast<float>(m_visiblePoolRows - 1) * 147.0f + 99.0f + 72.0f);
        m_scrollBarA->setRange(static_cast<float>(m_visiblePoolRows), static_cast<float>(m_scrollGroupSize));
    }
    if (m_scrollBarB != nullptr) {
        if (!pool && m_rowCount >= 3) {
            m_scrollBarB->moveTo(m_rowX + m_rowWidth + (m_hasExtraSlots != 0 ? 129.0f : 0.0f), firstY, 0.0f, 0);
            // rowY[2] is valid because at least three rows exist here. The rows start 232 apart,
            // so the bar is 464 + 171 = 635 long. Three are visible at a time, matching the fade
            // window in render.
            m_scrollBarB->setLength(rowY[2] + 171.0f - rowY[0]);
            m_scrollBarB->setRange(3.0f, static_cast<float>(m_rowCount));
        } else {
            m_scrollBarB->setRange(0.0f, 0.0f);
        }
    }
    // Under flag 904 the info panel takes the place of the first row, whose frame moves to the
    // bottom, and the remaining frames are hidden. This has to follow the loop that placed them.
    if (UIItem_SRaidInfo* info = raidInfo(); info != nullptr && flag(904)) {
        info->moveTo(m_rowX - 4.0f, firstY - 2.0f, 0.0f, 0);
        if (UIItem_Frame* frame = rowFrame(0)) {
            frame->moveTo(m_rowX, offsetY + 770.0f, 0.0f, 0);
        }
        for (std::int32_t row = 1; row < m_rowCount; ++row) {
            if (UIItem_Frame* frame = rowFrame(row)) {
                frame->fadeTo(0.0f, 0.0f, 0);
            }
        }
    }
    const float sideX = m_rowX + m_rowWidth + (m_hasExtraSlots != 0 ? 96.0f : -16.0f);
    for (UIItem* panel : {m_widgets[10], m_widgets[13]}) {
        if (panel != nullptr) {
            panel->moveTo(sideX, offsetY + 136.0f, 0.0f, 0);
        }
    }
    if (m_widgets[14] != nullptr) {
        m_widgets[14]->moveTo(sideX, offsetY + 844.0f, 0.0f, 0);
    }
    // The title.
    if (m_widgets[19] != nullptr && m_widgets[20] != nullptr) {
        // Both parts are hidden first, so that a title from an earlier layout does not stay when
        // none is wanted now.
        m_widgets[19]->fadeTo(0.0f, 0.0f, 0);
        m_widgets[20]->fadeTo(0.0f, 0.0f, 0);
        const bool shown = (flag(908) && !flag(904) && !flag(902)) || flag(904);
        if (shown) {
            const std::int32_t text =
                flag(904) ? (m_changesCaptionShown != 0 ? 1294 : 1293) : (flag(910) ? 1133 : 1134);
            titleText()->setText(tableText(text), 0.0f);
            if (item && m_rowCount > 0) {
                m_widgets[19]->moveTo(1408.0f, 54.0f, 0.0f, 0);
            } else {
                m_widgets[19]->moveTo(96.0f, 966.0f, 0.0f, 0);
            }
            m_widgets[20]->moveTo(40.0f, 8.0f, 0.0f, 0);
            for (UIItem* part : {m_widgets[19], m_widgets[20]}) {
                part->fadeTo(1.0f, instant ? 0.0f : 0.2f, 2);
            }
        }
    }
}

// Sets the menu up from the game's team lists. With rebuild the rows, flags and opening copies are
// made anew; without it the rows stay and the cursor, scrolling and layout start over. Returns
// false with the state closed when there is no game object or a rebuild finds no team with slots.
// The order counts: rows, extra slots, layout, leader, captions.
bool PartySelectMenuScreen::team_menu(bool slide, bool rebuild, bool instant) {
    KX3App* a = app();
    if (a == nullptr) {
        m_state = kClosed;
        return false;
    }
    // The roster is refreshed before the lists are read below, so the rows are built from its
    // refreshed state.
    if (TeamRoster* roster = a->getTeamRoster()) {
        roster->refreshTeam(-1, true, m_otherWorldShown);
    }
    if (rebuild) {
        for (std::uint32_t& bits : m_chrFlags) {
            bits = 0;
        }
    }
    for (std::int32_t row = 0; row < 8; ++row) {
        if (UIItem_Frame* frame = rowFrame(row)) {
            frame->fadeTo(0.0f, 0.0f, 0);
        }
    }
    if (rebuild) {
        for (std::int32_t row = 0; row < 8; ++row) {
            (void)m_rows[row].reset();
            (void)m_rowsAtOpen[row].reset();
            (void)m_linkPartner[row].reset();
            m_rowTeam[row] = 0;
        }
        // Every team is copied as it stands before the menu changes anything, including teams that
        // get no row.
        for (std::uint32_t team = 0; team < KX3App::kTeamCount; ++team) {
            const CharacterList& list = a->getTeamList(team);
            IdList& copy = m_savedTeams[team];
            (void)copy.reset();
            for (std::uint32_t n = 0; n < list.m_count; ++n) {
                (void)copy.pushBack(list.m_ids[n]);
            }
        }
        m_rowCount = 0;
        FieldMap* map = field();
        m_leaderChrId = map != nullptr ? static_cast<std::int16_t>(map->getPlayerChrId()) : -1;
    }
    m_cursorChrId = kNone;
    m_pickedChrId = -1;
    m_extraRow = -1;
    m_cursorSlot = 0;
    m_cursorRow = 0;
    m_extraSlot = 0;
    m_scrollGroupSize = 0;
    m_visiblePoolRows = 0;
    // Makes layoutRows measure the pool again. With an old index left here, it would skip that
    // step.
    m_scrollGroupFirst = -1;
    m_poolOverflow = 0;
    m_addHereBlink.set(0.0f, 0.0f, 0);
    if (rebuild) {
        for (std::uint32_t team = 0; team < 8; ++team) {
            std::int32_t n = work(41 + team);
            // A slot count from a damaged save stays within a row.
            n = n < 0 ? 0 : (n > 8 ? 8 : n);
            // Teams without slots get no row, so row and team numbers can differ: sizes 4, 0 and 8
            // give row 0 for team 0 and row 1 for team 2. m_rowTeam keeps the link between them.
            if (n == 0) {
                continue;
            }
            const std::int32_t row = m_rowCount;
            const CharacterList& list = a->getTeamList(team);
            (void)m_rows[row].resize(static_cast<std::uint32_t>(n));
            (void)m_linkPartner[row].resize(static_cast<std::uint32_t>(n));
            for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(n); ++j) {
                // Slots beyond the end of the team's list become empty ones, so the row has its
                // full configured length.
                const std::uint16_t id = j < list.m_count ? list.m_ids[j] : kNone;
                // Ids a save cannot name and repeats leave the slot empty.
                bool repeat = false;
                for (std::uint32_t k = 0; k < j; ++k) {
                    repeat = repeat || (id != kNone && m_rows[row][k].id == id);
                }
                m_rows[row][j].id = id < kCharacters && !repeat ? id : kNone;
                restartAppear(m_rows[row][j]);
                m_linkPartner[row][j] = -1;
            }
            // The pairs travel with the row when earlier teams had no slots.
            buildLinkPairs(row);
            m_rowTeam[row] = static_cast<std::int32_t>(team);
            ++m_rowCount;
        }
        // Rows are counted by slots, not members: a team with slots and nobody in them still opens
        // the menu.
        if (m_rowCount == 0) {
            m_state = kClosed;
            Zizuz::logPrintf(2, "team_menu(): チームメンバーが一人もいないため終了します。\n");
            return false;
        }
        if (flag(911)) {
            for (std::uint16_t id = 0; id < kCharacters; ++id) {
                bool placed = false;
                for (std::int32_t row = 0; row < m_rowCount && !placed; ++row) {
                    for (const MemberSlot& slot : m_rows[row]) {
                        placed = placed || slot.id == id;
                    }
                }
                if (placed) {
                    continue;
                }
                for (std::int32_t row = 0; row < m_rowCount; ++row) {
                    const std::int32_t groupTeam = getGroupTeam(m_rowTeam[row]);
                    // Rows stop at eight slots. The loop goes on after a match, so a character who
                    // belongs to several groups is added to each of their rows.
                    if (groupTeam < 0 || !isChrInParty(id, groupTeam) || m_rows[row].count() >= 8) {
                        continue;
                    }
                    MemberSlot slot;
                    slot.id = id;
                    restartAppear(slot);
                    (void)m_rows[row].pushBack(slot);
                    (void)m_linkPartner[row].pushBack(-1);
                    // Appended members come from the party and not from the team's list, so they
                    // are marked fixed like the pinned ones.
                    m_chrFlags[id] |= kFixedBit | kPlacedBit;
                }
            }
        } else if (!(flag(910) || flag(904) || (flag(905) && infinityActive()))) {
            pinPartyMembers();
        }
    }
    for (std::int32_t& value : m_chrState) {
        value = 0;
    }
    if (rebuild) {
        fillExtraSlots();
    }
    animateIn(slide, instant);
    m_poolScroll.set(0.0f, 0.0f, 0);
    m_rowScroll.set(0.0f, 0.0f, 0);
    m_fadeC.set(1.0f, 0.0f, 0);
    layoutRows(instant);
    if (!flag(904)) {
        // With a free slot in row 0, the cursor starts one row below it, where a character can be
        // picked to fill the gap.
        if (hasPool() && flag(913) && findEmptySlot(0) >= 0 && m_rowCount > 1) {
            m_cursorRow = 1;
        } else if (flag(911)) {
            const std::int32_t group = getCurrentGroup();
            for (std::int32_t row = 0; row < m_rowCount; ++row) {
                if (m_rowTeam[row] == group) {
                    m_cursorRow = row;
                }
            }
        }
    }
    if (rebuild) {
        // The copy is taken after pinning and appending, so those changes are part of the opening
        // state and don't count as the player's edits.
        for (std::int32_t row = 0; row < 8; ++row) {
            (void)m_rowsAtOpen[row].assign(m_rows[row]);
        }
        m_leaderSlot = 0;
        const std::int32_t leaderRow = findLeaderRow();
        if (leaderRow >= 0) {
            for (std::int32_t slot = 0; slot < rowSize(leaderRow); ++slot) {
                if (m_leaderChrId >= 0 && slotId(leaderRow, slot) == static_cast<std::uint16_t>(m_leaderChrId)) {
                    m_leaderSlot = slot;
                    // A leader who may not lead or stands behind the first four slots is replaced
                    // by the first of those four who may. If the player's character is not in the
                    // row, slot 0 stays the leader.
                    if (hasMenuFlag(static_cast<std::uint16_t>(m_leaderChrId), kMayNotLead) || slot > 3) {
                        m_leaderSlot = findLeaderSlot(leaderRow, 0);
                    }
                    break;
                }
            }
        }
    }
    m_cursorChrId = slotId(m_cursorRow, m_cursorSlot);
    if (UIItem_CharStatusOverview* panel = overview()) {
        panel->setCharacter(m_cursorChrId, true);
        panel->setHidden(flag(903), instant);
    }
    m_changesCaptionShown = 0;
    if (flag(904)) {
        const Infinity* infinity = a->getInfinity();
        if (infinity != nullptr) {
            infinity->getCountedList(m_countedList);
            // The allowance is kept twice: m_changesAtOpen as the starting value and m_changesLeft
            // as the number that the caption shows.
            m_changesAtOpen = infinity->getAllowedChanges();
        } else {
            (void)m_countedList.reset();
            m_changesAtOpen = 0;
        }
        m_changesLeft = m_changesAtOpen;
        if (UIItem_SRaidInfo* info = raidInfo()) {
            info->setSource(nullptr, m_menuImage0);
        }
    }
    if (UIItem_ExtraOrderList* list = candidateList()) {
        list->setTexture(m_menuImage0);
        list->setHidden(true, true);
    }
    refreshCandidateMarks();
    markPlacedCandidates();
    refreshCandidateCodes();
    if (flag(902)) {
        // The pick has to be corrected before setCaptionText reads it, or the caption would show
        // the old limit.
        checkSplitPick();
    }
    for (UIItem* item : {m_widgets[11], m_widgets[12]}) {
        if (item != nullptr) {
            item->fadeTo(0.0f, 0.0f, 0);
        }
    }
    if (UIItem_Text* caption = captionText()) {
        caption->setText("", 0.0f);
    }
    if (flag(902) || flag(904)) {
        setCaptionText();
        if (flag(902)) {
            showCaption(true, true);
        }
    }
    if (!flag(903)) {
        m_itemEffectKind = 0;
    }
    if (rebuild) {
        for (std::int32_t row = 0; row < 8; ++row) {
            for (std::int32_t n = 0; n < 2; ++n) {
                // Places beyond the pair's count are stored as kNone, so a later comparison
                // doesn't depend on leftover ids.
                m_extraIdsAtOpen[row][n] = n < m_extraSlots[row].count ? m_extraSlots[row].id[n] : kNone;
            }
        }
    }
    compactRows();
    placeCursor();
    return true;
}

// The candidate list belongs to the dialogs and the list handling, which
// mark the characters it offers once they come.
void PartySelectMenuScreen::refreshCandidateMarks() {}
void PartySelectMenuScreen::markPlacedCandidates() {}
void PartySelectMenuScreen::refreshCandidateCodes() {}
