// The game-data reset and the refresh of the save image's flags.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "game/app/kx3_app_save_areas.h"
#include "game/app/save/save_image_bytes.h"
#include "game/app/save/save_image_layout.h"
#include "game/field/field_map.h"
#include "game/tables/status_table.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using N = std::int64_t;
using TableTest::row;

// Gives the application one status row, for character 3, and a field map as its current scene. The
// application only borrows both through raw pointers while the fixture owns them, so TearDown has
// to undo the links before the objects go.
class GameDataReset : public TableTest::TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        writeRows("t_status", {row("status_p", {{"chrId", N{3}}, {"name", std::string("chr003")}, {"dword1", N{500}},
                                                {"word1", N{80}}})});
        m_status = std::make_unique<StatusTable>();
        m_app.getTables().status = m_status.get();
        m_field = std::make_unique<FieldMap>(0, &m_app);
        m_app.m_currentScene = m_field.get();
    }
    void TearDown() override {
        // The scene pointer is cleared before the field is destroyed, since m_app belongs to the
        // base fixture and outlives m_field.
        m_app.m_currentScene = nullptr;
        m_field.reset();
        // m_status still owns the table here and frees it with the fixture, before the base's
        // m_app is destroyed. A pointer left in the application would dangle.
        m_app.getTables().status = nullptr;
        TableFixture::TearDown();
    }
    std::unique_ptr<StatusTable> m_status;
    std::unique_ptr<FieldMap> m_field;
};

TEST_F(GameDataReset, ANewGameStartsFromItsDefaults) {
    // A game in progress.
    for (std::uint16_t flag = 0; flag < KX3App::kFlagCount; flag += 97) {
        m_app.setFlag(flag);
    }
    m_app.setWork(200, 5);
    (void)m_app.addPartyMember(3);
    (void)m_app.addPartyMember(4);
    m_app.set_menu_chr_flag(3, 0x20000000, -1);
    m_app.setItemObtained(50);
    m_app.setCharacterLevel(3, 40, false, true);
    m_app.getStatusBonus(3)->maxHp = 20;
    m_app.setCounterBits(0xFFFF, 1);
    m_app.setCharacterNoteBits(3, 1);
    m_app.setDlcReceived(3, true);
    m_field->setPlayerChr(3);
    m_app.setPlayTime(99.0);

    m_app.resetGameData();

    // The 32-bit counter cannot wrap, whatever the flag count is; the cast then fits the 16-bit
    // flag id.
    for (std::uint32_t flag = 0; flag < KX3App::kFlagCount; ++flag) {
        ASSERT_EQ(m_app.checkFlag(static_cast<std::uint16_t>(flag)), flag == 770 || flag == 791) << flag;
    }
    for (std::uint32_t work = 0; work < KX3App::kWorkCount; ++work) {
        ASSERT_EQ(m_app.getWork(work), 0) << work;
    }
    EXPECT_EQ(m_app.getPartyList().m_count, 0u);
    EXPECT_EQ(m_field->getPlayerChrId(), 0xFFFF);
    EXPECT_EQ(m_app.getMenuChrFlagWord(3, 0), 0u);
    EXPECT_FALSE(m_app.isItemObtained(50));
    EXPECT_EQ(m_app.getCounter(7), 0u);
    EXPECT_EQ(m_app.findMappedId(3), 0u);
    EXPECT_FALSE(m_app.isDlcReceived(3));
    EXPECT_EQ(m_app.getPlayTime(), 0.0);
    // Character 3 has a status row while 0 and 63, the two ends of the id range, have none. All
    // three must reach level 1 with full values, so the reset may not skip ids that lack a row.
    for (const std::uint32_t id : {0u, 3u, 63u}) {
        const KX3App::CharacterStatus& status = *m_app.getCharacterStatus(id);
        EXPECT_EQ(status.level, 1) << id;
        EXPECT_EQ(status.exp, 400u) << id;
        EXPECT_EQ(status.hp, status.maxHp) << id;
        EXPECT_EQ(status.ep, status.maxEp) << id;
        EXPECT_EQ(status.cp, status.maxCp) << id;
        EXPECT_EQ(m_app.getStatusBonus(id)->maxHp, 0) << id;
    }
    // 500 is the row's dword1. The bonus of 20 given earlier is gone and does not show in the
    // maximum.
    EXPECT_EQ(m_app.getCharacterStatus(3)->maxHp, 500);
    EXPECT_EQ(m_app.getCharacterStatus(3)->maxCp, 200);
    EXPECT_FALSE(logged(1, "t_status")) << "the reset keeps the missing rows quiet";

    // Free character notes, default formation positions, seats.
    KX3App::SaveAreas& areas = *m_app.getSaveAreas();
    EXPECT_EQ(SaveBytes::getU16(areas.noteStates + KX3App::SaveAreas::kCharacterNotesByte), 0xFFFF);
    // Each entry is a character id and the two floats expected for it.
    const std::pair<std::uint32_t, std::pair<float, float>> formations[] = {{7, {0.0f, 1.0f}}, {24, {2.0f, 0.0f}},
                                                                            {0, {-2.0f, 0.0f}}, {63, {1.0f, 0.0f}}};
    for (const auto& [id, place] : formations) {
        for (std::uint32_t table = 0; table < 6; ++table) {
            // A table is 64 ids of 8 bytes, hence the 512. Id 24 in table 2 lies at 2 * 512 + 8 *
            // 24 = 1216.
            const std::uint8_t* entry = areas.characterBlockRest + table * 512 + 8 * id;
            EXPECT_FLOAT_EQ(SaveBytes::getF32(entry), place.first) << id << " " << table;
            EXPECT_FLOAT_EQ(SaveBytes::getF32(entry + 4), place.second) << id << " " << table;
        }
    }
    std::uint8_t seats[RiderSeats::kStoredSize];
    // The seats are checked in their stored form, 8 bytes a seat, with one 16-bit value at byte 0
    // and another at byte 6. Seat 4's second value is therefore at 38 and seat 6's at 54.
    areas.riderSeats.store(seats);
    EXPECT_EQ(SaveBytes::getU16(seats + 6), 0);
    EXPECT_EQ(SaveBytes::getU16(seats + 4 * 8 + 6), 3530);
    EXPECT_EQ(SaveBytes::getU16(seats + 6 * 8 + 6), 3532);
    EXPECT_EQ(SaveBytes::getU16(seats), 0xFFFF);
}

TEST_F(GameDataReset, RefreshingTheImageFlagsKeepsTheMapsOwn) {
    std::uint8_t* image = m_app.getSaveImage();
    ASSERT_NE(image, nullptr);
    image[SaveImage::kScenarioFlags.offset] = 0x81;  // flags 0 and 7 of the saved map
    m_app.setFlag(3);
    m_app.setFlag(300);
    m_app.set_menu_chr_flag(2, 0x10, 1);
    m_app.refreshSaveImageFlags(image);
    EXPECT_TRUE(m_app.checkSaveImageFlag(0));
    // Flag 3 is set in the application but not in the image, and the refresh leaves it so: low
    // flags keep the saved map's values, while flag 300 is copied over.
    EXPECT_FALSE(m_app.checkSaveImageFlag(3));
    EXPECT_TRUE(m_app.checkSaveImageFlag(300));
    // The third argument picks a group of 64 words and the first the word in it, so group 1,
    // character 2 is word 66, at byte 264.
    EXPECT_EQ(SaveBytes::getU32(image + SaveImage::kMenuChrFlags.offset + 4 * (64 + 2)), 0x10u);
}

}  // namespace
