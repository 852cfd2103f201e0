// The effect command on an entered field map with a created effect manager
// and an effect file written by tools/eff: a play on every eligible
// character, the play work's targets and draw value, the aim the next play
// takes, and a map-placed effect played again.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/thread.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/char_work.h"
#include "game/field/map_records.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"
#include "tests/game/field/field_app_fixture.h"
#include "tools/eff/eff_writer.h"

namespace {

using Zizuz::Math::Vector3;

constexpr const char* kMap = R"(Ops version=1
  Entrys
    EntryBox name="EN_a" flag=0x1
  Effects
    EffectObject name="Torch" fileName="torch.eff" pos=1.0,2.0,3.0 flag=0x1
    EffectObject name="Lamp" fileName="lamp.eff" pos=-1.0,2.0,3.0 flag=0x1
)";

class FieldEffectCommands : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override { writeMap("m0100", kMap); }
    void SetUp() override {
        FieldOnMaps::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(allocateSpriteTemporaryBuffers());
        ASSERT_EQ(effects().create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        effects().setEffectCamera(&m_field->getCamera(nullptr), false);
        const std::vector<std::uint8_t> bytes = EffTool::writeEffect(EffTool::sampleEffect(), {});
        writeText("data/effects/test/spark.eff", std::string(bytes.begin(), bytes.end()));
        ASSERT_TRUE(effects().loadEffectFileWidtId(1001, "test/spark.eff"));
        enter("m0100", "EN_a");
    }
    void TearDown() override {
        for (EffectObject* object : m_field->getEffectObjects()) {
            object->file = nullptr;
        }
        effects().stopAllEffects(true);
        effects().update(0.0f);
        effects().setEffectCamera(nullptr, false);
        effects().destroy();
        terminateSpriteRenderer();
        FieldOnMaps::TearDown();
    }
    void run(const std::string& lines) {
        writeScript("scripts/scena/dat/fx.dat", ".script fx\n.function Main\nMain:\n" + lines + "\n  end\n");
        ASSERT_NE(Script::Load(&m_script, "data/scripts/scena/dat/fx.dat", 2, true), nullptr);
        m_thread.init();
        ASSERT_TRUE(startScriptFunction(&m_script, &m_thread, "Main", true, true, false, true));
        EXPECT_FALSE(m_thread.isRunning());
    }
    KX3EffectMgr& effects() { return m_app.getEffectMgr(); }
    std::uint32_t playingWorks() {
        std::uint32_t count = 0;
        for (std::uint32_t n = 0; n < KX3EffectMgr::kPlayWorkCount; ++n) {
            count += effects().getPlayWork(n).isPlaying(true) ? 1 : 0;
        }
        return count;
    }
    CharWork* character(std::uint16_t id, const Vector3& at, float yaw) {
        CharWork* made = m_field->addCharacter(id);
        EXPECT_NE(made, nullptr);
        if (made != nullptr) {
            made->setPosition(at);
            made->setRotation(Vector3(0.0f, yaw, 0.0f));
        }
        return made;
    }
    static std::string play(const char* owner, const char* target, int slot, const char* rotation = "0.0 0.0 0.0") {
        return std::string("  effect_ctrl 12 ") + owner + " 1001 " + target + " 0 \"\" 0.0 0.0 0.0 " + rotation +
               " 1.0 1.0 1.0 " + std::to_string(slot);
    }

    ScriptScn m_script;
    ScriptScnThread m_thread;
};

// Target 0xFE11 plays one work per field character that is of kind 0 and
// shown, all into the owner's play slot, which keeps the last; the slot's
// work then takes the targets and the draw value it is given.
TEST_F(FieldEffectCommands, EveryShownCharacterGetsAWorkAndTheSlotTakesTargetsAndDrawValue) {
    CharWork* owner = character(301, Vector3(0.0f, 0.0f, 0.0f), 0.0f);
    CharWork* other = character(302, Vector3(2.0f, 0.0f, 0.0f), 0.0f);
    CharWork* hidden = character(303, Vector3(-2.0f, 0.0f, 0.0f), 0.0f);
    ASSERT_FALSE(HasFatalFailure());
    hidden->setFlags(0x1);
    const std::uint32_t before = playingWorks();
    run(play("301", "0xFE11", 3));
    EXPECT_EQ(playingWorks() - before, 2u) << "the hidden character gets none";
    EffectPlayWork* work = *owner->getEffectSlotPlace(3);
    ASSERT_NE(work, nullptr);
    EXPECT_FLOAT_EQ(work->position.getX(), 2.0f) << "the slot keeps the last character's work";

    run("  effect_ctrl 30 301 3 0.625\n  effect_ctrl 24 301 3 302\n  effect_ctrl 24 301 3 303\n"
        "  effect_ctrl 24 301 3 999\n  effect_ctrl 30 301 7 9.0");
    EXPECT_FLOAT_EQ(work->drawValue, 0.625f);
    ASSERT_EQ(work->targetCount, 2u) << "an unknown character adds nothing";
    EXPECT_EQ(work->targets[0], static_cast<ObjectBase*>(other));
    EXPECT_EQ(work->targets[1], static_cast<ObjectBase*>(hidden));
}

// An armed aim turns the next play of that character and slot from the
// effect's place along the character's facing, up to a point 1.5 above at
// the aim's length; any other play uses its own rotation and disarms it.
TEST_F(FieldEffectCommands, AnArmedAimTurnsTheNextPlayOfItsSlotOnly) {
    // Facing +x (a quarter turn about y).
    CharWork* owner = character(301, Vector3(1.0f, 0.0f, 0.0f), 1.5707964f);
    ASSERT_FALSE(HasFatalFailure());
    run("  effect_ctrl 23 301 4 2.0\n" + play("301", "301", 4, "0.0 90.0 0.0"));
    EffectPlayWork* aimed = *owner->getEffectSlotPlace(4);
    ASSERT_NE(aimed, nullptr);
    // Along (2, 1.5, 0): forward (0.8, 0.6, 0).
    const Vector3 forward = aimed->rotation.getCol(2).getXYZ();
    EXPECT_NEAR(forward.getX(), 0.8f, 1e-5f);
    EXPECT_NEAR(forward.getY(), 0.6f, 1e-5f);
    EXPECT_NEAR(forward.getZ(), 0.0f, 1e-5f);

    // Armed for slot 4, played into slot 5: the play's own quarter turn,
    // and slot 4 is not aimed afterwards either.
    run("  effect_ctrl 23 301 4 2.0\n" + play("301", "301", 5, "0.0 90.0 0.0") + "\n" +
        play("301", "301", 4, "0.0 90.0 0.0"));
    for (const int slot : {5, 4}) {
        const EffectPlayWork* plain = *owner->getEffectSlotPlace(slot);
        ASSERT_NE(plain, nullptr) << slot;
        EXPECT_NEAR(plain->rotation.getCol(2).getY(), 0.0f, 1e-5f) << slot;
        EXPECT_NEAR(std::abs(plain->rotation.getCol(2).getX()), 1.0f, 1e-5f) << slot;
    }
}

// With a current target (the object the player's field attack picked), an
// armed aim turns the play from the effect's place towards it instead; the
// field control row 31 answers the player's distance to it in thousandths.
TEST_F(FieldEffectCommands, AnArmedAimTurnsTowardsTheFieldsTarget) {
    CharWork* owner = character(301, Vector3(1.0f, 0.0f, 0.0f), 1.5707964f);
    CharWork* target = character(302, Vector3(1.0f, 3.0f, 4.0f), 0.0f);
    ASSERT_FALSE(HasFatalFailure());
    m_field->m_attackTarget = target;
    run("  effect_ctrl 23 301 4 2.0\n" + play("301", "301", 4));
    EffectPlayWork* aimed = *owner->getEffectSlotPlace(4);
    ASSERT_NE(aimed, nullptr);
    const Vector3 forward = aimed->rotation.getCol(2).getXYZ();
    EXPECT_NEAR(forward.getX(), 0.0f, 1e-5f);
    EXPECT_NEAR(forward.getY(), 0.6f, 1e-5f);
    EXPECT_NEAR(forward.getZ(), 0.8f, 1e-5f);

    run("  field_ctrl 31");
    EXPECT_EQ(m_script.m_intResult, 0) << "no player";
    m_field->setPlayerChr(301);
    m_field->m_player = owner;
    run("  field_ctrl 31");
    EXPECT_EQ(m_script.m_intResult, 5000);
    m_field->m_attackTarget = nullptr;
    run("  field_ctrl 31");
    EXPECT_EQ(m_script.m_intResult, 0) << "no target";
    m_field->m_player = nullptr;
}

// The field's event effect plays the data of an application extra slot
// (64-183) with its shader range pair at (4, 2) and stops at once; a system
// slot, a slot past the extra ones and an empty slot play nothing. A second
// play takes the handle over and the first plays on by itself.
TEST_F(FieldEffectCommands, TheEventEffectPlaysAnExtraSlotAndStopsAtOnce) {
    ASSERT_EQ(m_app.loadEffectSlot(nullptr, 100, "test/spark.eff", 0, nullptr), 1);
    ASSERT_EQ(m_app.loadEffectSlot(nullptr, 5, "test/spark.eff", 0, nullptr), 1);
    const std::uint32_t before = playingWorks();
    run("  field_ctrl 23 0 5\n  field_ctrl 23 0 184\n  field_ctrl 23 0 101");
    EXPECT_EQ(playingWorks(), before);

    run("  field_ctrl 23 0 100");
    ASSERT_EQ(playingWorks(), before + 1);
    const EffectPlayWork* played = nullptr;
    for (std::uint32_t n = 0; n < KX3EffectMgr::kPlayWorkCount; ++n) {
        if (effects().getPlayWork(n).isPlaying(true) && effects().getPlayWork(n).effect == m_app.getEffectSlot(100)) {
            played = &effects().getPlayWork(n);
        }
    }
    ASSERT_NE(played, nullptr);
    EXPECT_FLOAT_EQ(played->shaderValues[0], 4.0f);
    EXPECT_FLOAT_EQ(played->shaderValues[1], 2.0f);
    run("  field_ctrl 23 1 0");
    EXPECT_EQ(playingWorks(), before) << "stopped at once";

    run("  field_ctrl 23 0 100\n  field_ctrl 23 0 100\n  field_ctrl 23 1 0");
    EXPECT_EQ(playingWorks(), before + 1) << "the first event effect plays on";
    run("  field_ctrl 23 1 0");
    EXPECT_EQ(playingWorks(), before + 1) << "it is no longer the field's";
}

// The script effect is the field's: it follows the camera's target while
// it plays, and the field's exit stops it.
TEST_F(FieldEffectCommands, TheScriptEffectFollowsTheCamerasTarget) {
    ASSERT_EQ(m_app.loadEffectSlot(nullptr, 100, "test/spark.eff", 0, nullptr), 1);
    CharWork* player = character(301, Vector3(0.0f, 0.0f, 0.0f), 0.0f);
    ASSERT_NE(player, nullptr);
    m_field->setPlayerChr(301);
    m_field->m_player = player;
    run("  field_ctrl 23 0 100");
    EffectPlayWork* work = m_field->m_followPointEffect;
    ASSERT_NE(work, nullptr) << "the field holds it";
    m_field->updateSpotlight(1.0f / 60.0f);
    const Vector3 target = m_field->getCameraMngr().getLiveTarget();
    EXPECT_FLOAT_EQ(work->position.getX(), target.getX());
    EXPECT_FLOAT_EQ(work->position.getZ(), target.getZ());
    m_field->stopScriptEffect();
    EXPECT_EQ(m_field->m_followPointEffect, nullptr);
    EXPECT_FALSE(work->isPlaying(true)) << "stopped at once";
    m_field->m_player = nullptr;
}

// The map's colour scale tints its placed effects and the event slots
// 82-92, 101 and 102 at once.
TEST_F(FieldEffectCommands, TheMapsColourScaleTintsItsEffects) {
    EffectObject* torch = m_field->findEffectObject("Torch");
    ASSERT_NE(torch, nullptr);
    torch->file = effects().findEffectById(1001);
    run("  effect_ctrl 26 \"torch\"");
    ASSERT_NE(torch->playing, nullptr);
    run(play("0xFFFF", "0xFFFF", 85) + "\n" + play("0xFFFF", "0xFFFF", 80));
    EffectPlayWork* event = *m_app.getScriptEffectSlotPlace(85);
    EffectPlayWork* other = *m_app.getScriptEffectSlotPlace(80);
    ASSERT_TRUE(event != nullptr && other != nullptr);
    const Zizuz::Math::Vector4 tint(0.5f, 0.25f, 0.75f, 1.0f);
    m_field->applyMapColorScale(tint);
    for (const EffectPlayWork* work : {torch->playing, event}) {
        EXPECT_FLOAT_EQ(work->colour.current.getY(), 0.25f);
        EXPECT_FLOAT_EQ(work->colour.target.getZ(), 0.75f);
        EXPECT_FLOAT_EQ(work->colour.duration, 0.0f) << "at once";
    }
    EXPECT_FLOAT_EQ(other->colour.current.getY(), 1.0f) << "slot 80 is not one of them";
}

// A play on a character is that character's: the character's queries (31),
// its show switch (33) and its stop-all (27) find the work; a node of its
// model binds the work there, and the work follows the node.
TEST_F(FieldEffectCommands, APlayOnACharacterIsTheCharactersAndFollowsItsNode) {
    CharWork* owner = character(301, Vector3(0.0f, 0.0f, 0.0f), 0.0f);
    ASSERT_NE(owner, nullptr);
    KX3EffectData** own = owner->getEffectFileSlot(33);
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(effects().loadEffectFile(own, "test/spark.eff", true));
    run("  effect_ctrl 31 301 33");
    EXPECT_EQ(m_script.m_intResult, 0) << "nothing played yet";
    // Played into an application slot with the character as the target.
    run("  effect_ctrl 12 301 33 301 0x1 \"\" 0.0 1.0 0.0 0.0 0.0 0.0 1.0 1.0 1.0 60\n  effect_ctrl 31 301 33");
    EXPECT_EQ(m_script.m_intResult, 1);
    EffectPlayWork* work = *m_app.getScriptEffectSlotPlace(60);
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->parent, static_cast<ObjectBase*>(owner));
    owner->setPosition(Vector3(3.0f, 0.0f, 0.0f));
    effects().update(1.0f / 30.0f);
    EXPECT_NEAR(work->position.getX(), 3.0f, 1e-5f) << "flag 0x1 follows the character";
    EXPECT_NEAR(work->position.getY(), 1.0f, 1e-5f);
    run("  effect_ctrl 33 301 33 0");
    EXPECT_NE(work->state & EffectPlayWork::kStateHidden, 0u);
    run("  effect_ctrl 27 301");
    EXPECT_FALSE(work->isPlaying(true)) << "the character's stop-all stops it";
    run("  effect_ctrl 31 301 33");
    EXPECT_EQ(m_script.m_intResult, 0);
    // A node the entry's model does not have is reported and binds nothing.
    run("  effect_ctrl 12 301 33 301 0x1 \"NODE_NONE\" 0.0 1.0 0.0 0.0 0.0 0.0 1.0 1.0 1.0 61");
    EXPECT_TRUE(m_sink.contains(1, "play_effect(" + std::string(owner->getDisplayName()) + ", 33): node \"NODE_NONE\" is not found.\n"));
    ASSERT_NE(*m_app.getScriptEffectSlotPlace(61), nullptr);
    EXPECT_EQ((*m_app.getScriptEffectSlotPlace(61))->boundWorld, nullptr);
}

// A character still loading its own assets takes an asynchronous effect
// load as a request it polls while it gets ready; a load at once (flag
// bit 0) fills the slot in the call; a released character gives its
// requests up.
TEST_F(FieldEffectCommands, ACharacterStillLoadingWaitsForItsEffectFiles) {
    CharWork* loading = character(301, Vector3(0.0f, 0.0f, 0.0f), 0.0f);
    ASSERT_NE(loading, nullptr);
    loading->addPendingPackage("pkg_not_there", -1);
    EXPECT_EQ(m_app.loadEffectSlot(loading, 10, "test/spark.eff", 0, "Main"), 0) << "only its slots 32-63";
    EXPECT_EQ(m_app.loadEffectSlot(loading, 33, "test/spark.eff", 0, "Main"), 0);
    ASSERT_EQ(loading->getPendingEffectLoadCount(), 1u);
    EXPECT_FALSE(loading->isReady()) << "its effect file is still loading";
    bool done = false;
    for (int n = 0; n < 5000 && !done; ++n) {
        effects().update(1.0f / 60.0f);
        done = loading->pollPendingEffectLoads();
        if (!done) {
            Zizuz::sleep(1);
        }
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(loading->getPendingEffectLoadCount(), 0u);
    ASSERT_NE(*loading->getEffectFileSlot(33), nullptr);
    EXPECT_STREQ((*loading->getEffectFileSlot(33))->name, "spark.eff");
    EXPECT_EQ(m_app.loadEffectSlot(loading, 33, "test/SPARK.eff", 0, "Main"), 1) << "the slot holds that name";
    EXPECT_EQ(m_app.loadEffectSlot(loading, 34, "test/spark.eff", 1, "Main"), 1) << "bit 0 loads at once";
    EXPECT_NE(*loading->getEffectFileSlot(34), nullptr);

    // An event's load into an application extra slot is the event's until
    // the slot is let go.
    m_app.m_eventStarted = 1;
    run("  effect_ctrl 10 0xFFFF 100 \"test/spark.eff\" 1");
    EXPECT_NE(m_app.getEffectSlot(100), nullptr);
    EXPECT_TRUE(m_field->m_eventControl.isEffectSlotMarked(100));
    run("  effect_ctrl 11 0xFFFF 100");
    EXPECT_FALSE(m_field->m_eventControl.isEffectSlotMarked(100));
    EXPECT_EQ(m_app.getEffectSlot(100), nullptr);
    m_app.m_eventStarted = 0;

    CharWork* leaving = character(302, Vector3(0.0f, 0.0f, 0.0f), 0.0f);
    ASSERT_NE(leaving, nullptr);
    leaving->addPendingPackage("pkg_not_there", -1);
    EXPECT_EQ(m_app.loadEffectSlot(leaving, 40, "test/spark.eff", 0, nullptr), 0);
    ASSERT_EQ(leaving->getPendingEffectLoadCount(), 1u);
    m_field->releaseCharacter(leaving);
    EXPECT_EQ(m_app.loadEffectSlot(nullptr, 10, "test/none.eff", 1, "Main"), 0);
    EXPECT_TRUE(m_sink.contains(1, "loadEffectSlot(Main): test/none.eff is not loaded into slot 10\n"));
}

// A map-placed effect plays again at its placed position; a still playing
// one ends first, so the record holds the new work.
TEST_F(FieldEffectCommands, AMapPlacedEffectPlaysAgainAtItsPlace) {
    EffectObject* torch = m_field->findEffectObject("Torch");
    ASSERT_NE(torch, nullptr);
    torch->file = effects().findEffectById(1001);
    ASSERT_NE(torch->file, nullptr);
    EXPECT_EQ(torch->playing, nullptr) << "flag bit 0 waits to be started";
    run("  effect_ctrl 26 \"torch\"");
    EffectPlayWork* first = torch->playing;
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->position.getY(), 2.0f);
    const std::uint32_t playing = playingWorks();
    run("  effect_ctrl 26 \"TORCH\"\n  effect_ctrl 26 \"no such\"");
    ASSERT_NE(torch->playing, nullptr);
    EXPECT_EQ(playingWorks(), playing) << "the first one stopped";
    effects().update(1.0f / 30.0f);
    EXPECT_NE(torch->playing, nullptr) << "the old work's end leaves the new handle alone";
    run("  effect_ctrl 22 \"torch\"");
    EXPECT_EQ(torch->playing, nullptr);
}

// A negative sx scales by the character's size: scale and offset are
// multiplied by twice its height, so a character of height 0.5 plays at
// (1, 1, 1) with the offset as given.
TEST_F(FieldEffectCommands, ANegativeScaleTakesTwiceTheCharactersHeight) {
    struct Case {
        std::uint16_t id;
        float height;
        float factor;
    };
    for (const Case c : {Case{301, 0.5f, 1.0f}, Case{302, 1.5f, 3.0f}}) {
        CharWork* entry = character(c.id, Vector3(4.0f, 0.0f, 0.0f), 0.0f);
        ASSERT_NE(entry, nullptr);
        entry->setSize(0, c.height);
        const std::string id = std::to_string(c.id);
        run("  effect_ctrl 12 " + id + " 1001 " + id + " 0 \"\" 0.2 0.4 0.6 0.0 0.0 0.0 -1.0 5.0 5.0 3");
        EffectPlayWork* work = *entry->getEffectSlotPlace(3);
        ASSERT_NE(work, nullptr) << c.height;
        EXPECT_FLOAT_EQ(work->scale.getX(), c.factor) << c.height;
        EXPECT_FLOAT_EQ(work->scale.getZ(), c.factor) << "sy and sz are not used";
        EXPECT_NEAR(work->position.getX(), 4.0f + 0.2f * c.factor, 1e-5f) << c.height;
        EXPECT_NEAR(work->position.getY(), 0.4f * c.factor, 1e-5f) << c.height;
        EXPECT_NEAR(work->position.getZ(), 0.6f * c.factor, 1e-5f) << c.height;
    }
}

// A name of fewer than two letters stops every map-placed effect.
TEST_F(FieldEffectCommands, AnEmptyOrOneLetterNameStopsEveryMapPlacedEffect) {
    EffectObject* torch = m_field->findEffectObject("Torch");
    EffectObject* lamp = m_field->findEffectObject("Lamp");
    ASSERT_TRUE(torch != nullptr && lamp != nullptr);
    torch->file = lamp->file = effects().findEffectById(1001);
    ASSERT_NE(torch->file, nullptr);
    for (const char* name : {"", "x"}) {
        run("  effect_ctrl 26 \"torch\"\n  effect_ctrl 26 \"lamp\"");
        ASSERT_TRUE(torch->playing != nullptr && lamp->playing != nullptr) << name;
        run("  effect_ctrl 22 \"" + std::string(name) + "\"");
        EXPECT_EQ(torch->playing, nullptr) << '"' << name << '"';
        EXPECT_EQ(lamp->playing, nullptr) << '"' << name << '"';
    }
    // A longer name stops that one only.
    run("  effect_ctrl 26 \"torch\"\n  effect_ctrl 26 \"lamp\"\n  effect_ctrl 22 \"LAMP\"");
    EXPECT_NE(torch->playing, nullptr);
    EXPECT_EQ(lamp->playing, nullptr);
}

// Sub 29 releases the registered effect of an id, and with 0 every one.
TEST_F(FieldEffectCommands, ReleasingIdZeroReleasesEveryRegisteredEffect) {
    ASSERT_TRUE(effects().loadEffectFileWidtId(1002, "test/spark.eff"));
    ASSERT_TRUE(effects().loadEffectFileWidtId(1003, "test/spark.eff"));
    run("  effect_ctrl 29 1002");
    EXPECT_EQ(effects().findEffectById(1002), nullptr);
    EXPECT_NE(effects().findEffectById(1001), nullptr);
    EXPECT_NE(effects().findEffectById(1003), nullptr);
    run("  effect_ctrl 29 0");
    EXPECT_EQ(effects().findEffectById(1001), nullptr);
    EXPECT_EQ(effects().findEffectById(1003), nullptr);
}

}  // namespace
