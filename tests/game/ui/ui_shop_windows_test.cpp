// The shop windows on the null device over tables of a scratch game root:
// the money and item box's figures read back from the digit cells it
// draws, the recipe and trade lists by the icons they ask for, and the
// exchange windows' counters, totals and commits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/notebook_collection_tables.h"
#include "game/tables/shop_tables.h"
#include "game/ui/ui_exchange_window.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_shop_windows.h"
#include "game/ui/ui_text.h"
#include "tests/game/ui/ui_test_support.h"
#include "tests/test_folder.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using N = std::int64_t;
using S = std::string;

// One icon request as the panel passed it in; the tests read y to tell list rows apart and colour
// to tell a greyed entry from a bright one.
struct Icon {
    std::int32_t id;
    float x, y;
    float colour[4];
};

// Keeps the icons the panels ask for.
class ShopIconApp : public KX3App {
public:
    // Records the request and draws nothing. The colour is copied value by value, since the
    // caller's array need not outlive the call, so colour must point at four floats.
    std::int32_t drawIcon(std::int32_t icon, float x, float y, float, float, float* colour, float,
                          const float*) override {
        icons.push_back({icon, x, y, {colour[0], colour[1], colour[2], colour[3]}});
        return 0;
    }
    std::vector<Icon> icons;
};

// Fixture that writes small item, trade and recipe tables into a scratch root, loads them and
// lends them to the app. The order matters: root, app, sheets, files, tables on the way up, and
// the tables are taken out of the app before they are freed on the way down.
class ShopWindows : public UITest::WidgetTest {
protected:
    std::unique_ptr<KX3App> makeApp() override { return std::make_unique<ShopIconApp>(); }
    void SetUp() override {
        m_scratch = std::make_unique<TestSupport::ScratchRoot>("ui_shop");
        WidgetTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the code below would go on to use an app that may not exist.
        if (HasFatalFailure()) {
            return;
        }
        // Fills system texture slots 56, 57 and 59. The known 2048 by 1024 size lets figures() and
        // separators() turn texture coordinates back into pixels.
        for (const std::int32_t slot : {6, 7, 9}) {
            m_sheets.push_back(UITest::sizedTexture(2048, 1024));
            *m_app->getSystemTextureSlot(nullptr, 50 + slot) =
                KX3App::SystemImage{m_sheets.back().get(), 2048.0f, 1024.0f};
        }
        // The index follows the slot list above: the first sheet is slot 56, the second slot 57.
        // Reordering the list would swap the two textures the tests filter by.
        m_window4 = m_sheets[0].get();
        m_window5 = m_sheets[1].get();
        TblTool::Table items;
        // Adds one item row. Of the four items only 101 carries the "S" flag, which is what gives
        // it a resale price in the selling mode.
        const auto item = [&](N id, N category, const char* flags, N price, const char* name) {
            items.rows.push_back(TblTool::schemaRow("item", {{"id", id},
                                                             {"ownerId", N{0xFFFF}},
                                                             {"flags", S{flags}},
                                                             {"category", category},
                                                             {"price", price},
                                                             {"stackMax", N{99}},
                                                             {"name", S{name}}}));
        };
        item(100, 210, "", 250, "Tonic");
        item(101, 210, "S", 400, "Herb");
        item(102, 30, "", 80, "Salt");
        item(103, 210, "", 10, "Lone");
        write("t_item", items);
        TblTool::Table trades;
        // In the trade rows 9999 marks an empty ingredient slot. Trade 5 has a gap between two
        // real ingredients, while trade 6 names item 4000, which is not among the items written
        // above.
        trades.rows.push_back(TblTool::schemaRow("trade", {{"id", N{5}}, {"productId", N{102}}, {"price", N{70}},
                                                           {"material0", N{100}}, {"count0", N{2}},
                                                           {"material1", N{9999}}, {"count1", N{0}},
                                                           {"material2", N{101}}, {"count2", N{1}},
                                                           {"material3", N{9999}}, {"count3", N{0}}}));
        trades.rows.push_back(TblTool::schemaRow("trade", {{"id", N{6}}, {"productId", N{103}},
                                                           {"material0", N{100}}, {"count0", N{1}},
                                                           {"material1", N{4000}}, {"count1", N{1}},
                                                           {"material2", N{101}}, {"count2", N{1}},
                                                           {"material3", N{9999}}, {"count3", N{0}}}));
        write("t_trade", trades);
        TblTool::Table cook;
        // Adds one recipe with up to two ingredients; 9999 with a count of 0 stands for no second
        // one. The index is the number under which a test sets the recipe's word in the app.
        const auto recipe = [&](const char* name, N index, N first, N firstCount, N second, N secondCount) {
            cook.rows.push_back(TblTool::schemaRow("QSCook", {{"name", S{name}},
                                                              {"recipeIndex", index},
                                                              {"ingredient0", first},
                                                              {"count0", firstCount},
                                                              {"ingredient1", second},
                                                              {"count1", secondCount}}));
        };
        // Item 100 is in Stew, Soup and Hidden, and item 101 in Stew and Other. The recipe list
        // test depends on this overlap for its counts.
        recipe("Stew", 1, 100, 2, 101, 1);
        recipe("Soup", 2, 100, 1, 9999, 0);
        recipe("Hidden", 48, 100, 1, 9999, 0);
        recipe("Other", 3, 101, 1, 9999, 0);
        write("t_notecook", cook);
        // The tables are made only once their files are in the scratch root, because they take
        // their rows from there.
        m_items = std::make_unique<ItemTable>();
        m_trades = std::make_unique<TradeTable>();
        m_cook = std::make_unique<NoteCookTable>();
        // The app gets plain pointers while the fixture keeps ownership, so TearDown has to clear
        // these three before it frees the tables.
        m_app->getTables().item = m_items.get();
        m_app->getTables().trade = m_trades.get();
        m_app->getTables().noteCook = m_cook.get();
        // These checks stop a test at once if a file was not written or not read; otherwise an
        // empty table would show up later as puzzling counts and prices.
        ASSERT_NE(m_items->find(100), nullptr);
        ASSERT_NE(m_trades->find(5), nullptr);
        ASSERT_EQ(m_cook->recipes.count(), 4u);
        ASSERT_NE(manager(), nullptr);
    }
    void TearDown() override {
        // TearDown also runs after a failed SetUp, when there may be no app to clear.
        if (m_app != nullptr) {
            m_app->getTables().item = nullptr;
            m_app->getTables().trade = nullptr;
            m_app->getTables().noteCook = nullptr;
        }
        m_items.reset();
        m_trades.reset();
        m_cook.reset();
        WidgetTest::TearDown();
        // The scratch root goes last, after the base class has finished its own teardown.
        m_scratch.reset();
    }
    // Writes one table where the game looks for it under the root. A failed assertion leaves only
    // this helper, not SetUp, which is why SetUp looks rows up again at its end.
    void write(const char* name, const TblTool::Table& table) {
        const std::filesystem::path path = m_scratch->path() / "data/text/dat" / (std::string(name) + ".tbl");
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(table)));
    }
    ItemManager* manager() const { return m_app->getItemManager(); }
    // The cast holds because makeApp() above creates a ShopIconApp and nothing else.
    ShopIconApp& app() { return static_cast<ShopIconApp&>(*m_app); }

    // The figures drawn from the digit strip, one text a row (by its top),
    // read back from the cells (the shadows left out).
    std::map<int, std::string> figures() const {
        // Glyphs in the order of the strip's cells, each 40 pixels wide. A cell starting at pixel
        // 520 has u0 = 520/2048, so 520/40 = 13 gives '-'.
        static const char kGlyphs[] = "0123456789/%+-():*=P.~";
        std::map<int, std::vector<std::pair<float, char>>> rows;
        for (const UIDraw::Call& call : m_recorder.ofKind(UIDraw::Call::kTextureRect)) {
            // Only the digit sheet counts, and a call with neither red nor green is taken for a
            // shadow. Without that test each figure would be read twice.
            if (call.texture != m_window4 || (call.colour[0] == 0.0f && call.colour[1] == 0.0f)) {
                continue;
            }
            const int glyph = static_cast<int>(std::lround(call.u0 * 2048.0f / 40.0f));
            // A cell outside the strip becomes '?', so a wrong texture coordinate shows up in the
            // compared text. The -1 leaves out the string's terminating null.
            const char c = glyph >= 0 && glyph < static_cast<int>(sizeof kGlyphs - 1) ? kGlyphs[glyph] : '?';
            // Tops are rounded to whole pixels so that the glyphs of one line share a key despite
            // small float differences.
            rows[static_cast<int>(std::lround(call.top))].push_back({call.left, c});
        }
        std::map<int, std::string> out;
        for (auto& [top, glyphs] : rows) {
            // Sorting by left edge makes the text independent of the order in which the cells were
            // drawn.
            std::sort(glyphs.begin(), glyphs.end());
            for (const auto& glyph : glyphs) {
                out[top] += glyph.second;
            }
        }
        return out;
    }
    // The "I_WINDOW5" separators drawn.
    std::size_t separators() const {
        std::size_t n = 0;
        for (const UIDraw::Call& call : m_recorder.ofKind(UIDraw::Call::kTexture)) {
            // The sheet holds other pictures too, so a separator is known by its source row: v0
            // times 1024 rounds to 656.
            n += call.texture == m_window5 && std::lround(call.v0 * 1024.0f) == 656 ? 1 : 0;
        }
        return n;
    }

    std::unique_ptr<TestSupport::ScratchRoot> m_scratch;
    // Owns the textures that the app's slots and the two pointers below refer to. TearDown does
    // not clear it, so they last until the fixture is destroyed.
    std::vector<std::unique_ptr<Zizuz::PRendering::PTexture2D>> m_sheets;
    Zizuz::PRendering::PTexture2D* m_window4 = nullptr;
    Zizuz::PRendering::PTexture2D* m_window5 = nullptr;
    std::unique_ptr<ItemTable> m_items;
    std::unique_ptr<TradeTable> m_trades;
    std::unique_ptr<NoteCookTable> m_cook;
};

class MoneyWindow : public ShopWindows {
protected:
    // Sets the window up for one case, renders it and returns its figures by line. The window is
    // made on the first call and kept, so later calls in a test also show that nothing lingers
    // from the previous mode.
    std::map<int, std::string> draw(std::uint16_t item, std::int16_t mode, std::int16_t quantity = 0,
                                    std::int16_t percent = 100) {
        if (m_window == nullptr) {
            m_window = std::make_unique<UIItem_VuveItemWindow>();
            m_window->create();
            m_window->moveTo(1500.0f, 800.0f, 0.0f, 0);
        }
        m_window->item = item;
        m_window->mode = mode;
        m_window->quantity = quantity;
        m_window->percent = percent;
        EXPECT_TRUE(m_window->update(0.0f));
        // Cleared between update and render, so figures() and separators() see this one rendering
        // and not those of earlier cases.
        m_recorder.calls.clear();
        m_window->render();
        return figures();
    }
    std::unique_ptr<UIItem_VuveItemWindow> m_window;
};

TEST_F(MoneyWindow, TheLinesFollowTheMode) {
    manager()->setVuve(1234);
    manager()->addMedal(56);
    // At (1500, 800): the main box's lines, with figures 6 below each label.
    struct Case {
        std::uint16_t item;
        std::int16_t mode;
        std::map<int, std::string> shown;
        std::size_t separators;
    };
    // The maps are compared whole, so an unexpected extra line fails a case just as a missing one
    // does. The line at 903 shows the money in mode 0 but the medals in mode 3.
    const Case cases[] = {
        {9999, 0, {{834, "0"}, {867, "--"}, {903, "1234"}}, 2},
        // Not a piece of equipment: the item manager has no worn count.
        {100, 3, {{834, "0"}, {867, "--"}, {903, "56"}}, 2},
        {9999, 1, {{845, "1234"}}, 0},
        {9999, 5, {{842, "56"}, {876, "1234"}}, 0},
        {100, 9, {{845, "0"}}, 0},
    };
    for (const Case& c : cases) {
        // draw() has to come before separators(), which counts in the recording that draw() leaves
        // behind.
        EXPECT_EQ(draw(c.item, c.mode), c.shown) << "mode " << c.mode;
        EXPECT_EQ(separators(), c.separators) << "mode " << c.mode;
    }
}

TEST_F(MoneyWindow, ANewModeLaysTheWindowOutAtOnce) {
    UIItem_VuveItemWindow window;
    window.create();
    window.moveTo(300.0f, 400.0f, 0.0f, 0);
    // A new window is already of kind 0, so this call stores the value 7 but neither marks a
    // change nor moves the window.
    window.setMode(0, 7);
    EXPECT_EQ(window.modeValue, 7);
    EXPECT_EQ(window.changed, 0) << "the kind it has: only the value";
    EXPECT_FLOAT_EQ(window.getPosition().getX(), 300.0f);
    // The order of the rows matters, since one window runs through them all: kinds 9 and 12 expect
    // (98, 660) only because kind 6 put the window there just before.
    const struct {
        std::int16_t kind;
        float upper;
        float x, y;
    } cases[] = {{1, 110.0f, 98.0f, 714.0f}, {4, 130.0f, 98.0f, 714.0f}, {6, 150.0f, 98.0f, 660.0f},
                 {9, 110.0f, 98.0f, 660.0f}, {12, 110.0f, 98.0f, 660.0f}};
    for (const auto& c : cases) {
        // Cleared by hand each time, so that the 1 checked below can only come from this call of
        // setMode.
        window.changed = 0;
        window.setMode(c.kind, 3);
        EXPECT_EQ(window.mode, c.kind);
        EXPECT_EQ(window.changed, 1) << c.kind;
        ASSERT_NE(window.priceFrame, nullptr);
        EXPECT_FLOAT_EQ(window.priceFrame->getSize().getY(), c.upper) << "upper frame, kind " << c.kind;
        EXPECT_FLOAT_EQ(window.getPosition().getX(), c.x) << c.kind;
        EXPECT_FLOAT_EQ(window.getPosition().getY(), c.y) << "kinds 9 and others leave the place, kind " << c.kind;
    }
    // The last kind set was 12, which leaves the size alone, so the height of 110 is still the one
    // from kind 9.
    EXPECT_FLOAT_EQ(window.getSize().getY(), 110.0f) << "kind 9 sizes the window itself";
}

TEST_F(MoneyWindow, ThePriceLineShowsInTheBuyingAndSellingModesOnly) {
    manager()->setVuve(5000);
    // The price box stands 120 above the main box: its lines at 744 and 770.
    const std::map<int, std::string> bought = draw(100, 2, 3, 80);
    // 80 % of 250 is 200, and three of them make 600 on the line below. A line that was not drawn
    // makes at() throw, which also fails the test.
    EXPECT_EQ(bought.at(744), "200*3=") << "250 at 80 %";
    EXPECT_EQ(bought.at(770), "600");
    // Selling an item without the resale flag: nothing for it.
    const std::map<int, std::string> unflagged = draw(100, 4, 2);
    EXPECT_EQ(unflagged.at(744), "0*2=");
    EXPECT_EQ(unflagged.at(770), "0");
    // The percentage is back at its default of 100. Item 101 costs 400 and sells for a quarter, so
    // two bring 2 * 100 = 200.
    const std::map<int, std::string> flagged = draw(101, 4, 2);
    EXPECT_EQ(flagged.at(744), "100*2=") << "a quarter of 400";
    EXPECT_EQ(flagged.at(770), "200");
    // The item and a quantity of 3 stay set in these modes, so it is the mode alone that keeps the
    // price lines away.
    for (const std::int16_t mode : {0, 1, 3, 5, 6, 9}) {
        const std::map<int, std::string> shown = draw(100, mode, 3);
        EXPECT_EQ(shown.count(744), 0u) << "mode " << mode;
        EXPECT_EQ(shown.count(770), 0u) << "mode " << mode;
    }
}

TEST_F(ShopWindows, TheRecipeListShowsTheRecipesOfTheIngredientOnTheRoute) {
    UIItem_ShopRecipe panel;
    panel.create();
    panel.moveTo(100.0f, 200.0f, 0.0f, 0);
    // Route 1 is mask 2 in the recipes' words.
    m_app->setWork(92, 1);
    EXPECT_EQ(UIItem_ShopRecipe::routeMask(), 2u);
    // The route's mask sits in the word's top four bits: 0x2000 is 2 shifted up by 12. Stew and
    // Other are therefore on route 1, while Soup with 0x1000 is not, and Hidden gets no word at
    // all.
    m_app->setRecipeWord(1, 0x2000);
    m_app->setRecipeWord(2, 0x1000);
    m_app->setRecipeWord(3, 0x2000);
    (void)manager()->addPartyItem(100, 2);
    struct Case {
        std::uint16_t item;
        std::size_t listed;
    };
    // Item 101 has to stay last, as the checks after the loop read the icons it leaves. Item 9999
    // must list nothing although Soup, Hidden and Other hold 9999 in their empty slot.
    for (const Case c : {Case{100, 1}, Case{103, 0}, Case{102, 0}, Case{9999, 0}, Case{101, 2}}) {
        app().icons.clear();
        ASSERT_TRUE(panel.update(0.0f));
        // Set after update() on purpose or not, the item still takes effect, because render()
        // works the list out from the current value.
        panel.item = c.item;
        panel.render();
        EXPECT_EQ(app().icons.size(), c.listed) << "item " << c.item;
    }
    // Stew needs a Herb the party lacks: greyed; Other as well.
    ASSERT_EQ(app().icons.size(), 2u);
    // The first row lies 72 below the panel's top at 200, and each further row 33 lower.
    EXPECT_EQ(app().icons[0].y, 272.0f);
    EXPECT_EQ(app().icons[1].y, 305.0f);
    EXPECT_NEAR(app().icons[0].colour[0], 0.46f, 1e-6f);
    (void)manager()->addPartyItem(101, 1);
    // Only render() runs again here, so the colour must come from what the party holds at that
    // moment: two of item 100 and now one of 101, just what Stew needs.
    app().icons.clear();
    panel.render();
    ASSERT_EQ(app().icons.size(), 2u);
    EXPECT_EQ(app().icons[0].colour[0], 1.0f) << "every ingredient held";
}

TEST_F(ShopWindows, TheTradeListSkipsEmptySlotsAndStopsAtAMissingItem) {
    UIItem_Trade panel;
    panel.create(nullptr);
    panel.moveTo(0.0f, 0.0f, 0.0f, 0);
    panel.kind = 10;
    struct Case {
        std::int16_t trade;
        std::vector<float> rows;
    };
    // Trade 5's second slot is empty: its third ingredient takes the second
    // line; trade 6's second ingredient is not an item.
    for (const Case& c : {Case{5, {72.0f, 105.0f}}, Case{6, {72.0f}}, Case{9999, {}}, Case{77, {}}}) {
        // Trade 6's third slot holds item 101, which does exist, so a list that merely skipped the
        // unknown item would show a second icon at 105. Trades 9999 and 77 have no row and give no
        // icons.
        panel.tradeId = c.trade;
        app().icons.clear();
        m_recorder.calls.clear();
        panel.render();
        std::vector<float> rows;
        for (const Icon& icon : app().icons) {
            rows.push_back(icon.y);
        }
        EXPECT_EQ(rows, c.rows) << "trade " << c.trade;
        EXPECT_FALSE(m_recorder.ofKind(UIDraw::Call::kTexture).empty()) << "the heading";
    }
}

TEST(ShopFormats, DataFormatsTakeIntegersOnly) {
    struct Case {
        const char* format;
        std::vector<std::int32_t> values;
        const char* out;
    };
    // Values are used up from left to right, and a %d without one prints 0. Conversions other than
    // integers, such as %s and %n, come out as plain text and touch no memory.
    const Case cases[] = {
        {"Rate %d.%d", {2, 5}, "Rate 2.5"}, {"%05d|%3d", {7, 4}, "00007|  4"}, {"%s and %n", {1}, "%s and %n"},
        {"%d %d %d", {1}, "1 0 0"},         {"100%%", {}, "100%"},          {"%", {}, "%"},
    };
    for (const Case& c : cases) {
        char out[64];
        formatIntegers(out, sizeof out, c.format, c.values.data(), static_cast<std::uint32_t>(c.values.size()));
        EXPECT_STREQ(out, c.out) << c.format;
    }
    // Four bytes hold three digits and the terminating null, so 123456 is cut to "123".
    char small[4];
    formatIntegers(small, sizeof small, "%d", std::vector<std::int32_t>{123456}.data(), 1);
    EXPECT_STREQ(small, "123") << "held to the buffer";
}

// Fixture for the window with eight shard rows and the exchange button below them.
class Exchange : public ShopWindows {
protected:
    void SetUp() override {
        ShopWindows::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_window = std::make_unique<UIItem_ExchangeWindow>();
        m_window->create(nullptr, nullptr);
        m_window->moveTo(600.0f, 252.0f, 0.0f, 0);
        // Must not be null for the amounts to follow the counter; RowsAndTheExchangeButton clears
        // it to show the difference.
        m_window->m_shopRecord = &m_shop;
        // The window keeps a pointer to this array, so a test can change a rate in place and the
        // window will use it.
        m_window->m_rates = m_rates;
    }
    void TearDown() override {
        // The window goes first, while the app and the tables are still there.
        m_window.reset();
        ShopWindows::TearDown();
    }
    // Opens the row's counter and sets its amount digit by digit.
    void enter(std::int16_t row, std::int32_t amount) {
        m_window->row = row;
        ASSERT_EQ(m_window->decide(), 0);
        ASSERT_EQ(m_window->state, 1);
        while (m_window->counterValue < amount) {
            m_window->cursorUp();
        }
        ASSERT_EQ(m_window->decide(), 0);
    }

    int m_shop = 0;
    // Entry 0 belongs to no row; row n uses entry n + 1, so row 3 reads m_rates[4].
    float m_rates[9] = {0, 1, 1, 1, 1, 1, 1, 1, 1};
    std::unique_ptr<UIItem_ExchangeWindow> m_window;
};

TEST_F(Exchange, TheCounterEditsDigitByDigitWithinTheOwnedShards) {
    manager()->setShardel(2, 305);
    m_window->row = 2;
    ASSERT_EQ(m_window->decide(), 0);
    // The number of digits follows the maximum: 305 shards give three.
    EXPECT_EQ(m_window->counterDigits, 3);
    m_window->cursorLeft();
    m_window->cursorLeft();
    EXPECT_EQ(m_window->digitPosition, 3);
    // With the hundreds selected, one step up would make 350, more than the 305 owned, so the
    // value stops at 305.
    m_window->counterValue = 250;
    m_window->cursorUp();
    EXPECT_EQ(m_window->counterValue, 305) << "capped";
    // Any value below the maximum would do here; it makes the jump to 305 visible when left is
    // pressed on the top digit.
    m_window->counterValue = 40;
    m_window->cursorLeft();
    EXPECT_EQ(m_window->counterValue, 305) << "left past the top digit";
    m_window->cursorRight();
    m_window->cursorRight();
    EXPECT_EQ(m_window->digitPosition, 1);
    m_window->cursorRight();
    EXPECT_EQ(m_window->counterValue, 0) << "right past the units";
    EXPECT_EQ(m_window->m_amounts[2], 0);
    // Cancel while editing puts the amount back.
    m_window->counterValue = 0;
    m_window->cursorUp();
    m_window->cursorUp();
    // Closing the counter with decide() keeps the 2, and the next decide() opens it again from
    // there.
    ASSERT_EQ(m_window->decide(), 0);
    EXPECT_EQ(m_window->m_amounts[2], 2);
    ASSERT_EQ(m_window->decide(), 0);
    for (int n = 0; n < 3; ++n) {
        m_window->cursorUp();
    }
    // The amount follows the counter during editing, 2 + 3 = 5, so cancel() has to restore the 2
    // it had on opening.
    EXPECT_EQ(m_window->m_amounts[2], 5);
    EXPECT_EQ(m_window->cancel(), 0);
    EXPECT_EQ(m_window->m_amounts[2], 2);
    EXPECT_EQ(m_window->state, 0);
    // With no counter open there is nothing to undo, and the result 1 tells the caller to close
    // the window.
    EXPECT_EQ(m_window->cancel(), 1) << "leaves the window";
}

TEST_F(Exchange, RowsAndTheExchangeButton) {
    // Rows 0 to 7 are the shards and 9 is the button. There is no stop at 8, in either direction.
    m_window->row = 7;
    m_window->cursorDown();
    EXPECT_EQ(m_window->row, 9);
    EXPECT_EQ(m_window->decide(), 1) << "the exchange asked for";
    const UIItem::Vector2 at = m_window->getCursorPosition();
    EXPECT_EQ(at.getX(), 600.0f + 424.0f);
    EXPECT_EQ(at.getY(), 252.0f + 530.0f);
    m_window->cursorUp();
    EXPECT_EQ(m_window->row, 7);
    // While a row is being chosen, left jumps to the first row and right to the button; with a
    // counter open the same keys move between digits.
    m_window->cursorLeft();
    EXPECT_EQ(m_window->row, 0);
    m_window->cursorUp();
    EXPECT_EQ(m_window->row, 0);
    m_window->cursorRight();
    EXPECT_EQ(m_window->row, 9);
    // Without the shop's data a counter changes nothing else.
    m_window->m_shopRecord = nullptr;
    manager()->setShardel(0, 9);
    m_window->row = 0;
    (void)m_window->decide();
    m_window->cursorUp();
    EXPECT_EQ(m_window->counterValue, 1);
    EXPECT_EQ(m_window->m_amounts[0], 0);
}

TEST_F(Exchange, FractionalRatesAddUpInTenths) {
    for (std::uint32_t kind = 0; kind < 8; ++kind) {
        manager()->setShardel(kind, 50);
    }
    // Amounts are for rows 0 and 1. In the second case 0.1 * 1 + 2.3 * 3 = 7.0 pays 7, where
    // cutting each row to whole money first would pay only 6.
    struct Case {
        float rates[2];
        std::int32_t amounts[2];
        std::int64_t tenths;
        std::uint32_t added;
        bool fractional;
    };
    const Case cases[] = {
        {{2.5f, 1.0f}, {3, 0}, 75, 7, true},
        {{0.1f, 2.3f}, {1, 3}, 70, 7, true},
        {{2.3f, 1.0f}, {3, 0}, 69, 6, true},
        {{4.0f, 2.0f}, {5, 4}, 280, 28, false},
    };
    for (const Case& c : cases) {
        m_rates[1] = c.rates[0];
        m_rates[2] = c.rates[1];
        // Clears the amounts left by the case before, as enter() counts up from whatever the row
        // holds.
        m_window->reset();
        enter(0, c.amounts[0]);
        enter(1, c.amounts[1]);
        EXPECT_EQ(m_window->getTotalTenths(), c.tenths) << c.rates[0] << " " << c.rates[1];
        EXPECT_EQ(m_window->hasFractionalRates(), c.fractional);
        ASSERT_TRUE(m_window->update(0.0f));
        char whole[16];
        // Seven places, padded with blanks: 75 tenths show as 7 here and as "C5" in the number for
        // the tenths.
        std::snprintf(whole, sizeof whole, "%7d", static_cast<int>(m_window->vuveTenthsOf[0] / 10));
        EXPECT_STREQ(m_window->numbers[UIItem_ExchangeWindow::kValue]->shownText, whole) << "the first row's money";
        char tenth[16];
        std::snprintf(tenth, sizeof tenth, "C%1d", static_cast<int>(m_window->vuveTenthsOf[0] % 10));
        EXPECT_STREQ(m_window->numbers[UIItem_ExchangeWindow::kTenths]->shownText, tenth);
        // With a fractional rate the total moves 36 to the left, from 855 to 819, to leave room
        // for its tenth.
        EXPECT_EQ(m_window->numbers[UIItem_ExchangeWindow::kTotal]->getPositionValue().target.getX(),
                  c.fractional ? 819.0f : 855.0f);
        m_recorder.calls.clear();
        m_window->render();
        // The frame, then each number with its shadow: the nine tenths only
        // with a fractional rate.
        EXPECT_EQ(m_recorder.ofKind(UIDraw::Call::kSprite).size(), c.fractional ? 85u : 67u);
        // Money piles up from case to case, so only the difference is compared. The tenths are
        // dropped on payment: 69 tenths pay 6.
        const std::uint32_t before = manager()->getVuve();
        m_window->commit();
        EXPECT_EQ(manager()->getVuve() - before, c.added);
        EXPECT_EQ(m_window->getTotalTenths(), 0);
        // The shards are taken in full even where a fraction of their worth was dropped.
        EXPECT_EQ(manager()->getShardel(0), 50u - static_cast<std::uint32_t>(c.amounts[0]));
        manager()->setShardel(0, 50);
        manager()->setShardel(1, 50);
    }
}

TEST_F(Exchange, MedalsForMoneyAreHeldToWhatTheMoneyBuysAndTheCapLeaves) {
    UIItem_ExchangeWindow2 medals;
    medals.create(nullptr, nullptr);
    float rate = 2.5f;
    medals.m_shopRecord = &m_shop;
    medals.rateRecord = &rate;
    medals.direction = UIItem_ExchangeWindow2::kVuveToMedals;
    // Nine below the cap of 9999999. The 5000 money would buy far more, so here the cap sets the
    // maximum.
    manager()->addMedal(9999990);
    manager()->setVuve(5000);
    medals.setMaximum();
    EXPECT_EQ(medals.counterMaximum, 9);
    // The maximum has one digit, so a single press to the left is already past the top digit and
    // jumps to the maximum.
    medals.cursorLeft();
    EXPECT_EQ(medals.counterValue, 9);
    medals.commit();
    EXPECT_EQ(manager()->getMedals(), 9999999u);
    // Nine medals cost 90, ten each; the rate of 2.5 has no part in this direction's price.
    EXPECT_EQ(manager()->getVuve(), 4910u);
    EXPECT_EQ(medals.counterMaximum, 0);
    // Shards of the eighth kind for money at 2.5.
    medals.direction = UIItem_ExchangeWindow2::kShardsToVuve;
    manager()->setShardel(7, 3);
    // The maximum depends on the direction and on what is owned, so it is worked out again after
    // both have changed.
    medals.setMaximum();
    medals.cursorLeft();
    // 3 * 2.5 = 7.5, held as 75 tenths; the commit pays 7 and brings 4910 to 4917.
    EXPECT_EQ(medals.resultTenths, 75);
    medals.commit();
    EXPECT_EQ(manager()->getVuve(), 4917u);
    EXPECT_EQ(manager()->getShardel(7), 0u);
}

TEST_F(Exchange, ValuesShowTheirWholePartAndTenthAndAmountsTheirDimmedZeros) {
    for (std::uint32_t kind = 0; kind < 8; ++kind) {
        manager()->setShardel(kind, 123456);
    }
    struct Case {
        float rate;
        std::int32_t amount;
        const char* whole;
        const char* tenth;
        const char* shownAmount;
        float totalX;
    };
    for (const Case& c : {Case{2.5f, 5, "     12", "C5", "00005", 819.0f}, Case{4.0f, 3, "     12", "C0", "00003", 855.0f},
                          Case{1.0f, 7, "      7", "C0", "00007", 855.0f}}) {
        for (float& rate : m_rates) {
            rate = 1.0f;
        }
        // The rate for row 3, the one row that gets an amount: 5 at 2.5 is 12.5, shown as 12 and
        // "C5".
        m_rates[4] = c.rate;
        m_window->reset();
        enter(3, c.amount);
        ASSERT_TRUE(m_window->update(0.0f));
        // Wrapped in a std::string so that EXPECT_EQ compares the characters and not addresses.
        const auto shown = [this](std::uint32_t n) { return std::string(m_window->numbers[n]->shownText); };
        EXPECT_EQ(shown(UIItem_ExchangeWindow::kValue + 3), c.whole) << c.rate;
        EXPECT_EQ(shown(UIItem_ExchangeWindow::kTenths + 3), c.tenth) << c.rate;
        EXPECT_EQ(shown(UIItem_ExchangeWindow::kAmount + 3), c.shownAmount);
        EXPECT_EQ(m_window->numbers[UIItem_ExchangeWindow::kAmount + 3]->dimReference, c.amount)
            << "the zeros before the amount's own digits are dimmed";
        EXPECT_EQ(shown(UIItem_ExchangeWindow::kOwned + 3), "123456 -") << "past five digits in full";
        EXPECT_EQ(shown(UIItem_ExchangeWindow::kEquals + 3), "=");
        EXPECT_FLOAT_EQ(m_window->numbers[UIItem_ExchangeWindow::kTotal]->getPositionValue().target.getX(), c.totalX);
    }
}

TEST_F(Exchange, TheDigitArrowsStandOverTheEditedDigitWhileEditing) {
    manager()->setShardel(2, 305);
    // Picks the arrows out of the sheet by their source column at 1152. The calls stay in drawing
    // order, the upper arrow first.
    const auto arrows = [this] {
        std::vector<UIDraw::Call> out;
        for (const UIDraw::Call& call : m_recorder.ofKind(UIDraw::Call::kTexture)) {
            if (call.texture == m_window5 && std::abs(call.u0 * 2048.0f - 1152.0f) < 0.01f) {
                out.push_back(call);
            }
        }
        return out;
    };
    m_window->row = 2;
    // A step of 0.2 is long enough for the fade to finish, so the alpha can be checked as exactly
    // 0 here and exactly 1 below.
    ASSERT_TRUE(m_window->update(0.2f));
    m_recorder.calls.clear();
    m_window->render();
    std::vector<UIDraw::Call> shown = arrows();
    ASSERT_EQ(shown.size(), 2u) << "up and down";
    EXPECT_FLOAT_EQ(shown[0].colour[3], 0.0f) << "faded out while choosing a row";
    ASSERT_EQ(m_window->decide(), 0);
    m_window->cursorLeft();
    ASSERT_TRUE(m_window->update(0.2f));
    m_recorder.calls.clear();
    m_window->render();
    shown = arrows();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_FLOAT_EQ(shown[0].colour[3], 1.0f);
    // Digits are 24 apart, counted leftwards from the units at 622 inside the window.
    EXPECT_FLOAT_EQ(shown[0].x, 600.0f + 622.0f - 24.0f) << "the tens";
    // The height is checked as a range of 6 above the digit's place and not as one value, so the
    // test does not depend on the arrow's exact offset at this time.
    EXPECT_LE(shown[0].y, 252.0f + 51.0f + 98.0f);
    EXPECT_GE(shown[0].y, 252.0f + 51.0f + 98.0f - 6.0f);
    EXPECT_GE(shown[1].y, 252.0f + 51.0f + 98.0f + 24.0f);

    // The single exchange has its counter open from the start, so no decide() is needed before
    // moving to a digit. Two presses from the units reach the hundreds of 900, 2 * 24 = 48 to the
    // left.
    UIItem_ExchangeWindow2 single;
    single.create(nullptr, nullptr);
    single.moveTo(600.0f, 252.0f, 0.0f, 0);
    manager()->setShardel(7, 900);
    single.setMaximum();
    single.cursorLeft();
    single.cursorLeft();
    ASSERT_TRUE(single.update(0.0f));
    m_recorder.calls.clear();
    single.render();
    shown = arrows();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_FLOAT_EQ(shown[0].x, 600.0f + 602.0f - 48.0f - 3.0f) << "the hundreds, left of the amount's place";
}

TEST_F(ShopWindows, TheCounterShowsAStarTheValueAndArrowsOverTheEditedDigit) {
    UIItem_Counter counter;
    counter.createFrame();
    counter.moveTo(300.0f, 200.0f, 0.0f, 0);
    counter.counterFlags = UIItem_Counter::kFixedWidth;
    counter.sizeTo(400.0f, 96.0f, 0.0f, 0);
    counter.format = 2;
    counter.setRange(5, 99);
    counter.cursorDigit = 2;
    char text[16];
    // Checked first because the positions below count on three characters, the leading blank
    // included.
    counter.formatValue(text, sizeof text);
    ASSERT_STREQ(text, " 05");
    ASSERT_TRUE(counter.update(0.0f));
    m_recorder.calls.clear();
    counter.render();
    // Width of one character, about 23.3; the text ends 27 inside the right edge, and edge is
    // where its three characters begin.
    const float a = 38.4f * 0.60714287f;
    const float edge = 300.0f + 400.0f - 27.0f - 3.0f * a;
    std::vector<UIDraw::Call> digits;
    std::vector<UIDraw::Call> arrows;
    for (const UIDraw::Call& call : m_recorder.calls) {
        if (call.texture == m_window4) {
            digits.push_back(call);
        }
        if (call.texture == m_window5 && call.kind == UIDraw::Call::kTexture) {
            arrows.push_back(call);
        }
    }
    ASSERT_FALSE(digits.empty());
    float first = 1e9f;
    for (const UIDraw::Call& call : digits) {
        // The two kinds of call keep the left edge differently: for a plain texture it is relative
        // to x, otherwise it is already the place on screen.
        first = std::min(first, call.kind == UIDraw::Call::kTexture ? call.x + call.left : call.left);
    }
    // The blank draws no cell, so the leftmost digit stands one character to the right of the
    // text's start.
    EXPECT_NEAR(first, edge + a, 1.5f) << "the blank first, then 0 and 5";
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_FLOAT_EQ(arrows[0].x, 300.0f + 400.0f - 27.0f - a - 4.3428564f) << "over the tens";
    const std::vector<UIDraw::Call> texts = m_recorder.ofKind(UIDraw::Call::kText);
    const auto star = std::find_if(texts.begin(), texts.end(), [](const UIDraw::Call& c) { return c.text == "*"; });
    ASSERT_NE(star, texts.end());
    EXPECT_NEAR(star->x, edge - 46.628574f, 1e-3f);
    EXPECT_FLOAT_EQ(star->left, 48.0f);
}

}  // namespace
