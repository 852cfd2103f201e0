// The field's VR view over the fake VR runtime: the eye cameras come from
// the device's tracker and differ between the eyes, and a VR frame recorded
// on the null device hands two eyes over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/framework/vr/hmd_device.h"
#include "engine/framework/vr/vr_tracker.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/draw/custom_sprite.h"
#include "game/field/field_sprite_placement.h"
#include "tests/engine/framework/vr/fake_vr_test_support.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;

// The fixture opens a headset device over the fake runtime, moves each eye sideways from the head,
// hooks in the tracker and gives the renderer its own memory on top of an entered field. The tests
// then ask the field for eye cameras, a recorded frame or a sprite's place, and compare them with
// the device's matrices or the step log.
class FieldVr : public FieldTest::FieldOnMaps {
protected:
    void SetUp() override {
        FakeVrTest::resetRuntime();
        FieldOnMaps::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_device = std::make_unique<Zizuz::PVr::PHmdDevice>();
        ASSERT_TRUE(m_device->open(1280, 720));
        // The eyes sit 0.03 either side of the head, 0.06 apart; the tests' thresholds of 0.01 and
        // 0.02 lie below these offsets.
        FakeVrTest::runtime().eyeToHead[0] = FakeVrTest::toRuntime(Matrix4::translation(Vector3(-0.03f, 0.0f, 0.0f)));
        FakeVrTest::runtime().eyeToHead[1] = FakeVrTest::toRuntime(Matrix4::translation(Vector3(0.03f, 0.0f, 0.0f)));
        m_device->updatePoses();
        ASSERT_EQ(m_device->setTracker(&m_tracker), Zizuz::ZE_RESULT_NO_ERROR);
        // One block serves both areas, 8 MiB of data and 2 MiB of commands; the total is a
        // multiple of 64, as the aligned allocation needs.
        m_memory = std::aligned_alloc(64, kDataBytes + kCommandBytes);
        ASSERT_EQ(m_app.renderer.initialize(m_memory, kDataBytes, kCommandBytes), Zizuz::ZE_RESULT_NO_ERROR);
    }
    void TearDown() override {
        (void)m_app.renderer.terminate();
        // The active device is cleared before the object is destroyed, so no pointer to it stays
        // behind. The renderer's memory goes last, and is still null if SetUp stopped early.
        Zizuz::PVr::setActiveVrDevice(nullptr);
        m_device.reset();
        FieldOnMaps::TearDown();
        std::free(m_memory);
    }
    static constexpr std::uint32_t kDataBytes = 8u << 20;
    static constexpr std::uint32_t kCommandBytes = 2u << 20;
    std::unique_ptr<Zizuz::PVr::PHmdDevice> m_device;
    Zizuz::PVr::PVrTracker m_tracker;
    void* m_memory = nullptr;
};

TEST_F(FieldVr, TheEyesSeeThroughDistinctCamerasOfTheDevice) {
    Zizuz::PCamera& field = m_field->getCameraMngr();
    Zizuz::PCamera& left = m_field->getEyeCamera(field, 0);
    // Copied by value before the right eye is asked for, so that call cannot change what is
    // compared.
    const Matrix4 leftView = left.m_viewMatrix.toMatrix4();
    Zizuz::PCamera& right = m_field->getEyeCamera(field, 1);
    EXPECT_NE(&left, &field);
    EXPECT_NE(&left, &right);
    const Matrix4 rightView = right.m_viewMatrix.toMatrix4();
    EXPECT_GT(std::abs(leftView.getElem(3, 0) - rightView.getElem(3, 0)), 0.01f) << "the eyes stand apart";
}

TEST_F(FieldVr, AVrFrameHandsBothEyesOver) {
    m_field->setVrMode(true);
    // Drops the steps logged so far, so the counts below cover this one frame.
    m_steps.clear();
    (void)m_field->render();
    EXPECT_EQ(std::count(m_steps.begin(), m_steps.end(), std::string("resolveEyeTarget")), 2);
    EXPECT_EQ(std::count(m_steps.begin(), m_steps.end(), std::string("__GatherMesh")), 1) << "eye 0 gathers for both";
    m_field->setVrMode(false);
}

// A sprite asked to use the VR camera stands before the eye the device
// draws, in VR view only; otherwise before the field camera.
TEST_F(FieldVr, ASpriteInViewStandsBeforeTheDrawnEyeInVrView) {
    KX3CameraMngr& camera = m_field->getCameraMngr();
    const Matrix4 view = Matrix4::translation(Vector3(1, 2, 3)) * Matrix4::rotationY(0.8f);
    camera.setView(view, Matrix4::identity());
    // The matrix places the camera in the world and its third column points backwards, hence the
    // minus.
    const Vector3 forward = -view.getCol(2).getXYZ();
    auto placedAt = [&](bool useVrCamera) {
        CustomSprite sprite(0);
        placeSpriteInView(&sprite, 6.0f, 0.0f, 0.0f, 1.0f, 0.0f, useVrCamera);
        return Vector3(sprite.m_position3D[0], sprite.m_position3D[1], sprite.m_position3D[2]);
    };
    // About (-3.30, 2, -1.18): from (1, 2, 3), six units along (-0.717, 0, -0.697).
    const Vector3 before = view.getTranslation() + forward * 6.0f;
    EXPECT_LT(Zizuz::Math::length(placedAt(true) - before), 1e-4f) << "flat view: the field camera";
    m_field->setVrMode(true);
    // Set before both placements below, so only the flag tells them apart.
    m_device->setCurrentEye(1);
    EXPECT_LT(Zizuz::Math::length(placedAt(false) - before), 1e-4f) << "not asked for the VR camera";
    const Vector3 inVr = placedAt(true);
    const Matrix4 eye = m_device->m_eyeWorldMatrices[1].getMatrix().toMatrix4();
    const Vector3 wanted = eye.getTranslation() - eye.getCol(2).getXYZ() * 6.0f;
    EXPECT_LT(Zizuz::Math::length(inVr - wanted), 1e-4f);
    EXPECT_GT(Zizuz::Math::length(inVr - before), 0.02f) << "the right eye stands aside";
    // Placing the sprite leaves the device's current eye as it was.
    EXPECT_EQ(m_device->getCurrentEye(), 1u);
    m_field->setVrMode(false);
}

}  // namespace
