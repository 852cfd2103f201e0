// The stage shooter's windows: their size from the measured cells, the
// cursor only with several rows, option cells coloured by the selection,
// open and close that change nothing twice, the help topics by flags, the
// help pages and the pattern's scroll; the pause menu's rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/d3d11/texture_d3d11.h"
#include "game/app/kx3_app.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_wave.h"
#include "tests/game/minigames/mg16/mg16_fixture.h"

namespace {

using namespace Mg16Test;
using Zizuz::Math::Vector2;
using Zizuz::Math::Vector4;

// Builds a window on a bare root node with two texture objects whose sizes are set by hand, so
// that layout can be computed from numbers alone. The tests add rows, open the window, call update
// and read its public fields; player input is replaced by writing those fields directly. Layout is
// done by open, so rows go in before it, while the cursor line, the cell colours and the scroll
// are read after an update. The root goes before the base fixture is torn down.
class Mg16Windows : public Mg16Game {
protected:
    void SetUp() override {
        Mg16Game::SetUp();
        m_pattern->m_width = m_pattern->m_height = 128;
        m_frames->m_width = m_frames->m_height = 2048;
        root = UIItem::createNode(nullptr, 0.0f, 0.0f, 1.0f);
        window.build(root, m_frames.get(), m_pattern.get());
    }
    void TearDown() override {
        delete root;
        Mg16Game::TearDown();
    }
    // Expected sizes come from the application's own text measuring, so they follow the font
    // instead of fixed numbers. The width is capped at 640, the height is not: a text 700 wide
    // counts as 640.
    Vector2 measured(const char* text, float size = 42.0f) {
        float w = 0.0f;
        float h = 0.0f;
        m_app.measureText(text, size, 0, &w, &h);
        return Vector2(std::min(w, 640.0f), h);
    }
    // Replaces all rows and numbers them from 1 in list order, so {{quit}, {retry}} gets the
    // values 1 and 2. The same selected index goes to every row. The window is not opened here.
    void rows(std::initializer_list<std::vector<const char*>> cells, std::int32_t selected = 0) {
        window.clear();
        std::int32_t value = 1;
        for (const std::vector<const char*>& row : cells) {
            window.addRow(value++, row.data(), static_cast<std::uint32_t>(row.size()), selected);
        }
    }
    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_pattern = std::make_unique<Zizuz::PRendering::PTexture2D>();
    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_frames = std::make_unique<Zizuz::PRendering::PTexture2D>();
    UIItem* root = nullptr;
    Mg16::UIItem_MG16Window window;
};

TEST_F(Mg16Windows, TheSizeComesFromTheMeasuredCellsAndTheCursorFromSeveralRows) {
    const char* retry = "Retry the stage";
    const char* quit = "Quit";
    rows({{retry}});
    window.open(0.0f, 216.0f, false);
    EXPECT_FALSE(window.hasCursor);
    EXPECT_FLOAT_EQ(window.width, 152.0f + measured(retry).getX());
    EXPECT_FLOAT_EQ(window.height, measured(retry).getY() + 52.0f);
    EXPECT_FLOAT_EQ(window.getPosition().getY(), 216.0f);
    EXPECT_EQ(window.list.m_flags & Window::kActive, 0u) << "one row takes no input";
    window.close();
    rows({{quit}, {retry}});
    window.open(0.0f, 0.0f, true);
    EXPECT_TRUE(window.hasCursor);
    EXPECT_FLOAT_EQ(window.width, 120.0f + measured(retry).getX()) << "the widest first cell";
    // Two lines of text, the 52 that a single row has as well, and 4 more for the second row: with
    // a text height of 50 this makes 156.
    EXPECT_FLOAT_EQ(window.height, 2.0f * window.textHeight + 52.0f + 4.0f);
    EXPECT_FLOAT_EQ(window.getSize().getX(), window.width);
    EXPECT_FLOAT_EQ(window.getOffset().getX(), -window.width / 2.0f) << "centred on its place";
    EXPECT_FLOAT_EQ(window.highlightLine->getTargetWidth(), window.width - 28.0f);
    // The cursor row carries the line and the arrow.
    (void)window.update(0.0f);
    const float step = window.rowGap + window.textHeight;
    EXPECT_FLOAT_EQ(window.highlightLine->getPosition().getY(), 22.0f);
    // Writing the row directly takes the place of a key press. The update of zero seconds shows
    // that the line and arrow jump to the new row and need no time to get there.
    window.list.cursorRow = 1;
    (void)window.update(0.0f);
    EXPECT_FLOAT_EQ(window.highlightLine->getPosition().getY(), 22.0f + step);
    EXPECT_FLOAT_EQ(window.cursorArrow->getPosition().getY(), 22.0f + step - 31.0f);
    // Three columns: room for the other columns, twice (as laid out).
    rows({{"Homing", "Off", "On"}});
    window.close();
    window.open(0.0f, 0.0f, false);
    const float other = std::max(measured("Off").getX(), measured("On").getX());
    // The widest option counts three times and the column gap of 64 twice. With a label 100 wide
    // and options of at most 40 this is 152 + 100 + 64 + 40 + 80 + 64 = 500.
    EXPECT_FLOAT_EQ(window.width, 152.0f + measured("Homing").getX() + 64.0f + other + 2.0f * other + 64.0f);
}

TEST_F(Mg16Windows, OptionCellsTakeTheirColourFromTheSelection) {
    // The selected index counts options, not cells: cell 0 is the label, so option 1 is cell 2,
    // "On".
    rows({{"Homing", "Off", "On"}, {"Leave"}}, 1);
    window.open(0.0f, 0.0f, false);
    EXPECT_TRUE(window.hasChoices);
    ASSERT_TRUE(window.update(0.1f));
    const Mg16::UIItem_MG16Window::Row& row = *window.rows[0];
    const Vector4 second = row.cells[1]->getColorValue().current;
    const Vector4 third = row.cells[2]->getColorValue().current;
    EXPECT_FLOAT_EQ(third.getX(), 1.0f) << "the chosen option";
    EXPECT_FLOAT_EQ(third.getY(), 1.0f);
    EXPECT_FLOAT_EQ(second.getX(), 0.65f);
    EXPECT_FLOAT_EQ(second.getY(), 0.4f);
    EXPECT_FLOAT_EQ(second.getZ(), 0.5f);
    EXPECT_FLOAT_EQ(row.cells[0]->getColorValue().current.getY(), 1.0f) << "the label keeps its colour";
    // Cells stand after the cursor's room, a column apart.
    EXPECT_FLOAT_EQ(row.cells[0]->getPosition().getX(), 60.0f);
    // With a first column 100 wide the second cell starts at 60 + 100 + 64 = 224.
    EXPECT_FLOAT_EQ(row.cells[1]->getPosition().getX(), 60.0f + window.firstColumnWidth + 64.0f);
    // Without a pattern a window neither updates nor draws.
    Mg16::UIItem_MG16Window bare;
    bare.build(root, m_frames.get(), nullptr);
    EXPECT_FALSE(bare.update(0.1f));
}

TEST_F(Mg16Windows, OpenAndCloseChangeNothingTwiceAndAnEmptyWindowStaysClosed) {
    window.clear();
    window.open(0.0f, 0.0f, false);
    EXPECT_FALSE(window.isOpen());
    EXPECT_FLOAT_EQ(window.fade.target, 0.0f) << "no rows: stays closed";
    rows({{"Quit"}, {"Return"}});
    window.open(10.0f, 20.0f, true);
    // Thirty frames of a sixtieth are half a second, enough for the fade to reach 1. The checks
    // below depend on that, as it is the full fade that makes open do nothing.
    for (int n = 0; n < 30; ++n) {
        (void)window.update(1.0f / 60.0f);
    }
    ASSERT_FLOAT_EQ(window.fade.current, 1.0f);
    const float width = window.width;
    // The longer row would widen the window if open laid it out again. An unchanged width and an x
    // still at 10 instead of 300 show that the whole call was skipped.
    window.addRow(3, std::vector<const char*>{"A much longer row than the others"}.data(), 1, 0);
    window.open(300.0f, 300.0f, false);
    EXPECT_FLOAT_EQ(window.width, width) << "a fully open window is left alone";
    EXPECT_FLOAT_EQ(window.getPosition().getX(), 10.0f);
    window.close();
    EXPECT_FALSE(window.isOpen());
    EXPECT_FLOAT_EQ(window.fade.target, 0.0f);
    window.close();
    EXPECT_FALSE(window.isOpen());
}

TEST_F(Mg16Windows, ThePatternScrollsTwentyTexelsASecondWhateverTheSize) {
    for (const char* text : {"A", "A far wider text than the first one"}) {
        SCOPED_TRACE(text);
        rows({{text}});
        window.close();
        window.open(0.0f, 0.0f, false);
        // The scroll is compared as a difference, so the value left by the first text does not
        // matter to the second.
        const float before = window.scroll;
        (void)window.update(0.5f);
        EXPECT_FLOAT_EQ(window.scroll - before, 10.0f);
        const Vector4 uv = window.pattern->getImageUv(0);
        EXPECT_FLOAT_EQ(uv.getY(), window.scroll);
        EXPECT_FLOAT_EQ(uv.getZ(), 1.25f * window.getSize().getX());
        // The lower edge moves with the scroll, so the visible span stays the same: a height of
        // 100 and a scroll of 10 give 10 to 135.
        EXPECT_FLOAT_EQ(uv.getW() - uv.getY(), 1.25f * window.getSize().getY());
    }
}

TEST_F(Mg16Windows, HelpTopicsFollowTheirFlagsAndPagesLoadOnce) {
    Mg16::UIItem_MG16WindowHelp help;
    help.build(root, m_frames.get(), m_pattern.get());
    // Reads the entry values in list order, so the comparisons below check the order of the topics
    // as well as their presence.
    const auto values = [&help]() {
        std::vector<std::int64_t> out;
        for (std::int32_t n = 0; n < help.list.getCount(); ++n) {
            out.push_back(help.list.getEntry(n)->value);
        }
        return out;
    };
    help.open(-547.2f, 0.0f, true);
    EXPECT_EQ(values(), (std::vector<std::int64_t>{1, 99})) << "1535 and the leave row 1485";
    help.close();
    // The new topic 3 lands between 1 and 99: a flag inserts its topic in place and the leave row
    // stays last.
    m_app.setFlag(28015);
    help.open(0.0f, 0.0f, true);
    EXPECT_EQ(values(), (std::vector<std::int64_t>{1, 3, 99}));
    help.close();
    // Flag 28015 is still set from the step before, so this list is the one for both flags
    // together. It is rebuilt by open, which is why the help is closed and opened again after a
    // flag changes.
    m_app.setFlag(27997);
    help.open(0.0f, 0.0f, true);
    EXPECT_EQ(values().size(), 15u) << "every topic";
    // Pages by kind; the current one loads nothing, one without a page
    // clears the picture and the guide.
    help.setPage(3, false);
    EXPECT_EQ(help.page, 3u);
    EXPECT_STREQ(help.guideName, "I_VIS_3202_01");
    // The entry is remembered as a pointer, so an equal pointer after the repeated call shows that
    // the page was kept.
    TextureEntry* loaded = help.pageTexture;
    help.setPage(3, false);
    EXPECT_EQ(help.pageTexture, loaded) << "the same entry, nothing reloaded";
    // Topic 5 has no page. The page number falls back to 0, and the picture must let go of its
    // entry as well, or it would go on showing page 3.
    help.setPage(5, false);
    EXPECT_EQ(help.page, 0u);
    EXPECT_EQ(help.pageTexture, nullptr);
    EXPECT_STREQ(help.guideName, "");
    EXPECT_EQ(help.pagePicture->textureEntry, nullptr);
    // The caller supplies the storage for the name. The number in the name is not the topic
    // number, as topics 2 and 25 show, and an unknown topic gives null instead of an empty name.
    char buffer[26];
    EXPECT_STREQ(Mg16::UIItem_MG16WindowHelp::pageName(2, buffer, sizeof buffer), "I_VIS_3202_14");
    EXPECT_STREQ(Mg16::UIItem_MG16WindowHelp::pageName(25, buffer, sizeof buffer), "I_VIS_3202_12");
    EXPECT_EQ(Mg16::UIItem_MG16WindowHelp::pageName(99, buffer, sizeof buffer), nullptr);
    // The test deletes these three itself, after the last check that reads them and while the help
    // object still exists.
    delete help.dimmer;
    delete help.pagePicture;
    delete help.backdropPicture;
}

TEST_F(Mg16Windows, ThePauseMenuListsItsRowsInOrder) {
    Mg16::UIMgrFront& front = *game().uiFront;
    // The argument picks the window: the menu rows are read from window 0, the yes/no rows from
    // window 2.
    const auto values = [&front](std::uint32_t w) {
        std::vector<std::int64_t> out;
        for (std::int32_t n = 0; n < front.windows[w]->list.getCount(); ++n) {
            out.push_back(front.windows[w]->list.getEntry(n)->value);
        }
        return out;
    };
    front.openMenu(Mg16::UIMgrFront::kPause, 0);
    // The rows depend on the two arguments as well as on the menu kind passed to openMenu, which
    // therefore comes first.
    front.buildMenu(true, true);
    EXPECT_EQ(values(0), (std::vector<std::int64_t>{3, 4, 1, 2}));
    EXPECT_TRUE(front.windows[0]->openFlag);
    front.closeMenu();
    front.openMenu(3, 0);
    front.buildMenu(false, false);
    EXPECT_EQ(values(0), (std::vector<std::int64_t>{2})) << "game over without a retry";
    front.showYesNo();
    EXPECT_EQ(values(2), (std::vector<std::int64_t>{1, 2}));
    // The yes/no window's decision reaches the flow's answer.
    front.windows[2]->list.result = 0;
    front.updateFrame(0.0f, game().play, false);
    EXPECT_EQ(front.yesNoAnswer(), 1);
    front.closeMenu();
}

TEST(Mg16WaveSprite, StartsStillWithItsCurveAndPingPong) {
    // No sprite or wave values are given, so every check below reads what the constructor left.
    UIItem_WaveSprite wave;
    EXPECT_EQ(wave.getSprite(), nullptr);
    EXPECT_FLOAT_EQ(wave.waveTime, 0.0f);
    EXPECT_FLOAT_EQ(wave.amplitudeX + wave.amplitudeY + wave.period + wave.waveOffsetX + wave.waveOffsetY, 0.0f);
    EXPECT_EQ(wave.rotateWithItem, 1);
    EXPECT_EQ(wave.pingPong, 1);
    EXPECT_EQ(wave.curve, 3);
}

}  // namespace
