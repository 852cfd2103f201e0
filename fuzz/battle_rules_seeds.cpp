// Writes the seed corpus of the battle-rules fuzz target from the demo's
// rows: the party's craft and arts used by the leader with its master
// quartz on the demo's enemy, then variants the rules must survive (values
// that are no number, beyond 32 bits or negative, a strong enemy, a take-in,
// the front-of-bar kind 73, the physical-to-magic kinds).
//   zizuz_fuzz_battle_rules_seeds DIR
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "fuzz/battle_rules_input.h"
#include "tools/demo/demo_battle.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using BattleRulesFuzz::Input;

// Starts from a zeroed Input and fills what one demo action needs, so a field not named here is
// written as 0. The AI rows and the condition block stay zero; of main's variants, only the last
// two fill the conditions.
Input fromDemo(const DemoTool::DemoPartyAction& demo) {
    Input in;
    BattleRulesFuzz::Action& a = in.action;
    a.id = demo.id;
    a.category = demo.category;
    a.targetKind = demo.targetKind;
    a.flags = 0x2;  // "E"
    a.reach = static_cast<std::uint8_t>(demo.reach);
    a.area = demo.area;
    a.up = 5.0f;
    a.down = -5.0f;
    a.chargeClass = demo.chargeClass;
    a.waitClass = demo.waitClass;
    a.cost = demo.cost;
    a.damageClass = 1;
    // Only two of the five effect slots come from the demo row; the other three keep kind 0, which
    // leaves slot 2 free for the front variant.
    for (int k = 0; k < 2; ++k) {
        a.effects[k].kind = demo.effectKind[k];
        for (int v = 0; v < 3; ++v) {
            a.effects[k].values[v] = demo.effectValues[k][v];
        }
    }
    BattleRulesFuzz::Fighter& leader = in.fighters[0];
    leader.x = 0.0f;
    leader.radius = 0.5f;
    leader.hp = 420;
    leader.spd = static_cast<std::int16_t>(DemoTool::kDemoParty[0].speed);
    leader.ep = leader.maxEp = 100;
    leader.cp = 100;
    leader.masterQuartz = 1;
    leader.masterLevel = DemoTool::kDemoLeaderQuartzLevel;
    for (int k = 0; k < 2; ++k) {
        leader.masterEffects[k].kind = static_cast<std::uint8_t>(DemoTool::kDemoLeaderQuartzEffects[k].kind);
        for (int v = 0; v < 3; ++v) {
            leader.masterEffects[k].values[v] = DemoTool::kDemoLeaderQuartzEffects[k].values[v];
        }
    }
    // The third slot has kind 0 but values of -1 rather than the default 0.
    leader.masterEffects[2] = {0, {-1.0f, -1.0f, -1.0f}};
    BattleRulesFuzz::Fighter& enemy = in.fighters[1];
    enemy.enemy = 1;
    // The leader stands at x 0 and both radii are 0.5, so the centres are 1.5 apart and 0.5
    // remains between the two edges.
    enemy.x = 1.5f;
    enemy.radius = 0.5f;
    enemy.hp = static_cast<std::int32_t>(DemoTool::kDemoEnemies[0].hp);
    enemy.spd = static_cast<std::int16_t>(DemoTool::kDemoEnemies[0].speed);
    enemy.atPlace = 6;
    in.selectFlags = 0x2;
    in.switches = 0x1;
    // One whole hit that may break the guard and wake the target's reply.
    BattleRulesFuzz::Damage& d = in.damage;
    d.share = 100;
    d.knockBack = 1.0f;
    d.knockLift = 0.5f;
    d.flags = 0x1 | 0x20;
    d.breakValue = 50;
    d.str = 200;
    d.ats = 150;
    d.def = 40;
    d.adf = 30;
    // Reads the hp set above, so the enemy block has to come first.
    d.maxHp = enemy.hp;
    // The gauge starts full, at 500 of 500.
    d.breakGauge = d.maxBreakGauge = 500;
    d.breakRate = 100;
    // Only the first constant row is used; the other five stay row 0 with value 0.
    d.rows[0] = 1;
    d.rowValues[0] = 25;
    d.algoCondition = 10;
    d.algoRate = 100;
    d.algoValue = 30;
    return in;
}

// Serialises through the same io() that the reader side uses, so the seed's field order cannot
// drift from the header's. Writer has no take(), which makes io() choose put(). Changing a field
// or its order in io() shifts every later byte, and seeds already on disk must then be written
// again.
bool write(const std::string& dir, const std::string& name, Input in) {
    BattleRulesFuzz::Writer out;
    BattleRulesFuzz::io(out, in);
    return TblTool::writeFileBytes(dir + "/" + name + ".bin", out.bytes_);
}

}  // namespace

// Writes thirteen files for each demo action, named by its index, such as demo0.bin and
// demo0_strong.bin. Each variant is a copy of the base input or of an earlier variant, with a few
// fields changed. Returns 2 for a wrong argument count, 1 if a write failed and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    bool ok = true;
    int n = 0;
    for (const DemoTool::DemoPartyAction& demo : DemoTool::kDemoPartyActions) {
        const std::string base = "demo" + std::to_string(n++);
        Input in = fromDemo(demo);
        // The write stands left of && so that it still runs after an earlier failure; with the
        // operands swapped, one failed file would skip all the following ones.
        ok = write(dir, base, in) && ok;
        Input odd = in;
        // All three quartz slots are replaced, so none of the leader's demo effects remain in this
        // variant.
        odd.fighters[0].masterEffects[0] = {22, {nan, 1e30f, -inf}};
        odd.fighters[0].masterEffects[1] = {74, {3.0f, 1e30f, nan}};
        odd.fighters[0].masterEffects[2] = {73, {1.0f, -1e30f, 0.0f}};
        ok = write(dir, base + "_odd_quartz", odd) && ok;
        Input spread = in;
        // Replaces the demo's second effect; 2147483647 is the largest 32-bit signed value.
        spread.action.effects[1] = {22, {0, 2147483647, -5}};
        spread.fighters[1].stateFlags = 0x80000;
        spread.fighters[1].atPlace = 999;
        ok = write(dir, base + "_strong", spread) && ok;
        Input front = in;
        front.action.effects[2] = {73, {0, 0, 0}};
        front.action.effects[1] = {22, {0, 10, 2147483647}};
        ok = write(dir, base + "_front", front) && ok;
        Input taken = in;
        taken.fighters[1].conditions = 0x10000000;
        // Adds to the base switch, giving 0x5, whereas the area variant clears the switches
        // altogether.
        taken.switches |= 0x4;
        ok = write(dir, base + "_taken", taken) && ok;
        Input area = in;
        area.action.area = nan;
        area.action.flags = 0x2 | 0x200 | 0x400;
        area.fighters[0].weapon = 1;
        area.fighters[0].masterEffects[0] = {58, {inf, 0, 0}};
        area.switches = 0;
        ok = write(dir, base + "_area", area) && ok;
        // The damage pass at the 32-bit edges: statuses, constants and break values.
        Input edge = in;
        edge.damage.str = 2147483647;
        // The smallest 32-bit value is written as a subtraction because 2147483648 does not fit an
        // int literal.
        edge.damage.def = -2147483647 - 1;
        edge.damage.maxHp = 2147483647;
        edge.damage.breakGauge = -2147483647 - 1;
        edge.damage.maxBreakGauge = 2147483647;
        edge.damage.breakRate = -32768;
        for (std::uint8_t k = 0; k < 6; ++k) {
            // Gives rows 1, 3, 4, 5, 6 and 7, skipping 2; the values alternate between the largest
            // at even k and the smallest at odd k.
            edge.damage.rows[k] = static_cast<std::uint8_t>(k == 0 ? 1 : k + 2);
            edge.damage.rowValues[k] = k % 2 == 0 ? 2147483647 : -2147483647 - 1;
        }
        edge.damage.passes = 3;
        // Replaces the base flags: the push flag goes, the target is in break and the row still
        // does damage.
        edge.damage.flags = 0x4 | 0x20;
        edge.fighters[0].quartz = 5;
        // Copied once edge is complete, so the two files differ only in the leader's quartz, 6
        // against 5.
        Input edgeHigh = edge;
        edgeHigh.fighters[0].quartz = 6;
        ok = write(dir, base + "_damage_edges_high", edgeHigh) && ok;
        ok = write(dir, base + "_damage_edges", edge) && ok;
        // Group arts of a rage sequence of two hundred members at those edges.
        Input rage = edge;
        rage.action.id = 606;
        rage.action.category = 33;
        rage.damage.flags = 0x20 | 0x40;
        rage.damage.passes = 200;
        ok = write(dir, base + "_rage_arts", rage) && ok;
        Input reaction = in;
        // No share and no damaging-row flag, so what remains is the push, with a knock back and
        // lift that are not finite.
        reaction.damage.share = 0;
        reaction.damage.knockBack = inf;
        reaction.damage.knockLift = nan;
        reaction.damage.flags = 0x1 | 0x8;
        ok = write(dir, base + "_reaction", reaction) && ok;
        Input negative = in;
        // -128 is the lowest value the 8-bit share can hold; the flags make the hit reflected,
        // with the attacker as its own target.
        negative.damage.share = -128;
        negative.damage.flags = 0x10 | 0x2;
        ok = write(dir, base + "_negative_share", negative) && ok;
        // Conditions from data: every kind of both lists, held and locked
        // turns, negative counts and chances, a fall with revive effects off.
        Input conditions = in;
        // A reference into the copy, so the assignments below land in the input that is written.
        BattleRulesFuzz::Conditions& c = conditions.conditions;
        c.kinds = 0xFFFFFFFFu;
        // The second list sets only its low 20 bits, while the first sets all 32.
        c.kinds2 = 0xFFFFFu;
        c.value = -30;
        c.turns = 255;
        c.efficacy = 100;
        c.slotTurns[0] = -2147483647 - 1;
        c.slotTurns[1] = 254;
        c.slotTurns[2] = 1;
        c.slotTurns[3] = -1;
        c.slotModes[0] = 0;
        c.slotModes[1] = 1;
        c.slotModes[2] = 3;
        c.slotModes[3] = 4;
        c.slotValues[3] = 100;
        c.tickModes[0] = 5;
        c.tickModes[1] = 0;
        c.tickModes[2] = 1 | 0x80;
        c.tickModes[3] = 3;
        c.tickKey = 0x2000000u;
        c.cureKinds = 0xFFFFFFFFu;
        c.cureFlags = 0x20 | 0x3;
        c.maxHp = 1000;
        c.hp = 0;
        c.flags = 0x4;
        ok = write(dir, base + "_conditions", conditions) && ok;
        // Keeps the kinds, slots, ticks and cure kinds of the conditions variant. It turns the HP
        // case round: there 0 of 1000, here 5 with a maximum of 0.
        Input threshold = conditions;
        threshold.conditions.value = 1000;
        threshold.conditions.turns = 254;
        threshold.conditions.maxHp = 0;
        threshold.conditions.hp = 5;
        threshold.conditions.flags = 0x1 | 0x8;
        threshold.conditions.cureFlags = 0x10 | 0x40;
        ok = write(dir, base + "_conditions_proxy", threshold) && ok;
    }
    return ok ? 0 : 1;
}
