// The in-battle scene view on a real field: entering puts the scene's fixed
// look over the map's (time type, colours, clips, the map objects' option,
// the foot placement, the gimmick's effect), leaving gives the map's back
// with the camera's clips and "BattleMapColor"; a second enter keeps the
// first backup; the two display bits and the turn camera's mode.
#include <gtest/gtest.h>

#include "game/battle/battle_map_gimmick.h"
#include "game/battle/hud/battle_view.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "tests/game/battle/battle_fixture.h"

namespace {

// The application work that the script's "BattleMapColor" raises by 1 each time it runs, so the
// tests can count the hook's calls. The script text below spells the same 200 out, so both must
// change together.
constexpr std::uint32_t kMapColourRuns = 200;

class SceneView : public BattleTest::BattleOnField {
protected:
    void writeFiles() override {
        BattleOnField::writeFiles();
        writeScript("scripts/scena/dat/m0100.dat", ".script m0100\n.function \"BattleMapColor\" @c\nc:\n"
                                                   "  set_work 200 [ work:200 1 + ]\n  return\n");
    }
    void SetUp() override {
        BattleOnField::SetUp();
        // An ASSERT that fails in the base SetUp leaves only that function. Without this return
        // the lines below would go on with a battle and a field that may not have been made.
        if (HasFatalFailure()) {
            return;
        }
        m_battle->setupBattle(0, 0);
        m_object = addMapObject("obj_a");
        // The map's own look.
        m_field->changeTimeType(2, 0, 0, 0);
        // A reference, so the values go straight into the field's working look. Each differs from
        // the scene's (0.7 against 0.4, 300 against 1000, 20 against 50, 2 against 1). With equal
        // values a test could not tell which look is on.
        FieldEnvironment& environment = m_field->getEnvironment();
        environment.workingNearClip = 0.7f;
        environment.workingFarClip = 300.0f;
        environment.workingDofRange = 20.0f;
        environment.workingDofRatio = 2.0f;
        environment.activeColorSet.fogNear = 33.0f;
        m_app.setWork(kMapColourRuns, 0);
    }
    // Compares with the numbers SetUp wrote, so the two must be kept in step. The fog distance is
    // left out here.
    void expectMapsLook() {
        const FieldMap::SceneViewValues now = m_field->getSceneViewValues();
        EXPECT_EQ(now.timeType, 2);
        EXPECT_FLOAT_EQ(now.nearClip, 0.7f);
        EXPECT_FLOAT_EQ(now.farClip, 300.0f);
        EXPECT_FLOAT_EQ(now.dofRange, 20.0f);
        EXPECT_FLOAT_EQ(now.dofRatio, 2.0f);
        EXPECT_EQ(now.sceneFlag, 0);
    }

    ObjectWork* m_object = nullptr;
};

TEST_F(SceneView, EnteringShowsTheScenesLookAndLeavingGivesTheMapsBack) {
    m_battle->enterSceneView();
    const FieldMap::SceneViewValues scene = m_field->getSceneViewValues();
    EXPECT_EQ(scene.timeType, 103) << "the scene's fixed time type";
    EXPECT_FLOAT_EQ(scene.nearClip, 0.4f);
    EXPECT_FLOAT_EQ(scene.farClip, 1000.0f);
    EXPECT_FLOAT_EQ(scene.dofRange, 50.0f);
    EXPECT_FLOAT_EQ(scene.dofRatio, 1.0f);
    EXPECT_EQ(scene.sceneFlag, 1);
    EXPECT_NE(scene.environment.fogNear, 33.0f) << "the scene's colours";
    EXPECT_EQ(m_object->getOption1(), 1);
    EXPECT_FALSE(m_field->isGroundIkOn());
    EXPECT_FALSE(m_field->isFootIkOn());
    // Entering must not run the map's colour hook: the count is still the 0 from SetUp, and the
    // single run belongs to leaving.
    EXPECT_EQ(m_app.getWork(kMapColourRuns), 0);

    m_battle->leaveSceneView();
    expectMapsLook();
    // The colours follow the time type again, and the map's hook sets its own.
    EXPECT_EQ(m_object->getOption1(), 0);
    EXPECT_TRUE(m_field->isGroundIkOn());
    EXPECT_TRUE(m_field->isFootIkOn());
    EXPECT_EQ(m_app.getWork(kMapColourRuns), 1) << "the map's colour hook once";
    const KX3CameraMngr* camera = m_app.getCameraMngr();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->m_nearPlane, 0.7f) << "the camera's clips from the map's";
    EXPECT_FLOAT_EQ(camera->m_farPlane, 300.0f);
}

TEST_F(SceneView, ASecondEnterKeepsTheMapsBackup) {
    m_battle->enterSceneView();
    // If this call took a backup as well, it would save the scene's own look, and leaving would
    // then show time type 103 and a near clip of 0.4 instead of 2 and 0.7.
    m_battle->enterSceneView();
    m_battle->leaveSceneView();
    expectMapsLook();
    // Leaving again without an enter copies what the backup holds: the
    // map's look once more.
    m_field->getEnvironment().workingNearClip = 5.0f;
    m_battle->leaveSceneView();
    expectMapsLook();
}

TEST_F(SceneView, TheDisplayBitsComeBackAsTheBattleFoundThem) {
    struct Case {
        std::uint32_t atStart;
        std::uint32_t after;
    };
    // The bit 0x100 stands for state the battle has no business with and must come through
    // untouched. With 0x2 at the start the flags go from 0x102 to 0x112 while the display is off,
    // and back to 0x102. The flags are set before setupBattle because that is when the battle
    // notes what it found.
    for (const Case& c : {Case{0x0, 0x0}, Case{0x2, 0x2}, Case{0x10, 0x10}, Case{0x12, 0x12}}) {
        m_app.setStateFlags(c.atStart | 0x100u);
        m_battle->setupBattle(0, 0);
        m_battle->setFieldDisplayOff();
        EXPECT_EQ(m_app.getStateFlags() & 0x112u, 0x112u) << c.atStart;
        m_battle->restoreFieldDisplay();
        EXPECT_EQ(m_app.getStateFlags(), c.after | 0x100u) << c.atStart;
    }
    m_app.setStateFlags(0);
}

TEST_F(SceneView, TheTurnCameraModeSetsTheSideAndTheCameras) {
    ASSERT_NE(m_battle->view, nullptr);
    // Bit 0x2 only picks the side: 0x3 gives -0.5 and 0x1 gives 0.5, while the stored mode is 1
    // for both.
    m_battle->setTurnCameraMode(0x3);
    EXPECT_FLOAT_EQ(m_battle->view->sideOffset, -0.5f);
    EXPECT_EQ(m_battle->view->refreshMode, 1);
    EXPECT_EQ(m_battle->view->refreshCamera, 1);
    EXPECT_EQ(m_battle->turnCameraMode, 1);
    m_battle->setTurnCameraMode(0x1);
    EXPECT_FLOAT_EQ(m_battle->view->sideOffset, 0.5f);
    EXPECT_EQ(m_battle->turnCameraMode, 1);
    m_battle->setTurnCameraMode(0);
    EXPECT_EQ(m_battle->turnCameraMode, 0);
}

TEST(CameraParams, ARecordBecomesTheCurrentParameters) {
    KX3CameraMngr camera;
    CameraParam record;
    // Gives the record its defaults first; the five values set after it are the ones read back
    // from the camera.
    record.init();
    record.paramFlags = CameraParam::kNoAutoTurn;
    record.distance = 7.5f;
    record.angle[1] = 1.25f;
    record.lookAroundYawMax = 0.3f;
    record.farClip = 250.0f;
    camera.setParams(record);
    EXPECT_EQ(camera.getParam().paramFlags, CameraParam::kNoAutoTurn);
    EXPECT_FLOAT_EQ(camera.getParam().distance, 7.5f);
    EXPECT_FLOAT_EQ(camera.getParam().angle[1], 1.25f);
    EXPECT_FLOAT_EQ(camera.getParam().lookAroundYawMax, 0.3f);
    EXPECT_FLOAT_EQ(camera.getParam().farClip, 250.0f);
}

}  // namespace
