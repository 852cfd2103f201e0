// Giant-robot battles: the reaction memory in the game data's block, the
// unit slots with their seek and preview count, the enemy order that
// targeting reads, a fallen unit's hand-over, the partner displays and the
// result flow's restore of the partners.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/app/kx3_app_save_areas.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/hud/battle_vardan_partner_char.h"
#include "game/battle/hud/ui_item_btl_press_cmd.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/ui_btl_at_icon.h"
#include "game/battle/vardan_info_manager.h"
#include "game/field/field_map.h"
#include "game/tables/text_tables.h"
#include "game/tables/character_tables.h"
#include "tests/game/battle/at_bar_fixture.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using N = std::int64_t;

// Fixture for the memory of learnt reactions. The manager from memory() works on the bytes that
// block() returns, so a test can look at the stored form directly or plant data there.
class ReactionMemory : public TableTest::TableFixture {
protected:
    std::uint8_t* block() { return m_app.getSaveAreas()->namedRecords; }
    VardanInfoManager memory() { return VardanInfoManager::ofGame(); }
};

TEST_F(ReactionMemory, TypeNamesAreCutAtTheirNumberedSuffix) {
    struct Case {
        const char* name;
        const char* stored;
    };
    // A suffix counts when a digit follows the underscore, whatever comes after it, so a_b_2x
    // becomes a_b. The name _5 is kept because a cut would leave nothing, and end_ because no
    // digit follows. The long name is held to 15 characters, which leaves one byte of its 16 for
    // the terminator.
    const Case cases[] = {
        {"abc_1", "abc"},          {"a_b_2x", "a_b"}, {"_5", "_5"}, {"plain", "plain"}, {"end_", "end_"},
        {"A_LONG_MONSTER_NAME_02", "A_LONG_MONSTER_"},
    };
    for (const Case& c : cases) {
        char out[VardanInfoManager::kNameBytes];
        VardanInfoManager::normaliseTypeName(c.name, out);
        EXPECT_STREQ(out, c.stored) << c.name;
    }
}

TEST_F(ReactionMemory, NumberedTypesShareOneEntryWithoutRegardToCase) {
    VardanInfoManager m = memory();
    ASSERT_NE(m.add("Foo_01", 300, 0x4), nullptr);
    // Both names come down to the same type, so the second add must return the entry the first one
    // made. Its case differs, which the search ignores.
    ASSERT_EQ(m.add("FOO_02", 301, 0x1), m.find("foo"));
    EXPECT_TRUE(m.query("foo_7", 300, 1));
    // Record 301 was stored with flag 0x1, which answers to kind 3 and not to kind 1. The two ids
    // under one type keep their flags apart.
    EXPECT_TRUE(m.query("FOO", 301, 3));
    EXPECT_FALSE(m.query("FOO", 301, 1));
    // Kinds: 0 anything known, 1 0x4, 2 0x2, 3 0x1, others never.
    ASSERT_NE(m.add("Bar", 5, 0x7), nullptr);
    for (std::int32_t kind : {0, 1, 2, 3}) {
        EXPECT_TRUE(m.query("Bar", 5, kind)) << kind;
    }
    EXPECT_FALSE(m.query("Bar", 5, 4));
    EXPECT_FALSE(m.query("Bar", 6, 0)) << "an id without its record";
    // Four bytes are compared so that the terminator is included. The entry keeps the spelling of
    // the first add, Foo, and not FOO from the second.
    EXPECT_EQ(std::memcmp(block(), "Foo", 4), 0) << "the first type's name as stored";
}

TEST_F(ReactionMemory, RecordsAreReplacedAndTheNinthIdIsNotKept) {
    VardanInfoManager m = memory();
    (void)m.add("Kind", 10, 0x1);
    (void)m.add("Kind", 10, 0x2);
    const std::uint8_t* entry = m.find("Kind");
    ASSERT_NE(entry, nullptr);
    // The second add for id 10 replaces the flags: the result is 0x2, where merging would give
    // 0x3. The next record still has action id 0, which marks it as empty.
    EXPECT_EQ(VardanInfoManager::readRecord(entry, 0).flags, 0x2u);
    EXPECT_EQ(VardanInfoManager::readRecord(entry, 1).actionId, 0) << "one record for one id";
    // Id 10 is already stored, so 11 to 17 fill the eight records and 18 is the ninth. It is
    // dropped without pushing out an older one.
    for (std::uint16_t id = 11; id <= 18; ++id) {
        (void)m.add("Kind", id, 0x4);
    }
    EXPECT_TRUE(m.query("Kind", 17, 1));
    EXPECT_FALSE(m.query("Kind", 18, 0)) << "eight records at most";
}

TEST_F(ReactionMemory, ShortNamesLeaveTheirEntryFreeAndAFifthTypeIsRefused) {
    VardanInfoManager m = memory();
    // An entry is taken as free while its name is shorter than three letters. The name ab is
    // written to the first entry, and the next add overwrites it there.
    ASSERT_EQ(m.add("ab", 1, 0x1), block()) << "a two-letter name is stored";
    ASSERT_EQ(m.add("Second", 2, 0x1), block()) << "but its entry counts as free";
    // With Second in the first entry, these three fill the other places of the four. Sixth then
    // finds no free entry, gets null and leaves a log line.
    for (const char* name : {"Third", "Fourth", "Fifth"}) {
        ASSERT_NE(m.add(name, 3, 0x1), nullptr) << name;
    }
    EXPECT_EQ(m.add("Sixth", 4, 0x1), nullptr);
    EXPECT_TRUE(logged(1, "VardanInfoManager::add [Sixth] add failed\n"));
}

TEST_F(ReactionMemory, AStoredNameFillingItsSixteenBytesIsReadWithinThem) {
    // A save written elsewhere may fill the name and the first record.
    std::memcpy(block(), "ABCDEFGHIJKLMNOP", 16);
    // An entry starts with 16 bytes of name and its first record follows at 16: the action id
    // there, the flags four bytes further on. This plants id 9 with flag 0x4 under a name without
    // a terminator.
    block()[16] = 9;
    block()[20] = 0x4;
    VardanInfoManager m = memory();
    EXPECT_EQ(m.find("ABCDEFGHIJKLMNOP"), nullptr) << "a 16-character name is never a normalised one";
    // The 15-character name is equal to the stored one as far as it goes. It must still not match,
    // since the stored name has a sixteenth character in place of the end.
    EXPECT_FALSE(m.query("ABCDEFGHIJKLMNO", 9, 0));
    ASSERT_NE(m.add("Other", 1, 1), nullptr) << "a full entry is in use";
    EXPECT_NE(m.find("Other"), block());
}

TEST_F(ReactionMemory, AFighterTakesTheFlagsLearntForItsType) {
    BattleProc battle(nullptr);
    BattleCharWork enemy(&battle);
    (void)enemy.statusRow.name.assign("Golem_03");
    // The two rows get the action ids 40 and 41, written into their first two bytes. Just 41 has
    // been learnt, so the other row shows that nothing is applied to an unknown id.
    enemy.reactionCount = 2;
    for (std::uint32_t n = 0; n < 2; ++n) {
        const std::int16_t id = static_cast<std::int16_t>(40 + n);
        std::memcpy(enemy.reactions[n].bytes, &id, 2);
    }
    VardanInfoManager m = memory();
    (void)m.add("GOLEM", 41, 0x6);
    // The fighter's name Golem_03 is cut and compared without regard to case, which leads it to
    // the entry stored as GOLEM.
    m.apply(&enemy);
    EXPECT_EQ(reactionRowFlags(enemy.reactions[0]), 0u);
    EXPECT_EQ(reactionRowFlags(enemy.reactions[1]), 0x6u);
}

// ---- Slots and enemies ----

class VardanSlots : public BattleTest::AtBarFixture {
protected:
    void writeTables() override {
        std::vector<TblTool::Row> rows;
        for (const N id : {1, 2, 3, 4, 20, 21, 22}) {
            rows.push_back(TableTest::row("CharData", {{"id", id}, {"order", id}}));
        }
        for (const N pilot : {1, 2, 3, 4}) {
            // Pilot n flies unit 2599 + n, so pilots 1 to 4 have the units 2600 to 2603. The
            // helper crew() and the owner ids expected in the tests rest on this rule.
            rows.push_back(TableTest::row("VardanPilotData", {{"pilotId", pilot}, {"robotId", 2599 + pilot}}));
        }
        writeRows("t_chrdata", rows);
    }
    void SetUp() override {
        AtBarFixture::SetUp();
        m_chrData = std::make_unique<CharDataTable>();
        // The application gets a bare pointer while the fixture owns the table. The tear-down
        // therefore has to clear it before the table goes.
        m_app.getTables().charData = m_chrData.get();
        m_battle.phase = 1;
        m_battle.isVardan = 1;
    }
    void TearDown() override {
        m_app.getTables().charData = nullptr;
        AtBarFixture::TearDown();
    }
    // Units 2600.. with partners 20.. (pilot n flies unit 2599 + n).
    void crew(std::uint32_t front, std::uint32_t reserve, bool partners = true) {
        for (std::uint32_t n = 0; n < front + reserve; ++n) {
            // The game's party is filled along with the fighters: record n has pilot n + 1, unit
            // 2600 + n and partner 20 + n. Without partners the record holds 0xFFFF instead.
            m_app.join_vardan_party(static_cast<std::uint16_t>(n + 1),
                                    partners ? static_cast<std::uint16_t>(20 + n) : 0xFFFF);
            BattleCharWork* unit = fighter(static_cast<std::uint16_t>(2600 + n), 10, false, false);
            unit->stateFlags |= BattleCharWork::kVardanUnit;
            (void)(n < front ? m_battle.activeParty : m_battle.reserveParty).append(unit);
            if (partners) {
                m_partners.push_back(fighter(static_cast<std::uint16_t>(20 + n), 10, false, false));
                m_partners.back()->workFlags |= BattleCharWork::kVardanPartner;
            }
        }
        // The slots are built last, when the lists, the units and their partners are all in place.
        m_battle.buildVardanSlots();
    }
    // A partner on the bar with its icons, linked to its unit.
    void onBar(BattleCharWork* partner) {
        partner->stateFlags |= BattleCharWork::kLinkedProxy;
        // An index of 0 or more means that the bar took the actor. The link mark is set before
        // this, as the partner acts on the bar for its unit.
        EXPECT_GE(m_bar->addActor(partner), 0);
        m_bar->moveIcon(partner, 50, false, false);
    }
    std::unique_ptr<CharDataTable> m_chrData;
    std::vector<BattleCharWork*> m_partners;
};

TEST_F(VardanSlots, BattleIdsFrom1000To1099AreGiantRobotBattles) {
    // The range set-up marks; the base reports it.
    for (const auto& [id, robot] : std::vector<std::pair<int, bool>>{{999, false}, {1000, true}, {1099, true},
                                                                    {1100, false}}) {
        EXPECT_EQ(BattleProc::isVardanBattleId(static_cast<std::uint32_t>(id)), robot) << id;
    }
}

// A giant-robot partner standing in for its owner turns as often as the
// records beyond those of the first three with a partner allow: one 95,
// two 70, any other count 120; the owner keeps its own speed.
TEST_F(VardanSlots, APartnersSpeedComesFromThePartnersWaiting) {
    struct Case {
        const char* what;
        // The speed follows from the number of records less those of the first three that have a
        // partner. For true, false, true, true this is 4 less 2, so two are waiting and the speed
        // is 70; with four partners it is 4 less 3 and the speed 95.
        std::vector<bool> partners;  // one record per pilot 1.., with a partner or without
        std::int16_t spd;
    };
    const Case cases[] = {{"four records, all with partners", {true, true, true, true}, 95},
                          {"one of the first three without", {true, false, true, true}, 70},
                          {"three records", {true, true, true}, 120},
                          {"two without partners", {false, false}, 70},
                          {"no records", {}, 120}};
    BattleCharWork* owner = fighter(2600, 10, false, false);
    BattleCharWork* partner = fighter(20, 10, false, false);
    partner->workFlags |= BattleCharWork::kVardanPartner;
    partner->stateFlags |= BattleCharWork::kLinkedProxy;
    partner->ownerId = 2600;
    BattleCharWork::CharacterStatus status;
    for (const Case& c : cases) {
        // The party is emptied first, since the records would otherwise add up from case to case.
        m_app.clearVardanParty();
        for (std::size_t n = 0; n < c.partners.size(); ++n) {
            m_app.join_vardan_party(static_cast<std::uint16_t>(n + 1),
                                    c.partners[n] ? static_cast<std::uint16_t>(20 + n) : 0xFFFF);
        }
        // Records without a partner have to be counted too. If they were refused, the case with
        // two of them would look like the one with no records.
        ASSERT_EQ(m_app.getVardanParty().count, c.partners.size()) << c.what;
        partner->getBattleStatus(status);
        EXPECT_EQ(status.spd, c.spd) << c.what;
        owner->getBattleStatus(status);
        EXPECT_EQ(status.spd, 10) << c.what;
    }
    // Without the partner mark the character is an ordinary linked one, and the status comes over
    // from the owner with its speed of 10 unchanged.
    partner->workFlags &= ~BattleCharWork::kVardanPartner;
    partner->getBattleStatus(status);
    EXPECT_EQ(status.spd, 10) << "a proxy that is no partner takes its owner's";
}

TEST_F(VardanSlots, TheSeekStaysOnTheFrontUnitsThatCanAct) {
    // Three front units take the slots 0 to 2 and the reserve unit takes slot 3. It has a slot and
    // a partner but cannot be the current one.
    crew(3, 1);
    ASSERT_EQ(m_battle.vardanSlotCount, 4u);
    EXPECT_EQ(m_battle.getCurrentPartner(true), m_partners[0]);
    EXPECT_EQ(m_battle.peekNextPartner(), m_partners[1]);
    EXPECT_EQ(m_battle.vardanSlotIndex, 0u) << "peeking keeps the index";
    // With unit 1 fallen, the step from slot 0 passes over 1 and ends on 2. The next step passes
    // over the reserve slot and wraps round to 0.
    m_battle.activeParty[1]->status.hp = 0;
    m_battle.advanceVardanSlot(false);
    EXPECT_EQ(m_battle.vardanSlotIndex, 2u) << "a fallen unit's slot is passed";
    m_battle.advanceVardanSlot(false);
    EXPECT_EQ(m_battle.vardanSlotIndex, 0u) << "the reserve slot 3 is never current";
    for (BattleCharWork* unit : m_battle.activeParty) {
        unit->status.hp = 0;
    }
    // The index is put on 2 first, so that the 0 found after the refresh was really set by it and
    // is not left over.
    m_battle.vardanSlotIndex = 2;
    m_battle.refreshVardanSlots(true, true, false);
    EXPECT_EQ(m_battle.vardanSlotIndex, 0u) << "two passes without a usable slot end on 0";
    EXPECT_EQ(m_partners[0]->ownerId, 2600) << "a partner belongs to its unit";
}

TEST_F(VardanSlots, OneFrontUnitAlwaysStaysOnItsSlot) {
    crew(1, 1);
    // The other slot belongs to the reserve, so the search comes back to where it started, and the
    // next partner is the current one.
    m_battle.advanceVardanSlot(false);
    EXPECT_EQ(m_battle.vardanSlotIndex, 0u);
    EXPECT_EQ(m_battle.peekNextPartner(), m_partners[0]);
}

TEST_F(VardanSlots, SlotsSwapOnlyBetweenTwoSlottedPartners) {
    crew(2, 0);
    BattleCharWork* stranger = fighter(30, 10, false, false);
    // A character without a slot makes the call do nothing at all. Half a swap would lose the
    // slotted partner.
    m_battle.swapVardanSlots(m_partners[0], stranger);
    EXPECT_EQ(m_battle.vardanSlots[0].partner, m_partners[0]);
    m_battle.swapVardanSlots(m_partners[0], m_partners[1]);
    EXPECT_EQ(m_battle.vardanSlots[0].partner, m_partners[1]);
    // The unit moves together with its partner, so the pair stays whole, while the index is
    // written anew from the place in the array.
    EXPECT_EQ(m_battle.vardanSlots[1].unit, m_battle.activeParty[0]);
    EXPECT_EQ(m_battle.vardanSlots[1].index, 1) << "renumbered by place";
}

TEST_F(VardanSlots, AUnitWithoutPartnerHasAnEmptySlot) {
    crew(2, 0, false);
    // The slot itself exists but has neither partner nor unit, so callers of getCurrentPartner
    // have to be ready for null.
    EXPECT_EQ(m_battle.vardanSlots[0].partner, nullptr);
    EXPECT_EQ(m_battle.vardanSlots[0].unit, nullptr);
    EXPECT_EQ(m_battle.getCurrentPartner(true), nullptr);
}

TEST_F(VardanSlots, LeavingThePreviewPageMoreOftenThanEnteringStillAsksForTheUndo) {
    UIItem_BtlPressCmd press;
    press.page = 2;
    m_battle.pressCmd = &press;
    // The depth counts how often the preview page was entered, and the request asks for a refresh.
    // Entering and leaving both raise the request, which is why it is cleared by hand in between.
    m_battle.countPartnerPreview(true);
    EXPECT_EQ(m_battle.partnerPreviewDepth, 1);
    EXPECT_EQ(m_battle.partnerPreviewRequest, 1);
    m_battle.partnerPreviewRequest = 0;
    m_battle.countPartnerPreview(false);
    // The second leave has no matching entry. The depth stops at 0, where an unsigned counter
    // going below would read as a very large one, and the request is still raised.
    m_battle.countPartnerPreview(false);
    EXPECT_EQ(m_battle.partnerPreviewDepth, 0) << "no wrap below 0";
    EXPECT_EQ(m_battle.partnerPreviewRequest, 1);
    press.page = 1;
    m_battle.countPartnerPreview(true);
    EXPECT_EQ(m_battle.partnerPreviewDepth, 0) << "only page 2 counts";
    m_battle.pressCmd = nullptr;
}

TEST_F(VardanSlots, TheEnemyOrderKeepsSevenInSideOrderAndPicksTheSecondOfThree) {
    struct Case {
        std::uint32_t enemies;
        std::uint32_t kept;
        std::uint32_t pick;
    };
    for (const Case& c : {Case{2, 2, 0}, Case{3, 3, 1}, Case{9, 7, 1}}) {
        // The fighters of the case before are released, or they would be counted among the enemies
        // of this one.
        m_battle.releaseChars();
        std::vector<BattleCharWork*> made;
        for (std::uint32_t n = 0; n < c.enemies; ++n) {
            made.push_back(fighter(static_cast<std::uint16_t>(100 + n), 10, true, false));
            // The side order falls as the fighters are made, from 20 down, so the sorted order is
            // the reverse of their creation.
            made.back()->sideOrder = static_cast<std::uint8_t>(20 - n);
        }
        EXPECT_EQ(m_battle.buildEnemyOrder(true), c.kept) << c.enemies;
        EXPECT_EQ(m_battle.defaultTargetIndex, c.pick) << c.enemies;
        // The first seven of chars, reversed by their side order.
        EXPECT_EQ(m_battle.enemyOrder[0], made[c.kept - 1]) << c.enemies;
        // With nine enemies the first seven made are kept and sorted, so made[6] comes first. The
        // default index 1 then leads to made[5]. With two enemies the index is 0 and leads to
        // made[1].
        EXPECT_EQ(m_battle.getDefaultTarget(), made[c.kept - 1 - c.pick]) << c.enemies;
    }
    // Nine enemies are left from the last case. One falls and eight still stand, so the list is
    // full at seven again.
    m_battle.chars[0]->status.hp = 0;
    EXPECT_EQ(m_battle.buildEnemyOrder(false), 7u) << "a fallen one makes room for the eighth";
}

TEST_F(VardanSlots, AFallenUnitsPartnerHandsItsIconsToTheNextStandingOne) {
    crew(2, 0);
    for (BattleCharWork* partner : m_partners) {
        onBar(partner);
    }
    (void)fighter(100, 10, true, false);
    (void)m_battle.getCurrentPartner(true);
    // The index is settled on slot 0 before the unit falls, so that the move to slot 1 below is
    // caused by the fall.
    ASSERT_EQ(m_battle.vardanSlotIndex, 0u);
    BattleCharWork* first = m_battle.activeParty[0];
    first->status.hp = 0;
    // The call rebuilds the enemy order and returns its count, which is 1 for the single enemy
    // made above. It also moves the current slot on and hands over the fallen side's icons.
    EXPECT_EQ(m_battle.onVardanDown(first), 1u) << "the enemy order's count";
    EXPECT_EQ(m_battle.vardanSlotIndex, 1u);
    EXPECT_EQ(main(m_partners[0]), nullptr) << "its main icon went over";
    ASSERT_NE(main(m_partners[1]), nullptr);
    // The last front unit falls with no reserve: its partner leaves the bar.
    ASSERT_GE(m_bar->getDelay(m_partners[1], false), 0);
    ASSERT_NE(m_partners[1]->aiWork, nullptr);
    // A charge is set by hand so that it can be seen to go. A partner taken off the bar, shown by
    // a delay of -1, must not keep a charge time from its last action.
    m_partners[1]->aiWork->chargeAt = 40;
    m_battle.activeParty[1]->status.hp = 0;
    (void)m_battle.onVardanDown(m_battle.activeParty[1]);
    EXPECT_EQ(m_bar->getDelay(m_partners[1], false), -1);
    EXPECT_EQ(m_partners[1]->aiWork->chargeAt, 0) << "no charge kept off the bar";
    // Only units count, and only in giant-robot battles.
    EXPECT_EQ(m_battle.onVardanDown(m_partners[0]), 0u);
    m_battle.isVardan = 0;
    EXPECT_EQ(m_battle.onVardanDown(first), 0u);
}

TEST_F(VardanSlots, AReserveUnitWithAPartnerTakesOverWhenTheFrontFalls) {
    crew(1, 1);
    onBar(m_partners[0]);
    m_battle.activeParty[0]->status.hp = 0;
    (void)m_battle.onVardanDown(m_battle.activeParty[0]);
    // The fallen unit is the only one in front, but the reserve unit has a partner. The battle
    // notes the take-over, and the partner keeps its place on the bar instead of being removed.
    EXPECT_EQ(m_battle.reserveTakeOver, 1);
    EXPECT_GE(m_bar->getDelay(m_partners[0], false), 0) << "the partner stays on the bar";
}

TEST_F(VardanSlots, ThePartnerDisplaysShowThePilotAndTheCurrentPartner) {
    crew(2, 0);
    // The portraits borrow the field's characters and draw into the
    // application's targets.
    ASSERT_EQ(m_app.createPostProcessTargets(), Zizuz::ZE_RESULT_NO_ERROR);
    FieldMap field(0, &m_app);
    m_app.m_currentScene = &field;
    for (const std::uint16_t id : {0, 20, 21}) {
        ASSERT_NE(field.addCharacter(id), nullptr);
    }
    // A name table is made just when none is there, and ownNames remembers it, so that the end
    // deletes what was made here and leaves a table of others alone.
    const bool ownNames = m_app.getTables().name == nullptr;
    if (ownNames) {
        m_app.getTables().name = new NameTable();
    }
    {
        // The displays live in an inner block, so they are destroyed while the field, its
        // characters and the render targets they draw with still exist.
        BattleVardanPartnerChar displayA;
        BattleVardanPartnerChar displayB;
        BattleAssistChar assist;
        m_battle.vardanPartnerA = &displayA;
        m_battle.vardanPartnerB = &displayB;
        m_battle.assistChar = &assist;
        BattleCharWork* pilot = fighter(0, 10, false, false);
        (void)m_battle.vardanCrew.pilots.reset();
        (void)m_battle.vardanCrew.pilots.pushBack(pilot);
        struct Case {
            bool flag;
            std::uint16_t layout;
        };
        // The case without the flag has to come first, because setFlag stays in force until the
        // reset after the loop.
        for (const Case& c : {Case{false, 2}, Case{true, 3}}) {
            if (c.flag) {
                m_app.setFlag(1264);
            }
            m_battle.showLeadPilot();
            EXPECT_TRUE(displayA.isShowingChar(0));
            EXPECT_EQ(displayA.renderChar, pilot->chara) << "the pilot's own model";
            EXPECT_EQ(displayA.layout, c.layout) << "pilot 0 with flag 1264: " << c.flag;
            EXPECT_FLOAT_EQ(displayA.yaw, -30.0f);
            EXPECT_FLOAT_EQ(displayA.scale, 0.93f);
        }
        m_app.resetFlag(1264);
        m_battle.showCurrentPartner();
        EXPECT_TRUE(displayB.isShowingChar(20));
        EXPECT_EQ(displayB.layout, 0);
        EXPECT_FLOAT_EQ(displayB.yaw, -35.0f);
        EXPECT_FLOAT_EQ(displayB.scale, 1.08f);
        EXPECT_EQ(displayB.renderChar, m_partners[0]->chara);
        // The scripts start a display by its character and send one away.
        displayB.hide();
        // The display is found by the character it shows: 20 belongs to the partner's display,
        // which slides in, while the pilot's display keeps its state 0.
        m_battle.triggerAssistDisplay(20);
        EXPECT_EQ(displayB.state, BattleAssistChar::kSlideIn);
        EXPECT_FALSE(displayB.isHiddenInTree());
        EXPECT_EQ(displayA.state, 0);
        m_battle.dismissPartnerDisplay();
        EXPECT_EQ(displayA.state, BattleAssistChar::kDim) << "off page 2 the pilot's display goes";
        m_battle.showAssistChar(4, 21, 10.0f, 1.0f, 2.0f, 0.5f);
        EXPECT_TRUE(assist.isShowingChar(21));
        EXPECT_EQ(assist.layout, 0) << "layout 4 is 0";
        EXPECT_FLOAT_EQ(assist.yaw, 10.0f);
        // The id 0xFFFF leaves the display as it was, so character 21 is still shown from the call
        // before.
        m_battle.showAssistChar(4, 0xFFFF, 10.0f, 1.0f, 2.0f, 0.5f);
        EXPECT_TRUE(assist.isShowingChar(21)) << "-1 shows no one";
        // The battle outlives the three local displays, so its pointers to them are cleared before
        // the block ends.
        m_battle.vardanPartnerA = m_battle.vardanPartnerB = nullptr;
        m_battle.assistChar = nullptr;
    }
    if (ownNames) {
        delete m_app.getTables().name;
        m_app.getTables().name = nullptr;
    }
    // The field is a local object as well, so the application must not keep it as the current
    // scene.
    m_app.m_currentScene = nullptr;
    EXPECT_EQ(m_app.releasePostProcessTargets(), Zizuz::ZE_RESULT_NO_ERROR);
}

TEST_F(VardanSlots, ADisplayIsNotMadeForACharacterWithoutAModelId) {
    crew(1, 0);
    BattleVardanPartnerChar displayA;
    m_battle.vardanPartnerA = &displayA;
    // This pilot is built bare, without a model or an id, and put straight into the crew list. The
    // display must then stay untouched, without a character to render or a strip.
    BattleCharWork pilot(&m_battle);
    (void)m_battle.vardanCrew.pilots.pushBack(&pilot);
    m_battle.showLeadPilot();
    EXPECT_EQ(displayA.renderChar, nullptr);
    EXPECT_EQ(displayA.strip, nullptr);
    (void)m_battle.vardanCrew.pilots.reset();
    m_battle.vardanPartnerA = nullptr;
}

TEST_F(VardanSlots, TheUnitPilotsRestoreRevivesThePartnersAndGivesTheIconsToTheCurrentOne) {
    crew(2, 0);
    // A partner of the game's list whose unit is not in this battle.
    m_app.join_vardan_party(4, 22);
    BattleCharWork* outsider = fighter(22, 10, false, false);
    // Unit 2603 belongs to pilot 4 and was never made in this battle, so this partner's owner id
    // leads nowhere and the restore has to set it to -1.
    outsider->ownerId = 2603;
    // The second partner's icons stand first on the bar.
    onBar(m_partners[1]);
    onBar(m_partners[0]);
    // Both partners are down in the game's saved records, one with its unit in the battle and one
    // without. Their maximum of 70 is what the restore has to bring the HP up to.
    for (std::uint16_t id : {20, 22}) {
        KX3App::CharacterStatus* saved = m_app.getCharacterStatus(id);
        saved->maxHp = 70;
        saved->hp = 0;
    }
    m_battle.restoreUnitPilots();
    EXPECT_EQ(m_app.getCharacterStatus(20)->hp, 70);
    EXPECT_EQ(m_app.getCharacterStatus(22)->hp, 70) << "an unassigned partner too";
    EXPECT_EQ(outsider->ownerId, -1);
    EXPECT_EQ(m_partners[0]->ownerId, 2600) << "an assigned one keeps its unit";
    // Partner 21 went on the bar first and held the first linked icon, but slot 0 makes partner 20
    // the current one. The icon goes over to it, and 21 is left without a main icon.
    EXPECT_EQ(main(m_partners[1]), nullptr);
    ASSERT_NE(main(m_partners[0]), nullptr);
    EXPECT_EQ(m_bar->icons->strip[0]->actor, m_partners[0]) << "the first linked icon is the current partner's now";
}

TEST_F(VardanSlots, TheDropWindowOpensOnlyWithDropsPending) {
    BattleResultManager result;
    m_battle.resultManager = &result;
    // The first pair of calls runs without any drop and must change nothing. The same pair after
    // one drop opens the window and marks entry 15, with entry 14 as the neighbour that stays
    // unmarked.
    m_battle.showDropWindow();
    m_battle.flagDropResult();
    EXPECT_EQ(result.itemWindowOpen, 0);
    EXPECT_FALSE(result.isItemEntryMarked(15));
    (void)m_battle.pendingDrops.pushBack(40);
    m_battle.showDropWindow();
    m_battle.flagDropResult();
    EXPECT_EQ(result.itemWindowOpen, 1);
    EXPECT_TRUE(result.isItemEntryMarked(15));
    EXPECT_FALSE(result.isItemEntryMarked(14));
    m_battle.resultManager = nullptr;
}

}  // namespace
