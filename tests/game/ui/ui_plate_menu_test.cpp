// The plate menu: plates below one another, disabled plates dimmed, the
// selection's looks and help text, the first marker placement, and no input
// while the menu moves or is locked.
#include "game/ui/ui_plate_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/app/field_scene.h"
#include "tests/game/app/bare_field_scene.h"

#include "game/ui/ui_text.h"
#include "tests/game/ui/ui_test_support.h"

namespace {

// Drives a plate menu of three plates through selection, opening and per-frame updates, and checks
// the plates' looks and positions and the cursor changes the menu reports. The fixture builds the
// plates, fill() hands them to the menu, and each test then calls select(), update() or
// moveCursorMarker() directly. Tests that count changes call open() and activate() first, then
// clear the recorded list so that only the following updates are counted. The recorder stores each
// change as a pair, new index before old, and does not forward to the base class.
class RecordingPlateMenu : public UIItem_PlateMenu {
public:
    void onCursorChanged(std::int32_t newIndex, std::int32_t oldIndex) override {
        changes.push_back({newIndex, oldIndex});
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> changes;
};

class UIPlateMenuTest : public UITest::WidgetTest {
protected:
    void SetUp() override {
        UITest::WidgetTest::SetUp();
        // The plates keep bare pointers into these strings. Without the reservation a later
        // push_back could reallocate the vector and move short strings, whose characters lie
        // inside the string object, leaving earlier plates with dangling text.
        m_texts.reserve(3);
        for (int n = 0; n < 3; ++n) {
            auto plate = std::make_unique<UIItem_PlateMenuElement>();
            plate->setData(300, 40, 0, 0, 16, 16, 16, window1());
            plate->looks[0].texture = window1();
            // The two looks differ in one value each, so a test can tell which is applied: red
            // 0.25 for the normal look, imageV 40 for the selected one.
            plate->looks[0].colour[0] = 0.25f;
            plate->looks[1].texture = window1();
            plate->looks[1].imageV = 40.0f;
            m_texts.push_back("plate " + std::to_string(n));
            plate->text = m_texts.back().c_str();
            m_plates.push_back(std::move(plate));
        }
    }
    // Adds the plates with values 10, 11 and 12 and a gap of 8. The flags go to the middle plate
    // alone, so its neighbours serve as the undimmed comparison.
    void fill(std::uint32_t disabled = 0) {
        for (int n = 0; n < 3; ++n) {
            ASSERT_TRUE(m_menu.addPlate(10 + n, m_plates[n].get(), n == 1 ? disabled : 0, 0.0f, 8.0f));
        }
    }
    RecordingPlateMenu m_menu;
    std::vector<std::unique_ptr<UIItem_PlateMenuElement>> m_plates;
    std::vector<std::string> m_texts;
};

TEST_F(UIPlateMenuTest, PlatesStackAndDisabledOnesAreDimmed) {
    fill(UIItem_PlateMenu::kDisabled);
    ASSERT_EQ(m_menu.plateCount, 3u);
    // Each plate is 40 high and followed by the gap of 8, so plate n starts at 48 * n.
    const float expected[] = {0.0f, 48.0f, 96.0f};
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(m_plates[n]->getOffset().getY(), expected[n]) << n;
        EXPECT_EQ(m_plates[n]->getParent(), &m_menu);
        ASSERT_NE(m_plates[n]->entry, nullptr);
        EXPECT_EQ(m_plates[n]->entry->value, 10 + n);
    }
    EXPECT_EQ(m_menu.menu.visibleRows, 3) << "all plates form one page";
    EXPECT_FLOAT_EQ(m_plates[1]->getWorldColor(true).getX(), 0.5f) << "half brightness";
    EXPECT_FLOAT_EQ(m_plates[0]->getWorldColor(true).getX(), 1.0f);
}

TEST_F(UIPlateMenuTest, SelectingSwitchesLooksAndTheHelpText) {
    fill();
    std::unique_ptr<UIItem_Text> help(UIItem_Text::create(nullptr, "", 36.0f, false, false, 0, 0, 1.0f));
    m_menu.helpText = help.get();
    m_menu.select(0, -1);
    m_menu.select(2, 0);
    EXPECT_EQ(m_plates[2]->selected, 1);
    EXPECT_EQ(m_plates[2]->imageV, 40.0f) << "the selected look";
    EXPECT_EQ(m_plates[0]->selected, 0);
    EXPECT_EQ(m_plates[0]->getWorldColor(false).getX(), 0.25f) << "back to normal";
    EXPECT_STREQ(help->getText(), "plate 2");
    // Index 7 is past the three plates. The help text must then be cleared to null rather than
    // keep "plate 2".
    m_menu.select(7, 2);
    EXPECT_EQ(help->getText(), nullptr) << "no plate: no text";
}

TEST_F(UIPlateMenuTest, TheFirstPlacementIsInstantAndTheCursorFollows) {
    fill();
    UIItem cursor;
    UIItem marker;
    marker.sizeTo(20.0f, 10.0f, 0.0f, 0);
    m_menu.cursorWidget = &cursor;
    m_menu.highlight = &marker;
    ASSERT_EQ(m_menu.open(nullptr, 0), 1);
    m_menu.activate();
    m_menu.changes.clear();
    ASSERT_TRUE(m_menu.update(0.016f));
    ASSERT_EQ(m_menu.changes.size(), 1u);
    EXPECT_EQ(m_menu.changes[0], (std::pair<std::int32_t, std::int32_t>{0, -1}));
    EXPECT_FALSE(UIItem::isAnimating(&marker)) << "instant";
    ASSERT_TRUE(m_menu.update(0.016f));
    EXPECT_EQ(m_menu.changes.size(), 1u) << "placed once";
    m_menu.menu.cursorRow = 2;
    // The target row is plate 2, whose top is at 96. The cursor must already be there, while the
    // highlight is checked by its animation target because it is still on its way.
    m_menu.moveCursorMarker(2, false);
    EXPECT_EQ(cursor.getOffset().getY(), 96.0f) << "the cursor sits on the plate at once";
    EXPECT_TRUE(UIItem::isAnimating(&marker)) << "the highlight glides there";
    // The marker is 10 high and the plate 40, so centring adds 15 to the plate's top: 111.
    EXPECT_EQ(marker.getPositionValue().target.getY(), (40.0f - 10.0f) / 2.0f + 96.0f);
    EXPECT_EQ(marker.getPositionValue().target.getX(), -10.0f);
    EXPECT_GE(cursor.getWorldAlpha(false), 0.0f);
    EXPECT_LE(cursor.getWorldAlpha(false), 1.0f) << "the pulse stays an alpha";
}

TEST_F(UIPlateMenuTest, AFieldMenuOfTheTopBitPausesTheMenu) {
    fill();
    ASSERT_EQ(m_menu.open(nullptr, 0), 1);
    m_menu.activate();
    BareFieldScene field(m_app.get());
    m_app->m_currentScene = &field;
    field.setOpenMenus(0x80000000u);
    m_menu.changes.clear();
    ASSERT_TRUE(m_menu.update(0.016f));
    EXPECT_TRUE(m_menu.changes.empty()) << "not even the first placement while the menu is open";
    field.setOpenMenus(0x1u);
    // The first placement was held back, not lost: it arrives with the first update after the top
    // bit is cleared.
    ASSERT_TRUE(m_menu.update(0.016f));
    EXPECT_EQ(m_menu.changes.size(), 1u) << "other menus do not hold it";
    // The scene is a local object, so the app must let go of it before it is destroyed.
    m_app->m_currentScene = nullptr;
}

TEST_F(UIPlateMenuTest, NoInputWhileTheMenuMovesOrIsLocked) {
    fill();
    ASSERT_EQ(m_menu.open(nullptr, 0), 1);
    m_menu.activate();
    m_menu.menu.open(0.2f);
    // The inner list's fade serves as the probe: its elapsed time grows only when the list is
    // stepped.
    const float elapsed = m_menu.menu.alpha.elapsed;
    m_menu.moveTo(100.0f, 0.0f, 0.5f, 0);
    ASSERT_TRUE(m_menu.update(0.1f));
    EXPECT_EQ(m_menu.menu.alpha.elapsed, elapsed) << "the list is not stepped while the menu moves";
    // A move of zero duration ends the motion, which leaves the lock as the only thing that can
    // hold the list.
    m_menu.moveTo(100.0f, 0.0f, 0.0f, 0);
    m_menu.locked = 1;
    ASSERT_TRUE(m_menu.update(0.1f));
    EXPECT_EQ(m_menu.menu.alpha.elapsed, elapsed) << "nor while locked";
    m_menu.locked = 0;
    // With both obstacles gone the same step must advance the fade, which shows that the equal
    // values above came from the pause and not from a finished fade.
    ASSERT_TRUE(m_menu.update(0.1f));
    EXPECT_GT(m_menu.menu.alpha.elapsed, elapsed);
}

}  // namespace
