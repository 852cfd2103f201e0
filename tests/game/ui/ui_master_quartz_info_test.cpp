// The master-quartz panel: the layout its build makes, what it draws with
// and without a quartz, a picture and a character, and the bar fraction of
// a record's rows.
#include <gtest/gtest.h>

#include "game/tables/master_quartz_table.h"
#include "game/ui/ui_master_quartz_info.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "tests/game/ui/panel_test_support.h"

namespace {

class MasterQuartzInfoTest : public PanelTest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::PanelTest::SetUp();
        m_picture = UITest::sizedTexture(512, 512);
        UIItem_MasterQuartzInfo::create(&m_panel);
        m_panel.moveTo(606, 220, 0.0f, 0);
        ASSERT_TRUE(m_panel.update(1.0f / 60.0f));
    }
    // The quads drawn from a texture.
    std::vector<UIDraw::Call> drawnFrom(const Zizuz::PRendering::PTexture2D* texture) {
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

TEST_F(MasterQuartzInfoTest, TheBuildMakesTheRowsNumbersAndLabels) {
    for (std::uint32_t k = 0; k < 7; ++k) {
        ASSERT_NE(m_panel.bars[k * 3], nullptr);
        EXPECT_FLOAT_EQ(m_panel.bars[k * 3 + 2]->getPosition().getY(), 53.0f + 33.0f * k);
        EXPECT_FLOAT_EQ(m_panel.numbers[k]->getPosition().getY(), 44.0f + 33.0f * k);
    }
    EXPECT_FLOAT_EQ(m_panel.numbers[7]->numScale, 1.0f);
    EXPECT_STREQ(m_panel.numbers[9]->shownText, "----");
    EXPECT_STREQ(m_panel.numbers[0]->shownText, "");
    EXPECT_EQ(m_panel.labels[3]->getParent(), m_panel.numbers[3]);
    EXPECT_FLOAT_EQ(m_panel.labels[3]->getPosition().getX(), 430.0f);
    const std::vector<float> strips = UITest::spriteVertices(m_panel.meshes[0]->sprite);
    ASSERT_EQ(strips.size(), 19u * 6u * 9u);
    EXPECT_FLOAT_EQ(strips[9 * 6 * 2 + 1], 69.0f + 33.0f) << "the second strip";
}

TEST_F(MasterQuartzInfoTest, NamePlateAndPictureOnlyWithAQuartz) {
    m_panel.picture = m_picture.get();
    m_panel.pictureFade.set(0.5f, 0.0f, 0);
    EXPECT_TRUE(drawnFrom(m_picture.get()).empty()) << "quartz 9999";
    const std::size_t withoutQuartz = drawnFrom(window5()).size();
    m_panel.quartzId = 3570;
    const std::vector<UIDraw::Call> pictures = drawnFrom(m_picture.get());
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_FLOAT_EQ(pictures[0].right - pictures[0].left, 409.6f);
    EXPECT_FLOAT_EQ((pictures[0].left + pictures[0].right) / 2.0f, 606.0f + 232.0f);
    EXPECT_FLOAT_EQ(pictures[0].colour[3], 0.5f);
    std::vector<UIDraw::Call> sheet = drawnFrom(window5());
    ASSERT_EQ(sheet.size(), withoutQuartz + 1) << "the name plate";
    EXPECT_FLOAT_EQ(sheet[18].u0 * 2048.0f, 1568.0f);
    m_panel.plateVariant = 1;
    sheet = drawnFrom(window5());
    EXPECT_FLOAT_EQ(sheet[18].u0 * 2048.0f, 1712.0f);
    m_panel.picture = nullptr;
    EXPECT_EQ(drawnFrom(window5()).size(), withoutQuartz + 1) << "a null picture: the plate only";
}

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

}  // namespace
