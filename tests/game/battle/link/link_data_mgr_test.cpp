/*
 * Drives LinkDataMgr through fake services whose front line and flags each test sets, and checks
 * partners, line colours, levels, experience and camp pages by reading them back. A link request
 * is first judged by ids, restrictions and front line; only then are old pairs broken, left-over
 * partners joined and colours given out, and an unforced link is validated afterwards. Partners
 * and colours belong to a pair, so both members must agree after each change. The team index and
 * the editing switch choose which set of partners the calls work on. The last test covers the slot
 * bounds of LikeLvMgr.
 */
#include "game/battle/link/link_data_mgr.h"

#include <gtest/gtest.h>

#include "game/battle/link/like_lv_mgr.h"
#include "tests/game/battle/link/link_test_services.h"

namespace {

class LinkDataMgrTest : public ::testing::Test {
protected:
    LinkDataMgrTest() { services.front = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}; }

    // Asks both members, since a link recorded on one side only would be a broken pair.
    bool linked(std::uint32_t a, std::uint32_t b) const {
        return links.getPartnerId(a) == b && links.getPartnerId(b) == a;
    }

    TestLinkServices services;
    LinkDataMgr links;
};

TEST_F(LinkDataMgrTest, LinkResultsComeBeforeAnyChange) {
    links.setRestriction(2, 3, LinkDataMgr::kQuarrelled);
    links.setRestriction(2, 4, LinkDataMgr::kForbidden);
    const struct {
        // The two ids, the force argument of link, the expected result and the log line. A null
        // line means that the log is not checked.
        std::uint32_t a, b;
        bool force;
        int result;
        const char* line;
    } cases[] = {
        {1, 1, false, LinkDataMgr::kInvalid, nullptr},
        {1, 64, false, LinkDataMgr::kInvalid, nullptr},
        {2, 3, false, LinkDataMgr::kQuarrel, "リンクできません(仲違い) chrId:2 - chrId:3"},
        {4, 2, true, LinkDataMgr::kNotAllowed, "リンクできません(不許可) chrId:4 - chrId:2"},
        {2, 20, false, LinkDataMgr::kNotFront, "リンクできません(どちらかがアタックメンバーでない) chrId:2 - chrId:20"},
    };
    // These pairs exist before the refusals, so that a refusal has something it could damage:
    // member 2 is refused a link to 3, 4 and 20 and must still have 5 each time.
    ASSERT_EQ(links.link(0, 1, false, LinkDataMgr::kNoColour, false), LinkDataMgr::kLinked);
    ASSERT_EQ(links.link(2, 5, false, LinkDataMgr::kNoColour, false), LinkDataMgr::kLinked);
    for (const auto& c : cases) {
        LinkLogLines log;
        // Force lifts the front-line check but not a restriction: 4-2 is refused with force set,
        // and also in the opposite order to the one the restriction was set in.
        EXPECT_EQ(links.link(c.a, c.b, false, LinkDataMgr::kNoColour, c.force), c.result) << c.a << "-" << c.b;
        if (c.line != nullptr) {
            EXPECT_TRUE(log.holds(c.line)) << log.lines;
        }
        EXPECT_TRUE(linked(0, 1) && linked(2, 5)) << "a refusal changes nothing: " << c.a << "-" << c.b;
    }
    // The order of the two ids does not matter: 1-0 is the same pair as 0-1.
    EXPECT_EQ(links.link(1, 0, false, LinkDataMgr::kNoColour, false), LinkDataMgr::kAlreadyLinked);
    EXPECT_TRUE(linked(0, 1));
    // Member 2 leaves 5 for 20. As 20 had no partner of its own, there is nobody for 5 to be
    // linked with, and it stays alone.
    EXPECT_EQ(links.link(2, 20, false, LinkDataMgr::kNoColour, true), LinkDataMgr::kLinked) << "force skips the front line";
    EXPECT_TRUE(linked(2, 20));
    EXPECT_EQ(links.getPartnerId(5), LinkDataMgr::kNoPartner);
}

TEST_F(LinkDataMgrTest, BreakOnFailureUnlinksBothMembers) {
    ASSERT_EQ(links.link(0, 1, false, LinkDataMgr::kNoColour, false), LinkDataMgr::kLinked);
    // The third argument breaks both members' links on any result other than kLinked, and an
    // existing link between the two counts as such a result.
    EXPECT_EQ(links.link(0, 1, true, LinkDataMgr::kNoColour, false), LinkDataMgr::kAlreadyLinked);
    EXPECT_EQ(links.getPartnerId(0), LinkDataMgr::kNoPartner) << "the very pair is broken";
    EXPECT_EQ(links.getLineColour(1), LinkDataMgr::kNoColour);

    ASSERT_EQ(links.link(2, 3, false, LinkDataMgr::kNoColour, false), LinkDataMgr::kLinked);
    ASSERT_EQ(links.link(4, 5, false, LinkDataMgr::kNoColour, false), LinkDataMgr::kLinked);
    links.setRestriction(2, 4, LinkDataMgr::kQuarrelled);
    EXPECT_EQ(links.link(2, 4, true, LinkDataMgr::kNoColour, false), LinkDataMgr::kQuarrel);
    // The refused pair 2-4 costs all four their links: 2 loses 3, 4 loses 5, and unlike after a
    // successful link, the old partners 3 and 5 are not joined.
    for (std::uint32_t id : {2u, 3u, 4u, 5u}) {
        EXPECT_EQ(links.getPartnerId(id), LinkDataMgr::kNoPartner) << id;
    }
}

TEST_F(LinkDataMgrTest, OldPartnersRelinkAndColoursFollowTheirOwners) {
    services.front = {0, 1, 2, 3};  // A B C D
    ASSERT_EQ(links.link(0, 1, false, LinkDataMgr::kNoColour, false), LinkDataMgr::kLinked);
    ASSERT_EQ(links.link(2, 3, false, LinkDataMgr::kNoColour, false), LinkDataMgr::kLinked);
    ASSERT_EQ(links.getLineColour(0), 0);
    ASSERT_EQ(links.getLineColour(2), 1);
    // Member 0 brings colour 0 and 2 brings colour 1. The new pair keeps the first member's colour
    // 0, which leaves 1 free for the old partners 1 and 3.
    ASSERT_EQ(links.link(0, 2, false, LinkDataMgr::kNoColour, false), LinkDataMgr::kLinked);
    EXPECT_TRUE(linked(0, 2));
    EXPECT_EQ(links.getLineColour(0), 0) << "A's old colour";
    EXPECT_EQ(links.getLineColour(2), 0);
    EXPECT_TRUE(linked(1, 3)) << "the old partners link with each other";
    EXPECT_EQ(links.getLineColour(1), 1) << "the lowest free colour";
    EXPECT_EQ(links.getLineColour(3), 1);

    // b's old colour when a had none; a requested colour someone carries
    // becomes the lowest free one.
    services.front = {0, 1, 2, 3, 4, 5, 6, 7};
    // Member 4 has no colour, so the pair takes over colour 1 from 3. Member 4 had no partner
    // either, so 1 is left without a link and must lose its colour too.
    ASSERT_EQ(links.link(4, 3, false, LinkDataMgr::kNoColour, false), LinkDataMgr::kLinked);
    EXPECT_EQ(links.getLineColour(4), 1);
    EXPECT_EQ(links.getLineColour(1), LinkDataMgr::kNoColour) << "1 lost its partner";
    // Colour 0 is asked for but carried by 0-2, and 1 by 4-3, so the pair gets 2 and the next free
    // one is 3.
    ASSERT_EQ(links.link(6, 7, false, 0, false), LinkDataMgr::kLinked);
    EXPECT_EQ(links.getLineColour(6), 2);
    EXPECT_EQ(links.findFreeLineColour(), 3);
}

TEST_F(LinkDataMgrTest, AFifthColourIsNoneAndValidationBreaksItUnlessForced) {
    // Pairs 0-1, 2-3, 4-5 and 6-7 take colours 0 to 3 in turn, which uses up all there are.
    for (std::uint32_t n = 0; n < 4; ++n) {
        ASSERT_EQ(links.link(2 * n, 2 * n + 1, false, LinkDataMgr::kNoColour, false), LinkDataMgr::kLinked);
        EXPECT_EQ(links.getLineColour(2 * n), n);
    }
    EXPECT_EQ(links.findFreeLineColour(), LinkDataMgr::kNoColour);
    services.front.insert({8, 9});
    {
        LinkLogLines log;
        // The result is still kLinked although validation has parted the pair again, so the result
        // alone doesn't tell a caller that the link stands; the partner must be read back.
        EXPECT_EQ(links.link(8, 9, false, LinkDataMgr::kNoColour, false), LinkDataMgr::kLinked);
        EXPECT_FALSE(linked(8, 9));
        EXPECT_TRUE(log.holds("リンクのラインカラーに空きがありませんでした。リンクを解除しました。(chrid:8)")) << log.lines;
    }
    EXPECT_EQ(links.link(8, 9, false, LinkDataMgr::kNoColour, true), LinkDataMgr::kLinked);
    EXPECT_TRUE(linked(8, 9)) << "a forced link keeps the pair";
    EXPECT_EQ(links.getLineColour(8), LinkDataMgr::kNoColour);
}

TEST_F(LinkDataMgrTest, ValidationGivesUpTwiceUsedColoursAndPartsPairsOutsideTheFront) {
    ASSERT_EQ(links.link(0, 1, false, 2, true), LinkDataMgr::kLinked);
    ASSERT_EQ(links.link(2, 3, false, 1, true), LinkDataMgr::kLinked);
    // setLineColour writes one member without looking at who else carries the colour. Both members
    // are set here to make a second pair with colour 2, which link itself would not give out.
    links.setLineColour(2, 2);
    links.setLineColour(3, 2);
    ASSERT_EQ(links.link(4, 30, false, LinkDataMgr::kNoColour, true), LinkDataMgr::kLinked);
    links.validateLinks();
    EXPECT_EQ(links.getLineColour(0), 2) << "the first pair keeps it";
    // With 2 kept by 0-1 and 4-30 parted, 0 is the lowest free colour.
    EXPECT_EQ(links.getLineColour(2), 0) << "the second gets the lowest free one";
    EXPECT_EQ(links.getLineColour(3), 0);
    EXPECT_FALSE(linked(4, 30)) << "30 is not in the front line";
    EXPECT_EQ(links.getLineColour(4), LinkDataMgr::kNoColour);
}

TEST_F(LinkDataMgrTest, UnlinkAndTheEditingCopy) {
    ASSERT_EQ(links.link(0, 1, false, LinkDataMgr::kNoColour, false), LinkDataMgr::kLinked);
    // 64 is just past the valid ids and must be ignored, not taken as a request to unlink
    // everybody.
    links.unlink(64);
    EXPECT_TRUE(linked(0, 1));
    // False copies the live partners to the editing copy, true copies them back. Without the first
    // copy, editing would not start from the pair 0-1.
    links.copyPartnerSets(false);
    EXPECT_EQ(links.getEditPartnerId(0), 1);
    links.setEditing(true);
    // While editing, the front-line check reads the services' editFront, so 5 has to be in it for
    // the unforced link.
    services.editFront = {0, 1, 5};
    ASSERT_EQ(links.link(0, 5, false, LinkDataMgr::kNoColour, false), LinkDataMgr::kLinked);
    EXPECT_EQ(links.getPartnerId(0), 5) << "the working copy while editing";
    EXPECT_EQ(links.getLivePartnerId(0), 1) << "the live copy untouched";
    // Carries the edited pairs over to the live copy. Without it the change would be gone once
    // editing ends, since getPartnerId then reads the live copy again.
    links.copyPartnerSets(true);
    links.setEditing(false);
    EXPECT_TRUE(linked(0, 5));
    links.unlink(LinkDataMgr::kUnlinkAll);
    for (std::uint32_t id = 0; id < 10; ++id) {
        EXPECT_EQ(links.getPartnerId(id), LinkDataMgr::kNoPartner) << id;
        EXPECT_EQ(links.getLineColour(id), LinkDataMgr::kNoColour) << id;
    }
}

TEST_F(LinkDataMgrTest, TeamsKeepTheirOwnLinksAndResetKeepsTheSnapshotUnderFlag787) {
    links.setTeamIndex(1);
    ASSERT_EQ(links.link(3, 4, false, LinkDataMgr::kNoColour, true), LinkDataMgr::kLinked);
    // An index past 2 is ignored and not clamped: the team stays 1.
    links.setTeamIndex(3);
    EXPECT_EQ(links.getTeamIndex(), 1u) << "teams are 0-2";
    links.setTeamIndex(0);
    EXPECT_EQ(links.getPartnerId(3), LinkDataMgr::kNoPartner);
    links.setTeamIndex(1);
    links.snapshotPartners();

    // While this flag is set, reset clears the links and returns to team 0 but spares the
    // snapshot. The team must be chosen again before the link of team 1 can be looked up.
    services.flags.insert(LinkDataMgr::kKeepSnapshotFlag);
    links.reset();
    EXPECT_EQ(links.getTeamIndex(), 0u);
    links.setTeamIndex(1);
    EXPECT_EQ(links.getPartnerId(3), LinkDataMgr::kNoPartner);
    links.restoreSnapshot();
    EXPECT_EQ(links.getPartnerId(3), 4) << "the snapshot survived";

    // Without the flag reset drops the snapshot as well, so restoring it brings back no partner.
    services.flags.clear();
    links.reset();
    links.setTeamIndex(1);
    links.restoreSnapshot();
    EXPECT_EQ(links.getPartnerId(3), LinkDataMgr::kNoPartner);
}

TEST_F(LinkDataMgrTest, ReadersAnswerForIdsAbove63) {
    // Raised first because setLinkLevel holds a level to the current maximum.
    links.setMaxLinkLevel(7);
    links.setLinkLevel(1, 2, 5, false);
    links.setRestriction(1, 2, 2);
    EXPECT_EQ(links.getLinkLevel(2, 1), 5) << "both directions";
    // Where no level exists, for an id above 63 or a character with itself, the plain reader
    // answers 0 and this one 1.
    EXPECT_EQ(links.getLinkLevelOrOne(1, 64), 1);
    EXPECT_EQ(links.getLinkLevel(1, 64), 0);
    EXPECT_EQ(links.getLinkLevel(3, 3), 0) << "the diagonal";
    EXPECT_EQ(links.getLinkLevelOrOne(3, 3), 1);
    EXPECT_EQ(links.getRestriction(2, 1), 2);
    EXPECT_EQ(links.getRestriction(1, 70), 0);
    EXPECT_EQ(links.getLineColour(64), LinkDataMgr::kNoColour);
    EXPECT_EQ(links.getPartnerId(64), LinkDataMgr::kNoPartner);
    EXPECT_EQ(links.getHighestLinkLevel(1), 5);
    EXPECT_EQ(links.getHighestLinkLevel(70), 1);
}

TEST_F(LinkDataMgrTest, WritersStayInBounds) {
    links.setLinkExp(64, 2, 50, true);
    links.setEditPartnerId(64, 3);
    links.setLiveColour(80, 1);
    EXPECT_EQ(links.getLinkExp(64, 2), 0u);
    links.setMaxLinkLevel(9);
    EXPECT_EQ(links.getMaxLinkLevel(), 7);
    links.setMaxLinkLevel(3);
    // Level 6 is held to 3, and the experience is brought to where level 3 begins.
    links.setLinkLevel(1, 2, 6, true);
    EXPECT_EQ(links.getLinkLevel(1, 2), 3) << "held to the maximum";
    EXPECT_EQ(links.getLinkExp(1, 2), 300u) << "the level's total";
    // In eight bits 3 + 254 would wrap to 1. The sum has to be held to the maximum before it is
    // stored; downward, the level stops at 1.
    links.addLinkLevel(1, 2, 254, false);
    EXPECT_EQ(links.getLinkLevel(1, 2), 3) << "a large step never wraps the level";
    links.addLinkLevel(1, 2, -10, false);
    EXPECT_EQ(links.getLinkLevel(1, 2), 1);
    // Level 4 begins at 600, so with a maximum of 3 the experience stops at 599. The level,
    // lowered to 1 just above, follows the experience back to 3.
    links.setLinkExp(1, 2, 5000, true);
    EXPECT_EQ(links.getLinkExp(1, 2), 599u) << "below level 4's total";
    EXPECT_EQ(links.getLinkLevel(1, 2), 3);
}

TEST_F(LinkDataMgrTest, PendingExperienceNeverPassesTheCap) {
    links.setMaxLinkLevel(2);
    // Only notes the gain as pending. Level 3 begins at 300 and the maximum is 2, so 350 is cut to
    // 299.
    links.addLinkExp(1, 2, 350, false, false, 0);
    EXPECT_EQ(links.getPendingExp(2, 1), 299) << "the cap below level 3";
    // Adding 0 with both switches on books what is pending; afterwards -1 tells that nothing is
    // pending, as distinct from a pending 0.
    links.addLinkExp(1, 2, 0, true, true, 0);
    EXPECT_EQ(links.getLinkExp(1, 2), 299u);
    EXPECT_EQ(links.getLinkLevel(1, 2), 2);
    EXPECT_EQ(links.getPendingExp(1, 2), -1);

    links.setMaxLinkLevel(7);
    links.setLinkExp(3, 4, 9000, false);
    // At the top level the total is capped at 9999, so of the 5000 only 9999 - 9000 = 999 may
    // wait.
    links.addLinkExp(3, 4, 5000, false, false, 0);
    EXPECT_EQ(links.getPendingExp(3, 4), 999) << "9999 at level 7";
    links.addLinkExp(3, 4, 0, true, true, 0);
    EXPECT_EQ(links.getLinkExp(3, 4), 9999u);
    EXPECT_EQ(links.getLinkLevel(3, 4), 7);
    // The last argument sets a cap level for this call alone. With 3 the experience stops below
    // 600 although the maximum is 7; the 0 in the calls above leaves the maximum in charge.
    links.addLinkExp(5, 6, 800, true, true, 3);
    EXPECT_EQ(links.getLinkExp(5, 6), 599u) << "the call's cap level";
}

TEST_F(LinkDataMgrTest, CampLinkPages) {
    // Pages run from 1 to 7. Page 0 is not a page: findCampLinkPage answers 0 for a character on
    // none.
    EXPECT_EQ(links.addToCampLinkPage(0, 5), LinkDataMgr::kPageInvalid);
    EXPECT_EQ(links.addToCampLinkPage(8, 5), LinkDataMgr::kPageInvalid);
    for (std::uint16_t id = 0; id < 11; ++id) {
        ASSERT_EQ(links.addToCampLinkPage(3, id), LinkDataMgr::kPageAdded);
    }
    EXPECT_EQ(links.addToCampLinkPage(3, 20), LinkDataMgr::kPageFull);
    // Character 4 is already on page 3. That is looked up first, so even the invalid page 0 gives
    // kPageHolds.
    EXPECT_EQ(links.addToCampLinkPage(0, 4), LinkDataMgr::kPageHolds) << "before the page is checked";
    EXPECT_EQ(links.findCampLinkPage(4), 3u);
    EXPECT_EQ(links.getCampLinkPageMember(3, 11), LinkDataMgr::kNoPartner) << "the twelfth slot";
    // Ids 0-10 fill slots 0-10. Once 4 is taken out, 5 moves to slot 4 and slot 10 becomes empty,
    // so members stay without gaps.
    links.removeFromCampLinkPages(4);
    EXPECT_EQ(links.findCampLinkPage(4), 0u);
    EXPECT_EQ(links.getCampLinkPageMember(3, 4), 5) << "the slots after it move up";
    EXPECT_EQ(links.getCampLinkPageMember(3, 10), LinkDataMgr::kNoPartner);
    links.resetCampLinkPages();
    EXPECT_EQ(links.getCampLinkPageMember(3, 0), LinkDataMgr::kNoPartner);
}

TEST(LikeLvMgr, SlotsBeyondTheSavedOnesAreNeverWritten) {
    LikeLvMgr likes;
    likes.setSlotPoints(0, 7);
    likes.setSlotPoints(31, 2);
    // Slot 31 is the last one. A write to 32 is dropped and a read of it answers 0.
    likes.setSlotPoints(32, 9);
    EXPECT_EQ(likes.getSlotPoints(0), 7u);
    EXPECT_EQ(likes.getSlotPoints(31), 2u);
    EXPECT_EQ(likes.getSlotPoints(32), 0u);
    likes.clearPoints();
    EXPECT_EQ(likes.getSlotPoints(31), 0u);
}

}  // namespace
