// The master-quartz level-up screen: one quartz walked from its message
// through the panel's count, the arts window and its effect windows; the
// confirm lock, the quiet quartz that leaves on the first confirm, the
// level-15 achievement, the bars' crop, the bounded message text and the
// panel's two boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/battle/result/battle_result_master_quartz.h"
#include "game/battle/result/ui_btl_result_master_quartz.h"
#include "game/battle/result/ui_btl_result_master_quartz_exp.h"
#include "game/battle/result/ui_btl_result_master_quartz_window.h"
#include "game/draw/draw_object.h"
#include "game/draw/windows/text_window.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/magic_table.h"
#include "game/tables/master_quartz_table.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_sprite.h"
#include "tests/game/app/services/store_fixture.h"
#include "tests/game/battle/result/master_quartz_rows.h"
#include "tests/game/battle/result/result_panel_fixture.h"

namespace {

using N = std::int64_t;
using S = std::string;
using Screen = BattleResultMasterQuartz;
using Panel = UIBtlResult_MasterQuartz;

// Plays the level-up screen frame by frame and reads its state, its panel, its window, the sounds
// and the recorded draws. The old level and experience come from the quartz's record in the item
// area, the new ones from addEntry, so the record must be set before the panel loads. After start,
// update goes from the message to the panel, the arts window and up to three effect windows, then
// leaves and returns to kAnnounce for the next entry. When no entry is left the screen is
// finished. Confirm presses move it on, and those made during a window's lock are lost.
constexpr std::uint16_t kQuartz = ResultTest::kQuartz;

using ResultTest::quartzExp;
using Zizuz::Math::Vector4;

// The quartz of master_quartz_rows.h, worn at level 3.
class MasterQuartzScreen : public ResultTest::ResultPanelTest {
protected:
    void SetUp() override {
        ResultPanelTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it has to be
        // asked for here before the app is used.
        ASSERT_FALSE(HasFatalFailure());
        // Each file is written before the table object that reads it is constructed. The bonuses
        // and arts are then added to the finished tables.
        writeTable("t_mstqrt", ResultTest::masterQuartzRows());
        auto* table = new MasterQuartzTable();
        m_app->getTables().masterQuartz = table;
        ASSERT_TRUE(ResultTest::setQuartzBonuses(*table));
        writeTable("t_item", {ResultTest::quartzItemRow("Gem")});
        m_app->getTables().item = new ItemTable();
        auto* magic = new MagicTable();
        m_app->getTables().magic = magic;
        ASSERT_TRUE(ResultTest::addQuartzArts(*magic));
        setLevel(3, 2000);
        // The screen is created last, when the tables and the quartz's record are in place. The
        // sounds heard so far are then dropped, so each case starts with an empty list.
        m_screen = std::make_unique<Screen>(nullptr);
        (void)takeSounds();
    }
    void TearDown() override {
        // The screen goes first, while the app it works with still exists.
        m_screen.reset();
        ResultPanelTest::TearDown();
    }
    // Changes the side the screen counts from. The quartz must already have a record in the item
    // area, because none is created here.
    void setLevel(std::uint16_t level, std::uint32_t exp) {
        ItemArea& area = m_app->getItemManager()->area();
        area.findMasterQuartzRecord(kQuartz)->level = static_cast<std::int16_t>(level);
        area.findMasterQuartzRecord(kQuartz)->exp = static_cast<std::int32_t>(exp);
    }
    // Frames at 60 a second; with confirm the last of them is pressed.
    void frames(int n, bool confirm = false) {
        for (int k = 0; k < n; ++k) {
            // The flag is rewritten in every frame, so a press lasts exactly one: frames(20, true)
            // runs 19 frames without it and presses in the twentieth.
            m_screen->decidePressed = confirm && k + 1 == n ? 1 : 0;
            (void)m_screen->update(1.0f / 60.0f);
            // The field's frame runs the windows' fades.
            for (DrawList& list : m_app->windowLists) {
                updateDrawList(list, 1.0f / 60.0f);
            }
        }
    }
    // Waits out the window's lock, then confirms.
    void confirmAfterLock() {
        // 43 frames at 60 a second are about 0.72 s, and the press falls in the 44th. Pressing in
        // every frame instead would not show when the lock ends.
        frames(43);
        frames(1, true);
    }
    // Renders the screen once and returns only the texts of that render, in drawing order.
    // Repeated texts stay in the list, which lets callers count the placeholders.
    std::vector<std::string> drawnTexts() {
        m_recorder.calls.clear();
        m_screen->render();
        std::vector<std::string> out;
        for (const UIDraw::Call& call : calls(UIDraw::Call::kText)) {
            out.push_back(call.text);
        }
        return out;
    }
    static bool has(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    static bool contains(const std::vector<int>& sounds, int id) {
        return std::find(sounds.begin(), sounds.end(), id) != sounds.end();
    }
    Panel& panel() { return *m_screen->panel; }
    UIBtlResult_MasterQuartz_Window& window() { return m_screen->window; }

    std::unique_ptr<Screen> m_screen;
};

TEST_F(MasterQuartzScreen, AQuartzIsAnnouncedThenShownWithItsCountAndNewArts) {
    // The record says level 3 with 2000 experience and the entry level 5 with 9000, so this quartz
    // skips a level.
    ASSERT_TRUE(m_screen->addEntry(kQuartz, 5, 9000));
    m_screen->start();
    frames(1);
    EXPECT_EQ(m_screen->state, Screen::kAnnounceWait);
    const TextWindow& message = m_app->messageWindow;
    EXPECT_NE(std::strstr(message.getShownText(), "IGem reached Lv 5!"), nullptr) << message.getShownText();
    EXPECT_TRUE(message.isOpen());
    EXPECT_TRUE(contains(takeSounds(), 35757));

    // Confirms while the window is locked are ignored.
    frames(20, true);
    frames(20, true);
    EXPECT_EQ(m_screen->state, Screen::kAnnounceWait);
    confirmAfterLock();
    EXPECT_EQ(m_screen->state, Screen::kShowPanel);
    EXPECT_FALSE(message.isOpen());

    (void)takeSounds();
    frames(1);
    ASSERT_EQ(m_screen->state, Screen::kPanelWait);
    EXPECT_TRUE(contains(takeSounds(), 35758)) << "the count starts in the frame the panel is loaded";
    // The old level is the one written by setLevel, the new one comes from the entry.
    EXPECT_EQ(panel().oldLevel, 3);
    EXPECT_EQ(panel().newLevel, 5);
    EXPECT_EQ(panel().quartzId, kQuartz);
    EXPECT_EQ(panel().artStatus[0], Panel::kNoArt);
    EXPECT_EQ(panel().artStatus[2], Panel::kKnownArt);
    EXPECT_EQ(panel().artStatus[5], Panel::kNewArt);
    EXPECT_EQ(panel().artStatus[15], Panel::kNoArt) << "above the new level";
    EXPECT_EQ(panel().effectStatus[0], Panel::kChangedEffect);
    EXPECT_EQ(panel().effectStatus[1], Panel::kNewEffect);
    EXPECT_EQ(panel().effectStatus[2], Panel::kNoEffect);
    EXPECT_STREQ(panel().numbers[7]->shownText, "5");
    EXPECT_STREQ(panel().numbers[8]->shownText, "  9000");
    // What is left to level 6 is the experience needed for it minus the 9000 reached,
    // right-aligned in six places. The padding expression needs a remainder of at most six digits.
    const std::string left = std::to_string(quartzExp(6) - 9000);
    EXPECT_EQ(std::string(panel().numbers[9]->shownText), std::string(6 - left.size(), ' ') + left);

    // The bonuses count from level 3's to level 5's over 0.2 s, a tick in
    // every frame one of them moves.
    EXPECT_TRUE(panel().statValues[0].isRunning());
    EXPECT_EQ(panel().statValues[0].start, 30);
    EXPECT_EQ(panel().statValues[0].target, 50);
    // The count lasts 0.2 s, or 12 frames, so three frames stay inside it. The sound at its start
    // was already taken above, which leaves one tick for each of these frames.
    frames(3);
    const std::vector<int> ticks = takeSounds();
    EXPECT_EQ(std::count(ticks.begin(), ticks.end(), 35758), 3);

    // Until the arts are revealed the new one stands as text 234.
    std::vector<std::string> texts = drawnTexts();
    EXPECT_TRUE(has(texts, "Fire"));
    EXPECT_FALSE(has(texts, "#966cIce"));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "???"), 3) << "level 5's and level 15's two";

    // The first confirm ends the running count at once.
    frames(1, true);
    frames(1);
    EXPECT_FALSE(panel().statValues[6].isRunning());
    // Value k goes from 30 + k to 50 + k, so the last one, k = 6, must stand at 56. The press has
    // to write the target and not just stop the count where it was.
    EXPECT_EQ(panel().statValues[6].current, 56);
    EXPECT_STREQ(panel().numbers[6]->shownText, "+  56");
    EXPECT_EQ(m_screen->state, Screen::kArtsWait);
    EXPECT_EQ(window().mode, UIBtlResult_MasterQuartz_Window::kArts);
    ASSERT_EQ(window().lineCount(), 1u);
    EXPECT_NE(std::strstr(window().line(0), "I#966cIce"), nullptr) << window().line(0);
    EXPECT_TRUE(contains(takeSounds(), 35759));
    EXPECT_FLOAT_EQ(panel().getColorValue().target.getX(), 0.6f) << "the panel dimmed behind the window";
    texts = drawnTexts();
    EXPECT_TRUE(has(texts, "#966cIce"));
    // The new art now shows its name, so one of the three placeholders is gone. The two that
    // belong to level 15 remain.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "???"), 2);
}

TEST_F(MasterQuartzScreen, EachChangedOrNewEffectGetsItsWindowThenTheScreenEnds) {
    ASSERT_TRUE(m_screen->addEntry(kQuartz, 5, 9000));
    m_screen->start();
    // The way to the arts window: one frame for the message, its confirm, one frame to load the
    // panel, a press that ends the count and one more frame that opens the window.
    frames(1);
    confirmAfterLock();
    frames(1);
    frames(1, true);
    frames(1);
    ASSERT_EQ(m_screen->state, Screen::kArtsWait);
    // Before its reveal effect 0 shows at the old level.
    std::vector<std::string> texts = drawnTexts();
    // The panel keeps showing an effect's old text until that effect's own window opens, so it
    // does not give the change away early.
    EXPECT_TRUE(has(texts, "* ATK +10%\n"));
    EXPECT_TRUE(has(texts, "(at Lv 15)")) << "effect 2 comes later";
    confirmAfterLock();
    EXPECT_TRUE(contains(takeSounds(), 35009));
    frames(1);
    ASSERT_EQ(m_screen->state, Screen::kEffect0Wait);
    EXPECT_EQ(window().mode, UIBtlResult_MasterQuartz_Window::kChangedEffect);
    ASSERT_EQ(window().lineCount(), 2u);
    // A changed effect lists both versions, the old one first: +10% at level 3, then +15% at level
    // 5. A new effect has no old version, so its window starts with a heading instead.
    EXPECT_NE(std::strstr(window().line(0), "ATK +10%"), nullptr) << window().line(0);
    EXPECT_NE(std::strstr(window().line(1), "ATK +15%"), nullptr) << window().line(1);
    texts = drawnTexts();
    EXPECT_FALSE(has(texts, "* ATK +10%\n")) << "revealed: the new level in its style";

    confirmAfterLock();
    frames(1);
    ASSERT_EQ(m_screen->state, Screen::kEffect1Wait);
    EXPECT_EQ(window().mode, UIBtlResult_MasterQuartz_Window::kNewEffect);
    ASSERT_EQ(window().lineCount(), 2u);
    EXPECT_STREQ(window().line(0), "New effect");
    EXPECT_NE(std::strstr(window().line(1), "Guard 3"), nullptr) << window().line(1);

    confirmAfterLock();
    // The confirm always leads to the next effect's state. Whether that effect gets a window is
    // decided one frame later.
    EXPECT_EQ(m_screen->state, Screen::kEffect2);
    frames(1);
    EXPECT_EQ(m_screen->state, Screen::kLeave) << "effect 2 neither new nor changed";
    EXPECT_FLOAT_EQ(panel().getColorValue().target.getX(), 1.0f) << "the tint restored";
    frames(5);
    EXPECT_EQ(m_screen->state, Screen::kLeave) << "waits for confirm after effect windows";
    // This press leaves the quartz. The state returns to kAnnounce, and the following frame finds
    // no further entry and ends the screen.
    frames(1, true);
    EXPECT_EQ(m_screen->state, Screen::kAnnounce);
    EXPECT_FLOAT_EQ(panel().getColorValue().target.getW(), 0.0f) << "faded out";
    frames(1);
    EXPECT_TRUE(m_screen->isFinished());
}

TEST_F(MasterQuartzScreen, AQuietQuartzLeavesOnTheFirstConfirmAfterItsPanel) {
    // Level 5 to 6: no art at 6 and no effect changes.
    setLevel(5, 16000);
    ASSERT_TRUE(m_screen->addEntry(kQuartz, 6, 23000));
    m_screen->start();
    frames(1);
    confirmAfterLock();
    (void)takeSounds();
    frames(1);
    ASSERT_EQ(m_screen->state, Screen::kPanelWait);
    EXPECT_TRUE(contains(takeSounds(), 35758)) << "the count starts in the frame the panel is loaded";
    // One press both ends the count and serves as the last confirm, because no window follows that
    // would need one.
    frames(1, true);
    int n = 0;
    // The limit of 20 frames makes a screen that never finishes fail the check below instead of
    // hanging the test.
    while (!m_screen->isFinished() && n < 20) {
        frames(1);
        ++n;
    }
    EXPECT_TRUE(m_screen->isFinished()) << "no further confirm needed";
    EXPECT_EQ(window().mode, UIBtlResult_MasterQuartz_Window::kNothing) << "no window opened";
}

TEST_F(MasterQuartzScreen, LevelFifteenUnlocksTheAchievementAndShowsNoRemainder) {
    GameAppTest::StoreFixture store;
    {
        // An empty list still scans the quartz: none at 15 yet.
        m_screen->start();
        frames(1);
        EXPECT_TRUE(m_screen->isFinished()) << "straight from 1 to 14";
        EXPECT_FALSE(m_app->isTrophyReported(17));
    }
    m_screen->reset();
    setLevel(14, 200000);
    ASSERT_TRUE(m_screen->addEntry(kQuartz, 15, 250000));
    m_screen->start();
    frames(1);
    EXPECT_TRUE(m_app->isTrophyReported(17)) << "on the message";
    confirmAfterLock();
    frames(1);
    // Level 15 has no next level to count towards, so dashes replace the remainder.
    EXPECT_STREQ(panel().numbers[9]->shownText, "---");
    // The arts of level 15 are the new ones and are announced.
    frames(1, true);
    frames(1);
    EXPECT_EQ(window().lineCount(), 2u);

    // The trophy is already reported at this point. Without clearing the record the last check
    // would pass even if the scan found nothing.
    m_app->clearTrophyRecord();
    m_screen->reset();
    setLevel(15, 250000);
    m_screen->start();
    frames(1);
    EXPECT_TRUE(m_screen->isFinished());
    EXPECT_TRUE(m_app->isTrophyReported(17)) << "the scan of an empty list finds the quartz at 15";
}

TEST_F(MasterQuartzScreen, BarsGrowByCroppingTheirTexture) {
    // The app hands the table out as const, so the cast is needed to alter the row. The kind has
    // to change before setQuartz, which works out the bars from it.
    auto* table = const_cast<MasterQuartzTable*>(m_app->getTables().masterQuartz);
    const_cast<MasterQuartzRecord*>(table->find(kQuartz))->statusKinds[1] = 3;
    panel().setQuartz(kQuartz, 5, 9000);
    for (std::uint32_t k = 0; k < 7; ++k) {
        // The bars are stored in groups of three and the third of each is the one that grows, so
        // the indices run from 2 to 20.
        UIItem_Sprite2* bar = panel().bars[3 * k + 2];
        const float f = k == 1 ? 0.5f : 1.0f;
        // For k = 0 the bar grows from 30 / 150 = 0.2 to 50 / 150 = 0.333. Value 1, whose kind was
        // changed, gets half its share: 51 / 151 * 0.5 is about 0.169.
        const float maximum = 150.0f + static_cast<float>(k);
        const float sNew = (50.0f + k) / maximum * f;
        const float sOld = (30.0f + k) / maximum * f;
        EXPECT_NEAR(bar->getScaleValue().start.getX(), sOld, 1e-5f) << k;
        EXPECT_NEAR(bar->getScaleValue().target.getX(), sNew, 1e-5f) << k;
        EXPECT_FLOAT_EQ(bar->getScaleValue().duration, 0.2f);
        const Vector4 base = bar->getImageBaseUv(0);
        const Vector4 uv = bar->getImageUvTarget(0);
        EXPECT_FLOAT_EQ(uv.getX(), base.getX());
        // The right texture edge moves by the same fraction as the scale, here to 192 * 0.333 = 64
        // for k = 0. Scale and crop must stay in step, or the texture would be squeezed instead of
        // cut.
        EXPECT_NEAR(uv.getZ() - base.getX(), 192.0f * sNew, 1e-3f) << "the texture cut at the bar's length";
        EXPECT_FLOAT_EQ(uv.getW(), base.getW());
        EXPECT_NEAR(bar->getImageUv(0).getZ() - base.getX(), 192.0f * sOld, 1e-3f) << "from the old length";
    }
}

TEST_F(MasterQuartzScreen, TheAnnouncementIsFormattedWithinItsBuffer) {
    // A name of 300 letters overflows the message whatever the format puts around it, so both
    // cases below reach the cut.
    writeTable("t_item", {ResultTest::quartzItemRow(S(300, 'g'))});
    delete m_app->getTables().item;
    m_app->getTables().item = new ItemTable();
    // A text asking for more than it is given, and conversions data never
    // chooses: nothing is read past the three values.
    const struct {
        const char* format;
        const char* expectedStart;
    } cases[] = {{"#%dI%s reached Lv %d!", "#"}, {"%d %n %p %s %d %d %s", " %n %p ggg"}};
    // In the second format %n and %p come out as plain text and use up no value, so the %s after
    // them still receives the name.
    for (const auto& c : cases) {
        writeTable("t_text", {TblTool::schemaRow("TextTableData", {{"id", N{1033}}, {"text", S(c.format)}})});
        // The app holds a raw pointer, so the old table is deleted before a new one is built from
        // the file just written.
        delete m_app->getTables().text;
        m_app->getTables().text = new TextTable();
        m_screen->reset();
        ASSERT_TRUE(m_screen->addEntry(kQuartz, 5, 9000));
        m_screen->start();
        frames(1);
        const std::string shown = m_app->messageWindow.getShownText();
        // 127 characters and the terminating zero fill the 128 bytes exactly.
        EXPECT_EQ(shown.size(), 127u) << "cut at the 128-byte buffer: " << c.format;
        EXPECT_NE(shown.find(c.expectedStart), std::string::npos) << shown;
    }
}

TEST_F(MasterQuartzScreen, TheBoxesStandBesideEachOtherBehindTheContent) {
    Panel box(nullptr);
    // A panel of its own, with no quartz set, so that the boxes are the first quads recorded. It
    // is given a sheet directly to have something to draw them with.
    box.sheet = window5();
    box.moveTo(100, 50, 0.0f, 0);
    ASSERT_TRUE(box.update(1.0f / 60.0f));
    m_recorder.calls.clear();
    box.render();
    const std::vector<UIDraw::Call> quads = calls(UIDraw::Call::kTextureRect);
    // Each box is made of nine quads: 0 to 8 are the left box and 9 to 17 the right one. The count
    // is checked first because the lines below index up to 17.
    ASSERT_GE(quads.size(), 18u);
    // The left box starts 30 to the right of and 30 below the panel's position of (100, 50) and
    // measures 500 by 272. The right one begins after a gap of 10, at 640, and is 380 wide.
    EXPECT_FLOAT_EQ(quads[0].left, 130.0f);
    EXPECT_FLOAT_EQ(quads[0].top, 80.0f);
    EXPECT_FLOAT_EQ(quads[8].right, 630.0f);
    EXPECT_FLOAT_EQ(quads[8].bottom, 352.0f);
    EXPECT_FLOAT_EQ(quads[9].left, 640.0f);
    EXPECT_FLOAT_EQ(quads[9].u0 * 2048.0f, 1824.0f);
    EXPECT_FLOAT_EQ(quads[10].left, 824.0f) << "a left column of 184";
    EXPECT_FLOAT_EQ(quads[17].right, 1020.0f);
}

TEST_F(MasterQuartzScreen, AMissingItemRowIsSkipped) {
    // Only the quartz's own item row was written, so id 4000 has none. The entry is accepted all
    // the same and passed over when its turn comes.
    ASSERT_TRUE(m_screen->addEntry(4000, 5, 100));
    m_screen->start();
    frames(1);
    EXPECT_EQ(m_screen->state, Screen::kAnnounce);
    // The frame moves on to the next index without opening a message. The end of the list is
    // noticed in the frame after it.
    EXPECT_EQ(m_screen->index, 1u);
    frames(1);
    EXPECT_TRUE(m_screen->isFinished());
    EXPECT_FALSE(m_app->messageWindow.isOpen());
}

TEST_F(MasterQuartzScreen, TheWindowCopiesItsLinesAndItsArrowBounces) {
    UIBtlResult_MasterQuartz_Window w;
    (void)w.create(nullptr);
    EXPECT_FLOAT_EQ(w.marginLeft, 48.0f);
    EXPECT_FLOAT_EQ(w.marginTop, 32.0f);
    char text[8] = "first";
    ASSERT_TRUE(w.addLine(text));
    // The caller's buffer is overwritten after the call, so a window that kept the pointer would
    // now show the new word.
    std::strcpy(text, "later");
    // An empty text still counts as a line.
    ASSERT_TRUE(w.addLine(""));
    EXPECT_STREQ(w.line(0), "first") << "a copy";
    EXPECT_EQ(w.lineCount(), 2u);
    // The arrow moves from -12 to 12 in half a second, so 0.25 s brings it to 0 and 0.5 s to 12.
    // The next update starts again at exactly -12 and does not carry its 0.01 s over.
    w.update(0.0f);
    EXPECT_FLOAT_EQ(w.bounce.current, -12.0f);
    w.update(0.25f);
    EXPECT_NEAR(w.bounce.current, 0.0f, 1e-4f);
    w.update(0.25f);
    EXPECT_FLOAT_EQ(w.bounce.current, 12.0f);
    w.update(0.01f);
    EXPECT_FLOAT_EQ(w.bounce.current, -12.0f) << "restarts";
    w.reset();
    EXPECT_EQ(w.lineCount(), 0u);
}

}  // namespace
