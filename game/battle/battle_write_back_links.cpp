// The write-back's party half: the link pair tables, the brave points and
// AP in the route's slots, and the party's order, links, reserve and leader
// as the battle left them.
#include <algorithm>

#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/battle/link/battle_link_point.h"
#include "game/battle/link/link_data_mgr.h"
#include "game/field/field_map.h"

namespace {

constexpr std::uint32_t kPairIds = 64;
constexpr std::uint32_t kBackAttack = 4;
constexpr std::uint32_t kFrontRow = 4;
constexpr std::uint32_t kReserveSlots = 4;
constexpr std::uint32_t kNoLeaderFlag = 0x80000000u;
// Work 92 names the route; the brave-point bytes after the carried one are
// route 1's, the other routes' and route 4's.
constexpr std::uint32_t kBraveRouteWork = 92;
constexpr std::uint32_t kActiveGroupWork = 39;

std::uint32_t bravePointSlot(std::int32_t route) { return route == 4 ? 3 : route == 1 ? 1 : 2; }

}  // namespace

void BattleProc::writeLinkPairs(KX3App& app) {
    LinkDataMgr* links = app.getLinkDataMgr();
    if (links == nullptr || linkMgr == nullptr) {
        return;
    }
    // The battle held each level at most at its cap and an unset level at
    // 1: a level the battle did not change keeps the game's own, so the cap
    // never lowers what the party had reached.
    const std::uint8_t cap = linkMgr->getMaxLinkLevel();
    for (std::uint32_t a = 0; a < kPairIds; ++a) {
        for (std::uint32_t b = a + 1; b < kPairIds; ++b) {
            const std::uint8_t level = linkMgr->getLinkLevel(a, b);
            if (level != std::min(links->getLinkLevelOrOne(a, b), cap)) {
                links->setLinkLevel(a, b, level, false);
            }
            links->setLinkExp(a, b, linkMgr->getLinkExp(a, b), false);
            links->setRestriction(a, b, linkMgr->getRestriction(a, b));
        }
    }
}

void BattleProc::writeBravePoints(KX3App& app) {
    KX3App::SaveAreas* areas = app.getSaveAreas();
    if (areas == nullptr) {
        return;
    }
    // The AP needs no copy: the item manager counts it in the route's own
    // slot of the game data.
    if (!isVardanBattle() && linkPoint != nullptr) {
        areas->bravePointBytes[bravePointSlot(app.getWork(kBraveRouteWork))] = linkPoint->getBravePoints(0);
    }
}

void BattleProc::writePartyOrder(KX3App& app) {
    const CharacterList& party = app.getPartyList();
    // After a back attack a front-row member still standing keeps the order
    // and the partners.
    if (encountKind == kBackAttack) {
        for (std::uint32_t n = 0; n < kFrontRow && n < party.m_count; ++n) {
            const std::uint16_t id = party.m_ids[n];
            // A member outside the battle stands by the game's record.
            const BattleCharWork* c = findBattleChar(id);
            const KX3App::CharacterStatus* status = c == nullptr ? app.getCharacterStatus(id) : nullptr;
            if ((c != nullptr && c->getStatus().hp > 0) || (status != nullptr && status->hp > 0)) {
                return;
            }
        }
    }
    if (app.hasAltPartyList()) {
        return;
    }
    writePartyLinks(app);
    if (isVardanBattle()) {
        return;
    }
    // The fighters first, then at most four reserve members, then every
    // other member as the party had it; the list holds 64 ids at most.
    CharacterList order;
    CharacterList reserve;
    for (const BattleCharWork* member : activeParty) {
        if (member->getCharId() < 64) {
            (void)order.add(member->getCharId());
        }
    }
    for (const BattleCharWork* member : reserveParty) {
        if (member->getCharId() < 64 && reserve.m_count < kReserveSlots) {
            (void)order.add(member->getCharId());
            (void)reserve.add(member->getCharId());
        }
    }
    for (std::uint32_t n = 0; n < party.m_count; ++n) {
        (void)order.add(party.m_ids[n]);
    }
    if (order.m_count == 0) {
        return;
    }
    app.setPartyList(order);
    app.setReserveList(reserve);
    // The leader: the controlled character among the first four, else the
    // first of them; either only without the menu flag that bars leading.
    const std::uint16_t controlled = fieldMap != nullptr ? fieldMap->getPlayerChrId() : 0xFFFF;
    std::uint16_t leader = 0xFFFF;
    for (const bool onlyControlled : {true, false}) {
        for (std::uint32_t n = 0; n < kFrontRow && n < order.m_count && leader == 0xFFFF; ++n) {
            const std::uint16_t id = order.m_ids[n];
            if ((!onlyControlled || id == controlled) && id < 64 && !app.check_menu_chr_flag(id, kNoLeaderFlag, -1)) {
                leader = id;
            }
        }
    }
    if (leader != 0xFFFF) {
        app.setPartyLeader(leader);
    }
}

void BattleProc::writePartyLinks(KX3App& app) {
    LinkDataMgr* links = app.getLinkDataMgr();
    if (links == nullptr || linkMgr == nullptr) {
        return;
    }
    // The active group's members lose their links; the battle's pairs then
    // become the game's.
    const bool groups = app.isTeamModeActive();
    const std::int32_t group = app.getWork(kActiveGroupWork);
    for (std::uint16_t id = 0; id < kPairIds; ++id) {
        if (!groups || app.findTeamOfCharacter(id) == group) {
            links->unlink(id);
        }
    }
    for (const BattleCharWork* member : activeParty) {
        const BattleCharWork* partner = linkMgr->getLinkPartner(member, false);
        if (partner == nullptr || member->getCharId() >= kPairIds || partner->getCharId() >= kPairIds) {
            continue;
        }
        if (links->getPartnerId(member->getCharId()) != partner->getCharId()) {
            (void)links->link(member->getCharId(), partner->getCharId(), false, LinkDataMgr::kNoColour, groups);
        }
    }
}
