// The tab manager: tabs and their growth, the layout by kind, arrows, the
// current tab and the drawing order.
#include "game/ui/ui_tabs.h"

#include <gtest/gtest.h>

#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/draw/custom_sprite.h"
#include "game/field/field_map.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_wave.h"
#include "tests/game/ui/ui_test_support.h"

namespace {

using UIDraw::Call;

// Most tests follow the same order: init with the parent screen, addTab for each tab, layoutTabs
// to place the tabs and create the decorations, then the calls under test. m_screen is declared
// before m_tabs, so the parent is destroyed after the manager that points to it.
class UITabsTest : public UITest::WidgetTest {
protected:
    // Each tab is 100 by 40 at (0, 10) and carries its index as its value. A failed ASSERT leaves
    // this helper but not the test that called it, so the first test also checks the count.
    void addTabs(std::uint32_t count) {
        for (std::uint32_t n = 0; n < count; ++n) {
            ASSERT_TRUE(m_tabs.addTab(0, 0, 100, 40, 0, 0, 100, 40, nullptr, 0, 10, static_cast<std::int32_t>(n)));
        }
    }
    UIItem m_screen;
    UI_TabMgr m_tabs;
};

TEST_F(UITabsTest, TabsTakeTheSystemImageAndGrowOneByOne) {
    m_tabs.init(&m_screen);
    addTabs(3);
    ASSERT_EQ(m_tabs.getTabCount(), 3u);
    EXPECT_EQ(m_tabs.getTab(2)->tabValue, 2);
    EXPECT_EQ(m_tabs.getTab(0)->getParent(), &m_tabs);
    // The tabs were added with a null texture, and the manager puts the window1 image in its
    // place.
    EXPECT_EQ(m_tabs.getTab(0)->sprite->m_texture, window1());
    EXPECT_EQ(m_tabs.getTab(1)->getSize().getX(), 100.0f);
    EXPECT_EQ(m_tabs.getTab(1)->getPosition().getY(), 10.0f);
}

TEST_F(UITabsTest, TheKindSetsPitchEmblemAndCentring) {
    const struct {
        std::int16_t kind;
        float pitch;
        bool emblem;
    } cases[] = {{0, 106.0f, true}, {3, 206.0f, true}, {4, 106.0f, false}, {5, 355.0f, false}};
    for (const auto& c : cases) {
        // A fresh manager for each kind, so that an emblem made for one kind cannot be mistaken
        // for one made by the next.
        UI_TabMgr tabs;
        UIItem screen;
        screen.sizeTo(1000.0f, 500.0f, 0.0f, 0);
        tabs.init(&screen);
        for (int n = 0; n < 2; ++n) {
            ASSERT_TRUE(tabs.addTab(0, 0, 100, 40, 0, 0, 100, 40, nullptr, 0, 10, n));
        }
        tabs.layoutTabs(c.kind, 20.0f, 30.0f);
        EXPECT_EQ(tabs.spacing, c.pitch) << c.kind;
        EXPECT_EQ(tabs.decorations[UI_TabMgr::kEmblem] != nullptr, c.emblem) << c.kind;
        ASSERT_EQ(tabs.getVisibleCount(), 2u);
        EXPECT_EQ(tabs.getVisible(1)->getPosition().getX(), c.pitch);
        // The row is centred on the parent's width with 50 added to the tabs' own pitch. For kind
        // 0 that is (1000 - (2 * 106 + 50)) / 2 = 369.
        EXPECT_EQ(tabs.getPosition().getX(), (1000.0f - (2 * c.pitch + 50.0f)) / 2.0f);
        EXPECT_EQ(tabs.getPosition().getY(), -81.0f);
        // The bar reaches further out at both ends when there is an emblem. Kind 0 gives a width
        // of 2 * 190 + 2 * 106 = 592 starting at 20 - 190 = -170; kind 5 gives 2 * 80 + 2 * 355 =
        // 870 starting at -60.
        const float side = c.emblem ? 190.0f : 80.0f;
        UIItem* bar = tabs.decorations[UI_TabMgr::kBackBar];
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getSize().getX(), 2 * side + 2 * c.pitch);
        EXPECT_EQ(bar->getPosition().getX(), 20.0f - side);
        UIItem* right = tabs.decorations[UI_TabMgr::kRightArrow];
        ASSERT_NE(right, nullptr);
        EXPECT_EQ(right->getFlags() & UIItem::kHidden, 0u);
        // The first pitch is the x of the last of the two tabs, and the 30 is the third argument
        // of layoutTabs. For kind 0 the arrow lands at 106 + 36 + 30 + 106 = 278.
        EXPECT_EQ(right->getPosition().getX(), c.pitch + 36.0f + 30.0f + c.pitch);
        EXPECT_EQ(static_cast<UIItem_WaveSprite*>(right)->amplitudeX, -4.0f);
    }
}

TEST_F(UITabsTest, OneTabHidesBothArrows) {
    m_tabs.init(&m_screen);
    addTabs(1);
    m_tabs.layoutTabs(0, 0.0f, 0.0f);
    // With nothing to step to, the arrows are still created and then carry the hidden flag, so
    // code that reads the decorations finds them.
    for (std::uint32_t side : {UI_TabMgr::kLeftArrow, UI_TabMgr::kRightArrow}) {
        ASSERT_NE(m_tabs.decorations[side], nullptr);
        EXPECT_NE(m_tabs.decorations[side]->getFlags() & UIItem::kHidden, 0u) << side;
    }
}

TEST_F(UITabsTest, TheCurrentTabStandsHigherAndSteppingWraps) {
    m_tabs.init(&m_screen);
    addTabs(3);
    m_tabs.layoutTabs(0, 0.0f, 0.0f);
    m_tabs.setCurrent(1);
    EXPECT_EQ(m_tabs.getVisible(1)->getOffset().getY(), -14.0f);
    EXPECT_EQ(m_tabs.getVisible(0)->getOffset().getY(), 0.0f);
    // An index past the last tab is accepted and simply leaves no tab raised.
    m_tabs.setCurrent(7);
    for (std::uint32_t n = 0; n < 3; ++n) {
        EXPECT_EQ(m_tabs.getVisible(n)->getOffset().getY(), 0.0f) << "outside the row every tab is down";
    }
    m_tabs.setCurrent(0);
    // setCurrent moves the tabs at once, whereas stepTab slides them, so the offsets are read
    // after an update of 0.075 s, by which time the slide is complete. Stepping back from 0 wraps
    // to 2.
    m_tabs.stepTab(-1);
    EXPECT_EQ(m_tabs.current, 2u);
    ASSERT_TRUE(m_tabs.update(0.075f));
    EXPECT_NEAR(m_tabs.getVisible(2)->getOffset().getY(), -14.0f, 1e-5f);
    EXPECT_NEAR(m_tabs.getVisible(0)->getOffset().getY(), 0.0f, 1e-5f);
    // A step may be larger than the row: 2 + 4 = 6, which wraps to 0 with three tabs.
    m_tabs.stepTab(4);
    EXPECT_EQ(m_tabs.current, 0u);
    EXPECT_EQ(m_tabs.getVisible(0)->getAddColor().getX(), 0.0f);
}

TEST_F(UITabsTest, BarAndEmblemDrawBehindTheTabsAndTheMarker) {
    m_tabs.init(&m_screen);
    addTabs(2);
    m_tabs.layoutTabs(0, 0.0f, 0.0f);
    ASSERT_TRUE(m_tabs.update(0.016f));
    m_recorder.calls.clear();
    m_tabs.render();
    std::string order;
    for (const Call& call : m_recorder.calls) {
        // Quads and sprites are told apart by one letter each, so the string shows the order of
        // drawing as well as the count. The marker is the one quad after the tabs, at index 6.
        order += call.kind == Call::kTexture ? 'q' : (call.kind == Call::kSprite ? 's' : '?');
    }
    // Three bar pieces, the emblem, two tabs, the marker, two arrows.
    EXPECT_EQ(order, "qqqsssqss");
    const Call& marker = m_recorder.calls[6];
    EXPECT_EQ(marker.right, 128.0f);
    EXPECT_EQ(marker.bottom, 72.0f);
    EXPECT_FLOAT_EQ(marker.u0, 1216.0f / 1024.0f);
}

TEST_F(UITabsTest, TheCurrentTabGlowsOnlyWithTheOpenCampOrShopMenusPulse) {
    m_tabs.init(&m_screen);
    addTabs(3);
    m_tabs.layoutTabs(0, 0.0f, 0.0f);
    m_tabs.setCurrent(1);
    m_tabs.glowCurrent = 1;
    const auto glowOf = [this](std::uint32_t n) { return m_tabs.getTab(n)->getAddColorValue().current.getW(); };
    FieldMap field(0, nullptr);
    CampMenu camp;
    camp.m_pulse = 0.7f;
    ShopMenu shop;
    shop.m_pulse = 0.3f;
    field.getHeapMembers().campMenu = &camp;
    field.getHeapMembers().shopMenu = &shop;
    m_app->m_currentScene = &field;
    struct Case {
        bool campOpen;
        bool shopOpen;
        std::uint8_t glowCurrent;
        float current;
    } cases[] = {{false, false, 1, 0.0f}, {true, false, 1, 0.7f}, {true, false, 0, 0.0f},
                 {false, true, 1, 0.3f},  {false, true, 0, 0.0f}};
    // The cases run in turn on the same manager, so a case expecting 0 after a glowing one also
    // shows that the old glow is taken away. The glow equals the pulse of whichever menu is open,
    // 0.7 or 0.3, and needs glowCurrent as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.campOpen << " " << c.shopOpen << " " << int(c.glowCurrent));
        for (auto [menu, open] : {std::pair<FieldMenuBase*, bool>{&camp, c.campOpen}, {&shop, c.shopOpen}}) {
            if (open) {
                menu->open();
            } else {
                (void)menu->close();
            }
        }
        m_tabs.glowCurrent = c.glowCurrent;
        ASSERT_TRUE(m_tabs.update(1.0f / 60.0f));
        EXPECT_FLOAT_EQ(glowOf(1), c.current);
        EXPECT_FLOAT_EQ(glowOf(0), 0.0f);
        EXPECT_FLOAT_EQ(glowOf(2), 0.0f);
    }
    (void)camp.close();
    (void)shop.close();
    // The scene and both menus are locals of this test while the app belongs to the fixture, so
    // every pointer to them is cleared before they go out of scope.
    field.getHeapMembers().campMenu = nullptr;
    field.getHeapMembers().shopMenu = nullptr;
    m_app->m_currentScene = nullptr;
}

}  // namespace
