// The map description reader on a hand-written file with the syntax traps
// and on writer-made documents, plain and damaged.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "framework/core/math_helpers.h"
#include "game/field/field_map.h"
#include "game/objects/object_work.h"
#include "tests/test_folder.h"
#include "tools/ops/ops_writer.h"

namespace {

using OpsTool::Element;
using OpsTool::Value;

// The path is built on the KORVANE_SOURCE_DIR macro, so the build has to define it as something a
// std::string can be made from. The data is read from the source tree itself.
std::string fixture(const std::string& name) { return std::string(KORVANE_SOURCE_DIR) + "/tests/data/ops/" + name; }

// Reads a document from memory: the path is null, and the text goes in with its byte count. The
// count comes from size(), so the reader is given the exact length, and a temporary string passed
// here lives until the call has returned.
bool readText(FieldMap& field, const std::string& text, bool reapply = false) {
    return field.readDescription(nullptr, text.data(), static_cast<std::uint32_t>(text.size()), reapply);
}

// This test is the one that goes through the path argument, with no text and a length of 0; the
// others hand their text to readText.
TEST(MapDescription, HandWrittenFileWithTheSyntaxTraps) {
    FieldMap field(0, nullptr);
    ASSERT_TRUE(field.readDescription(fixture("syntax_traps.ops").c_str(), nullptr, 0, false));
    const FieldEnvironment& env = field.getEnvironment();
    EXPECT_EQ(field.getDocumentVersion(), 1) << "element and attribute names compare without case";
    EXPECT_FLOAT_EQ(env.defaultCamera.nearClip, 0.5f);
    EXPECT_FLOAT_EQ(env.defaultCamera.farClip, 800.0f);
    // The document's 90 degrees become about 1.5708 in the environment, which holds this angle in
    // radians. The pitch limit below is not converted: it is compared in degrees.
    EXPECT_NEAR(env.defaultCamera.angle[1], 90.0f * 0.017453292f, 1e-6f) << "camera angles are degrees";
    EXPECT_FLOAT_EQ(env.defaultCamera.downLimitPitch, -45.0f) << "-1 stands for -45";
    EXPECT_FLOAT_EQ(env.defaultCameraSmall.downLimitPitch, -1.5f);
    EXPECT_NE(env.mapFlags & MapFlag::kAlongSlope, 0u);
    EXPECT_FLOAT_EQ(env.shadowHorizontal.map, 1.0f) << "a vector stops at a lower-case exponent";
    EXPECT_FLOAT_EQ(env.shadowVertical.current, 2.5f);
    // Only the lower-case 0x prefix starts a hexadecimal number. With 0X the value comes out as 0,
    // so a flag written that way is read as clear without the document being refused.
    EXPECT_EQ(env.mapFlags & MapFlag::kFilterDepth, 0u) << "an upper-case 0X reads as 0";
    EXPECT_NE(env.mapFlags & MapFlag::kDof, 0u);
    EXPECT_FLOAT_EQ(env.dofRange, 1.0f);

    // An assertion rather than an expectation, because the next line takes a reference to the
    // first set, which must exist.
    ASSERT_EQ(env.colorSets.count(), 1u);
    const MapColorSet& set = env.colorSets[0];
    // 7 is the number parseTimeTypeWord gives for the word "Rain".
    EXPECT_EQ(set.timeType, 7);
    // The set keeps its light rotation in degrees, unlike the camera angles above, hence the plain
    // -45 and 90 and the wider tolerance.
    EXPECT_NEAR(set.lightRotation[0], -45.0f, 1e-3f);
    EXPECT_NEAR(set.lightRotation[1], 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(set.ambient[1], 0.2f);
    EXPECT_FLOAT_EQ(set.ambient[3], 1.0f) << "a trailing f is accepted";
    ASSERT_EQ(set.nodeFlags.count(), 2u);
    EXPECT_STREQ(set.nodeFlags[0].name, "_night");
    // The field's own time type matches no set here, so the first set is copied into the active
    // one when the colour block closes. The copy has to include the time type and the node flags.
    EXPECT_EQ(env.activeColorSet.timeType, 7) << "the block's end picks the set (first-set fallback)";
    EXPECT_EQ(env.activeColorSet.nodeFlags.count(), 2u) << "the active copy owns its own node flags";

    ASSERT_EQ(field.getMapObjectList().count(), 2u);
    const ObjectWork* map = field.getMapObjectList()[0];
    // The two bits of 0x10001 are bit 0 and bit 16; the whole word is compared, so an extra bit
    // set or lost on reading would show.
    EXPECT_EQ(map->getFlags(), 0x10001u);
    EXPECT_TRUE(map->isMainModel());
    EXPECT_FLOAT_EQ(map->getPosition()[2], 3.0f);

    // The light in the colour block is still a map light; groups 0-2 exist.
    ASSERT_EQ(field.getLightGroups().count(), 3u);
    EXPECT_STREQ(field.getLightGroups()[1]->name, "group1");
    // The list index is the group number, so the light of group 2 is looked up at index 2, and the
    // count of three above covers the groups below it.
    ASSERT_EQ(field.getLightGroups()[2]->lights.count(), 1u);
    EXPECT_FLOAT_EQ(field.getLightGroups()[2]->lights[0]->position[1], 2.0f);

    ASSERT_EQ(field.getEntryBoxes().count(), 1u);
    const EntryBox* box = field.getEntryBoxes()[0];
    EXPECT_EQ(box->kind, EntryBox::kEvent);
    EXPECT_EQ(box->flags, 0x1u) << "bit 1 is cleared on reading";
    // The box keeps the inverse transform, world to box, so a scale of 2 in the document shows up
    // as 1 / 2 = 0.5 in the first matrix element.
    EXPECT_FLOAT_EQ(box->worldToBox.m[0], 0.5f) << "the inverse of a scale of 2";

    ASSERT_EQ(field.getSoundObjects().count(), 1u);
    EXPECT_STREQ(field.getSoundObjects()[0]->seName, "river");
    EXPECT_EQ(field.getSoundObjects()[0]->seType, 1);
    EXPECT_EQ(field.getSoundObjects()[0]->positions.count(), 2u);
}

// The document that several tests share. Their counts rest on it: one colour set, one object, two
// lights in group 1 and one refused, one entry box, one effect object. Each reference returned by
// add is used up before its parent gets another child, so none is used after the children may have
// moved; keep to that order when adding elements.
Element writerMap() {
    Element root = OpsTool::skeleton(1);
    // Relies on the skeleton putting the element that takes the minimap and the colour blocks
    // first among the root's children.
    Element& setting = root.children[0];
    setting.add({"Minimap", {}, {}}).attr("height1", Value::number(4.5)).attr("northDir", Value::number(0.0));
    Element& color = setting.add({"MapColor", {}, {}});
    color.add({"Type", {}, {}}).attr("type", Value::of("night"));
    color.add({"Fog", {}, {}}).attr("near", Value::number(5.0)).attr("far", Value::number(50.0));
    Element& objects = root.add({"MapObjects", {}, {}});
    // The flag 0x1001 holds bit 0 and bit 12. The reapply test needs bit 12 to come in with the
    // first reading, because a later one no longer takes it from the document.
    objects.add({"AssetObject", {}, {}})
        .attr("name", Value::of("door"))
        .attr("flag", Value::hexValue(0x1001))
        .attr("pos", Value::vector({1, 2, 3}))
        .attr("rot", Value::vector({0, 1.5, 0}));
    Element& lights = root.add({"Lights", {}, {}});
    lights.add({"Light", {}, {}}).attr("group", Value::integer(1)).attr("name", Value::of("l0")).attr("pos", Value::vector({4, 5, 6}));
    lights.add({"Light", {}, {}}).attr("group", Value::integer(1)).attr("name", Value::of("l1"));
    // Group 300 lies beyond what the reader accepts. If it were taken, a list indexed by group
    // number would have to grow to 301 entries.
    lights.add({"Light", {}, {}}).attr("group", Value::integer(300)).attr("name", Value::of("hostile"));
    Element& entries = root.add({"Entrys", {}, {}});
    entries.add({"EntryBox", {}, {}})
        .attr("name", Value::of("EN_a"))
        .attr("flag", Value::hexValue(0x5))
        .attr("cameraDir", Value::number(90.0))
        .attr("pos", Value::vector({0, 0, 0, 0, 0, 0, 2, 2, 2}));
    // Effect objects leave with the map or with the field (a field that
    // read one and never left its map must not leak it).
    root.add({"EffectObject", {}, {}}).attr("name", Value::of("fx")).attr("pos", Value::vector({0, 1, 0}));
    return root;
}

// Reads once, changes the object and a light as a script would, then reapplies the same text
// twice. A list that grew by appending would already show in the first pass; the second starts
// from a field that has itself been reapplied.
TEST(MapDescription, TwoReappliesKeepEveryCountAndRestoreObjectsAndLights) {
    const std::string text = OpsTool::writeDocument(writerMap());
    FieldMap field(0, nullptr);
    ASSERT_TRUE(readText(field, text));
    // Both accepted lights name group 1, yet two groups are expected: the index is the group
    // number, so group 0 has to exist as well.
    ASSERT_EQ(field.getLightGroups().count(), 2u) << "the light of group 300 is refused";
    ASSERT_EQ(field.getLightGroups()[1]->lights.count(), 2u);
    // The pointer is taken before the reapplies and used after them. That works because a reapply
    // updates the objects in place; replacing them would leave it dangling.
    ObjectWork* door = field.getMapObjectList()[0];
    EXPECT_NEAR(door->getRotation()[1], 1.5f, 1e-6f) << "object rotations are radians";

    // Scripts move things; a reapply puts them back.
    door->setPosition(Zizuz::Math::Vector3(99.0f, 0.0f, 0.0f));
    // setFlags adds bits here: 0x1001 becomes 0x1003. Bit 12 must survive this line, since the
    // object is expected to be hidden after the reapply.
    door->setFlags(0x2);
    field.getLightGroups()[1]->lights[0]->position[0] = -7.0f;
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(readText(field, text, true));
        EXPECT_EQ(field.getMapObjectList().count(), 1u);
        EXPECT_EQ(field.getLightGroups()[1]->lights.count(), 2u);
        EXPECT_EQ(field.getEntryBoxes().count(), 1u);
        EXPECT_EQ(field.getEffectObjects().count(), 1u) << "reapplying reads nothing after the lights";
        EXPECT_EQ(field.getEnvironment().colorSets.count(), 1u);
        EXPECT_FLOAT_EQ(door->getPosition()[0], 1.0f);
        EXPECT_FLOAT_EQ(field.getLightGroups()[1]->lights[0]->position[0], 4.0f);
        // Bit 1 goes because the document does not hold it. Of the object's 0x1003 only bit 12 is
        // kept, the document supplies bit 0, and hiding the object clears that again.
        EXPECT_EQ(door->getFlags() & 0x2u, 0u);
        EXPECT_TRUE(door->areNodesHidden()) << "bit 12 kept hides the object";
        EXPECT_FALSE(door->isCollisionEnabled());
    }
    EXPECT_FLOAT_EQ(field.getEnvironment().colorSets[0].fogNear, 5.0f);
    EXPECT_FLOAT_EQ(field.getEnvironment().minimapHeights[0], 4.5f);
}

// Bit 12 of a reapplied object is its own: the document neither sets nor
// clears it, and the object is hidden when it holds it.
TEST(MapDescription, AReapplyKeepsTheObjectsOwnBit12) {
    // The variable names tell the state wanted after the reapply, which is the reverse of bit 12
    // in the document: "shown" is written with 0x1001 and "hidden" with 0x0001. Each object then
    // has its own bit 12 turned round before the second reading.
    Element root = OpsTool::skeleton(1);
    Element& objects = root.add({"MapObjects", {}, {}});
    objects.add({"AssetObject", {}, {}}).attr("name", Value::of("shown")).attr("flag", Value::hexValue(0x1001));
    objects.add({"AssetObject", {}, {}}).attr("name", Value::of("hidden")).attr("flag", Value::hexValue(0x0001));
    const std::string text = OpsTool::writeDocument(root);
    FieldMap field(0, nullptr);
    ASSERT_TRUE(readText(field, text));
    ASSERT_EQ(field.getMapObjectList().count(), 2u);
    ObjectWork* shown = field.getMapObjectList()[0];
    ObjectWork* hidden = field.getMapObjectList()[1];
    shown->clearFlags(0x1000);
    hidden->setFlags(0x1000);
    ASSERT_TRUE(readText(field, text, true));
    // 0x1001 less the cleared bit 12 is 0x0001, and the reapply must leave it there. A plain copy
    // of the document's flags would bring back 0x1001 and hide the object.
    EXPECT_EQ(shown->getFlags(), 0x0001u) << "the document's bit 12 is not taken";
    EXPECT_FALSE(shown->areNodesHidden());
    EXPECT_EQ(hidden->getFlags(), 0x1000u) << "kept, and the object hidden (bit 0 cleared)";
    EXPECT_TRUE(hidden->areNodesHidden());
    EXPECT_FALSE(hidden->isCollisionEnabled());
}

TEST(MapDescription, DamagedDocumentsKeepWhatCameBeforeTheFault) {
    // Here read is the answer expected from the reader and colorSets the number of sets left in
    // the field. They are separate because a failed reading still keeps what it had taken up to
    // the fault.
    struct Case {
        const char* what;
        OpsTool::Damage damage;
        bool read;
        std::uint32_t colorSets;
    };
    OpsTool::Damage cut;
    // The cut has to fall after the colour set has been taken in and before the end of the
    // document. A change to writerMap or to the writer's layout can move that point and alter the
    // expected count.
    cut.cutAt = 200;
    OpsTool::Damage unclosed;
    unclosed.unclosed = true;
    OpsTool::Damage noVersion;
    // Without a version the reading still answers true but takes no colour set, so the return
    // value alone does not tell whether the map was filled.
    noVersion.noVersion = true;
    OpsTool::Damage upperHex;
    upperHex.upperHexPrefix = true;
    OpsTool::Damage exponent;
    exponent.lowerExponent = true;
    const Case cases[] = {{"cut", cut, false, 1},
                          {"unclosed", unclosed, false, 1},
                          {"no version", noVersion, true, 0},
                          {"upper-case 0X", upperHex, true, 1},
                          {"lower-case exponent", exponent, true, 1}};
    for (const Case& c : cases) {
        // Every case gets a fresh field, so a count cannot come from the case before it.
        FieldMap field(0, nullptr);
        const std::string text = OpsTool::writeDocument(writerMap(), c.damage);
        EXPECT_EQ(readText(field, text), c.read) << c.what;
        EXPECT_EQ(field.getEnvironment().colorSets.count(), c.colorSets) << c.what;
        if (std::string(c.what) == "upper-case 0X") {
            ASSERT_EQ(field.getMapObjectList().count(), 1u);
            // The object's 0x1001 is written as 0X1001 in this case and reads as 0. The object
            // itself is still made, with no flag set.
            EXPECT_EQ(field.getMapObjectList()[0]->getFlags(), 0u);
        }
        if (std::string(c.what) == "lower-case exponent") {
            // Vectors end at the 'e': 1.000000e+00 reads 1, the rest is lost.
            ASSERT_EQ(field.getMapObjectList().count(), 1u);
            EXPECT_FLOAT_EQ(field.getMapObjectList()[0]->getPosition()[0], 1.0f);
            EXPECT_FLOAT_EQ(field.getEnvironment().minimapHeights[0], 4.5f) << "a number reads the exponent";
        }
    }
}

TEST(MapDescription, HostileTextsNeitherCrashNorOverrun) {
    // About a million digits (1 << 20) for one number and 5000 bytes for one name, both far past
    // what the fields hold.
    std::string huge(1 << 20, '7');
    std::string text = "<Ops version=\"1\"><EntryBox name=\"" + std::string(5000, 'n') + "\" pos=\"" + huge +
                       "\"/><Light group=\"-5\"/><Light group=\"65535\"/>";
    for (int n = 0; n < 2000; ++n) {
        text += "<a>";
    }
    // The parser refuses bytes that are not UTF-8: the document ends there.
    text += "<EntryBox name=\"\xff\xfe\"/></Ops>";
    FieldMap field(0, nullptr);
    // The bad bytes end the reading with false. The box and both lights stand before them and have
    // already been handled, so the checks below are about how those were read and not about the
    // early end.
    EXPECT_FALSE(readText(field, text));
    ASSERT_EQ(field.getEntryBoxes().count(), 1u);
    // 31 bytes and the terminator are what the name field keeps of the 5000.
    EXPECT_EQ(std::strlen(field.getEntryBoxes()[0]->name), 31u);
    // Groups -5 and 65535 are both refused, and refusing a light must not leave a group behind.
    EXPECT_EQ(field.getLightGroups().count(), 0u);
}

TEST(MapDescription, ConvertedNamesAreCutAtACharacterBoundary) {
    // 30 bytes and a 3-byte character do not fit 31: the character goes whole.
    const std::string name = std::string(30, 'n') + "\xE3\x81\x82";
    FieldMap field(0, nullptr);
    // A hexadecimal escape runs on for as long as hexadecimal digits follow. Here the last one is
    // followed by an escaped quote; a digit or a letter from a to f in that place would be
    // swallowed.
    ASSERT_TRUE(readText(field, "<Ops version=\"1\"><EntryBox name=\"" + name + "\"/><EntryBox name=\"ab\xE3\x81\x82\"/></Ops>"));
    ASSERT_EQ(field.getEntryBoxes().count(), 2u);
    // 30 + 3 = 33 bytes are over the limit of 31. A cut at byte 31 would leave the first byte of
    // the character alone, which is not valid UTF-8, so the name ends at 30.
    EXPECT_EQ(std::string(field.getEntryBoxes()[0]->name), std::string(30, 'n'));
    EXPECT_STREQ(field.getEntryBoxes()[1]->name, "ab\xE3\x81\x82") << "what fits is kept whole";
}

TEST(MapDescription, TimeSuffixesAndNodeFlags) {
    MapColorSet set;
    struct Case {
        const char* name;
        std::int32_t type;
        bool shown;
    };
    // A name without a time word is shown, as "plain" is at 4. "night" on its own, with no
    // underscore before it, is treated like a suffix, and a "_fog1" name is shown at 8 as well as
    // at 9. The set has no node flags yet, so the suffix alone decides.
    const Case cases[] = {{"tree_early", 0, true}, {"tree_early", 6, false}, {"tree_early", 11, false},
                          {"lamp_fog1", 9, true},  {"lamp_fog1", 8, true},   {"lamp_fog1", 0, false},
                          {"night", 0, false},     {"night", 6, true},       {"x_night", 103, true},
                          {"plain", 4, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(isNameShownAtTime(c.name, c.type, set), c.shown) << c.name << " at " << c.type;
    }
    // A node flag of the set goes before the suffix rule: time type 0 hides a night name, but an
    // entry "_night" with 1 shows it.
    NodeFlagEntry flag{"_night", 1};
    ASSERT_EQ(set.nodeFlags.pushBack(flag), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(isNameShownAtTime("x_night", 0, set));
    EXPECT_EQ(parseTimeTypeWord("Rain"), 7);
    // An unknown word gives 0, the same number as daylight, so the result does not tell the two
    // apart.
    EXPECT_EQ(parseTimeTypeWord("sunny"), 0);
    EXPECT_STREQ(getTimeTypeName(0), "daylight");
    // Past the known types the name is null, while the suffix lookup below falls back to the
    // daylight entry. A caller of the first has to test the pointer.
    EXPECT_EQ(getTimeTypeName(14), nullptr);
    EXPECT_STREQ(getTimeSuffixEntry(99).suffix, "_daylight");
}

TEST(MapDescription, TheTimeTypePicksItsSetThePresetsOrTheFirstSet) {
    Element root = OpsTool::skeleton(1);
    // std::pair deduces const char* for both words although the literals differ in length, so the
    // list has a single element type and the loop can take it.
    for (const auto& [word, fogNear] : {std::pair{"night", 5.0}, std::pair{"Rain", 9.0}}) {
        Element& color = root.children[0].add({"MapColor", {}, {}});
        color.add({"Type", {}, {}}).attr("type", Value::of(word));
        color.add({"Fog", {}, {}}).attr("near", Value::number(fogNear)).attr("far", Value::number(80.0));
    }
    FieldMap field(0, nullptr);
    ASSERT_TRUE(readText(field, OpsTool::writeDocument(root)));
    ASSERT_EQ(field.getEnvironment().colorSets.count(), 2u);
    // The expected values come from a set that was just reset and not from copied numbers, so the
    // cases follow the defaults if those change.
    MapColorSet defaults;
    defaults.reset();
    struct Case {
        std::int32_t type;
        std::int32_t keptType;  // the field's time type afterwards
        float fogNear;
        float ambient;
    };
    // 102-104 are the presets (their ambient 0.55, 0.55, 0.25), a type no set
    // holds takes the first set, 255 keeps what is in force.
    const Case cases[] = {{7, 7, 9.0f, defaults.ambient[0]},     {0, 0, 5.0f, defaults.ambient[0]},
                          {104, 104, defaults.fogNear, 0.25f},   {255, 104, defaults.fogNear, 0.25f},
                          {103, 103, defaults.fogNear, 0.55f},   {6, 6, 5.0f, defaults.ambient[0]}};
    // The cases share one field and run in order: 255 keeps 104 because the row before it set 104,
    // and the last row proves that a set is found again after a preset.
    for (const Case& c : cases) {
        field.changeTimeType(c.type, 0, 0, 0);
        const FieldEnvironment& env = field.getEnvironment();
        EXPECT_EQ(env.timeType, c.keptType) << c.type;
        EXPECT_FLOAT_EQ(env.activeColorSet.fogNear, c.fogNear) << c.type;
        EXPECT_FLOAT_EQ(env.activeColorSet.ambient[0], c.ambient) << c.type;
    }
    EXPECT_FLOAT_EQ(field.getEnvironment().presets[1].filterColor[3], 0.001f);

    // Without any set the active one goes back to the defaults.
    FieldMap bare(0, nullptr);
    // 123 is planted so that a time change which left the active set alone would be seen.
    bare.getEnvironment().activeColorSet.fogNear = 123.0f;
    bare.changeTimeType(6, 0, 0, 0);
    EXPECT_FLOAT_EQ(bare.getEnvironment().activeColorSet.fogNear, defaults.fogNear);
}

TEST(MapDescription, ReleaseTwiceFreesNothingTwice) {
    FieldMap field(0, nullptr);
    ASSERT_TRUE(readText(field, OpsTool::writeDocument(writerMap())));
    field.ReleaseMap();
    EXPECT_EQ(field.getMapObjectList().count(), 0u);
    EXPECT_EQ(field.getLightGroups().count(), 0u);
    EXPECT_EQ(field.getEntryBoxes().count(), 0u);
    EXPECT_EQ(field.getPlayerChara(), nullptr);
    // The second release meets the lists the first one emptied, and the field's destruction
    // follows at the end of the test.
    field.ReleaseMap();
}

TEST(FieldMapObject, FreshDefaults) {
    FieldMap field(0, nullptr);
    EXPECT_EQ(field.getCharacterCount(), 0u);
    EXPECT_EQ(field.getPlayerChara(), nullptr);
    EXPECT_EQ(field.m_pendingBattle, -1);
    EXPECT_EQ(field.m_battleResult, -1);
    EXPECT_EQ(field.m_eventKind, 0xFFFF);
    EXPECT_EQ(field.getLastTreasureItem(), 9999);
    EXPECT_EQ(field.m_mapChangeFade, 2);
    EXPECT_EQ(field.getHeapMembers().battle, nullptr);
    EXPECT_EQ(field.getEventTable(), nullptr);
    // The field was made with a null second argument and has read no map, so stepping it and
    // leaving the scene must manage without either.
    EXPECT_EQ(field.update(0.016f), 0) << "the step answers the scene result";
    EXPECT_EQ(field.exitScene(), 0);
    EXPECT_EQ(field.exitScene(), 0) << "a second exit finds nothing to release";
}

}  // namespace

namespace {

// A "MapColor" element with nothing in it gives the set's defaults; the
// default light lies along the third axis of the rotation (-45, 45, 0) at
// the length of (0, 10, 0).
TEST(MapColorDefaults, AnEmptyElementGivesTheDefaultsAndTheTurnedLight) {
    Element root = OpsTool::skeleton(1);
    root.children[0].add({"MapColor", {}, {}});
    FieldMap field(0, nullptr);
    ASSERT_TRUE(readText(field, OpsTool::writeDocument(root)));
    ASSERT_EQ(field.getEnvironment().colorSets.count(), 1u);
    const MapColorSet& set = field.getEnvironment().colorSets[0];
    struct Case {
        const char* name;
        float value;
        float expected;
    };
    // The fog factor is one over the fog range: near 0 and far 1000 give 0.001. The ground colour
    // is compared with the set's own ambient because its default follows that value.
    const Case cases[] = {
        {"fog rate", set.fogRate, 0.0f},          {"fog far", set.fogFar, 1000.0f},
        {"fog factor", set.fogInvRange, 0.001f},  {"height bias", set.fogHeightDepthBias, 1.0f},
        {"height cam rate", set.fogHeightCamRate, 1.0f}, {"image speed z", set.fogImageSpeedZ, 0.05f},
        {"image scale", set.fogImageScale, 0.05f}, {"shadow", set.shadowDensity, 1.0f},
        {"ssao radius", set.ssaoRadius, 1.5f},    {"ssao dist", set.ssaoDist, 30.0f},
        {"bloom threshold", set.bloomThreshold, 0.6f}, {"bloom gamma", set.bloomGamma, 1.0f},
        {"godray green", set.godrayColor[1], 1.0f}, {"godray intensity", set.godrayIntensity, 0.0f},
        {"axis y", set.hsAmbientAxis[1], 10.0f},  {"sky alpha", set.hsAmbientSky[3], 1.0f},
        {"ground red", set.hsAmbientGnd[0], set.ambient[0]}, {"filter alpha", set.filterColor[3], 0.0f},
        {"ambient", set.ambient[2], 0.55f},       {"light colour", set.lightColor[0], 0.55f},
        {"chr light", set.chrLightDirection[2], 0.0f}, {"rotation x", set.lightRotation[0], -45.0f},
        {"rotation y", set.lightRotation[1], 45.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.value, c.expected) << c.name;
    }
    // With no "Type" element the set keeps -1, which is not the number of any time word, so it can
    // be picked only as the first set.
    EXPECT_EQ(set.timeType, -1);
    EXPECT_EQ(set.nodeFlags.count(), 0u);
    Zizuz::Math::Matrix4 turn;
    ::eulerToMatrix4(turn, -45.0f * 0.017453292f, 45.0f * 0.017453292f, 0.0f);
    // The third axis is column 2 of the turn matrix, of length 1; times 10 it has the length of
    // (0, 10, 0).
    const Zizuz::Math::Vector4 axis = turn.getCol(2);
    for (int n = 0; n < 3; ++n) {
        EXPECT_NEAR(set.lightDirection[n], 10.0f * axis[n], 1e-4f) << n;
    }
    EXPECT_GT(set.lightDirection[1], 0.0f) << "the light stands above";
}

// Node flags the set owns are freed by the reset (AddressSanitizer watches);
// a buffer it only borrows is dropped and left as it was.
TEST(MapColorDefaults, TheResetEmptiesOwnedAndBorrowedNodeFlags) {
    MapColorSet owned;
    ASSERT_EQ(owned.nodeFlags.pushBack(NodeFlagEntry{"_night", 1}), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(owned.nodeFlags.pushBack(NodeFlagEntry{"_rain", 0}), Zizuz::ZE_RESULT_NO_ERROR);
    owned.fogNear = 7.0f;
    owned.reset();
    EXPECT_EQ(owned.nodeFlags.count(), 0u);
    EXPECT_FLOAT_EQ(owned.fogNear, 0.0f);

    NodeFlagEntry borrowed[1] = {{"_dawn", 1}};
    MapColorSet lent;
    // The count and the ownership mark travel in one word: 1 entry, with kNotOwned set on top. The
    // array is on the stack, so a reset that freed it would be an error.
    lent.nodeFlags.adopt(borrowed, 1u | Zizuz::PArray<NodeFlagEntry>::kNotOwned);
    lent.reset();
    EXPECT_EQ(lent.nodeFlags.count(), 0u);
    // After the reset the list is its own again, so entries added later go into memory it may
    // free.
    EXPECT_TRUE(lent.nodeFlags.isOwned());
    EXPECT_STREQ(borrowed[0].name, "_dawn");
}

}  // namespace
