// The model kit's skinned arm under a model controller, drawn on the Vulkan
// device (Mesa's software driver) while its animation cross-fades from
// "straight" to "bent": the worker pool evaluates the network, the kit's
// collision bodies live in a Bullet world stepped every frame, and the
// render thread draws. The frames are written into the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/cluster.h"
#include "engine/geometry/mesh.h"
#include "engine/physics/physics_interface.h"
#include "engine/physics/physics_world.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "framework/animation/animation_controller.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/joint_globals.h"
#include "tests/engine/rendering/renderer/cube_drawing_fixture.h"
#include "tests/framework/animation/dae_test_support.h"
#include "tests/support/png_writer.h"
#include "tools/cluster/model_kit.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using Zizuz::PRendering::PMeshInstance;

// Width and height of the square frames in pixels; a frame holds three bytes for each pixel.
constexpr std::uint32_t kSize = 128;

class SkinnedArmPixels : public ZizuzTest::CubeDrawingFixture {
protected:
    void SetUp() override {
        ZizuzTest::ensureDaeTestsStarted();
        // The joint globals outlast a single test, so they are reset here and again at the end of
        // TearDown.
        resetJointGlobals();
        CubeDrawingFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before going on.
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(ZizuzTools::buildModelKit(m_source, m_kit));
        // The world is created in the source cluster and goes away with its contents, so the model
        // must be released before that cluster is.
        m_world = static_cast<Zizuz::PPhysics::PPhysicsWorld*>(static_cast<Zizuz::PBase*>(
            m_source.create(1, Zizuz::PPhysics::PPhysicsWorld::getStaticClassDescriptor(), 0)));
        ASSERT_NE(m_world, nullptr);
        m_camera.m_projectionMatrix = Matrix4::perspective(0.8f, 1.0f, 0.5f, 100.0f);
        // This puts the camera at (1, 1, 9), looking along -z. The straight tip's place at the
        // origin and the bent tip's at (2, 2) then lie on opposite sides of the picture's centre.
        m_camera.m_viewMatrix = Zizuz::PMatrix4x3(Matrix4::translation(Vector3(-1.0f, -1.0f, -9.0f)));
        m_renderer.setCamera(&m_camera, 0);
    }
    void TearDown() override {
        // The model is still null if a test stopped before creating it. Otherwise it goes first,
        // while the world that holds its bodies and the kit's cluster still exist.
        if (m_model != nullptr) {
            EXPECT_EQ(m_model->release(), 0);
            delete m_model;
            EXPECT_EQ(m_world->m_models, nullptr) << "the bodies left the Bullet world";
        }
        CubeDrawingFixture::TearDown();
        m_own.releaseContents();
        m_source.releaseContents();
        resetJointGlobals();
    }

    // The segments' bone counts each get their effect and programs: the
    // device takes a segment's own bones only.
    void prepareArm() {
        // The kit's own effect is set up for two bones; the two effects built next take one bone
        // and none.
        attachPrograms(2);
        ASSERT_TRUE(ZizuzTools::buildDrawEffect(m_source, m_oneBone));
        ASSERT_TRUE(ZizuzTools::buildDrawEffect(m_source, m_noBones));
        ASSERT_TRUE(ZizuzTools::attachDrawPrograms(m_oneBone, m_extraPrograms[0], 1));
        ASSERT_TRUE(ZizuzTools::attachDrawPrograms(m_noBones, m_extraPrograms[1], 0));
        createFrameTexture(m_oneBone.m_texture);
        createFrameTexture(m_noBones.m_texture);
        Zizuz::PGeometry::PMesh* arm = m_kit.m_arm->m_mesh;
        // The order matters: the loop below gives segment 0 the first material, segment 1 the
        // second and segment 2 the third, so each segment meets the programs for its own number of
        // bones.
        Zizuz::PRendering::PMaterial* const materials[] = {m_kit.m_fixture.m_material, m_oneBone.m_material,
                                                          m_noBones.m_material};
        ASSERT_TRUE(ZizuzTools::setMeshMaterials(*arm, materials, 3));
        for (std::uint32_t segment = 0; segment < 3; ++segment) {
            arm->m_meshSegments[segment].m_materialIndex = segment;
        }
        bindCubeGeometry(arm);
    }

    // The pass the fixture's programs went to is the kit's.
    void attachPrograms(std::uint32_t bones) {
        ASSERT_TRUE(ZizuzTools::attachDrawPrograms(m_kit.m_fixture, m_programs, bones));
        createFrameTexture(m_kit.m_fixture.m_texture);
    }

    // The controller's own copy of the arm, lit white.
    PMeshInstance* controlledArm() {
        // The lookup gives the index of the model instance that holds the joint; the joint's own
        // index is not needed further.
        std::uint32_t index = 0;
        std::uint32_t joint = 0;
        if (!m_model->findJointByName("Elbow", &index, &joint)) {
            return nullptr;
        }
        PMeshInstance* instance = m_model->getModelInstance(index);
        // There has to be one context for each segment before the colours can be written into
        // them.
        if (instance->m_segmentContext.resize(instance->m_mesh->m_meshSegments.count()) != Zizuz::ZE_RESULT_NO_ERROR) {
            return nullptr;
        }
        for (Zizuz::PRendering::PMeshInstanceSegmentContext& context : instance->m_segmentContext) {
            context.m_ambientColour[0] = context.m_ambientColour[1] = context.m_ambientColour[2] = 1.0f;
        }
        return instance;
    }

    // One frame of the game: pose, physics, then the drawing.
    void advance(float dt) {
        // The pose is updated before the physics step, and both advance by the same time.
        m_model->update(dt);
        ASSERT_EQ(Zizuz::PPhysics::stepPhysicsSynchronously(*m_world, dt, false), Zizuz::ZE_RESULT_NO_ERROR);
    }
    ZizuzTest::DrawnImage draw(PMeshInstance* instance, const char* name) {
        ZizuzTest::DrawnImage image = drawFrame(kSize, [&] {
            EXPECT_EQ(Zizuz::PRendering::renderMeshInstance(m_renderer, instance, nullptr, nullptr, 1), Zizuz::ZE_RESULT_NO_ERROR);
        });
        // Without the environment variable the pictures go into the current folder.
        const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
        const std::string path = std::string(folder != nullptr ? folder : ".") + "/skinned_arm_" + name + ".png";
        // A frame of the wrong size is not written, as the writer is told to expect 128 by 128
        // pixels. It does not fail here either: the test checks the size itself after each
        // drawing.
        EXPECT_TRUE(image.size() != kSize * kSize * 3 || ZizuzTest::writeRgbPng(path, image.data(), kSize, kSize)) << path;
        return image;
    }
    // The pixel a model-space point lands on (the arm stands at the origin).
    std::pair<std::uint32_t, std::uint32_t> pixelOf(const Vector3& point) const {
        // The point (1, 1, 0) lies straight ahead of the camera and lands on pixel (64, 64); the
        // bent tip at (2, 2, 0) lands on (80, 47). The y is flipped because rows count from the
        // top. Nothing is clamped, so the point must lie inside the picture.
        const Vector4 clip = m_camera.m_projectionMatrix * (m_camera.m_viewMatrix.toMatrix4() * Vector4(point, 1.0f));
        const float x = (clip.getX() / clip.getW() * 0.5f + 0.5f) * kSize;
        const float y = (0.5f - clip.getY() / clip.getW() * 0.5f) * kSize;
        return {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)};
    }
    bool covered(const ZizuzTest::DrawnImage& image, const Vector3& point) const {
        const auto [x, y] = pixelOf(point);
        for (std::uint32_t c = 0; c < 3; ++c) {
            // One channel that differs from the background by more than 8 is enough; smaller
            // differences count as background.
            if (std::abs(image[(static_cast<std::size_t>(y) * kSize + x) * 3 + c] - ZizuzTest::kDrawingBackground[c]) > 8) {
                return true;
            }
        }
        return false;
    }

    // The source holds the kit and the physics world, and m_own takes what the controller creates
    // for itself.
    Zizuz::PCluster m_source;
    Zizuz::PCluster m_own;
    ZizuzTools::ModelKit m_kit;
    ZizuzTools::DrawFixture m_oneBone;
    ZizuzTools::DrawFixture m_noBones;
    Zizuz::PPhysics::PPhysicsWorld* m_world = nullptr;
    FDaeController* m_model = nullptr;
};

TEST_F(SkinnedArmPixels, TheTipSwingsFromTheStraightPoseToTheBentOneOverHalfASecond) {
    prepareArm();
    m_model = FDaeController::create(&m_source, &m_own, m_world, FDaeController::kCollisionA | FDaeController::kCollisionK, 2,
                                     1, "arm");
    ASSERT_NE(m_model, nullptr);
    EXPECT_EQ(m_model->getPhysicsBodyCount(), 2u);
    PMeshInstance* arm = controlledArm();
    ASSERT_NE(arm, nullptr);
    FAnimationController* slots = m_model->getAnimationController();
    // With a blend time of 0 the straight pose holds in full from the first frame.
    slots->play(slots->findClipIndex("straight"), 0.0f, 0, -1.0f, -1.0f, 0.0f, false, false, false, false, 0);
    for (int frame = 0; frame < 3; ++frame) {
        advance(1.0f / 30.0f);
    }
    // Bone 1 turns about the elbow, two units up: the tip cube, at the
    // origin while straight, swings to (2, 2) when bent.
    const Vector3 straightTip(0.0f, -0.5f, 0.0f);
    // While straight, the tip lies at (0, -2) from the elbow at (0, 2). A quarter turn makes that
    // (2, 0), which gives (2, 2).
    const Vector3 bentTip(2.0f, 2.0f, 0.0f);
    // An eighth of a turn makes the offset (1.414, -1.414), which gives (1.414, 0.586).
    const Vector3 halfwayTip(1.4142135f, 0.5857864f, 0.0f);
    const ZizuzTest::DrawnImage straight = draw(arm, "straight");
    ASSERT_EQ(straight.size(), kSize * kSize * 3);
    EXPECT_TRUE(covered(straight, straightTip));
    EXPECT_FALSE(covered(straight, bentTip));

    slots->play(slots->findClipIndex("bent"), 0.5f, 0, -1.0f, -1.0f, 0.0f, false, false, false, false, 0);
    // Five steps of 0.05 make 0.25 seconds, half of the fade.
    for (int frame = 0; frame < 5; ++frame) {
        advance(0.05f);
    }
    const ZizuzTest::DrawnImage halfway = draw(arm, "halfway");
    ASSERT_EQ(halfway.size(), kSize * kSize * 3);
    EXPECT_TRUE(covered(halfway, halfwayTip));
    // A point further out in the bent cube must still be empty, which shows that the fade has not
    // finished early.
    EXPECT_FALSE(covered(halfway, bentTip + Vector3(0.5f, 0.5f, 0.0f)));
    // Six more steps bring the time to 0.55 seconds, one step past the end of the fade, so
    // rounding in the sum cannot leave it unfinished.
    for (int frame = 0; frame < 6; ++frame) {
        advance(0.05f);
    }
    const ZizuzTest::DrawnImage bent = draw(arm, "bent");
    ASSERT_EQ(bent.size(), kSize * kSize * 3);
    EXPECT_TRUE(covered(bent, bentTip));
    EXPECT_TRUE(covered(bent, bentTip + Vector3(0.5f, 0.5f, 0.0f)));
    EXPECT_TRUE(covered(bent, Vector3(-0.5f, -0.5f, 0.0f))) << "the segment without bones stays at the origin";
}

}  // namespace
