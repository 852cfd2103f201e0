// Windows in the headset view on an entered field with the view switched on:
// a window with its headset placement stands in front of the field camera at
// each draw, a window of style 13 draws on the plane just in front of it, and
// the headset's yes/no question stands above its menu, both centred in view.
#include <cmath>

#include "game/draw/sprite_renderer.h"
#include "game/draw/windows/text_window.h"
#include "game/draw/windows/window_view_placement.h"
#include "game/field/field_view_basis.h"
#include "tests/game/field/field_message_fixture.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;

class HeadsetWindows : public FieldMessageTest::FieldMessages {
protected:
    void look(const Vector3& eye, const Vector3& target) {
        KX3CameraMngr& camera = m_field->getCameraMngr();
        camera.m_localToWorldMatrix->setMatrix(fieldViewBasis(eye, target, 1.0f, 0.0f));
        camera.updateFromTransform();
    }
    Matrix4 cameraWorld() { return m_field->getCameraMngr().getWorldMatrix(); }
    // Where a window's placement puts its pixel (x, y).
    static Vector3 placed(const float* matrix, float x, float y) {
        return Vector3(x * matrix[0] + y * matrix[4] + matrix[12], x * matrix[1] + y * matrix[5] + matrix[13],
                       x * matrix[2] + y * matrix[6] + matrix[14]);
    }
    // The point in front of the camera at a distance, offset in its plane.
    Vector3 inView(float depth, float x, float y) {
        const Matrix4 world = cameraWorld();
        return world.getTranslation() - world.getCol(2).getXYZ() * depth + world.getCol(0).getXYZ() * x +
               world.getCol(1).getXYZ() * y;
    }
    static void expectNear(const Vector3& a, const Vector3& b, const char* what) {
        EXPECT_LT(Zizuz::Math::length(a - b), 1e-4f) << what << ": (" << a.getX() << ", " << a.getY() << ", "
                                                      << a.getZ() << ") for (" << b.getX() << ", " << b.getY()
                                                      << ", " << b.getZ() << ")";
    }
};

TEST_F(HeadsetWindows, AWindowWithItsHeadsetPlacementFollowsTheFieldCameraAtEachDraw) {
    load("  msg_show 0xFFFF \"Over there\"");
    TextWindow& window = m_field->m_msgWindow;
    ASSERT_TRUE(window.isOpen());
    window.setVrPlacement(0.1f, 0.2f, 2.0f, 1.5f);
    look(Vector3(0.0f, 1.5f, 5.0f), Vector3(0.0f, 1.5f, 0.0f));
    window.render();
    EXPECT_EQ(window.placement, nullptr) << "outside the headset view nothing is placed";

    ASSERT_FALSE(m_field->setVrMode(true)) << "no device to switch";
    ASSERT_TRUE(m_field->isVrMode());
    // Centred on its width: half of it, in units of 1.5 / 540 a pixel.
    const float half = window.m_width * 1.5f * 0.5f / 540.0f;
    const Vector3 eyes[] = {Vector3(0.0f, 1.5f, 5.0f), Vector3(4.0f, 2.0f, 1.0f)};
    // A pixel is 1.5 / 540 units; the window's pixels run to the camera's
    // right and down its view, as on the screen.
    const float pixel = 1.5f / 540.0f;
    const float w = window.m_width;
    const float h = window.m_height;
    for (const Vector3& eye : eyes) {
        look(eye, Vector3(0.0f, 1.5f, 0.0f));
        window.render();
        ASSERT_NE(window.placement, nullptr);
        expectNear(placed(window.placement, 0.0f, 0.0f), inView(2.0f, 0.1f - half, 0.2f - half),
                   "the window's corner in front of the camera");
        expectNear(placed(window.placement, w, 0.0f), inView(2.0f, 0.1f - half + w * pixel, 0.2f - half),
                   "its top-right corner to the camera's right");
        expectNear(placed(window.placement, 0.0f, h), inView(2.0f, 0.1f - half, 0.2f - half - h * pixel),
                   "its bottom-left corner below");
    }
    m_field->setVrMode(false);
}

TEST_F(HeadsetWindows, StyleThirteenDrawsOnThePlaneJustInFrontOfTheCamera) {
    // The sprite camera each draw of the window's back uses.
    class Probe : public Window {
    public:
        void drawBack() override {
            const float* camera = getSpriteCamera();
            seen = camera != nullptr;
            if (seen) {
                for (int n = 0; n < 16; ++n) {
                    matrix[n] = camera[n];
                }
            }
        }
        bool seen = false;
        float matrix[16] = {};
    };
    Probe window;
    ASSERT_TRUE(window.create(nullptr));
    window.style = 13;
    window.m_flags |= Window::kVisible;
    look(Vector3(2.0f, 1.0f, 6.0f), Vector3(0.0f, 1.0f, 0.0f));
    window.render();
    EXPECT_FALSE(window.seen) << "on the screen outside the headset view";

    m_field->setVrMode(true);
    window.render();
    ASSERT_TRUE(window.seen);
    constexpr float kPixel = 0.44f / 1080.0f;
    const struct {
        float x, y;
        Vector3 expected;
        const char* what;
    } points[] = {
        {960.0f, 0.485f * 1080.0f, inView(0.35f, 0.0f, 0.0f), "the view's centre"},
        {0.0f, 0.0f, inView(0.35f, -960.0f * kPixel, 0.485f * 1080.0f * kPixel), "the top-left corner"},
        {1920.0f, 1080.0f, inView(0.35f, 960.0f * kPixel, -0.515f * 1080.0f * kPixel), "the bottom-right corner"},
    };
    for (const auto& point : points) {
        expectNear(placed(window.matrix, point.x, point.y), point.expected, point.what);
    }
    EXPECT_EQ(getSpriteCamera(), nullptr) << "the sprite camera is restored after the draw";
    m_field->setVrMode(false);
    window.release();
}

TEST_F(HeadsetWindows, TheHeadsetQuestionStandsAboveItsMenuInView) {
    look(Vector3(0.0f, 1.5f, 5.0f), Vector3(0.0f, 1.5f, 0.0f));
    KX3CameraMngr& camera = m_field->getCameraMngr();
    camera.setFov(0.8f);
    camera.setDistanceFactor(1.25f);
    m_app.showYesNoInView("Go on?", true, 3.0f, 3, false, "Yes", "No", true);
    TextWindow& question = m_app.messageWindow;
    ListMenu& menu = m_app.choiceMenu;
    ASSERT_TRUE(question.isShown());
    ASSERT_TRUE(menu.isShown());
    ASSERT_NE(question.placement, nullptr);
    ASSERT_NE(menu.placement, nullptr);
    // One pixel s / 540 units, s the screen height at that distance by the
    // factor, halved; the question's height h in those units.
    const float s = std::tan(0.4f) * 2.0f * 3.0f * 1.25f * 0.5f;
    const float h = s * question.m_height / 540.0f;
    const float pixel = s / 540.0f;
    expectNear(placed(question.placement, 0.0f, 0.0f),
               inView(3.0f, -question.m_width * pixel * 0.5f, h / 2.0f - question.m_width * pixel * 0.5f),
               "the question above the centre, centred across");
    expectNear(placed(menu.placement, 0.0f, 0.0f),
               inView(3.0f, -menu.m_width * pixel * 0.5f, h / 2.0f - h - menu.m_width * pixel * 0.5f),
               "the menu below it, centred across");
    m_app.closeSystemDialog(true);
}

}  // namespace
