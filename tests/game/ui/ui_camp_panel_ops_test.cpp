// What the camp menu does to its panels: the sheet's compare kind, the arts
// catalogue's character and its preview of a quartz exchange, the master
// quartz's wearers and its picture's fade.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/magic_table.h"
#include "game/ui/ui_camp_panels.h"
#include "game/ui/ui_char_status.h"
#include "game/ui/ui_master_quartz_info.h"
#include "game/ui/ui_num.h"
#include "tests/game/ui/panel_test_support.h"

namespace {

using CampOpsTest = PanelTest::PanelTest;

// Calls single operations of the camp panels and reads back their fields or the recorded draw
// calls. The arts preview tests drive one catalogue through setCharacter() and then
// previewEquip(), over a small quartz table and three arts known to character 4; the catalogue
// remembers the last pair previewed, so the order of these calls matters. The remaining tests fill
// equipment slots or the catalogue's list by hand.
TEST_F(CampOpsTest, OnlyTheSheetTakesACompareKindAndItHidesTheDifferencesAtOnce) {
    for (const std::int16_t layout : {0, 1, 2, 3}) {
        std::unique_ptr<UIItem_CharStatus> panel(UIItem_CharStatus::create(nullptr, layout));
        for (UIItem_Num* number : panel->numbers) {
            if (number != nullptr) {
                // Every number starts fully opaque, so an alpha of 0 further down can only come
                // from setCompareKind().
                number->fadeTo(1.0f, 0.0f, 0);
            }
        }
        panel->setCompareKind(3);
        EXPECT_EQ(panel->subKind, layout == 1 ? 3 : 0) << layout;
        // The differences are the numbers from 20 on. A layout need not have all of them, hence
        // the null checks.
        for (std::uint32_t n = 20; n < UIItem_CharStatus::kNumberCount; ++n) {
            if (panel->numbers[n] != nullptr) {
                EXPECT_FLOAT_EQ(panel->numbers[n]->getColorValue().current.getW(), layout == 1 ? 0.0f : 1.0f);
            }
        }
    }
}

// Character 4 knows arts 10, 11 and 12; quartz 600 grants 11 and 12, quartz
// 601 grants 11 and 30, quartz 602 eight arts of which the row keeps six.
class ArtsPreviewTest : public PanelTest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::PanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        const auto quartz = [](std::int64_t id, std::vector<std::int64_t> arts) {
            TblTool::NamedValues fields = {
                {"id", id}, {"ownerId", std::int64_t{0xFFFF}}, {"category", std::int64_t{200}}};
            // A row has six art columns and the unused ones hold 0xFFFF: quartz 600 gets 11, 12
            // and four times 0xFFFF, while 602 fills all six.
            for (std::size_t n = 0; n < 6; ++n) {
                fields.push_back({"art" + std::to_string(n), n < arts.size() ? arts[n] : std::int64_t{0xFFFF}});
            }
            return TblTool::schemaRow("item_q", fields);
        };
        writeTable("t_item", {quartz(600, {11, 12}), quartz(601, {11, 30}), quartz(602, {10, 11, 12, 40, 41, 42})});
        m_app->getTables().item = new ItemTable();
        ItemManager* items = m_app->getItemManager();
        // The index 4 is the character id that the tests pass to setCharacter().
        for (const std::uint16_t art : {10, 11, 12}) {
            ASSERT_EQ(items->area().arts[4].pushBack(art), Zizuz::ZE_RESULT_NO_ERROR);
        }
        m_catalog.reset(UIItem_ArtsCatalog::create(nullptr, window5(), window7()));
    }
    void TearDown() override {
        // The catalogue was made with the base fixture's sheets, so it goes before the base
        // releases them.
        m_catalog.reset();
        PanelTest::PanelTest::TearDown();
    }
    // Pairs of id and state in list order, so a comparison also checks where a gained art is
    // placed.
    std::vector<std::pair<int, int>> shown() const {
        std::vector<std::pair<int, int>> out;
        for (std::uint32_t n = 0; n < m_catalog->arts.count(); ++n) {
            out.emplace_back(m_catalog->arts[n].id, m_catalog->arts[n].state);
        }
        return out;
    }
    std::unique_ptr<UIItem_ArtsCatalog> m_catalog;
};

TEST_F(ArtsPreviewTest, AnExchangeMarksLostGainedAndKeptArts) {
    m_catalog->setCharacter(4, false);
    EXPECT_EQ(shown(), (std::vector<std::pair<int, int>>{{10, 0}, {11, 0}, {12, 0}}));
    const struct {
        std::uint16_t out, in;
        std::vector<std::pair<int, int>> arts;
    } cases[] = {
        // 11 comes with both: kept (3); 12 only with the outgoing: lost (2);
        // 30 is new, after the known arts (1).
        {600, 601, {{10, 0}, {11, 3}, {12, 2}, {30, 1}}},
        {9999, 601, {{10, 0}, {11, 3}, {12, 0}, {30, 1}}},
        {600, 9999, {{10, 0}, {11, 2}, {12, 2}}},
        {601, 602, {{10, 3}, {11, 3}, {12, 3}, {40, 1}, {41, 1}, {42, 1}}},
        {5000, 4999, {{10, 0}, {11, 0}, {12, 0}}},  // items without rows
    };
    for (const auto& c : cases) {
        // A known art becomes 3 when the incoming quartz grants it, whether or not the outgoing
        // one does, and 2 when only the outgoing one does; an unknown art from the incoming quartz
        // is appended with 1. With 601 out and 602 in, art 10 is therefore 3, and 30 does not
        // appear because the character never knew it. The cases share one catalogue, so each
        // preview has to start again from the known arts: the 30 gained in the second case is gone
        // in the third.
        m_catalog->previewEquip(c.out, c.in);
        EXPECT_EQ(shown(), c.arts) << c.out << " for " << c.in;
    }
}

TEST_F(ArtsPreviewTest, TheSamePreviewAgainDoesNothingUntilTheCharacterIsSetAgain) {
    m_catalog->setCharacter(4, false);
    m_catalog->previewEquip(600, 601);
    // No preview gives the state 7, so it survives only as long as the list is left alone.
    m_catalog->arts[0].state = 7;
    m_catalog->previewEquip(600, 601);
    EXPECT_EQ(m_catalog->arts[0].state, 7) << "nothing done";
    // The same character again is not set without force; with force it is,
    // and the preview runs again.
    m_catalog->setCharacter(4, false);
    m_catalog->previewEquip(600, 601);
    EXPECT_EQ(m_catalog->arts[0].state, 7);
    // Force reloads the known arts and also forgets the previewed pair; without the second effect
    // the same preview below would return early and leave the 7.
    m_catalog->setCharacter(4, true);
    EXPECT_EQ(m_catalog->arts[0].state, 0);
    m_catalog->arts[0].state = 7;
    m_catalog->previewEquip(600, 601);
    EXPECT_EQ(m_catalog->arts[0].state, 0);
    // Ids of 64 and more are refused without force.
    m_catalog->setCharacter(64, false);
    EXPECT_EQ(m_catalog->charId, 4);
}

TEST_F(CampOpsTest, TheLastWearerFoundHoldsTheQuartzAndAPictureFadesIn) {
    UIItem_MasterQuartzInfo panel;
    UIItem_MasterQuartzInfo::create(&panel);
    ItemArea& area = m_app->getItemManager()->area();
    area.quartz[2][0] = 3575;
    area.quartz[9][0] = 3575;
    area.quartz[5][1] = 3575;
    area.quartz[7][2] = 3575;
    panel.quartzId = 3575;
    panel.findWearers();
    // Slot 0 is searched over the characters and the later match wins, so 9 replaces 2. Slot 1
    // gives the second holder, 5, and character 7 with the quartz in slot 2 is not reported.
    EXPECT_EQ(panel.charId, 9);
    EXPECT_EQ(panel.secondHolder, 5);
    panel.quartzId = UIItem_MasterQuartzInfo::kNoQuartz;
    panel.findWearers();
    // Both holders from the search before are cleared, not kept.
    EXPECT_EQ(panel.charId, -1);
    EXPECT_EQ(panel.secondHolder, -1);

    std::unique_ptr<Zizuz::PRendering::PTexture2D> picture = UITest::sizedTexture(512, 512);
    panel.pictureFade.set(0.4f, 0.0f, 0);
    panel.setPicture(picture.get());
    EXPECT_EQ(panel.picture, picture.get());
    // The fade starts from the value it had, 0.4, so a change of picture in mid-fade does not jump
    // back to transparent.
    EXPECT_FLOAT_EQ(panel.pictureFade.start, 0.4f);
    EXPECT_FLOAT_EQ(panel.pictureFade.target, 1.0f);
    EXPECT_FLOAT_EQ(panel.pictureFade.duration, 0.1f);
    (void)panel.pictureFade.update(0.1f);
    EXPECT_FLOAT_EQ(panel.pictureFade.current, 1.0f);
    panel.setPicture(nullptr);
    // Taking the picture away sets the fade to 0 at once, with no update in between.
    EXPECT_FLOAT_EQ(panel.pictureFade.current, 0.0f);
    EXPECT_FLOAT_EQ(panel.pictureFade.target, 0.0f);
}

TEST_F(CampOpsTest, TheCatalogShowsTwentyEightArtsWithRowsInTwoColumns) {
    auto* magic = new MagicTable();
    m_app->getTables().magic = magic;
    // Arts 100-130; 105 has no row.
    for (std::uint16_t id = 100; id <= 130; ++id) {
        // The range has 31 ids, so leaving one out gives 30 rows.
        if (id == 105) {
            continue;
        }
        MagicRow row;
        row.action.id = id;
        row.used = true;
        ASSERT_EQ(magic->magicRows.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);
    }
    std::unique_ptr<UIItem_ArtsCatalog> catalog(UIItem_ArtsCatalog::create(nullptr, window5(), window7()));
    catalog->moveTo(200, 100, 0.0f, 0);
    catalog->colorTo(1, 1, 1, 1, 0.0f, 0);
    for (std::uint16_t id = 100; id <= 130; ++id) {
        UIItem_ArtsCatalog::Art art;
        art.id = id;
        art.state = id == 101 ? 2 : 0;
        ASSERT_EQ(catalog->arts.pushBack(art), Zizuz::ZE_RESULT_NO_ERROR);
    }
    ASSERT_TRUE(catalog->update(1.0f / 60.0f));
    m_recorder.calls.clear();
    catalog->drawEntries();
    EXPECT_TRUE(calls(UIDraw::Call::kText).empty()) << "no character: nothing";
    // The id is written directly because setCharacter() would replace the hand-filled list with
    // the character's own arts.
    catalog->charId = 4;
    catalog->drawEntries();
    const std::vector<UIDraw::Call> names = calls(UIDraw::Call::kText);
    ASSERT_EQ(names.size(), 28u) << "30 with rows, 28 shown";
    // 106 takes 105's place: the fifth shown.
    EXPECT_FLOAT_EQ(names[5].y, 100 + 18 + 5 * 34.0f);
    // A column holds 14 names, so index 14 is back at the first row and index 27 is row 13 of the
    // second column, at 118 + 13 * 34 = 560.
    EXPECT_FLOAT_EQ(names[14].x, names[0].x + 405.0f) << "the second column";
    EXPECT_FLOAT_EQ(names[14].y, 100 + 18.0f);
    EXPECT_FLOAT_EQ(names[27].y, 100 + 18 + 13 * 34.0f);
    // Art 101 would be lost: its marker beside it and its name in red.
    const std::vector<UIDraw::Call> marks = calls(UIDraw::Call::kTextureRect);
    // Only the art in state 2 has a marker; those in state 0 have none. It belongs to row 1, so
    // its top is 100 + 18 + 34 + 4 = 156.
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_FLOAT_EQ(marks[0].left, 200 + 40 - 18.0f);
    EXPECT_FLOAT_EQ(marks[0].top, 100 + 18 + 34 + 4.0f);
    // Multiplying by the sheet's height of 1024 turns the coordinate back into a pixel row.
    EXPECT_FLOAT_EQ(marks[0].v0 * 1024.0f, 784.0f);
    EXPECT_NEAR(names[1].colour[0], 0.976f, 0.01f);
    EXPECT_NEAR(names[1].colour[1], 0.514f, 0.01f);
}

}  // namespace
