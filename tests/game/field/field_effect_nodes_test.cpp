// Effects on a real field: the effect command's plays bound to a node of a
// character's model, to a map object named alone or with one of its nodes,
// and to a node of an animated scene (a bound work follows the node's world
// matrix; a node that is not there is told and binds nothing); and what the
// effects read of the field: its ground and the characters they follow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/effect_world.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/sprite_renderer.h"
#include "tests/game/field/field_chr_commands_fixture.h"
#include "tools/eff/eff_writer.h"

namespace {

using Zizuz::Math::Vector3;

class FieldEffectNodes : public FieldTest::FieldChrCommands {
protected:
    ZizuzTools::ModelKitOptions kitOptions() const override {
        ZizuzTools::ModelKitOptions options = FieldChrCommands::kitOptions();
        options.m_characterNodes = true;
        return options;
    }
    void SetUp() override {
        FieldChrCommands::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(allocateSpriteTemporaryBuffers());
        ASSERT_EQ(effects().create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        effects().setEffectCamera(&m_field->getCamera(nullptr), false);
        const std::vector<std::uint8_t> bytes = EffTool::writeEffect(EffTool::sampleEffect(), {});
        writeText("data/effects/test/spark.eff", std::string(bytes.begin(), bytes.end()));
        ASSERT_TRUE(effects().loadEffectFileWidtId(1001, "test/spark.eff"));
    }
    void TearDown() override {
        effects().stopAllEffects(true);
        effects().update(0.0f);
        effects().setEffectCamera(nullptr, false);
        effects().destroy();
        terminateSpriteRenderer();
        FieldChrCommands::TearDown();
    }
    KX3EffectMgr& effects() { return m_app.getEffectMgr(); }
    // Effect 1001 played by the application into its play slot at the
    // offset, turned by the degrees.
    void play(const char* target, const char* flags, const char* node, const char* at, int slot,
              const char* degrees = "0.0 0.0 0.0") {
        run(std::string("  effect_ctrl 12 0xFFFF 1001 ") + target + " " + flags + " \"" + node + "\" " + at + " " +
            degrees + " 1.0 1.0 1.0 " + std::to_string(slot));
    }
    EffectPlayWork* slot(int n) { return *m_app.getScriptEffectSlotPlace(n); }
    static void expectAt(const EffectPlayWork* work, const Vector3& at, const char* what) {
        ASSERT_NE(work, nullptr) << what;
        EXPECT_NEAR(work->position.getX(), at.getX(), 1e-4f) << what;
        EXPECT_NEAR(work->position.getY(), at.getY(), 1e-4f) << what;
        EXPECT_NEAR(work->position.getZ(), at.getZ(), 1e-4f) << what;
    }
};

// A node of the character's model binds the work: it starts at the node
// plus the offset and follows the node as the character moves.
TEST_F(FieldEffectNodes, APlayOnACharactersNodeFollowsTheNode) {
    CharWork* c = m_field->createChara("CH_KIT", "kit", 301, Vector3(2, 0, 3), Vector3(0, 0, 0), Vector3(1, 1, 1),
                                       0.4f, 1.6f, 0, 1, 3, 8, true, 0, false);
    ASSERT_NE(c, nullptr);
    c->updateModelMatrix(0);
    const Zizuz::PScene::PNode* head = c->findNode("NODE_HEAD");
    ASSERT_NE(head, nullptr);
    run("  effect_ctrl 12 301 1001 301 0x1 \"NODE_HEAD\" 0.0 0.5 0.0 0.0 0.0 0.0 1.0 1.0 1.0 60");
    EffectPlayWork* work = slot(60);
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->boundWorld, head->getLocalToWorldMatrix());
    expectAt(work, Vector3(2.0f, 2.1f, 3.0f), "the head's place and the offset");

    c->setPosition(Vector3(-1.0f, 0.0f, 1.0f));
    c->updateModelMatrix(0);
    effects().update(1.0f / 30.0f);
    expectAt(work, Vector3(-1.0f, 2.1f, 1.0f), "with the head after the move");
}

// Target 0xFE05: "*object:node" binds the work to the object's node; a
// plain name takes the object's place with bits 0x1/0x4 and adds its
// rotation with 0x2/0x8; without those bits the offset is the place.
TEST_F(FieldEffectNodes, AMapObjectPlaysAtItsNodeOrItsPlace) {
    ObjectWork* lamp = addMapObject("lamp01");
    ASSERT_NE(lamp, nullptr);
    lamp->setPosition(Vector3(4.0f, 0.0f, 0.0f));
    lamp->setRotation(Vector3(0.0f, 1.5707964f, 0.0f));
    lamp->updateModelMatrix(0);

    play("0xFE05", "0x1", "*lamp01:Lamp", "0.0 1.0 0.0", 60);
    EffectPlayWork* bound = slot(60);
    ASSERT_NE(bound, nullptr);
    ASSERT_NE(bound->boundWorld, nullptr) << "bound to the object's node";
    expectAt(bound, Vector3(4.0f, 7.0f, 0.0f), "the node's place and the offset");
    lamp->setPosition(Vector3(6.0f, 0.0f, 0.0f));
    lamp->updateModelMatrix(0);
    effects().update(1.0f / 30.0f);
    expectAt(bound, Vector3(6.0f, 7.0f, 0.0f), "with the node after the move");

    play("0xFE05", "0x4", "*lamp01:NODE_NONE", "0.0 1.0 0.0", 61);
    EXPECT_TRUE(m_sink.contains(1, "play_effect(lamp01, 1001): node \"NODE_NONE\" is not found.\n"));
    ASSERT_NE(slot(61), nullptr);
    EXPECT_EQ(slot(61)->boundWorld, nullptr);

    struct Case {
        const char* flags;
        Vector3 at;
        bool turned;
    };
    const Case cases[] = {
        {"0x4", Vector3(6.0f, 1.0f, 0.0f), false},
        {"0x8", Vector3(0.0f, 1.0f, 0.0f), true},
        {"0xC", Vector3(6.0f, 1.0f, 0.0f), true},
        {"0x0", Vector3(0.0f, 1.0f, 0.0f), false},
    };
    for (const Case& c : cases) {
        play("0xFE05", c.flags, "LAMP01", "0.0 1.0 0.0", 62);
        const EffectPlayWork* work = slot(62);
        expectAt(work, c.at, c.flags);
        ASSERT_NE(work, nullptr);
        // The object's quarter turn about y makes the work's forward +x.
        const Vector3 forward = work->rotation.getCol(2).getXYZ();
        EXPECT_NEAR(forward.getX(), c.turned ? 1.0f : 0.0f, 1e-4f) << c.flags;
        EXPECT_NEAR(forward.getZ(), c.turned ? 0.0f : 1.0f, 1e-4f) << c.flags;
    }
}

// Target 0xFE14 names a node of an animated scene, "scene:node" or the
// whole text as a node of scene 0; a scene without that node says so under
// "maya_scene" and the work plays at the offset.
TEST_F(FieldEffectNodes, AnAnimatedScenesMissingNodeIsTold) {
    play("0xFE14", "0x0", "2:cam_target", "1.0 2.0 3.0", 60);
    EXPECT_TRUE(m_sink.contains(1, "play_effect(maya_scene, 1001): node \"cam_target\" is not found.\n"));
    expectAt(slot(60), Vector3(1.0f, 2.0f, 3.0f), "unbound");
    play("0xFE14", "0x0", "NODE_ROOT", "1.0 2.0 3.0", 61);
    EXPECT_TRUE(m_sink.contains(1, "play_effect(maya_scene, 1001): node \"NODE_ROOT\" is not found.\n"));
}

// The field answers the effects' ground queries from its collision, from
// the probe's hint height when it has one; without the field the effects
// have no ground. Off the ground box there is none either.
TEST_F(FieldEffectNodes, EffectsFindTheFieldsGround) {
    ASSERT_NE(&effects().getWorld(), &neutralEffectWorld()) << "the field is the effects' world";
    EffectGroundProbe probe;
    probe.point = Vector3(1.0f, 5.0f, 1.0f);
    ASSERT_TRUE(effects().queryGroundAt(probe));
    EXPECT_NEAR(probe.point.getY(), 0.0f, 1e-4f) << "the top of the ground box";
    EXPECT_NEAR(probe.normal.getY(), 1.0f, 1e-4f);

    EffectGroundProbe below;
    below.point = Vector3(1.0f, -5.0f, 1.0f);
    EXPECT_FALSE(effects().queryGroundAt(below)) << "the ray starts under the ground";
    below.hint = Vector3(1.0f, 3.0f, 1.0f);
    EXPECT_TRUE(effects().queryGroundAt(below)) << "from the hint's height";

    EffectGroundProbe off;
    off.point = Vector3(100.0f, 5.0f, 100.0f);
    EXPECT_FALSE(effects().queryGroundAt(off));
}

// A play that follows a character's alpha (flag 0x1) vanishes while the
// character is hidden by an event or inactive and shows again after.
TEST_F(FieldEffectNodes, AnEffectOnAHiddenCharacterIsNotSeen) {
    CharWork* c = m_field->createChara("CH_KIT", "kit", 301, Vector3(2, 0, 3), Vector3(0, 0, 0), Vector3(1, 1, 1),
                                       0.4f, 1.6f, 0, 1, 3, 8, true, 0, false);
    ASSERT_NE(c, nullptr);
    run("  effect_ctrl 12 301 1001 301 0x1 \"\" 0.0 0.5 0.0 0.0 0.0 0.0 1.0 1.0 1.0 60");
    EffectPlayWork* work = slot(60);
    ASSERT_NE(work, nullptr);
    effects().update(1.0f / 30.0f);
    EXPECT_GT(work->finalColour.getW(), 0.0f);
    for (const std::uint32_t bits : {CharWork::kFlagHidden, CharWork::kFlagInactive}) {
        c->setFlags(bits, false);
        effects().update(1.0f / 30.0f);
        EXPECT_EQ(work->finalColour.getW(), 0.0f) << bits;
        EXPECT_FALSE(work->isParentShown()) << bits;
        c->clearFlags(bits, false);
        effects().update(1.0f / 30.0f);
        EXPECT_GT(work->finalColour.getW(), 0.0f) << bits;
    }
}

}  // namespace
