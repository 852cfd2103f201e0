// Fighters for the condition rules: the AT bar's controller with item rows
// (accessories with immunity and revive effects, a quartz that lengthens
// conditions), the magic table's stat-change constants (limits 50, sizes
// 10, 20 and 50), the master-quartz table, condition efficacies a case
// sets, and the next random roll chosen by its value.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/math_helpers.h"
#include "game/battle/battle_magic.h"
#include "game/battle/hud/battle_mini_status_meter.h"
#include "tests/engine/framework/framework_test_support.h"
#include "tests/game/battle/battle_rules_fixture.h"

namespace BattleTest {

class ConditionFixture : public BattleRulesFixture {
protected:
    // Items: 900 poison immunity (155), 901 every ailment (152), 902 a
    // quartz lengthening conditions by 2 (341), 903 a once-a-battle revive
    // (251, 50 % HP, 10 CP), 904 a consumed revive (250, 30 % HP) that
    // also gives 100 STR.
    static constexpr std::uint16_t kPoisonWard = 900;
    static constexpr std::uint16_t kAilmentWard = 901;
    static constexpr std::uint16_t kLongerQuartz = 902;
    static constexpr std::uint16_t kOnceRevive = 903;
    static constexpr std::uint16_t kSpentRevive = 904;

    void moreItems(std::vector<TblTool::Row>& items) override {
        items.insert(items.end(), {
            TblTool::schemaRow("item", {{"id", N{kPoisonWard}}, {"effect0Type", N{155}}}),
            TblTool::schemaRow("item", {{"id", N{kAilmentWard}}, {"effect0Type", N{152}}}),
            TblTool::schemaRow("item", {{"id", N{kLongerQuartz}}, {"effect0Type", N{341}}, {"effect0Value0", N{2}}}),
            TblTool::schemaRow("item", {{"id", N{kOnceRevive}},
                                        {"effect0Type", N{251}},
                                        {"effect0Value0", N{50}},
                                        {"effect0Value2", N{10}}}),
            TblTool::schemaRow("item", {{"id", N{kSpentRevive}},
                                        {"effect0Type", N{250}},
                                        {"effect0Value0", N{30}},
                                        {"stat0", N{100}}}),
        });
    }
    // Each stat's small, medium and large sizes 10, 20, 50 (rows 40 to
    // 57); the large one is also its limit.
    N btCalc(N serial) const override {
        if (serial >= 40 && serial <= 57) {
            const N step = (serial - 40) % 3;
            return step == 0 ? 10 : step == 1 ? 20 : 50;
        }
        return BattleRulesFixture::btCalc(serial);
    }
    void SetUp() override {
        BattleRulesFixture::SetUp();
        m_battle.miniMeters = &m_meters;
    }
    void TearDown() override {
        m_battle.miniMeters = nullptr;
        m_battle.partyChars.clear();
        m_battle.activeParty.clear();
        BattleRulesFixture::TearDown();
    }

    // A fighter whose every condition efficacy is the rate.
    BattleCharWork* member(std::uint16_t id, std::uint8_t rate = 100) {
        BattleCharWork* c = fighter(id, 10, false);
        setRates(c, rate);
        (void)c->statusRow.name.assign(("member" + std::to_string(id)).c_str());
        (void)m_battle.partyChars.append(c);
        (void)m_battle.activeParty.append(c);
        return c;
    }
    BattleCharWork* enemy(std::uint16_t id, std::uint8_t rate = 100) {
        BattleCharWork* c = fighter(id, 10, true);
        setRates(c, rate);
        (void)c->statusRow.name.assign(("enemy" + std::to_string(id)).c_str());
        return c;
    }
    static void setRates(BattleCharWork* c, std::uint8_t rate) {
        for (std::uint8_t& r : c->statusRow.conditionRates) {
            r = rate;
        }
    }
    // The next randomUint() % 100 is the value.
    static void nextRoll(std::uint32_t value) {
        for (std::uint32_t n = 1000;; ++n) {
            if (randomHash(n) % 100 == value) {
                setRandomCounter(n);
                return;
            }
        }
    }
    static const ConditionSlot* slot(const BattleCharWork* c, std::uint32_t kind, bool second = false) {
        const BattleMagic& w = *c->magicWork;
        return w.findConditionSlot(kind, second, false);
    }
    static std::uint32_t flags(const BattleCharWork* c, bool second = false) {
        return c->magicWork->getConditionFlags(second);
    }
    // The attacker's rules give the target the condition.
    static void inflict(BattleCharWork* attacker, BattleCharWork* target, std::uint32_t kinds, std::int32_t value,
                        std::int32_t turns, bool second = false, std::uint32_t statChance = 100) {
        target->magicWork->addCondition(attacker, target, kinds, value, turns, false, statChance, second);
    }

    BattleMiniStatusMeter m_meters;
};

}  // namespace BattleTest
