// The camp-style menus' widget lists and their party snapshot.
#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/link/link_data_mgr.h"
#include "game/camp/camp_menu_base.h"
#include "game/camp/team_roster.h"
#include "game/field/field_map.h"
#include "game/ui/ui_item.h"

namespace {

constexpr std::uint32_t kInfinityRefreshFlag = 814;
constexpr std::uint32_t kHiddenMenuFlag = 0x1000000;
constexpr std::uint32_t kSelectPartyFlag = 0x100;
constexpr std::uint16_t kNoCharacter = 0xFFFF;

// The link lives in the item itself, so an item can be in only one of these lists, and only once:
// clearing m_next on one already linked would cut off those behind it. A null item is ignored.
void append(UIItem*& head, UIItem*& tail, UIItem* item) {
    if (item == nullptr) {
        return;
    }
    item->m_next = nullptr;
    if (head == nullptr) {
        head = item;
    } else {
        tail->m_next = item;
    }
    tail = item;
}

// Empties the target first, so a second opening does not add to the entries of the last one.
void copyList(Zizuz::PArray<std::uint16_t>& out, const CharacterList& list) {
    (void)out.reset();
    for (std::uint32_t n = 0; n < list.m_count; ++n) {
        (void)out.pushBack(list.m_ids[n]);
    }
}

bool contains(const Zizuz::PArray<std::uint16_t>& list, std::uint16_t id) {
    for (std::uint32_t n = 0; n < list.count(); ++n) {
        if (list[n] == id) {
            return true;
        }
    }
    return false;
}

// Compares place by place, so a new order counts as a change: copy {1, 2, 3} against {2, 1, 3}
// differs at the first entry.
bool differs(const Zizuz::PArray<std::uint16_t>& copy, const CharacterList& list) {
    for (std::uint32_t n = 0; n < copy.count(); ++n) {
        if (copy[n] != list.at(n)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void CampMenuBase::addUIItem(UIItem* item) {
    append(m_uiItems, m_uiItemsTail, item);
    // Makes isAnimating drop its remembered idle result, as the new item may already be moving.
    ++m_uiItemsVersion;
}

void CampMenuBase::addBackItem(UIItem* item) { append(m_backItems, m_backItemsTail, item); }

void CampMenuBase::updateUIItems(float dt) {
    for (UIItem* item = m_uiItems; item != nullptr; item = item->m_next) {
        (void)item->update(dt);
    }
}

void CampMenuBase::updateBackItems(float dt) {
    for (UIItem* item = m_backItems; item != nullptr; item = item->m_next) {
        (void)item->update(dt);
    }
}

void CampMenuBase::renderUIItems() {
    // Draws in the order of adding, so a later item comes after, and can cover, an earlier one.
    for (UIItem* item = m_uiItems; item != nullptr; item = item->m_next) {
        item->render();
    }
}

void CampMenuBase::renderBackItems() {
    for (UIItem* item = m_backItems; item != nullptr; item = item->m_next) {
        item->render();
    }
}

bool CampMenuBase::isAnimating() const {
    // Idle widgets start no ease of their own: the list found idle stays so
    // until a widget's write could start one or the list changes.
    const std::uint64_t epoch = UIItem::getEaseStartEpoch();
    // Both the ease epoch and the list version must match the last idle walk; only then can the
    // walk over the items be skipped. Back items take no part in this.
    if (m_idleEpoch == epoch && m_idleVersion == m_uiItemsVersion) {
        return false;
    }
    for (const UIItem* item = m_uiItems; item != nullptr; item = item->m_next) {
        if (UIItem::isAnimating(item)) {
            m_idleEpoch = 0;
            return true;
        }
    }
    // Stored only after a full walk found nothing moving. The epoch is the one read before the
    // walk.
    m_idleEpoch = epoch;
    m_idleVersion = m_uiItemsVersion;
    return false;
}

// Fills the shared CampParty lists and takes the snapshot that checkPartyChanged later compares
// with. The party comes first in members, then the roster members who may be chosen, so positions
// in the party match the first entries.
void CampMenuBase::buildPartyLists() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    auto* field = static_cast<FieldMap*>(app->getFieldMap());
    // A reference to the shared list, so each pushBack below is seen at once by other users of
    // CampParty.
    Zizuz::PArray<std::uint16_t>& members = CampParty::members();
    const bool alternative = app->hasAltPartyList();
    if (alternative) {
        CampParty::frontCount() = 4;
        copyList(members, app->getAltPartyList());
        copyList(CampParty::fixedMembers(), app->getAltFixedMemberList());
        copyList(m_partyCopy, app->getAltPartyList());
        copyList(m_fixedCopy, app->getAltFixedMemberList());
        const std::uint16_t leader = field != nullptr ? field->getAltLeaderChrId() : kNoCharacter;
        // With no field the leader is 0xFFFF, which becomes -1 in the signed member.
        m_leader = m_leaderAtOpen = static_cast<std::int16_t>(leader);
        // The link pages read the alternative party's links meanwhile.
        if (LinkDataMgr* links = app->getLinkDataMgr()) {
            // checkPartyChanged switches this off again, so the two calls must be paired while the
            // alternative party is in force.
            links->setEditing(true);
        }
    } else {
        const CharacterList& party = app->getPartyList();
        std::int32_t front = 0;
        for (std::uint32_t n = 0; n < party.m_count && n < 4; ++n) {
            // Only the first four places count, less empty and hidden ones: {5, 0xFFFF, 7, 9} with
            // 9 hidden gives 2. The hidden member is still copied into members.
            if (party.m_ids[n] != kNoCharacter && !app->check_menu_chr_flag(party.m_ids[n], kHiddenMenuFlag, -1)) {
                ++front;
            }
        }
        CampParty::frontCount() = front;
        copyList(members, party);
        copyList(m_partyCopy, party);
        copyList(CampParty::fixedMembers(), app->getFixedMemberList());
        copyList(m_fixedCopy, app->getFixedMemberList());
        const std::uint16_t leader = field != nullptr ? field->getPlayerChrId(false) : kNoCharacter;
        m_leader = m_leaderAtOpen = static_cast<std::int16_t>(leader);
    }
    // The roster's current team, refreshed as the Infinity mode reads it.
    const bool infinity = app->isInfinityActive();
    // The flag is raised only for the refresh, and only if it was clear, so one that was already
    // set is not reset afterwards.
    const bool raise = infinity && !app->checkFlag(kInfinityRefreshFlag);
    if (raise) {
        app->setFlag(kInfinityRefreshFlag);
    }
    TeamRoster* roster = app->getTeamRoster();
    if (roster != nullptr) {
        roster->refreshTeam(-1, true, 0);
    }
    if (raise) {
        app->resetFlag(kInfinityRefreshFlag);
    }
    const std::uint32_t count = roster != nullptr ? roster->getCount(-1) : 0;
    for (std::uint32_t n = 0; n < count; ++n) {
        const std::uint16_t id = roster->getMember(n, -1);
        // The 0xFFFF and range tests come before the flag lookup. Testing against members, which
        // grows in this loop, also drops an id that the roster lists twice.
        if (id == kNoCharacter || id >= KX3App::kCharacterCount || app->check_menu_chr_flag(id, kHiddenMenuFlag, -1) ||
            contains(members, id)) {
            continue;
        }
        // In Infinity mode each remaining roster member is added. Elsewhere a member needs the
        // select flag and the alternative party; the flag with a normal party is logged and
        // skipped.
        if (!infinity) {
            if (!app->check_menu_chr_flag(id, kSelectPartyFlag, -1)) {
                continue;
            }
            if (!alternative) {
                Zizuz::logPrintf(1,
                                 "キャラフラグ指定ミス(chrid:%d)：一人操作モードでないのに「MENUCHRFLAG_SELECT_PARTY」が立っています\n",
                                 id);
                continue;
            }
        }
        (void)members.pushBack(id);
    }
}

// The closing half of buildPartyLists. With the alternative party it ends link editing and
// compares nothing; otherwise a difference from the snapshot sets m_partyChanged, which is never
// cleared here. The shared lists are reset in each case, even without an application.
void CampMenuBase::checkPartyChanged() {
    KX3App* app = getApp();
    if (app != nullptr && app->hasAltPartyList()) {
        if (LinkDataMgr* links = app->getLinkDataMgr()) {
            links->setEditing(false);
        }
    } else if (app != nullptr) {
        if (differs(m_partyCopy, app->getPartyList()) || differs(m_fixedCopy, app->getFixedMemberList())) {
            m_partyChanged = 1;
        }
    }
    CampParty::reset();
}
