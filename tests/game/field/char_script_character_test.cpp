// The character as the scene script's commands reach it: through the script
// layer's character interface and its flag routine.
#include <gtest/gtest.h>

#include "game/script/support_routines.h"
#include "tests/game/field/char_test_support.h"

namespace {

using Zizuz::Math::Vector3;

class CharScriptCharacterTest : public CharTest::CharWorkTest {};

// Works through a ScriptCharacter reference to the same object, so values written on one side can
// be read on the other.
TEST_F(CharScriptCharacterTest, ValuesTheCommandsReadAndWrite) {
    CharWork* character = makeCharacter(8, 1.8f, 0.4f);
    ASSERT_NE(character, nullptr);
    character->setScale(Vector3(2.0f, 3.0f, 2.0f));
    character->setPosition(Vector3(1.0f, 2.0f, 3.0f));
    character->m_characterRole = CharWork::kRoleMonster;
    character->m_baseChrId = 44;
    ScriptCharacter& script = *character;
    EXPECT_EQ(script.getId(), 8);
    // Sizes are scaled: index 0 is the height 1.8 times the y scale 3, index 1 the radius 0.4
    // times the x scale 2.
    EXPECT_FLOAT_EQ(script.getSize(0), 5.4f);
    EXPECT_FLOAT_EQ(script.getSize(1), 0.8f);
    EXPECT_EQ(script.getValue16(0), 8);
    EXPECT_EQ(script.getValue16(1), 44);
    EXPECT_EQ(script.getKind(), 2) << "a field monster";
    float position[3];
    script.getPosition(position);
    EXPECT_EQ(position[2], 3.0f);
    EXPECT_STREQ(script.getModelName(), "kit");
    // A character has animation threads 0 to 3; index 4 gives null.
    EXPECT_EQ(script.getAnimationThread(3), &character->getThread(3));
    EXPECT_EQ(script.getAnimationThread(4), nullptr);

    script.setSize(1, 0.5f);
    // Setting works the same way as reading: the stored 0.5 times the scale 2 is a radius of 1.
    EXPECT_FLOAT_EQ(character->getRadius(), 1.0f) << "the radius goes through the scale";
    script.setPositionAxis(1, 7.5f);
    EXPECT_EQ(character->getPosition().getY(), 7.5f);
    script.setRotation(0.0f, 1.25f, 0.0f);
    EXPECT_FLOAT_EQ(script.getRotationY(), 1.25f);
    script.setKind(4);
    EXPECT_EQ(character->m_characterRole, 4);

    EXPECT_EQ(script.getPartnerId(), CharWork::kNoId);
    // A pair packs two ids into 32 bits, 3 in the low half and 8 in the high one. 8 is the
    // character's own id, so the partner is 3.
    script.addPair(3 + 8 * 65536u);
    EXPECT_EQ(script.getPartnerId(), 3);
    script.clearPairs();
    EXPECT_EQ(script.getPartnerId(), CharWork::kNoId);
    ASSERT_TRUE(character->addSpawnedChar(501, 3021));
    // The id stored with 3021 comes back; numbers that were not added give kNoId.
    EXPECT_EQ(script.mapRelativeId(3021), 501);
    EXPECT_EQ(script.mapRelativeId(3022), CharWork::kNoId);
    EXPECT_EQ(script.mapRelativeId(100), CharWork::kNoId);
}

TEST_F(CharScriptCharacterTest, TheScriptFlagRoutineUndoesTheFlagsSideEffects) {
    CharWork* character = makeCharacter(8);
    ASSERT_NE(character, nullptr);
    // The extra bit 0x4 is not among the flags reset below and has to survive.
    character->setFlags(CharWork::kFlagInactive | CharWork::kFlagHidden | 0x4, false);
    character->m_charFlags2 = 0x22;
    ::resetChrFlags(static_cast<ScriptCharacter*>(character), CharWork::kFlagInactive | CharWork::kFlagHidden);
    EXPECT_EQ(character->getCharFlags(), 0x4u);
    // Takes just the named bit away: 0x22 without 0x20 leaves 0x2.
    clearChrFlags2(character, 0x20);
    EXPECT_EQ(character->m_charFlags2, 0x2u);
}

TEST_F(CharScriptCharacterTest, StatusNamesAndTheEasedScalar) {
    CharWork* character = makeCharacter(8);
    ASSERT_NE(character, nullptr);
    setChrStatusName(character, "A status name longer than fifteen");
    // The first 15 characters are kept and the rest is cut off.
    EXPECT_STREQ(character->m_statusName, "A status name l");
    setChrStatusName(character, nullptr);
    EXPECT_STREQ(character->m_statusName, "");
    // A null character is ignored; getting past this line is the check.
    setChrStatusName(nullptr, "ignored");

    EXPECT_FLOAT_EQ(character->m_easedScalar.current, 0.5f);
    // Easing starts from the current value, 0.5, and one update of 2 seconds covers its whole
    // duration.
    setChrEasedScalar(character, 1.5f, 2.0f, 0);
    EXPECT_FLOAT_EQ(character->m_easedScalar.start, 0.5f);
    EXPECT_FLOAT_EQ(character->m_easedScalar.target, 1.5f);
    EXPECT_FLOAT_EQ(character->m_easedScalar.duration, 2.0f);
    character->update(2.0f, -1);
    EXPECT_FLOAT_EQ(character->m_easedScalar.current, 1.5f) << "the character's update eases it";
    // With a duration of 0 the value jumps: start and current are both 0.25 before an update.
    setChrEasedScalar(character, 0.25f, 0.0f, 3);
    EXPECT_FLOAT_EQ(character->m_easedScalar.start, 0.25f);
    EXPECT_FLOAT_EQ(character->m_easedScalar.current, 0.25f);
    EXPECT_FLOAT_EQ(character->m_easedScalar.duration, 0.0f);
    setChrEasedScalar(nullptr, 1.0f, 1.0f, 0);
}

}  // namespace
