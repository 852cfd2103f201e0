// The main page's member row: the member lists it is built from, its
// layout of stand images in groups and the marks of the picked and the
// hovered member.
#include "game/app/game_data_tables.h"
#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/field/char_lists.h"
#include "game/camp/menu/camp_member_lists.h"
#include "game/camp/menu/camp_menu_char_image.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/draw/texture_entry.h"
#include "game/tables/character_tables.h"
#include "game/ui/ui_char_image.h"
#include "game/ui/ui_char_status.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_item.h"

namespace {

using CampMenuFlow::kHiddenFlag;
using CampMenuFlow::kLargeScale;
using CampMenuFlow::kSmallScale;
constexpr std::uint32_t kShownFlag = 0x2000000;
constexpr std::uint16_t kAllTeamsFlag = 860;
constexpr std::uint16_t kNone = 0xFFFF;

// Null before the app exists, so callers test the result.
const CharDataTable* charTable() {
    KX3App* app = CampMenuFlow::app();
    return app != nullptr ? app->getTables().charData : nullptr;
}

bool holds(const Zizuz::PArray<std::uint16_t>& list, std::uint16_t id) {
    for (std::uint32_t n = 0; n < list.count(); ++n) {
        if (list[n] == id) {
            return true;
        }
    }
    return false;
}

}  // namespace

namespace CampMembers {

// Lists holds its own lists, so a caller that changes one has to write it back through the app's
// setter, as addSupportMember and removeSupportMember do.
Lists gather(const KX3App& app) {
    Lists lists;
    const bool alternative = app.hasAltPartyList();
    lists.party = alternative ? app.getAltPartyList() : app.getPartyList();
    lists.support = alternative ? app.getAltFixedMemberList() : app.getFixedMemberList();
    lists.battleCount = alternative ? 4 : static_cast<std::uint32_t>(CampParty::frontCount());
    // Caps the front at four places: a front count of 6 becomes 4. The cast to unsigned turns a
    // negative count into a huge one, which ends up as 4 too.
    if (lists.battleCount > 4) {
        lists.battleCount = 4;
    }
    return lists;
}

// Place alone is not enough: an id within the first battleCount places that is also in the support
// list counts as support. With a count of 4, the fifth party member is never front.
bool isFront(const Lists& lists, std::uint16_t id) {
    for (std::uint32_t n = 0; n < lists.party.m_count && n < lists.battleCount; ++n) {
        if (lists.party.m_ids[n] == id) {
            return !lists.support.contains(id);
        }
    }
    return false;
}

// Also true for a character who is not in the party at all, so buildMemberList tests party
// membership separately.
bool isBench(const Lists& lists, std::uint16_t id) { return !isFront(lists, id) && !lists.support.contains(id); }

}  // namespace CampMembers

// Each flag bit appends one group, in the fixed order of the blocks below. A member already in the
// list is not added again, so the earliest group wins. The list is emptied first and stays empty
// without an app.
void CampMenu::buildMemberList(Zizuz::PArray<std::uint16_t>& out, std::uint32_t flags) {
    (void)out.reset();
    KX3App* app = CampMenuFlow::app();
    if (app == nullptr) {
        return;
    }
    const CampMembers::Lists lists = CampMembers::gather(*app);
    auto add = [&](std::uint16_t id, bool honourHidden) {
        // Drops the empty id, ids beyond the character count and repeats. The hidden flag is
        // respected for the party and current-team groups, but not for the table and other-team
        // groups.
        if (id == kNone || id >= KX3App::kCharacterCount || holds(out, id) ||
            (honourHidden && app->check_menu_chr_flag(id, kHiddenFlag, -1))) {
            return;
        }
        (void)out.pushBack(id);
    };
    if ((flags & 0x1) != 0) {
        for (std::uint32_t n = 0; n < lists.party.m_count && n < lists.battleCount; ++n) {
            if (CampMembers::isFront(lists, lists.party.m_ids[n])) {
                add(lists.party.m_ids[n], true);
            }
        }
    }
    if ((flags & 0x2) != 0) {
        // Walks the party rather than the support list, so the result has party order and leaves
        // out support ids that are not in the party.
        for (std::uint32_t n = 0; n < lists.party.m_count; ++n) {
            if (lists.support.contains(lists.party.m_ids[n])) {
                add(lists.party.m_ids[n], true);
            }
        }
    }
    if ((flags & (0x4 | 0x8)) != 0) {
        // The team is refreshed before its list is fetched, so both passes read its present
        // members.
        app->refreshCurrentTeam(true);
        const CharacterList& team = app->getTeamList(app->getCurrentTeam());
        // Two passes over the same team keep its groups apart: party members on the bench come
        // first, team members outside the party after them.
        for (std::uint32_t pass = 0; pass < 2; ++pass) {
            if ((flags & (pass == 0 ? 0x4u : 0x8u)) == 0) {
                continue;
            }
            for (std::uint32_t n = 0; n < team.m_count; ++n) {
                const std::uint16_t id = team.m_ids[n];
                const bool inParty = lists.party.contains(id);
                if (pass == 0 ? inParty && CampMembers::isBench(lists, id) : !inParty) {
                    add(id, true);
                }
            }
        }
    }
    if ((flags & 0x10) != 0) {
        if (const CharDataTable* table = charTable()) {
            for (std::uint32_t n = 0; n < table->m_chars.count(); ++n) {
                const auto id = static_cast<std::uint16_t>(table->m_chars[n].id);
                if (id < KX3App::kCharacterCount && CampMembers::isBench(lists, id) &&
                    app->check_menu_chr_flag(id, kShownFlag, -1)) {
                    add(id, false);
                }
            }
        }
    }
    if ((flags & 0x20) != 0 && app->checkFlag(kAllTeamsFlag)) {
        for (std::uint32_t team = 0; team < KX3App::kTeamCount; ++team) {
            // The current team has its own bits, 0x4 and 0x8, so this group takes only the others.
            if (team == app->getCurrentTeam()) {
                continue;
            }
            const CharacterList& members = app->getTeamList(team);
            for (std::uint32_t n = 0; n < members.m_count; ++n) {
                add(members.m_ids[n], false);
            }
        }
    }
}

void CampMenu::rebuildMemberLists() {
    KX3App* app = CampMenuFlow::app();
    const bool infinity = app != nullptr && app->isInfinityActive();
    // 15 is 1 + 2 + 4 + 8 and 39 is 1 + 2 + 4 + 32. Either way the list starts with the front and
    // then the support group, exactly as the next two lists hold them, so those two counts serve
    // as indexes into m_membersShown. The special list takes the same bits without 1 and 2.
    buildMemberList(m_membersShown, infinity ? 15 : 39);
    buildMemberList(m_membersFront, 1);
    buildMemberList(m_membersReserve, 2);
    buildMemberList(m_membersSpecial, infinity ? 12 : 36);
    // A row holds at most one panel a member.
    keepFirstValues(m_membersShown, kRowPanels);
}

// Places the figures, sorts the panels and moves the group tabs. It also sets m_portraitSpacing,
// m_panelOrder and m_panelOfMember, on which the name plates, marks and frames depend, so call it
// after the member lists have been rebuilt.
void CampMenu::layoutMemberRow(bool dimExtra, float time, std::int32_t scroll, bool skipHeaders) {
    const std::uint32_t shown = m_membersShown.count() < kRowPanels ? m_membersShown.count() : kRowPanels;
    const std::uint32_t leading = m_membersFront.count() + m_membersReserve.count();
    // Only m_membersShown is cut to the panel count, so front plus reserve may exceed it and is
    // limited here.
    const std::uint32_t n = leading < shown ? leading : shown;
    // Every panel starts out fading; the loop further down brings back those still in use. Panels
    // left over from a longer row disappear this way.
    for (std::uint32_t i = 0; i < m_uiCharImages.count(); ++i) {
        if (UIItem* panel = m_uiCharImages[i]) {
            panel->fadeTo(0.0f, time, 3);
            if (time == 0.0f) {
                panel->hide();
            }
        }
    }
    // Short rows are spread wider: four members give 1 + 0.2 * 2 = 1.4 and one gives 2, while from
    // six on the factor stays 1.
    const float h = n >= 6 ? 1.0f : 1.0f + 0.2f * static_cast<float>(6 - static_cast<std::int32_t>(n));
    const float unit = h * 0.75f * 1.4f * 375.0f;
    const bool small = n < 8;
    const float scale = small ? kSmallScale : kLargeScale;
    const float l = unit * scale;
    m_portraitSpacing = l;
    // Centres the front and reserve members only; the others continue to the right and come in by
    // scrolling. With n = 3 the first figure starts one spacing left of the centre, and the
    // constant taken off at the end allows for the figure's own width.
    float m = 960.0f - (static_cast<float>(n) - 1.0f) * l * 0.5f - (small ? 628.5714f : 542.8572f);
    if (n == 1) {
        m -= 20.0f;
    }
    // Each scroll step moves the whole row left by exactly one spacing, which puts the next member
    // under the resting cursor.
    m -= static_cast<float>(scroll) * l;
    const float baseY = small ? -97.0f : -13.0f;
    // Panels by the members' order values, highest first (a stable sort).
    for (std::uint32_t i = 0; i < shown; ++i) {
        m_panelOrder[i] = i;
    }
    // Insertion sort; the strict comparison leaves members of equal value in list order. Values 1,
    // 3, 2 give the order 1, 2, 0.
    for (std::uint32_t i = 1; i < shown; ++i) {
        const std::uint32_t member = m_panelOrder[i];
        const float value = CampMenuFlow::rowOrder(m_membersShown[member]);
        std::uint32_t j = i;
        while (j > 0 && CampMenuFlow::rowOrder(m_membersShown[m_panelOrder[j - 1]]) < value) {
            m_panelOrder[j] = m_panelOrder[j - 1];
            --j;
        }
        m_panelOrder[j] = member;
    }
    // Turns the order round, from panel to member into member to panel. The order 1, 2, 0 puts
    // member 0 on panel 2, member 1 on panel 0 and member 2 on panel 1.
    for (std::uint32_t rank = 0; rank < shown; ++rank) {
        m_panelOfMember[m_panelOrder[rank]] = rank;
    }
    // Releases the images of all shown members first; the next loop loads again only those near
    // enough to the screen.
    for (std::uint32_t i = 0; i < shown && m_charImage != nullptr; ++i) {
        m_charImage->releaseImage(static_cast<std::int16_t>(m_membersShown[i]));
    }
    for (std::uint32_t k = 0; k < shown; ++k) {
        const std::uint32_t panelIndex = m_panelOfMember[k];
        UIItem_SpriteCharaImage* panel = panelIndex < m_uiCharImages.count() ? m_uiCharImages[panelIndex] : nullptr;
        if (panel == nullptr) {
            continue;
        }
        const std::uint16_t id = m_membersShown[k];
        if (id == kNone) {
            panel->fadeTo(0.0f, time, 3);
            continue;
        }
        const float x = m + static_cast<float>(k) * l;
        if (x < -1500.0f || x > 2000.0f) {
            // The image was released above and is not loaded again for a place this far out, so
            // the sprite must not keep its texture pointer.
            if (panel->sprite != nullptr) {
                panel->sprite->m_texture = nullptr;
            }
            panel->fadeTo(0.0f, 0.0f, 0);
            continue;
        }
        if (m_charImage != nullptr && panel->sprite != nullptr) {
            TextureEntry* entry = m_charImage->loadImage(static_cast<std::int16_t>(id), false);
            panel->sprite->m_texture = entry != nullptr ? entry->texture : nullptr;
        }
        const float yOffset = CampMenuFlow::rowOffset(id, !small);
        panel->moveTo(x, yOffset + baseY, time, 3);
        if (panelIndex < m_uiCharImageNames.count() && m_uiCharImageNames[panelIndex] != nullptr) {
            m_uiCharImageNames[panelIndex]->moveTo(786.6f, 1073.28f - yOffset / scale, 0.0f, 0);
        }
        panel->scaleTo(scale, scale, 0.0f, 0);
        // With dimExtra the members behind front and reserve get alpha 0, so they vanish rather
        // than darken.
        panel->fadeTo(dimExtra && k >= leading ? 0.0f : 1.0f, time, 3);
        panel->show();
        // In a row of more than seven, the member picked for a swap keeps its panel faded out;
        // this has to follow the fade-in above to override it.
        if (m_swapState == 1 && shown > 7 && static_cast<std::int32_t>(k) == m_swapFirst) {
            panel->fadeTo(0.0f, time, 3);
        }
    }
    if (skipHeaders) {
        return;
    }
    // The group tabs over the first panel of each group.
    KX3App* app = CampMenuFlow::app();
    const std::uint32_t front = m_membersFront.count();
    const std::uint32_t support = m_membersReserve.count();
    const std::uint32_t slots = app != nullptr ? static_cast<std::uint32_t>(app->getRankLevel()) : 0;
    // With 4 front, 3 support, 2 slots and 9 shown, the widths are 4, 2 and 2 spacings and the
    // groups start at 0, 4 and 7. An empty group gets width 0.
    const std::uint32_t widths[3] = {front < 4 ? front : 4, support < slots ? support : slots,
                                     shown > leading ? shown - leading : 0};
    const std::uint32_t firsts[3] = {0, front, leading};
    for (std::uint32_t g = 0; g < 3; ++g) {
        if (m_uiTabLine[g] != nullptr) {
            m_uiTabLine[g]->setWidth(static_cast<float>(widths[g]) * l, 0.0f, 0);
        }
        // A group starting past the last shown member has no panel to stand over, so its tab stays
        // where it was.
        if (m_uiTabPanel[g] != nullptr && firsts[g] < shown) {
            const float x = m + static_cast<float>(firsts[g]) * l;
            m_uiTabPanel[g]->moveTo(x + (g == 0 ? 1008.0f : 0.0f), baseY, time, 3);
        }
    }
}

// Puts a mark image on a member's panel or, with release, takes it off. Mode 0 uses the first
// image and name plate, other modes the second pair; mode 2 also keeps track of the hovered
// member. An invalid member stops the marking, but a release still clears the image and the name.
void CampMenu::markMember(std::int32_t mode, std::int32_t member, bool release) {
    UIItem_CampCharImage* image = mode == 0 ? m_uiCharImageSW_A : m_uiCharImageSelect;
    UIItem_CharStatus* name = m_uiPortraitStatus[mode == 0 ? 0 : 1];
    const std::uint32_t shown = m_membersShown.count();
    const bool valid = member >= 0 && member < static_cast<std::int32_t>(shown) && member < static_cast<std::int32_t>(kRowPanels);
    UIItem_SpriteCharaImage* panel =
        valid && m_panelOfMember[member] < m_uiCharImages.count() ? m_uiCharImages[m_panelOfMember[member]] : nullptr;
    if (release) {
        if (image != nullptr) {
            image->scaleTo(1.0f, 1.0f, 0.0f, 0);
            image->moveTo(0.0f, 0.0f, 0.0f, 0);
            // Detached from the panel so that it no longer follows it; the next mark gives it a
            // new parent.
            image->setParent(nullptr);
            image->fadeTo(0.0f, 0.0f, 0);
            image->hide();
        }
        if (name != nullptr) {
            name->charId = -1;
        }
        if (panel != nullptr) {
            panel->fadeTo(1.0f, 0.0f, 0);
        }
        if (mode != 0) {
            m_swapHover = -1;
        }
        return;
    }
    if (image == nullptr || panel == nullptr) {
        return;
    }
    const std::uint16_t id = m_membersShown[member];
    if (mode == 2) {
        // The panel hovered before shows itself again (or its pick).
        if (m_swapHover >= 0 && m_swapHover != member && m_swapHover < static_cast<std::int32_t>(shown)) {
            if (UIItem* before = m_uiCharImages[m_panelOfMember[m_swapHover]]) {
                // The panel hovered before comes back, unless it is the picked member during a
                // swap, whose panel has to stay hidden. m_swapHover is overwritten only after
                // this, as it still names that panel.
                before->fadeTo(m_swapHover == m_swapFirst && m_swapState == 1 ? 0.0f : 1.0f, 0.0f, 0);
            }
        }
        if (m_swapState != 1 && m_uiCharImageSW_A != nullptr) {
            m_uiCharImageSW_A->hide();
        }
        m_swapHover = member;
    }
    if (image->sprite != nullptr) {
        // The mark borrows the panel's texture pointer, so it is right only until the row is laid
        // out again and the images are reloaded.
        image->sprite->m_texture = panel->sprite != nullptr ? panel->sprite->m_texture : nullptr;
    }
    image->setParent(panel);
    image->show();
    image->fadeTo(1.0f, 0.0f, 0);
    const bool large = shown >= 8;
    if (name != nullptr) {
        const float scale = large ? kLargeScale : kSmallScale;
        name->moveTo(shown == 1 ? 1152.0f : 786.6f, (large ? 1033.28f : 1073.28f) - CampMenuFlow::rowOffset(id, large) / scale,
                     0.0f, 0);
        name->charId = static_cast<std::int16_t>(id);
    }
    if (mode == 2) {
        if (member == m_swapFirst && m_swapState == 1) {
            if (m_uiCharImageSW_A != nullptr) {
                m_uiCharImageSW_A->scaleTo(1.0f, 1.0f, 0.0f, 0);
            }
        } else {
            // The select image now stands in for the hovered panel. The picked member is left out,
            // since its own mark is already showing there.
            panel->fadeTo(0.0f, 0.0f, 0);
        }
    }
}

// Halves the colour of members whose team differs from that of the member under the cursor and
// sets all others to full. With on false, or outside team mode, every panel returns to full
// colour, so the same call undoes the dimming.
void CampMenu::dimOtherTeams(bool on) {
    KX3App* app = CampMenuFlow::app();
    const std::int32_t cursor = m_memberScroll + m_memberCursor;
    const bool teams = app != nullptr && app->isTeamModeActive();
    const std::uint32_t shown = m_membersShown.count() < kRowPanels ? m_membersShown.count() : kRowPanels;
    const std::int32_t team = teams && cursor >= 0 && cursor < static_cast<std::int32_t>(shown)
                                  ? app->findTeamOfCharacter(m_membersShown[cursor])
                                  : -1;
    for (std::uint32_t k = 0; k < shown; ++k) {
        UIItem* panel = m_panelOfMember[k] < m_uiCharImages.count() ? m_uiCharImages[m_panelOfMember[k]] : nullptr;
        if (panel == nullptr) {
            continue;
        }
        const bool dim = on && teams && app->findTeamOfCharacter(m_membersShown[k]) != team;
        const float c = dim ? 0.5f : 1.0f;
        panel->colorTo(c, c, c, 1.0f, 0.0f, 0);
    }
}

// The list is written back only if add accepts the id. The row's own lists keep their old content
// until rebuildMemberLists runs; the same goes for removeSupportMember.
void CampMenu::addSupportMember(std::uint16_t id) {
    KX3App* app = CampMenuFlow::app();
    if (app == nullptr) {
        return;
    }
    CampMembers::Lists lists = CampMembers::gather(*app);
    if (lists.support.add(id)) {
        (app->hasAltPartyList() ? app->setAltFixedMemberList(lists.support) : app->setFixedMemberList(lists.support));
    }
}

// Does not keep the order: removing 5 from 5, 8, 9 leaves 9, 8. If the id is the last entry it is
// copied onto itself and the shorter count drops it. An id that is not in the list changes
// nothing.
void CampMenu::removeSupportMember(std::uint16_t id) {
    KX3App* app = CampMenuFlow::app();
    if (app == nullptr) {
        return;
    }
    CampMembers::Lists lists = CampMembers::gather(*app);
    for (std::uint32_t n = 0; n < lists.support.m_count; ++n) {
        if (lists.support.m_ids[n] == id) {
            // The last entry takes its place.
            lists.support.m_ids[n] = lists.support.m_ids[lists.support.m_count - 1];
            --lists.support.m_count;
            (app->hasAltPartyList() ? app->setAltFixedMemberList(lists.support)
                                    : app->setFixedMemberList(lists.support));
            return;
        }
    }
}
