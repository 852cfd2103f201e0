// The effect file reader against the writer of tools/eff on every layout,
// against hand-written fixtures and against damaged files.
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/effect_file_reader.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/sprite_renderer.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/test_folder.h"
#include "tools/eff/eff_dump.h"
#include "tools/eff/eff_writer.h"

namespace {

using EffTool::Damage;

// Binary mode keeps every byte as stored. A path that cannot be opened gives an empty vector, not
// an error, and the reader refuses an image of no bytes, so a wrong fixture path shows as a failed
// read in the calling test.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Binary here too, so that line ends reach the comparison with the dump unchanged on every
// platform.
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const std::filesystem::path kFixtures = std::filesystem::path(ZIZUZ_TEST_DATA_DIR) / "eff";

// Shared ground for the reader tests. write() turns a model into m_bytes at one version and passes
// them on to read(), which parses them into m_data. Tests then check m_data through node(), or
// change m_bytes by hand and call read() again.
class EffectFileTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps googletest from running the test body, so no test goes on
    // without the buffers. The load tests below borrow from this pool.
    void SetUp() override { ASSERT_TRUE(allocateSpriteTemporaryBuffers()); }

    // Reads the bytes as one file; the data stays for the checks.
    bool read(const std::vector<std::uint8_t>& bytes) {
        // A new object for each read, so nothing from an earlier file can satisfy a later check.
        // It also destroys the previous nodes: a reference obtained from node() must not be used
        // after the next read() or write().
        m_data = std::make_unique<KX3EffectData>();
        // The reader quotes this name in its messages, and the tests look for "t.eff" there. The
        // byte count is passed apart from the pointer and is the bound the reader has to respect.
        return EffectFile::readEffectImage(*m_data, bytes.data(), static_cast<std::uint32_t>(bytes.size()), "t.eff");
    }
    // The result is the reader's verdict, so false means the file was refused. Whether the writer
    // did its part is checked separately, which lets the damage tests expect false without hiding
    // a damage that was never put in.
    bool write(const EffTool::EffectModel& effect, const EffTool::WriteOptions& options) {
        bool applied = false;
        m_bytes = EffTool::writeEffect(effect, options, &applied);
        // The writer has to report true even when the options ask for no damage, as most callers
        // here do. The check is not fatal, so the read below still takes place.
        EXPECT_TRUE(applied);
        return read(m_bytes);
    }
    // Follows the stored pointer with no check of its own. Assert a successful read, and the node
    // count where it matters, before calling it.
    const EffectNode& node(std::uint32_t n) { return *m_data->nodes[n]; }

    // Messages pile up over all reads of a test until clear() is called. Tests that loop over
    // refused files clear it for each case, since otherwise the message of an earlier case would
    // satisfy the check of a later one.
    ZizuzTest::RecordingSink m_sink;
    std::unique_ptr<KX3EffectData> m_data;
    std::vector<std::uint8_t> m_bytes;
};

// Ids start at 10 so that a stored id can be told from a node's index: node 1 has id 11, and only
// a reader that numbers the nodes itself gives 1. The names, "plain0" and so on, differ for the
// same reason.
EffTool::EffectModel plainNodes(std::uint32_t count) {
    EffTool::EffectModel effect;
    for (std::uint32_t n = 0; n < count; ++n) {
        EffTool::NodeModel node;
        node.name = "plain" + std::to_string(n);
        node.id = 10 + n;
        effect.nodes.push_back(node);
    }
    return effect;
}

// Bytes ahead of the first node record in a file without textures or sub-effects. From 109 on the
// name is a 4-byte length and its letters, before that a fixed 16 bytes, and nameLength is then
// ignored. With length 6 that makes 8 + 10 + 12 = 30 bytes for 109 and 8 + 16 + 12 = 36 for 108.
std::uint32_t headerSize(std::uint32_t version, std::uint32_t nameLength) {
    return 8 + (version >= 109 ? 4 + nameLength : 16) + 12;
}

TEST_F(EffectFileTest, PlainNodeRecordsTakeTheirVersionsSize) {
    // Versions above 109 have no layout of their own: 110 and the largest 32-bit number are
    // expected to read with the record size of 109. The comparison in headerSize is unsigned, so
    // 0xFFFFFFFF counts as the newest version there and not as -1.
    const struct {
        std::uint32_t version;
        std::uint32_t nodeSize;
    } cases[] = {{4, 324}, {106, 256}, {107, 252}, {108, 268}, {109, 268}, {110, 268}, {0xFFFFFFFFu, 268}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const EffTool::EffectModel effect = plainNodes(2);
        ASSERT_TRUE(write(effect, {c.version}));
        // For version 4 this is 36 + 2 * 324 = 684 bytes, for 106 it is 36 + 2 * 256 = 548 and for
        // 109 it is 30 + 2 * 268 = 566. A size that is off points at the writer, before the reader
        // is blamed below.
        ASSERT_EQ(m_bytes.size(), headerSize(c.version, 6) + 2 * c.nodeSize);
        // The second node is found where the first one's record ends.
        ASSERT_EQ(m_data->nodes.count(), 2u);
        EXPECT_STREQ(node(1).name, "plain1");
        // Version 4 takes the id from the node's index, the later versions from the file.
        EXPECT_EQ(node(1).id, c.version == 4 ? 1u : 11u);
        EXPECT_EQ(m_data->version, c.version);
        // One byte short is refused.
        m_bytes.pop_back();
        EXPECT_FALSE(read(m_bytes));
    }
}

TEST_F(EffectFileTest, TheEightBytesAfterTheContentFlagsAreNotRead) {
    ASSERT_TRUE(write(plainNodes(1), {109}));
    // The node record starts behind the header, its names, id and flags.
    const std::size_t unread = headerSize(109, 6) + 48 + 8;
    // The header takes 30 bytes here, so the run starts at 30 + 48 + 8 = 86 and ends at 93. None
    // of the values 0xA0 to 0xA7 is zero, so a single byte of them copied into reserved0 would
    // show.
    for (std::size_t n = 0; n < 8; ++n) {
        m_bytes[unread + n] = static_cast<std::uint8_t>(0xA0 + n);
    }
    ASSERT_TRUE(read(m_bytes));
    for (std::uint8_t byte : node(0).reserved0) {
        EXPECT_EQ(byte, 0u);
    }
    EXPECT_EQ(node(0).modeFlags, 8u) << "what follows is read where it stands";
    EXPECT_EQ(node(0).nodeFlags, 1u);
}

// Every group past the third joins key array 10, in file order; array 10 is
// sized once from the counts, so many groups read in a moment.
TEST_F(EffectFileTest, ManyKeyGroupsJoinArrayTenInOrderAtOnce) {
    // One node carries all the groups, so the whole cost of joining them falls on a single array.
    EffTool::EffectModel effect = plainNodes(1);
    EffTool::NodeModel& model = effect.nodes[0];
    model.contentFlags = EffectNode::kHasKeyGroups;
    constexpr std::uint32_t kGroups = 32000;
    for (std::uint32_t g = 0; g < kGroups; ++g) {
        // Group 1 holds two keys; the others one, seeded by the group.
        model.groups.push_back({EffTool::patternKey(static_cast<std::uint8_t>(g))});
    }
    // 0xEE keeps this key apart from the first one of group 1, whose seed is 1, so the check on
    // keys[11] also proves the order inside a group.
    model.groups[1].push_back(EffTool::patternKey(0xEE));
    m_bytes = EffTool::writeEffect(effect, {109});
    // Writing the file is already done, so only the read is timed. A steady clock does not jump
    // when the system time is set.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(read(m_bytes));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Group 0 lands in array 10, group 1 in 11 and group 2 in 12; from group 3 on they go to array
    // 10 again. That leaves 32000 - 2 = 31998 keys. The last, at index 31997, comes from group
    // 31999, whose seed cut to a byte is 255.
    const Zizuz::PArray<EffectKey>& joined = node(0).keys[10];
    ASSERT_EQ(joined.count(), kGroups - 2);
    EXPECT_EQ(joined[0].bytes[0], 0u) << "group 0 first";
    EXPECT_EQ(joined[1].bytes[0], 3u) << "then group 3";
    EXPECT_EQ(joined[kGroups - 3].bytes[0], static_cast<std::uint8_t>(kGroups - 1));
    EXPECT_EQ(node(0).keys[11].count(), 2u);
    EXPECT_EQ(node(0).keys[11][1].bytes[0], 0xEEu);
    EXPECT_EQ(node(0).keys[12].count(), 1u);
    EXPECT_EQ(node(0).keys[12][0].bytes[0], 2u);
    // Growing the array a group at a time copies it whole each time: about
    // a second for these groups; sized once, a few milliseconds.
    EXPECT_LT(seconds, 0.25) << "array 10 copied again for every group";
}

TEST_F(EffectFileTest, EveryFieldOfTheSampleReadsBackAtVersion109) {
    ASSERT_TRUE(write(EffTool::sampleEffect(), {109}));
    ASSERT_EQ(m_data->textures.count(), 2u);
    EXPECT_STREQ(m_data->textures[1].name, "TEX_SMOKE");
    ASSERT_EQ(m_data->subEffects.count(), 1u);
    EXPECT_STREQ(m_data->subEffects[0].name, "sub/spark.eff");
    // Reading an image takes only the name of a sub-effect. The pointer to its data stays null, as
    // the sub-effect's own file is not opened here.
    EXPECT_EQ(m_data->subEffects[0].data, nullptr);
    ASSERT_EQ(m_data->nodes.count(), 3u);
    const EffectNode& full = node(0);
    // A copy, because the effect returned by sampleEffect() is gone at the end of this statement.
    // The expected bytes come from the model, so a change to the sample needs no change in the
    // comparisons below.
    const EffTool::NodeModel model = EffTool::sampleEffect().nodes[0];
    EXPECT_EQ(full.id, 0x1234u);
    EXPECT_EQ(full.contentFlags, 0x2F0003FFu);
    EXPECT_EQ(full.nodeFlags, 0xE1u);
    EXPECT_EQ(full.renderKind, 1) << "107 and later keep render kind 1";
    EXPECT_EQ(full.nodeType, 2);
    EXPECT_EQ(full.screenMode, 10);
    EXPECT_EQ(full.soundId, 901);
    EXPECT_EQ(full.shortParams[1], 12);
    EXPECT_EQ(full.kindParams[0], 2.5f);
    EXPECT_EQ(full.life, 2.5f);
    EXPECT_EQ(full.paramBlockA[0], 7u);
    EXPECT_EQ(full.pivotRotationWord, 0x40A00000u);
    EXPECT_EQ(full.pivotOffset[2], 3.0f);
    EXPECT_EQ(full.quadCorners[6], 0.25f);
    // Arrays 8 and 10 to 12 are left out on purpose: 8 has to stay empty and 10 to 12 are filled
    // from the key groups. Their counts are checked after the loop.
    for (std::uint32_t k : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 9u, 13u, 14u}) {
        SCOPED_TRACE(k);
        ASSERT_EQ(full.keys[k].count(), model.keys[k].size());
        for (std::uint32_t n = 0; n < full.keys[k].count(); ++n) {
            EXPECT_EQ(std::memcmp(full.keys[k][n].bytes, model.keys[k][n].data(), 48), 0);
        }
    }
    EXPECT_EQ(full.keys[8].count(), 0u);
    EXPECT_EQ(full.keys[10].count(), 2u);
    EXPECT_EQ(full.keys[11].count(), 2u);
    EXPECT_EQ(full.keys[12].count(), 1u);
    ASSERT_EQ(full.textureLayers.count(), 2u);
    // The raw comparison relies on EffectTextureLayer lying in memory just as its 72 bytes lie in
    // the file. Reordering its members or adding one ahead of the end breaks this check.
    EXPECT_EQ(std::memcmp(&full.textureLayers[1], model.layers[1].data(), 72), 0);
    ASSERT_EQ(full.conditions.count(), 2u);
    EXPECT_EQ(full.conditions[0].kind, 1);
    EXPECT_EQ(full.conditions[0].value, 42);
    EXPECT_EQ(std::memcmp(full.transformBlock, model.transformBlock.data(), 64), 0);
    EXPECT_EQ(std::memcmp(full.paramBlockG, model.paramBlockG.data(), 16), 0);
    // The optional blocks are pointers that stay null when the file has none, as for node 1
    // further down. A fatal assertion must come before each use, or a missing block would crash
    // the test program instead of failing one test.
    ASSERT_NE(full.extentBlock, nullptr);
    EXPECT_EQ(full.extentBlock->tag, 0x8382);
    ASSERT_NE(full.motionBlock, nullptr);
    EXPECT_EQ(std::memcmp(full.motionBlock->bytes, model.motionBlock.data(), 96), 0);
    ASSERT_NE(full.trailBlock, nullptr);
    EXPECT_EQ(std::memcmp(full.trailBlock->values, model.trailBlock.data(), 16), 0);
    ASSERT_NE(full.blockD, nullptr);
    ASSERT_NE(full.groundBlock, nullptr);
    ASSERT_NE(full.soundBlock, nullptr);
    EXPECT_EQ(std::memcmp(full.soundBlock, model.soundBlock.data(), 52), 0);
    // The model node: an animation block with "null" and 45 frames.
    ASSERT_NE(node(1).modelAnimBlock, nullptr);
    EXPECT_STREQ(node(1).modelAnimBlock->clipName, "null");
    EXPECT_EQ(node(1).modelAnimBlock->frames, 45.0f);
    EXPECT_EQ(node(1).extentBlock, nullptr);
    EXPECT_STREQ(node(1).modelName, "M_EFF_RING");
    // The sprite: no layers without content bit 0 from 107 on.
    EXPECT_EQ(node(2).textureLayers.count(), 0u);
    EXPECT_EQ(node(2).trailBlock, nullptr);
}

// The same model is written at 106, 107 and 108, so each difference in what is read comes from the
// layout and the reader's conversion, not from the data.
TEST_F(EffectFileTest, OlderLayoutsConvertWhatTheyLack) {
    EffTool::EffectModel effect = EffTool::sampleEffect();
    // Refers to the model, not to a node that was read: it supplies the expected bytes and stays
    // valid over the writes below, unlike what node() returns.
    EffTool::NodeModel& full = effect.nodes[0];
    // 106: no kind parameters; render kind 1 becomes 0 with {4, 0}; one
    // layer from the 16 bytes; paramBlockA word 0 cleared; the trail zeroed.
    ASSERT_TRUE(write(effect, {106}));
    EXPECT_EQ(node(0).renderKind, 0);
    EXPECT_EQ(node(0).kindParams[0], 4.0f);
    EXPECT_EQ(node(0).kindParams[1], 0.0f);
    EXPECT_EQ(node(0).paramBlockA[0], 0u);
    // The bit pattern of 1.0f. The conversion clears word 0 alone, and this neighbour shows that
    // it stops there.
    EXPECT_EQ(node(0).paramBlockA[1], 0x3F800000u);
    ASSERT_EQ(node(0).textureLayers.count(), 1u);
    // Valid only until the write at 107 below replaces m_data.
    const EffectTextureLayer& layer = node(0).textureLayers[0];
    EXPECT_STREQ(layer.name, "TEX_FLAME");
    // The old 16 bytes are expected as one run that starts at param16 and goes on over the members
    // behind it, so the order of those members matters here.
    EXPECT_EQ(std::memcmp(&layer.param16, full.oldLayer.data(), 16), 0);
    EXPECT_EQ(layer.uvRect[2], 0.75f);
    EXPECT_EQ(layer.flags, 0x80) << "mode flags 0x88 AND 0x80";
    EXPECT_EQ(layer.viewSelector, 8) << "layerParamB";
    EXPECT_EQ(layer.mode, 5) << "layerParamA";
    EXPECT_EQ(layer.combine[0], 0.0f);
    ASSERT_NE(node(0).trailBlock, nullptr);
    for (float value : node(0).trailBlock->values) {
        EXPECT_EQ(value, 0.0f);
    }
    EXPECT_EQ(node(0).conditions.count(), 2u);
    EXPECT_EQ(node(0).pivotOffset[1], 5.0f) << "the word after the pivot rotation";
    EXPECT_EQ(node(0).pivotRotationWord, 0u);
    EXPECT_EQ(node(2).textureLayers.count(), 1u) << "a layer of zeros without bit 0";
    // 107: the pivot word moves; 108 reads the pivot offset.
    ASSERT_TRUE(write(effect, {107}));
    EXPECT_EQ(node(0).renderKind, 1);
    // 0x40A00000 is the bit pattern of 5.0f. Up to 107 the reader puts that word into
    // pivotOffset[1] and clears the rotation word. From 108 on the file has a pivot offset of its
    // own, so the word stays in pivotRotationWord and pivotOffset[1] is the stored 2.0f.
    EXPECT_EQ(node(0).pivotOffset[0], 0.0f);
    EXPECT_EQ(node(0).pivotOffset[1], 5.0f);
    EXPECT_EQ(node(0).pivotRotationWord, 0u);
    ASSERT_TRUE(write(effect, {108}));
    EXPECT_EQ(node(0).pivotOffset[1], 2.0f);
    EXPECT_EQ(node(0).pivotRotationWord, 0x40A00000u);
    EXPECT_EQ(node(0).pivotOffsetWord, 0x99u);
}

TEST_F(EffectFileTest, VersionFourNumbersNodesAndRewritesSpawnRecords) {
    ASSERT_TRUE(write(EffTool::sampleEffect(), {4}));
    ASSERT_EQ(m_data->nodes.count(), 3u);
    for (std::uint32_t n = 0; n < 3; ++n) {
        EXPECT_EQ(node(n).id, n);
        // All three nodes get 3, whatever the model held; the first one had 0x2F0003FF. Optional
        // parts such as the conditions and the extent block are therefore absent on every node.
        EXPECT_EQ(node(n).contentFlags, 3u);
        EXPECT_EQ(node(n).textureLayers.count(), 1u);
        EXPECT_EQ(node(n).conditions.count(), 0u);
        EXPECT_EQ(node(n).extentBlock, nullptr);
        EXPECT_EQ(node(n).modelAnimBlock, nullptr);
    }
    // The sample's node flags are 0xE1, and 0xE1 AND 0x1F leaves 0x01.
    EXPECT_EQ(node(0).nodeFlags, 0x01u) << "bits 5 to 7 cleared";
    EXPECT_EQ(node(0).keys[6].count(), 0u) << "no optional key arrays";
    EXPECT_EQ(node(0).keys[10].count(), 0u);
    ASSERT_EQ(node(0).keys[14].count(), 3u);
    EXPECT_EQ(node(0).keys[14][0].spawnValue(), 2);
    // Byte 1 of the second record is 0xE2: -30 sign-extended.
    EXPECT_EQ(node(0).keys[14][1].spawnValue(), -30);
}

TEST_F(EffectFileTest, NamesAreCutToTheirTables) {
    EffTool::EffectModel effect = plainNodes(1);
    // Each name fills its table entry to the last byte and leaves no room for the terminator. The
    // reader gives up the last letter for it: 16 letters become 15 for textures and nodes, 32
    // become 31 for sub-effects.
    effect.textures = {"ABCDEFGHIJKLMNOP"};
    effect.subEffects = {"abcdefghijklmnopqrstuvwxyz012345"};
    effect.nodes[0].name = "NODENAME16CHARSX";
    ASSERT_TRUE(write(effect, {108}));
    EXPECT_STREQ(m_data->textures[0].name, "ABCDEFGHIJKLMNO");
    EXPECT_STREQ(m_data->subEffects[0].name, "abcdefghijklmnopqrstuvwxyz01234");
    EXPECT_STREQ(node(0).name, "NODENAME16CHARS");
}

TEST_F(EffectFileTest, FindersMatchExactly) {
    EffTool::EffectModel effect = plainNodes(3);
    effect.nodes[1].name = "Spark";
    effect.nodes[2].name = "spark";
    ASSERT_TRUE(write(effect, {109}));
    // Two names that differ only in case make the order count: a search that ignored case would
    // stop at index 1 and never reach 2.
    EXPECT_EQ(m_data->findNodeIndexByName("spark"), 2);
    EXPECT_EQ(m_data->findNodeIndexByName("Spark"), 1);
    EXPECT_EQ(m_data->findNodeIndexByName("SPARK"), -1);
    // The result is an index, not an id: the ids are 10, 11 and 12, so id 11 stands at index 1.
    EXPECT_EQ(m_data->findNodeIndexById(11), 1);
    EXPECT_EQ(m_data->findNodeIndexById(99), -1);
    // With no nodes even id 0 and the empty name give -1, so a caller can tell "not found" from
    // index 0.
    KX3EffectData empty;
    EXPECT_EQ(empty.findNodeIndexById(0), -1);
    EXPECT_EQ(empty.findNodeIndexByName(""), -1);
}

TEST_F(EffectFileTest, UnsupportedVersionsAreRefused) {
    // 5 and 105 are the two ends of the gap between the supported 4 and 106; 0 and 3 lie below the
    // lowest.
    for (std::uint32_t version : {5u, 105u, 0u, 3u}) {
        m_sink.clear();
        EXPECT_FALSE(write(plainNodes(1), {version})) << version;
        // A refusal for the version logs two messages at level 1: this one with the reason and the
        // number, then the general one that every refused image gives.
        EXPECT_TRUE(m_sink.contains(1, "非対応のデータです: t.eff : FileVersion(" + std::to_string(version) + ")"));
        EXPECT_TRUE(m_sink.contains(1, "エフェクトデータが読めませんでした: t.eff"));
        // The version is stored before it is judged, so it can still be read from the data after a
        // refusal.
        EXPECT_EQ(m_data->version, version);
    }
}

TEST_F(EffectFileTest, DamagedFilesAreRefusedWithoutReadingPastTheEnd) {
    EffTool::EffectModel effect = EffTool::sampleEffect();
    // Most damages use 109, the layout with all the optional parts. The counts that 4 and 106 also
    // hold are repeated there, since their records are laid out differently.
    const struct {
        Damage damage;
        std::uint32_t version;
    } cases[] = {{Damage::kTextureCount, 109},   {Damage::kSubEffectCount, 109}, {Damage::kNodeCount, 109},
                 {Damage::kKeyCount, 109},       {Damage::kLayerCount, 109},     {Damage::kConditionCount, 109},
                 {Damage::kGroupCount, 109},     {Damage::kGroupKeyCount, 109},  {Damage::kNameLength, 109},
                 {Damage::kNodeCount, 4},        {Damage::kKeyCount, 106},       {Damage::kConditionCount, 106}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.damage));
        m_sink.clear();
        EffTool::WriteOptions options{c.version, c.damage};
        EXPECT_FALSE(write(effect, options));
        EXPECT_TRUE(m_sink.contains(1, "エフェクトデータが読めませんでした: t.eff"));
    }
    // Every cut of the file, each in a buffer of exactly its own size, so
    // that the sanitizer sees any read past it.
    const std::vector<std::uint8_t> whole = EffTool::writeEffect(effect, {109});
    // Starts at an empty file and stops one byte short of the whole one, which is valid and would
    // have to be accepted.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        auto exact = std::make_unique<std::uint8_t[]>(cut + 1);
        std::memcpy(exact.get(), whole.data(), cut);
        KX3EffectData data;
        ASSERT_FALSE(EffectFile::readEffectImage(data, exact.get(), static_cast<std::uint32_t>(cut), "t.eff")) << cut;
    }
}

TEST_F(EffectFileTest, EveryVersionReadsBackTheSampleNodeCount) {
    for (std::uint32_t version : {4u, 106u, 107u, 108u, 109u, 110u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(version);
        ASSERT_TRUE(write(EffTool::sampleEffect(), {version}));
        EXPECT_EQ(m_data->nodes.count(), 3u);
        // The last node's name comes out right only if both records before it were consumed to the
        // exact byte, with all their optional parts.
        EXPECT_STREQ(node(2).name, "sprite");
        EXPECT_EQ(m_data->textures.count(), 2u);
    }
}

// The file-level paths: the temporary buffer, a missing or empty file, the
// 2 MiB bound and the texture registration.
class EffectFileLoadTest : public EffectFileTest {
protected:
    // Hands the name back so that a file can be written and named for loadEffectData in one
    // expression. A failed save is reported but does not stop the test.
    std::string save(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        EXPECT_TRUE(EffTool::saveFile(name, bytes));
        return name;
    }
    // Members are built in the order of declaration and destroyed in reverse, so the scratch
    // folder exists before the manager does and outlives it.
    TestSupport::ScratchRoot m_root{"effect_file"};
    KX3EffectMgr m_manager;
};

TEST_F(EffectFileLoadTest, SizeBoundIsTwoMebibytes) {
    EffTool::WriteOptions options{109, Damage::kPadTo};
    // The bound is exclusive: 2097151 bytes are accepted, 2097152 are refused.
    options.padTo = EffectFile::kMaxFileSize - 1;
    bool applied = false;
    const std::string below = save("below.eff", EffTool::writeEffect(EffTool::sampleEffect(), options, &applied));
    ASSERT_TRUE(applied);
    options.padTo = EffectFile::kMaxFileSize;
    const std::string exact = save("exact.eff", EffTool::writeEffect(EffTool::sampleEffect(), options));
    KX3EffectData data;
    EXPECT_TRUE(m_manager.loadEffectData(data, below.c_str(), false));
    EXPECT_EQ(data.nodes.count(), 3u);
    // A second object, so that the nodes loaded from the smaller file play no part in the refusal.
    KX3EffectData refused;
    EXPECT_FALSE(m_manager.loadEffectData(refused, exact.c_str(), false));
    EXPECT_TRUE(m_sink.contains(1, "エフェクトを読み込むための一時バッファが不足しています: exact.eff"));
    EXPECT_TRUE(m_sink.contains(2, "KX3EffectMgr::File read failed.\n"));
    // The buffers are back in the pool, cleared.
    for (std::uint32_t n = 0; n < kSpriteTemporaryBufferCount; ++n) {
        EXPECT_EQ(getSpriteTemporaryBuffers()[n].inUse, 0);
    }
    EXPECT_EQ(getSpriteTemporaryBuffers()[1].buffer[0], 0);
}

TEST_F(EffectFileLoadTest, MissingEmptyAndBufferlessReadsFail) {
    KX3EffectData data;
    EXPECT_FALSE(m_manager.loadEffectData(data, "missing.eff", false));
    EXPECT_TRUE(m_sink.contains(1, "存在しないエフェクトファイルを読み込もうとしました: missing.eff"));
    EXPECT_TRUE(m_sink.contains(2, "KX3EffectMgr::loadEffectData(missing.eff):\n"));
    const std::string empty = save("empty.eff", {});
    m_sink.clear();
    EXPECT_FALSE(m_manager.loadEffectData(data, empty.c_str(), false));
    EXPECT_TRUE(m_sink.contains(2, "KX3EffectMgr::File read failed.\n"));
    // Both large buffers lent out: nothing to read into.
    std::uint8_t* first = borrowSpriteTemporaryBuffer(EffectFile::kMaxFileSize);
    std::uint8_t* second = borrowSpriteTemporaryBuffer(EffectFile::kMaxFileSize);
    ASSERT_NE(second, nullptr);
    const std::string good = save("good.eff", EffTool::writeEffect(EffTool::sampleEffect(), {}));
    m_sink.clear();
    EXPECT_FALSE(m_manager.loadEffectData(data, good.c_str(), false));
    EXPECT_TRUE(m_sink.contains(1, "エフェクトを読み込むための一時バッファが不足しています: good.eff"));
    // One free buffer is enough for a load. The same file and the same data object now succeed,
    // which shows that the refusal came from the pool and that the failed loads left the object
    // usable.
    returnSpriteTemporaryBuffer(second);
    EXPECT_TRUE(m_manager.loadEffectData(data, good.c_str(), false));
    returnSpriteTemporaryBuffer(first);
}

TEST_F(EffectFileLoadTest, TexturesRegisterWithoutTheSpecialNames) {
    EffTool::EffectModel effect = plainNodes(1);
    effect.textures = {"Screen", "TEX_NONE", "CAPTURE"};
    const std::string path = save("tex.eff", EffTool::writeEffect(effect, {}));
    KX3EffectData data;
    // No asset loader: the texture fails to load and its entry stays free.
    EXPECT_TRUE(m_manager.loadEffectData(data, path.c_str(), true));
    EXPECT_TRUE(m_sink.contains(1, "KX3EffectMgr::loadTexture( TEX_NONE ) is faild.(tex.eff)"));
    EXPECT_FALSE(m_sink.contains(1, "Screen"));
    EXPECT_EQ(m_manager.findTextureIndex("TEX_NONE"), -1);
    EXPECT_TRUE(KX3EffectMgr::isSpecialTextureName("renderdae"));
    // The whole name has to match: a special name with more letters behind it is an ordinary
    // texture.
    EXPECT_FALSE(KX3EffectMgr::isSpecialTextureName("SCREEN2"));
}

// The hand-written fixtures, field by field and as listed by eff dump.
TEST_F(EffectFileTest, FixturesReadAsWritten) {
    // The fixtures do not pass through the writer. A mistake that writer and reader share cancels
    // out in the tests above but shows here.
    ASSERT_TRUE(read(readBytes(kFixtures / "node106_plain.eff")));
    EXPECT_EQ(node(0).id, 77u);
    EXPECT_EQ(node(0).renderKind, 0);
    EXPECT_EQ(node(0).kindParams[0], 4.0f);
    EXPECT_EQ(node(0).pivotOffset[1], 1.0f);
    EXPECT_EQ(node(0).textureLayers.count(), 1u);
    EXPECT_STREQ(node(0).textureLayers[0].name, "TEX_P");

    ASSERT_TRUE(read(readBytes(kFixtures / "name109_empty.eff")));
    ASSERT_EQ(m_data->textures.count(), 1u);
    EXPECT_STREQ(m_data->textures[0].name, "TEX_ONLY");

    ASSERT_TRUE(read(readBytes(kFixtures / "node_v4.eff")));
    ASSERT_EQ(m_data->nodes.count(), 2u);
    EXPECT_EQ(node(1).id, 1u);
    // 0x1F is the highest value version 4 can give, as bits 5 to 7 are cleared.
    EXPECT_EQ(node(0).nodeFlags, 0x1Fu);
    EXPECT_EQ(node(0).transformBlock[63], 63);
    EXPECT_EQ(node(0).textureLayers[0].param16, 0x4140);
    EXPECT_EQ(node(0).textureLayers[0].mode, 3);
    EXPECT_EQ(node(0).textureLayers[0].viewSelector, 5);
    ASSERT_EQ(node(1).keys[14].count(), 1u);
    EXPECT_EQ(node(1).keys[14][0].spawnValue(), -2);

    ASSERT_TRUE(read(readBytes(kFixtures / "key_groups4.eff")));
    ASSERT_EQ(node(0).keys[10].count(), 2u);
    EXPECT_EQ(node(0).keys[10][1].bytes[0], 0xD0) << "the fourth group";
    EXPECT_EQ(node(0).keys[11].count(), 2u);
    EXPECT_EQ(node(0).keys[12].count(), 1u);

    // The reads before this one all succeeded under fatal assertions, so the message looked for
    // below can only stem from this file.
    EXPECT_FALSE(read(readBytes(kFixtures / "counts_past_end.eff")));
    EXPECT_TRUE(m_sink.contains(1, "エフェクトデータが読めませんでした: t.eff"));
}

TEST_F(EffectFileTest, DumpOfEachFixtureEqualsItsListing) {
    TestSupport::ScratchRoot root("effect_dump");
    for (const char* name : {"node106_plain", "name109_empty", "node_v4", "key_groups4", "counts_past_end"}) {
        SCOPED_TRACE(name);
        // The reader's messages name the file as given: copy it here.
        const std::string file = std::string(name) + ".eff";
        // Without options copy_file throws when the target exists, so each name may occur only
        // once in the list and the folder has to start empty.
        std::filesystem::copy_file(kFixtures / file, file);
        // The comparison is exact and covers the refused fixture as well, whose listing is checked
        // like the others.
        EXPECT_EQ(EffTool::dumpFile(file.c_str()), readText(kFixtures / (std::string(name) + ".txt")));
    }
}

}  // namespace
