// The field's VR view over the fake VR runtime: the eye cameras come from
// the device's tracker and differ between the eyes, and a VR frame recorded
// on the null device hands two eyes over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/framework/vr/hmd_device.h"
#include "engine/framework/vr/vr_tracker.h"
#include "tests/engine/framework/vr/fake_vr_test_support.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;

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
        FakeVrTest::runtime().eyeToHead[0] = FakeVrTest::toRuntime(Matrix4::translation(Vector3(-0.03f, 0.0f, 0.0f)));
        FakeVrTest::runtime().eyeToHead[1] = FakeVrTest::toRuntime(Matrix4::translation(Vector3(0.03f, 0.0f, 0.0f)));
        m_device->updatePoses();
        ASSERT_EQ(m_device->setTracker(&m_tracker), Zizuz::ZE_RESULT_NO_ERROR);
        m_memory = std::aligned_alloc(64, kDataBytes + kCommandBytes);
        ASSERT_EQ(m_app.renderer.initialize(m_memory, kDataBytes, kCommandBytes), Zizuz::ZE_RESULT_NO_ERROR);
    }
    void TearDown() override {
        (void)m_app.renderer.terminate();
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
    const Matrix4 leftView = left.m_viewMatrix.toMatrix4();
    Zizuz::PCamera& right = m_field->getEyeCamera(field, 1);
    EXPECT_NE(&left, &field);
    EXPECT_NE(&left, &right);
    const Matrix4 rightView = right.m_viewMatrix.toMatrix4();
    EXPECT_GT(std::abs(leftView.getElem(3, 0) - rightView.getElem(3, 0)), 0.01f) << "the eyes stand apart";
}

TEST_F(FieldVr, AVrFrameHandsBothEyesOver) {
    m_field->setVrMode(true);
    m_steps.clear();
    (void)m_field->render();
    EXPECT_EQ(std::count(m_steps.begin(), m_steps.end(), std::string("resolveEyeTarget")), 2);
    EXPECT_EQ(std::count(m_steps.begin(), m_steps.end(), std::string("__GatherMesh")), 1) << "eye 0 gathers for both";
    m_field->setVrMode(false);
}

}  // namespace
