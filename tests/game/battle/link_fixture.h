// Links as the battle tests need them: two fighters linked the way the
// player links them (links open), and link abilities learned through the
// ability table's rows, which the application holds for the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/tables/character_tables.h"

namespace BattleTest {

constexpr std::uint16_t kLinksOpenFlag = 1024;

// True when the two now share a link.
inline bool linkPair(BattleLinkMgr& links, BattleCharWork* a, BattleCharWork* b) {
    if (KX3App* app = getApp()) {
        app->setFlag(kLinksOpenFlag);
    }
    links.makeLink(a, b, BattleLink::kNoColour, false, false, false, false);
    return links.findLink(a, b) != nullptr;
}

// The character knows the ability from the link level on.
inline void teachLinkAbility(LinkAbilityTable& table, std::uint16_t chrId, std::int32_t abilityId,
                             std::int16_t level = 1) {
    LinkAbilityTable::Ability row;
    row.chrId = static_cast<std::int16_t>(chrId);
    row.linkLevel = level;
    row.abilityId = abilityId;
    row.used = true;
    EXPECT_EQ(table.m_abilities.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);
}

// The application's ability table for the length of a test, given back
// (the application frees its own).
class LinkAbilityTableSwap {
public:
    explicit LinkAbilityTableSwap(KX3App& app) : m_app(app), m_own(app.getTables().linkAbility) {
        m_app.getTables().linkAbility = &table;
    }
    ~LinkAbilityTableSwap() {
        if (m_app.getTables().linkAbility == &table) {
            m_app.getTables().linkAbility = m_own;
        }
    }
    LinkAbilityTableSwap(const LinkAbilityTableSwap&) = delete;
    LinkAbilityTableSwap& operator=(const LinkAbilityTableSwap&) = delete;

    LinkAbilityTable table;

private:
    KX3App& m_app;
    LinkAbilityTable* m_own;
};

}  // namespace BattleTest
