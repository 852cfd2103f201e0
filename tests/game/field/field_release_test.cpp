// Characters leaving the field: what a release unlinks, a character that is
// not the field's, the party sync's limits and the stage record's flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/camp/field_menus.h"
#include "game/field/char_work.h"
#include "game/field/char_world.h"
#include "game/field/field_map.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_link_data.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using N = std::int64_t;
using S = std::string;
using TableTest::row;

// Every model binds, as an empty node tree of its name.
class EmptyModelWorld : public CharWorld {
public:
    // Adds each requested name to m_bound and returns what createEmptyModel returns, so code that
    // binds a model by name gets a character with a model and no model file is read here. The last
    // two arguments have no effect on the result.
    bool bindDaeToObject(CharWork& character, const char* name, std::int32_t, std::uint16_t) override {
        m_bound.push_back(name);
        return character.createEmptyModel(name);
    }
    std::vector<std::string> m_bound;
};

// The field is a member, so each test starts with its own empty map. The character world is shared
// state outside the fixture: SetUp installs m_world and TearDown has to put the former one back,
// as m_world dies with the fixture.
class FieldRelease : public TableTest::TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        m_app.m_currentScene = &m_field;
        // setCharWorld hands back the world that was installed until now; it is kept for TearDown.
        m_before = setCharWorld(&m_world);
    }
    void TearDown() override {
        // TearDown runs before the members are destroyed, so m_field goes only after the former
        // world is back and the tables are destroyed.
        setCharWorld(m_before);
        m_app.m_currentScene = nullptr;
        m_app.getTables().destroy();
        TableFixture::TearDown();
    }
    // A character of the party side with an animation script of the name.
    CharWork* partyCharacter(std::uint16_t id, const char* script) {
        // The role is what sets this apart from a plain addCharacter: the party sync keeps a
        // character only if it has the player side role and the script its table row names.
        CharWork* c = m_field.addCharacter(id);
        c->m_characterRole = CharWork::kRolePlayerSide;
        auto* own = new KX3Script();
        std::strncpy(own->m_name, script, sizeof own->m_name - 1);
        // The script made with new is handed to the character here; the fixture never deletes it.
        c->setOwnScript(own);
        return c;
    }
    EmptyModelWorld m_world;
    CharWorld* m_before = nullptr;
    FieldMap m_field{0, &m_app};
};

TEST_F(FieldRelease, ReleasingARiderEmptiesItsSeatAndReleasesOnlyIt) {
    CharWork* rider = m_field.addCharacter(9);
    CharWork* other = m_field.addCharacter(10);
    rider->setKind(CharWork::kRoleHorse);
    rider->setFlags2(0x20);
    m_field.m_riders[1] = rider;
    m_field.m_riders[2] = other;
    // Seats 1 and 2 are taken, so none of these names a rider: 0 and 3 hold nobody and -1 lies
    // below the first seat. The index has to be checked before m_riders is read with it.
    for (const std::int32_t seat : {-1, 0, 3}) {
        m_field.releaseRider(seat);
    }
    EXPECT_EQ(m_field.getCharacterCount(), 2u) << "an empty or unknown seat releases nobody";
    // From here on rider may no longer be followed, so the checks look the character up by its id
    // 9 instead.
    m_field.releaseRider(1);
    EXPECT_EQ(m_field.m_riders[1], nullptr);
    EXPECT_EQ(m_field.findChara(9), nullptr);
    EXPECT_EQ(m_field.getCharacterCount(), 1u);
    EXPECT_EQ(m_field.m_riders[2], other) << "other seats stay";
}

TEST_F(FieldRelease, UnseatingARiderKeepsItsCharacter) {
    struct Case {
        // Passed to unseatRider as its second argument. The value 2 is not zero but has bit 0
        // clear, and it expects the same as 0, so a plain test for nonzero would fail here.
        std::uint8_t keep;
        std::uint8_t kind;
        std::uint16_t action;
        bool parked;
    };
    // Keep bit 0: a party member (kind 1) standing (action 0), marked
    // parked; without it the rider turns ordinary and takes action 1.
    const Case cases[] = {{0, CharWork::kRoleOrdinary, 1, false}, {1, CharWork::kRolePlayerSide, 0, true},
                          {2, CharWork::kRoleOrdinary, 1, false}};
    for (const Case& c : cases) {
        CharWork* rider = m_field.addCharacter(9);
        rider->setKind(CharWork::kRoleHorse);
        rider->setFlags2(0x20);
        // Flag 0x400 is raised beforehand so that its absence after the call shows that unseating
        // lowers it.
        rider->setFlags(0x400, false);
        // 5 is neither of the expected actions 0 and 1, so both outcomes prove that the action was
        // written.
        rider->m_actionId = 5;
        m_field.m_riders[0] = rider;
        m_field.unseatRider(0, c.keep);
        SCOPED_TRACE(static_cast<int>(c.keep));
        EXPECT_EQ(m_field.m_riders[0], nullptr);
        EXPECT_EQ(m_field.findChara(9), rider) << "the character stays on the field";
        EXPECT_EQ(rider->getKind(), c.kind);
        EXPECT_EQ(rider->m_actionId, c.action);
        // The mask 0x20 appears in two different flag words. In m_charFlags2 it has to be gone in
        // all three cases; the one read with hasFlags below is the parked mark, which is up only
        // for keep 1.
        EXPECT_EQ(rider->m_charFlags2 & 0x20, 0u);
        EXPECT_FALSE(rider->hasFlags(0x400));
        EXPECT_EQ(rider->hasFlags(0x20), c.parked);
        // The next round adds id 9 again, so this one has to leave first; it also makes the count
        // of 0 at the end hold.
        m_field.releaseCharacter(rider);
    }
    m_field.unseatRider(1, 1);  // an empty seat: nothing
    EXPECT_EQ(m_field.getCharacterCount(), 0u);
}

TEST_F(FieldRelease, AReleaseUnlinksEveryPointer) {
    // Added in this order, the three stand at places 0, 1 and 2. Releasing place 0 moves the last
    // one, rider, into it, which is why getCharacter(0) is expected to be rider and
    // getCharacter(1) still watcher.
    CharWork* gone = m_field.addCharacter(7);
    CharWork* watcher = m_field.addCharacter(8);
    CharWork* rider = m_field.addCharacter(9);
    watcher->m_lookTarget = gone;
    // One character fills several roles at once, so a single release has to clear every one of
    // these pointers; one left behind would point at a character that no longer exists.
    m_field.m_player = gone;
    m_field.m_playerMount = gone;
    m_field.m_riders[1] = gone;
    m_field.m_riders[2] = rider;
    m_field.m_popupWindows[0].speaker = gone;
    const Zizuz::Math::Vector3 none(0.0f, 0.0f, 0.0f);
    m_field.m_actionPopup.open(gone, none, 0.2f, 26, 1.0f, false, 0);
    // No update runs between this close and the release, so the popup is still in its 0.2 fade
    // with the character as its target. The release has to shut it at once and not wait for the
    // fade; m_popups[3] covers the popup that was never closed.
    m_field.m_actionPopup.close(0.2f);
    m_field.m_popups[3].open(gone, none, 0.2f, 1, 1.0f, false, 0);
    m_field.releaseCharacter(gone);
    EXPECT_EQ(m_field.getCharacterCount(), 2u);
    EXPECT_EQ(m_field.findChara(7), nullptr);
    EXPECT_EQ(watcher->m_lookTarget, nullptr) << "its watcher looks ahead again";
    EXPECT_EQ(m_field.m_player, nullptr);
    EXPECT_EQ(m_field.m_playerMount, nullptr);
    EXPECT_EQ(m_field.m_riders[1], nullptr);
    EXPECT_EQ(m_field.m_riders[2], rider) << "other seats stay";
    EXPECT_EQ(m_field.m_popupWindows[0].speaker, nullptr);
    EXPECT_FALSE(m_field.m_actionPopup.isOpen()) << "also while it was fading out";
    EXPECT_EQ(m_field.m_actionPopup.getTarget(), nullptr);
    EXPECT_FALSE(m_field.m_popups[3].isOpen());
    EXPECT_EQ(m_field.m_popups[3].getTarget(), nullptr);
    // The last character took the freed place; each is listed once.
    EXPECT_EQ(m_field.getCharacter(0), rider);
    EXPECT_EQ(m_field.getCharacter(1), watcher);
    // A null character is accepted and changes nothing: the count stays at 2.
    m_field.releaseCharacter(nullptr);
    EXPECT_EQ(m_field.getCharacterCount(), 2u);
}

TEST_F(FieldRelease, ACharacterNotOnTheMapIsOnlyUnlinked) {
    // This one lives on the stack and was never added to the map, so the field must not delete it,
    // though watcher still points at it and has to be cleared.
    CharWork outside(40);
    CharWork* watcher = m_field.addCharacter(8);
    watcher->m_lookTarget = &outside;
    m_field.releaseCharacter(&outside);  // a delete here would be a fault of the sanitizer build
    EXPECT_EQ(watcher->m_lookTarget, nullptr);
    EXPECT_EQ(m_field.getCharacterCount(), 1u);
    // The overload that takes an id finds the character on the map and releases it fully, so the
    // count falls from 1 to 0.
    m_field.releaseCharacter(watcher->getId());
    EXPECT_EQ(m_field.getCharacterCount(), 0u);
}

// A released companion gives its id back: nine companions come and go any
// number of times.
TEST_F(FieldRelease, ACompanionsIdComesBackWithItsRelease) {
    // If ids were not given back, the second round would already fail on its first request,
    // getting kNoId where 3400 is expected.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<CharWork*> companions;
        for (int n = 0; n < 9; ++n) {
            const std::uint16_t id = m_field.takeAnyChrId();
            // Each round expects 3400 to 3408 in rising order, so the ids freed by the round
            // before are handed out again from the lowest.
            ASSERT_EQ(id, 3400 + n);
            companions.push_back(m_field.addCharacter(id));
        }
        EXPECT_EQ(m_field.takeAnyChrId(), CharWork::kNoId) << "all nine in use";
        for (CharWork* c : companions) {
            m_field.releaseCharacter(c);
        }
    }
}

// An owner takes its linked sub-characters with it, unless an open camp menu
// shows them: then they only leave the menu's preview set.
TEST_F(FieldRelease, AnOwnersLinkedCharactersGoWithItOrLeaveTheMenusPreview) {
    for (const bool menuOpen : {false, true}) {
        SCOPED_TRACE(menuOpen);
        auto* camp = new CampMenu();
        // releaseCharacter finds the menu through the heap members, so it is placed there before
        // any release. The test owns it and takes it out again at the end of the round.
        m_field.getHeapMembers().campMenu = camp;
        CharWork* owner = m_field.addCharacter(5);
        CharWork* sub = m_field.addCharacter(3401);
        CharWork* other = m_field.addCharacter(6);
        // The second argument is the slot: the sub-character sits in slot 2 and the owner's own id
        // in slot 3.
        ASSERT_TRUE(owner->addSpawnedChar(3401, 2));
        ASSERT_TRUE(owner->addSpawnedChar(5, 3));  // linked back to itself: no second release
        if (menuOpen) {
            camp->open();
            // The other character goes in first, so after sub is taken out the set must hold one
            // entry, with other still at index 0.
            ASSERT_EQ(camp->m_figures.pushBack(other), Zizuz::ZE_RESULT_NO_ERROR);
            ASSERT_EQ(camp->m_figures.pushBack(sub), Zizuz::ZE_RESULT_NO_ERROR);
        }
        m_field.releaseCharacter(owner);
        EXPECT_EQ(m_field.findChara(5), nullptr);
        // With the menu closed only character 6 is left on the map; with it open 3401 stays as
        // well and has merely lost its place among the figures.
        EXPECT_EQ(m_field.findChara(3401) != nullptr, menuOpen);
        if (menuOpen) {
            ASSERT_EQ(camp->m_figures.count(), 1u);
            EXPECT_EQ(camp->m_figures[0], other);
        }
        EXPECT_EQ(m_field.getActionMenu().getLastForgotten(), 5) << "the action menu drops the owner's entry";
        // The start count is read once and the loop goes down from the last place, so no release
        // moves a character that is still to come. Nobody left has linked characters, so each
        // release lowers the count by exactly one.
        for (std::uint32_t n = m_field.getCharacterCount(); n > 0; --n) {
            m_field.releaseCharacter(m_field.getCharacter(n - 1));
        }
        // The pointer is cleared before the delete, and only after the loop above, because those
        // releases still look at the menu.
        m_field.getHeapMembers().campMenu = nullptr;
        delete camp;
    }
}

TEST_F(FieldRelease, ALinkedCharacterIsReleasedBySlot) {
    CharWork* owner = m_field.addCharacter(5);
    CharWork* mount = m_field.addCharacter(3402);
    CharWork* kept = m_field.addCharacter(3403);
    ASSERT_TRUE(owner->addSpawnedChar(3402, 0));
    ASSERT_TRUE(owner->addSpawnedChar(3403, 1));
    ASSERT_TRUE(owner->addSpawnedChar(3404, 2));  // nobody on the map has it
    // The mount pointer shows that a release by slot clears the field's own pointers too, as
    // releaseCharacter does.
    m_field.m_playerMount = mount;
    m_field.releaseLinkedChara(owner, 0);
    EXPECT_EQ(m_field.findChara(3402), nullptr);
    EXPECT_EQ(m_field.m_playerMount, nullptr);
    EXPECT_EQ(owner->getSpawnedChar(0), CharWork::kNoId) << "the slot is gone";
    EXPECT_EQ(owner->getSpawnedChar(1), 3403);
    // Slot 2 holds 3404, which no character has. The slot is emptied all the same and the count
    // stays at 2: the owner and 3403.
    m_field.releaseLinkedChara(owner, 2);
    EXPECT_EQ(owner->getSpawnedChar(2), CharWork::kNoId);
    EXPECT_EQ(m_field.getCharacterCount(), 2u);
    m_field.releaseLinkedChara(owner, 7);  // an empty slot
    // Without an owner the slot number means nothing, so 3403, which the real owner holds in slot
    // 1, has to survive this call.
    m_field.releaseLinkedChara(nullptr, 1);
    EXPECT_EQ(m_field.findChara(3403), kept);
}

TEST_F(FieldRelease, AReleasedCharacterLeavesTheLinkData) {
    CharWork* gone = m_field.addCharacter(7);
    CharWork* stays = m_field.addCharacter(8);
    FieldLinkData& links = m_field.getLinkData();
    ASSERT_TRUE(links.add(gone));
    ASSERT_TRUE(links.add(stays));
    m_field.releaseCharacter(gone);
    EXPECT_EQ(links.find(gone), nullptr);
    ASSERT_NE(links.find(stays), nullptr);
    EXPECT_EQ(links.count(), 1u);
    CharWork outside(40);
    // The link data accepts a character that is not on the map. Its entry has to go before outside
    // leaves scope, or the link data would keep a pointer to a dead stack object.
    ASSERT_TRUE(links.add(&outside));
    m_field.releaseCharacter(&outside);
    EXPECT_EQ(links.find(&outside), nullptr) << "also one that is not on the map";
}

TEST_F(FieldRelease, ThePartySyncMatchesThePartyList) {
    std::vector<TblTool::Row> names;
    // 40 rows are more than the 32 the sync takes, and each id has its own model name, chr0 to
    // chr39, so the model check below can tell whether the right row was used.
    for (int id = 0; id < 40; ++id) {
        names.push_back(row("NameTableData", {{"id", N{id}},
                                              {"name", S("member")},
                                              {"model", S("chr" + std::to_string(id))},
                                              {"animationScript", S("chr_new")}}));
    }
    writeRows("t_name", names);
    // The tables hold this pointer from here on, and TearDown destroys them; the test does not
    // delete it itself.
    m_app.getTables().name = new NameTable();
    for (std::uint16_t id = 0; id < 40; ++id) {
        ASSERT_TRUE(m_app.addPartyMember(id));
    }
    m_field.setPlayerChr(0);
    ASSERT_EQ(m_app.getPartyList().m_count, 40u);
    // Id 1 stands with the row's script and stays; id 2's script differs, so
    // it is made again; id 3 is not of the party side and is made again.
    CharWork* kept = partyCharacter(1, "CHR_NEW");
    CharWork* stale = partyCharacter(2, "chr_old");
    CharWork* plain = m_field.addCharacter(3);
    (void)stale;
    (void)plain;
    // Taken before the sync, as the check is for one more refresh and not for a fixed total.
    const std::uint32_t refreshes = m_field.getActionMenu().getRefreshCount();
    EXPECT_EQ(m_field.syncPartyCharacters(false), 0);
    EXPECT_EQ(m_field.getActionMenu().getRefreshCount(), refreshes + 1);
    EXPECT_EQ(m_field.findChara(1), kept);
    // The three characters already there count toward the limit: ids 0 to 31 are on the map
    // afterwards, and 32 is the first one left out.
    EXPECT_EQ(m_field.getCharacterCount(), 32u) << "no more than 32 party ids";
    EXPECT_EQ(m_field.findChara(32), nullptr);
    // One id for each way of being made: 0 was absent, 2 had the wrong script, 3 had the wrong
    // role, and 31 is the last within the limit.
    for (std::uint16_t id : {0, 2, 3, 31}) {
        const CharWork* c = m_field.findChara(id);
        ASSERT_NE(c, nullptr) << id;
        EXPECT_EQ(c->m_characterRole, CharWork::kRolePlayerSide) << id;
        EXPECT_TRUE(c->hasFlags(CharWork::kFlagInactive)) << "parked";
        EXPECT_FLOAT_EQ(c->getPosition().getY(), 1000.0f) << "out of sight";
        ASSERT_NE(c->getModel(), nullptr) << "the row's model is bound";
        EXPECT_STREQ(c->getModelName(), ("chr" + std::to_string(id)).c_str());
        EXPECT_FLOAT_EQ(c->getHeight(), 1.6f);
        EXPECT_FLOAT_EQ(c->getRadius(), 0.48f);
    }

    // With flag 777 only the leader is made.
    for (std::uint32_t n = m_field.getCharacterCount(); n > 0; --n) {
        m_field.releaseCharacter(m_field.getCharacter(n - 1));
    }
    m_app.setFlag(777);
    (void)m_field.syncPartyCharacters(false);
    EXPECT_EQ(m_field.getCharacterCount(), 1u);
    EXPECT_NE(m_field.findChara(0), nullptr);
}

// The party sync spreads the link positions of the members that stand in
// the party's front, never of one the menu marks as away or of the reserve.
TEST_F(FieldRelease, ThePartySyncSpreadsTheFrontMembersLinkPositions) {
    installFieldLinkPositions();
    // These positions come from the free function getLinkData, not from m_field.getLinkData, which
    // returns the FieldLinkData used in the test above.
    LinkData& links = getLinkData();
    for (std::uint16_t id = 0; id < 8; ++id) {
        // All start at the same value, so a gap between two members can only come from the sync,
        // and a member it passed over still reads exactly 0.
        links.setPosition(id, 0.0f);
    }
    for (std::uint16_t id : {1, 2, 3, 4, 5, 6}) {
        ASSERT_TRUE(m_app.addPartyMember(id));
    }
    m_app.set_menu_chr_flag(2, KX3App::kAwayBit, -1);
    (void)m_field.syncPartyCharacters(false);
    std::vector<float> spread;
    std::uint32_t reserve = 0;
    for (std::uint16_t id = 1; id <= 6; ++id) {
        if (id == 2 || m_app.isReserveMember(id)) {
            // Only reserve members are counted, not the one marked away. The count has to end
            // above 0, or the check that the reserve stays put would have tested nobody.
            reserve += id != 2 ? 1 : 0;
            EXPECT_EQ(links.getPosition(id), 0.0f) << id << " is away or in reserve";
        } else {
            spread.push_back(links.getPosition(id));
        }
    }
    EXPECT_GT(reserve, 0u);
    ASSERT_GE(spread.size(), 3u);
    // The order in which positions are given out does not matter. Once sorted, if each
    // neighbouring pair keeps the gap, so does every other pair.
    std::sort(spread.begin(), spread.end());
    for (std::size_t n = 1; n < spread.size(); ++n) {
        EXPECT_GE(spread[n] - spread[n - 1], LinkData::kMinimumGap - 1e-5f);
    }
    m_app.reset_menu_chr_flag(2, KX3App::kAwayBit, -1);
}

TEST_F(FieldRelease, StageFlagsAreCutToTheRecordsRoom) {
    StageCharacterRecord record;
    std::uint16_t flags[60];
    for (std::uint16_t n = 0; n < 60; ++n) {
        flags[n] = static_cast<std::uint16_t>(100 + n);
    }
    // 60 flags are offered and 50 fit: the values run from 100 to 159, so the last one kept, at
    // index 49, is 149. The return value is the number stored, not the number offered.
    EXPECT_EQ(m_field.setStageFlags(record, 60, flags), 50u);
    EXPECT_EQ(record.count, 50);
    EXPECT_EQ(record.flags[49], 149);
    EXPECT_FLOAT_EQ(record.scale, 1.0f) << "what follows the flags is untouched";
    EXPECT_EQ(m_field.setStageFlags(record, 0, flags), 0u);
    EXPECT_EQ(record.flags[0], 100) << "count 0 copies nothing";
    // Moved off 1.0 so that the reset has something to undo.
    record.scale = 3.0f;
    m_field.resetStageRecord(record);
    EXPECT_EQ(record.count, 0);
    // The first call left 110 here, so 0 shows that the reset clears the flags themselves and not
    // just the count.
    EXPECT_EQ(record.flags[10], 0);
    EXPECT_FLOAT_EQ(record.scale, 1.0f);
    EXPECT_FLOAT_EQ(record.height, 1.6f);
    EXPECT_FLOAT_EQ(record.radius, 0.1f);
}

}  // namespace
