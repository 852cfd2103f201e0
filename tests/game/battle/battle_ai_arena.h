// The AI's fighters on the arena (battle_arena.h): action rows and
// algorithm rows a case gives a fighter, an AI script assembled by
// tools/script as its script object, and the fighters on the AT bar.
#pragma once

#include <memory>
#include <string>

#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/script/kx3_script.h"
#include "tests/game/battle/battle_arena.h"

namespace BattleTest {

class AiArena : public BattleArena {
protected:
    // The attack the cases give their user, the basic attack's id, and a frame.
    static constexpr std::uint16_t kClaw = 300;
    static constexpr std::uint16_t kBasicId = 1;
    static constexpr float kAiFrame = 1.0f / 30.0f;
    void writeFiles() override {
        BattleArena::writeFiles();
        // The functions the AI's tasks play; the attack holds its pose.
        writeScript("scripts/ani/dat/ai_ani.dat",
                    ".script ai_ani\n.function AniBtlWait\n.function AniBtlAttack\n.function AniBtlCounter\n"
                    ".function AniBtlFlee\nAniBtlWait:\n  return\nAniBtlAttack:\n  wait 100\n  return\n"
                    "AniBtlCounter:\n  return\nAniBtlFlee:\n  return\n");
    }
    // A fighter as the description asks with the AI's animation functions.
    BattleCharWork* aiFighter(const FighterSpec& spec) {
        BattleCharWork* c = fighter(spec);
        if (c != nullptr) {
            EXPECT_TRUE(c->chara->loadAniScript("ai_ani", false, false));
        }
        return c;
    }
    // An action row of the fighter's own: id, category, target kind, reach,
    // area, flags, animation function.
    BattleActionRow* giveAction(BattleCharWork* c, std::uint16_t id, std::uint8_t category, std::uint8_t kind = 10,
                                float reach = 30.0f, float area = 2.0f, std::uint32_t flags = 0x2,
                                const char* ani = "AniBtlAttack") {
        auto* row = new BattleActionRow;
        row->data.id = id;
        row->data.charId() = 0xFFFF;
        row->data.category = category;
        row->data.targetKind() = kind;
        row->data.setReach(static_cast<std::uint32_t>(reach));
        row->data.areaSize() = area;
        row->data.heightReachUp() = 5.0f;
        row->data.heightReachDown() = -5.0f;
        row->data.flags = flags;
        row->data.chargeClass() = 0;
        row->data.waitClass() = 10;
        (void)row->aniName.assign(ani);
        (void)row->data.name.assign("Act");
        row->damageClass = damageClassOf(row->data);
        EXPECT_EQ(c->aiWork->actionRows.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);
        return row;
    }
    // An algorithm row appended to the fighter's table.
    AlgoRow* giveRow(BattleCharWork* c, std::uint16_t action, std::uint8_t condition = 0, std::uint8_t rate = 100,
                     std::uint8_t rule = 1, std::uint32_t p1 = 0, std::uint32_t p2 = 0) {
        auto* row = new AlgoRow;
        row->actionId = action;
        row->condition = condition;
        row->rate = rate;
        row->targetRule = rule;
        row->param1 = p1;
        row->param2 = p2;
        EXPECT_EQ(c->aiWork->algoRows.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);
        return row;
    }
    // The source (functions after ".script") as the fighter's AI script.
    void giveScript(BattleCharWork* c, const std::string& name, const std::string& body) {
        writeAiScript(name, body);
        auto script = std::make_unique<ScriptScn>();
        ASSERT_NE(Script::Load(script.get(), ("data/scripts/battle/dat/al" + name + ".dat").c_str(), 4, true), nullptr);
        delete c->scriptObject;
        c->scriptObject = script.release();
    }
    // The fighter with both of its icons on the AT bar.
    void onBar(BattleCharWork* c, std::int16_t speed = 20) {
        c->status.spd = speed;
        ASSERT_NE(m_battle->atManager, nullptr);
        EXPECT_GE(m_battle->atManager->addActor(c), 0);
    }
};

}  // namespace BattleTest
