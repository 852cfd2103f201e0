// Text windows on an application with a font written by tools/itf: the
// text copy and its cut, the typing clock, sizing, auto-advance, the speaker
// link and the name plate.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/draw/windows/text_window.h"
#include "game/draw/windows/window_placement.h"
#include "game/field/char_work.h"
#include "tests/game/draw/font_test_files.h"

namespace {

// Tests TextWindow and its name plate on an application with a real font loaded, because sizing
// and typing depend on measured glyphs. The fixture writes a small font file, loads it as font 0
// and installs a speaker that counts the calls it receives. Windows are then filled with text,
// opened and stepped by hand, and their public fields are compared with worked-out values. The
// outline test uses its own application class, which records draw calls instead of drawing.
class NamedSpeaker : public TextSpeaker {
public:
    std::int32_t getCharacterId(const CharWork& c) const override { return c.getId(); }
    const char* getDisplayName(const CharWork&) const override { return displayName.c_str(); }
    std::int32_t getColourCode(const CharWork&) const override { return colourCode; }
    void endTalking(CharWork&, bool) override { ++endTalks; }
    void clearTalkingMark(CharWork&) override { ++cleared; }
    std::string displayName = "Aster";
    std::int32_t colourCode = -1;
    int endTalks = 0;
    int cleared = 0;
};

// Builds the printable ASCII range as half-width glyphs, plus one full-width glyph and the empty
// full-width space. The full-width glyph, 40 high with an offset of 4, is what the minimum height
// of a window with a face is compared with.
std::vector<ItfTool::Glyph> windowGlyphs() {
    std::vector<ItfTool::Glyph> glyphs;
    for (std::uint32_t c = 0x20; c <= 0x7E; ++c) {
        glyphs.push_back(FontTest::glyph(c, 20, 30, 10, 2, 24, FontTest::kHalf));
    }
    glyphs.push_back(FontTest::glyph(0x3042, 40, 40, 4, 4, 48));
    glyphs.push_back(FontTest::glyph(0x3000, 0, 0, 0, 0, 48));
    return glyphs;
}

class TextWindowTest : public ::testing::Test {
protected:
    // The order matters: the manager is set up first, then the font is loaded, then selected.
    // Index 0 is asserted because later tests pick fonts by number. The placement block is global
    // and one test leaves a size in it, so it is reset here.
    void SetUp() override {
        FontMgr& fonts = m_app.getFontMgr();
        ASSERT_TRUE(fonts.init(m_files.sjisTable().c_str(), nullptr, 2, 4, 0));
        ASSERT_EQ(fonts.loadFont(m_files.font("window_48.itf", 48, windowGlyphs()).c_str()), 0);
        (void)fonts.selectFont(0);
        m_app.setTextSpeaker(&m_speaker);
        getWindowPlacementBlock() = WindowPlacementBlock();
    }
    void TearDown() override {
        m_app.setTextSpeaker(nullptr);
        m_app.getFontMgr().terminate(true);
    }
    // Declared first and so destroyed last, which keeps the font files in place for as long as the
    // application exists.
    FontTest::Files m_files;
    KX3App m_app;
    NamedSpeaker m_speaker;
};

TEST_F(TextWindowTest, TheOwnTextKeeps1599BytesAndCutsLongerOnes) {
    TextWindow window;
    const std::string exact(1599, 'a');
    window.setText(exact.c_str());
    EXPECT_EQ(std::string(window.text), exact);
    // At 1603 bytes the last four are dropped; 1599 plus the terminator is what fits.
    const std::string longer = std::string(1599, 'b') + "cdef";
    window.setText(longer.c_str());
    EXPECT_EQ(std::string(window.text), std::string(1599, 'b'));
    // With true the text is copied into the window and cut like any other, and no reference is
    // kept. With false the window just points at the caller's string, which must then outlive its
    // use.
    window.setTextRef(longer.c_str(), true);
    EXPECT_EQ(std::string(window.text).size(), 1599u);
    EXPECT_EQ(window.textRef, nullptr);
    window.setTextRef("outside", false);
    EXPECT_STREQ(window.getShownText(), "outside");
    window.setTextFormat("%d items", 12);
    EXPECT_STREQ(window.text, "12 items");
}

TEST_F(TextWindowTest, AControlCodeCutAtTheEndReadsZerosNotTheLastText) {
    TextWindow window;
    DrawList list = nullptr;
    ASSERT_TRUE(window.create(&list));
    // Fills the buffer to the end, so anything the next, shorter text does not clear would show up
    // as '#'.
    window.setText(std::string(1599, '#').c_str());
    // Code 17 wants four payload bytes; the new text ends after one.
    window.setText("ab\x11x");
    // The new text takes indices 0 to 3 and its terminator index 4. Zeros from 5 on mean that a
    // payload read past the end finds nothing of the old text.
    for (std::size_t n = 5; n < TextWindow::kTextCapacity; ++n) {
        ASSERT_EQ(window.text[n], '\0') << n;
    }
    // The control code sits in the last usable byte, index 1598, so its four payload bytes would
    // run past the buffer.
    const std::string cut = std::string(1598, 'a') + "\x11";
    window.setText(cut.c_str());
    (void)window.Window::open(0.0f);
    window.resetTyping();
    for (int n = 0; n < 4; ++n) {
        // The third step is 1000 s long to push the typing to the very end of the text, where the
        // cut code waits.
        window.update(n == 2 ? 1000.0f : 0.5f);
        EXPECT_LE(window.pageEnd, static_cast<std::int64_t>(TextWindow::kTextCapacity)) << "inside the buffer";
    }
    // Sizing walks the same text and has to stop at the cut code too. A width above the minimum of
    // 384 shows that the letters were measured.
    window.calcSize();
    EXPECT_GT(window.m_width, 384.0f);
    window.release();
}

TEST_F(TextWindowTest, SettingTextStopsTheTypingAndTheFlagChoosesTheTextMode) {
    TextWindow window;
    window.progress = 5.0f;
    window.speed = 3.0f;
    window.m_waitTime = 1.0f;
    window.talkTime = 2.0f;
    window.setText("abc");
    EXPECT_EQ(window.progress, 0.0f);
    EXPECT_EQ(window.speed, 1.0f);
    EXPECT_EQ(window.m_waitTime, 0.0f);
    EXPECT_EQ(window.talkTime, 0.0f);
    EXPECT_EQ(window.textMode, 0u);
    // The flag is looked up when the text is set, so setText has to run again before textMode
    // changes.
    m_app.setFlag(815);
    window.m_flags |= Window::kPopup;
    window.speed = 2.0f;
    window.setText("abc");
    EXPECT_EQ(window.textMode, 1u);
    EXPECT_EQ(window.speed, 2.0f) << "a popup keeps its speed";
}

TEST_F(TextWindowTest, TypingAdvancesOnlyOnceStarted) {
    TextWindow window;
    DrawList list = nullptr;
    ASSERT_TRUE(window.create(&list));
    window.setText("hello there");
    (void)window.Window::open(0.0f);
    // The base class open was called above because TextWindow::open shows the whole text at once,
    // which would leave no typing to observe.
    window.update(0.0f);
    for (int n = 0; n < 10; ++n) {
        window.update(0.1f);
    }
    EXPECT_EQ(window.progress, 0.0f) << "progress 0 is stopped";
    window.resetTyping();
    EXPECT_EQ(window.progress, TextWindow::kTypingStart);
    window.update(0.1f);
    // The start value is 0.01, just above the 0 that means stopped, so 0.1 s at speed 1 gives
    // 0.11. At speed 2 the next step adds 0.2 and gives 0.31.
    EXPECT_NEAR(window.progress, 0.11f, 1e-5f);
    window.speed = 2.0f;
    window.update(0.1f);
    EXPECT_NEAR(window.progress, 0.31f, 1e-5f);
    // The wait of 0.15 s is longer than the 0.1 s step, so the step is used up by waiting and the
    // progress stays.
    window.m_waitTime = 0.15f;
    window.update(0.1f);
    EXPECT_NEAR(window.progress, 0.31f, 1e-5f) << "a wait tag holds the typing";
    window.release();
}

TEST_F(TextWindowTest, OpeningShowsTheWholeTextAndThePopupOpeningTypes) {
    TextWindow window;
    window.setText("abc");
    (void)window.open(0.0f);
    EXPECT_EQ(window.progress, TextWindow::kWholeText);
    EXPECT_EQ(window.alpha.duration, Window::kFadeTime) << "the fade time argument is not used";
    EXPECT_TRUE(window.m_flags & Window::kTalkWindow);
    TextWindow popup;
    // A leftover voice sync from an earlier line is set on purpose; openPopup must clear it.
    popup.voiceSync = 1;
    popup.openPopup(0.0f);
    EXPECT_EQ(popup.progress, TextWindow::kTypingStart);
    EXPECT_EQ(popup.voiceSync, 0u);
    EXPECT_EQ(popup.alpha.current, 1.0f);
}

TEST_F(TextWindowTest, SizingHasAMinimumAndAFaceWidens) {
    TextWindow window;
    window.setText("");
    // With margins of zero the sizes below come from the text and the minimums alone.
    window.setOrigin(0.0f, 0.0f, 0.0f, 0.0f);
    window.calcSize();
    EXPECT_EQ(window.m_width, 384.0f);
    EXPECT_EQ(window.m_height, 24.0f);
    window.faceShown = 1;
    window.calcSize();
    // The face adds 264 to the minimum width: 384 + 264 = 648.
    EXPECT_EQ(window.m_width, 648.0f) << "a face without a name plate";
    EXPECT_GE(window.m_height, 2.0f * (40.0f + 4.0f)) << "two lines of the font's full-width glyph";
    window.faceShown = 0;
    const std::string wide(30, 'W');
    window.setText(wide.c_str());
    window.calcSize();
    std::int32_t measured = 0;
    (void)m_app.getTextSize(wide.c_str(), 42.0f, 0, &measured, nullptr);
    EXPECT_GT(measured, 384);
    EXPECT_EQ(window.m_width, static_cast<float>(measured)) << "the measured text, no margins";
    window.setOrigin(10.0f, 20.0f, 30.0f, 40.0f);
    window.calcSize();
    // The width grows by 40, the first and third margin together (10 + 30).
    EXPECT_EQ(window.m_width, static_cast<float>(measured) + 40.0f);
    // A size in the placement block replaces the computed one in both directions, whatever the
    // text needs.
    getWindowPlacementBlock().width = 500;
    getWindowPlacementBlock().height = 90;
    window.calcSize();
    EXPECT_EQ(window.m_width, 500.0f);
    EXPECT_EQ(window.m_height, 90.0f);
}

// A window with a font of its own measures in it whatever font a menu left
// current, and leaves that one current; without one (-1) or with one not
// loaded it measures in the current font.
TEST_F(TextWindowTest, AWindowsFontMeasuresItsTextAndTheCurrentFontStays) {
    // The second font covers the same characters with glyphs twice as wide, so a width tells which
    // font was used for measuring.
    std::vector<ItfTool::Glyph> wide;
    for (std::uint32_t c = 0x20; c <= 0x7E; ++c) {
        wide.push_back(FontTest::glyph(c, 40, 30, 10, 2, 44, FontTest::kHalf));
    }
    FontMgr& fonts = m_app.getFontMgr();
    ASSERT_EQ(fonts.loadFont(m_files.font("menu_48.itf", 48, wide).c_str()), 1);
    const std::string line(20, 'a');
    TextWindow window;
    window.setText(line.c_str());
    window.setOrigin(0.0f, 0.0f, 0.0f, 0.0f);
    window.layoutText();
    const float own = window.m_width;
    (void)fonts.selectFont(1);
    window.layoutText();
    const float menu = window.m_width;
    ASSERT_GT(menu, own + 300.0f) << "the menu font is wider";
    struct Case {
        std::int32_t font;
        float width;
    };
    // Font 0 measures in the window's own font although font 1 is current. Both -1 and 7, which is
    // not loaded, fall back to the current one.
    for (const Case& c : {Case{0, own}, Case{-1, menu}, Case{7, menu}}) {
        window.font = c.font;
        window.calcSize();
        // calcSize applies the minimum width of 384, which the width taken from layoutText may lie
        // below.
        EXPECT_EQ(window.m_width, std::max(384.0f, c.width)) << c.font;
        EXPECT_EQ(fonts.getCurrentFont(), 1) << c.font;
    }
    (void)fonts.selectFont(0);
}

// One window state and whether the script may go on: a text length in units, an optional voice
// with its end time, and the time the text has been up.
struct AdvanceCase {
    std::int32_t units;
    bool voiceSync;
    float voiceEnd;
    float talkTime;
    bool due;
};

TEST_F(TextWindowTest, AutoAdvanceWaitsByTheUnitsOrTheVoice) {
    // Without a voice, 60 units are due at about 4.2 s and 10 units at about 1.8 s; 0 units do not
    // advance even after 10 s. With a voice its end counts, 2.5 s here, but no earlier than 1.8 s,
    // as the voice of 0.6 s shows.
    const AdvanceCase cases[] = {
        {60, false, 0.0f, 4.19f, false}, {60, false, 0.0f, 4.21f, true}, {10, false, 0.0f, 1.79f, false},
        {10, false, 0.0f, 1.81f, true},  {0, false, 0.0f, 10.0f, false}, {60, true, 2.5f, 2.49f, false},
        {60, true, 2.5f, 2.5f, true},    {60, true, 0.6f, 1.79f, false}, {60, true, 0.6f, 1.8f, true},
    };
    for (const AdvanceCase& c : cases) {
        SCOPED_TRACE(c.units * 100 + static_cast<int>(c.talkTime * 100));
        TextWindow window;
        (void)window.open(0.0f);
        window.setAutoUnits(c.units);
        window.voiceSync = c.voiceSync ? 1 : 0;
        window.voiceEnd = c.voiceEnd;
        // The time is written directly instead of being built up by updates, which allows values
        // right beside the limit.
        window.talkTime = c.talkTime;
        EXPECT_EQ(window.isAutoAdvanceDue(), c.due);
    }
    TextWindow hidden;
    EXPECT_TRUE(hidden.isAutoAdvanceDue()) << "a window that is not shown never holds the script";
    TextWindow typing;
    (void)typing.open(0.0f);
    // Undoes the whole text that open had shown. The 100 s are far beyond the 1.8 s for 10 units,
    // so the unfinished typing alone holds the window back.
    typing.resetTyping();
    typing.setAutoUnits(10);
    typing.talkTime = 100.0f;
    EXPECT_FALSE(typing.isAutoAdvanceDue()) << "still typing";
}

TEST_F(TextWindowTest, TheSpeakerGivesTheNameAndReleaseLetsGoOfIt) {
    CharWork character(7);
    TextWindow window;
    // The window keeps 47 characters of a name, so the 60 here are cut.
    m_speaker.displayName = std::string(60, 'N');
    window.setSpeaker(&character);
    EXPECT_EQ(std::string(window.name), std::string(47, 'N'));
    window.faceSlot = 1;
    window.faceShown = 1;
    // The slot is entered by hand on both sides, in the window and in the application, so release
    // has something to give back.
    m_app.setPopupFaceSlot(1, 7);
    window.showWholeText();
    EXPECT_EQ(m_speaker.endTalks, 1);
    window.release();
    EXPECT_EQ(window.speaker, nullptr);
    EXPECT_EQ(window.faceSlot, -1);
    EXPECT_EQ(window.faceShown, 0);
    EXPECT_EQ(m_app.getPopupFaceSlot(1), -1) << "the face slot is given back";
    EXPECT_EQ(m_speaker.cleared, 1);
}

TEST_F(TextWindowTest, TheNamePlateFitsTheName) {
    NameWindow plate;
    plate.layout(nullptr, 0.0f, 0.0f, "Aster", 0);
    EXPECT_EQ(plate.m_height, 48.0f);
    std::int32_t nameWidth = 0;
    (void)m_app.getFontMgr().measureText("Aster", 42.0f, &nameWidth, nullptr, nullptr, 1.0f);
    EXPECT_GT(nameWidth, 0);
    // The plate adds a fixed 96 to the measured name.
    EXPECT_EQ(plate.m_width, static_cast<float>(nameWidth) + 96.0f);
    EXPECT_EQ(plate.barU, 624.0f);
    EXPECT_EQ(plate.barV, 48.0f);
    plate.layout(nullptr, 0.0f, 0.0f, "Aster", 11);
    EXPECT_EQ(plate.barV, 976.0f);
    EXPECT_EQ(plate.barU, 0.0f);
    // Kind 5 does not set the bar origin, so the plate still has the values from kind 11 before
    // it. The result depends on the order of these layout calls.
    plate.layout(nullptr, 0.0f, 0.0f, "Aster", 5);
    EXPECT_EQ(plate.barV, 976.0f) << "other kinds keep the origin";
}

// The outlines the drawer is handed while windows draw their text.
class OutlineApp : public KX3App {
public:
    // Stands in for the real text drawing: it notes the text and outline colour it was handed and
    // draws nothing.
    std::int32_t drawPlainTextColor(float, float, const char* text, const float[4], float, float, float, float,
                                    const float*, std::uint32_t outline, std::int32_t) override {
        outlines.push_back({text, outline});
        return 0;
    }
    std::vector<std::pair<std::string, std::uint32_t>> outlines;
};

TEST(TextWindowOutline, StyleThirteenAndFlag806DrawTheTextOutlinedInBlack) {
    FontTest::Files files;
    OutlineApp app;
    FontMgr& fonts = app.getFontMgr();
    ASSERT_TRUE(fonts.init(files.sjisTable().c_str(), nullptr, 1, 4, 0));
    ASSERT_EQ(fonts.loadFont(files.font("outline_48.itf", 48, windowGlyphs()).c_str()), 0);
    (void)fonts.selectFont(0);
    // A colour that is neither black nor plain, so it shows whether the application's own outline
    // was used, replaced or restored.
    app.textOutlineColor = 0xff123456u;
    struct Case {
        std::uint8_t style;
        bool flag806;
        std::uint32_t outline;
    };
    // The flag is set on the shared application and not cleared again, so the case that needs it
    // has to come last.
    for (const Case& c : {Case{0, false, 0xff123456u}, Case{13, false, 0xff000000u}, Case{0, true, 0xff000000u}}) {
        SCOPED_TRACE(static_cast<int>(c.style));
        if (c.flag806) {
            app.setFlag(806);
        }
        TextWindow window;
        window.setText("ok");
        (void)window.open(0.0f);
        window.update(0.0f);
        window.style = c.style;
        // Drops what was recorded before, so the first entry belongs to the render call below.
        app.outlines.clear();
        window.render();
        ASSERT_FALSE(app.outlines.empty());
        EXPECT_EQ(app.outlines[0].first, "ok");
        EXPECT_EQ(app.outlines[0].second, c.outline);
        EXPECT_EQ(app.textOutlineColor, 0xff123456u) << "the application's outline comes back";
    }
    // Fonts are shut down while the application and the files are still alive.
    fonts.terminate(true);
}

}  // namespace
