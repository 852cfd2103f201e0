// The master-quartz panel: the layout its build makes, what it draws with
// and without a quartz, a picture and a character, and the bar fraction of
// a record's rows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/tables/magic_table.h"
#include "game/tables/master_quartz_table.h"
#include "game/ui/ui_master_quartz_info.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "tests/game/ui/panel_test_support.h"

namespace {

// Builds one panel for each test: a 512 x 512 picture to hand it, the panel's own create, then a
// move to (606, 220) and a single update. The tests then set the panel's fields or call its
// methods, and check the widgets directly or the quads recorded from a render. Screen places
// expected below therefore start from (606, 220), while a widget's getPosition stays relative to
// its parent.
class MasterQuartzInfoTest : public PanelTest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::PanelTest::SetUp();
        m_picture = UITest::sizedTexture(512, 512);
        UIItem_MasterQuartzInfo::create(&m_panel);
        m_panel.moveTo(606, 220, 0.0f, 0);
        // The move has no duration, so one frame is enough to bring the widgets to their places
        // before anything is read or drawn.
        ASSERT_TRUE(m_panel.update(1.0f / 60.0f));
    }
    // The quads drawn from a texture.
    std::vector<UIDraw::Call> drawnFrom(const Zizuz::PRendering::PTexture2D* texture) {
        // Calls left from an earlier render would be counted again, so the recorder is emptied
        // first. The result keeps the draw order, which lets a test pick a quad by its index.
        m_recorder.calls.clear();
        m_panel.render();
        std::vector<UIDraw::Call> out;
        for (const UIDraw::Call& call : calls(UIDraw::Call::kTextureRect)) {
            if (call.texture == texture) {
                out.push_back(call);
            }
        }
        return out;
    }
    UIItem_MasterQuartzInfo m_panel;
    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_picture;
};

// Checks the layout straight after the build, before any quartz is set. Rows are 33 apart and each
// has three bars, so row 6 has its third bar, bars[20], at y 53 + 198 = 251 and its number at y
// 242.
TEST_F(MasterQuartzInfoTest, TheBuildMakesTheRowsNumbersAndLabels) {
    for (std::uint32_t k = 0; k < 7; ++k) {
        ASSERT_NE(m_panel.bars[k * 3], nullptr);
        EXPECT_FLOAT_EQ(m_panel.bars[k * 3 + 2]->getPosition().getY(), 53.0f + 33.0f * k);
        EXPECT_FLOAT_EQ(m_panel.numbers[k]->getPosition().getY(), 44.0f + 33.0f * k);
    }
    EXPECT_FLOAT_EQ(m_panel.numbers[7]->numScale, 1.0f);
    // Number 9 already reads "----" while the row numbers are empty, the same state that setting
    // no quartz brings back later.
    EXPECT_STREQ(m_panel.numbers[9]->shownText, "----");
    EXPECT_STREQ(m_panel.numbers[0]->shownText, "");
    // A label hangs under its row's number, so its x of 430 counts from that number and it moves
    // along with it.
    EXPECT_EQ(m_panel.labels[3]->getParent(), m_panel.numbers[3]);
    EXPECT_FLOAT_EQ(m_panel.labels[3]->getPosition().getX(), 430.0f);
    const std::vector<float> strips = UITest::spriteVertices(m_panel.meshes[0]->sprite);
    // 19 quads of 6 vertices with 9 floats each, 1026 floats in all. The assertion also guards the
    // index used next.
    ASSERT_EQ(strips.size(), 19u * 6u * 9u);
    // Index 109 is float 1 of vertex 12, the first vertex of the third group of six. It must lie
    // one row pitch below 69, at 102.
    EXPECT_FLOAT_EQ(strips[9 * 6 * 2 + 1], 69.0f + 33.0f) << "the second strip";
}

// Shows that the quartz id gates both the plate and the picture: with a picture set and its fade
// at one half, nothing of it is drawn until an id is given.
TEST_F(MasterQuartzInfoTest, NamePlateAndPictureOnlyWithAQuartz) {
    m_panel.picture = m_picture.get();
    m_panel.pictureFade.set(0.5f, 0.0f, 0);
    EXPECT_TRUE(drawnFrom(m_picture.get()).empty()) << "quartz 9999";
    // The sheet's quads without a quartz are the base count. The later checks compare against it,
    // so they do not depend on how many quads the rest of the panel takes from this sheet.
    const std::size_t withoutQuartz = drawnFrom(window5()).size();
    m_panel.quartzId = 3570;
    const std::vector<UIDraw::Call> pictures = drawnFrom(m_picture.get());
    ASSERT_EQ(pictures.size(), 1u);
    // 409.6 is the 512 wide picture at a scale of 0.8. Its middle is checked rather than its left
    // edge, so the place holds apart from the scale.
    EXPECT_FLOAT_EQ(pictures[0].right - pictures[0].left, 409.6f);
    EXPECT_FLOAT_EQ((pictures[0].left + pictures[0].right) / 2.0f, 606.0f + 232.0f);
    // The picture's alpha is the fade's current value, which a set with no duration reaches at
    // once.
    EXPECT_FLOAT_EQ(pictures[0].colour[3], 0.5f);
    std::vector<UIDraw::Call> sheet = drawnFrom(window5());
    ASSERT_EQ(sheet.size(), withoutQuartz + 1) << "the name plate";
    // The plate is the nineteenth quad taken from this sheet, after 18 others, so a change of the
    // draw order moves this index. Multiplying u0 by the sheet's width of 2048 gives texels.
    EXPECT_FLOAT_EQ(sheet[18].u0 * 2048.0f, 1568.0f);
    // The variant only picks another cell of the same sheet, 144 texels further right. The plate's
    // index in the draw order stays.
    m_panel.plateVariant = 1;
    sheet = drawnFrom(window5());
    EXPECT_FLOAT_EQ(sheet[18].u0 * 2048.0f, 1712.0f);
    m_panel.picture = nullptr;
    EXPECT_EQ(drawnFrom(window5()).size(), withoutQuartz + 1) << "a null picture: the plate only";
}

// The fraction is 1 - kind / 6: kind 0 gives 1, kind 3 gives 0.5 and kind 5 gives 1/6. A null
// record, or a row past the seven, gives the full length instead of a read out of range.
TEST_F(MasterQuartzInfoTest, BarFractionsFollowTheRecordsRows) {
    MasterQuartzRecord record;
    record.statusKinds[0] = 0;
    record.statusKinds[1] = 3;
    record.statusKinds[2] = 5;
    EXPECT_FLOAT_EQ(UIItem_MasterQuartzInfo::getBarFraction(nullptr, 0), 1.0f);
    EXPECT_FLOAT_EQ(UIItem_MasterQuartzInfo::getBarFraction(&record, 0), 1.0f);
    EXPECT_FLOAT_EQ(UIItem_MasterQuartzInfo::getBarFraction(&record, 1), 0.5f);
    EXPECT_FLOAT_EQ(UIItem_MasterQuartzInfo::getBarFraction(&record, 2), 1.0f / 6.0f);
    EXPECT_FLOAT_EQ(UIItem_MasterQuartzInfo::getBarFraction(&record, 7), 1.0f);
}

// Master quartz 3575 with ranks S to E and one rank past them, style 0's
// bonuses 10 x level + stat, style 1's 5 x level; an art taught at level 2
// and one at level 9; three effects, the third only from level 10.
class MasterQuartzFillTest : public MasterQuartzInfoTest {
protected:
    void SetUp() override {
        MasterQuartzInfoTest::SetUp();
        // An ASSERT that fails inside the base SetUp only returns from that function, so it has to
        // be asked for here before the app is used.
        ASSERT_FALSE(HasFatalFailure());
        auto* table = new MasterQuartzTable();
        m_app->getTables().masterQuartz = table;
        MasterQuartzRecord& record = table->quartz[0];
        record.id = 3575;
        // Each stat gets its own kind, 0 to 6, so one quartz covers all the bar fractions from 1
        // down to 0 and all the rank letters, with the empty one for kind 6.
        for (std::uint16_t k = 0; k < 7; ++k) {
            record.statusKinds[k] = k;
        }
        for (std::uint16_t level = 1; level <= 15; ++level) {
            MasterQuartzLevel& data = record.levels[level];
            data.level = level;
            // The first seven values belong to style 0 and the next seven to style 1. At level 3,
            // stat 6 is 36 in style 0 and 15 in style 1. Adding the stat's number makes a mix-up
            // of two rows show.
            for (std::uint16_t k = 0; k < 7; ++k) {
                data.statusValues[k] = static_cast<std::uint16_t>(10 * level + k);
                data.statusValues[7 + k] = static_cast<std::uint16_t>(5 * level);
            }
            // Below level 10 the third effect has type 0 and no value, which is how a level says
            // that the effect is still to come. The first two are there from level 1.
            for (int j = 0; j < 3; ++j) {
                data.effects[j].type = j == 2 && level < 10 ? 0 : 1;
                const float value = j == 2 && level < 10 ? -1.0f : 1.0f;
                data.effects[j].values[0] = value;
                data.effects[j].values[1] = data.effects[j].values[2] = -1.0f;
            }
        }
        // The quartz will stand at level 3, between these two levels, so one art counts as taught
        // and the other does not.
        record.levels[2].dataA = 700;
        record.levels[9].dataA = 701;
        auto* magic = new MagicTable();
        m_app->getTables().magic = magic;
        // Both arts get a row in the magic table, so a missing art 701 in the details can only
        // come from its level, not from a failed lookup.
        for (const std::uint16_t id : {700, 701}) {
            MagicRow row;
            row.action.id = id;
            row.used = true;
            ASSERT_EQ(magic->magicRows.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);
        }
        // The quartz has to be installed before its record can be found, since the lookups below
        // use the result directly.
        installItems({3575});
        ItemArea& area = m_app->getItemManager()->area();
        area.findMasterQuartzRecord(3575)->level = 3;
        area.findMasterQuartzRecord(3575)->exp = 420;
    }
    // Keeps the base's texts and adds two with wording of their own, so a drawn text can be
    // recognised by its string.
    std::vector<std::pair<int, std::string>> texts() const override {
        std::vector<std::pair<int, std::string>> all = MasterQuartzInfoTest::texts();
        all.emplace_back(234, "Later art");
        all.emplace_back(235, "Later effect");
        return all;
    }
    // Reads the scale the bar is heading for, not the one it has now, so widths can be checked
    // without running the animation.
    float barWidth(std::uint32_t n) const { return m_panel.bars[n]->getScaleValue().target.getX(); }
};

// Takes one panel through four fills in a row: style 0, style 1, the top level and no quartz. Each
// must replace what the one before left in the numbers, bars and letters.
TEST_F(MasterQuartzFillTest, AQuartzFillsItsNumbersChartLettersAndHolder) {
    ItemArea& area = m_app->getItemManager()->area();
    // The first index is the character and the second the slot. Characters 2 and 11 both hold the
    // quartz in slot 0, so charId has to choose, while 6 holds it in slot 1 and goes to
    // secondHolder.
    area.quartz[2][0] = 3575;
    area.quartz[11][0] = 3575;
    area.quartz[6][1] = 3575;
    m_panel.setMasterQuartz(3575, m_picture.get(), true);
    // Level 3 gives 10 x 3 + 0 = 30 for the first stat. The blanks are part of the text, as the
    // numbers are padded to a fixed width.
    EXPECT_STREQ(m_panel.numbers[0]->shownText, "+  30");
    EXPECT_STREQ(m_panel.numbers[6]->shownText, "+  36");
    EXPECT_STREQ(m_panel.numbers[7]->shownText, "3");
    EXPECT_STREQ(m_panel.numbers[8]->shownText, " 420");
    EXPECT_FLOAT_EQ(m_panel.pictureFade.current, 1.0f);
    // Per stat: the top level full, the middle empty, the current share;
    // each shortened by its rank (S none ... E five sixths).
    for (std::uint32_t k = 0; k < 7; ++k) {
        // For k = 3 the rank is 0.5: the full bar is 0.5 long, the current one 33 / 153 x 0.5,
        // about 0.108, and the image ends at 564 + 96 = 660. Cutting the image with the bar keeps
        // its texels from being squeezed.
        const float rank = 1.0f - static_cast<float>(k) / 6.0f;
        EXPECT_FLOAT_EQ(barWidth(3 * k), rank) << k;
        EXPECT_FLOAT_EQ(barWidth(3 * k + 1), 0.0f) << k;
        EXPECT_FLOAT_EQ(barWidth(3 * k + 2), (30.0f + k) / (150.0f + k) * rank) << k;
        EXPECT_FLOAT_EQ(m_panel.bars[3 * k]->getImageUvTarget(0).getZ(), 564.0f + 192.0f * rank) << "its end";
        EXPECT_FLOAT_EQ(m_panel.bars[3 * k]->getImageUvTarget(0).getY(), 560.0f) << "on its own texels";
    }
    const char* letters[7] = {"S", "A", "B", "C", "D", "E", ""};
    for (std::uint32_t k = 0; k < 7; ++k) {
        EXPECT_STREQ(m_panel.labels[k]->getText(), letters[k]) << k;
    }
    EXPECT_NEAR(m_panel.labels[0]->getColorValue().current.getY(), 198.0f / 255.0f, 1e-4f);
    EXPECT_NEAR(m_panel.labels[4]->getColorValue().current.getX(), 159.0f / 255.0f, 1e-4f);
    EXPECT_EQ(m_panel.charId, 11) << "the highest id wins";
    EXPECT_EQ(m_panel.secondHolder, 6);

    // Style 1: the bars half as long.
    m_panel.plateVariant = 1;
    // Style 1 reads the second half of the level's values, so the first number is 5 x 3 = 15. With
    // false as the last argument the bars run to their new length over time, which gives the scale
    // a duration.
    m_panel.setMasterQuartz(3575, nullptr, false);
    EXPECT_STREQ(m_panel.numbers[0]->shownText, "+  15");
    EXPECT_FLOAT_EQ(barWidth(0), 0.5f);
    EXPECT_FLOAT_EQ(m_panel.bars[0]->getScaleValue().duration, 0.075f);
    EXPECT_FLOAT_EQ(m_panel.pictureFade.current, 0.0f);

    // At the top level nothing is left to the next.
    area.findMasterQuartzRecord(3575)->level = 15;
    m_panel.setMasterQuartz(3575, nullptr, true);
    EXPECT_STREQ(m_panel.numbers[9]->shownText, "---");

    // None: empty numbers, "----" to the next, collapsed bars, no holders.
    m_panel.setMasterQuartz(UIItem_MasterQuartzInfo::kNoQuartz, nullptr, true);
    EXPECT_STREQ(m_panel.numbers[0]->shownText, "");
    EXPECT_STREQ(m_panel.numbers[8]->shownText, "");
    EXPECT_STREQ(m_panel.numbers[9]->shownText, "----");
    EXPECT_FLOAT_EQ(barWidth(0), 0.0f);
    // The image's end has to go back together with the scale. Otherwise the collapsed bar would
    // keep the texture range of the last quartz.
    EXPECT_FLOAT_EQ(m_panel.bars[0]->getImageUvTarget(0).getZ(), 564.0f) << "its end back at its start";
    EXPECT_EQ(m_panel.charId, -1);
    EXPECT_STREQ(m_panel.labels[0]->getText(), "");
}

// Calls drawDetails directly, so the recorded texts are the details alone, and finds each one by
// its place on the screen.
TEST_F(MasterQuartzFillTest, TheDetailsShowTheLevelsEffectsAndArtsTaughtSoFar) {
    m_panel.setMasterQuartz(3575, nullptr, true);
    m_recorder.calls.clear();
    m_panel.drawDetails();
    std::vector<UIDraw::Call> texts = calls(UIDraw::Call::kText);
    // Searches texts by reference, so after the second draw it looks through the new list. The
    // pointers it returns point into that list and must not be used once texts has been assigned
    // again.
    const auto at = [&](float x, float y) -> const UIDraw::Call* {
        for (const UIDraw::Call& call : texts) {
            if (std::abs(call.x - x) < 0.01f && std::abs(call.y - y) < 0.01f) {
                return &call;
            }
        }
        return nullptr;
    };
    // The third effect comes only at level 10: text 235 in its place.
    const UIDraw::Call* third = at(606 + 60, 220 + 520);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->text, "Later effect");
    // Art 700 (level 2) with its name, art 701 (level 9) not yet.
    const UIDraw::Call* second = at(606 + 632, 220 + 352 + 32);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text, "Later art");
    EXPECT_NE(at(606 + 632, 220 + 352), nullptr);
    EXPECT_NE(at(606 + 632, 220 + 352)->text, "Later art");
    // In style 1 only the first effect is active (white), the second grey.
    m_panel.plateVariant = 1;
    m_recorder.calls.clear();
    m_panel.drawDetails();
    // This assignment ends the life of the pointers found above, so the places are looked up
    // afresh.
    texts = calls(UIDraw::Call::kText);
    const UIDraw::Call* first = at(606 + 60, 220 + 352);
    const UIDraw::Call* next = at(606 + 60, 220 + 436);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_FLOAT_EQ(first->colour[1], 1.0f);
    EXPECT_NEAR(next->colour[1], 128.0f / 255.0f, 0.01f);
}

}  // namespace
