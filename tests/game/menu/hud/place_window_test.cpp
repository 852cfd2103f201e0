// The place windows on a running field: the banner's pop, four seconds and
// fade; the name visual instead of the banner for a link whose place has
// one; the next-place text naming where a link leads (nothing for the
// place the player is in, kept for another link at the same spot); the
// overrides by link name; and the banner's plate rows and widths.
#include <gtest/gtest.h>

#include <string>

#include "game/field/place_windows.h"
#include "game/menu/hud/ui_item_place_window.h"
#include "game/tables/small_tables.h"
#include "game/tables/text_tables.h"
#include "tests/game/menu/hud/field_hud_fixture.h"
#include "tools/tbl/tbl_writer.h"

namespace {

class PlaceWindowTest : public FieldHudTests::FieldHudTest {
protected:
    void writeFiles() override {
        // The entry, two links to the harbour at one spot, one to the
        // market with flag 0x200 (its own place id), and one back to this
        // map's place.
        writeMap("m0100",
                 "Ops version=1\n  Entrys\n"
                 "    EntryBox name=\"EN_a\" flag=0x1 pos=0.0,0.0,0.0,0.0,0.0,0.0,2.0,2.0,2.0\n"
                 "    EntryBox name=\"EX_harbour\" next=\"m0200\" entry=\"EN_a\" flag=0x1 "
                 "pos=10.0,0.0,0.0,0.0,0.0,0.0,2.0,2.0,2.0\n"
                 "    EntryBox name=\"EX_pier\" next=\"m0200\" entry=\"EN_b\" flag=0x1 "
                 "pos=10.0,0.0,0.0,0.0,0.0,0.0,2.0,2.0,2.0\n"
                 "    EntryBox name=\"EX_market\" next=\"m0300\" entry=\"EN_a\" flag=0x201 placeid=30 "
                 "pos=-10.0,0.0,0.0,0.0,0.0,0.0,2.0,2.0,2.0\n"
                 "    EntryBox name=\"EX_home\" next=\"m0100\" entry=\"EN_a\" flag=0x1 "
                 "pos=0.0,0.0,10.0,0.0,0.0,0.0,2.0,2.0,2.0\n");
        writeMap("m0200", "Ops version=1\n  Entrys\n    EntryBox name=\"EN_a\"\n");
        writeMap("title00", "Ops version=1\n  Entrys\n    EntryBox name=\"EN_a\"\n");
        TblTool::Table places;
        const auto place = [](int id, const char* map, const char* name, const char* visual) {
            return TblTool::schemaRow("PlaceTableData", {{"placeId", std::int64_t{id}},
                                                         {"mapName", std::string(map)},
                                                         {"name", std::string(name)},
                                                         {"subCaption", std::string("Sub")},
                                                         {"nameVisualKey", std::string(visual)},
                                                         {"bannerNumber", std::int64_t{3}}});
        };
        places.rows = {place(0, "zz000", "Nowhere", ""), place(10, "m0100", "Square", ""),
                       place(20, "m0200", "Harbour", ""), place(30, "m0300", "Market", "nv_market"),
                       place(40, "m0400", "Tower", "")};
        const auto bytes = TblTool::writeTable(places);
        writeText("data/text/dat/t_place.tbl", std::string(bytes.begin(), bytes.end()));
        TblTool::Table visuals;
        visuals.rows = {TblTool::schemaRow("NameVis", {{"name", std::string("nv_market")},
                                                       {"value1", std::int64_t{400}},
                                                       {"value2", std::int64_t{0}},
                                                       {"value3", std::int64_t{0}}})};
        const auto visualBytes = TblTool::writeTable(visuals);
        writeText("data/text/dat/t_namevis.tbl", std::string(visualBytes.begin(), visualBytes.end()));
    }
    void SetUp() override {
        FieldHudTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        if (m_app.getTables().place == nullptr) {
            m_app.getTables().place = new PlaceTable();
            m_ownPlaces = true;
        }
        ASSERT_NE(m_app.getTables().place->find(30), nullptr);
        if (m_app.getTables().nameVis == nullptr) {
            m_app.getTables().nameVis = new NameVisTable();
            m_ownVisuals = true;
        }
        ASSERT_NE(m_app.getTables().nameVis->find("nv_market"), nullptr);
        m_windows = static_cast<FieldPlaceWindowPair*>(m_field->getPlaceWindows());
        ASSERT_NE(m_windows, nullptr) << "the HUD's maker makes the place windows";
        ASSERT_GE(m_field->getEntryBoxes().count(), 5u);
    }
    void TearDown() override {
        m_app.nameVisual.release();
        if (m_ownPlaces) {
            delete m_app.getTables().place;
            m_app.getTables().place = nullptr;
        }
        if (m_ownVisuals) {
            delete m_app.getTables().nameVis;
            m_app.getTables().nameVis = nullptr;
        }
        FieldHudTest::TearDown();
    }
    UIItem_PlaceWindow& banner() { return m_windows->banner; }
    UIItem_PlaceWindowNext& next() { return m_windows->next; }
    void run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f) {
            (void)banner().update(0.05f);
            (void)next().update(0.05f);
        }
    }

    FieldPlaceWindowPair* m_windows = nullptr;
    bool m_ownPlaces = false;
    bool m_ownVisuals = false;
};

TEST_F(PlaceWindowTest, TheMapsBannerPopsStaysFourSecondsAndFades) {
    UIScript* script = m_field->getFieldUiScript();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->getItem(0), static_cast<UIItem*>(&banner()));
    EXPECT_EQ(script->getItem(1), static_cast<UIItem*>(&next()));
    m_field->showPlaceName(-2, true, false);
    ASSERT_FALSE(banner().isHiddenInTree());
    EXPECT_STREQ(banner().name, "Square");
    EXPECT_STREQ(banner().subtitle1, "Sub");
    EXPECT_EQ(banner().iconKind, 3);
    EXPECT_EQ(banner().objectIndex, -2);
    EXPECT_EQ(banner().popping, 1);
    run(1.25f);
    EXPECT_NEAR(banner().getWorldAlpha(true), 1.0f, 1e-4f) << "popped in over 1.25 s";
    run(4.0f - 1.25f - 0.05f);
    EXPECT_NEAR(banner().getWorldAlpha(true), 1.0f, 1e-4f) << "still shown before 4 s";
    run(0.1f);
    EXPECT_EQ(banner().showTimer, 0.0f);
    EXPECT_EQ(banner().popping, 0);
    run(1.0f);
    EXPECT_NEAR(banner().getWorldAlpha(true), 0.0f, 1e-4f) << "faded out over 1 s";

    // A silent call shows nothing new; a link out of range fades it out.
    m_field->showPlaceName(-2, true, true);
    EXPECT_TRUE(banner().isHiddenInTree());
}

TEST_F(PlaceWindowTest, ALinkWhosePlaceHasANameVisualOpensItInsteadOfTheBanner) {
    // From a hidden banner (the map's own showed at its set-up).
    m_field->hidePlaceWindows(0.0f);
    m_field->showPlaceName(3, true, false);
    EXPECT_STREQ(m_app.nameVisual.name, "nv_market");
    EXPECT_NE(m_app.nameVisual.state, NameVisual::kIdle);
    EXPECT_TRUE(banner().isHiddenInTree()) << "no banner text is taken";
    // A link to a place without one shows the current place's banner.
    m_field->showPlaceName(1, true, false);
    EXPECT_FALSE(banner().isHiddenInTree());
    EXPECT_STREQ(banner().name, "Square");
    EXPECT_EQ(banner().objectIndex, 1);
}

TEST_F(PlaceWindowTest, TheNextPlaceTextNamesWhereALinkLeads) {
    m_field->showPlaceName(4, false, false);
    EXPECT_TRUE(next().isHiddenInTree()) << "a link to the place the player is in";
    m_field->showPlaceName(1, false, false);
    ASSERT_FALSE(next().isHiddenInTree());
    EXPECT_STREQ(next().text, "Harbour");
    EXPECT_EQ(next().objectIndex, 1);
    float width = 0.0f;
    float height = 0.0f;
    m_app.measureText("Harbour", 42.0f, 0, &width, &height);
    EXPECT_FLOAT_EQ(next().getWidth(), width + 74.0f) << "the plate fits the text";
    // Another link at the same spot keeps the window as it was.
    m_field->showPlaceName(2, false, false);
    EXPECT_EQ(next().objectIndex, 1);
    // A link elsewhere with flag 0x200 names its own place id.
    m_field->showPlaceName(3, false, false);
    EXPECT_STREQ(next().text, "Market");
    EXPECT_EQ(next().objectIndex, 3);
    // No link: the window names nothing.
    m_field->showPlaceName(-1, false, false);
    EXPECT_EQ(next().objectIndex, -1);
    next().setText("", -1);
    EXPECT_FLOAT_EQ(next().getWidth(), 32.0f) << "an empty text's plate";
}

TEST_F(PlaceWindowTest, AnOverrideByLinkNameIsOneRecordAndWins) {
    const EntryBox* harbour = m_field->getMapLink(1);
    ASSERT_NE(harbour, nullptr);
    m_field->setPlaceOverride("ex_HARBOUR", 30);
    m_field->setPlaceOverride("EX_harbour", 40);
    EXPECT_EQ(m_field->getPlaceOverrides().count(), 1u);
    const PlaceTable::Record* place = m_field->findPlaceForObject(harbour);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->placeId, 40);
    m_field->setPlaceOverride("EX_harbour", 0);
    EXPECT_EQ(m_field->getPlaceOverrides().count(), 0u);
    EXPECT_EQ(m_field->findPlaceForObject(harbour)->placeId, 20) << "by the next map's row again";
    EXPECT_EQ(m_field->findPlaceForObject(nullptr), nullptr);
}

TEST_F(PlaceWindowTest, TheBannersPlateRowsAndWidths) {
    struct Case {
        std::int32_t icon;
        bool subtitle2;
        float subtitle1Width;
        float nameWidth;
        bool iconShown;
        float plateHeight;
        float texelY;
        float plateWidth;
    } cases[] = {
        {0, false, 0.0f, 100.0f, false, 56.0f, 768.0f, 432.0f},
        {0, true, 0.0f, 100.0f, false, 80.0f, 768.0f, 432.0f},
        {3, false, 50.0f, 300.0f, true, 80.0f, 768.0f, 94.0f + 50.0f + 300.0f - 214.0f + 432.0f},
        {10, false, 0.0f, 300.0f, false, 56.0f, 872.0f, 300.0f - 214.0f + 432.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        const UIItem_PlaceWindow::Layout at =
            UIItem_PlaceWindow::layout(c.icon, c.subtitle2, c.subtitle1Width, c.nameWidth, false, 1.0f);
        EXPECT_EQ(at.icon, c.iconShown);
        EXPECT_FLOAT_EQ(at.plateHeight, c.plateHeight);
        EXPECT_FLOAT_EQ(at.plateTexelY, c.texelY);
        EXPECT_FLOAT_EQ(at.plateWidth, c.plateWidth);
        EXPECT_FLOAT_EQ(at.plateX, 960.0f - c.plateWidth * 0.5f);
    }
    // While popping the plate grows from k of its width.
    const UIItem_PlaceWindow::Layout opening = UIItem_PlaceWindow::layout(0, false, 0.0f, 100.0f, true, 0.0f);
    EXPECT_FLOAT_EQ(opening.scale, 0.25f) << "k held to 0.25";
}

// A new map names the place reached; the title's map does not, and a
// battle or a mini-game taking the screen sends the names away.
TEST_F(PlaceWindowTest, EnteringAMapPopsItsBannerAndABattleStartHidesIt) {
    enter("m0200", "EN_a");
    ASSERT_FALSE(banner().isHiddenInTree()) << "the map's set-up shows its banner";
    EXPECT_STREQ(banner().name, "Harbour");
    EXPECT_EQ(banner().objectIndex, -2);
    EXPECT_EQ(banner().popping, 1);

    m_app.setNextMapName(m_app.getCurrentMapName());
    (void)m_field->startPendingBattle();
    EXPECT_TRUE(banner().isHiddenInTree()) << "a battle starting on the field hides it";
    EXPECT_TRUE(next().isHiddenInTree());

    enter("title00", "EN_a");
    EXPECT_TRUE(banner().isHiddenInTree()) << "no banner over the title";
}

}  // namespace
