#include "game/battle/link/battle_link_mgr.h"

#include <utility>

const BattleLinkMgr::Link* BattleLinkMgr::linkOf(const BattleCharWork* character) const {
    for (const Link& link : m_links) {
        for (std::uint32_t n = 0; n < link.count; ++n) {
            if (link.members[n] == character) {
                return &link;
            }
        }
    }
    return nullptr;
}

BattleLinkMgr::Link* BattleLinkMgr::linkOf(const BattleCharWork* character) {
    return const_cast<Link*>(std::as_const(*this).linkOf(character));
}

bool BattleLinkMgr::link(BattleCharWork* first, BattleCharWork* second) {
    if (first == nullptr || second == nullptr || first == second || linkOf(second) != nullptr) {
        return false;
    }
    Link* target = linkOf(first);
    if (target == nullptr) {
        for (Link& free : m_links) {
            if (free.count == 0) {
                target = &free;
                target->members[target->count++] = first;
                break;
            }
        }
    }
    if (target == nullptr || target->count == kMembers) {
        return false;
    }
    target->members[target->count++] = second;
    return true;
}

void BattleLinkMgr::removeFromLink(BattleCharWork* character) {
    Link* link = linkOf(character);
    if (link == nullptr) {
        return;
    }
    std::uint32_t kept = 0;
    for (std::uint32_t n = 0; n < link->count; ++n) {
        if (link->members[n] != character) {
            link->members[kept++] = link->members[n];
        }
    }
    link->count = kept > 1 ? kept : 0;
}

void BattleLinkMgr::clearLinks() {
    for (Link& link : m_links) {
        link = Link();
    }
}

BattleCharWork* BattleLinkMgr::getLinkPartner(const BattleCharWork* character, bool includeTrio) const {
    const Link* link = character != nullptr ? linkOf(character) : nullptr;
    if (link == nullptr || (!includeTrio && link->count > 2)) {
        return nullptr;
    }
    for (std::uint32_t n = 0; n < link->count; ++n) {
        if (link->members[n] != character) {
            return link->members[n];
        }
    }
    return nullptr;
}
