// The battle's help bar on the demo's strip row: entries shown left to
// right 16 apart on a strip sized to them, the refusals of hints without a
// button, the link and member-change layouts, texts set directly or by id,
// the dimmed entries and a hidden bar.
#include <gtest/gtest.h>

#include <string>

#include "game/battle/hud/battle_help.h"
#include "game/draw/font_mgr.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_text.h"
#include "tests/game/battle/hud/status_hud_fixture.h"
#include "tests/game/draw/font_test_files.h"

namespace {

// Builds a BattleHelp in each test and checks which entries are shown, where they stand and how
// wide the strip becomes. The fixture loads a font that measures, because the entries are placed
// by the widths of their texts, and it supplies hint texts of differing lengths. Showing or hiding
// an entry lays the bar out again at once, so positions and the strip's target width are read
// straight after the call. Brightness reaches the text's colour through update(), and render() is
// judged by the calls left in the recorder.
class HelpBar : public StatusHudTest::StatusHudTest {
protected:
    void SetUp() override {
        StatusHudTest::StatusHudTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // The font has to be selected before a test builds its bar: without measured widths the
        // sums for the strip and the entries would have nothing to add.
        FontMgr& fonts = m_app->getFontMgr();
        ASSERT_TRUE(fonts.init(m_files.sjisTable().c_str(), nullptr, 1, 1, 0));
        ASSERT_EQ(fonts.loadFont(m_files.testFont().c_str()), 0);
        (void)fonts.selectFont(0);
    }
    void TearDown() override {
        // Ended before the base tear-down, while m_app is still there to give its font manager.
        m_app->getFontMgr().terminate(true);
        StatusHudTest::StatusHudTest::TearDown();
    }
    // The hints in the test font's letters, each its own width.
    std::vector<std::pair<int, std::string>> texts() const override {
        std::vector<std::pair<int, std::string>> out = ResultPanelTest::texts();
        // Text 1082 becomes "AAW" (1082 - 1080 = 2 letters A) and 1085 "AAAAAW", which are the
        // texts entries 0 and 3 show.
        for (int id = 1082; id <= 1095; ++id) {
            out.push_back({id, std::string(static_cast<std::size_t>(id - 1080), 'A') + "W"});
        }
        return out;
    }
    FontTest::Files m_files;
    // Reads the target and not the current position, so a placement can be checked without running
    // frames.
    static float x(const UIItem* item) { return item->getPositionValue().target.getX(); }
};

TEST_F(HelpBar, EntriesLineUpSixteenApartOnAStripOfTheirWidthsAndCaps) {
    BattleHelp help(nullptr, m_table.get(), m_ui.get());
    ASSERT_NE(help.strip, nullptr);
    EXPECT_FLOAT_EQ(help.getPosition().getX(), 1480.0f) << "at row 10370's place";
    const float cap = help.strip->leftWidth;
    EXPECT_FLOAT_EQ(cap, 8.0f);
    // Entry 3 is shown before entry 0 on purpose: the places must follow the entry numbers and not
    // the order of the calls.
    help.showEntry(3);
    help.showEntry(0);
    EXPECT_STREQ(help.entryText(0), "AAW");
    EXPECT_STREQ(help.entryText(3), "AAAAAW");
    const float w0 = help.entries[0]->getSize().getX();
    const float w3 = help.entries[3]->getSize().getX();
    ASSERT_GT(w0, 0.0f);
    EXPECT_FLOAT_EQ(x(help.entries[0]), cap / 2.0f) << "entry 0 first, whatever the order shown";
    // With a cap of 8, entry 0 starts at 4 and entry 3 at 4 + w0 + 16, while the strip is 16 + w0
    // + w3 wide.
    EXPECT_FLOAT_EQ(x(help.entries[3]), cap / 2.0f + w0 + 16.0f);
    EXPECT_FLOAT_EQ(help.entries[3]->getPositionValue().target.getY(), 0.2f * 24.0f);
    EXPECT_FLOAT_EQ(help.strip->getTargetWidth(), 2.0f * cap + w0 + w3) << "the gaps are not counted";
    EXPECT_FLOAT_EQ(help.strip->getColorValue().current.getW(), 1.0f);
    EXPECT_FLOAT_EQ(help.entries[0]->getColorValue().current.getW(), 1.0f);
    help.hideEntry(0);
    EXPECT_FALSE(help.isEntryShown(0));
    EXPECT_FLOAT_EQ(help.entries[0]->getColorValue().current.getW(), 0.0f);
    // Entry 3 moves up into the place entry 0 left, at 4, and the strip loses w0.
    EXPECT_FLOAT_EQ(x(help.entries[3]), cap / 2.0f);
    EXPECT_FLOAT_EQ(help.strip->getTargetWidth(), 2.0f * cap + w3);
    help.hideEntry(3);
    EXPECT_FLOAT_EQ(help.strip->getColorValue().current.getW(), 0.0f) << "nothing shown: the strip goes";
}

TEST_F(HelpBar, HintsWithoutTheirButtonAreRefused) {
    // Static, so the lambda below can read it without a capture.
    static std::int32_t unbound = -1;
    BattleHelp help(nullptr, m_table.get(), m_ui.get());
    help.actionButton = [](std::int32_t action) { return action == unbound ? BattleHelp::kNoPadButton : 3; };
    const struct {
        std::int32_t unboundAction;
        std::uint32_t entry;
        bool shown;
    } cases[] = {
        {7, 1, false}, {7, 2, false}, {7, 7, true}, {8, 7, false}, {8, 1, true}, {7, 0, true}, {-1, 1, true},
    };
    // Entries 1 and 2 depend on action 7 and entry 7 on action 8; entry 0 is shown even without
    // action 7.
    for (const auto& c : cases) {
        unbound = c.unboundAction;
        // Starts each case from an empty bar, so the shown state comes from this showEntry() and
        // not from the case before.
        help.hideAll();
        help.showEntry(c.entry);
        EXPECT_EQ(help.isEntryShown(c.entry), c.shown) << "entry " << c.entry << " without action "
                                                       << c.unboundAction;
    }
    // Numbers past the last entry, 12, are accepted and change nothing.
    help.showEntry(13);
    help.hideEntry(40);
    EXPECT_FALSE(help.isEntryShown(13));
}

TEST_F(HelpBar, TheLinkAndMemberChangeLayoutsCentreTheirTwoHints) {
    BattleHelp help(nullptr, m_table.get(), m_ui.get());
    // Shown first so that the change of layout has something to hide.
    help.showEntry(0);
    help.setLayout(1);
    EXPECT_FALSE(help.isEntryShown(0));
    EXPECT_TRUE(help.isEntryShown(8));
    EXPECT_TRUE(help.isEntryShown(9));
    EXPECT_FLOAT_EQ(help.entries[8]->text->lineScale, 0.5f);
    const float width = help.strip->getTargetWidth();
    // The bar is placed by its left edge: a strip 400 wide would stand at 760 to be centred on
    // 960.
    EXPECT_FLOAT_EQ(help.getPosition().getX(), 960.0f - width / 2.0f);
    EXPECT_FLOAT_EQ(help.getPosition().getY(), 972.0f);
    // The same layout again changes nothing.
    help.showEntry(5);
    help.setLayout(1);
    // A real change of layout hides entries, as it did entry 0 above; entry 5 staying shows that
    // the repeated call returned early.
    EXPECT_TRUE(help.isEntryShown(5));
    help.setLayout(2);
    EXPECT_FALSE(help.isEntryShown(8));
    EXPECT_TRUE(help.isEntryShown(10));
    EXPECT_TRUE(help.isEntryShown(11));
    help.setLayout(0);
    EXPECT_FALSE(help.isEntryShown(10));
    // Layout 0 takes the bar back to its row's place, undoing the centring.
    EXPECT_FLOAT_EQ(help.getPosition().getX(), 1480.0f);
    EXPECT_FLOAT_EQ(help.getPosition().getY(), 1000.0f);
    EXPECT_EQ(help.mode, 0);
}

TEST_F(HelpBar, TextsByHandOrByIdAndDimmedEntries) {
    BattleHelp help(nullptr, m_table.get(), m_ui.get());
    EXPECT_STREQ(help.setLineText(6, "BAB", 0), "BAB");
    EXPECT_EQ(help.entries[6]->textId, 0);
    EXPECT_STREQ(help.setLineText(6, nullptr, 0), "BAB") << "no text and no id: unchanged";
    // Without a text the id is looked up and stored; a text given by hand had left the id at 0.
    EXPECT_STREQ(help.setLineText(6, nullptr, 1090), "AAAAAAAAAAW");
    EXPECT_EQ(help.entries[6]->textId, 1090);
    const char* own = "kept";
    // Compares the pointers, not the letters: the caller gets its own string back.
    EXPECT_EQ(help.setLineText(13, own, 0), own) << "past the entries the text comes back";
    // Showing entry 6 keeps its own text (the table names none for it).
    help.showEntry(6);
    EXPECT_STREQ(help.entryText(6), "AAAAAAAAAAW");
    help.setEntryDim(12);
    EXPECT_FLOAT_EQ(help.entryBrightness(12), 1.0f) << "an entry without a text is not dimmed";
    help.setEntryDim(6);
    EXPECT_FLOAT_EQ(help.entryBrightness(6), 0.5f);
    (void)help.update(1.0f / 60.0f);
    // The brightness is 0.5 as soon as the entry is dimmed, but the text takes it over in
    // update().
    EXPECT_FLOAT_EQ(help.entries[6]->text->getColorValue().current.getX(), 0.5f);
    help.setEntryLit(6);
    (void)help.update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(help.entries[6]->text->getColorValue().current.getX(), 1.0f);
}

TEST_F(HelpBar, AHiddenBarDrawsNothingAndAMissingRowLeavesNoStrip) {
    BattleHelp help(nullptr, m_table.get(), m_ui.get());
    help.showEntry(0);
    m_recorder.calls.clear();
    help.render();
    EXPECT_EQ(calls(UIDraw::Call::kTexture).size(), 3u) << "the strip's caps and middle";
    help.hide();
    m_recorder.calls.clear();
    help.render();
    EXPECT_TRUE(m_recorder.calls.empty());
    // Without a table or a script the bar still keeps track of shown entries; the update and
    // render that follow must cope with the null strip.
    BattleHelp bare(nullptr, nullptr, nullptr);
    EXPECT_EQ(bare.strip, nullptr);
    bare.showEntry(0);
    EXPECT_TRUE(bare.isEntryShown(0));
    (void)bare.update(1.0f / 60.0f);
    bare.render();
}

}  // namespace
