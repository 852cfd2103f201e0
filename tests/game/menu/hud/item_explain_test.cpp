// The item explanation window the HUD's maker gives the field: which items
// and item sets it explains, its width and place, the fade in of its two
// modes, the toggle and the stepping through its items, the close, and the
// header label of each category.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/menu/hud/ui_item_item_explain.h"
#include "game/tables/item_table.h"
#include "tests/game/menu/hud/field_hud_fixture.h"

namespace {

// Runs the window against an item table of its own. The table's indexes hold plain pointers, so
// m_rows and m_sets own the rows behind them and must live as long as the table is in use.
class ItemExplainTest : public FieldHudTests::FieldHudTest {
protected:
    void SetUp() override {
        FieldHudTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The field hands out its view by a base type; a null here means the maker gave none or
        // one of another class, and the test stops before it touches the tables.
        m_window = dynamic_cast<UIItem_ItemExplainWindow*>(m_field->getItemExplainView());
        ASSERT_NE(m_window, nullptr);
        m_items = std::make_unique<ItemTable>();
        m_saved = m_app.getTables().item;
        m_app.getTables().item = m_items.get();
        // Items 30 and 32 are plain, 312 has a plain category and is refused by its id, 40 and 41
        // are refused by their categories. Item 31 is left without a row on purpose.
        row(30, 0);
        row(32, 0);
        row(312, 0);
        row(40, 135);
        row(41, 141);
        set(10001, "NULL_potion", {30});
        set(10002, "null", {30, 32});
        set(10003, "bundle", {30});
    }
    void TearDown() override {
        // A null window means SetUp stopped before m_saved was taken, and putting it back would
        // write a null table. Otherwise the field's own table has to return before the base tears
        // down, as m_items goes away with the test object.
        if (m_window != nullptr) {
            m_app.getTables().item = m_saved;
        }
        FieldHudTest::TearDown();
    }
    void row(std::uint16_t id, std::uint8_t category) {
        auto data = std::make_unique<ItemData>();
        data->action.id = id;
        data->action.category = category;
        m_items->itemIndex[id] = data.get();
        m_rows.push_back(std::move(data));
    }
    void set(std::uint16_t id, const char* name, std::initializer_list<std::uint16_t> members) {
        auto data = std::make_unique<ItemSetData>();
        ASSERT_EQ(data->name.assign(name), Zizuz::ZE_RESULT_NO_ERROR);
        for (const std::uint16_t member : members) {
            ASSERT_TRUE(data->itemIds.push(member));
        }
        // Sets are indexed from kItemSetFirst, so the set's id must not lie below it.
        m_items->itemSetIndex[id - ItemTable::kItemSetFirst] = data.get();
        m_sets.push_back(std::move(data));
    }
    // A fresh press of the pad action for one step of the window.
    void press(std::uint32_t action) {
        // A hold of one frame reads as a fresh press. It goes back to 0 afterwards, so that later
        // steps see no key and the next press is fresh again; the step of 0 s keeps the press from
        // moving the fade.
        m_app.setActionHoldFrames(action, 1);
        m_window->updateWindow(0.0f);
        m_app.setActionHoldFrames(action, 0);
    }
    void steps(float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.05f) {
            m_window->updateWindow(0.05f);
        }
    }
    float alpha() const { return m_window->fade.current.getW(); }

    UIItem_ItemExplainWindow* m_window = nullptr;
    std::unique_ptr<ItemTable> m_items;
    ItemTable* m_saved = nullptr;
    std::vector<std::unique_ptr<ItemData>> m_rows;
    std::vector<std::unique_ptr<ItemSetData>> m_sets;
};

TEST_F(ItemExplainTest, OnlyPlainItemsAndNullSetsOfOneAreExplained) {
    struct Case {
        const char* what;
        std::uint16_t item;
        bool opens;
        std::uint16_t shown;
    };
    const Case cases[] = {
        {"no marked item", 9999, false, 0},
        {"a plain item", 30, true, 30},
        {"a set named null... of one item stands for it", 10001, true, 30},
        {"a null set of two items", 10002, false, 0},
        {"a set of one with another name", 10003, false, 0},
        {"a set the table lacks", 10004, false, 0},
        {"Shardel", 312, false, 0},
        {"category 135", 40, false, 0},
        {"category 141", 41, false, 0},
        {"an item without its row", 31, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The window is closed by force between cases, without the fade of close(). A refused open
        // would otherwise look open from the case before it.
        m_window->isOpenFlag = 0;
        m_window->open(UIItem_ItemExplain::kShownAtOnce, c.item);
        EXPECT_EQ(m_window->isOpen(), c.opens);
        if (c.opens) {
            ASSERT_EQ(m_window->items.count(), 1u);
            // For a set, the window keeps the item inside it and not the set's id: 10001 shows 30.
            // The name test takes "NULL_" as well as "null", so 10002 fails on its two items alone
            // and 10003 on its name alone.
            EXPECT_EQ(m_window->items[0], c.shown);
        }
    }
}

TEST_F(ItemExplainTest, AShortTextStillGetsTheFullWidthCentred) {
    m_window->open(UIItem_ItemExplain::kShownAtOnce, 30);
    ASSERT_TRUE(m_window->isOpen());
    EXPECT_FLOAT_EQ(m_window->textWidth, 1100.0f);
    EXPECT_FLOAT_EQ(m_window->textHeight, 186.0f);
    // The width of 1100 leaves 410 on either side of a 1920 wide screen.
    EXPECT_FLOAT_EQ(m_window->windowX, 410.0f);
    EXPECT_FLOAT_EQ(m_window->windowY, 650.0f);
    EXPECT_EQ(m_window->text.c_str()[0], '\n') << "the help text starts on its second line";
    EXPECT_FLOAT_EQ(alpha(), 0.0f) << "from transparent";
    steps(0.2f);
    EXPECT_FLOAT_EQ(alpha(), 1.0f) << "shown at once fades in over 0.2 s";
    m_window->close();
    // close() just starts the fade out; isOpen turns false once the fade has run, here within 0.25
    // s. Code that closes the window must let it keep updating until then.
    EXPECT_TRUE(m_window->isOpen()) << "open while it fades";
    steps(0.25f);
    EXPECT_FALSE(m_window->isOpen());
    EXPECT_FLOAT_EQ(m_window->getWorldAlpha(false), 1.0f) << "the widget's own alpha is not the fade";
}

TEST_F(ItemExplainTest, TheToggledModeStartsHiddenAndStepsThroughItsItems) {
    m_window->open(UIItem_ItemExplain::kToggled, 30);
    ASSERT_TRUE(m_window->isOpen());
    steps(0.3f);
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
    press(3);
    steps(0.3f);
    EXPECT_FLOAT_EQ(alpha(), 1.0f) << "action 3 shows it";
    press(3);
    steps(0.3f);
    EXPECT_FLOAT_EQ(alpha(), 0.0f) << "and hides it again";
    // open() gave the list a single item, so two more are pushed straight into it to have
    // something to step through.
    ASSERT_EQ(m_window->items.pushBack(32), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_window->items.pushBack(30), Zizuz::ZE_RESULT_NO_ERROR);
    // Action 7 steps on and 6 steps back, even while the window is faded out. Over three items the
    // index goes 0 to 1, back to 0, round to 2, and on to 0 again.
    press(7);
    EXPECT_EQ(m_window->index, 1u);
    press(6);
    press(6);
    EXPECT_EQ(m_window->index, 2u) << "back past the first wraps to the last";
    press(7);
    EXPECT_EQ(m_window->index, 0u) << "on past the last wraps to the first";

    m_window->open(UIItem_ItemExplain::kShownAtOnce, 30);
    press(3);
    press(7);
    EXPECT_EQ(m_window->index, 0u) << "shown at once takes no input";
}

TEST_F(ItemExplainTest, EachCategoryHasItsHeaderLabel) {
    const std::pair<std::uint8_t, std::int32_t> cases[] = {
        {150, 335}, {192, 336}, {190, 337}, {191, 337}, {193, 338}, {195, 338}, {200, 339}, {201, 340},
        {210, 341}, {132, 342}, {133, 342}, {129, 343}, {130, 344}, {135, 344}, {137, 344}, {141, 344},
        {198, 345}, {220, 346}, {221, 347}, {222, 348}, {140, 349}, {134, 0},   {0, 0},     {196, 0},
    };
    // Several categories may share a label, as 190 and 191 do with 337. A result of 0 means no
    // label; 134 and 196 are tried because they lie right beside categories that have one, so a
    // range drawn too wide would show up.
    for (const auto& [category, text] : cases) {
        EXPECT_EQ(UIItem_ItemExplainWindow::categoryTextId(category), text) << int(category);
    }
}

}  // namespace
