// A character monitor as the player sees it on the Vulkan device (Mesa's
// software driver): a field character standing behind the camera is drawn
// from the monitor's own camera into its render slot's target, and that
// target is the texture of a map object's screen material, picked by its
// material id. The frames are written into the build folder as
// field_frame_monitor_*.png.
#include <string>

#include "game/draw/field_drawables/monitor_mgr.h"
#include "game/field/char_work.h"
#include "tests/game/field/render/field_render_pixels_fixture.h"

namespace {

using namespace FieldPixelTest;

constexpr std::int16_t kWatched = 12;
constexpr std::int32_t kScreenMaterial = 5;
const Vector4 kMonitorBlue(0.0f, 0.0f, 1.0f, 1.0f);
// Half the screen box's size: its front face stands at z = kHalf.
constexpr float kHalf = 2.4f;

class FieldMonitorPixels : public FieldRenderPixels {
protected:
    void SetUp() override {
        FieldRenderPixels::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The figure's material draws in the portrait's opaque pass.
        writeFigurePackage("CHR_TOVIN", "PortraitOpaque");
        m_loader = new FAssetLoader();
        m_app.useAssetLoader(m_loader);
        // The watched character stands behind the field's camera: only the
        // monitor shows it.
        const Vector3 zero(0.0f, 0.0f, 0.0f);
        m_watched = m_field->createChara("CHR_TOVIN", "Tovin", kWatched, Vector3(0.0f, 0.0f, 40.0f), zero,
                                         Vector3(1.0f, 1.0f, 1.0f), 0.48f, 1.6f, 0, 1, 3, 8, true, 0, false);
        ASSERT_NE(m_watched, nullptr);
        ASSERT_NE(m_watched->getModel(), nullptr);
        m_watched->setColor(kRed, 0.0f, 0);
        m_watched->update(0.0f, -1);
        // The television: a box of a kit of its own, whose material has the
        // texture parameter objects change and the id the monitor names, in
        // front of a blue wall.
        ObjectTest::buildWhiteModelKit(m_screenSource, m_screenKit, m_extraPrograms[0], m_textures, "Opaque",
                                       "DiffuseMapSampler", static_cast<float>(kScreenMaterial));
        if (HasFatalFailure()) {
            return;
        }
        m_screenKit.m_fixture.m_variant->m_sceneRenderPasses[0].m_shaders[0].m_passes[0].m_state.m_importantState &=
            ~ZizuzTools::kPassStateCull;
        ASSERT_NE(addBox("wall", Vector3(0.0f, 0.0f, -20.0f), 15.0f, kMonitorBlue), nullptr);
        m_screen = addBox("screen", Vector3(0.0f, 0.0f, 0.0f), kHalf, Vector4(1.0f, 1.0f, 1.0f, 1.0f), &m_screenSource);
        ASSERT_NE(m_screen, nullptr);
        keepOnlyCubeAt(*m_screen->getModel(), Vector3(0.0f, 0.0f, 0.0f));
    }
    void TearDown() override {
        (void)Zizuz::PRendering::getRenderThread().sync();
        if (m_field != nullptr) {
            m_field->m_monitors.release(MonitorMgr::kCount);
        }
        FieldRenderPixels::TearDown();
        m_screenSource.releaseContents();
    }
    // The monitor 0 on the screen looking at the figure's middle from 15
    // units (zoom 5), eye offset x to the side.
    void openMonitor(float sideways) {
        MonitorMgr& monitors = m_field->m_monitors;
        monitors.open(0, m_watched, m_screen, "", kScreenMaterial);
        const float eye[3] = {sideways, 0.8f, 0.0f};
        const float angles[4] = {};
        monitors.setCamera(0, eye, angles, 5.0f);
    }
    // The target's device texture is made when the render thread first
    // draws into it, so a new monitor shows from its second frame.
    ZizuzTest::DrawnImage renderMonitor(const std::string& name) {
        (void)renderField(name + "_first");
        return renderField(name);
    }
    static std::string describe(const Vector3& p) {
        return std::to_string(int(p.getX())) + "," + std::to_string(int(p.getY())) + "," +
               std::to_string(int(p.getZ()));
    }

    Zizuz::PCluster m_screenSource;
    ZizuzTools::ModelKit m_screenKit;
    CharWork* m_watched = nullptr;
    ObjectWork* m_screen = nullptr;
};

TEST_F(FieldMonitorPixels, AStartedMonitorShowsItsCharacterLiveOnTheScreen) {
    const ZizuzTest::DrawnImage before = renderField("monitor_none");
    ASSERT_EQ(before.size(), kWidth * kHeight * 3);
    std::uint32_t middleColumn = 0;
    std::uint32_t middleRow = 0;
    project(Vector3(0.0f, 0.0f, kHalf), middleColumn, middleRow);
    std::uint32_t cornerColumn = 0;
    std::uint32_t cornerRow = 0;
    project(Vector3(-0.9f * kHalf, 0.9f * kHalf, kHalf), cornerColumn, cornerRow);
    std::uint32_t outsideColumn = 0;
    std::uint32_t outsideRow = 0;
    project(Vector3(-1.5f * kHalf, 0.0f, kHalf), outsideColumn, outsideRow);
    EXPECT_TRUE(near(pixel(before, middleColumn, middleRow), Vector4(1.0f, 1.0f, 1.0f, 1.0f), 2.0f))
        << "the screen's own white texture " << describe(pixel(before, middleColumn, middleRow));
    EXPECT_TRUE(near(pixel(before, outsideColumn, outsideRow), kMonitorBlue, 2.0f))
        << describe(pixel(before, outsideColumn, outsideRow));
    for (const std::uint32_t row : {0u, kHeight / 2, kHeight - 1}) {
        for (std::uint32_t column = 0; column < kWidth; column += 4) {
            ASSERT_FALSE(near(pixel(before, column, row), kRed, 60.0f)) << "the figure is out of the camera's view";
        }
    }

    openMonitor(0.0f);
    ASSERT_EQ(m_field->m_monitors.get(0).character, m_watched);
    m_field->m_monitors.start(0);
    const ZizuzTest::DrawnImage shown = renderMonitor("monitor_live");
    ASSERT_EQ(shown.size(), kWidth * kHeight * 3);
    // The figure fills the middle of the screen; the target's corner, where
    // no figure drew, stays the cleared black; the wall around is unchanged.
    EXPECT_TRUE(near(pixel(shown, middleColumn, middleRow), kRed, 8.0f))
        << describe(pixel(shown, middleColumn, middleRow));
    EXPECT_TRUE(near(pixel(shown, cornerColumn, cornerRow), kBlack, 8.0f))
        << describe(pixel(shown, cornerColumn, cornerRow));
    EXPECT_TRUE(near(pixel(shown, outsideColumn, outsideRow), kMonitorBlue, 2.0f))
        << describe(pixel(shown, outsideColumn, outsideRow));

    // Live: the camera turned aside the next frame leaves the figure out of
    // the picture's middle.
    const float aside[3] = {6.0f, 0.8f, 0.0f};
    const float angles[4] = {};
    m_field->m_monitors.setCamera(0, aside, angles, 5.0f);
    const ZizuzTest::DrawnImage moved = renderField("monitor_aside");
    EXPECT_TRUE(near(pixel(moved, middleColumn, middleRow), kBlack, 8.0f))
        << describe(pixel(moved, middleColumn, middleRow));

    // Closed, the slot goes back to the application.
    m_field->m_monitors.close(0);
    EXPECT_EQ(m_app.findCharacterRenderSlot(kWatched), -1);
}

}  // namespace
