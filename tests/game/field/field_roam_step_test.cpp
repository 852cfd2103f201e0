// The field's smaller steps: the camera step's jump mark and its stop for
// screens, the map time past where a float would stop, the characters'
// previous placement and step vector, the footprint list, the character
// viewer, the light vector, and the UI step (UI scripts, effects on the
// scaled time, quest screens, popups).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/rendering/camera.h"
#include "game/camera_effects/effect_data.h"
#include "game/field/char_work.h"
#include "game/field/field_effect_record.h"
#include "game/title/chara_viewer.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_script.h"
#include "tests/game/minigames/test_games.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

using Zizuz::Math::Vector3;

constexpr const char* kRoamStepMap = R"(Ops version=1
  MapSetting
)";

class FieldRoamStep : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override { writeMap("m0100", kRoamStepMap); }
};

// Writes its letter into the shared trace when updated.
class UpdateProbe : public UIItem {
public:
    UpdateProbe(std::string* trace, char letter) : m_trace(trace), m_letter(letter) {}
    bool update(float) override {
        *m_trace += m_letter;
        return true;
    }

private:
    std::string* m_trace;
    char m_letter;
};

TEST_F(FieldRoamStep, TheCameraStepMarksAJump) {
    enter("m0100", "DefaultEntry");
    CharWork* player = m_field->addCharacter(m_field->getPlayerChrId());
    ASSERT_NE(player, nullptr);
    m_field->m_player = player;
    EXPECT_FLOAT_EQ(m_field->updateCamera(1.0f / 30.0f), 1.0f);
    m_field->m_cameraJumped = 0;
    // No time: no step result and no mark, however far the player went.
    player->setPosition(Vector3(40.0f, 0.0f, 40.0f));
    m_field->getCameraMngr().requestSnap();
    EXPECT_FLOAT_EQ(m_field->updateCamera(0.0f), 0.0f);
    EXPECT_EQ(m_field->m_cameraJumped, 0);
    // A snap to the player gone far again moves the camera by much more
    // than a unit.
    player->setPosition(Vector3(-40.0f, 0.0f, -40.0f));
    m_field->getCameraMngr().requestSnap();
    EXPECT_FLOAT_EQ(m_field->updateCamera(1.0f / 30.0f), 1.0f);
    EXPECT_EQ(m_field->m_cameraJumped, 1);
    // Standing still afterwards marks nothing.
    m_field->m_cameraJumped = 0;
    for (int n = 0; n < 3; ++n) {
        (void)m_field->updateCamera(1.0f / 30.0f);
    }
    EXPECT_EQ(m_field->m_cameraJumped, 0);
    // An open camp menu holds the camera.
    m_field->getHeapMembers().campMenu->open();
    EXPECT_FLOAT_EQ(m_field->updateCamera(1.0f / 30.0f), 0.0f);
    (void)m_field->getHeapMembers().campMenu->close();
    // So does a running mini-game that moves the camera itself.
    MinigameMgr& games = m_app.getMinigameMgr();
    MinigameTest::ScopedPlainRow<112> boat;
    MinigameTest::ScopedPlainRow<113> dial;
    MinigameTest::ScopedPlainRow<114> mech;
    MinigameTest::ScopedPlainRow<115> quiz;
    MinigameTest::ScopedPlainRow<116> shooter;
    MinigameTest::ScopedPlainRow<101> fishing;
    const struct {
        std::int32_t id;
        bool busy;
        bool holds;
    } cases[] = {{112, false, true}, {113, false, true}, {114, false, true}, {115, false, false},
                 {116, false, true}, {101, false, false}, {101, true, false}, {112, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(games.start(c.id, 0));
        static_cast<MinigameTest::PlainGame*>(games.getGameObject(c.id))->busy = c.busy;
        EXPECT_FLOAT_EQ(m_field->updateCamera(1.0f / 30.0f), c.holds ? 0.0f : 1.0f);
        games.end(true);
    }

    m_field->m_player = nullptr;
}

// The free camera is tested before the screens: it keeps moving under an
// open camp menu, where the follow camera holds. The application's two
// freeze switches hold the follow camera like a screen.
TEST_F(FieldRoamStep, TheFreeCameraMovesUnderAnOpenScreen) {
    enter("m0100", "DefaultEntry");
    ASSERT_EQ(m_field->getPlayerChara(), nullptr) << "no player sets the follow point";
    KX3CameraMngr& camera = m_field->getCameraMngr();
    // How far the follow point has eased towards x = 8 after one step.
    const auto easedAfterAStep = [&](bool freeCamera, bool campOpen, std::uint8_t freeze, std::uint8_t bits) {
        camera.setFollowTargetPosition(Vector3(0.0f, 0.0f, 0.0f));
        camera.setFollowTarget(Vector3(8.0f, 0.0f, 0.0f), 1.0f, 0, 0);
        if (freeCamera) {
            camera.setFlags(KX3CameraMngr::kLookAround);
        } else {
            camera.clearFlags(KX3CameraMngr::kLookAround);
        }
        if (campOpen) {
            m_field->getHeapMembers().campMenu->open();
        }
        m_app.m_cameraFreeze = freeze;
        m_app.m_cameraFreezeBits = bits;
        (void)m_field->updateCamera(0.25f);
        if (campOpen) {
            (void)m_field->getHeapMembers().campMenu->close();
        }
        m_app.m_cameraFreeze = 0;
        m_app.m_cameraFreezeBits = 0;
        camera.clearFlags(KX3CameraMngr::kLookAround);
        return camera.getFollowTarget().getX();
    };
    const struct {
        bool freeCamera;
        bool campOpen;
        std::uint8_t freeze;
        std::uint8_t bits;
        bool moves;
    } cases[] = {
        {true, true, 0, 0, true},      // free camera first: the screen does not hold it
        {false, true, 0, 0, false},    // the follow camera waits for the menu
        {false, false, 0, 0, true},    // nothing open: it eases on
        {false, false, 1, 0, false},   // the freeze byte
        {false, false, 0, 0x4, false}, // bit 0x4 of the second byte
        {false, false, 0, 0x3, true},  // its other bits do not freeze
        {true, false, 1, 0, true},     // the free camera is not frozen either
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.freeCamera << c.campOpen << int(c.freeze) << int(c.bits));
        const float x = easedAfterAStep(c.freeCamera, c.campOpen, c.freeze, c.bits);
        if (c.moves) {
            EXPECT_GT(x, 0.0f);
            EXPECT_LT(x, 8.0f);
        } else {
            EXPECT_FLOAT_EQ(x, 0.0f);
        }
    }
}

TEST_F(FieldRoamStep, TheMapTimeKeepsGrowingPastAFloatsReach) {
    // After 200 hours a float step of a frame would be lost; the double keeps it.
    const double start = 200.0 * 3600.0;
    m_field->m_mapTime = start;
    for (int n = 0; n < 60; ++n) {
        m_field->updateMapTime(1.0f / 60.0f);
    }
    EXPECT_NEAR(m_field->getMapTime() - start, 1.0, 1e-6);
    const float wrapped = m_field->getRendererTime();
    EXPECT_GE(wrapped, 0.0f);
    EXPECT_LT(wrapped, 3600.0f);
    EXPECT_NEAR(wrapped, 1.0f, 1e-3f) << "200 hours are whole periods";
}

TEST_F(FieldRoamStep, AnEntryWithoutAPlayerClearsTheRide) {
    PlayerControlState& control = m_field->m_playerControl;
    control.m_ridingState = 2;
    control.m_vehicleKind = 1;
    control.m_gait = 3;
    m_field->m_vehicleId = 3904;
    m_field->m_riderSlots[0] = 0;
    m_field->m_riderSlots[2] = 7;
    enter("m0100", "DefaultEntry");
    ASSERT_EQ(m_field->getPlayerChara(), nullptr);
    EXPECT_EQ(control.m_ridingState, 0);
    EXPECT_EQ(control.m_vehicleKind, 0);
    EXPECT_EQ(control.m_gait, 0);
    EXPECT_EQ(m_field->m_vehicleId, 0xFFFF);
    for (const std::uint16_t slot : m_field->m_riderSlots) {
        EXPECT_EQ(slot, 0xFFFF);
    }
}

TEST_F(FieldRoamStep, ThePreviousPlacementIsTakenFirst) {
    enter("m0100", "DefaultEntry");
    CharWork* c = m_field->addCharacter(50);
    c->setPosition(Vector3(1.0f, 2.0f, 3.0f));
    c->setRotation(Vector3(0.0f, 0.5f, 0.0f));
    m_field->storePreviousPositions();
    EXPECT_FLOAT_EQ(c->m_prevPosition.getZ(), 3.0f);
    EXPECT_FLOAT_EQ(c->m_prevRotation.getY(), 0.5f);
    EXPECT_FLOAT_EQ(c->m_stepVector.getY(), 2.0f) << "the step from where it was made";
    // The step vector is the move since the last bookkeeping.
    c->setPosition(Vector3(1.0f, 2.0f, 5.0f));
    m_field->storePreviousPositions();
    EXPECT_FLOAT_EQ(c->m_stepVector.getX(), 0.0f);
    EXPECT_FLOAT_EQ(c->m_stepVector.getY(), 0.0f);
    EXPECT_FLOAT_EQ(c->m_stepVector.getZ(), 2.0f);
    m_field->storePreviousPositions();
    EXPECT_FLOAT_EQ(Zizuz::Math::length(c->m_stepVector), 0.0f) << "standing still";
}

// A footprint record that reports -1 after a number of steps and counts
// how many of its kind are alive.
class CountedRecord : public FieldEffectRecord {
public:
    CountedRecord(int steps, int* alive) : m_steps(steps), m_alive(alive) { ++*m_alive; }
    ~CountedRecord() override { --*m_alive; }
    std::int32_t update(float) override { return --m_steps <= 0 ? -1 : 0; }

private:
    int m_steps;
    int* m_alive;
};

TEST_F(FieldRoamStep, TheMapUpdateFreesEachFootprintRecordThatIsDone) {
    enter("m0100", "DefaultEntry");
    int alive = 0;
    for (const int steps : {1, 3, 2, 1000}) {
        m_field->addFootprintRecord(new CountedRecord(steps, &alive));
    }
    ASSERT_EQ(m_field->getFootprintRecordCount(), 4u);
    const std::uint32_t expected[] = {3, 2, 1};
    for (const std::uint32_t count : expected) {
        m_field->updateMap(1.0f / 60.0f);
        EXPECT_EQ(m_field->getFootprintRecordCount(), count);
        EXPECT_EQ(alive, static_cast<int>(count)) << "a record that is done is freed";
    }
    // The map's release frees the rest.
    m_field->ReleaseMap();
    EXPECT_EQ(m_field->getFootprintRecordCount(), 0u);
    EXPECT_EQ(alive, 0);
}

TEST_F(FieldRoamStep, TheCharacterViewerIsMadeOnFirstUseAndGoesWhenFinished) {
    enter("m0100", "DefaultEntry");
    EXPECT_TRUE(m_field->isCharaViewerDone()) << "no viewer";
    EXPECT_TRUE(m_field->finishCharaViewer());
    m_field->startCharaViewer();
    ASSERT_NE(m_field->getCharaViewer(), nullptr);
    EXPECT_EQ(m_field->getCharaViewer()->getState(), CharaViewer::Viewer::kFinished)
        << "it has no character to show yet";
    EXPECT_TRUE(m_field->isCharaViewerDone());
    EXPECT_TRUE(m_field->allowsCharaMoves());
    EXPECT_TRUE(m_field->endCharaViewer());
    EXPECT_EQ(m_field->getCharaViewer(), nullptr) << "deleted once finished";
}

TEST(FieldLightVector, TheDirectionFollowsTheRotationAndKeepsItsLength) {
    const struct {
        float rotation[3];
        float direction[3];
    } cases[] = {
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}},
        {{0.0f, 90.0f, 0.0f}, {2.0f, 0.0f, 0.0f}},
        {{-90.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}},
        {{0.0f, 180.0f, 45.0f}, {0.0f, 0.0f, -2.0f}},
    };
    for (const auto& c : cases) {
        float direction[3] = {0.0f, -2.0f, 0.0f};
        FieldMap::reorientLightVector(direction, c.rotation);
        for (int n = 0; n < 3; ++n) {
            EXPECT_NEAR(direction[n], c.direction[n], 1e-5f) << c.rotation[0] << ", " << c.rotation[1] << " [" << n << "]";
        }
    }
}

TEST_F(FieldRoamStep, TheUiStepRunsBothScriptChainsInOrder) {
    installFieldUiScriptStep();
    std::string trace;
    UIScript first(1, "first"), second(1, "second"), third(1, "third");
    ASSERT_TRUE(first.setItem(0, new UpdateProbe(&trace, 'a'), -1, -1));
    ASSERT_TRUE(second.setItem(0, new UpdateProbe(&trace, 'b'), -1, -1));
    ASSERT_TRUE(third.setItem(0, new UpdateProbe(&trace, 'c'), -1, -1));
    // The field's own chain after the first one, each in link order.
    first.m_next = &second;
    m_field->m_uiScriptChain0 = &third;
    m_field->m_uiScriptChain = &first;
    m_field->updateUiScripts(1.0f / 60.0f);
    EXPECT_EQ(trace, "cab");
    const std::vector<std::string> scopes = stepsFrom("__UpdateUIScript");
    ASSERT_GE(scopes.size(), 2u);
    EXPECT_EQ(scopes[1], "__UpdateParticle");
    m_field->m_uiScriptChain0 = m_field->m_uiScriptChain = nullptr;
    first.m_next = nullptr;
}

TEST_F(FieldRoamStep, TheUiStepRunsTheEffectsOnTheScaledTimeAndClosesScreensAndPopups) {
    // An effect that lives long enough to be watched.
    KX3EffectData effect;
    auto* node = new EffectNode();
    node->life = 100.0f;
    node->nodeFlags = 1;
    ASSERT_EQ(effect.nodes.pushBack(node), Zizuz::ZE_RESULT_NO_ERROR);
    Zizuz::PCamera camera;
    KX3EffectMgr& effects = m_app.getEffectMgr();
    effects.setEffectCamera(&camera, true);
    EffectPlayWork* work = effects.playEffect(nullptr, nullptr, nullptr, nullptr, nullptr, &effect, 0, nullptr,
                                              nullptr, nullptr, 0, 0, 0.0f);
    ASSERT_NE(work, nullptr);
    m_app.setFilterLerp(0.5f, false, 0.0f, 0);
    m_app.setSlowMotion(0.25f, false, 0.0f, 0);
    m_field->updateUiScripts(0.2f);
    EXPECT_FLOAT_EQ(work->timeStep, 0.2f * 0.5f * 0.25f) << "dt x game speed x slow motion";
    EXPECT_FLOAT_EQ(work->elapsed, 0.025f);
    m_app.setFilterLerp(1.0f, false, 0.0f, 0);
    m_app.setSlowMotion(1.0f, false, 0.0f, 0);
    m_field->updateUiScripts(0.2f);
    EXPECT_FLOAT_EQ(work->elapsed, 0.225f);
    effects.stopAllEffects(true);
    effects.update(0.0f);
    effects.setEffectCamera(nullptr, false);

    // The quest screens opened by scripts are stepped: the report goes on
    // from its opening to its first rows, the board runs its opening (its
    // list comes in after 1 s).
    QuestMgr& quests = m_app.getQuestManager();
    quests.getReport().open(0, 1, 2, 0);
    const std::uint16_t none[QuestBoard::kListSize] = {9999, 9999, 9999, 9999, 9999, 9999, 9999};
    quests.getBoard().open(quests.getTable(), 0, none);
    ASSERT_TRUE(quests.getReport().isActive());
    m_field->updateUiScripts(1.0f / 60.0f);
    EXPECT_EQ(quests.getReport().getState(), 2);
    quests.getReport().close();
    EXPECT_FALSE(quests.getReport().isActive());
    EXPECT_EQ(quests.getBoard().getState(), QuestBoard::kOpening);
    for (int frame = 0; frame < 70; ++frame) {
        m_field->updateUiScripts(1.0f / 60.0f);
    }
    EXPECT_EQ(quests.getBoard().getState(), QuestBoard::kBrowsing);
    quests.getBoard().close();

    // A popup's closing fade runs on the UI step's time.
    Popup& popup = m_field->m_popups[17];
    popup.open(nullptr, Vector3(0.0f, 0.0f, 0.0f), 1.0f, 3, 1.0f, false, 0);
    m_field->m_popups.addToDrawLayer(&popup, 0);
    popup.close(0.5f);
    m_field->updateUiScripts(0.3f);
    EXPECT_TRUE(popup.isOpen());
    m_field->updateUiScripts(0.3f);
    EXPECT_FALSE(popup.isOpen()) << "closed once its 0.5 s fade ran out";
    EXPECT_EQ(m_field->m_popups.getLayer(0), nullptr) << "and out of its layer";
}

}  // namespace
