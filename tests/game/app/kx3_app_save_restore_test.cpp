#include <gtest/gtest.h>

#include <cstring>

#include "game/app/kx3_app_save_areas.h"
#include "game/app/save/save_image.h"
#include "game/app/save/save_image_bytes.h"
#include "game/app/save/save_image_layout.h"
#include "game/tables/chara_viewer_table.h"
#include "tests/game/app/save_game_fixture.h"

namespace {

using namespace SaveGameTest;

class SaveRestoreTest : public SaveGameFixture {
protected:
    void SetUp() override {
        SaveGameFixture::SetUp();
        std::string error;
        ASSERT_TRUE(readImageText(dataPath("save_image_fixture.txt"), m_fixture, &error)) << error;
    }
    // A field holding characters 5 and 6 (6 stands beside the player's
    // saved place) and a backlog and minimap.
    std::unique_ptr<SaveGame> fieldForFixture() {
        auto game = makeGame();
        CharWork* five = game->field().addCharacter(5);
        CharWork* six = game->field().addCharacter(6);
        // Collision radii as a created character has them (none before creation).
        five->setCollisionRadius(0.5f);
        six->setCollisionRadius(0.5f);
        six->setPosition(Zizuz::Math::Vector3(1.8f, 0.0f, -2.0f));
        six->setCharFlagsWord(0x4444);
        five->changeAction(1, 1);
        game->field().createMessageLog();
        game->field().createMinimapWork();
        game->setImage(m_fixture);
        return game;
    }

    Image m_fixture;
};

TEST_F(SaveRestoreTest, TheHandWrittenImageIsWhole) {
    EXPECT_EQ(checkSaveImage(m_fixture.data(), kSaveImageSize), SaveImageCheck::Ok);
}

TEST_F(SaveRestoreTest, PhaseZeroRestoresTheGameDataOfTheHandWrittenImage) {
    auto game = fieldForFixture();
    KX3App& app = game->app();
    ASSERT_TRUE(app.restoreSaveData(0));
    EXPECT_TRUE(logged(2, "restoreSaveData[0]"));

    // Party holes are skipped; a team list ends at its first empty slot.
    const CharacterList& party = app.getPartyList();
    ASSERT_EQ(party.m_count, 4u);
    EXPECT_EQ(party.at(2), 3);
    EXPECT_EQ(party.at(3), 4);
    EXPECT_EQ(app.getFixedMemberList().m_count, 0u);
    EXPECT_EQ(app.getTeamList(0).m_count, 2u);
    EXPECT_EQ(app.getTeamList(0).at(1), 3);
    EXPECT_EQ(app.getTeamList(1).m_count, 0u);
    // The inventory ends at the entry with count 0.
    const ItemList& inventory = app.getItemManager()->area().partyItems;
    ASSERT_EQ(inventory.count(), 1u);
    EXPECT_EQ(inventory[0].itemId, 100);
    EXPECT_EQ(inventory[0].count, 3u);

    EXPECT_TRUE(app.checkFlag(803));
    EXPECT_TRUE(app.checkFlag(791)) << "set by every restore";
    EXPECT_FALSE(app.checkFlag(802));
    EXPECT_EQ(app.getWork(3), 2);
    EXPECT_EQ(app.getPlayTime(), 3600.5);
    EXPECT_EQ(app.getCharacterStatus(5)->level, 12);
    EXPECT_EQ(app.getCharacterStatus(5)->exp, 3000u);
    EXPECT_EQ(game->field().getPlayerChrId(), 5);
    // The characters wait for phase 2.
    EXPECT_EQ(game->field().findChara(5)->getPosition()[0], 0.0f);
}

// Work 21 is the fishing notebook's count of entries with a catch, counted
// again from the restored records whatever the save holds.
TEST_F(SaveRestoreTest, WorkTwentyOneIsCountedFromTheFishRecords) {
    const std::uint32_t records = SaveImage::kApplicationTables.offset + KX3App::SaveAreas::kFishRecordsByte;
    for (const std::uint32_t fish : {0u, 7u, 47u}) {
        m_fixture[records + fish * 160 + 22 + 2 * 5] = 1;
    }
    SaveBytes::putI32(m_fixture.data() + SaveImage::kWorks.offset + 4 * 21, 30);
    auto game = fieldForFixture();
    ASSERT_TRUE(game->app().restoreSaveData(0));
    EXPECT_EQ(3, game->app().getWork(21));
}

// The viewer's unlock bits follow the flags of the image just restored, and
// those of the game at hand when an image is built.
TEST_F(SaveRestoreTest, RestoringAndBuildingRaiseTheViewerUnlocks) {
    auto game = fieldForFixture();
    KX3App& app = game->app();
    auto* viewer = new CharaViewer::DataTable();
    app.getTables().charaViewer = viewer;  // the application deletes it
    ASSERT_EQ(resizeRecords(viewer->charaParams, 3), Zizuz::ZE_RESULT_NO_ERROR);
    const std::uint16_t flags[3] = {803, 802, 950};
    for (std::uint32_t i = 0; i < 3; ++i) {
        viewer->charaParams[i].unlockFlag = flags[i];
        viewer->charaParams[i].altNameFlag = 960;
    }
    const std::uint8_t* records = app.getSystemSaveData().viewerCharaRecord(0);
    ASSERT_TRUE(app.restoreSaveData(0));
    EXPECT_EQ(records[0], 0x01) << "flag 803 is set in the image";
    EXPECT_EQ(records[4], 0x00) << "flag 802 is not";
    EXPECT_EQ(records[8], 0x00);
    app.setFlag(950);
    app.buildSaveImage(0);
    EXPECT_EQ(records[8], 0x01);
    EXPECT_EQ(records[4], 0x00);
}

TEST_F(SaveRestoreTest, PhaseTwoPlacesTheSavedCharactersAndResumesLongNamedFunctions) {
    auto game = fieldForFixture();
    ASSERT_TRUE(game->app().restoreSaveData(0));
    ASSERT_TRUE(game->app().restoreSaveData(1));
    ASSERT_TRUE(game->app().restoreSaveData(2));

    CharWork* five = game->field().findChara(5);
    EXPECT_EQ(five->getPosition()[0], 1.5f);
    EXPECT_EQ(five->getPosition()[2], -2.0f);
    EXPECT_EQ(five->getCharFlags(), 0x21u);
    EXPECT_EQ(five->m_actionId, 100) << "action 1 becomes 100";
    const ScriptScnThread& resumed = five->getThread(0);
    EXPECT_TRUE(resumed.isRunning());
    EXPECT_STREQ(resumed.m_functionName, "FC_Wait");
    EXPECT_EQ(resumed.m_script, &game->field().getSceneScript());
    EXPECT_EQ(resumed.m_chrId, 5);
    EXPECT_FALSE(five->getThread(1).isRunning()) << "a name of three characters is not resumed";
    EXPECT_EQ(five->getThread(1).m_functionName[0], '\0');

    // Flag 0x10000: the live state stays, only the overlap check runs.
    CharWork* six = game->field().findChara(6);
    EXPECT_EQ(six->getPosition()[0], 1.8f);
    EXPECT_EQ(six->getCharFlags(), 0x4444u);
    EXPECT_TRUE(six->ignoresPlayerCollision());
    EXPECT_TRUE(logged(2, "プレイヤーと当たっているNPC。一旦当たり無視。"));
}

TEST_F(SaveRestoreTest, APhaseWithoutPhaseZeroStillRestoresTeamsAndTheTail) {
    for (const std::int32_t phase : {1, 2}) {
        SCOPED_TRACE(phase);
        Image image = m_fixture;
        image[0x18D5A0 + 4320] = 'r';  // team 0's return map
        SaveBytes::putI32(image.data() + 0x95D00 + 4, 0x41414141);  // a log entry's name
        image[0x95D00 + 100] = 'T';  // and its text: empty records are not restored
        SaveBytes::putI32(image.data() + 0x159200 + 212, 9);  // large minimap record 1 in use
        image[0x19D85C] = 77;  // affection level 0
        auto game = fieldForFixture();
        game->setImage(image);
        ASSERT_TRUE(game->app().restoreSaveData(phase));
        EXPECT_EQ(game->app().getTeamList(0).m_count, 2u);
        EXPECT_EQ(game->app().getPartyList().m_count, 0u) << "the party is phase 0's";
        EXPECT_EQ(game->areas().teamRecords[0][4320], 'r');
        const MsgLogEntry* entry = game->field().getMessageLog()->getEntry(0);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->name[0], 'A');
        EXPECT_EQ(game->field().getMinimapWork()->revealRecords[1].placeGroup, 9u);
        EXPECT_EQ(game->app().getLikeLvMgr()->getSlotPoints(0), 77u);
    }
}

TEST_F(SaveRestoreTest, EditedIdsCountsAndTextsAreHeldToWhatTheAreasTake) {
    Image image = m_fixture;
    SaveBytes::putU16(image.data() + 0x478 + 2, 200);    // party slot 1
    SaveBytes::putU16(image.data() + 0x18CE20 + 2, 64);  // team 0 slot 1
    SaveBytes::putU16(image.data() + 0x460, 0xFFFF);     // saved characters
    // Thread 0's function name without its terminator.
    std::memset(image.data() + 0x18334, 'F', 48);
    auto game = fieldForFixture();
    game->setImage(image);
    ASSERT_TRUE(game->restoreAll());
    EXPECT_TRUE(logged(1, "party id 200 is not a character"));
    EXPECT_TRUE(logged(1, "team id 64 is not a character"));
    EXPECT_TRUE(logged(1, "65535 saved characters"));
    EXPECT_EQ(game->app().getPartyList().m_count, 3u);
    EXPECT_EQ(game->app().getTeamList(0).m_count, 1u);
    // The long name is cut to 47 characters; no such function, so no resume.
    EXPECT_FALSE(game->field().findChara(5)->getThread(0).isRunning());
}

}  // namespace

namespace {

// The to-do list's and the notebook's navigation flags go into the save
// and come back from it; a save written before they were kept (the
// hand-written image has zeros there) loads with none, and a new game
// starts with none.
TEST_F(SaveRestoreTest, NavigationFlagsTravelInTheSave) {
    Image saved;
    {
        auto game = makeGame();
        KX3App& app = game->app();
        app.setNaviFlag(5, 0x1);
        app.setNaviFlag(301, 0x2);
        app.setNaviFlag(5, 0x2);
        app.setNaviFlag(0, 0x1);  // no navigation row has id 0
        EXPECT_EQ(app.getNaviFlag(0), 0u);
        app.buildSaveImage(0);
        saved = game->copyImage();
    }
    const std::uint8_t* block = saved.data() + SaveImage::kApplicationBlock84F7C.offset;
    EXPECT_EQ(SaveBytes::getU16(block), 5);
    EXPECT_EQ(SaveBytes::getU32(block + 2), 0x3u);
    EXPECT_EQ(SaveBytes::getU16(block + 6), 301);

    auto game = fieldForFixture();
    KX3App& app = game->app();
    app.setNaviFlag(7, 0x1);
    ASSERT_TRUE(app.restoreSaveData(0));
    EXPECT_EQ(app.getNaviFlag(7), 0u) << "the older save holds none";
    EXPECT_EQ(app.getNaviFlag(5), 0u);

    game->setImage(saved);
    ASSERT_TRUE(app.restoreSaveData(0));
    EXPECT_EQ(app.getNaviFlag(5), 0x3u);
    EXPECT_EQ(app.getNaviFlag(301), 0x2u);
    EXPECT_EQ(app.getNaviFlag(302), 0u);
    app.resetGameData();
    EXPECT_EQ(app.getNaviFlag(5), 0u);
}

// The 24 battle-record counters follow the navigation flags in their block;
// a save from before they were kept (zeros there) loads with every counter
// at 0, and a new game starts from 0.
TEST_F(SaveRestoreTest, BattleRecordsTravelInTheSave) {
    Image saved;
    {
        auto game = makeGame();
        KX3App& app = game->app();
        app.setNaviFlag(512, 0x1);
        for (std::uint32_t n = 0; n < KX3App::kBattleRecordCount; ++n) {
            app.m_battleRecords[n] = 1000 * n + 7;
        }
        app.m_battleRecords[0] = 999999;
        app.buildSaveImage(0);
        saved = game->copyImage();
    }
    const std::uint8_t* block = saved.data() + SaveImage::kApplicationBlock84F7C.offset;
    EXPECT_EQ(SaveBytes::getU16(block), 512) << "the navigation flags keep their place";
    EXPECT_EQ(SaveBytes::getU32(block + 3072), 999999u);
    EXPECT_EQ(SaveBytes::getU32(block + 3072 + 4 * 23), 23007u);
    EXPECT_EQ(block + 3072 + 4 * KX3App::kBattleRecordCount,
              saved.data() + SaveImage::kApplicationBlock84F7C.end()) << "the last counter ends the block";

    auto game = makeGame();
    KX3App& app = game->app();
    Image older = saved;
    std::memset(older.data() + SaveImage::kApplicationBlock84F7C.offset + 3072, 0, 96);
    game->setImage(older);
    app.m_battleRecords[5] = 3;
    ASSERT_TRUE(app.restoreSaveData(0));
    for (const std::uint32_t record : app.m_battleRecords) {
        EXPECT_EQ(record, 0u);
    }
    EXPECT_EQ(app.getNaviFlag(512), 0x1u);

    game->setImage(saved);
    ASSERT_TRUE(app.restoreSaveData(0));
    EXPECT_EQ(app.m_battleRecords[0], 999999u);
    EXPECT_EQ(app.m_battleRecords[12], 12007u);
    app.resetGameData();
    EXPECT_EQ(app.m_battleRecords[12], 0u);
}

TEST_F(SaveRestoreTest, AFullNavigationTableKeepsWhatItHolds) {
    auto game = makeGame();
    KX3App& app = game->app();
    for (std::uint16_t id = 1; id <= KX3App::kNaviFlagCount; ++id) {
        app.setNaviFlag(id, 0x1);
    }
    app.setNaviFlag(1000, 0x1);
    EXPECT_EQ(app.getNaviFlag(1000), 0u);
    EXPECT_TRUE(logged(1, "setNaviFlag(): the table of 512 navigation ids is full (id 1000)"));
    app.setNaviFlag(KX3App::kNaviFlagCount, 0x2);
    EXPECT_EQ(app.getNaviFlag(KX3App::kNaviFlagCount), 0x3u) << "an id it holds still takes bits";
}

}  // namespace

namespace {

// A link block no game writes: partners past the 64 ids or naming the
// character itself, colours above 3, restriction 7, levels of 200, a team
// index of 9 and camp pages listing one id over and over, also in the
// rows that are no pages. The restore keeps every value within its table.
TEST_F(SaveRestoreTest, AHostileLinkBlockRestoresWithinItsTables) {
    Image image = m_fixture;
    std::uint8_t* bytes = image.data();
    for (std::uint32_t team = 0; team < 3; ++team) {
        for (std::uint32_t id = 0; id < 64; ++id) {
            const std::uint16_t partner = id % 3 == 0 ? 0xFFFE : id % 3 == 1 ? static_cast<std::uint16_t>(id) : 70;
            SaveBytes::putU16(bytes + SaveImage::kLivePartners.offset + 128 * team + 2 * id, partner);
            SaveBytes::putU16(bytes + SaveImage::kEditPartners.offset + 128 * team + 2 * id, 0xFFFE);
            bytes[SaveImage::kLiveColours.offset + 64 * team + id] = 9;
            bytes[SaveImage::kEditColours.offset + 64 * team + id] = 4;
        }
    }
    std::memset(bytes + SaveImage::kLinkRestrictions.offset, 7, SaveImage::kLinkRestrictions.size);
    std::memset(bytes + SaveImage::kLinkLevels.offset, 200, SaveImage::kLinkLevels.size);
    for (std::uint32_t slot = 0; slot < 120; ++slot) {
        SaveBytes::putU16(bytes + SaveImage::kCampLinkPages.offset + 2 * slot, 5);
    }
    SaveBytes::putU32(bytes + SaveImage::kLinkTeamIndex.offset, 9);
    bytes[SaveImage::kMaxLinkLevel.offset] = 0xFF;
    auto game = fieldForFixture();
    game->setImage(image);
    ASSERT_TRUE(game->restoreAll());

    const LinkDataMgr& links = *game->app().getLinkDataMgr();
    EXPECT_EQ(links.getTeamIndex(), 0u) << "a team past 2 is refused";
    EXPECT_EQ(links.getMaxLinkLevel(), 7);
    EXPECT_EQ(links.getLinkLevel(3, 4), 7) << "held to the maximum";
    for (std::uint32_t id = 0; id < 64; ++id) {
        EXPECT_EQ(links.getLivePartnerId(id), LinkDataMgr::kNoPartner) << id;
        EXPECT_EQ(links.getEditPartnerId(id), LinkDataMgr::kNoPartner) << id;
        EXPECT_EQ(links.getLiveColour(id), LinkDataMgr::kNoColour) << id;
        EXPECT_EQ(links.getEditColour(id), LinkDataMgr::kNoColour) << id;
    }
    EXPECT_EQ(links.findCampLinkPage(5), 1u) << "the first page row takes the id once";
    EXPECT_EQ(links.getCampLinkPageMember(1, 1), LinkDataMgr::kNoPartner);
}

}  // namespace
