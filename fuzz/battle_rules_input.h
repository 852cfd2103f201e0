// The input of the battle-rules fuzz target, read in order (little-endian;
// past the end every value reads 0): one action row, then two fighters with
// their statuses, equipment, quartz and master quartz, then the test's own
// switches, then the damage passes' values. The seed program writes the
// same layout from the demo's rows.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace BattleRulesFuzz {

struct Effect {
    std::uint16_t kind = 0;
    std::int32_t values[3] = {};
};

struct Action {
    std::uint16_t id = 0;
    std::uint8_t category = 0;
    std::uint8_t targetKind = 0;
    std::uint32_t flags = 0;
    std::uint8_t reach = 0;
    float area = 0.0f;
    float angle = 0.0f;
    float up = 0.0f;
    float down = 0.0f;
    std::uint8_t chargeClass = 0;
    std::uint8_t waitClass = 0;
    std::uint8_t element = 0;
    std::uint16_t cost = 0;
    std::uint8_t costKind = 0;
    std::uint8_t damageClass = 0;
    Effect effects[5];
};

struct QuartzEffect {
    std::uint8_t kind = 0;
    float values[3] = {};
};

struct Fighter {
    std::uint8_t enemy = 0;
    std::uint32_t stateFlags = 0;
    std::uint32_t conditions = 0;
    std::uint32_t conditions2 = 0;
    float x = 0.0f;
    float z = 0.0f;
    float radius = 0.0f;
    std::int32_t hp = 0;
    std::int16_t spd = 0;
    std::uint16_t ep = 0;
    std::uint16_t maxEp = 0;
    std::uint16_t cp = 0;
    // Indexes into the target's item list (0 none).
    std::uint8_t weapon = 0;
    std::uint8_t accessory = 0;
    std::uint8_t quartz = 0;
    std::uint8_t masterQuartz = 0;
    std::uint8_t masterLevel = 0;
    QuartzEffect masterEffects[3];
    std::int16_t atPlace = 0;
    std::uint8_t atBonus = 0;
};

// The damage passes of the first fighter's action on the second: the
// share and knock values as the scripts pass them, the statuses and the
// battle constants (row index, value) at any value, the break and the AI
// trigger row of the target.
struct Damage {
    std::int8_t share = 0;
    float knockBack = 0.0f;
    float knockLift = 0.0f;
    // 0x1 push flag, 0x2 reflected, 0x4 the target in break, 0x8 a giant-
    // robot battle, 0x10 the target is the attacker, 0x20 a damaging row,
    // 0x40 the user leads a rage sequence of `passes` members.
    std::uint8_t flags = 0;
    std::uint8_t breakValue = 0;
    std::uint8_t passes = 0;
    std::int32_t str = 0;
    std::int32_t ats = 0;
    std::int32_t def = 0;
    std::int32_t adf = 0;
    std::int32_t maxHp = 0;
    std::int32_t breakGauge = 0;
    std::int32_t maxBreakGauge = 0;
    std::int16_t breakRate = 0;
    std::uint8_t rows[6] = {};
    std::int32_t rowValues[6] = {};
    std::uint8_t algoCondition = 0;
    std::uint8_t algoRate = 0;
    std::uint32_t algoValue = 0;
};

// The user's AI rows (the action is the input's own row, the basic attack
// 1 or another id), tried by the use test, the target choice and a few
// frames of the turn.
struct AiRow {
    std::uint16_t actionId = 0;
    std::uint8_t condition = 0;
    std::uint8_t rate = 0;
    std::uint8_t usesLeft = 0;
    std::uint8_t targetRule = 0;
    std::uint16_t counter = 0;
    std::uint32_t param1 = 0;
    std::uint32_t param2 = 0;
    std::uint32_t targetParam = 0;
    std::uint32_t targetFallback = 0;
};
struct Ai {
    AiRow rows[3];
    // The AI state the turn starts in (mod 16) and the frames it runs; bit
    // 0x10 of the state runs the turn and the stances as a giant-robot battle.
    std::uint8_t state = 0;
    std::uint8_t frames = 0;
};

// The condition phase: an infliction from the first fighter on the second
// (or itself), the slots of both lists written raw as the data gives them,
// ticks in four modes, a cure, the death check and the look.
struct Conditions {
    std::uint32_t kinds = 0;
    std::uint32_t kinds2 = 0;
    std::int32_t value = 0;
    std::int32_t turns = 0;
    std::uint32_t statChance = 0;
    std::uint8_t flags = 0;
    std::uint8_t efficacy = 0;
    std::int32_t slotTurns[4] = {};
    std::int32_t slotModes[4] = {};
    std::int16_t slotValues[4] = {};
    std::uint8_t tickModes[4] = {};
    std::uint32_t tickKey = 0;
    std::uint32_t cureKinds = 0;
    std::uint8_t cureFlags = 0;
    std::int32_t hp = 0;
    std::int32_t maxHp = 0;
};

struct Input {
    Action action;
    Fighter fighters[2];
    std::uint32_t selectFlags = 0;
    std::int32_t epOverride = 0;
    std::uint8_t switches = 0;
    Damage damage;
    Ai ai;
    Conditions conditions;
};

class Writer {
public:
    template <class T>
    void put(T value) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
        bytes_.insert(bytes_.end(), bytes, bytes + sizeof value);
    }
    std::vector<std::uint8_t> bytes_;
};

// The one layout both ways: io(FuzzSupport::FieldReader or Writer, input).
template <class IO, class In>
void io(IO& s, In& in) {
    const auto field = [&s](auto& value) {
        if constexpr (requires { s.take(nullptr, std::size_t{0}); }) {
            s.take(&value, sizeof value);
        } else {
            s.put(value);
        }
    };
    auto& a = in.action;
    field(a.id), field(a.category), field(a.targetKind), field(a.flags), field(a.reach), field(a.area);
    field(a.angle), field(a.up), field(a.down), field(a.chargeClass), field(a.waitClass), field(a.element);
    field(a.cost), field(a.costKind), field(a.damageClass);
    for (auto& e : a.effects) {
        field(e.kind), field(e.values[0]), field(e.values[1]), field(e.values[2]);
    }
    for (auto& f : in.fighters) {
        field(f.enemy), field(f.stateFlags), field(f.conditions), field(f.conditions2), field(f.x), field(f.z);
        field(f.radius), field(f.hp), field(f.spd), field(f.ep), field(f.maxEp), field(f.cp), field(f.weapon);
        field(f.accessory), field(f.quartz), field(f.masterQuartz), field(f.masterLevel);
        for (auto& q : f.masterEffects) {
            field(q.kind), field(q.values[0]), field(q.values[1]), field(q.values[2]);
        }
        field(f.atPlace), field(f.atBonus);
    }
    field(in.selectFlags), field(in.epOverride), field(in.switches);
    auto& d = in.damage;
    field(d.share), field(d.knockBack), field(d.knockLift), field(d.flags), field(d.breakValue), field(d.passes);
    field(d.str), field(d.ats), field(d.def), field(d.adf), field(d.maxHp), field(d.breakGauge);
    field(d.maxBreakGauge), field(d.breakRate);
    for (std::uint32_t k = 0; k < 6; ++k) {
        field(d.rows[k]), field(d.rowValues[k]);
    }
    field(d.algoCondition), field(d.algoRate), field(d.algoValue);
    for (auto& r : in.ai.rows) {
        field(r.actionId), field(r.condition), field(r.rate), field(r.usesLeft), field(r.targetRule), field(r.counter);
        field(r.param1), field(r.param2), field(r.targetParam), field(r.targetFallback);
    }
    field(in.ai.state), field(in.ai.frames);
    auto& c = in.conditions;
    field(c.kinds), field(c.kinds2), field(c.value), field(c.turns), field(c.statChance), field(c.flags);
    field(c.efficacy);
    for (std::uint32_t k = 0; k < 4; ++k) {
        field(c.slotTurns[k]), field(c.slotModes[k]), field(c.slotValues[k]), field(c.tickModes[k]);
    }
    field(c.tickKey), field(c.cureKinds), field(c.cureFlags), field(c.hp), field(c.maxHp);
}

}  // namespace BattleRulesFuzz
