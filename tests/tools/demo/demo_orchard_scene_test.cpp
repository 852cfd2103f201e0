// The orchard's staged scene as the demo writes it, played by the animated
// scene player on a real field with the real asset loader: the camera on
// its three nodes (no node missing), the flight's path and lens, the kite
// tracked along its path and the perch still, the end of the one-shot
// flight, and the camera given back on release.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/asset_loader.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/missions/maya_scene.h"
#include "tests/framework/animation/dae_test_support.h"
#include "tests/game/field/field_app_fixture.h"
#include "tools/demo/demo_orchard_scene.h"

namespace {

using Zizuz::Math::Vector3;

// Writes the demo's scene file for the field fixture, plays it through MayaScene in fixed steps
// and compares camera and props with the demo's own tables at the start, middle and end. Set-up
// gives the app its asset loader before the test loads the scene. The test then depends on its
// order: load, attach, play, step, detach, release.
constexpr float kDt = 1.0f / 30.0f;

std::uint16_t noFrame(void*) { return 0; }

class DemoOrchardScene : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override {
        ZizuzTest::ensureDaeTestsStarted();
        std::vector<DemoTool::DemoFile> files;
        std::string problem;
        ASSERT_TRUE(DemoTool::addOrchardScene(files, &problem)) << problem;
        ASSERT_EQ(files.size(), 1u);
        writeText(files[0].path, std::string(files[0].bytes.begin(), files[0].bytes.end()));
    }
    void SetUp() override {
        FieldOnMaps::SetUp();
        // A fatal assertion in the base set-up only returns from that function; without this check
        // the lines below would run on a half-built field.
        ASSERT_FALSE(HasFatalFailure());
        m_loader = std::make_unique<FAssetLoader>();
        m_loader->setPresentedFrameSource(noFrame, nullptr);
        m_app.useAssetLoader(m_loader.get());
        m_camera = m_app.getCameraMngr();
        ASSERT_NE(m_camera, nullptr);
    }
    void TearDown() override {
        // The scene goes first, while the loader is still there to process unload requests. The
        // app was given a bare pointer, so that is cleared before the loader is destroyed. The
        // null check covers a set-up that stopped early, as gtest still calls TearDown then.
        m_scene.reset();
        if (m_loader != nullptr) {
            m_loader->processUnloadRequests(true);
        }
        m_app.useAssetLoader(nullptr);
        m_loader.reset();
        FieldOnMaps::TearDown();
    }
    void step(float seconds) {
        // The small margin keeps rounding in t from adding a step: 1 second takes 30 steps, not
        // 31. A part step is rounded up, so 0.05 seconds takes two.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kDt) {
            ASSERT_TRUE(m_scene->update(kDt));
        }
    }
    static void expectAt(const float* actual, const float (&expected)[3], const char* what) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(actual[axis], expected[axis], 2e-3f) << what << " axis " << axis;
        }
    }
    static void expectAt(const Vector3& actual, const float (&expected)[3], const char* what) {
        const float v[3] = {actual.getX(), actual.getY(), actual.getZ()};
        expectAt(v, expected, what);
    }

    std::unique_ptr<FAssetLoader> m_loader;
    std::unique_ptr<MayaScene> m_scene = std::make_unique<MayaScene>();
    KX3CameraMngr* m_camera = nullptr;
};

TEST_F(DemoOrchardScene, TheFlightDrivesTheCameraTracksTheKiteAndGivesTheCameraBack) {
    ASSERT_TRUE(m_scene->load(DemoTool::kDemoOrchardScenePackage, DemoTool::kDemoOrchardSceneSymbol));
    // A copy, taken before the scene gets the camera, to compare with after the release.
    const CameraParam before = m_camera->getParam();
    m_scene->attachCamera(DemoTool::kDemoOrchardCamera);
    MayaSceneAttachment* kite = m_scene->attachObj(DemoTool::kDemoOrchardKite);
    MayaSceneAttachment* perch = m_scene->attachObj(DemoTool::kDemoOrchardPerch);
    ASSERT_NE(kite, nullptr);
    ASSERT_NE(perch, nullptr);
    EXPECT_FALSE(m_sink.contains(1, "is not found")) << "the camera, its aim and its lens are all there";
    const MayaSceneCamera* binding = m_scene->getCamera();
    ASSERT_NE(binding, nullptr);
    EXPECT_NE(binding->camera, nullptr);
    EXPECT_NE(binding->aim, nullptr);
    EXPECT_NE(binding->fov, nullptr);

    ASSERT_TRUE(m_scene->play(DemoTool::kDemoOrchardSceneClip, -1.0f, -1.0f, -1.0f, 0));
    // A reference, unlike before, so each later check reads the camera as the last step left it.
    const CameraParam& live = m_camera->getParam();
    // No update has run yet, so play itself must already have put the camera and the kite at their
    // first positions.
    expectAt(live.eye, DemoTool::kDemoOrchardCameraPath[0], "the eye at the start");
    expectAt(live.target, DemoTool::kDemoOrchardAimPath[0], "the aim at the start");
    EXPECT_NEAR(m_camera->m_nearPlane, DemoTool::kDemoOrchardLens[0], 1e-4f);
    EXPECT_NEAR(m_camera->m_farPlane, DemoTool::kDemoOrchardLens[1], 1e-2f);
    // The table holds degrees and the camera radians: 45 would become about 0.785.
    EXPECT_NEAR(live.fov, DemoTool::kDemoOrchardLens[2] * 0.017453292f, 1e-5f);
    expectAt(kite->world.getTranslation(), DemoTool::kDemoOrchardKitePath[0], "the kite at the start");

    step(DemoTool::kDemoOrchardFlightSeconds / 2.0f);
    expectAt(live.eye, DemoTool::kDemoOrchardCameraPath[1], "the eye half way");
    expectAt(live.target, DemoTool::kDemoOrchardAimPath[1], "the aim half way");
    expectAt(kite->world.getTranslation(), DemoTool::kDemoOrchardKitePath[1], "the kite half way");
    expectAt(perch->world.getTranslation(), DemoTool::kDemoOrchardPerchAt, "the perch stays");
    EXPECT_FALSE(m_scene->isFinished());

    // The extra step carries the clock past the end, where rounding could otherwise leave the
    // flight a hair short and unfinished.
    step(DemoTool::kDemoOrchardFlightSeconds / 2.0f + kDt);
    EXPECT_TRUE(m_scene->isFinished()) << "the flight plays once";
    expectAt(live.eye, DemoTool::kDemoOrchardCameraPath[2], "the eye at the end");
    expectAt(kite->world.getTranslation(), DemoTool::kDemoOrchardKitePath[2], "the kite at the end");

    // As the viewpoint's function ends: detached and released with the
    // restore flag, the field camera is its own again.
    m_scene->detachCamera(MayaScene::kRestore);
    m_scene->release(MayaScene::kRestore);
    EXPECT_FALSE(m_scene->isLoaded());
    EXPECT_EQ(m_camera->getParam().paramFlags & CameraParam::kEyeDriven, 0);
    for (int axis = 0; axis < 3; ++axis) {
        // Restoring has to bring back the eye from before the attachment, not just clear the
        // driven flag.
        EXPECT_FLOAT_EQ(m_camera->getParam().eye[axis], before.eye[axis]) << axis;
    }
}

}  // namespace
