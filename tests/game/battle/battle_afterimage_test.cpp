// The field's afterimage sets on a real field with its battle: the counts
// cut to their most, the lowest free clone id across the sets and the set
// that runs out of ids dropped whole, a second create kept, the ids that get
// no clones, the clones' names and rest, switching on and off, a snapshot
// without a running clip switching the set off, the dummies of a battle
// character, the lookup by source id and the release of one set or all.
#include <gtest/gtest.h>

#include <string>

#include "game/battle/battle_afterimage.h"
#include "game/battle/battle_ai_work.h"
#include "tests/game/battle/battle_fixture.h"

namespace {

// The cases make source characters on a real field, give them clone sets through the field's
// manager and read the sets, the clones and the field's character count. A set belongs to one
// source: set_afterimage_create or createDummies makes it, findSet looks it up, and release takes
// it and its clones away. All sets draw their clone ids from one shared range, so what one set
// holds limits the next. Afterimages must be created before they are switched on, and update then
// takes the snapshots.
class Afterimages : public BattleTest::BattleOnField {
protected:
    void SetUp() override {
        BattleOnField::SetUp();
        // A fatal failure in the base's SetUp returns only from that function, so without this
        // test m_field would be used even though it was never set up.
        if (HasFatalFailure()) {
            return;
        }
        m_mgr = m_field->m_afterimageMgr;
        ASSERT_NE(m_mgr, nullptr) << "the field holds its afterimage sets";
    }
    CharWork* source(std::uint16_t id, const char* name = "Rean") {
        // The remainder runs from 0 to 6, so sources with neighbouring ids do not share a value:
        // 20 gives 6 and 21 gives 0.
        CharWork* c = fieldCharacter(id, static_cast<float>(id % 7));
        // A function that returns a value cannot use ASSERT, so a failure is recorded here and the
        // null goes back to the caller.
        EXPECT_NE(c, nullptr);
        if (c != nullptr) {
            c->setDisplayName(name);
        }
        return c;
    }

    AfterimageMgr* m_mgr = nullptr;
};

TEST_F(Afterimages, CountsAreCutToTheirMostAndClonesTakeTheLowestFreeIds) {
    struct Case {
        bool afterimages;
        std::int32_t asked;
        std::int32_t made;
    };
    // Asking for 0 gives the most there is, 3 afterimages or 5 dummies, and a larger number is cut
    // to the same limit.
    const Case cases[] = {{true, 4, 3}, {true, 0, 3}, {true, 2, 2}, {false, 0, 5}, {false, 6, 5}};
    std::uint16_t id = 10;
    for (const Case& c : cases) {
        CharWork* s = source(id++);
        // Counted after the source was made, so the difference is the clones alone.
        const std::uint32_t before = m_field->getCharacterCount();
        if (c.afterimages) {
            set_afterimage_create(m_mgr, s, c.asked);
        } else {
            m_mgr->createDummies(s, c.asked);
        }
        const AfterimageSet* set = m_mgr->findSet(s);
        ASSERT_NE(set, nullptr) << c.asked;
        EXPECT_EQ(set->count, c.made) << c.asked;
        EXPECT_EQ(m_field->getCharacterCount(), before + static_cast<std::uint32_t>(c.made));
        EXPECT_EQ(set->clones[0]->getId(), 2950) << "the lowest free id";
        EXPECT_EQ(set->clones[0]->getBaseId(), s->getId()) << "the source's status id kept";
        EXPECT_EQ(std::string(set->clones[0]->getDisplayName()), c.afterimages ? "Aft [Rean]" : "Dmy [Rean]");
        EXPECT_EQ(set->clones[0]->hasFlags(CharWork::kFlagInactive), c.afterimages) << "afterimages rest until on";
        EXPECT_FLOAT_EQ(set->clones[0]->getColor().current.getW(), 0.0f);
        EXPECT_FLOAT_EQ(set->interval, -1.0f);
        // The set is looked up again afterwards rather than read through the old pointer. The
        // source itself stays on the field, as the unchanged count shows.
        m_mgr->release(s);
        EXPECT_EQ(m_mgr->findSet(s), nullptr);
        EXPECT_EQ(m_field->getCharacterCount(), before) << "its clones released";
    }
}

TEST_F(Afterimages, TheSixteenthCloneFindsNoIdAndItsSetIsDropped) {
    CharWork* sources[4] = {source(20), source(21), source(22), source(23)};
    for (int n = 0; n < 3; ++n) {
        m_mgr->createDummies(sources[n], 5);
    }
    EXPECT_EQ(m_mgr->setCount, 3u);
    // The third set starts after ten ids, so its fifth clone has 2950 + 10 + 4 = 2964, the last of
    // the fifteen.
    EXPECT_EQ(m_mgr->findSet(sources[2])->clones[4]->getId(), 2964);
    const std::uint32_t before = m_field->getCharacterCount();
    set_afterimage_create(m_mgr, sources[3], 1);
    EXPECT_EQ(m_mgr->findSet(sources[3]), nullptr) << "no set left behind";
    EXPECT_EQ(m_mgr->setCount, 3u);
    EXPECT_EQ(m_field->getCharacterCount(), before);
    // Releasing the first set moves the last into its place and frees ids.
    m_mgr->release(sources[0]);
    // The gap is filled from the end, so a set's index can change whenever another is released;
    // sets are to be found by their source.
    EXPECT_EQ(m_mgr->sets[0]->source, sources[2]);
    // The release freed 2950 to 2954, and the request that failed before now takes the lowest of
    // them.
    set_afterimage_create(m_mgr, sources[3], 1);
    ASSERT_NE(m_mgr->findSet(sources[3]), nullptr);
    EXPECT_EQ(m_mgr->findSet(sources[3])->clones[0]->getId(), 2950);
    // This lookup returns the source character, not its set.
    EXPECT_EQ(m_mgr->findBySourceId(21), sources[1]);
    EXPECT_EQ(m_mgr->findBySourceId(20), nullptr);
    EXPECT_EQ(m_mgr->findBySourceId(-1), nullptr);
    // A null source releases every set. Eleven clones are left by now: fifteen, less five, plus
    // one.
    m_mgr->release(nullptr);
    EXPECT_EQ(m_mgr->setCount, 0u);
    EXPECT_EQ(m_field->getCharacterCount(), before - 15) << "fifteen clones made before the count, one after";
}

TEST_F(Afterimages, ASecondCreateKeepsTheFirstSetAndTheBattlesIdsGetNone) {
    CharWork* s = source(30);
    set_afterimage_create(m_mgr, s, 1);
    set_afterimage_create(m_mgr, s, 3);
    // The call for dummies is ignored as well, so a source never holds both kinds; the mode stays
    // that of the afterimages.
    m_mgr->createDummies(s, 5);
    ASSERT_NE(m_mgr->findSet(s), nullptr);
    EXPECT_EQ(m_mgr->findSet(s)->count, 1);
    EXPECT_EQ(m_mgr->findSet(s)->afterimageMode, 1);
    for (std::uint16_t id : {2800, 3299, 61440}) {
        CharWork* battleOwn = source(id);
        set_afterimage_create(m_mgr, battleOwn, 1);
        EXPECT_EQ(m_mgr->findSet(battleOwn), nullptr) << id;
    }
}

TEST_F(Afterimages, OnActivatesOffRestsAndASnapshotWithoutAClipSwitchesTheSetOff) {
    CharWork* s = source(40);
    // Switching on without a set only writes the error to the log; it does not create one.
    set_afterimage_on(m_mgr, s, 0.1f, 1.0f, 0.2f, 0.5f, 0.3f);
    EXPECT_TRUE(m_sink.contains(1, "Error::set_afterimage_on() need set_afterimage_create()\n"));
    set_afterimage_create(m_mgr, s, 2);
    set_afterimage_on(m_mgr, s, 0.1f, 1.0f, 0.2f, 0.5f, 0.3f);
    AfterimageSet* set = m_mgr->findSet(s);
    ASSERT_NE(set, nullptr);
    EXPECT_FALSE(set->clones[0]->hasFlags(CharWork::kFlagInactive)) << "switched on";
    EXPECT_FLOAT_EQ(set->interval, 0.1f);
    EXPECT_FLOAT_EQ(set->sinceSnapshot, 0.0f);
    m_mgr->stopSnapshots(s);
    EXPECT_FLOAT_EQ(set->interval, -1.0f);
    set_afterimage_on(m_mgr, s, 0.1f, 1.0f, 0.2f, 0.5f, 0.3f);
    // The source plays no clip: the first snapshot finds no pose to freeze.
    m_mgr->update(0.15f);
    EXPECT_EQ(set->afterimageMode, 0);
    EXPECT_FLOAT_EQ(set->interval, -1.0f);
    EXPECT_TRUE(set->clones[1]->hasFlags(CharWork::kFlagInactive)) << "every clone at rest";
    // A null source reaches the set although it is switched off; the set itself is still there.
    afterimageReset(m_mgr, nullptr);
    EXPECT_FLOAT_EQ(set->fadeTime, 0.0f);
}

TEST_F(Afterimages, TheDummiesOfABattleCharacterFightAsItsSummons) {
    m_battle->setupBattle(0, 0);
    CharWork* model = source(50);
    auto* owner = new BattleCharWork(m_battle);
    // Owner and model have to point at each other before the dummies are made, since the battle
    // side of a clone is derived from its source's.
    owner->chara = model;
    model->m_battleWork = owner;
    ASSERT_TRUE(m_battle->chars.append(owner));
    m_mgr->createDummies(model, 2);
    const AfterimageSet* set = m_mgr->findSet(model);
    ASSERT_NE(set, nullptr);
    for (std::int32_t n = 0; n < set->count; ++n) {
        BattleCharWork* dummy = set->clones[n]->m_battleWork;
        ASSERT_NE(dummy, nullptr) << n;
        // Each dummy has a battle record of its own, linked to its clone, and does not share the
        // owner's.
        EXPECT_EQ(dummy->chara, set->clones[n]);
        EXPECT_NE(dummy->workFlags & 0x80000u, 0u);
        EXPECT_EQ(dummy->aiWork->summoner, owner);
        EXPECT_EQ(dummy->battle, m_battle);
    }
    m_mgr->release(model);
    EXPECT_EQ(m_mgr->findSet(model), nullptr);
}

}  // namespace
