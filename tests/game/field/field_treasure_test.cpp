// Look points added at run time, breakable objects, treasure boxes and the
// rewards of the field, on a running field with its application's flags.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/core/math_helpers.h"
#include "game/field/char_work.h"
#include "game/objects/object_work.h"
#include "tests/game/app/services/physics_world_fixture.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

using Zizuz::Math::Vector3;

class FieldTreasure : public FieldTest::FieldOnMaps {
protected:
    // The map is released first, while m_field can still be used; the base fixture's own teardown
    // follows.
    void TearDown() override {
        m_field->ReleaseMap();
        FieldOnMaps::TearDown();
    }
    // Places a plain box model, unturned and at unit scale. The name matters most, because the
    // break and treasure calls find the object by it.
    ObjectWork* object(const char* name, const Vector3& at) {
        const float pos[3] = {at.getX(), at.getY(), at.getZ()};
        const float rot[3] = {0.0f, 0.0f, 0.0f};
        const float scl[3] = {1.0f, 1.0f, 1.0f};
        return m_field->createMapObject("O_box", name, 0, pos, rot, scl);
    }
    // The tests expect level 0 for an overwritten look point, 1 for a wrong name or flag, and 2
    // for the trace of a restored break object.
    bool logged(std::uint32_t level, const std::string& line) { return m_sink.contains(level, line); }
    // The look point of the index, made current.
    void target(const LookPoint* look) {
        for (std::uint32_t n = 0; n < m_field->getLookPoints().count(); ++n) {
            if (m_field->getLookPoints()[n] == look) {
                // The field keeps its target as an index into the look points, so the pointer has
                // to be searched for. One that is not in the list leaves the old target in place.
                m_field->m_lookPointTarget = static_cast<std::uint16_t>(n);
            }
        }
    }
};

const float kOrigin[3] = {0.0f, 0.0f, 0.0f};
const float kMark[3] = {0.0f, 1.0f, 0.0f};

TEST_F(FieldTreasure, LookPointsOverwriteACharactersRecordOrOnlyTheFlagsOfANamedOne) {
    CharWork* five = m_field->addCharacter(5);
    ASSERT_NE(five, nullptr);
    five->setPosition(Vector3(10.0f, 0.0f, 0.0f));
    five->setRotation(Vector3(0.0f, 1.5707964f, 0.0f));
    // The offset is in the character's own space. A yaw of 90 degrees turns (0, 0, 2) into (2, 0,
    // 0), and adding the character's place at x 10 gives x 12.
    const float ahead[3] = {0.0f, 0.0f, 2.0f};
    LookPoint* first = m_field->addLookPoint("LP_talk", 3, nullptr, 5, ahead, kMark, 1.0f, 0x1 | 0x4);
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->position[0], 12.0f, 1e-5f) << "turned by the character's yaw, then moved to it";
    EXPECT_NEAR(first->position[2], 0.0f, 1e-5f);
    // Bit 0x2 was not passed in. It is added for a look point that belongs to a character; the
    // named one further down, which has no character, ends with just the flags given.
    EXPECT_EQ(first->flags, 0x1 | 0x4 | 0x2);
    m_sink.clear();
    // Only x carries the 999999 mark here; y and z are ordinary zeros, and the old position is
    // still kept.
    const float keep[3] = {999999.0f, 0.0f, 0.0f};
    LookPoint* again = m_field->addLookPoint("LP_other", 4, nullptr, 5, keep, kMark, 0.0f, 0x1);
    EXPECT_EQ(again, first) << "the character's record is overwritten";
    EXPECT_EQ(m_field->getLookPoints().count(), 1u);
    EXPECT_STREQ(first->name, "LP_other");
    EXPECT_NEAR(first->position[0], 12.0f, 1e-5f) << "a position of 999999 keeps the old one";
    EXPECT_EQ(first->radius, 1.0f) << "a radius of 0 keeps the old one";
    EXPECT_TRUE(logged(0, "addLookPoint( name=”LP_other”, chrId=5 ): 既にルックポイントを持っているキャラなため上書きしました。\n"));

    // A character id of 0xFFFF means no character, so from here on an existing record is looked up
    // by its name.
    LookPoint* named = m_field->addLookPoint("ladder", 1, "ladder", 0xFFFF, kOrigin, kMark, 1.5f, 0x1);
    // Type, position and radius all differ from the first call, yet only the flags are taken over.
    // They replace the old ones rather than being added to them: 0x1 becomes 0x20.
    LookPoint* renamed = m_field->addLookPoint("ladder", 9, "x", 0xFFFF, kMark, kMark, 3.0f, 0x20);
    EXPECT_EQ(renamed, named);
    EXPECT_EQ(named->flags, 0x20);
    EXPECT_EQ(named->type, 1) << "only the flags change";
    EXPECT_EQ(m_field->addLookPoint("Ladder", 1, nullptr, 0xFFFF, kOrigin, kMark, 1.5f, 1) == named, false)
        << "names match with case";
    // Both calls pass the same values, so nothing but the empty name can be the reason for two
    // separate records.
    LookPoint* emptyA = m_field->addLookPoint("", 1, nullptr, 0xFFFF, kOrigin, kMark, 1.5f, 1);
    LookPoint* emptyB = m_field->addLookPoint("", 1, nullptr, 0xFFFF, kOrigin, kMark, 1.5f, 1);
    EXPECT_NE(emptyA, emptyB) << "an empty name never matches";
}

TEST_F(FieldTreasure, BreakObjectsGetTheirLookPointUnlessTheyHideABox) {
    // An unknown object name is logged and goes no further. The count of one look point below,
    // after the crate and the cover, also shows that LP_x was not added.
    set_breakobject(m_field, "nothing", "LP_x", 3, 0, 6, 0, 0, 0);
    EXPECT_TRUE(logged(1, "set_breakobject()::nothing はありません。\n"));
    ObjectWork* crate = object("crate", Vector3(1.0f, 0.0f, 0.0f));
    ObjectWork* cover = object("cover", Vector3(2.0f, 0.0f, 0.0f));
    ObjectWork* lever = object("lever", Vector3(3.0f, 0.0f, 0.0f));
    // After the two names come the hits it takes (3), and further on the kind (6), the broken flag
    // (700) and the drop flag (702). The kind also becomes the type of the look point.
    set_breakobject(m_field, "crate", "LP_crate", 3, 0, 6, 700, 702, 1);
    EXPECT_EQ(crate->m_fieldBreak.hits, 3);
    EXPECT_EQ(crate->m_fieldBreak.brokenFlag, 700);
    ASSERT_NE(crate->m_lookPoint, nullptr);
    const auto* look = static_cast<const LookPoint*>(crate->m_lookPoint);
    EXPECT_EQ(look->type, 6);
    EXPECT_EQ(look->flags, 0x10);
    EXPECT_EQ(look->radius, 0.8f);
    EXPECT_TRUE(recorded("spawnBreakPieces"));
    // The crate has already recorded its pieces. Without this clear, the check on the lever at the
    // end would find the crate's step.
    m_steps.clear();
    set_breakobject(m_field, "cover", "LP_cover", 1, 0, 9998, 0, 0, 0);
    EXPECT_EQ(cover->m_lookPoint, nullptr) << "kind 9998 adds no look point";
    EXPECT_EQ(cover->m_fieldBreak.breakKind, 9998);
    EXPECT_EQ(m_field->getLookPoints().count(), 1u);
    set_breakobject(m_field, "lever", "LP_lever", 1, 0, 128, 0, 0, 0);
    EXPECT_NE(lever->m_lookPoint, nullptr);
    EXPECT_FALSE(recorded("spawnBreakPieces")) << "kind 128 spawns no pieces";
}

TEST_F(FieldTreasure, HitsBreakObjectsDropByRateAndAHiddenBoxStaysReachable) {
    ObjectWork* rock = object("rock", Vector3(0.0f, 0.0f, 0.0f));
    // A hit count of 1000 marks an object that cannot be broken. Five hits of 400 add up to 2000,
    // twice that number, and still take nothing off.
    set_breakobject(m_field, "rock", "LP_rock", 1000, 0, 6, 0, 0, 0);
    for (int hit = 0; hit < 5; ++hit) {
        EXPECT_FALSE(m_field->hitBreakObject(rock, 400, Vector3(0, 1, 0)).broke);
    }
    EXPECT_EQ(rock->m_fieldBreak.hits, 1000) << "1000 hits never go down";

    // Rates of 100 and 0 keep chance out of the results. The third case would drop by its rate,
    // but its picked flag is set already, and that holds the drop back.
    struct Case {
        const char* name;
        std::uint16_t rate;
        bool picked;
        bool drops;
    } const cases[] = {{"always", 100, false, true}, {"never", 0, false, false}, {"picked", 100, true, false}};
    // Each case has its own flags, ten apart: 800 broken, 802 dropped and 804 picked, then 810,
    // 812 and 814. A flag set by one case cannot affect the next.
    std::uint16_t flag = 800;
    for (const Case& c : cases) {
        ObjectWork* pot = object(c.name, Vector3(5.0f, 0.0f, 0.0f));
        set_breakobject(m_field, c.name, c.name, 2, 0, 6, flag, static_cast<std::uint16_t>(flag + 2), 0);
        pot->m_fieldBreak.dropRate = c.rate;
        pot->m_fieldBreak.dropCount = 1;
        pot->m_fieldBreak.pickedFlag = static_cast<std::uint16_t>(flag + 4);
        if (c.picked) {
            m_app.setFlag(static_cast<std::uint16_t>(flag + 4));
        }
        // The pot takes 2 hits. The first leaves 1 and only makes a sound; the second brings it to
        // 0, and the break, its flags and the drop all come with that call.
        const BreakHit first = m_field->hitBreakObject(pot, 1, Vector3(5, 1, 0));
        EXPECT_FALSE(first.broke) << c.name;
        EXPECT_EQ(first.sound, 13199) << c.name;
        const BreakHit second = m_field->hitBreakObject(pot, 1, Vector3(5, 1, 0));
        EXPECT_TRUE(second.broke) << c.name;
        EXPECT_TRUE(m_app.checkFlag(flag)) << c.name << ": the broken flag";
        // Bit 0x1000 is the object's own broken state, kept apart from the application's flag,
        // which outlasts the object.
        EXPECT_NE(pot->getFlags() & 0x1000u, 0u) << c.name;
        EXPECT_EQ(second.dropped, c.drops) << c.name;
        EXPECT_EQ(m_app.checkFlag(static_cast<std::uint16_t>(flag + 2)), c.drops) << c.name << ": the drop flag";
        EXPECT_EQ(m_field->hitBreakObject(pot, 0, Vector3(5, 1, 0)).sound, 0) << "a broken object makes no hit sound";
        flag = static_cast<std::uint16_t>(flag + 10);
    }

    // A box inside a breakable cover: its look point opens with the break.
    ObjectWork* box = object("box", Vector3(10.0f, 0.0f, 0.0f));
    ObjectWork* cover = object("cover", Vector3(10.2f, 0.0f, 0.0f));
    m_field->setTreasureBox("box", "TB_box", 600, 9999);
    set_breakobject(m_field, "cover", "LP_cover", 1, 0, 9998, 900, 0, 0);
    // Called once the box and its cover are both set up. The cover, of kind 9998, then shares the
    // box's look point instead of having its own, and bit 0x1 of that point is cleared while the
    // cover stands.
    m_field->restoreBreakObjects();
    ASSERT_EQ(cover->m_lookPoint, box->m_lookPoint);
    auto* boxLook = static_cast<LookPoint*>(box->m_lookPoint);
    EXPECT_EQ(boxLook->flags & 0x1u, 0u) << "closed off until the cover breaks";
    EXPECT_TRUE(m_field->hitBreakObject(cover, 1, Vector3(10, 1, 0)).broke);
    EXPECT_EQ(boxLook->flags & 0x1u, 1u);
    // The next entry: the cover starts broken and the box stays reachable.
    cover->clearFlags(0x1000u);
    // Only the object's bit was cleared, as on a newly made object; the application still has flag
    // 900. Restoring goes by that flag, sets the bit again and must not close the box off a second
    // time.
    m_field->restoreBreakObjects();
    EXPECT_NE(cover->getFlags() & 0x1000u, 0u);
    // The log gives the broken flag in hexadecimal: 900 is 0x384.
    EXPECT_TRUE(logged(2, "reinitBreak cover 384\n"));
    EXPECT_EQ(boxLook->flags & 0x1u, 1u);
}

TEST_F(FieldTreasure, TreasureFlagsAreEvenAndBoxesOpenOnlyWithTheirItemGiven) {
    ObjectWork* odd = object("odd", Vector3(0.0f, 0.0f, 0.0f));
    // A box uses two flags: the even one for opened and the odd one after it for found. 101 would
    // be the found flag of box 100, so it is not taken as an opened flag.
    m_field->setTreasureBox("odd", "TB_odd", 101, 9999);
    EXPECT_TRUE(logged(1, "t_box(odd, TB_odd):宝箱に指定したGFが間違っています。GFは偶数である必要があります。"
                          "(奇数はフラグを発見判定に使うことに注意)\n"));
    EXPECT_EQ(odd->m_openedFlag, 0) << "the object's flags stay as they were";
    EXPECT_EQ(m_field->getTreasureCount(), 1u) << "the box is listed all the same";
    ASSERT_NE(odd->m_lookPoint, nullptr);

    // The flag has to be set before setTreasureBox, which reads it to decide whether the look
    // point starts enabled.
    m_app.setFlag(202);
    ObjectWork* open = object("open", Vector3(1.0f, 0.0f, 0.0f));
    m_field->setTreasureBox("open", "TB_open", 202, 5);
    EXPECT_EQ(open->m_foundFlag, 203);
    EXPECT_EQ(static_cast<LookPoint*>(open->m_lookPoint)->flags & 0x1u, 0u) << "an opened box starts disabled";

    ObjectWork* empty = object("empty", Vector3(2.0f, 0.0f, 0.0f));
    // 9999 stands for no item. Nothing has to be added to the inventory, so opening cannot fail on
    // that account.
    m_field->setTreasureBox("empty", "TB_empty", 204, 9999);
    target(static_cast<LookPoint*>(empty->m_lookPoint));
    // The box to open is found through the current look point, which is why target() comes first.
    // Success returns 1, sets the opened flag and disables the look point.
    EXPECT_EQ(m_field->openTreasureAtLookPoint(true), 1);
    EXPECT_TRUE(m_app.checkFlag(204)) << "an empty box still opens";
    EXPECT_EQ(m_field->getLastTreasureItem(), 9999) << "and names no item";
    EXPECT_EQ(static_cast<LookPoint*>(empty->m_lookPoint)->flags & 0x1u, 0u);

    ObjectWork* full = object("full", Vector3(3.0f, 0.0f, 0.0f));
    // Item 60000 cannot be added. The box keeps its flag clear and its look point enabled, so the
    // player can try again.
    m_field->setTreasureBox("full", "TB_full", 206, 60000);
    target(static_cast<LookPoint*>(full->m_lookPoint));
    EXPECT_EQ(m_field->openTreasureAtLookPoint(true), 0) << "an item that is not added";
    EXPECT_EQ(m_field->getLastTreasureItem(), 60000) << "is still the item the texts name";
    EXPECT_FALSE(m_app.checkFlag(206)) << "leaves the box closed";
    EXPECT_EQ(static_cast<LookPoint*>(full->m_lookPoint)->flags & 0x1u, 1u);
    // 0xFFFF means that no look point is current. The result is the same 0 as for a refused item,
    // so callers cannot tell the two apart by it.
    m_field->m_lookPointTarget = 0xFFFF;
    EXPECT_EQ(m_field->openTreasureAtLookPoint(true), 0) << "no look point";
}

TEST_F(FieldTreasure, BoxesAreFoundWithinTheSearchRadiusWhichHalvesInDucts) {
    CharWork* player = m_field->addCharacter(1);
    ASSERT_NE(player, nullptr);
    m_field->setPlayerChr(1);
    ObjectWork* near = object("near", Vector3(3.0f, 0.0f, 0.0f));
    ObjectWork* mid = object("mid", Vector3(6.0f, 0.0f, 0.0f));
    // About 3.16 units away, which is inside both search radii. Only its height above the player
    // can keep it from being found.
    ObjectWork* high = object("high", Vector3(0.0f, 3.0f, 1.0f));
    m_field->setTreasureBox("near", "TB_near", 300, 1);
    m_field->setTreasureBox("mid", "TB_mid", 302, 1);
    m_field->setTreasureBox("high", "TB_high", 304, 1);
    // Bit 28 of the state flags says that the player is in a duct. That search has to run first:
    // found flags stay set, so after the wider one the box at 6 units could no longer show the
    // smaller radius.
    m_app.setStateFlags(m_app.getStateFlags() | (1u << 28));
    m_field->updateTreasureSearch();
    EXPECT_TRUE(m_app.checkFlag(near->m_foundFlag));
    EXPECT_FALSE(m_app.checkFlag(mid->m_foundFlag)) << "4 units in a duct";
    m_app.setStateFlags(m_app.getStateFlags() & ~(1u << 28));
    m_field->updateTreasureSearch();
    EXPECT_TRUE(m_app.checkFlag(mid->m_foundFlag)) << "8 units elsewhere";
    EXPECT_FALSE(m_app.checkFlag(high->m_foundFlag)) << "3 units above the player";
}

TEST_F(FieldTreasure, OnlyWallsOfTheSearchsGroupsHideABox) {
    CharWork* player = m_field->addCharacter(1);
    ASSERT_NE(player, nullptr);
    m_field->setPlayerChr(1);
    struct Case {
        const char* what;
        int wallGroup;  // 0: no wall
        bool found;
    };
    // The group is that of the wall, not of the box. The last row has a wall in the same place as
    // the three before it, so only its group can make the difference.
    const Case cases[] = {
        {"in the open", 0, true},
        {"behind a wall of group 8", 8, false},
        {"behind group 128", 128, false},
        {"behind group 1024", 1024, false},
        {"behind group 2, which the search does not test", 2, true},
    };
    // Each box 5 units ahead of the player, a wall halfway, the cases 20
    // units apart.
    std::uint16_t flag = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so a wall lasts only for the case that added it.
        GameAppTest::BulletBoxes world(m_app);
        // Flags go up by 2, so x runs 0, 20, 40, 60, 80. At that spacing the search radius of 8
        // reaches no other case's box.
        const float x = 10.0f * static_cast<float>(flag - 400);
        const std::string name = "box" + std::to_string(flag);
        ObjectWork* box = object(name.c_str(), Vector3(x, 0.0f, 5.0f));
        m_field->setTreasureBox(name.c_str(), ("TB_" + name).c_str(), flag, 1);
        // Moves on to the next even flag, as the odd one between is this box's found flag. The
        // check below reads the flag from the box, so moving on early does no harm.
        flag = static_cast<std::uint16_t>(flag + 2);
        if (c.wallGroup != 0) {
            world.addBox(btVector3(x, 0.0f, 2.5f), btVector3(1.0f, 1.0f, 0.1f), c.wallGroup);
        }
        // Nothing steps the simulation here, so the bounding boxes are brought up to date by hand
        // before the search looks for walls.
        world.world()->updateAabbs();
        player->setPosition(Vector3(x, 0.0f, 0.0f));
        m_field->updateTreasureSearch();
        EXPECT_EQ(m_app.checkFlag(box->m_foundFlag), c.found);
    }
}

TEST_F(FieldTreasure, ASpecialBoxSeenFirstAsksForThePartysRemarkAndCountsItsOwnFlag) {
    CharWork* player = m_field->addCharacter(1);
    ASSERT_NE(player, nullptr);
    m_field->setPlayerChr(1);
    // object() always uses the model O_box, but it is the model name that makes a box special, so
    // these three are created directly.
    const float rot[3] = {0.0f, 0.0f, 0.0f};
    const float scl[3] = {1.0f, 1.0f, 1.0f};
    const float far[3] = {50.0f, 0.0f, 0.0f};
    const float near[3] = {2.0f, 0.0f, 0.0f};
    const float opened[3] = {0.0f, 0.0f, 2.0f};
    // Flag 512 counts the first special box, 513 the second.
    ObjectWork* first = m_field->createMapObject("O_S00TRS05_A", "first", 0, far, rot, scl);
    ObjectWork* second = m_field->createMapObject("O_S00TRS09", "second", 0, near, rot, scl);
    ObjectWork* done = m_field->createMapObject("O_S00TRS02", "done", 0, opened, rot, scl);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(done, nullptr);
    m_field->setTreasureBox("first", "TB_first", 500, 1);
    m_field->setTreasureBox("second", "TB_second", 502, 1);
    // Set before setTreasureBox so that this box counts as opened from the start. It lies as near
    // as the second one, and being opened is what keeps it from asking.
    m_app.setFlag(504);
    m_field->setTreasureBox("done", "TB_done", 504, 1);
    // Requests are counted from here, so the checks hold whatever was asked during the setup.
    const std::uint32_t asked = m_app.getActiveVoiceRequestCount();
    m_field->updateTreasureSearch();
    EXPECT_TRUE(m_app.checkFlag(second->m_foundFlag));
    EXPECT_TRUE(m_app.checkFlag(done->m_foundFlag)) << "an opened box is found all the same";
    EXPECT_FALSE(m_app.checkFlag(first->m_foundFlag)) << "50 units away";
    EXPECT_EQ(m_app.getActiveVoiceRequestCount(), asked + 1) << "only the unopened box asks";
    EXPECT_EQ(m_app.getLastActiveVoiceKind(), 6);
    // The search only asks for the remark. The flag that counts a special box waits until a remark
    // has really played, so a request without one leaves it clear.
    EXPECT_FALSE(m_app.checkFlag(513)) << "no remark played, so the box's own flag stays clear";
    EXPECT_FALSE(m_app.checkFlag(512));
    // The second box's found flag, 503, was set by the first search, and that alone stops another
    // request.
    m_field->updateTreasureSearch();
    EXPECT_EQ(m_app.getActiveVoiceRequestCount(), asked + 1) << "a found box asks no more";
}

TEST_F(FieldTreasure, RewardCountsAreExactUnderASetRandomCounter) {
    // With equal bounds there is only one possible count, so no random value can change it.
    EXPECT_EQ(rewardCount(4, 4), 4u);
    EXPECT_EQ(rewardCount(4, 0), 4u);
    setRandomCounter(70);
    EXPECT_EQ(rewardCount(5, 2), 5u) << "a maximum below the minimum gives the minimum";
    FieldMonsterReward reward;
    // A drop is the item, its least and greatest count, and its chance in percent. The second
    // would add 2 to the total if it were ever given.
    reward.drops[0] = {12, 1, 3, 100};
    reward.drops[1] = {13, 2, 2, 0};
    for (std::uint32_t counter : {0u, 17u, 99u}) {
        setRandomCounter(counter);
        // The expected count is drawn the way the field does it, with an upper bound one above the
        // drop's maximum of 3. The counter is then set back, so that giveRewardItems starts from
        // the same random state.
        const std::uint32_t expected = randomIntRange(1, 4);
        (void)randomUint();
        setRandomCounter(counter);
        EXPECT_EQ(m_field->giveRewardItems(reward), expected) << counter << ": the second drop's chance is 0";
    }
}

}  // namespace

namespace {

TEST_F(FieldTreasure, TheStageCharacterTakesTheHighestSetStage) {
    StageCharacterRecord& stage = m_field->getCharacterRecords().stage;
    m_field->resetStageRecord(stage);
    EXPECT_EQ(stage.scale, 1.0f);
    EXPECT_EQ(stage.height, 1.6f);
    EXPECT_EQ(stage.radius, 0.1f);
    // A stage's place in this array is its index: flag 100 is stage 0 and flag 200 is stage 1.
    const std::uint16_t flags[2] = {100, 200};
    EXPECT_EQ(m_field->setStageFlags(stage, 2, flags), 2u);
    EXPECT_EQ(m_field->findCurrentStage(), -1) << "neither flag set";
    const std::uint8_t values[2] = {7, 9};
    // Both values are usable, so the null comes from there being no current stage.
    EXPECT_EQ(m_field->spawnStageCharacter(50, 0, values), nullptr);
    m_app.setFlag(100);
    EXPECT_EQ(m_field->findCurrentStage(), 0) << "only flag 100: the first stage";
    // Flag 100 is still set as well; with both set, the later stage wins.
    m_app.setFlag(200);
    EXPECT_EQ(m_field->findCurrentStage(), 1);
    CharWork* existing = m_field->addCharacter(50);
    ASSERT_NE(existing, nullptr);
    // The current stage is 1, so the entry that counts is the 0, not the 7 before it. The
    // character is left without a stage value.
    const std::uint8_t zero[2] = {7, 0};
    EXPECT_EQ(m_field->spawnStageCharacter(50, 0, zero), nullptr) << "a stage value of 0 sets nothing";
    EXPECT_EQ(existing->m_stageValueSet, 0);
    // The character 50 that is already there is returned instead of a second one, and takes
    // values[1], which is 9, for stage 1.
    EXPECT_EQ(m_field->spawnStageCharacter(50, 2, values), existing);
    EXPECT_EQ(existing->m_stageValue, 9);
    EXPECT_EQ(existing->m_stageValueSet, 1);
}

}  // namespace
