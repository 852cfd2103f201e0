// Fighters on a Bullet battle ground the tests can walk into: a floor 40 x 40
// with its top at 0, a hole of 2 x 2 at (8, 0), a wall 3 high across z from
// -3 to 3 at x 5, and a step 0.3 high from x -6 to -4. Every fighter stands
// on a real field character of the model kit with the status row, side,
// owner, conditions and task a case asks for; log lines and camera shakes
// are read back from the field's recorders.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/battle/battle_magic.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "tests/game/battle/battle_fighter.h"
#include "tests/game/battle/battle_fixture.h"

namespace BattleTest {

struct FighterSpec {
    std::uint16_t id = 1;
    float x = 0.0f;
    float z = 0.0f;
    // The row's width and height factors at scale 1, and its move speed.
    float radius = 0.5f;
    float height = 1.6f;
    float moveSpeed = 4.0f;
    bool enemy = false;
    std::int16_t owner = -1;
    std::int32_t hp = 100;
    std::int32_t maxHp = 100;
    // Condition kinds of the first and second list (one slot per bit).
    std::uint32_t conditions = 0;
    std::uint32_t conditions2 = 0;
    std::uint8_t task = BattleCharWork::kNoTask;
};

class BattleArena : public BattleOnField {
protected:
    static constexpr int kGroundGroup = 2;
    static constexpr int kWallGroup = 512;
    static constexpr float kHoleX = 8.0f;
    static constexpr float kWallX = 5.0f;
    static constexpr float kStepTop = 0.3f;

    void SetUp() override {
        BattleOnField::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_boxes->clear();
        // The floor around the hole (x 7..9, z -1..1).
        m_boxes->addBox(btVector3(-6.5f, -1, 0), btVector3(13.5f, 1, 20), kGroundGroup);  // x -20..7
        m_boxes->addBox(btVector3(14.5f, -1, 0), btVector3(5.5f, 1, 20), kGroundGroup);   // x 9..20
        m_boxes->addBox(btVector3(8, -1, -10.5f), btVector3(1, 1, 9.5f), kGroundGroup);   // z -20..-1
        m_boxes->addBox(btVector3(8, -1, 10.5f), btVector3(1, 1, 9.5f), kGroundGroup);    // z 1..20
        m_boxes->addBox(btVector3(kWallX, 1.5f, 0), btVector3(0.1f, 1.5f, 3), kWallGroup);
        m_boxes->addBox(btVector3(-5, kStepTop - 0.5f, 0), btVector3(1, 0.5f, 2), kGroundGroup);
        m_boxes->world()->updateAabbs();
        m_battle->setupBattle(0, 0);
    }

    // The kit's characters carry their locators ("NODE_CENTER" 1 up).
    ZizuzTools::ModelKitOptions kitOptions() const override {
        ZizuzTools::ModelKitOptions options = BattleOnField::kitOptions();
        options.m_characterNodes = true;
        return options;
    }

    // A fighter as the description asks, on a field character of the kit, in the battle.
    BattleCharWork* fighter(const FighterSpec& spec) {
        CharWork* model = fieldCharacter(spec.id, spec.x);
        EXPECT_NE(model, nullptr);
        if (model == nullptr) {
            return nullptr;
        }
        model->setPosition(Zizuz::Math::Vector3(spec.x, 0.0f, spec.z));
        model->setCollisionRadius(spec.radius);
        model->setSize(0, spec.height);
        BattleCharWork* work = joinBattle(*m_battle, *model);
        EXPECT_NE(work, nullptr);
        if (work == nullptr) {
            return nullptr;
        }
        work->statusRow.setParamFloat(StatusData::kScale, 1.0f);
        work->statusRow.setParamFloat(StatusData::kWidthFactor, spec.radius);
        work->statusRow.setParamFloat(StatusData::kHeightFactor, spec.height);
        work->statusRow.setParamFloat(StatusData::kMoveSpeed, spec.moveSpeed);
        work->stateFlags = spec.enemy ? BattleCharWork::kEnemySide : 0;
        work->ownerId = spec.owner;
        work->status.hp = spec.hp;
        work->status.maxHp = spec.maxHp;
        for (std::uint32_t bit = 1; bit != 0; bit <<= 1) {
            if ((spec.conditions & bit) != 0) {
                EXPECT_TRUE(work->magicWork->addCondition(bit, false, 3, 0, 100));
            }
            if ((spec.conditions2 & bit) != 0) {
                EXPECT_TRUE(work->magicWork->addCondition(bit, true, 3, 0, 100));
            }
        }
        if (spec.task != BattleCharWork::kNoTask) {
            work->setTask(spec.task);
        }
        return work;
    }

    // Whether the log has a line of the level holding the text.
    bool logged(std::uint32_t level, const std::string& text) { return m_sink.contains(level, text); }
    // The camera's first shake channel.
    const ShakeChannel* shake() const {
        const KX3CameraMngr* camera = m_app.getCameraMngr();
        return camera != nullptr ? &camera->getShakeChannel(0) : nullptr;
    }
};

}  // namespace BattleTest
