// The animated scene player on a real field with the real asset loader:
// a staged scene (tools/cluster's animated scene) loaded from a package,
// its ride carrying an object and driving the camera, the speed curve,
// pause, the restore on release; a character's clip scene from a motion
// package; and the refusals with their lines, the loaded asset given back.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/animation/animation_controller.h"
#include "framework/core/asset_loader.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/draw/draw_math.h"
#include "game/missions/maya_scene.h"
#include "game/objects/object_base.h"
#include "tests/framework/animation/dae_test_support.h"
#include "tests/game/field/field_app_fixture.h"
#include "tools/cluster/animated_scene.h"
#include "tools/cluster/model_kit_motion.h"
#include "tools/cluster/object_graph_writer.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;

// Scenes built with the cluster tools are packed into files, loaded through a real FAssetLoader
// and played by MayaScene, which moves plain ObjectBase riders and the app's camera. The fixture
// supplies the packages, hands the loader to the app and advances the player in ticks of this
// length, so poses can be compared with known points of the clips. A scene must be loaded before
// it can play, and it is released before the loader runs its unload pass. The Euler angle test at
// the end uses none of this and checks DrawMath::matrixToEuler alone.
constexpr float kDt = 1.0f / 30.0f;
constexpr const char* kPackage = "SCN_STAGE";
// This names an asset inside the package, not a file. The index built in writeFiles has to list
// it, or the load is refused.
constexpr const char* kSymbol = "SCN_STAGE_RIDE";

// The presented frame stays at 0 for the loader, so the tests run the unload pass themselves when
// an asset has to go.
std::uint16_t noFrame(void*) { return 0; }

class FieldMayaScene : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override {
        ZizuzTest::ensureDaeTestsStarted();
        Zizuz::PCluster scene;
        ASSERT_TRUE(ZizuzTools::buildAnimatedScene(scene));
        std::vector<std::string> problems;
        const PkgTool::Bytes clusterBytes = ZizuzTools::writeObjectGraph(scene, ZizuzTools::ByteOrder::kLittle, &problems);
        EXPECT_TRUE(problems.empty());
        // The index ties the symbol to a path ending in stage.scene.clu, which is also the name of
        // the package entry below. Keep the two alike when renaming either.
        const std::vector<PkgTool::IndexAsset> assets = {{kSymbol, {{"data/map/D3D11/stage.scene.clu", "p_scene"}}}};
        const PkgTool::Bytes package = PkgTool::writePackage(
            {{"stage.scene.clu", clusterBytes, PkgTool::Method::Stored}, PkgTool::assetIndexEntry(assets)});
        writeText(std::string("data/asset/D3D11/") + kPackage + ".pkg", std::string(package.begin(), package.end()));
        // The package holds the single clip RUN, which loadByChr later reaches under the symbol
        // CHR_T_CLIP_RUN.
        const PkgTool::Bytes motion =
            ZizuzTools::writeModelKitMotionPackage("CHR_T_MOT", {{"RUN", 1.0f, 1.0f}}, &problems);
        writeText("data/asset/D3D11/CHR_T_MOT.pkg", std::string(motion.begin(), motion.end()));
    }
    void SetUp() override {
        FieldOnMaps::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so its result has to
        // be checked here before the app is used.
        ASSERT_FALSE(HasFatalFailure());
        m_loader = std::make_unique<FAssetLoader>();
        m_loader->setPresentedFrameSource(noFrame, nullptr);
        // The app gets a plain pointer and m_loader keeps the ownership, which is why TearDown has
        // to clear the pointer again.
        m_app.useAssetLoader(m_loader.get());
        m_camera = m_app.getCameraMngr();
        ASSERT_NE(m_camera, nullptr);
    }
    // The order matters: the player lets go of its package first, then the loader carries out the
    // pending unloads, then the app forgets the loader, and only then is the loader destroyed.
    void TearDown() override {
        m_scene.reset();
        m_loader->processUnloadRequests(true);
        m_app.useAssetLoader(nullptr);
        m_loader.reset();
        FieldOnMaps::TearDown();
    }
    // The margin of 1e-4 keeps rounding in the summed time from adding a tick, so one second is 30
    // updates. An ASSERT that fails here ends this helper, not the calling test.
    void step(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += kDt) {
            ASSERT_TRUE(m_scene->update(kDt));
        }
    }
    bool logged(const std::string& text) { return m_sink.contains(1, text); }
    void expectNear(const Vector3& v, float x, float y, float z, const char* what) {
        EXPECT_NEAR(v.getX(), x, 1e-3f) << what;
        EXPECT_NEAR(v.getY(), y, 1e-3f) << what;
        EXPECT_NEAR(v.getZ(), z, 1e-3f) << what;
    }

    // Declared ahead of m_scene, so that destruction in reverse order also ends the player before
    // the loader.
    std::unique_ptr<FAssetLoader> m_loader;
    std::unique_ptr<MayaScene> m_scene = std::make_unique<MayaScene>();
    KX3CameraMngr* m_camera = nullptr;
};

TEST_F(FieldMayaScene, TheRideCarriesTheSeatedObjectToItsEndAndFinishes) {
    ASSERT_TRUE(m_scene->load(kPackage, kSymbol));
    ObjectBase rider;
    // The start point lies off the ride's path, so being carried and being restored cannot be
    // mistaken for each other.
    rider.setPosition(Vector3(-3.0f, 0.0f, 0.0f));
    MayaSceneAttachment* seat = m_scene->attachObj(&rider, "Seat");
    ASSERT_NE(seat, nullptr);
    ASSERT_TRUE(m_scene->play("ride", -1.0f, -1.0f, -1.0f, 0));
    // The first pose applies at once.
    expectNear(rider.getPosition(), 0.0f, 1.0f, 0.0f, "at the start");
    EXPECT_FALSE(m_scene->isFinished());
    // The ride covers 10 units in two seconds, so after one second the seat is at x = 5.
    step(1.0f);
    expectNear(rider.getPosition(), 5.0f, 1.0f, 0.0f, "half way");
    // 0.7853982 is a quarter of pi, or 45 degrees.
    EXPECT_NEAR(rider.getRotation().getY(), 0.7853982f, 1e-3f) << "an eighth turned";
    expectNear(seat->world.getTranslation(), 5.0f, 1.0f, 0.0f, "the attachment's world matrix");
    // The extra tick takes the clip past its two seconds, so rounding in the summed steps cannot
    // leave it just short of its end.
    step(1.0f + kDt);
    expectNear(rider.getPosition(), 10.0f, 1.0f, 0.0f, "at the end");
    EXPECT_TRUE(m_scene->isFinished());
    // Released with the restore flag, the rider is back where it stood.
    m_scene->release(MayaScene::kRestore);
    expectNear(rider.getPosition(), -3.0f, 0.0f, 0.0f, "restored");
    EXPECT_FALSE(m_scene->isLoaded());
    EXPECT_TRUE(m_scene->isFinished()) << "an empty player has nothing to wait for";
}

TEST_F(FieldMayaScene, TheCameraFollowsItsNodesAndIsGivenBack) {
    ASSERT_TRUE(m_scene->load(kPackage, kSymbol));
    // Held as a copy, because the manager's own values change while the scene drives the camera.
    const CameraParam before = m_camera->getParam();
    // The name is a stem for three nodes: the eye node itself, one ending in _aim and one ending
    // in _fov. The checks with "lens" below show all three lookups.
    m_scene->attachCamera("cam");
    ASSERT_TRUE(m_scene->isCameraAttached());
    // The camera is marked as driven as soon as it is attached, before any clip plays.
    EXPECT_NE(m_camera->getParam().paramFlags & CameraParam::kEyeDriven, 0);
    ASSERT_TRUE(m_scene->play("hold", -1.0f, -1.0f, -1.0f, 0));
    const CameraParam& live = m_camera->getParam();
    const float* eye = ZizuzTools::kAnimatedSceneCameraAt;
    const float* aim = ZizuzTools::kAnimatedSceneAimAt;
    for (int n = 0; n < 3; ++n) {
        EXPECT_NEAR(live.eye[n], eye[n], 1e-4f);
        EXPECT_NEAR(live.target[n], aim[n], 1e-4f);
    }
    EXPECT_NEAR(m_camera->m_nearPlane, ZizuzTools::kAnimatedSceneLens[0], 1e-4f);
    EXPECT_NEAR(m_camera->m_farPlane, ZizuzTools::kAnimatedSceneLens[1], 1e-3f);
    // The lens constant is in degrees and the camera keeps radians, hence the factor of pi / 180.
    EXPECT_NEAR(live.fov, ZizuzTools::kAnimatedSceneLens[2] * 0.017453292f, 1e-5f);
    m_scene->attachCamera("cam");
    EXPECT_TRUE(logged("MayaScene::attachCamera(): camera is already attached.\n"));
    m_scene->detachCamera(MayaScene::kRestore);
    EXPECT_FALSE(m_scene->isCameraAttached());
    EXPECT_EQ(m_camera->getParam().paramFlags & CameraParam::kEyeDriven, 0);
    EXPECT_FLOAT_EQ(m_camera->getParam().eye[1], before.eye[1]) << "the saved camera back";
    // Missing nodes are named and leave their part of the binding empty.
    m_scene->attachCamera("lens");
    EXPECT_TRUE(logged("MayaScene::attachCamera(): \"lens\" is not found.\n"));
    EXPECT_TRUE(logged("MayaScene::attachCamera(): \"lens_aim\" is not found.\n"));
    EXPECT_TRUE(logged("MayaScene::attachCamera(): \"lens_fov\" is not found.\n"));
    // The binding exists even though none of its nodes was found, so callers have to test its
    // camera member as well as the pointer.
    ASSERT_NE(m_scene->getCamera(), nullptr);
    EXPECT_EQ(m_scene->getCamera()->camera, nullptr);
}

TEST_F(FieldMayaScene, SpeedPauseAndLoopsShapeThePlayback) {
    ASSERT_TRUE(m_scene->load(kPackage, kSymbol));
    ObjectBase rider;
    ASSERT_NE(m_scene->attachObj(&rider, "Cart"), nullptr);
    m_scene->setSpeed(0.5f, 0.0f, 3);
    ASSERT_TRUE(m_scene->play("ride", -1.0f, -1.0f, -1.0f, 0));
    EXPECT_FLOAT_EQ(m_scene->getSpeed().current, 1.0f) << "play resets the speed";
    m_scene->setSpeed(0.5f, 0.0f, 0);
    EXPECT_FLOAT_EQ(m_scene->getSpeed().current, 0.5f) << "at once";
    EXPECT_EQ(m_scene->getSpeed().kind, 0) << "a jump keeps the curve kind";
    // One second at speed 0.5 is half a second of the clip. At 5 units a second that puts the
    // rider at x = 2.5.
    step(1.0f);
    EXPECT_NEAR(rider.getPosition().getX(), 2.5f, 1e-2f) << "half a second of the clip in one";
    // Paused, the scene stops carrying its objects: what moves them meanwhile stays.
    m_scene->pause();
    // x = -7 is outside the ride's range of 0 to 10, so a paused scene that still moved the rider
    // would show.
    rider.setPosition(Vector3(-7.0f, 0.0f, 0.0f));
    step(0.5f);
    EXPECT_FLOAT_EQ(rider.getPosition().getX(), -7.0f);
    m_scene->resume();
    step(kDt);
    // The bound only asks that the clip places the rider again, near the 2.5 it had reached,
    // instead of leaving it at -7.
    EXPECT_GT(rider.getPosition().getX(), 2.4f);
    // A looping clip never finishes; an unknown clip name plays clip 0.
    ASSERT_TRUE(m_scene->play("nothing", -1.0f, -1.0f, -1.0f, MayaScene::kLoop));
    // Three seconds is longer than the two-second clip, and play has put the speed back to 1, so
    // without the loop flag the clip would have ended.
    step(3.0f);
    EXPECT_FALSE(m_scene->isFinished());
    EXPECT_STREQ(m_scene->getController()->getAnimationController()->getCurrentClipName(0), "ride");
    // Two attachments on one node: the older is found.
    MayaSceneAttachment* first = m_scene->attachObj("Seat");
    ASSERT_NE(m_scene->attachObj("Seat"), nullptr);
    EXPECT_EQ(m_scene->findAttachment("Seat"), first);
    EXPECT_EQ(m_scene->findAttachment("seat"), nullptr) << "names match exactly";
    EXPECT_EQ(m_scene->attachObj("Nowhere"), nullptr);
    EXPECT_TRUE(logged("MayaScene::attachObj(): \"Nowhere\" is not found.\n"));
}

TEST_F(FieldMayaScene, RefusedLoadsKeepNothingLoaded) {
    EXPECT_FALSE(m_scene->play("ride", -1.0f, -1.0f, -1.0f, 0));
    EXPECT_TRUE(logged("MayaScene::play(ride): 'FDaeController' does not exist.\n"));
    EXPECT_FALSE(m_scene->load("SCN_NONE", "SCN_NONE_RIDE"));
    EXPECT_TRUE(logged("MayaScene::load(SCN_NONE, SCN_NONE_RIDE): asset or symbol is not found.\n"));
    // The package loads but holds no such symbol: it goes back at once.
    EXPECT_FALSE(m_scene->load(kPackage, "SCN_STAGE_OTHER"));
    // Letting a package go only files a request, so isLoaded can be checked only after the unload
    // pass.
    m_loader->processUnloadRequests(true);
    EXPECT_FALSE(m_loader->isLoaded(kPackage, nullptr)) << "the loaded package was let go";
    ASSERT_TRUE(m_scene->load(kPackage, kSymbol));
    EXPECT_FALSE(m_scene->load(kPackage, kSymbol));
    EXPECT_TRUE(logged("MayaScene::load(): scene is already loaded.\n"));
    // One release must be enough. Had the refused second load kept a hold on the package, it would
    // still be loaded after the pass below.
    m_scene->release(0);
    m_loader->processUnloadRequests(true);
    EXPECT_FALSE(m_loader->isLoaded(kPackage, nullptr)) << "released";
}

TEST_F(FieldMayaScene, ACharactersClipSceneComesFromItsMotionPackage) {
    struct Case {
        const char* asset;
        bool loads;
    };
    // The string objects must outlive the cases, which keep only a pointer to the characters of
    // longAsset.
    const std::string longPrefix(33, 'A');
    const std::string longAsset = longPrefix + "_MOT";
    // The refused names each fail differently: CHRMOT lacks the _MOT ending, the third has a
    // 33-character prefix, and the last is null.
    const Case cases[] = {{"CHR_T_MOT", true}, {"CHRMOT", false}, {longAsset.c_str(), false}, {nullptr, false}};
    for (const Case& c : cases) {
        // A new player for each case, so a scene that did load cannot make the next load fail as
        // already loaded.
        MayaScene scene;
        EXPECT_EQ(scene.loadByChr(c.asset, nullptr, "RUN"), c.loads) << (c.asset != nullptr ? c.asset : "(none)");
        if (!c.loads) {
            EXPECT_TRUE(logged("MayaScene::loadByChr(): \"RUN\" is not found.\n"));
        }
        // Called after refused loads too, so release has to accept a player that holds nothing.
        scene.release(0);
    }
    // The prefix is the asset name without _MOT, so CHR_T_MOT and RUN give CHR_T_CLIP_RUN.
    EXPECT_NE(m_loader->findAsset("CHR_T_CLIP_RUN"), nullptr) << "the symbol <prefix>_CLIP_<clip> was asked for";
}

// With x at plus or minus 90 degrees, the y and z turns act about the same axis and cannot be told
// apart. The function then reports y as 0 and puts the whole turn into z, as the two pole cases
// with 0.3 show.
TEST(MayaSceneEuler, AnglesOfTheSceneRowsIncludingThePoles) {
    constexpr float kHalfPi = 1.5707964f;
    struct Case {
        const char* what;
        Matrix4 m;
        Vector3 angles;
    };
    const Case cases[] = {
        {"about x", Matrix4::rotationX(0.4f), Vector3(0.4f, 0.0f, 0.0f)},
        {"about y", Matrix4::rotationY(-0.7f), Vector3(0.0f, -0.7f, 0.0f)},
        {"about z", Matrix4::rotationZ(0.2f), Vector3(0.0f, 0.0f, 0.2f)},
        // r2.y = +1 and -1: x at the pole, no y, the z turn from rows 0 and 1.
        {"r2.y = 1", Matrix4::rotationX(-kHalfPi) * Matrix4::rotationZ(0.3f), Vector3(-kHalfPi, 0.0f, 0.3f)},
        {"r2.y = -1", Matrix4::rotationX(kHalfPi) * Matrix4::rotationZ(0.3f), Vector3(kHalfPi, 0.0f, 0.3f)},
        {"just short of the pole", Matrix4::rotationX(-kHalfPi + 0.01f), Vector3(-kHalfPi + 0.01f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        const Vector3 e = DrawMath::matrixToEuler(c.m);
        // The tolerance is far below the 0.01 radians by which the last case misses the pole, so
        // snapping that case to the pole would fail.
        EXPECT_NEAR(e.getX(), c.angles.getX(), 2e-4f) << c.what;
        EXPECT_NEAR(e.getY(), c.angles.getY(), 2e-4f) << c.what;
        EXPECT_NEAR(e.getZ(), c.angles.getZ(), 2e-4f) << c.what;
    }
}

}  // namespace
