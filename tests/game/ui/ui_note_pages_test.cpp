// The notebook pages drawn from the recorded calls: the line fade at the
// page's edges, the main page before and after its records open, the book
// page's arrows, the help page's button rows, the enemy page's stats,
// drops, grades and element bars, the quest and character pages and the
// recipe and fishing pages.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/minigames/fish_record.h"
#include "game/missions/item_manager.h"
#include "game/missions/mons_data_info_manager.h"
#include "game/tables/notebook_collection_tables.h"
#include "game/tables/notebook_tables.h"
#include "game/tables/quest_tables.h"
#include "game/tables/small_tables.h"
#include "game/tables/status_table.h"
#include "game/title/quest_mgr.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_note_info.h"
#include "game/ui/ui_wave.h"
#include "tests/game/ui/panel_test_support.h"

namespace {

// Side of the sheet in texels. It must equal the size given to sizedTexture in SetUp, or
// sheetQuads would compare wrong coordinates and find nothing.
constexpr float kSheet = 2048.0f;

// One recorded drawIcon call: the icon's number, its box and the fourth component of the colour it
// was drawn with.
struct Icon {
    std::int32_t id;
    float x, y, w, h;
    float alpha;
};

// Keeps the icons the pages ask for.
class NoteIconApp : public KX3App {
public:
    // Stands in for the real drawing: it stores the request and returns 0. colour is read without
    // a check, so callers must pass four floats.
    std::int32_t drawIcon(std::int32_t icon, float x, float y, float w, float h, float* colour, float,
                          const float*) override {
        icons.push_back({icon, x, y, w, h, colour[3]});
        return 0;
    }
    std::vector<Icon> icons;
};

class NotePagesTest : public PanelTest::PanelTest {
protected:
    // The fixture's app is made here, which is what makes the static_cast in app() valid.
    // Returning another type would break app() without a compile error.
    std::unique_ptr<KX3App> makeApp() override { return std::make_unique<NoteIconApp>(); }
    NoteIconApp& app() { return static_cast<NoteIconApp&>(*m_app); }
    void SetUp() override {
        PanelTest::PanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_sheet = UITest::sizedTexture(2048, 2048);
        // Built after the base SetUp and the texture, since init takes the sheet and the panel
        // works with the app's records.
        m_panel = std::make_unique<UIItem_NoteInfo>();
        ASSERT_NE(m_panel->init(m_sheet.get()), nullptr);
        // Opaque white, so the alphas recorded from a page are its own fades.
        m_panel->colorTo(1, 1, 1, 1, 0.0f, 0);
        // The character notes as a new game leaves them: every slot free.
        KX3App::SaveAreas* areas = m_app->getSaveAreas();
        ASSERT_NE(areas, nullptr);
        for (std::uint32_t n = 0; n < KX3App::kCharacterNoteCount; ++n) {
            // Two bytes of 0xFF at the start of an 8-byte record mark it free; the remaining six
            // keep their contents.
            std::memset(areas->noteStates + KX3App::SaveAreas::kCharacterNotesByte + 8 * n, 0xFF, 2);
        }
    }
    void TearDown() override {
        // The panel goes first, before the base takes down what its SetUp made.
        m_panel.reset();
        PanelTest::PanelTest::TearDown();
    }
    // Adds the system texts these pages print to those of the base fixture. The wordings differ
    // from one another so that a count of one string points to one text number, and 559 and 560
    // are formats filled in with drop amounts.
    std::vector<std::pair<int, std::string>> texts() const override {
        std::vector<std::pair<int, std::string>> all = PanelTest::PanelTest::texts();
        for (const auto& text : std::vector<std::pair<int, std::string>>{
                 {234, "Unknown"}, {519, "None"}, {520, "???"}, {524, "Talvo"}, {559, "%d-%d"}, {560, "x%d"},
                 {564, ":"}, {568, "--"}, {577, "Battles"}, {600, "State"}, {601, "Term"}, {603, "Points"},
                 {605, "Reward"}}) {
            all.push_back(text);
        }
        return all;
    }
    // Renders one page and leaves just that frame in the recorder. kind is the page's number, not
    // the entry's: the enemy page is 5 while its entry has kind 4. The update with 0 applies the
    // new page without moving time on, and the clearing comes after it so that the render alone is
    // counted.
    void draw(std::int16_t kind, const NoteEntry* shown) {
        m_panel->pageKind = kind;
        m_panel->entry = shown;
        ASSERT_TRUE(m_panel->update(0.0f));
        m_recorder.calls.clear();
        app().icons.clear();
        m_panel->render();
    }
    // The quads drawn from the sheet's texels (u, v).
    std::vector<UIDraw::Call> sheetQuads(float u, float v) const {
        // Matches a quad by its first texel within 0.01 and ignores its size, so pieces that start
        // at the same texel are returned together. Callers that need one of them also compare its
        // position.
        std::vector<UIDraw::Call> out;
        for (const UIDraw::Call& call : calls(UIDraw::Call::kTextureRect)) {
            if (call.texture == m_sheet.get() && std::fabs(call.u0 * kSheet - u) < 0.01f &&
                std::fabs(call.v0 * kSheet - v) < 0.01f) {
                out.push_back(call);
            }
        }
        return out;
    }
    // Compares the whole string, spaces included, so "-" and the same dash padded to nine
    // characters are counted apart.
    std::vector<UIDraw::Call> textsLike(const std::string& text) const {
        std::vector<UIDraw::Call> out;
        for (const UIDraw::Call& call : calls(UIDraw::Call::kText)) {
            if (call.text == text) {
                out.push_back(call);
            }
        }
        return out;
    }
    void addLines(int count) {
        for (int n = 0; n < count; ++n) {
            UIItem_NoteInfo::Line line;
            line.colour = 0xFF123456u;
            const std::string text = "line " + std::to_string(n);
            // The pointer leads into a string that dies at the end of this pass, so it is good
            // only while addLine runs. The const_cast is there because the field is a plain char
            // pointer.
            line.text = const_cast<char*>(text.c_str());
            ASSERT_EQ(m_panel->addLine(line), 0);
        }
    }

    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_sheet;
    std::unique_ptr<UIItem_NoteInfo> m_panel;
    NoteEntry m_entry;
};

TEST_F(NotePagesTest, LinesFadeOverTwentyFourPixelsAtBothEdges) {
    addLines(10);
    m_panel->visibleLines = 5;  // the last visible row at 192
    const struct {
        float offset;
        std::uint32_t line;
        float alpha;
    } cases[] = {{12.0f, 0, 0.5f}, {24.0f, 0, 0.0f}, {30.0f, 0, 0.0f},  {12.0f, 1, 1.0f},
                 {-12.0f, 4, 0.5f}, {-24.0f, 4, 0.0f}, {0.0f, 4, 1.0f}, {0.0f, 5, 0.0f}};
    for (const auto& c : cases) {
        m_panel->scrollOffset.set(c.offset, 0.0f, 0);
        ASSERT_TRUE(m_panel->update(0.0f));
        EXPECT_FLOAT_EQ(m_panel->lines[c.line].alpha, c.alpha) << "offset " << c.offset << " line " << c.line;
        EXPECT_FLOAT_EQ(m_panel->lines[c.line].y, 48.0f * static_cast<float>(c.line) - c.offset);
    }
    m_panel->colorTo(1, 1, 1, 0.5f, 0.0f, 0);
    m_panel->scrollOffset.set(12.0f, 0.0f, 0);
    ASSERT_TRUE(m_panel->update(0.0f));
    EXPECT_FLOAT_EQ(m_panel->lines[0].alpha, 0.25f) << "times the world alpha";
}

TEST_F(NotePagesTest, TheHintListDrawsTheVisibleLinesAndScrollsOnlyWhenLonger) {
    // With 20 lines and 13 visible the last top is 7, where the down arrow goes; at 3 there is
    // more both ways and both arrows show. Three lines fit, so there is no arrow and no bar.
    const struct {
        int lines;
        std::int16_t top;
        std::size_t drawn;
        bool down;
        bool up;
    } cases[] = {{3, 0, 3, false, false}, {20, 0, 13, true, false}, {20, 7, 13, false, true}, {20, 3, 13, true, true}};
    for (const auto& c : cases) {
        // addLines appends, so the lines of the previous case are freed first; otherwise the
        // counts would add up.
        UIItem_NoteInfo::freeLines(m_panel->lines, m_panel->lines.count());
        addLines(c.lines);
        m_panel->visibleLines = 13;
        m_panel->scrollLines(c.top, 0, true, true);
        draw(2, &m_entry);
        std::size_t drawn = 0;
        for (const UIDraw::Call& call : calls(UIDraw::Call::kText)) {
            // rfind with position 0 can match at the start only, which makes it a prefix test.
            drawn += call.text.rfind("line ", 0) == 0 ? 1 : 0;
        }
        EXPECT_EQ(drawn, c.drawn) << c.lines << " lines from " << c.top;
        EXPECT_EQ(!sheetQuads(544, 1080).empty(), c.down) << "down arrow, " << c.lines << " from " << c.top;
        EXPECT_EQ(!sheetQuads(600, 1080).empty(), c.up) << "up arrow, " << c.lines << " from " << c.top;
        EXPECT_EQ(!sheetQuads(192, 1152).empty(), c.lines > 13) << "scroll bar";
    }
}

TEST_F(NotePagesTest, TheMainPageShowsDashesUntilItsRecordsOpen) {
    // The two works are added on the page: 30 + 12 gives the 42 expected once the records are
    // open.
    m_app->setWork(15, 30);
    m_app->setWork(16, 12);
    draw(1, &m_entry);
    EXPECT_EQ(textsLike("-").size(), 1u) << "the rank";
    EXPECT_EQ(textsLike("        -").size(), 3u);
    EXPECT_EQ(textsLike("  0/203").size(), 1u) << "the even-flag count is always shown";
    EXPECT_EQ(textsLike("Talvo").size(), 1u);
    for (const std::uint16_t flag : {std::uint16_t{1533}, std::uint16_t{26441}}) {
        // Both flags are cleared before one is set, so each pass proves that its flag opens the
        // records without the other.
        m_app->resetFlag(1533);
        m_app->resetFlag(26441);
        m_app->setFlag(flag);
        draw(1, &m_entry);
        EXPECT_TRUE(textsLike("        -").empty()) << flag;
        // The number is padded to nine characters, the same width as the dash it replaces.
        EXPECT_EQ(textsLike("       42").size(), 1u) << "works 15 and 16, flag " << flag;
    }
}

TEST_F(NotePagesTest, BookArrowsShowOnlyTowardsPagesThatExist) {
    // Pages count from 1, so page 1 has no previous arrow and page 3 of 3 no next one. A single
    // page has neither.
    const struct {
        std::int32_t page;
        std::int16_t count;
        bool previous;
        bool next;
    } cases[] = {{1, 3, false, true}, {2, 3, true, true}, {3, 3, true, false}, {1, 1, false, false}};
    for (const auto& c : cases) {
        m_panel->currentPage = c.page;
        m_panel->pageCount = c.count;
        draw(16, &m_entry);
        // The arrow back comes from texel (544, 1024) and the arrow forward from (600, 1024).
        EXPECT_EQ(sheetQuads(544, 1024).size(), c.previous ? 1u : 0u) << c.page << "/" << c.count;
        EXPECT_EQ(sheetQuads(600, 1024).size(), c.next ? 1u : 0u) << c.page << "/" << c.count;
        EXPECT_EQ(textsLike(std::to_string(c.page) + "/" + std::to_string(c.count)).size(), 1u);
    }
}

// Filter 0 is drawn for the three devices tried, filter 1 for devices 1 and 2, and filter 2 for
// device 3.
TEST_F(NotePagesTest, HelpRowsFollowTheirDeviceFilter) {
    auto* table = new ButtonIconPosition();
    ButtonIconPosition::Group group;
    ASSERT_EQ(group.name.assign("I_NOTE_HELP007"), Zizuz::ZE_RESULT_NO_ERROR);
    // The group covers the three entries from index 0, so these numbers have to agree with the
    // rows pushed below.
    group.count = 3;
    group.first = 0;
    ASSERT_EQ(table->m_groups.pushBack(group), Zizuz::ZE_RESULT_NO_ERROR);
    for (const std::int16_t filter : {std::int16_t{0}, std::int16_t{1}, std::int16_t{2}}) {
        ButtonIconPosition::Entry row;
        row.action = 1000;
        // The filter is coded into the place: 200, 300 and 400 are drawn 68 further left, at 132,
        // 232 and 332, so the recorded x tells which rows passed.
        row.x = static_cast<std::int16_t>(200 + 100 * filter);
        row.y = 300;
        row.condition = filter;
        ASSERT_EQ(table->m_entries.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);
    }
    m_app->getTables().buttonIconPosition = table;
    // Lower case here and upper case in the group's name: the rows are found all the same, so the
    // lookup must not depend on case.
    std::snprintf(m_panel->entryImageName, sizeof m_panel->entryImageName, "%s", "i_note_help007");
    const struct {
        std::int32_t device;
        std::vector<float> xs;
    } cases[] = {{1, {132, 232}}, {2, {132, 232}}, {3, {132, 332}}};
    for (const auto& c : cases) {
        m_app->setInputDeviceKind(c.device);
        draw(17, &m_entry);
        std::vector<float> xs;
        for (const Icon& icon : app().icons) {
            EXPECT_FLOAT_EQ(icon.y, 198.0f);
            EXPECT_FLOAT_EQ(icon.w, 48.0f);
            xs.push_back(icon.x);
        }
        EXPECT_EQ(xs, c.xs) << "device " << c.device;
    }
}

TEST_F(NotePagesTest, TheEnemyPageShowsWhatWasAnalysed) {
    using N = std::int64_t;
    // The resistances are split into bytes, low byte first: 0x90 and 0x01 make 0x0190 = 400, and
    // two 0xFF make -1. The drops are item 100 with amounts 3 and 3 and item 101 with 1 and 3.
    writeTable("t_mons", {TblTool::schemaRow("status", {{"name", std::string("ene01")},
                                                        {"dword1", N{12345678}},
                                                        {"byte1", N{0}},
                                                        {"byte2", N{0}},
                                                        {"text4", std::string("Slime")},
                                                        {"text5", std::string("Sticky.")},
                                                        {"byteB0", N{200}},
                                                        {"byteB1", N{0}},
                                                        {"byteC0", N{75}},
                                                        {"byteC1", N{0}},
                                                        {"byteC2", N{0xFF}},
                                                        {"byteC3", N{0xFF}},
                                                        {"byteC4", N{0x90}},
                                                        {"byteC5", N{0x01}},
                                                        {"byteC6", N{50}},
                                                        {"byteC7", N{0}},
                                                        {"drop0First", N{100}},
                                                        {"drop1First", N{3}},
                                                        {"drop2First", N{3}},
                                                        {"rateA", N{1}},
                                                        {"drop0Second", N{101}},
                                                        {"drop1Second", N{1}},
                                                        {"drop2Second", N{3}},
                                                        {"rateB", N{1}},
                                                        {"flags", std::string("M")}})});
    m_app->getTables().status = new StatusTable();
    installItems({100, 101});
    NoteMonsTable::MonsData enemy;
    ASSERT_EQ(enemy.name.assign("ene01"), Zizuz::ZE_RESULT_NO_ERROR);
    m_entry.kind = 4;
    m_entry.data = &enemy;

    // Drawn before the enemy has a record, so the page must hide what the table already knows.
    draw(5, &m_entry);
    EXPECT_EQ(textsLike("Unknown").size(), 2u) << "name and description: not met yet";
    EXPECT_EQ(textsLike("  Unknown").size(), 2u) << "both drops";
    EXPECT_EQ(textsLike("    ???").size(), 8u) << "every stat";
    // The sum is 29. The eight stats are not in it, since theirs are padded with spaces and
    // counted on the line above.
    EXPECT_EQ(textsLike("???").size(), 1u + 8u + 4u + 16u) << "level, shards, elements, resistances";
    EXPECT_TRUE(sheetQuads(360, 1432).empty()) << "no element bars";

    MonsDataInfoManager* notes = m_app->getMonsDataInfoManager();
    ASSERT_NE(notes, nullptr);
    // The record has to exist before analysis bits are applied to it; a negative result would mean
    // it could not be made.
    ASSERT_GE(notes->findOrAdd("ene01"), 0);
    (void)notes->applyAnalyzeBits("ene01", 0x7F, true);
    draw(5, &m_entry);
    EXPECT_EQ(textsLike("Slime").size(), 1u);
    const auto hp = textsLike("12345678");
    ASSERT_EQ(hp.size(), 1u) << "the HP row";
    // For a text call right carries the horizontal scale: eight digits at 7/8 take the room of
    // seven.
    EXPECT_FLOAT_EQ(hp[0].right, 7.0f / 8.0f) << "eight digits squeezed to seven";
    const auto brk = textsLike("    ---");
    ASSERT_EQ(brk.size(), 1u) << "a break rate of 0 gives no BRK";
    EXPECT_FLOAT_EQ(brk[0].y, 100.0f + 28.0f);
    EXPECT_EQ(textsLike("x3").size(), 1u) << "a = b = 3: text 560";
    EXPECT_EQ(textsLike("1-3").size(), 1u) << "a = 1, b = 3: text 559";
    // Grades: 75 is grade 4, 400 grade 0, -1 none (text 519), 50 grade 3.
    EXPECT_EQ(sheetQuads(352, 1456).size(), 1u);
    EXPECT_EQ(sheetQuads(264, 1456).size(), 1u);
    EXPECT_EQ(sheetQuads(0, 1456).size(), 1u);
    EXPECT_EQ(textsLike("None").size(), 1u);
    const auto bars = sheetQuads(360, 1432);
    ASSERT_EQ(bars.size(), 4u) << "four elements without the seven-elements flag";
    // The table gives 200 to the first element and 0 to the second, so the second bar is still
    // drawn but has no width.
    EXPECT_FLOAT_EQ(bars[0].right - bars[0].left, 72.0f) << "efficacy 200";
    EXPECT_FLOAT_EQ(bars[1].right - bars[1].left, 0.0f) << "efficacy 0";
}

// Follows one quest through three states of its record. The quest data stays the same, so what
// changes between the draws comes from QuestMgr.
TEST_F(NotePagesTest, QuestPointsShowTheirBonusOnlyWhenDone) {
    QuestTable::QuestTitleData quest;
    quest.id = 12;
    // This is the number of points shown, printed to three places as " 12".
    quest.param2 = 12;
    quest.rewardItem = 10001;
    m_entry.kind = 3;
    m_entry.data = &quest;
    m_panel->visibleLines = 9;
    QuestMgr& quests = m_app->getQuestManager();
    draw(3, &m_entry);
    EXPECT_EQ(textsLike("--").size(), 3u) << "term, points and reward while not done";
    // Setting this state is enough for the points to replace one of the three dashes.
    quests.setState(12, QuestMgr::kAccepted);
    draw(3, &m_entry);
    EXPECT_EQ(textsLike(" 12").size(), 1u) << "no bonus: %3d";
    quests.addBonusPoints(12, 5);
    draw(3, &m_entry);
    // The bonus stands in brackets after the points and is padded to two places, hence the space
    // before the 5.
    EXPECT_EQ(textsLike(" 12(+ 5)").size(), 1u);
    EXPECT_EQ(textsLike("--").size(), 2u) << "term and a reward set without items";
}

TEST_F(NotePagesTest, CharacterChaptersStampAndFadeTheirBoxes) {
    NoteCharsTable::NoteCharData character;
    character.values[0] = 7;
    // 512 is 0x200, the bit of the last chapter, so this character has two chapters: 0x100 and
    // 0x200.
    character.values[3] = 512;
    ASSERT_EQ(character.captions[0].assign("First"), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(character.captions[1].assign("Second"), Zizuz::ZE_RESULT_NO_ERROR);
    m_entry.kind = 5;
    m_entry.data = &character;
    m_panel->visibleLines = 2;
    // 0x100 unlocks the first chapter, while 0x200 stays clear and keeps the second one locked.
    m_app->setCharacterNoteBits(7, 0x100 | 0x8);
    draw(7, &m_entry);
    std::vector<float> stamps;
    for (const float u : {352.0f, 400.0f}) {
        for (const UIDraw::Call& call : sheetQuads(u, 1024)) {
            // Chapter boxes are cut from the same texels as the stamps, so the top edge at 54
            // picks out the stamps.
            if (std::fabs(call.top - 54.0f) < 0.01f) {
                stamps.push_back(call.left);
                EXPECT_FLOAT_EQ(call.colour[0], u == 352.0f ? 1.0f : 0.5f) << "unlocked in C, locked grey";
            }
        }
    }
    ASSERT_EQ(stamps.size(), 2u);
    // The two stamps stand 33.6 apart, which is 48 * 0.7.
    EXPECT_NEAR(stamps[0], 895.2f, 0.01f);
    EXPECT_NEAR(stamps[1], 928.8f, 0.01f);
    EXPECT_EQ(textsLike("First").size(), 1u);
    EXPECT_TRUE(textsLike("Second").empty()) << "a locked chapter shows text 234";
    EXPECT_EQ(textsLike("Unknown").size(), 1u);
    EXPECT_TRUE(sheetQuads(192, 1152).empty()) << "no scroll bar for two chapters";
    ASSERT_EQ(app().icons.size(), 1u) << "chapter 2 not yet read";
    // The mark is drawn 16 above the second chapter's box, which rests at 520.
    EXPECT_FLOAT_EQ(app().icons[0].y, 520.0f - 16.0f);
    // The second box is the last visible one and fades over 30 pixels below its place: 15 down
    // gives 0.5 and 30 down gives 0.
    const struct {
        float scroll;
        float alpha;
    } cases[] = {{15.0f, 0.5f}, {0.0f, 1.0f}, {30.0f, 0.0f}};
    for (const auto& c : cases) {
        m_panel->pageTurn.set(c.scroll, 0.0f, 0);
        draw(7, &m_entry);
        // Stays 0 if no box is found, so a box that is left out when fully faded passes the same
        // as one drawn with alpha 0.
        float found = 0.0f;
        for (const UIDraw::Call& call : sheetQuads(400, 1024)) {
            // The left edge at 98 separates the chapter's box from the stamp, which uses the same
            // texels further right.
            if (std::fabs(call.left - 98.0f) < 0.01f) {
                found = call.colour[3];
            }
        }
        EXPECT_FLOAT_EQ(found, c.alpha) << "the second box at " << 520.0f + c.scroll;
    }
}

TEST_F(NotePagesTest, RecipePageColoursShortIngredientsAndWrapsFaces) {
    installItems({200, 300, 301, 302});
    ItemManager* items = m_app->getItemManager();
    ASSERT_NE(items, nullptr);
    (void)items->addPartyItem(200, 2);
    NoteCookTable::CookData recipe;
    recipe.recipeIndex = 5;
    // Slots without an ingredient hold 9999. Item 200 is needed three times and held twice, which
    // the page prints as " 3/ 2".
    for (std::uint16_t& id : recipe.ingredientItems) {
        id = 9999;
    }
    recipe.ingredientItems[0] = 200;
    recipe.ingredientCounts[0] = 3;
    // The result slots around 301 hold 9999, so the page has to cope with gaps before and after a
    // real item.
    recipe.resultItems[0] = 9999;
    recipe.resultItems[1] = 301;
    recipe.resultItems[2] = 9999;
    m_entry.kind = 6;
    m_entry.data = &recipe;
    // Thirteen faces stand in one row at 566. From fourteen on the first row starts higher, at
    // 528, and the fifteenth face opens a second row 94 below it, at 622.
    const struct {
        std::uint16_t members;
        std::vector<float> ys;
    } cases[] = {{13, {566.0f}}, {14, {528.0f}}, {15, {528.0f, 622.0f}}};
    for (const auto& c : cases) {
        // Empties the party by taking out the first member until the count is 0, so a case starts
        // from its own number of members.
        while (m_app->getPartyList().m_count > 0) {
            (void)m_app->removePartyMember(m_app->getPartyList().m_ids[0]);
        }
        for (std::uint16_t id = 0; id < c.members; ++id) {
            ASSERT_TRUE(m_app->addPartyMember(id));
        }
        draw(9, &m_entry);
        const auto count = textsLike(" 3/ 2");
        ASSERT_EQ(count.size(), 1u);
        std::vector<float> ys;
        for (const UIDraw::Call& call : calls(UIDraw::Call::kTextureRect)) {
            if (call.texture == m_sheet.get() && std::fabs(call.v0 * kSheet - 1344.0f) < 0.01f &&
                (ys.empty() || std::fabs(ys.back() - call.top) > 0.01f)) {
                ys.push_back(call.top);
            }
        }
        EXPECT_EQ(ys, c.ys) << c.members << " members";
    }
    // The recipe data is unchanged; the flag alone empties the page.
    m_entry.flags = NoteEntry::kUndiscovered;
    draw(9, &m_entry);
    EXPECT_TRUE(calls(UIDraw::Call::kText).empty()) << "an undiscovered recipe draws no page";
}

TEST_F(NotePagesTest, TheFishingSummaryRanksTheRodPartsHeld) {
    std::vector<std::int64_t> parts;
    // Twelve items, 3380 to 3391. The loop below hands out the first eleven, so the last one alone
    // makes the difference between the two draws.
    for (std::int64_t id = 3380; id <= 3391; ++id) {
        parts.push_back(id);
    }
    installItems(parts);
    ItemManager* items = m_app->getItemManager();
    ASSERT_NE(items, nullptr);
    for (std::uint16_t id = 3380; id <= 3390; ++id) {
        (void)items->addPartyItem(id, 1);
    }
    draw(10, &m_entry);
    EXPECT_TRUE(sheetQuads(544, 1920).empty()) << "eleven parts: no mark";
    (void)items->addPartyItem(3391, 1);
    draw(10, &m_entry);
    EXPECT_EQ(sheetQuads(544, 1920).size(), 1u) << "rank 12 and its mark";
}

TEST_F(NotePagesTest, AFishPageSumsItsCatchesToAtMost9999) {
    KX3App::SaveAreas* areas = m_app->getSaveAreas();
    ASSERT_NE(areas, nullptr);
    // A view onto the save area itself: the record of fish 4 starts four record sizes in, and what
    // is written through it is what the page reads for id 4.
    FishRecord record(areas->applicationTables + KX3App::SaveAreas::kFishRecordsByte + 4 * kFishRecordSize);
    record.init();
    // Four counters of 3000 catches make 12000. Each is below 9999 by itself, so the limit has to
    // act on the sum.
    for (std::uint32_t n = 0; n < 4; ++n) {
        for (int k = 0; k < 3000; ++k) {
            record.recordCatch(n, 0, 0, 1.0f, 0xFFFF);
        }
    }
    NoteFishTable::FishData fish;
    fish.id = 4;
    m_entry.kind = 7;
    m_entry.data = &fish;
    draw(11, &m_entry);
    EXPECT_EQ(textsLike("9999").size(), 1u);
    // The cast gives 65535, the id of a row without a fish. The page must stop there, before an id
    // like that is used to find a record.
    fish.id = static_cast<std::uint16_t>(-1);
    draw(11, &m_entry);
    EXPECT_TRUE(calls(UIDraw::Call::kText).empty()) << "a row without a fish index draws nothing";
}

TEST_F(NotePagesTest, AnAttachedListShowsOneScrollArrowAtATime) {
    std::unique_ptr<UIItem_List> list(UIItem_List::create(nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, 1.0f));
    ASSERT_NE(list, nullptr);
    // The panel gets a bare pointer while the unique_ptr keeps ownership.
    m_panel->attachedList = list.get();
    list->menu.visibleRows = 4;
    // Four rows are visible, so nine entries end at top 5. At top 2 there are rows both ways, yet
    // the down arrow alone is drawn, unlike the hint list, which shows both.
    const struct {
        int entries;
        std::int16_t top;
        bool down;
        bool up;
    } cases[] = {{4, 0, false, false}, {9, 0, true, false}, {9, 2, true, false}, {9, 5, false, true}};
    for (const auto& c : cases) {
        // Count and top are written straight into the menu, so the two must be kept consistent by
        // hand: top plus 4 may not pass the count.
        list->menu.count = static_cast<std::int16_t>(c.entries);
        list->menu.scrollTop = c.top;
        draw(8, &m_entry);
        EXPECT_EQ(!sheetQuads(544, 1080).empty(), c.down) << c.entries << " from " << c.top;
        EXPECT_EQ(!sheetQuads(600, 1080).empty(), c.up) << c.entries << " from " << c.top;
        EXPECT_EQ(!sheetQuads(192, 1152).empty(), c.entries > 4);
    }
    // The list dies at the end of this test, before TearDown destroys the panel, so the pointer is
    // taken back first.
    m_panel->attachedList = nullptr;
}

}  // namespace
