#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "framework/app/save_data_manager.h"
#include "game/app/kx3_app_save_records.h"
#include "game/app/save/save_image.h"
#include "game/minigames/fish_record.h"
#include "tests/game/app/save_game_fixture.h"

namespace {

using namespace SaveGameTest;

bool waitIdle(FSaveDataManager& manager) {
    for (int n = 0; n < 20000; ++n) {
        manager.update();
        if (!manager.isBusy()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The sections that differ, for a readable failure.
std::string differences(const Image& a, const Image& b) {
    std::string text;
    for (const FSaveSection& section : SaveImage::kSections) {
        for (std::uint32_t n = section.offset; n < section.end(); ++n) {
            if (a[n] != b[n]) {
                char line[96];
                std::snprintf(line, sizeof line, "section 0x%X differs first at 0x%X: %02X vs %02X\n", section.offset,
                              n, a[n], b[n]);
                text += line;
                break;
            }
        }
    }
    return text;
}

class SaveRoundTripTest : public SaveGameFixture {};

TEST(SavedStatusRecord, HpReadsSignedFromTheSameBytesAndWritesThemBack) {
    // HP and maximum HP as saves hold them: little-endian 32-bit words.
    struct Case {
        std::uint8_t bytes[8];
        std::int32_t hp, maxHp;
    };
    const Case cases[] = {
        {{0x7F, 0x96, 0x98, 0x00, 0x7F, 0x96, 0x98, 0x00}, 9999999, 9999999},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xE8, 0x03, 0x00, 0x00}, -1, 1000},
        {{0x00, 0x00, 0x00, 0x80, 0xFF, 0xFF, 0xFF, 0x7F}, INT32_MIN, INT32_MAX},
    };
    for (const Case& c : cases) {
        std::uint8_t record[SaveRecords::kStatusSize];
        for (std::uint32_t n = 0; n < sizeof record; ++n) {
            record[n] = static_cast<std::uint8_t>(n * 7 + 1);
        }
        std::copy(std::begin(c.bytes), std::end(c.bytes), record);
        KX3App::CharacterStatus status;
        SaveRecords::getStatus(record, status);
        EXPECT_EQ(status.hp, c.hp);
        EXPECT_EQ(status.maxHp, c.maxHp);
        std::uint8_t written[SaveRecords::kStatusSize] = {};
        SaveRecords::putStatus(written, status);
        EXPECT_TRUE(std::equal(std::begin(record), std::end(record), written)) << c.hp << "/" << c.maxHp;
    }
}

TEST_F(SaveRoundTripTest, BuildWriteReadRestoreAndBuildAgainGiveTheSameBytes) {
    constexpr std::uint32_t kCharacters = 20;
    Image saved;
    std::uint16_t lastEquipment = 0;
    std::uint16_t lastQuartz = 0;
    std::uint32_t store2Medals = 0;
    std::uint16_t ap[3] = {};
    {
        auto game = makeGame();
        fillGame(*game, 7, kCharacters);
        // A game keeps work 21 at the fishing notebook's count, which the
        // restore counts again from the records.
        game->app().setWork(21, static_cast<std::int32_t>(countNoteFishEntries(
                                    game->areas().applicationTables + KX3App::SaveAreas::kFishRecordsByte)));
        const ItemArea& items = game->areas().itemArea;
        lastEquipment = items.equipment[63][9];
        lastQuartz = items.quartz[63][8];
        store2Medals = items.storedMedals[2];
        std::copy(items.ap, items.ap + 3, ap);
        game->app().buildSaveImage(0);
        saved = game->copyImage();
    }

    // Every section holds values, so the comparison below covers each of
    // them: all but the gaps no area fills, the place name (no place table
    // here), the map's own flag byte and the camera's two bytes.
    const std::uint32_t kLeftZero[] = {0x41C,   0x462,   0x469,   0x46A,   0x476,   0x477,   0x16883, 0x16984,
                                       0x18210, 0x18220, 0x7FEE6, 0x80C3A, 0x84E94, 0x86630, 0x95A84, 0x95AAA,
                                       0x95CFC, 0x19D8E6, 0x1A3BB8};
    for (const FSaveSection& section : SaveImage::kSections) {
        bool any = false;
        for (std::uint32_t n = section.offset; n < section.end() && !any; ++n) {
            any = saved[n] != 0;
        }
        const bool leftZero = std::find(std::begin(kLeftZero), std::end(kLeftZero), section.offset) != std::end(kLeftZero);
        EXPECT_EQ(any, !leftZero) << std::hex << section.offset;
    }

    const std::filesystem::path folder = m_scratch->path() / "user";
    std::filesystem::create_directories(folder);
    FSaveDataManager manager;
    manager.setSaveFolder(folder.string().c_str());
    ASSERT_EQ(manager.writeSlotFile(12, saved.data(), kSaveImageSize), 0);
    ASSERT_TRUE(waitIdle(manager));
    ASSERT_TRUE(manager.getResult());
    Image loaded(kSaveImageSize, 0);
    ASSERT_EQ(manager.readSlotFile(12, loaded.data(), kSaveImageSize), 0);
    ASSERT_TRUE(waitIdle(manager));
    ASSERT_TRUE(manager.getResult());
    ASSERT_EQ(checkSaveImage(loaded.data(), kSaveImageSize), SaveImageCheck::Ok);

    // A new game whose field makes the same characters, as a map load does.
    auto game = makeGame();
    for (std::uint32_t k = 0; k < kCharacters; ++k) {
        CharWork* c = game->field().addCharacter(static_cast<std::uint16_t>(k));
        ASSERT_NE(c, nullptr);
        if (k == 1) {
            c->setOwnScript(new KX3Script());
        }
    }
    game->field().createMinimapWork();
    game->field().createMessageLog();
    game->setImage(loaded);
    // The loader picks the map by the saved name; the rest is the restore's.
    game->app().setCurrentMapName(reinterpret_cast<const char*>(loaded.data() + 0x414));
    ASSERT_TRUE(game->restoreAll());
    // Equipment slot 9, the last quartz slot, store 2's medals and the
    // three AP counters each come back to their own member.
    const ItemArea& items = game->areas().itemArea;
    EXPECT_EQ(items.equipment[63][9], lastEquipment);
    EXPECT_EQ(items.quartz[63][8], lastQuartz);
    EXPECT_EQ(items.storedMedals[2], store2Medals);
    EXPECT_EQ(std::vector<std::uint16_t>(items.ap, items.ap + 3), std::vector<std::uint16_t>(ap, ap + 3));
    EXPECT_EQ(items.itemStores[1].count(), 170u) << "store 1 as it was filled";
    game->app().buildSaveImage(0);
    const Image rebuilt = game->copyImage();
    EXPECT_TRUE(rebuilt == saved) << differences(rebuilt, saved);
}

}  // namespace
