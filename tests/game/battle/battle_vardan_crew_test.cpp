// The crew of a giant-robot battle on a real field: pilots and partners made
// as battle characters from their status rows (linked to their units, kept
// out of the count, the partner row's crafts), the units' status and names
// from their pilots, missing rows and the placeholder partner, the crew's
// own data given back after the battle, and the places every character
// keeps around an in-battle scene.
#include <gtest/gtest.h>

#include <cstring>

#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/battle_marker_mgr.h"
#include "game/battle/hud/battle_vardan_partner_char.h"
#include "game/battle/hud/ui_item_btl_press_cmd.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/field/field_map.h"
#include "tests/game/battle/battle_fighter.h"
#include "tests/game/battle/battle_fixture.h"

namespace {

using BattleTest::N;
using BattleTest::partyRow;

// Fixture for the crew tests. A test enters pilots and partners in the game's giant-robot party
// with join_vardan_party, brings the robots in through unit(), and then calls the battle's set-up
// steps itself. Pilots and partners are not in the party lists at first, so the tests look them up
// with findBattleChar.
class VardanCrew : public BattleTest::BattleOnField {
protected:
    void writeFiles() override {
        // Characters 3 and 23 have no row here although the character data below knows them. The
        // test of missing rows depends on that gap, so a row added for either of them would break
        // it.
        m_partyRows = {partyRow(0, "pilot_a", "C_CHR000"),   partyRow(2, "pilot_b", "C_CHR002"),
                       partyRow(20, "partner_a", "C_CHR020"), partyRow(21, "partner_b", "C_CHR021"),
                       partyRow(122, "stand_in", "C_CHR122"), partyRow(2600, "unit_a", "C_ROB000"),
                       partyRow(2601, "unit_b", "C_ROB001"),  partyRow(2602, "unit_c", "C_ROB002")};
        // These three names are the expected texts of the display name checks. Pilot 2, the
        // partner 21 and the units 2601 and 2602 get no row, so no test can compare their names.
        m_nameRows = {nameRow(0, "Ada", "C_CHR000"), nameRow(20, "Bex", "C_CHR020"),
                      nameRow(2600, "Ironclad", "C_ROB000")};
        std::vector<TblTool::Row> chrData;
        for (const N id : {0, 2, 3, 20, 21, 23, 122}) {
            chrData.push_back(TblTool::schemaRow("CharData", {{"id", id}, {"order", id}}));
        }
        // The unit is found from the pilot through these rows: pilot 0 flies 2600, pilot 2 flies
        // 2601 and pilot 3 flies 2602. A test that joins pilot 2 must therefore spawn unit 2601
        // for the link to have something to point at.
        for (const auto& [pilot, unit] : {std::pair<N, N>{0, 2600}, {2, 2601}, {3, 2602}}) {
            chrData.push_back(TblTool::schemaRow("VardanPilotData", {{"pilotId", pilot}, {"robotId", unit}}));
        }
        // The row of partner 20 holds one usable craft, 700, and the empty mark 0xFFFF, so exactly
        // one craft is expected from it. Partner 21 has no such row and must come out with none.
        chrData.push_back(TblTool::schemaRow("VardanPartnerData", {{"value0", N{20}}, {"value1", N{700}},
                                                                   {"value2", N{0xFFFF}}}));
        // The member rows are filled before the base writes its files, and the character data
        // follows after it, so nothing the base writes can replace this t_chrdata.
        BattleOnField::writeFiles();
        writeTable("t_chrdata", chrData);
    }
    void SetUp() override {
        BattleOnField::SetUp();
        // A fatal assertion inside the base set-up only leaves that function, not this one.
        // Without this check the lines below would go on with a battle that may not exist.
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_NE(m_app.getTables().charData, nullptr) << "the game's character table, of the rows written";
        // Maximum 90 and current 60 are kept apart on purpose: a 90 read later as current HP can
        // only come from a refill, and a 90 read as maximum HP in a crew member comes from this
        // saved record.
        for (std::uint16_t id : {0, 2, 20, 21}) {
            KX3App::CharacterStatus* status = m_app.getCharacterStatus(id);
            status->maxHp = 90;
            status->hp = 60;
        }
        // The giant-robot mark is set by hand after the set-up, so the tests build units and crew
        // step by step. The encounter test further down takes the other way and lets the set-up
        // decide from the encounter's id.
        m_battle->setupBattle(0, 0);
        m_battle->setVardanBattle(true);
    }
    // A unit in the front line, as the party set-up makes it.
    BattleCharWork* unit(std::uint16_t id) {
        BattleCharWork* made = m_battle->spawnPartyChar(id, true);
        // EXPECT is used because ASSERT can only stand in a function returning void. The null is
        // handed on, and the callers stop on it with their own ASSERT.
        EXPECT_NE(made, nullptr) << id;
        if (made != nullptr) {
            // The mark and the two lists are all that is done here. The unit's status still has to
            // come from setupVardanUnit, which the tests that read unit status call themselves.
            made->stateFlags |= BattleCharWork::kVardanUnit;
            (void)m_battle->partyChars.append(made);
            (void)m_battle->activeParty.append(made);
        }
        return made;
    }
};

TEST_F(VardanCrew, PilotsAndPartnersJoinLinkedToTheirUnitsAndOutOfTheCount) {
    // The first id is the pilot and the second the partner. The units are not named here, since
    // the pilot rows lead from 0 to 2600 and from 2 to 2601.
    m_app.join_vardan_party(0, 20);
    m_app.join_vardan_party(2, 21);
    // The saved record is emptied before the pilots are made, so the set-up has to raise it from 0
    // to the maximum of 90. The other pilot keeps its 60.
    m_app.getCharacterStatus(2)->hp = 0;
    BattleCharWork* first = unit(2600);
    ASSERT_NE(unit(2601), nullptr);
    m_battle->setupVardanPilots();
    m_battle->setupVardanPartners();
    BattleCharWork* pilot = m_battle->findBattleChar(0);
    ASSERT_NE(pilot, nullptr);
    // The owner is held as a character id, not as a pointer. Pilot 0 has robot 2600 in its row,
    // and getOwnerEntry below turns that id back into the entry spawned by unit().
    EXPECT_EQ(pilot->ownerId, 2600);
    EXPECT_NE(pilot->stateFlags & BattleCharWork::kLinkedProxy, 0u);
    EXPECT_TRUE(m_battle->findCharInLists(pilot, true, true, true)) << "a pilot never counts";
    EXPECT_STREQ(pilot->chara->getDisplayName(), "Ada");
    EXPECT_EQ(pilot->getOwnerEntry(), first) << "its status is its unit's";
    EXPECT_EQ(m_app.getCharacterStatus(2)->hp, 90) << "a pilot at 0 HP comes back at its maximum";
    BattleCharWork* partner = m_battle->findBattleChar(20);
    ASSERT_NE(partner, nullptr);
    EXPECT_NE(partner->workFlags & BattleCharWork::kVardanPartner, 0u);
    // This one is an ASSERT because the next line indexes the list, which must not be read when it
    // is empty.
    ASSERT_EQ(partner->sCraftIds.count(), 1u) << "the partner row's crafts, 0xFFFF left out";
    EXPECT_EQ(partner->sCraftIds[0], 700);
    EXPECT_EQ(partner->status.maxHp, 90) << "its own saved status";
    ASSERT_NE(m_battle->findBattleChar(21), nullptr);
    EXPECT_EQ(m_battle->findBattleChar(21)->sCraftIds.count(), 0u) << "no partner row";
    // The id 0xFFFF stands for nobody, so no character is made and null comes back. For an id
    // already in the battle the existing entry is returned instead of a second one, which keeps
    // ids unique for findBattleChar.
    EXPECT_EQ(m_battle->addVardanCrewChar(0xFFFF), nullptr);
    EXPECT_EQ(m_battle->addVardanCrewChar(2600), first) << "a party member is taken as it is";
    // The pose of a crew character: reset, hidden and at rest.
    EXPECT_NE(pilot->stateFlags & 0x830u, 0u);
    EXPECT_TRUE(pilot->chara->hasFlags(CharWork::kFlagHidden));
}

TEST_F(VardanCrew, AUnitTakesItsStatusFromItsPilotAndItsNameFromTheNameTable) {
    // With 0xFFFF as the partner the pilot joins alone. The unit's status needs the pilot and no
    // partner.
    m_app.join_vardan_party(0, 0xFFFF);
    BattleCharWork* made = unit(2600);
    ASSERT_NE(made, nullptr);
    m_battle->setupVardanUnit(made);
    KX3App::CharacterStatus expected;
    // The expected values come from the application's own calculation for pilot 0, so this checks
    // that the status reaches the unit and does not repeat the formula. The maximum EP of 1000 is
    // compared as a plain number, apart from that calculation.
    m_app.getVardanUnitStatus(&expected, 0);
    EXPECT_EQ(made->status.maxHp, expected.maxHp);
    EXPECT_EQ(made->status.spd, expected.spd);
    EXPECT_EQ(made->status.maxEp, 1000);
    // The name is kept in two places, on the model and in the battle's status row, and both have
    // to hold the text from the name table.
    EXPECT_STREQ(made->chara->getDisplayName(), "Ironclad");
    EXPECT_STREQ(made->statusRow.text3.c_str(), "Ironclad");
}

TEST_F(VardanCrew, CrewWithoutAStatusRowIsLeftOutWithItsLineAndThePlaceholderHasNoRecord) {
    // Pilot 3 and partner 23 are both in the character data but have no status row, so this record
    // fails on both its members. The second record is sound and shows that the failure stays with
    // the first.
    m_app.join_vardan_party(3, 23);
    m_app.join_vardan_party(2, 122);
    ASSERT_NE(unit(2602), nullptr);
    ASSERT_NE(unit(2601), nullptr);
    m_battle->setupVardanPilots();
    m_battle->setupVardanPartners();
    // The lost crew members are reported at log level 6 with their ids, one line for the pilot and
    // one for the partner. The text searched for is just the id part, so the rest of the line may
    // change.
    EXPECT_TRUE(m_sink.contains(6, "(chrId:3)"));
    EXPECT_TRUE(m_sink.contains(6, "(chrId:23)"));
    EXPECT_EQ(m_battle->findBattleChar(3), nullptr);
    EXPECT_EQ(m_battle->findBattleChar(23), nullptr);
    ASSERT_NE(m_battle->findBattleChar(2), nullptr) << "the battle goes on with the others";
    BattleCharWork* standIn = m_battle->findBattleChar(122);
    ASSERT_NE(standIn, nullptr);
    // The placeholder 122 is made as a character but does not get the mark that makes a partner
    // read its unit's status.
    EXPECT_EQ(standIn->stateFlags & BattleCharWork::kLinkedProxy, 0u);
    // The crew lists are built after the characters exist. Pilot 3 is still in the game's party
    // list but has no battle character, so the collected list holds one pilot out of two.
    m_battle->vardanCrew.build(*m_battle, m_app);
    Zizuz::PArray<BattleCharWork*> pilots;
    m_battle->vardanCrew.collectPilots(m_app, pilots);
    ASSERT_EQ(pilots.count(), 1u);
    EXPECT_EQ(pilots[0]->getCharId(), 2);
}

TEST_F(VardanCrew, AfterTheBattleTheCrewHasItsOwnDataBack) {
    m_app.join_vardan_party(0, 20);
    ASSERT_NE(unit(2600), nullptr);
    m_battle->setupVardanPilots();
    m_battle->setupVardanPartners();
    m_battle->vardanCrew.build(*m_battle, m_app);
    BattleCharWork* partner = m_battle->findBattleChar(20);
    BattleCharWork* pilot = m_battle->findBattleChar(0);
    ASSERT_NE(partner, nullptr);
    ASSERT_NE(pilot, nullptr);
    // The value 5 is unlike the saved 90, so it shows whether the restore has run: 5 remains after
    // a call that did nothing, 90 appears after one that worked.
    partner->status.maxHp = 5;
    pilot->status.maxHp = 5;
    // The same restore is called twice, first with the battle's mark off and then on, so the mark
    // is the one thing that differs between no effect and full effect.
    m_battle->setVardanBattle(false);
    m_battle->restoreVardanCrew();
    EXPECT_EQ(partner->status.maxHp, 5) << "nothing outside a giant-robot battle";
    m_battle->setVardanBattle(true);
    m_battle->restoreVardanCrew();
    EXPECT_EQ(partner->status.maxHp, 90);
    EXPECT_EQ(pilot->status.maxHp, 90);
    EXPECT_EQ(partner->stateFlags & BattleCharWork::kLinkedProxy, 0u) << "a partner reads its own status again";
    // The restore treats the two kinds of crew differently. The partner loses the link mark and
    // its borrowed crafts, while the pilot gets its own status back and still stays linked.
    EXPECT_NE(pilot->stateFlags & BattleCharWork::kLinkedProxy, 0u);
    EXPECT_EQ(partner->sCraftIds.count(), 0u) << "the partner row's crafts are gone";
}

TEST_F(VardanCrew, TheWriteBackKeepsThePilotsOwnRecordsAndClearsTheUnitsSubstituteMark) {
    m_app.join_vardan_party(0, 20);
    m_app.join_vardan_party(2, 0xFFFF);
    BattleCharWork* robot = unit(2600);
    BattleCharWork* keeping = unit(2601);
    // Character 21 does not go through unit(), because it must stand in the front line without the
    // unit mark. It is added to the same two lists by hand below.
    BattleCharWork* standIn = m_battle->spawnPartyChar(21, true);
    ASSERT_NE(robot, nullptr);
    ASSERT_NE(keeping, nullptr);
    ASSERT_NE(standIn, nullptr);
    // A character fighting in person, not in a robot.
    standIn->stateFlags &= ~BattleCharWork::kVardanUnit;
    (void)m_battle->partyChars.append(standIn);
    (void)m_battle->activeParty.append(standIn);
    // Work flag 0x8 is put on one of the two robots before the write-back, so that the pair shows
    // both outcomes: 2600 loses its substitute mark and 2601 keeps it.
    keeping->workFlags |= 0x8;
    m_battle->setupVardanUnit(robot);
    m_battle->setupVardanUnit(keeping);
    m_battle->vardanCrew.build(*m_battle, m_app);
    // The crew's unit list takes in all three front-line fighters, including 21 without the unit
    // mark. The write-back therefore has to tell robots from characters fighting as themselves.
    ASSERT_EQ(m_battle->vardanCrew.units.count(), 3u);
    // The mark is set on all three by force. Whatever is missing from it after the write-back was
    // cleared there and not simply absent before.
    for (BattleCharWork* c : m_battle->vardanCrew.units) {
        c->stateFlags |= BattleCharWork::kLinkedProxy;
    }
    robot->status.hp = 7;
    standIn->status.hp = 33;
    standIn->status.maxHp = 95;
    // Both records are copied by value before the write-back, since the pointers lead to the live
    // data that the call could change.
    const KX3App::CharacterStatus pilotBefore = *m_app.getCharacterStatus(0);
    const KX3App::CharacterStatus secondBefore = *m_app.getCharacterStatus(2);
    // This guards the comparison that follows. If the robot and its pilot had equal values, an
    // unwanted write could leave the pilot's record looking untouched.
    ASSERT_NE(robot->status.maxHp, pilotBefore.maxHp) << "the robot's status is not its pilot's";

    m_battle->writeBack(&m_app);
    // The whole record is compared byte by byte, so a change in any field counts and not just one
    // in HP.
    EXPECT_EQ(std::memcmp(m_app.getCharacterStatus(0), &pilotBefore, sizeof pilotBefore), 0)
        << "a robot's scaled status never lands in its pilot's record";
    EXPECT_EQ(std::memcmp(m_app.getCharacterStatus(2), &secondBefore, sizeof secondBefore), 0);
    EXPECT_EQ(robot->stateFlags & BattleCharWork::kLinkedProxy, 0u);
    EXPECT_NE(keeping->stateFlags & BattleCharWork::kLinkedProxy, 0u) << "work flag 0x8 leaves the unit alone";
    EXPECT_EQ(m_app.getCharacterStatus(21)->hp, 33) << "a fighter standing in as itself writes its own record";
    EXPECT_EQ(m_app.getCharacterStatus(21)->maxHp, 95);
    EXPECT_EQ(standIn->stateFlags & BattleCharWork::kLinkedProxy, 0u);
}

TEST_F(VardanCrew, TheResultFlowsSmallOperationsOnTheCrewAndRecords) {
    m_app.join_vardan_party(0, 0xFFFF);
    ASSERT_NE(unit(2600), nullptr);
    m_battle->setupVardanPilots();
    BattleCharWork* pilot = m_battle->findBattleChar(0);
    ASSERT_NE(pilot, nullptr);
    // The pose bits and the hidden flag are taken off first, because the pilots' set-up has
    // already put them on and the reset would otherwise have nothing to show.
    pilot->stateFlags &= ~0x830u;
    pilot->chara->clearFlags(CharWork::kFlagHidden, true);
    m_battle->resetPilotPoses();
    // The mask 0x830 is made of 0x800, 0x20 and 0x10, and comparing with the full mask demands all
    // three. The earlier test of the set-up asks for no more than one of them.
    EXPECT_EQ(pilot->stateFlags & 0x830u, 0x830u);
    EXPECT_TRUE(pilot->chara->hasFlags(CharWork::kFlagHidden));
    // The records the battle carried go back into the game data.
    (void)m_app.getBattleCarriedRecords().pushBack(9);
    for (std::uint8_t byte : {1, 2, 3}) {
        (void)m_battle->carriedRecords.pushBack(byte);
    }
    // The game data starts with a single 9 and the battle carries 1, 2 and 3. A count of 3 with 1
    // in front proves that the old content is replaced, since appending would give 4 with 9 in
    // front.
    m_battle->returnCarriedRecords();
    const Zizuz::PArray<std::uint8_t>& back = m_app.getBattleCarriedRecords();
    ASSERT_EQ(back.count(), 3u);
    EXPECT_EQ(back[0], 1);
    EXPECT_EQ(back[2], 3);
}

TEST_F(VardanCrew, AGiantRobotEncounterSetsUpTheUnitsAndTheirCrew) {
    m_app.join_vardan_party(0, 20);
    m_app.join_vardan_party(2, 0xFFFF);
    // The two ids go into the first two encounter entries, and 0 means that the entry stays empty.
    // The last field is whether the set-up must choose a giant-robot battle.
    struct Case {
        std::uint16_t first;
        std::uint16_t second;
        bool robots;
    };
    // The ids 1000 and 1099 are the ends of the range, 999 and 1100 the nearest ones outside it.
    // The case of 999 followed by 1000 shows that a matching second entry does not count, and 1099
    // followed by 5 that an ordinary second one does no harm.
    for (const Case& c : {Case{999, 0, false}, Case{1100, 0, false}, Case{999, 1000, false}, Case{1000, 0, true},
                          Case{1099, 5, true}}) {
        // The entries are wiped for each case, or the second id of one case would still be there
        // in the next, which may leave that entry empty.
        for (FieldMap::EncounterSet& set : m_field->m_encounterSets) {
            set = FieldMap::EncounterSet();
        }
        for (std::uint32_t n = 0; n < 2; ++n) {
            const std::uint16_t id = n == 0 ? c.first : c.second;
            if (id != 0) {
                // The id is copied as raw bytes to offset 40 of the entry's header, where the
                // set-up reads it. The monster name and the count of 1 make the entry a filled
                // one.
                std::memcpy(m_field->m_encounterSets[n].header + 40, &id, sizeof id);
                std::strcpy(m_field->m_encounterSets[n].monsters[0], "mons_plain");
                m_field->m_encounterSets[n].monsterCount = 1;
            }
        }
        // The running battle is ended before the next set-up, also on the first round, where the
        // fixture has already started one and marked it as a giant-robot battle by hand.
        m_battle->finishBattle();
        m_battle->setupBattle(0, 0);
        EXPECT_EQ(m_battle->battleId, c.first) << "the first entry's id";
        // This has to be fatal because the result decides which half of the loop's checks applies.
        // An ordinary battle has no crew to look at and leaves by the continue below.
        ASSERT_EQ(m_battle->isVardanBattle(), c.robots) << c.first << " " << c.second;
        if (!c.robots) {
            EXPECT_TRUE(m_battle->activeParty.empty()) << "an ordinary battle's party comes with its set-up";
            continue;
        }
        // Two records were joined, so two units are expected, in the order of the records: pilot 0
        // came first and its unit 2600 stands at index 0.
        ASSERT_EQ(m_battle->activeParty.count(), 2u) << "the crew rows' units";
        BattleCharWork* unit = m_battle->activeParty[0];
        EXPECT_EQ(unit->getModelId(), 2600);
        EXPECT_NE(unit->stateFlags & BattleCharWork::kVardanUnit, 0u);
        EXPECT_STREQ(unit->statusRow.text3.c_str(), "Ironclad") << "its battle name from the name table";
        ASSERT_NE(m_battle->findBattleChar(0), nullptr) << "the pilot";
        EXPECT_EQ(m_battle->findBattleChar(0)->ownerId, 2600);
        BattleCharWork* partner = m_battle->findBattleChar(20);
        ASSERT_NE(partner, nullptr);
        // The partner stands among the party characters without being a unit, so the result's list
        // has to come from the crew's units. That is why it is checked below that the partner is
        // not shown there.
        EXPECT_TRUE(m_battle->partyChars.contains(partner)) << "the current partner joins the party characters";
        EXPECT_EQ(m_battle->getCurrentPartner(false), partner);
        ASSERT_EQ(m_battle->vardanRows.count(), 2u);
        EXPECT_EQ(m_battle->vardanRows[0].partner, 20);
        ASSERT_EQ(m_battle->vardanCrew.pilots.count(), 2u);
        ASSERT_NE(m_battle->vardanPartnerA, nullptr);
        EXPECT_TRUE(m_battle->vardanPartnerA->isShowingChar(0)) << "the lead pilot's display";
        EXPECT_TRUE(m_battle->vardanPartnerB->isShowingChar(20)) << "the current partner's display";
        // Character 21 has a status row and could be made, but no record names it, so the set-up
        // must not bring it in.
        EXPECT_EQ(m_battle->findBattleChar(21), nullptr) << "only partners of the crew rows";
        ASSERT_NE(m_battle->resultManager, nullptr);
        const BattleCharList& shown = m_battle->resultManager->resultChars;
        ASSERT_EQ(shown.count(), m_battle->vardanCrew.units.count()) << "the result shows the units";
        EXPECT_EQ(shown[0], m_battle->vardanCrew.units[0]);
        EXPECT_FALSE(shown.contains(partner));
    }
    // The last case is a giant-robot battle, so this end is tested with units, pilots and partner
    // all present.
    m_battle->finishBattle();
    EXPECT_TRUE(m_battle->chars.empty()) << "the end takes the crew down with the units";
    EXPECT_FALSE(m_battle->isVardanBattle());
}

// ---- Places around an in-battle scene ----

class ScenePositions : public BattleTest::BattleOnField {};

TEST_F(ScenePositions, EveryoneComesBackToTheKeptPlaceAndFacing) {
    m_battle->setupBattle(0, 0);
    CharWork* model = fieldCharacter(7, 3.0f);
    ASSERT_NE(model, nullptr);
    model->setPosition(Zizuz::Math::Vector3(3.0f, 0.0f, 1.0f));
    BattleCharWork* c = BattleTest::joinBattle(*m_battle, *model);
    ASSERT_NE(c, nullptr);
    // The facing of 0.5 is set before the positions are stored, as this is the value the restore
    // has to bring back after the scene has turned the character to 2.0.
    c->setDirection(0.5f, true);
    c->setIconMarksVisible(true);
    // A nonzero marker state and visible icon marks are prepared so that the store has something
    // to clear and to hide.
    m_battle->markerState[2] = 7;
    m_battle->storeCharPositions(true);
    EXPECT_EQ(m_battle->markerState[2], 0u) << "the markers are cleared";
    EXPECT_FALSE(c->iconMarks.visible);
    // The scene moves and turns the character.
    model->setPosition(Zizuz::Math::Vector3(-4.0f, 0.0f, 6.0f));
    c->setDirection(2.0f, true);
    // The first restore brings back the marks but no positions. The kept places must survive it,
    // because the second call with the flag set still has to find x 3 and z 1.
    m_battle->restoreCharPositions(false);
    EXPECT_FLOAT_EQ(model->getPosition().getX(), -4.0f) << "without the restore flag nobody moves";
    EXPECT_TRUE(c->iconMarks.visible);
    m_battle->restoreCharPositions(true);
    EXPECT_FLOAT_EQ(model->getPosition().getX(), 3.0f);
    EXPECT_FLOAT_EQ(model->getPosition().getZ(), 1.0f);
    EXPECT_FLOAT_EQ(c->facing, 0.5f);
    // The game's second speed scale has to stand at its normal 1.0 once the restore is through.
    EXPECT_FLOAT_EQ(m_app.getSecondSpeedScale().current, 1.0f);
}

// After the scene a fighter that holds its chosen action (AI state 2) shows
// the markers over its targets again; an idle one with targets does not.
TEST_F(ScenePositions, AFighterHoldingItsActionGetsItsTargetMarkersBack) {
    m_battle->setupBattle(0, 0);
    BattleCharWork* fighters[4] = {};
    for (std::uint16_t n = 0; n < 4; ++n) {
        // The four fighters get ids 7 to 10 and stand two units apart at 0, 2, 4 and 6. The first
        // two act and the last two are their targets.
        CharWork* model = fieldCharacter(static_cast<std::uint16_t>(7 + n), static_cast<float>(2 * n));
        ASSERT_NE(model, nullptr);
        fighters[n] = BattleTest::joinBattle(*m_battle, *model);
        ASSERT_NE(fighters[n], nullptr);
    }
    BattleCharWork* holding = fighters[0];
    BattleCharWork* idle = fighters[1];
    ASSERT_TRUE(holding->aiWork != nullptr && idle->aiWork != nullptr);
    holding->aiWork->state = BattleAiWork::kStateHeld;
    // Both fighters get the same action, target kind and number of targets. The AI state is then
    // the single difference, so it alone decides whose markers return.
    for (BattleCharWork* c : {holding, idle}) {
        c->magicWork->action.id = 10;
        c->magicWork->action.targetKind() = 19;
    }
    (void)holding->magicWork->targets.append(fighters[2]);
    (void)idle->magicWork->targets.append(fighters[3]);
    m_battle->showActionMarkers(holding);
    ASSERT_EQ(m_battle->markerMgr->countMarkers(), 1u);
    m_battle->storeCharPositions(true);
    EXPECT_EQ(m_battle->markerMgr->countMarkers(), 0u) << "the scene hides them";
    // The markers come back although the flag for positions is false, so this part of the restore
    // does not depend on it.
    m_battle->restoreCharPositions(false);
    EXPECT_EQ(m_battle->markerMgr->countMarkers(), 1u);
    EXPECT_EQ(m_battle->markerMgr->countMarkers(holding), 1u) << "only the holding fighter's line";
}

TEST_F(ScenePositions, TheThreeDMenuPassPutsTheCameraBack) {
    m_battle->setupBattle(0, 0);
    KX3CameraMngr* camera = m_app.getCameraMngr();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(m_battle->pressCmd, nullptr);
    m_battle->pressCmd->show();
    // The drawing may change the camera's parameters for its own view. The two values are set to
    // recognisable numbers first and compared after each pass, so a pass that forgets to put one
    // back is named by its number.
    camera->getParam().fov = 0.9f;
    camera->getParam().distance = 12.0f;
    for (std::int32_t pass : {0, 1, 2}) {
        m_battle->drawBattleMenus3D(pass);
        EXPECT_FLOAT_EQ(camera->getParam().fov, 0.9f) << pass;
        EXPECT_FLOAT_EQ(camera->getParam().distance, 12.0f) << pass;
    }
    m_battle->pressCmd->hide();
}

}  // namespace
