// The member swap on the main page's row: pick one member, then a second,
// and the two change places in the party order, the support list and the
// team roster, with the controlled character following a moved leader.
#include <cstdio>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_member_lists.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/camp/team_roster.h"
#include "game/field/field_map.h"
#include "game/modes/infinity/infinity.h"
#include "game/ui/ui_camp_panels.h"
#include "game/ui/ui_char_image.h"
#include "game/ui/ui_item.h"

namespace {

using namespace CampMenuFlow;

// Tested with check_menu_chr_flag on both picks. A member that carries it can take no part in a
// swap, whichever of the two was picked first.
constexpr std::uint32_t kNoSwapFlag = 0x4000000;
constexpr std::int32_t kNoLivingText = 241;
constexpr std::int32_t kFixedText = 242;
constexpr std::int32_t kTeamsText = 243;
constexpr std::int32_t kNoSwapText = 246;
constexpr std::int32_t kBenchBarredText = 1155;
// Both moving pictures use this one length, so state 2 can wait on m_uiCharImageSW_A alone.
constexpr float kSwapMove = 0.25f;

// Text 0 gives the refusal sound without a message. An id of 0xFFFF stands for no character, so
// the text is formatted with an empty name.
void refuse(KX3App& app, std::int32_t text, std::uint16_t id) {
    playSe(kSeRefused);
    if (text == 0) {
        return;
    }
    char message[200];
    formatText(message, sizeof message, text, id != 0xFFFF ? displayName(id) : "");
    (void)app.showSystemMessage(message, 3, true);
}

// Whether a front member would still stand after the exchange of the two
// members' support places.
bool anyLivingFront(const KX3App& app, const CampMembers::Lists& lists, std::uint16_t a, std::uint16_t b) {
    // Both support marks are read before the loop because a and b are judged by each other's mark,
    // not by their own.
    const bool aSupport = lists.support.contains(a);
    const bool bSupport = lists.support.contains(b);
    // With party {1, 2, 3}, support {3} and a swap of 1 and 3, member 1 counts as support and is
    // skipped, while 3 counts as front. The swap passes if 2 or 3 has hp left.
    for (std::uint32_t n = 0; n < lists.party.m_count; ++n) {
        std::uint16_t id = lists.party.m_ids[n];
        bool support = lists.support.contains(id);
        if (id == a) {
            support = bSupport;
        } else if (id == b) {
            support = aSupport;
        }
        // The range test also keeps an id that is no character away from the status copy below.
        if (support || id >= KX3App::kCharacterCount) {
            continue;
        }
        KX3App::CharacterStatus status;
        app.copyCharacterStatus(&status, id);
        if (status.hp != 0) {
            return true;
        }
    }
    return false;
}

// Gives the first position of the id, or -1 when the list lacks it. Callers must rule out -1
// before using the result as an index.
std::int32_t indexIn(const CharacterList& list, std::uint16_t id) {
    for (std::uint32_t n = 0; n < list.m_count; ++n) {
        if (list.m_ids[n] == id) {
            return static_cast<std::int32_t>(n);
        }
    }
    return -1;
}

}  // namespace

// Reads back the lists now in force, cuts them to their lengths at opening and stores them again.
// If the party held 4 entries then and holds 5 now, the fifth is dropped; a shorter list is left
// as it is.
void CampMenu::commitPartyLists() {
    KX3App* app = CampMenuFlow::app();
    if (app == nullptr) {
        return;
    }
    // Neither list grows past the length it had when the menu opened.
    const bool alternative = app->hasAltPartyList();
    // These are copies, so the cut takes effect only through the setters below, which must write
    // to the same pair that was read here.
    CharacterList party = alternative ? app->getAltPartyList() : app->getPartyList();
    CharacterList support = alternative ? app->getAltFixedMemberList() : app->getFixedMemberList();
    if (party.m_count > m_partyCopy.count()) {
        party.m_count = m_partyCopy.count();
    }
    if (support.m_count > m_fixedCopy.count()) {
        support.m_count = m_fixedCopy.count();
    }
    if (alternative) {
        app->setAltPartyList(party);
        app->setAltFixedMemberList(support);
    } else {
        app->setPartyList(party);
        app->setFixedMemberList(support);
    }
}

// Runs one step of the swap per call. State 0 waits for the first pick, state 1 for the second or
// a cancel, and state 2 for the pictures to settle before returning to 0. False means that the
// step had nothing to act on; each refusal in state 1 returns true and keeps the first pick, so
// another partner can be tried.
bool CampMenu::updateMemberSwap() {
    KX3App* app = CampMenuFlow::app();
    FieldMap* map = CampMenuFlow::field();
    if (app == nullptr) {
        return false;
    }
    const bool busy = m_uiBusy != 0;
    const std::int32_t shown = static_cast<std::int32_t>(m_membersShown.count());
    // Index into m_membersShown, not a place on screen: with the row scrolled by 3 and the cursor
    // on place 2, it is 5.
    const std::int32_t cursor = m_memberScroll + m_memberCursor;
    switch (m_swapState) {
        case 0:
            markMember(2, cursor, false);
            if (!confirmPressed(busy)) {
                return false;
            }
            // With one member or none there is no partner to swap with.
            if (shown <= 1) {
                playSe(kSeRefused);
                return true;
            }
            playSe(kSeDecide);
            m_swapState = 1;
            m_swapFirst = cursor;
            m_swapBlink = 0.0f;
            markMember(0, cursor, false);
            dimOtherTeams(true);
            return true;
        case 1: {
            markMember(2, cursor, false);
            m_swapSecond = cursor;
            // Cancel is tested before confirm, so it wins when both are pressed. It undoes what
            // state 0 set up: the dimmed teams, the mark and the stored index.
            if (cancelPressed(busy)) {
                playSe(kSeCancel);
                dimOtherTeams(false);
                markMember(0, m_swapFirst, true);
                m_swapFirst = -1;
                m_swapState = 0;
                return true;
            }
            if (!confirmPressed(busy)) {
                return false;
            }
            // Both indices are checked against the row as it is now, before either is used to read
            // m_membersShown. Picking the same member twice also ends here, with the sound only.
            const bool valid = m_swapFirst >= 0 && m_swapFirst < shown && cursor >= 0 && cursor < shown &&
                               m_swapFirst != cursor;
            if (!valid) {
                refuse(*app, 0, 0xFFFF);
                return true;
            }
            const std::uint16_t e = m_membersShown[m_swapFirst];
            const std::uint16_t f = m_membersShown[cursor];
            // The checks and the later edits work on this one gathered set. Nothing reaches the
            // application until the setters are called.
            CampMembers::Lists lists = CampMembers::gather(*app);
            const bool teams = app->isTeamModeActive();
            const std::int32_t teamE = app->findTeamOfCharacter(e);
            const std::int32_t teamF = app->findTeamOfCharacter(f);
            // The checks run in order and the first that fails picks the message, so a pair that
            // breaks several rules reports only one.
            if (!anyLivingFront(*app, lists, e, f)) {
                refuse(*app, kNoLivingText, 0xFFFF);
                return true;
            }
            for (const std::uint16_t id : {e, f}) {
                if (app->check_menu_chr_flag(id, kNoSwapFlag, -1)) {
                    refuse(*app, kNoSwapText, id);
                    return true;
                }
            }
            // A fixed member may still change places with anyone off the bench. The test is made
            // once in each direction because either pick can be the fixed one.
            if (app->check_menu_chr_flag(e, kFixedFlag, -1) && CampMembers::isBench(lists, f)) {
                refuse(*app, kFixedText, e);
                return true;
            }
            if (app->check_menu_chr_flag(f, kFixedFlag, -1) && CampMembers::isBench(lists, e)) {
                refuse(*app, kFixedText, f);
                return true;
            }
            // Past this point, in team mode, teamE also stands for the team of f.
            if (teams && teamE != teamF) {
                refuse(*app, kTeamsText, 0xFFFF);
                return true;
            }
            // On the mode's fixed maps the bench stays the bench.
            if (const Infinity* mode = app->getInfinity(); mode != nullptr && mode->isSpecialMap() &&
                                                           CampMembers::isBench(lists, e) != CampMembers::isBench(lists, f)) {
                refuse(*app, kBenchBarredText, 0xFFFF);
                return true;
            }
            playSe(kSeDecide);
            dimOtherTeams(false);
            Zizuz::logPrintf(2, "キャラ入れ替え index[%d] <-> [%d]  chrid[%d] <-> [%d] team[%d] <-> [%d]\n", m_swapFirst,
                             cursor, e, f, teamE, teamE);
            // These four must be read before lists is edited below, as they describe where the two
            // stood before the swap.
            const bool frontE = CampMembers::isFront(lists, e);
            const bool frontF = CampMembers::isFront(lists, f);
            const bool benchE = CampMembers::isBench(lists, e);
            const bool benchF = CampMembers::isBench(lists, f);
            // Without teams, or for the current team, the party itself is edited. A pair from
            // another team only has that team's stored list changed, and the party and leader stay
            // as they are.
            if (!teams || teamE == static_cast<std::int32_t>(app->getCurrentTeam())) {
                const std::int32_t pe = indexIn(lists.party, e);
                const std::int32_t pf = indexIn(lists.party, f);
                if (pe >= 0 && pf >= 0) {
                    lists.party.m_ids[pe] = f;
                    lists.party.m_ids[pf] = e;
                    const bool supportE = lists.support.contains(e);
                    const bool supportF = lists.support.contains(f);
                    // The support mark belongs to the place, not the member. With party {1, 2, 3,
                    // 4} and support {3}, swapping 1 and 3 gives party {3, 2, 1, 4} and support
                    // {1}, so the third place is still the support one. If both or neither are
                    // support, the list already fits.
                    if (supportE != supportF) {
                        // The index cannot be -1, since the id looked up is the one just found in
                        // the support list.
                        const std::int32_t at = indexIn(lists.support, supportE ? e : f);
                        lists.support.m_ids[at] = supportE ? f : e;
                    }
                    if (app->hasAltPartyList()) {
                        app->setAltPartyList(lists.party);
                        app->setAltFixedMemberList(lists.support);
                    } else {
                        app->setPartyList(lists.party);
                        app->setFixedMemberList(lists.support);
                    }
                    commitPartyLists();
                    m_membersShown[m_swapFirst] = f;
                    m_membersShown[cursor] = e;
                    m_partyChanged = 1;
                    // When both were in front, the leader stays the same character at a new place.
                    // Otherwise the lead passes to the swap partner: if e led, f leads now.
                    if (!(frontE && frontF)) {
                        std::int16_t leader = m_leader;
                        if (leader == static_cast<std::int16_t>(e)) {
                            leader = static_cast<std::int16_t>(f);
                        } else if (leader == static_cast<std::int16_t>(f)) {
                            leader = static_cast<std::int16_t>(e);
                        }
                        // If the new leader may not lead, the first party member without the flag
                        // takes over. When all of them carry it, the choice stands. A negative
                        // leader means none and skips the search.
                        if (leader >= 0 && app->check_menu_chr_flag(static_cast<std::uint16_t>(leader), kNoLeadFlag, -1)) {
                            for (std::uint32_t n = 0; n < lists.party.m_count; ++n) {
                                if (!app->check_menu_chr_flag(lists.party.m_ids[n], kNoLeadFlag, -1)) {
                                    leader = static_cast<std::int16_t>(lists.party.m_ids[n]);
                                    break;
                                }
                            }
                        }
                        if (leader != m_leader) {
                            setLeader(leader);
                            // The field's character changes only with the normal party; with the
                            // alternative one only the menu's leader is updated.
                            if (map != nullptr && !app->hasAltPartyList()) {
                                (void)map->changeLeader(0, static_cast<std::uint16_t>(leader));
                            }
                        }
                    }
                    // Two members who were both off the bench leave the roster's order untouched.
                    if ((benchE || benchF) && app->getTeamRoster() != nullptr) {
                        app->getTeamRoster()->swapMembers(e, f, -1);
                    }
                }
            } else {
                // A copy as well: the exchange counts only once setTeamList stores it, and it is
                // dropped if either member is not found.
                CharacterList members = app->getTeamList(static_cast<std::uint32_t>(teamE));
                const std::int32_t ie = indexIn(members, e);
                const std::int32_t jf = indexIn(members, f);
                if (ie < 0 || jf < 0) {
                    Zizuz::logPrintf(1,
                                     "Error!:swap_src[%d] swap_dst[%d]  m_cntTeamID[%d], srcTeamNo[%d], chrB Team[%d] "
                                     "GW_TEAM_NEXT_ID[%d]\n",
                                     e, f, static_cast<int>(app->getCurrentTeam()), teamE, teamF, app->getWork(40));
                } else {
                    members.m_ids[ie] = f;
                    members.m_ids[jf] = e;
                    app->setTeamList(static_cast<std::uint32_t>(teamE), members);
                }
            }
            if (teams) {
                app->syncTeamFromParty();
            }
            // The lists are rebuilt only after the new order has been stored, and the row is laid
            // out from them before the pictures are moved.
            rebuildMemberLists();
            layoutMemberRow(false, 0.0f, m_memberScroll, false);
            // The two pictures trade places.
            if (m_uiCharImageSelect != nullptr) {
                m_uiCharImageSelect->hide();
            }
            const float scale = m_membersReserve.count() == 4 ? 0.5357143f : 0.6428571f;
            UIItem* k = m_uiCharImages[m_panelOfMember[m_swapFirst]];
            UIItem* l = m_uiCharImages[m_panelOfMember[cursor]];
            if (k != nullptr && l != nullptr && m_uiCharImageSW_A != nullptr) {
                // Both targets are saved first, because the moveTo calls below replace them.
                const auto kAt = k->getPositionValue().target;
                const auto lAt = l->getPositionValue().target;
                // The second picture is hidden at once and m_uiCharImageSW_A moves in its stead,
                // from the first place to the second.
                l->fadeTo(0.0f, 0.0f, 0);
                if (shown > 7) {
                    k->fadeTo(1.0f, 0.0f, 0);
                }
                m_uiCharImageSW_A->setParent(nullptr);
                m_uiCharImageSW_A->scaleTo(scale, scale, 0.0f, 0);
                m_uiCharImageSW_A->moveTo(kAt.getX(), kAt.getY(), 0.0f, 0);
                m_uiCharImageSW_A->moveTo(lAt.getX(), lAt.getY(), kSwapMove, 3);
                // The zero-time move puts k on the other place, and the next one slides it back to
                // its own, so the two pictures appear to cross.
                k->moveTo(lAt.getX(), lAt.getY(), 0.0f, 0);
                k->moveTo(kAt.getX(), kAt.getY(), kSwapMove, 3);
            }
            for (UIItem_SupportList* support : m_uiSupportList) {
                if (support != nullptr) {
                    support->setSupporters(m_membersReserve.begin(), m_membersReserve.count());
                }
            }
            m_swapState = 2;
            m_swapBlink = 0.0f;
            return true;
        }
        case 2:
            // Until the slide ends the swap takes no input. Without that widget there is nothing
            // to wait for and the state closes on the next call.
            if (m_uiCharImageSW_A != nullptr && UIItem::isAnimating(m_uiCharImageSW_A)) {
                return true;
            }
            if (m_uiCharImageSelect != nullptr) {
                m_uiCharImageSelect->show();
            }
            // m_swapFirst is still needed for this call, so it is cleared only afterwards.
            markMember(0, m_swapFirst, true);
            m_swapFirst = -1;
            m_swapState = 0;
            markMember(2, cursor, false);
            return true;
        default: return false;
    }
}
