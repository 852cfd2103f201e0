// Speech bubbles: placement over the speaker and by the shared block, the
// open motion, the face slots, the bubble kinds, the tail and the options a
// text's tags ask for.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/app/kx3_app.h"
#include "game/draw/windows/popup_msg_window.h"
#include "game/draw/windows/popup_talk_scene.h"
#include "game/draw/windows/window_placement.h"
#include "game/field/char_work.h"

namespace {

// Drives PopupMsgWindow against a speaker whose projected head position the test sets by hand, so
// the expected coordinates can be worked out on paper. The fixture creates the bubble in a draw
// list, attaches a character and fixes the size at 400 by 150. Most tests then change the speaker,
// the bubble or the shared WindowPlacementBlock, call calcPos and compare positions. That block is
// global and calcPos also writes to it, so the fixture resets it before and after a test. The tag
// scanner is tested without the fixture, on plain strings.
class PlacedSpeaker : public TextSpeaker {
public:
    std::int32_t getCharacterId(const CharWork& c) const override { return c.getId(); }
    const char* getDisplayName(const CharWork&) const override { return "Mira"; }
    // Ignores the character and hands back the stored head point. The return value is the
    // projection's w, which a test makes negative to put the speaker behind the camera. The raise
    // is kept so a test can check how far above or below the head the bubble asked for; the method
    // is const, hence the mutable field.
    float projectHead(const CharWork&, float raise, float out[2]) const override {
        lastRaise = raise;
        out[0] = head[0];
        out[1] = head[1];
        return w;
    }
    // Counts marks set minus marks taken back, so a balanced pair brings the count back to 0.
    void setFaceMark(CharWork&, bool on) override { faceMarks += on ? 1 : -1; }
    float head[2] = {960.0f, 500.0f};
    float w = 1.0f;
    mutable float lastRaise = 0.0f;
    int faceMarks = 0;
};

class PopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_app.setTextSpeaker(&m_speaker);
        getWindowPlacementBlock() = WindowPlacementBlock();
        ASSERT_TRUE(m_popup.create(&m_list));
        m_popup.setSpeaker(&m_character);
        m_popup.m_width = 400.0f;
        m_popup.m_height = 150.0f;
    }
    // The bubble is released while the speaker interface is still set, because a release can call
    // back into it. The application must then drop its pointer, since the speaker belongs to this
    // fixture.
    void TearDown() override {
        m_popup.release();
        m_app.setTextSpeaker(nullptr);
        getWindowPlacementBlock() = WindowPlacementBlock();
    }
    // Members are destroyed in reverse order, so the bubble goes first and the application it
    // works with goes last.
    KX3App m_app;
    PlacedSpeaker m_speaker;
    CharWork m_character{12};
    DrawList m_list = nullptr;
    PopupMsgWindow m_popup;
};

TEST_F(PopupTest, TheBubbleStandsOverTheSpeakersHead) {
    // The first argument forces a placement. With the head at (960, 500) the bubble is centred on
    // it and its bottom edge touches it: x = 960 - 400 / 2 = 760, y = 500 - 150 = 350.
    m_popup.calcPos(true, false);
    EXPECT_EQ(m_speaker.lastRaise, 0.15f);
    EXPECT_EQ(m_popup.m_position[0], 760.0f);
    EXPECT_EQ(m_popup.m_position[1], 350.0f);
    EXPECT_EQ(m_popup.textAnchor[0], 960.0f);
    EXPECT_EQ(m_popup.style, 10) << "the bubble style without an override";
    // Without the follow flag and without force nothing moves.
    m_speaker.head[0] = 300.0f;
    m_popup.calcPos(false, false);
    EXPECT_EQ(m_popup.m_position[0], 760.0f);
    // With the follow flag set an unforced call moves the bubble too: 300 - 200 = 100.
    m_popup.m_flags |= Window::kFollowSpeaker;
    m_popup.calcPos(false, false);
    EXPECT_EQ(m_popup.m_position[0], 100.0f);
}

TEST_F(PopupTest, ASpeakerBehindTheCameraCountsAsStandingAtTheBottom) {
    // A negative w replaces the projected height 500 by the screen bottom, 1080. The bubble would
    // then start at 1080 - 150 = 930, and the clamp lifts it to 906 to keep 24 pixels free below.
    m_speaker.w = -1.0f;
    m_popup.calcPos(true, false);
    EXPECT_EQ(m_popup.textAnchor[1], 1080.0f);
    EXPECT_EQ(m_popup.m_position[1], 1080.0f - 150.0f - 24.0f) << "clamped into the screen";
}

TEST_F(PopupTest, AnOverWideBubbleIsClampedToANegativeX) {
    // Centring gives 960 - 1000 = -40, but the right-hand limit is 1866 - 2000 = -134 and decides
    // the result. Code that uses the position must therefore accept an x below zero.
    m_popup.m_width = 2000.0f;
    m_popup.calcPos(true, false);
    EXPECT_EQ(m_popup.m_position[0], 1866.0f - 2000.0f) << "the upper clamp wins";
}

TEST_F(PopupTest, LowBubbleKindsHangBelowTheHead) {
    // Kind 7 asks for a point below the head, with a negative raise, and takes its y unchanged as
    // the bubble's top edge instead of subtracting the height. The x is moved a further 128 to the
    // left: 960 - 200 - 128 = 632.
    m_popup.setBubbleKind(7);
    m_popup.calcPos(true, false);
    EXPECT_EQ(m_speaker.lastRaise, -0.3f);
    EXPECT_EQ(m_popup.m_position[0], 960.0f - 200.0f - 128.0f);
    EXPECT_EQ(m_popup.m_position[1], 500.0f);
}

// One placement mode with the bubble corner expected for it.
struct ModeCase {
    std::int32_t mode;
    float x;
    float y;
};

TEST_F(PopupTest, FixedPlacementsByMode) {
    for (const ModeCase& c : {ModeCase{1, 100.0f, 50.0f}, ModeCase{2, 1420.0f, 50.0f}, ModeCase{3, 100.0f, 200.0f},
                              ModeCase{4, 1420.0f, 200.0f}, ModeCase{5, 100.0f, 200.0f}}) {
        SCOPED_TRACE(c.mode);
        WindowPlacementBlock& block = getWindowPlacementBlock();
        // calcPos can change the global block, so a case starts from a fresh one and inherits
        // nothing from the mode before it.
        block = WindowPlacementBlock();
        block.mode = c.mode;
        // Modes 1 and 2 end at y 50 although the block says 200; modes 3, 4 and 5 end at 200. In
        // modes 2 and 4 the bubble keeps a gap of 100 to the right edge instead of the left: 1920
        // - 400 - 100 = 1420.
        block.x = 100;
        block.y = 200;
        m_popup.calcPos(true, false);
        EXPECT_EQ(m_popup.m_position[0], c.x);
        EXPECT_EQ(m_popup.m_position[1], c.y);
    }
    WindowPlacementBlock& block = getWindowPlacementBlock();
    block = WindowPlacementBlock();
    // With neither x nor y given, mode 6 centres the bubble on the screen: 960 - 200 = 760 and 540
    // - 75 = 465.
    block.mode = 6;
    m_popup.calcPos(true, false);
    EXPECT_EQ(m_popup.m_position[0], 760.0f) << "centred without overrides";
    EXPECT_EQ(m_popup.m_position[1], 465.0f);
}

TEST_F(PopupTest, AOneShotPlacementHoldsOnceAndResetsTheBlock) {
    WindowPlacementBlock& block = getWindowPlacementBlock();
    // calcPos consumes a one-shot request: it applies position and style, then puts the mode, both
    // coordinates and the style back to their unset values. The reference below therefore sees the
    // reset without being fetched again.
    block.mode = WindowPlacementBlock::kOneShot;
    block.x = 300;
    block.y = 400;
    block.style = 11;
    m_popup.calcPos(true, false);
    EXPECT_EQ(m_popup.m_position[0], 300.0f);
    EXPECT_EQ(m_popup.m_position[1], 400.0f);
    EXPECT_EQ(m_popup.style, 11);
    EXPECT_EQ(block.mode, 0);
    EXPECT_EQ(block.x, WindowPlacementBlock::kNone);
    EXPECT_EQ(block.y, WindowPlacementBlock::kNone);
    EXPECT_EQ(block.style, WindowPlacementBlock::kNoStyle);
    m_popup.calcPos(true, false);
    EXPECT_EQ(m_popup.m_position[0], 760.0f) << "the next placement follows the speaker again";
    EXPECT_EQ(m_popup.style, 10);
}

TEST_F(PopupTest, WithTheFaceOnTheRightTheOpenMotionKeepsTheRightEdge) {
    m_popup.m_position[0] = 1200.0f;
    m_popup.m_position[1] = 300.0f;
    m_popup.m_width = 300.0f;
    // prepare takes the current box, 1200 to 1500, as the start of the motion. It has to run
    // before the new position and width are set, or start and target would be the same.
    ASSERT_TRUE(m_popup.prepare(&m_list));
    ASSERT_TRUE(m_popup.m_flags & Window::kMotionPending);
    m_popup.faceShown = PopupMsgWindow::kFaceRight;
    // The target box is 800 + 700 = 1500, the same right edge as the start. With the face on the
    // right the box should grow to the left only.
    m_popup.m_position[0] = 800.0f;
    m_popup.m_width = 700.0f;
    m_popup.openWithMotion(0.0f);
    EXPECT_EQ(m_popup.motionTimer, PopupMsgWindow::kMotionTime);
    const float rightEdge = 1500.0f;
    // Three steps add up to 0.09 s, just short of the motion's 0.1 s, so the width must still lie
    // strictly between 300 and 700. The fourth step below passes the end and clears the pending
    // flag.
    for (int n = 0; n < 3; ++n) {
        m_popup.update(0.03f);
        SCOPED_TRACE(n);
        EXPECT_NEAR(m_popup.m_position[0] + m_popup.m_width, rightEdge, 1.0f);
        EXPECT_GT(m_popup.m_width, 300.0f);
        EXPECT_LT(m_popup.m_width, 700.0f);
    }
    m_popup.update(0.03f);
    EXPECT_EQ(m_popup.m_flags & Window::kMotionPending, 0u) << "the motion ends after 0.1 s";
    EXPECT_EQ(m_popup.progress, TextWindow::kTypingStart) << "typing waits for the motion";
    m_popup.update(0.05f);
    m_popup.update(0.05f);
    EXPECT_GT(m_popup.progress, TextWindow::kTypingStart) << "after the opening fade's last update";
}

// A reused bubble's text reset through the window family is its prepare:
// the start of the open motion taken from where it stands, only the popup
// bit kept, and no monitor holding it for the next talk.
TEST_F(PopupTest, ATextResetPreparesTheBubbleForItsNextTalk) {
    m_popup.setPosition(300.0f, 200.0f, 0.0f);
    // Several flags and a leftover sub state, monitor and fixed anchor imitate a bubble that has
    // just finished a talk.
    m_popup.m_flags = Window::kVisible | Window::kOpen | Window::kActive | Window::kPopup | Window::kFollowSpeaker;
    m_popup.subState = 3;
    m_popup.monitor = 2;
    m_popup.anchorFixed = true;
    // The call goes through the base class reference to show that resetText reaches the popup's
    // own handling from there.
    Window& window = m_popup;
    ASSERT_TRUE(window.resetText(&m_list));
    EXPECT_EQ(m_popup.m_flags, Window::kPopup | Window::kMotionPending);
    EXPECT_EQ(m_popup.subState, 0u);
    EXPECT_EQ(m_popup.startX, 300.0f);
    EXPECT_EQ(m_popup.startW, 400.0f);
    EXPECT_EQ(m_popup.monitor, -1);
    EXPECT_FALSE(m_popup.anchorFixed);
    EXPECT_EQ(m_popup.getList(), &m_list);
}

TEST_F(PopupTest, FacesTakeOneOfThreeRenderTargets) {
    m_popup.showFace(PopupMsgWindow::kFaceLeft);
    EXPECT_EQ(m_popup.faceSlot, 0);
    // The slot stores the id of the character whose face it holds, here 12 from the fixture.
    EXPECT_EQ(m_app.getPopupFaceSlot(0), 12);
    EXPECT_EQ(m_speaker.faceMarks, 1);
    // Slots 1 and 2 are filled by hand, so together with the first bubble no slot is left for the
    // second one.
    m_app.setPopupFaceSlot(1, 3);
    m_app.setPopupFaceSlot(2, 4);
    CharWork other(20);
    PopupMsgWindow second;
    DrawList list = nullptr;
    ASSERT_TRUE(second.create(&list));
    second.setSpeaker(&other);
    second.showFace(PopupMsgWindow::kFaceRight);
    EXPECT_EQ(second.faceSlot, -1) << "all three taken: the bubble shows without face";
    EXPECT_EQ(second.faceShown, PopupMsgWindow::kFaceRight);
    // The list is declared after this window and so is destroyed before it. Releasing here takes
    // the window down while its list still exists.
    second.release();
    // TearDown releases the same bubble again, so release must cope with a second call. The first
    // one gives the face slot back, which then reads -1.
    m_popup.release();
    EXPECT_EQ(m_app.getPopupFaceSlot(0), -1);
    EXPECT_EQ(m_popup.namePlate, nullptr);
}

TEST_F(PopupTest, BubbleKindsChooseSideTailAndStyle) {
    m_popup.setBubble(3);
    EXPECT_EQ(m_popup.faceShown, PopupMsgWindow::kFaceLeft);
    EXPECT_EQ(m_popup.tailShown, 0u);
    EXPECT_EQ(m_popup.getTailSlot(), 0);
    // setBubble(3) left the tail off and the slot at 0. It is switched on by hand so that the next
    // checks can see a tail slot.
    m_popup.tailShown = 1;
    m_popup.setBubble(2);
    EXPECT_EQ(m_popup.faceShown, PopupMsgWindow::kFaceRight);
    EXPECT_EQ(m_popup.tailDirection, 5);
    EXPECT_EQ(m_popup.getTailSlot(), 4);
    // With direction 7 and kind 0 the slot follows the speaker's anchor: x 1200 gives slot 4 and x
    // 400 gives slot 3.
    m_popup.tailDirection = 7;
    m_popup.bubbleKind = 0;
    m_popup.textAnchor[0] = 1200.0f;
    EXPECT_EQ(m_popup.getTailSlot(), 4);
    m_popup.textAnchor[0] = 400.0f;
    EXPECT_EQ(m_popup.getTailSlot(), 3);
    EXPECT_EQ(bubbleKindToStyle(1), 11);
    EXPECT_EQ(bubbleKindToStyle(3), 100);
    EXPECT_EQ(bubbleKindToStyle(9), 10);
}

TEST_F(PopupTest, TheBubbleFrameKeepsItsFixedHeightAndPointsTheTail) {
    m_popup.style = 10;
    m_popup.m_width = 600.0f;
    m_popup.m_position[0] = 500.0f;
    // The two 51s are the fixed top and bottom parts, which leaves an inner height of 80 from a
    // total of 182.
    m_popup.m_height = 51.0f + 51.0f + 80.0f;
    m_popup.textAnchor[0] = 800.0f;
    m_popup.buildFrame();
    // Vertices lie in rows of seven, so 5 * 7 + 3 is row 5, column 3. Their coordinates are
    // relative to the window's corner, which is why the position is added before comparing with
    // the anchor. The pointer is read again after the second buildFrame, so the vertices must be
    // rewritten in place.
    const WindowVertex* v = m_popup.vertices;
    EXPECT_EQ(v[0].x, -32.0f);
    EXPECT_EQ(v[0].y, -24.0f);
    EXPECT_EQ(v[35].y, 144.0f + 66.0f) << "joint 33 for an inner height of 80";
    EXPECT_NEAR(v[0].v * 1024.0f, 192.0f, 1e-3f);
    // The tail (slot 3, second image, bottom edge) points near the anchor.
    EXPECT_EQ(m_popup.getTailSlot(), 3);
    const float tailLeft = m_popup.m_position[0] + v[5 * 7 + 3].x;
    EXPECT_NEAR(tailLeft, 800.0f - 16.0f - 32.0f, 1.0f);
    EXPECT_EQ(v[5 * 7 + 4].x - v[5 * 7 + 3].x, 56.0f) << "the tail's own width";
    // Far to the right the tail runs to the body's end.
    m_popup.textAnchor[0] = 1800.0f;
    m_popup.buildFrame();
    // The frame is 600 + 2 * 32 = 664 wide, and the tail section stops at -32 + 128 + 352 = 448
    // instead of following the anchor to 1800.
    EXPECT_EQ(v[5 * 7 + 2].x, -32.0f + 128.0f + (664.0f - 312.0f));
}

TEST(PopupTextOptions, TagsAskForWaitFaceFlagAndStyle) {
    struct Case {
        const char* text;
        std::int32_t wait, face;
        bool flag;
        std::int32_t style;
    };
    // A tag repeated later in the text wins, so "#0Fa#2F" gives 2 and "#3U#9U" gives style 10, not
    // 100. A tag without a number has its own default: "#F" gives 1 and "#K" gives 0. In the last
    // row code 17 takes the four bytes after it as payload, so the first "#2F" is data and not a
    // tag.
    const Case cases[] = {
        {"#3Khello", 3, -1, false, -1}, {"#KHi", 0, -1, false, -1},     {"#0Fa#2F", 0, 2, false, -1},
        {"#Fx", 0, 1, false, -1},       {"#ka#1U", 0, -1, true, 11},    {"#3U#9U", 0, -1, false, 10},
        {"#R#2F#1F", 0, 1, false, -1},  {"#5E#2M", 0, -1, false, -1},   {"\x11#2F\x01\x01#1F", 0, 1, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Fresh options in each round keep one text's answers from showing up in the next.
        PopupTextOptions options;
        scanTextOptions(c.text, options);
        EXPECT_EQ(options.wait, c.wait);
        EXPECT_EQ(options.faceSide, c.face);
        EXPECT_EQ(options.flag, c.flag);
        EXPECT_EQ(options.style, c.style);
    }
}

TEST(PopupTextOptions, AControlPayloadCutByTheEndStopsThere) {
    // The payload of 17 would run over the terminator into stale bytes.
    const char text[] = {'a', '\x11', 'b', '\0', '#', '2', 'F', '\0'};
    PopupTextOptions options;
    scanTextOptions(text, options);
    EXPECT_EQ(options.faceSide, -1);
    // A null text is accepted and leaves the options as they were.
    scanTextOptions(nullptr, options);
    EXPECT_EQ(options.faceSide, -1);
}

// The party scenes' bubble rows, by talk kind and party slot, with the
// field's answers given by a query of the test's own.
PopupTalkScene g_scene;
// Answers with whatever scene the running case stored in g_scene. The context pointer is not read,
// and returning true tells the caller that the scene was filled in.
bool sceneOfTest(void*, const CharWork&, PopupTalkScene& out) {
    out = g_scene;
    return true;
}

TEST_F(PopupTest, PartyScenesPutTheBubblesInRows) {
    // The value is never used. Its address identifies the registration and is passed again when
    // the query is cleared.
    int context = 0;
    setPopupTalkSceneQuery(sceneOfTest, &context);
    struct Case {
        const char* what;
        std::int32_t sceneKind, side, slot;
        bool player, party, off;
        float x, y;
        std::int32_t variant;
    };
    // The columns are offsets from the centred x of 760: the first is 860, slot 2 is 1060 and slot
    // 3 is 1160. Slot 5 mirrors slot 3 at 360 and slot 6 mirrors slot 2 at 460; layout side 2 puts
    // slot 5 back on the right. A y of 350 means the row was not applied and the bubble followed
    // the speaker.
    const Case cases[] = {
        {"the player on the right, first column", 12, 1, 0, true, true, false, 860.0f, 750.0f, 1},
        {"slot 5 of side 1 on the left", 13, 1, 5, false, true, false, 360.0f, 745.0f, 0},
        {"side 2 the other way", 12, 2, 5, false, true, false, 1160.0f, 745.0f, 0},
        {"the fourth column stands higher", 12, 1, 3, false, true, false, 1160.0f, 690.0f, 0},
        {"the player elsewhere: the row's height only", 10, 1, 0, true, true, false, 760.0f, 750.0f, 0},
        {"a member elsewhere", 21, 1, 2, false, true, false, 1060.0f, 740.0f, 0},
        {"a member past the fourth slot goes left", 30, 1, 6, false, true, false, 460.0f, 740.0f, 0},
        {"layouts off", 12, 1, 0, true, true, true, 760.0f, 350.0f, 0},
        {"not a party scene", 5, 1, 0, true, true, false, 760.0f, 350.0f, 0},
    };
    for (const Case& c : cases) {
        g_scene = PopupTalkScene();
        g_scene.sceneKind = c.sceneKind;
        g_scene.layoutSide = c.side;
        g_scene.partySlot = c.slot;
        g_scene.speakerIsPlayer = c.player;
        g_scene.speakerInParty = c.party;
        g_scene.layoutsOff = c.off;
        // The first case leaves the variant at 1, and without this reset that value would carry
        // over into the cases that expect 0.
        m_popup.setFaceVariant(0);
        m_popup.calcPos(true, false);
        EXPECT_EQ(m_popup.m_position[0], c.x) << c.what;
        EXPECT_EQ(m_popup.m_position[1], c.y) << c.what;
        EXPECT_EQ(m_popup.faceVariant, c.variant) << c.what;
        const WindowPlacementBlock& block = getWindowPlacementBlock();
        EXPECT_EQ(block.mode, 0) << c.what << ": the row holds for one placement";
        EXPECT_EQ(block.x, WindowPlacementBlock::kNone) << c.what;
        EXPECT_EQ(block.y, WindowPlacementBlock::kNone) << c.what;
    }
    // Anyone else: the block's mode falls back to following, its overrides stay.
    g_scene = PopupTalkScene();
    g_scene.sceneKind = 20;
    WindowPlacementBlock& block = getWindowPlacementBlock();
    block.mode = 5;
    block.x = 300;
    m_popup.calcPos(true, false);
    EXPECT_EQ(m_popup.m_position[0], 300.0f);
    EXPECT_EQ(m_popup.m_position[1], 350.0f) << "not centred as mode 5 would";
    EXPECT_EQ(block.mode, 0);
    // The query was registered with a local's address, so it has to be removed before this test
    // returns and a later one calls calcPos.
    clearPopupTalkSceneQuery(&context);
}

}  // namespace
