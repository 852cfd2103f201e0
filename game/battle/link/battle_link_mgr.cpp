#include "game/battle/link/battle_link_mgr.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "game/app/kx3_app.h"
#include "game/battle/battle_char_list.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/battle/link/link_data_mgr.h"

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

bool BattleLinkMgr::breakLink(BattleCharWork* character) {
    if (linkOf(character) == nullptr) {
        return false;
    }
    removeFromLink(character);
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

void BattleLinkMgr::resetForBattle() {
    clearLinks();
    init();
    std::memset(restrictions, 0, sizeof restrictions);
}

void BattleLinkMgr::copyPairs(const LinkDataMgr& data) {
    for (std::uint32_t a = 0; a < kIds; ++a) {
        for (std::uint32_t b = a + 1; b < kIds; ++b) {
            setLinkLevel(a, b, data.getLinkLevelOrOne(a, b), false);
            setLinkExp(a, b, data.getLinkExp(a, b), false);
            restrictions[a][b] = restrictions[b][a] = data.getRestriction(a, b);
        }
    }
}

std::uint8_t BattleLinkMgr::getRestriction(std::uint32_t a, std::uint32_t b) const {
    return isPair(a, b) && a != b ? restrictions[a][b] : 0;
}

void BattleLinkMgr::buildLinks(const BattleCharList& fighting, const LinkDataMgr& data) {
    for (BattleCharWork* member : fighting) {
        const std::uint16_t partnerId = data.getPartnerId(member->getCharId());
        if (partnerId == 0xFFFF) {
            continue;
        }
        for (BattleCharWork* partner : fighting) {
            if (partner != member && partner->getCharId() == partnerId) {
                (void)link(member, partner);
                break;
            }
        }
    }
}

void BattleLinkMgr::relink(BattleCharWork* character) {
    if (character == nullptr || character->battle == nullptr || linkOf(character) != nullptr) {
        return;
    }
    const KX3App* app = getApp();
    const LinkDataMgr* data = app != nullptr ? app->getLinkDataMgr() : nullptr;
    if (data == nullptr) {
        return;
    }
    const std::uint16_t partnerId = data->getPartnerId(character->getCharId());
    if (partnerId == 0xFFFF) {
        return;
    }
    for (BattleCharWork* partner : character->battle->activeParty) {
        if (partner != character && partner->getCharId() == partnerId) {
            if (linkOf(partner) == nullptr && !partner->isIncapacitated(true)) {
                (void)link(character, partner);
            }
            return;
        }
    }
}

bool BattleLinkMgr::setLinkAbilityLevel(std::uint16_t abilityId, std::uint8_t level) {
    for (std::uint32_t n = 0; n < m_abilityCount; ++n) {
        if (m_abilities[n].id == abilityId) {
            m_abilities[n].level = level;
            return true;
        }
    }
    if (m_abilityCount >= kAbilityCapacity) {
        return false;
    }
    m_abilities[m_abilityCount++] = AbilityLevel{abilityId, level};
    return true;
}

bool BattleLinkMgr::hasLinkAbility(const BattleCharWork* character, std::uint16_t abilityId) const {
    if (abilityId == 0) {
        return true;
    }
    const BattleCharWork* partner = getLinkPartner(character, true);
    if (partner == nullptr) {
        return false;
    }
    const std::uint8_t level = getLinkLevel(character->getCharId(), partner->getCharId());
    for (std::uint32_t n = 0; n < m_abilityCount; ++n) {
        if (m_abilities[n].id == abilityId) {
            return m_abilities[n].level <= level;
        }
    }
    return false;
}
