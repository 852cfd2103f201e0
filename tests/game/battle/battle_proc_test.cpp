// The battle controller object: what a fresh controller holds, that one
// never used frees nothing but its empty arrays (AddressSanitizer watches),
// and the lookups every battle operation uses.
#include <gtest/gtest.h>

#include <vector>

#include <memory>

#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_magic.h"
#include "tests/game/battle/battle_fighter.h"
#include "tests/game/battle/battle_fixture.h"

namespace {

using BattleTest::joinBattle;

// The values that mean "none" differ by field: all bits set for the unsigned ids, -1 for the
// signed steps and indexes, null for the objects. Code that asks whether something is set has to
// compare with the right one.
TEST(BattleProcObject, AFreshControllerHoldsNoBattle) {
    auto battle = std::make_unique<BattleProc>(nullptr);
    EXPECT_FALSE(battle->isActive());
    EXPECT_EQ(battle->battleId, 0xFFFFFFFFu);
    EXPECT_EQ(battle->encountKind, 0xFFFFFFFFu);
    EXPECT_EQ(battle->getBattleKind(), -1);
    EXPECT_EQ(battle->turnHoldFrames, -1);
    EXPECT_EQ(battle->linkHintIndex, -1);
    EXPECT_EQ(battle->commandStep, -1);
    EXPECT_EQ(battle->phaseIndexA, -1);
    EXPECT_EQ(battle->phaseIndexB, -1);
    EXPECT_EQ(battle->phaseDistance, 100000.0f);
    EXPECT_EQ(battle->phaseMark, 1);
    EXPECT_GE(battle->startTime, 0.0);
    for (const BattleProc::NameSlot& slot : battle->nameSlots) {
        EXPECT_STREQ(slot.text, "");
        EXPECT_EQ(slot.value, 0);
    }
    for (const BattleCharList* list : {&battle->chars, &battle->partyChars, &battle->activeParty,
                                       &battle->reserveParty, &battle->leftChars, &battle->replacedChars}) {
        EXPECT_TRUE(list->empty());
    }
    EXPECT_EQ(battle->bustshotInUse.count(), 0u);
    EXPECT_EQ(battle->faceInUse.count(), 0u);
    EXPECT_EQ(battle->pendingDrops.count(), 0u);
    EXPECT_EQ(battle->atManager, nullptr);
    EXPECT_EQ(battle->ui, nullptr);
    // An unused controller goes without freeing what it does not own.
    battle.reset();
}

// Lookups over fighters on figures of the test's own.
class BattleLookups : public ::testing::Test {
protected:
    // Each figure has its own allocation, so it stays at the address its battle work refers to
    // when the vector grows. Without a proxy argument the alias is kNoCharacter and the fighter
    // goes by its model's id.
    BattleCharWork* fighter(std::uint16_t modelId, std::uint16_t proxy = BattleCharWork::kNoCharacter) {
        m_models.push_back(std::make_unique<CharWork>(modelId));
        BattleCharWork* work = joinBattle(m_battle, *m_models.back());
        work->aliasCharId = proxy;
        return work;
    }
    // Members are destroyed in reverse order, so m_models goes before m_battle. Releasing the
    // fighters here keeps the battle from holding works whose figures are already gone.
    void TearDown() override { m_battle.releaseChars(); }

    BattleProc m_battle{nullptr};
    std::vector<std::unique_ptr<CharWork>> m_models;
};

TEST_F(BattleLookups, MinusOneFindsNothingAndTheProxyIdAnswersForTheMember) {
    // This figure really carries 0xFFFF, so the null result below comes from refusing the id and
    // not from a search that found no match.
    BattleCharWork* unnamed = fighter(0xFFFF);
    BattleCharWork* member = fighter(3);
    // Model 40 with alias 3 shares the id 3 with the member before it, which makes the two kinds
    // of lookup give different answers.
    BattleCharWork* proxy = fighter(40, 3);
    EXPECT_EQ(m_battle.findBattleChar(0xFFFF), nullptr) << "-1 looks at nothing, though a figure carries it";
    EXPECT_EQ(m_battle.findBattleChar(3), member) << "by the model's id";
    EXPECT_EQ(m_battle.findBattleChar(40), proxy);
    EXPECT_EQ(unnamed->getCharId(), 0xFFFF);
    EXPECT_EQ(proxy->getCharId(), 3) << "a fighter's id is its proxy id";
    (void)m_battle.activeParty.append(proxy);
    (void)m_battle.partyChars.append(proxy);
    // The party lists are searched by getCharId, where the alias wins: 3 finds the proxy, and its
    // model id 40 finds nothing. findBattleChar above goes by the model's id instead.
    EXPECT_EQ(m_battle.findActiveMember(3), proxy);
    EXPECT_EQ(m_battle.findActiveMember(40), nullptr);
    EXPECT_EQ(m_battle.findActiveMember(0xFFFF), nullptr);
    EXPECT_EQ(m_battle.findPartyChar(3), proxy);
    Zizuz::PArray<std::uint16_t> ids;
    ASSERT_EQ(m_battle.getActivePartyIds(ids).count(), 1u);
    EXPECT_EQ(ids[0], 3);
    // The array still holds the 3 from the call before, so a count of 0 shows that old entries do
    // not stay in the result.
    EXPECT_EQ(m_battle.getReserveIds(ids).count(), 0u);

    EXPECT_EQ(m_battle.getOwnerChar(member), member) << "no owner: itself";
    proxy->ownerId = 3;
    // Owner 3 leads to the member with model 3, though the proxy itself also has 3 as its
    // character id.
    EXPECT_EQ(m_battle.getOwnerChar(proxy), member);
    proxy->ownerId = 77;
    // A missing owner gives null and does not fall back to the fighter itself, so a caller has to
    // allow for null once an owner id is set.
    EXPECT_EQ(m_battle.getOwnerChar(proxy), nullptr) << "an owner not in the battle";
}

// findCharInLists answers true for a fighter to be left out. Its three switches turn on the
// parked, reserve and side tests; being out of the fight or marked not counted excludes a fighter
// with all three off.
TEST_F(BattleLookups, ParticipantTestsOfTheLists) {
    BattleCharWork* c = fighter(5);
    struct Case {
        const char* what;
        bool reserve, left, parked, offField, uncounted;
        bool testParked, testReserve, testSide;
        bool excluded;
    };
    // The sixth row is the subtle one: the parked test passes over a fighter in the reserve, so a
    // parked reserve member is left out only when the reserve test is on too.
    const Case cases[] = {
        {"a plain fighter", false, false, false, false, false, true, true, true, false},
        {"a reserve member with the reserve test", true, false, false, false, false, false, true, false, true},
        {"a reserve member without it", true, false, false, false, false, false, false, false, false},
        {"out of the fight", false, true, false, false, false, false, false, false, true},
        {"parked, with the parked test", false, false, true, false, false, true, false, false, true},
        {"parked in the reserve: not by the parked test alone", true, false, true, false, false, true, false, false,
         false},
        {"parked, without the test", false, false, true, false, false, false, false, false, false},
        {"off the field with the side test", false, false, false, true, false, false, false, true, true},
        {"off the field without it", false, false, false, true, false, false, false, false, false},
        {"marked not counted", false, false, false, false, true, false, false, false, true},
    };
    // One fighter serves all the cases, so each round rewrites both lists, the position and both
    // flag words; otherwise a case would inherit the state of the one before.
    for (const Case& k : cases) {
        m_battle.reserveParty.clear();
        m_battle.leftChars.clear();
        if (k.reserve) {
            (void)m_battle.reserveParty.append(c);
        }
        if (k.left) {
            (void)m_battle.leftChars.append(c);
        }
        // Parked is not a flag but a place: an X of 9999 counts, 1 does not.
        c->chara->setPosition(Zizuz::Math::Vector3(k.parked ? 9999.0f : 1.0f, 0.0f, 0.0f));
        c->stateFlags = k.offField ? BattleCharWork::kOffField : 0;
        c->workFlags = k.uncounted ? 0x2000000u : 0;
        EXPECT_EQ(m_battle.findCharInLists(c, k.testParked, k.testReserve, k.testSide), k.excluded) << k.what;
    }
    m_battle.reserveParty.clear();
    m_battle.leftChars.clear();
}

// A field character whose battle work the battle does not list answers too.
class BattleLookupsOnField : public BattleTest::BattleOnField {};

// When no listed fighter matches, findBattleChar falls back to the field character of that id and
// gives the battle work it points to. Id 13 has neither and gives null.
TEST_F(BattleLookupsOnField, TheFieldCharactersBattleWorkAnswersItsId) {
    CharWork* figure = fieldCharacter(12);
    ASSERT_NE(figure, nullptr);
    // The work is a local that never joins the battle, so only the figure's own pointer can lead
    // to it.
    BattleCharWork outside(m_battle);
    outside.chara = figure;
    figure->m_battleWork = &outside;
    EXPECT_EQ(m_battle->findBattleChar(12), &outside) << "not in chars: the field character's work";
    EXPECT_EQ(m_battle->findBattleChar(13), nullptr);
    // The figure outlives the local work, so the pointer is cleared before the work goes out of
    // scope.
    figure->m_battleWork = nullptr;
}

// The calls go through a BattleProcBase reference and name fighters by id only, while the checks
// read the work itself to see that each call reached the same fighter.
TEST_F(BattleLookupsOnField, TheBasesByIdOperationsReachTheFighter) {
    CharWork* figure = fieldCharacter(2);
    ASSERT_NE(figure, nullptr);
    m_app.getCharacterStatus(2)->hp = 123;
    BattleCharWork* work = joinBattle(*m_battle, *figure);
    BattleProcBase& base = *m_battle;
    EXPECT_EQ(base.findBattleCharStatus(0xFFFF), nullptr);
    base.refreshBattleCharStatus(2);
    // The base hands the status out under another type, so the cast relies on it having the layout
    // of CharacterStatus.
    const auto* status = reinterpret_cast<const KX3App::CharacterStatus*>(base.findBattleCharStatus(2));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->hp, 123) << "read from the game data";
    base.setBattleCharDirection(2, 0.5f, 1);
    EXPECT_EQ(work->facing, 0.5f);
    const std::uint16_t crafts[] = {10, 11};
    base.setBattleCharCrafts(2, crafts, 2, 90);
    EXPECT_EQ(work->craftIds.count(), 2u);
    EXPECT_EQ(work->sBreakCraftId, 90);
    // The two crafts 10 and 11 are sealed and the S-break craft 90 is not among them, hence a
    // count of 2. Taking 10 away then leaves 11.
    base.addBattleCharSealedCraft(2, 0xFFFF);
    EXPECT_EQ(work->sealedCraftIds.count(), 2u) << "0xFFFF seals every craft";
    base.removeBattleCharSealedCraft(2, 10);
    ASSERT_EQ(work->sealedCraftIds.count(), 1u);
    EXPECT_EQ(work->sealedCraftIds[0], 11);
}

// The action lists: what may be used, seals with and without 0xFFFF, the
// two removals and their storage.
TEST_F(BattleLookupsOnField, CraftListsSealsAndUsablePairs) {
    CharWork* figure = fieldCharacter(3);
    ASSERT_NE(figure, nullptr);
    BattleCharWork* work = joinBattle(*m_battle, *figure);
    ASSERT_NE(work, nullptr);
    const std::uint16_t crafts[] = {10, 11, 10, 12};
    work->setCraftIds(crafts, 4, 0xFFFF);
    EXPECT_TRUE(work->addExtraCraft(40));
    EXPECT_FALSE(work->addExtraCraft(40)) << "once";
    // Extras are checked for repeats against the extras alone: 11 is accepted although the
    // ordinary list has it, while the second 40 is refused.
    EXPECT_TRUE(work->addExtraCraft(11));
    work->sealCraft(12);
    work->sealCraft(40);
    const auto ids = [](const Zizuz::PArray<BattleCharWork::CraftPair>& pairs) {
        std::vector<std::uint16_t> out;
        for (const BattleCharWork::CraftPair& pair : pairs) {
            EXPECT_EQ(pair.charId, 3u);
            out.push_back(pair.actionId);
        }
        return out;
    };
    Zizuz::PArray<BattleCharWork::CraftPair> pairs;
    // The ordinary list 10, 11, 10, 12 gives 10 and 11, as the second 10 is a repeat and 12 is
    // sealed. The extras 40 and 11 then add only 40, since a seal does not hide an extra and 11 is
    // already there.
    EXPECT_EQ(ids(work->usableCraftPairs(pairs)), (std::vector<std::uint16_t>{10, 11, 40}))
        << "no repeats, 12 sealed, the sealed extra 40 kept";

    // 0xFFFF seals what may be used; once all are, it adds nothing.
    work->sealCraft(0xFFFF);
    // The seals were 12 and 40. The usable ids are 10, 11 and 40, of which 40 is already sealed,
    // so only 10 and 11 are added.
    EXPECT_EQ(work->sealedCraftIds.count(), 4u);
    work->sealCraft(0xFFFF);
    EXPECT_EQ(work->sealedCraftIds.count(), 4u);

    // Unsealing swaps the last id in; the only one leaves no storage.
    work->unsealCraft(12);
    // The seals 12, 40, 10, 11 become 11, 40, 10: the last id takes the place of the removed one.
    // Nothing may rely on the order of this list.
    ASSERT_EQ(work->sealedCraftIds.count(), 3u);
    EXPECT_EQ(work->sealedCraftIds[0], 11u);
    for (const std::uint16_t id : {11, 40, 10}) {
        work->unsealCraft(id);
    }
    EXPECT_EQ(work->sealedCraftIds.count(), 0u);
    // A null begin shows that the storage was given up, where a count of 0 alone could leave it
    // allocated.
    EXPECT_EQ(work->sealedCraftIds.begin(), nullptr);

    // The blocked list keeps its order.
    for (const std::uint16_t id : {5, 6, 7}) {
        ASSERT_EQ(work->craftBlockedIds.pushBack(id), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // Removal here closes the gap instead of swapping, so 5, 6, 7 becomes 6, 7. A swap would have
    // put 7 first.
    work->removeCraftBlocked(5);
    ASSERT_EQ(work->craftBlockedIds.count(), 2u);
    EXPECT_EQ(work->craftBlockedIds[0], 6u);
    EXPECT_EQ(work->craftBlockedIds[1], 7u);
    EXPECT_TRUE(work->isCraftBlocked(7));
    EXPECT_FALSE(work->isCraftBlocked(5));
    work->removeCraftBlocked(6);
    work->removeCraftBlocked(7);
    EXPECT_EQ(work->craftBlockedIds.begin(), nullptr);
}

}  // namespace
