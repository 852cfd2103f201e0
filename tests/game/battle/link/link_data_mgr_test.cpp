#include "game/battle/link/link_data_mgr.h"

#include <gtest/gtest.h>

#include "game/battle/link/like_lv_mgr.h"

namespace {

TEST(LinkDataMgr, LinkResultsAndRelinking) {
    LinkDataMgr links;
    const struct {
        std::uint32_t a, b;
        int result;
    } cases[] = {
        {3, 3, LinkDataMgr::kInvalid},  {3, 64, LinkDataMgr::kInvalid}, {70, 2, LinkDataMgr::kInvalid},
        {3, 5, LinkDataMgr::kLinked},   {5, 3, LinkDataMgr::kAlreadyLinked},
        {3, 7, LinkDataMgr::kLinked},  // 5 loses its partner
    };
    for (const auto& c : cases) {
        EXPECT_EQ(links.link(c.a, c.b, LinkDataMgr::kNoSlot, false), c.result) << c.a << "-" << c.b;
    }
    EXPECT_EQ(links.getPartnerId(3), 7);
    EXPECT_EQ(links.getPartnerId(7), 3);
    EXPECT_EQ(links.getPartnerId(5), LinkDataMgr::kNoPartner);
    EXPECT_EQ(links.getByteA(5), LinkDataMgr::kNoSlot);
    EXPECT_EQ(links.getPartnerId(64), LinkDataMgr::kNoPartner);
    EXPECT_EQ(links.getByteA(64), LinkDataMgr::kNoSlot);
}

TEST(LinkDataMgr, AnySlotTakesTheLowestFreeOneAndUnlinkFreesBothSides) {
    LinkDataMgr links;
    ASSERT_EQ(links.link(0, 1, 2, false), LinkDataMgr::kLinked);
    ASSERT_EQ(links.link(2, 3, LinkDataMgr::kNoSlot, false), LinkDataMgr::kLinked);
    ASSERT_EQ(links.link(4, 5, LinkDataMgr::kNoSlot, false), LinkDataMgr::kLinked);
    ASSERT_EQ(links.link(6, 7, LinkDataMgr::kNoSlot, false), LinkDataMgr::kLinked);
    ASSERT_EQ(links.link(8, 9, LinkDataMgr::kNoSlot, false), LinkDataMgr::kLinked);
    EXPECT_EQ(links.getByteA(0), 2);
    EXPECT_EQ(links.getByteA(3), 0);
    EXPECT_EQ(links.getByteA(5), 1);
    EXPECT_EQ(links.getByteA(7), 3);
    EXPECT_EQ(links.getByteA(9), LinkDataMgr::kNoSlot) << "all four slots are held";

    links.unlink(1);
    EXPECT_EQ(links.getPartnerId(0), LinkDataMgr::kNoPartner);
    EXPECT_EQ(links.getByteA(0), LinkDataMgr::kNoSlot);
    links.unlink(LinkDataMgr::kUnlinkAll);
    for (std::uint32_t id = 0; id < 10; ++id) {
        EXPECT_EQ(links.getPartnerId(id), LinkDataMgr::kNoPartner) << id;
    }
}

TEST(LinkDataMgr, NormalizingGivesATwiceUsedSlotUp) {
    LinkDataMgr links;
    ASSERT_EQ(links.link(0, 1, 1, false), LinkDataMgr::kLinked);
    ASSERT_EQ(links.link(2, 3, 1, false), LinkDataMgr::kLinked);
    ASSERT_EQ(links.link(4, 5, 9, false), LinkDataMgr::kLinked);
    const std::uint16_t front[] = {2, 0, 3, 4, 0xFFFF};
    links.normalizeLinks(front, 5);
    EXPECT_EQ(links.getByteA(2), 1) << "the first pair keeps its slot";
    EXPECT_EQ(links.getByteA(3), 1);
    EXPECT_EQ(links.getByteA(0), LinkDataMgr::kNoSlot);
    EXPECT_EQ(links.getByteA(1), LinkDataMgr::kNoSlot);
    EXPECT_EQ(links.getByteA(4), LinkDataMgr::kNoSlot) << "no slot above 3";
    EXPECT_EQ(links.getPartnerId(0), 1) << "the pairs stay linked";
}

TEST(LinkDataMgr, TeamsKeepTheirOwnTablesAndResetMaySpareTheSecondOnes) {
    LinkDataMgr links;
    links.setTeamIndex(1);
    ASSERT_EQ(links.link(10, 11, 0, true), LinkDataMgr::kLinked);
    links.setPartnerB(10, 20);
    links.setByteB(10, 6);
    links.setTeamIndex(3);
    EXPECT_EQ(links.getTeamIndex(), 1) << "teams are 0-2";
    links.setTeamIndex(0);
    EXPECT_EQ(links.getPartnerId(10), LinkDataMgr::kNoPartner);
    EXPECT_EQ(links.getPartnerB(10), LinkDataMgr::kNoPartner);
    links.setTeamIndex(1);
    EXPECT_EQ(links.getPartnerId(10), 11);

    links.setLinkLevel(10, 11, 4);
    links.reset(true);
    EXPECT_EQ(links.getPartnerId(10), LinkDataMgr::kNoPartner);
    EXPECT_EQ(links.getPartnerB(10), 20);
    EXPECT_EQ(links.getByteB(10), 6);
    EXPECT_EQ(links.getLinkLevelOrOne(10, 11), 1);
    links.reset(false);
    EXPECT_EQ(links.getPartnerB(10), LinkDataMgr::kNoPartner);
    EXPECT_EQ(links.getByteB(10), LinkDataMgr::kNoSlot);
}

TEST(LinkDataMgr, TheInfinityLinksByteReadsTheAlternativePartysTable) {
    LinkDataMgr links;
    links.setTeamIndex(2);
    ASSERT_EQ(links.link(3, 4, 0, false), LinkDataMgr::kLinked);
    links.setPartnerB(3, 7);
    links.setInfinityLinks(true);
    EXPECT_EQ(links.getPartnerId(3), 7) << "the second table of the current team";
    EXPECT_EQ(links.getPartnerId(4), LinkDataMgr::kNoPartner);
    EXPECT_EQ(links.getPartnerId(64), LinkDataMgr::kNoPartner);
    EXPECT_EQ(links.getPartnerA(3), 4) << "the first table stays as it is";
    links.setInfinityLinks(false);
    EXPECT_EQ(links.getPartnerId(3), 4);
}

TEST(LinkDataMgr, PairValuesAndTheLinkByte) {
    LinkDataMgr links;
    EXPECT_EQ(links.getLinkLevelOrOne(1, 2), 1) << "never linked";
    links.setLinkLevel(1, 2, 5);
    links.setSecondLinkLevel(1, 2, 3);
    links.setLinkExp(1, 2, 123456);
    links.setLinkExp(64, 2, 9);
    EXPECT_EQ(links.getLinkLevelOrOne(1, 2), 5);
    EXPECT_EQ(links.getLinkLevelOrOne(2, 1), 1) << "pairs are ordered";
    EXPECT_EQ(links.getLinkLevel(1, 2), 3);
    EXPECT_EQ(links.getLinkExp(1, 2), 123456u);
    EXPECT_EQ(links.getLinkExp(64, 2), 0u);
    EXPECT_EQ(links.getLinkLevelOrOne(1, 64), 0);

    const int values[][2] = {{-3, 1}, {0, 1}, {1, 1}, {2, 2}, {7, 7}, {8, 7}, {300, 7}};
    for (const auto& v : values) {
        links.setLinkByte(v[0]);
        EXPECT_EQ(links.getLinkByte(), v[1]) << v[0];
    }
}

TEST(LinkDataMgr, TheHighestLevelAndTheQuarrelMarksReadThePairMatrices) {
    LinkDataMgr links;
    EXPECT_EQ(links.getHighestLinkLevel(4), 1) << "at least 1";
    EXPECT_EQ(links.getHighestLinkLevel(64), 1);
    links.setLinkLevel(4, 9, 3);
    links.setLinkLevel(4, 20, 6);
    links.setLinkLevel(9, 4, 7);
    links.setLinkLevel(4, 4, 7);
    EXPECT_EQ(links.getHighestLinkLevel(4), 6) << "its own pairs only, never itself";
    EXPECT_EQ(LinkDataMgr::getLinkLevel(links.levelMatrix(), 4, 20), 6);
    EXPECT_EQ(LinkDataMgr::getLinkLevel(links.levelMatrix(), 4, 4), 0);
    EXPECT_EQ(LinkDataMgr::getLinkLevel(links.levelMatrix(), 4, 70), 0);
    EXPECT_FALSE(links.isQuarrel(4, 9));
    links.setSecondLinkLevel(4, 9, 1);
    EXPECT_TRUE(links.isQuarrel(4, 9));
    EXPECT_FALSE(links.isQuarrel(9, 4));
}

TEST(LinkDataMgr, TheStatusPageAndTheLinkColourOfACharacter) {
    LinkDataMgr links;
    EXPECT_EQ(links.getStatusPage(5), 0) << "on no page";
    ASSERT_EQ(links.addCampLinkPage(3, 5), LinkDataMgr::kPageAdded);
    ASSERT_EQ(links.addCampLinkPage(7, 6), LinkDataMgr::kPageAdded);
    EXPECT_EQ(links.getStatusPage(5), 3);
    EXPECT_EQ(links.getStatusPage(6), 7);
    EXPECT_EQ(links.getStatusPage(LinkDataMgr::kNoPartner), 0);
    links.removeFromCampLinkPages(5);
    EXPECT_EQ(links.getStatusPage(5), 0);

    EXPECT_EQ(links.getLinkColor(2), 255) << "unlinked";
    ASSERT_EQ(links.link(2, 3, 255, false), LinkDataMgr::kLinked);
    ASSERT_EQ(links.link(4, 5, 255, false), LinkDataMgr::kLinked);
    EXPECT_EQ(links.getLinkColor(2), 0);
    EXPECT_EQ(links.getLinkColor(5), 1) << "the second pair's slot";
    EXPECT_EQ(links.getLinkColor(64), 255);
    links.setLinkLevel(2, 3, 4);
    EXPECT_EQ(links.getMaxLinkLevel(2), 4);
    EXPECT_EQ(links.getMaxLinkLevel(70), 1);
}

TEST(LinkDataMgr, TheLinkValueTable) {
    LinkDataMgr links;
    EXPECT_EQ(links.setLinkValue(0, 5), LinkDataMgr::kBadRow);
    EXPECT_EQ(links.setLinkValue(8, 5), LinkDataMgr::kBadRow);
    for (std::uint16_t value = 0; value < 11; ++value) {
        ASSERT_EQ(links.setLinkValue(3, 100 + value), LinkDataMgr::kValueStored);
    }
    EXPECT_EQ(links.setLinkValue(3, 200), LinkDataMgr::kRowFull);
    EXPECT_EQ(links.setLinkValue(4, 105), LinkDataMgr::kValuePresent) << "a value is held once in the table";
    EXPECT_EQ(links.getLinkValue(3, 0), 100);
    EXPECT_EQ(links.getLinkValue(3, 10), 110);
    EXPECT_EQ(links.getLinkValue(3, 11), 0xFFFF);
    EXPECT_EQ(links.getLinkValue(0, 0), 0xFFFF);
    EXPECT_EQ(links.getLinkValue(4, 0), 0xFFFF);
    links.resetLinkValueTable();
    EXPECT_EQ(links.getLinkValue(3, 0), 0xFFFF);
    EXPECT_EQ(links.setLinkValue(4, 105), LinkDataMgr::kValueStored);
}

TEST(LinkDataMgr, TheOnePersonBackupAndTheSnapshotRestoreTheCurrentTeam) {
    LinkDataMgr links;
    ASSERT_EQ(links.link(1, 2, 0, false), LinkDataMgr::kLinked);
    links.copyLinkBackup(0);
    links.storeLinkSnapshot();
    links.unlink(LinkDataMgr::kUnlinkAll);
    ASSERT_EQ(links.link(1, 3, 1, false), LinkDataMgr::kLinked);
    links.copyLinkBackup(1);
    EXPECT_EQ(links.getPartnerId(1), 2);
    EXPECT_EQ(links.getPartnerId(3), LinkDataMgr::kNoPartner);
    links.unlink(LinkDataMgr::kUnlinkAll);
    links.loadLinkSnapshot();
    EXPECT_EQ(links.getPartnerId(2), 1);
    EXPECT_EQ(links.getByteA(2), 0);
    links.clearLinkSnapshot();
    links.loadLinkSnapshot();
    EXPECT_EQ(links.getPartnerId(2), LinkDataMgr::kNoPartner);
}

TEST(LikeLvMgr, ValuesBeyondTheTableAreNeverWritten) {
    LikeLvMgr likes;
    likes.setValue(0, 7);
    likes.setValue(63, -2);
    likes.setValue(64, 9);
    EXPECT_EQ(likes.getValue(0), 7);
    EXPECT_EQ(likes.getValue(63), -2);
    EXPECT_EQ(likes.getValue(64), 0);
    likes.clearValues();
    EXPECT_EQ(likes.getValue(63), 0);
}

}  // namespace
