// The character's elements of the model settings file, written with
// tools/inf and read for a character of the model kit (its leg joints give
// the IK chains the foot entries name).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "framework/animation/dae_controller.h"
#include "framework/animation/ik_joint.h"
#include "tests/game/field/char_test_support.h"
#include "tools/inf/inf_writer.h"

namespace {

using InfTool::Document;

// Radians per degree. The settings file gives look limits in degrees while the character holds
// them in radians, so the checks convert with this.
constexpr float kCharSettingsDegrees = 0.017453292f;

class CharSettingsTest : public CharTest::CharWorkTest {
protected:
    // Writes the document to the fixture's folder and reads it back through the real handler, so a
    // test covers writer and reader together. Returns null if no character could be made, which is
    // why callers assert on the result first. A failed read is only an EXPECT: the test is marked
    // failed but still gets its character. Tests that make several characters pass a different id
    // for each.
    CharWork* readFor(const Document& document, std::uint16_t id = 1) {
        CharWork* character = makeCharacter(id);
        if (character == nullptr) {
            return nullptr;
        }
        const std::string path = m_folder.write(document);
        EXPECT_TRUE(character->readInfSettings(path.c_str(), &characterInfHandler));
        return character;
    }
    // A foot_ik entry finds its chain by the goal joint, so "Foot", "Toe" and "Tail" are the names
    // the entries below can use.
    static void addChains(Document& document) {
        document.add("ik_joint").attr("goalName", "Foot").attr("rootName", "Hip");
        document.add("ik_joint").attr("goalName", "Toe").attr("rootName", "Knee");
        document.add("ik_joint").attr("goalName", "Tail").attr("rootName", "Hip");
    }
    // Counts over the whole log since it was last cleared; unknown words and attribute names are
    // reported at level 6.
    std::uint32_t level6Lines() {
        std::uint32_t n = 0;
        for (std::uint32_t level : m_log.levels()) {
            n += level == 6 ? 1 : 0;
        }
        return n;
    }

    ObjectTest::SettingsFolder m_folder;
};

TEST_F(CharSettingsTest, HeadTypeAndLookLimits) {
    Document document;
    // Vertical limits are stored with the sign flipped: 30 up becomes -30 degrees in slot 0, and
    // -10 down becomes +10 degrees in slot 2. The offset string mixes a space and a tab after its
    // commas to exercise the number list parsing.
    document.add("chr_head_type").attr("type", "HEAD_JOINT_Z").attr("maxAngleUp", 30).attr("maxAngleDown", -10)
        .attr("nameOffset", "0.5, 1e1,\t-2");
    CharWork* character = readFor(document);
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->m_headType, 2);
    EXPECT_FLOAT_EQ(character->m_lookLimits[0], -30.0f * kCharSettingsDegrees);
    EXPECT_FLOAT_EQ(character->m_lookLimits[2], 10.0f * kCharSettingsDegrees);
    EXPECT_FLOAT_EQ(character->m_lookLimits[1], -0.8726646f) << "untouched limits keep their defaults";
    EXPECT_FLOAT_EQ(character->m_nameOffset.getY(), 10.0f) << "the number list takes a lower-case exponent";
    EXPECT_FLOAT_EQ(character->m_nameOffset.getZ(), -2.0f);
    EXPECT_EQ(level6Lines(), 0u);
}

TEST_F(CharSettingsTest, TheDefaultsWrittenOutReadBackTheSame) {
    Document document;
    // These angles equal the defaults, so the limits alone could not show that the element was
    // read. The head type does, since it moves from its default 1 to 3.
    document.add("CHR_HEAD_TYPE").attr("maxAngleLeft", 50).attr("maxAngleRight", -50).attr("maxAngleDown", -20)
        .attr("maxAngleUp", 40).attr("type", "head_joint_x");
    CharWork* character = readFor(document);
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->m_headType, 3) << "names and words in any case";
    // In degrees these are -40, -50, 20 and 50. The comparison allows a small tolerance for
    // rounding in the conversion.
    const float defaults[4] = {-0.6981317f, -0.8726646f, 0.3490658f, 0.8726646f};
    for (int n = 0; n < 4; ++n) {
        EXPECT_NEAR(character->m_lookLimits[n], defaults[n], 1e-6f) << n;
    }
}

TEST_F(CharSettingsTest, AnUnknownHeadWordIsReportedOnceAndSkipped) {
    Document document;
    document.add("chr_head_type").attr("type", "HEAD_JOINT_W").attr("maxAngleUp", 10).attr("comment", "anything");
    CharWork* character = readFor(document);
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->m_headType, 1);
    EXPECT_FLOAT_EQ(character->m_lookLimits[0], -10.0f * kCharSettingsDegrees) << "the rest of the element is read";
    // Exactly one line means that the "comment" attribute, though it sets nothing checked here, is
    // not reported.
    ASSERT_EQ(level6Lines(), 1u);
    EXPECT_TRUE(m_log.contains(6, "HEAD_JOINT_W"));
    EXPECT_TRUE(m_log.contains(6, "Estelle"));

    Document names;
    names.add("chr_head_type").attr("maxAngleSideways", 10);
    // Without this the report from the first character would be counted again and the total would
    // be 2.
    m_log.clear();
    (void)readFor(names, 2);
    EXPECT_EQ(level6Lines(), 1u);
    EXPECT_TRUE(m_log.contains(6, "maxAngleSideways"));
}

TEST_F(CharSettingsTest, StandTypeKeepsBothDistancesOrNone) {
    struct Case {
        const char* type;
        double point1;
        double point2;
        std::uint8_t standType;
        std::uint32_t points;
    };
    // The first row has one distance only, so neither is kept. The last has an unknown type: the
    // stand type ends as 0, yet both distances are stored.
    const Case cases[] = {
        {"STAND_TYPE_2", 0.3, 0.0, 2, 0},
        {"stand_type_3", 0.3, 0.6, 3, 2},
        {"STAND_TYPE_9", 0.3, 0.6, 0, 2},
    };
    std::uint16_t id = 1;
    for (const Case& c : cases) {
        Document document;
        InfTool::Element& element = document.add("chr_stand_type").attr("type", c.type).attr("point1", c.point1);
        // Zero in the table means the attribute is left out of the element, not written as 0.
        if (c.point2 != 0.0) {
            element.attr("point2", c.point2);
        }
        CharWork* character = readFor(document, id++);
        ASSERT_NE(character, nullptr);
        EXPECT_EQ(character->m_standType, c.standType) << c.type;
        ASSERT_EQ(character->m_standPoints.count(), c.points) << c.type;
        if (c.points == 2) {
            EXPECT_FLOAT_EQ(character->m_standPoints[1], 0.6f);
        }
    }
}

TEST_F(CharSettingsTest, FootEntriesTakeTheirChainsSettingsAndSwitches) {
    Document document;
    addChains(document);
    document.add("foot_ik").attr("type", "LEG").attr("name", "Foot").attr("offset", "0, 0.1, 0");
    // The parent is named by an entry already listed above, and "toe" must match the chain goal
    // "Toe" despite its case.
    document.add("foot_ik").attr("type", "LEG").attr("name", "toe").attr("parentIk", "Foot").attr("forceAngle", "45");
    document.add("foot_ik").attr("type", "DEFAULT").attr("name", "Tail").attr("attachTarget", "Body");
    document.add("foot_ik").attr("type", "LEG").attr("name", "NoSuchJoint");
    CharWork* character = readFor(document);
    ASSERT_NE(character, nullptr);
    ASSERT_EQ(character->m_footIk.count(), 3u) << "a name no chain has makes no entry";
    CharFootIk* foot = character->m_footIk[0];
    CharFootIk* toe = character->m_footIk[1];
    CharFootIk* tail = character->m_footIk[2];
    EXPECT_EQ(foot->m_type, CharFootIk::kLeg);
    EXPECT_FLOAT_EQ(foot->m_offset.getY(), 0.1f);
    EXPECT_EQ(toe->m_parent, foot);
    // A single number fills x, and unlike the look limits it stays in degrees.
    EXPECT_FLOAT_EQ(toe->m_forceAngle.getX(), 45.0f);
    EXPECT_EQ(foot->m_enabled, 1);
    EXPECT_EQ(toe->m_enabled, 1) << "DEFAULT switches off only DEFAULT entries";
    EXPECT_EQ(tail->m_enabled, 0);
    // Switching an entry off also reaches its chain, so both flags must agree.
    EXPECT_FALSE(tail->m_chain->isEnabled());
    EXPECT_TRUE(foot->m_chain->isEnabled());
    EXPECT_NE(tail->m_attach, nullptr);
    EXPECT_TRUE(character->getModel()->m_ikEnabled);
    EXPECT_EQ(character->findFootIk("FOOT"), foot) << "entry names ignore case";
}

TEST_F(CharSettingsTest, SolverSettingsPerEntryType) {
    struct Case {
        const char* type;
        std::int32_t iterations;
        float tolerance;
        float followRate;
    };
    // An unknown type still makes an entry. It differs from DEFAULT only in the follow rate, 0.25
    // against 1.0.
    const Case cases[] = {
        {"LEG", 10, 0.02f, 0.25f},      {"FOOT", 3, 0.01f, 0.25f},      {"HAIR_FIX", 3, 0.001f, 0.75f},
        {"SKIRT_FIX", 10, 0.001f, 1.0f}, {"DEFAULT", 10, 0.01f, 1.0f},   {"NONSENSE", 10, 0.01f, 0.25f},
    };
    std::uint16_t id = 1;
    for (const Case& c : cases) {
        // Each row gets its own document and character, so no solver value carries over from the
        // row before.
        Document document;
        addChains(document);
        document.add("foot_ik").attr("type", c.type).attr("name", "Foot");
        CharWork* character = readFor(document, id++);
        ASSERT_NE(character, nullptr);
        ASSERT_EQ(character->m_footIk.count(), 1u) << c.type;
        const FDaeIkJoint* chain = character->m_footIk[0]->m_chain;
        EXPECT_EQ(chain->m_iterations, c.iterations) << c.type;
        EXPECT_FLOAT_EQ(chain->m_tolerance, c.tolerance) << c.type;
        EXPECT_FLOAT_EQ(chain->m_followRate, c.followRate) << c.type;
    }
}

TEST_F(CharSettingsTest, AFaceCharacterLeavesTheControllerIkOff) {
    CharWork* character = makeCharacter(1);
    ASSERT_NE(character, nullptr);
    // Must be set before the read, because the foot entries decide the model's IK switch while
    // being read. That is why this test does not use readFor.
    character->m_isFaceCharacter = 1;
    Document document;
    addChains(document);
    document.add("foot_ik").attr("type", "LEG").attr("name", "Foot");
    const std::string path = m_folder.write(document);
    ASSERT_TRUE(character->readInfSettings(path.c_str(), &characterInfHandler));
    // The entry is still made; only the model's switch stays off.
    EXPECT_EQ(character->m_footIk.count(), 1u);
    EXPECT_FALSE(character->getModel()->m_ikEnabled);
}

TEST_F(CharSettingsTest, AMissingFileKeepsTheDefaultsAndOtherObjectsAreIgnored) {
    CharWork* character = makeCharacter(1);
    ASSERT_NE(character, nullptr);
    EXPECT_FALSE(character->readInfSettings("no/such/kit.inf", &characterInfHandler));
    EXPECT_EQ(character->m_headType, 1);
    EXPECT_FLOAT_EQ(character->m_lookLimits[0], -0.6981317f);

    ObjectBase* object = makeBareObject();
    // Names and values alternate, and a null name ends the list.
    const char* attributes[] = {"type", "HEAD_JOINT_Z", nullptr, nullptr};
    characterInfHandler(*object, "chr_head_type", attributes);  // not a character: nothing happens
    // The same attributes do take effect on a character, so it is the kind of object, not the
    // list, that made the call above do nothing.
    characterInfHandler(*character, "chr_head_type", attributes);
    EXPECT_EQ(character->m_headType, 2);
}

}  // namespace
