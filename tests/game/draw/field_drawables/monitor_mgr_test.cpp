// Character monitors: opening binds a character's render slot and its
// target to a field object's screen, an opened monitor draws one still
// picture and a started one a live picture through field rendering, and
// the character's talk window is placed at the monitor once per talk.
#include "game/draw/field_drawables/monitor_mgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "game/app/kx3_app.h"
#include "game/draw/field_drawables/chara_render_slots.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/windows/popup_msg_window.h"
#include "game/field/char_work.h"
#include "tests/engine/core/recording_sink.h"

namespace {

using Zizuz::PRendering::PRenderTarget;
using Zizuz::PRendering::PTexture2D;

std::vector<CharacterTargetRender> s_monitorRenders;
void record(const CharacterTargetRender& render) { s_monitorRenders.push_back(render); }

PopupMsgWindow* s_window = nullptr;
// Only id 7, m_talker's, has a window. Setting s_window to null plays a frame in which the talk
// has none.
PopupMsgWindow* windowOf(void*, std::uint16_t id) { return id == 7 ? s_window : nullptr; }

class MonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the first two render slots get a target, so a character that lands in a later slot
        // has nothing to draw into.
        for (std::uint32_t n = 0; n < 2; ++n) {
            m_app.getCharacterRenderSlot(n).target = &m_targets[n];
        }
        setCharacterTargetRenderer(&record);
        s_monitorRenders.clear();
    }
    void TearDown() override {
        // The number 10, which open refuses, tells release to free every monitor and the render
        // slots they took.
        m_monitors.release(10);
        setCharacterTargetRenderer(nullptr);
        s_window = nullptr;
    }

    KX3App m_app;
    PTexture2D m_textures[2];
    // Each target is built on the address of its texture. Members are initialised in the order of
    // their declaration, so m_textures has to stand before m_targets.
    PRenderTarget m_targets[2] = {PRenderTarget(&m_textures[0]), PRenderTarget(&m_textures[1])};
    MonitorMgr m_monitors;
    CharWork m_talker{7};
    CharWork m_other{8};
    CharWork m_third{9};
    CharWork m_screen{1000};
};

TEST_F(MonitorTest, OpeningTakesTheCharactersSlotAndRefusesWhatItCannotShow) {
    ZizuzTest::RecordingSink log;
    m_monitors.open(10, &m_talker, &m_screen, "screen", 3);
    EXPECT_TRUE(log.contains(1, "MonitorMgr：番号の指定が正しくありません。(no = 10)\n"));
    m_monitors.open(0, nullptr, &m_screen, "screen", 3);
    EXPECT_TRUE(log.contains(1, "MonitorMgr：キャラデータが不正です。\n"));
    m_monitors.open(0, &m_talker, nullptr, "screen", 3);
    EXPECT_TRUE(log.contains(1, "MonitorMgr：オブジェクトデータが不正です\n"));

    m_monitors.open(0, &m_talker, &m_screen, "screen", 3);
    ASSERT_EQ(m_monitors.get(0).character, &m_talker);
    // The flags are compared whole, so opening alone must not set the started bit.
    EXPECT_EQ(m_monitors.get(0).flags, MonitorMgr::kOpen);
    EXPECT_STREQ(m_monitors.get(0).screenNode, "screen");
    EXPECT_EQ(m_app.findCharacterRenderSlot(7), 0);
    log.clear();
    // The busy check has to come before a render slot is taken, otherwise the refused character
    // would keep one; the lookup of id 8 below proves that it has none.
    m_monitors.open(0, &m_other, &m_screen, "screen", 3);
    EXPECT_TRUE(log.contains(1, "MonitorMgr：使用中です。(no = 0)\n"));
    EXPECT_EQ(m_monitors.get(0).character, &m_talker) << "the first character stays";
    EXPECT_EQ(m_app.findCharacterRenderSlot(8), -1);

    // A texture that cannot be set releases the monitor and its slot.
    m_monitors.open(1, &m_other, &m_screen, "screen", 0);
    EXPECT_EQ(m_monitors.get(1).character, nullptr);
    EXPECT_EQ(m_app.findCharacterRenderSlot(8), -1);
    // A slot without a target is given back.
    m_monitors.open(2, &m_third, &m_screen, "", 3);
    // Slot 1 can go to the third character only because the failed open just before gave it back.
    EXPECT_EQ(m_app.findCharacterRenderSlot(9), 1) << "the second slot has a target";
    m_monitors.release(2);
    // With the targets of slots 1 and 2 gone and slot 0 held by the talker, the next open finds a
    // free slot but no target in it.
    m_app.getCharacterRenderSlot(1).target = nullptr;
    m_app.getCharacterRenderSlot(2).target = nullptr;
    m_monitors.open(2, &m_third, &m_screen, "", 3);
    EXPECT_EQ(m_monitors.get(2).character, nullptr);
    EXPECT_EQ(m_app.findCharacterRenderSlot(9), -1) << "no target: the slot goes back";

    EXPECT_EQ(m_monitors.findByCharacter(7), &m_monitors.get(0));
    m_monitors.release(10);
    EXPECT_EQ(m_monitors.get(0).character, nullptr);
    EXPECT_EQ(m_monitors.get(0).zoom, 1.0f);
    EXPECT_EQ(m_app.findCharacterRenderSlot(7), -1) << "release of all frees every slot";
}

TEST_F(MonitorTest, AnOpenedMonitorDrawsOneStillPictureAndAStartedOneEveryFrame) {
    m_monitors.open(3, &m_talker, &m_screen, "screen", 3);
    const float eye[3] = {0.0f, 1.5f, 0.0f};
    const float angles[4] = {10.0f, 180.0f, 0.0f, 0.0f};
    // The eye is an offset from the character's position, so the aim height is its y plus 1.5. The
    // angles are in degrees and are added to the character's rotation: 180 becomes 3.14159265.
    m_monitors.setCamera(3, eye, angles, 2.0f);
    // Three render calls must leave a single request, since the monitor has been opened but not
    // started.
    for (int frame = 0; frame < 3; ++frame) {
        m_monitors.render();
    }
    ASSERT_EQ(s_monitorRenders.size(), 1u) << "one frame without start";
    // The reference points into the vector, so it is read only before the next recorded render,
    // whose push_back may move the elements.
    const CharacterTargetRender& still = s_monitorRenders[0];
    EXPECT_EQ(still.colour, &m_targets[0]);
    EXPECT_FLOAT_EQ(still.aim.getY(), m_talker.getPosition().getY() + 1.5f);
    EXPECT_NEAR(still.rotation.getY(), m_talker.getRotation().getY() + 3.14159265f, 1e-5f);
    EXPECT_FLOAT_EQ(still.distance, 6.0f);
    EXPECT_FLOAT_EQ(still.fieldOfView, 0.20129463f);
    EXPECT_FLOAT_EQ(still.farClip, 20.0f);
    EXPECT_FLOAT_EQ(still.value2, 0.004f);
    // From here each render call adds a request: the still picture and two live ones make three,
    // and close ends them again.
    m_monitors.start(3);
    m_monitors.render();
    m_monitors.render();
    EXPECT_EQ(s_monitorRenders.size(), 3u) << "live once started";
    m_monitors.close(3);
    m_monitors.render();
    EXPECT_EQ(s_monitorRenders.size(), 3u);
}

TEST_F(MonitorTest, TheTalkWindowIsPlacedAtTheMonitorOncePerTalk) {
    PopupMsgWindow window;
    ASSERT_TRUE(window.create(nullptr));
    window.setSpeaker(&m_talker);
    // The size is set by hand because the placement depends on it: the window is centred over the
    // anchor, 400 / 2 = 200 to the left, and its bottom edge sits on it, 150 up. The result is
    // truncated to whole pixels.
    window.m_width = 400.0f;
    window.m_height = 150.0f;
    m_monitors.open(0, &m_talker, &m_screen, "screen", 3);
    m_monitors.start(0);
    const float point[3] = {0.25f, 0.5f, 0.0f};
    m_monitors.setBubblePoint(0, point);
    // A view-projection that maps x and y straight onto the clip square.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const MonitorFieldView view{&windowOf, nullptr, identity};
    // The expected anchor comes from worldToScreen with the same point and matrix, so the test
    // holds no screen size of its own.
    float anchor[4] = {};
    (void)worldToScreen(anchor, point, identity, false);

    s_window = &window;
    // While the open motion is pending, the placement must also write its start, or the window
    // would slide in from an old position.
    window.m_flags |= Window::kMotionPending;
    m_monitors.update(view);
    EXPECT_EQ(window.textAnchor[0], anchor[0]);
    EXPECT_EQ(window.textAnchor[1], anchor[1]);
    EXPECT_EQ(window.m_position[0], std::trunc(anchor[0] - 200.0f));
    EXPECT_EQ(window.m_position[1], std::trunc(anchor[1] - 150.0f));
    EXPECT_EQ(window.startX, window.m_position[0]) << "the open motion starts there";
    // This test does not bind the window to the monitor, so it is moved once but its anchor is not
    // held.
    EXPECT_FALSE(window.anchorFixed);
    const std::uint8_t placed = MonitorMgr::kOpen | MonitorMgr::kStarted | MonitorMgr::kBubblePlaced;
    // The mask leaves other flag bits out of the comparison; only these three have to be set
    // together.
    EXPECT_EQ(m_monitors.get(0).flags & placed, placed);
    // Once placed it is left alone.
    window.m_position[0] = 5.0f;
    m_monitors.update(view);
    EXPECT_EQ(window.m_position[0], 5.0f);
    // No window for a frame: the next one is placed again.
    s_window = nullptr;
    // A frame without a window clears kBubblePlaced, and that is what lets the next update place a
    // window again.
    m_monitors.update(view);
    EXPECT_EQ(m_monitors.get(0).flags & MonitorMgr::kBubblePlaced, 0);
    s_window = &window;
    // The second placement runs without a pending motion, which shows that the position does not
    // depend on that flag.
    window.m_flags &= ~Window::kMotionPending;
    m_monitors.update(view);
    EXPECT_EQ(window.m_position[0], std::trunc(anchor[0] - 200.0f));
    window.release();
}

// A window the talk bound to the monitor points at its screen in each of
// its own placements too (a following bubble's), the point taken again by
// every update.
TEST_F(MonitorTest, ABoundWindowPointsAtTheMonitorInEveryPlacement) {
    PopupMsgWindow window;
    ASSERT_TRUE(window.create(nullptr));
    window.setSpeaker(&m_talker);
    window.m_width = 400.0f;
    window.m_height = 150.0f;
    window.m_flags |= Window::kFollowSpeaker;
    // This field binds the window to monitor 0. The follow flag alone would leave the placement to
    // the window, and the binding is what makes the monitor supply the anchor.
    window.monitor = 0;
    m_monitors.open(0, &m_talker, &m_screen, "screen", 3);
    m_monitors.start(0);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const MonitorFieldView view{&windowOf, nullptr, identity};
    s_window = &window;
    // The second point moves the screen during the same talk. The monitor has already placed the
    // window by then, yet the anchor of a bound window must still go from x = 0.25 to x = -0.5.
    for (const float x : {0.25f, -0.5f}) {
        const float point[3] = {x, 0.5f, 0.0f};
        m_monitors.setBubblePoint(0, point);
        float anchor[4] = {};
        (void)worldToScreen(anchor, point, identity, false);
        // The order matters: update stores the new anchor in the window, and calcPos then places
        // the window and must keep that anchor.
        m_monitors.update(view);
        window.calcPos(false, false);
        EXPECT_TRUE(window.anchorFixed) << x;
        EXPECT_EQ(window.textAnchor[0], anchor[0]) << x;
        EXPECT_EQ(window.textAnchor[1], anchor[1]) << x;
    }
    // The lookup is emptied before the release, so it can no longer hand out a window that has
    // been given up.
    s_window = nullptr;
    window.release();
    EXPECT_EQ(window.monitor, -1) << "released: bound to nothing";
    EXPECT_FALSE(window.anchorFixed);
}

}  // namespace
