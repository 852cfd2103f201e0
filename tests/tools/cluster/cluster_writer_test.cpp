// The writer's encodings as bytes, and the dump of written and damaged files.
#include "tools/cluster/cluster_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/engine/core/recording_sink.h"
#include "tests/tools/cluster/sample_clusters.h"
#include "tools/cluster/cluster_dump.h"

namespace {

using namespace ZizuzTools;

// Builds clusters in memory, writes them with ClusterWriter and compares the bytes with the
// expected encodings. Section positions come from the ClusterLayout that write() fills, so the
// checks follow the sections when earlier parts of a cluster change size. The later tests pass
// written, truncated and altered bytes to dumpCluster through dumpOf, which returns the printed
// text and hands back the result code. At the lowest level a FieldImage swaps values stored with
// set() for the byte order, while bytes stored with setBytes() keep their order.
TEST(ClusterWriter, FieldImagesSwapTheirFieldsOnly) {
    FieldImage image(8);
    image.set(0, 4, 0x11223344);
    image.setBytes(4, "ab", 2);
    std::vector<std::uint8_t> big = image.bytes(ByteOrder::kBig);
    EXPECT_EQ(big[0], 0x11);
    EXPECT_EQ(big[3], 0x44);
    EXPECT_EQ(big[4], 'a');
    EXPECT_EQ(image.bytes(ByteOrder::kLittle)[0], 0x44);
}

TEST(ClusterWriter, KindZeroGroupOfOneObjectEncodesAsTheFormatSays) {
    ZizuzTest::ensureClusterReading();
    ClusterWriter writer = ZizuzTest::makeLargeCluster(1);
    writer.m_lists[1].m_pointerFixups.clear();
    FixupGroup group;
    group.m_kind = GroupKind::kAll;
    group.m_member = 3;
    group.m_noElement = true;
    group.m_arrays = {{0, 0, 0}};
    writer.m_lists[1].m_arrayFixups.push_back(group);
    ClusterLayout layout;
    std::vector<std::uint8_t> bytes = writer.write(ByteOrder::kLittle, &layout);
    // The group has to be the entire section for the length to be three, and the assertion also
    // keeps the three indexes below inside it.
    ASSERT_EQ(layout.m_gpuData - layout.m_arrayFixups, 3u);
    EXPECT_EQ(bytes[layout.m_arrayFixups], 0x08);
    EXPECT_EQ(bytes[layout.m_arrayFixups + 1], 6);  // member record 3, doubled
    EXPECT_EQ(bytes[layout.m_arrayFixups + 2], 0x00);
}

TEST(ClusterWriter, GPUDataSectionsEndTheFileWithTheirSizesInTheHeader) {
    ClusterWriter writer = ZizuzTest::makeLargeCluster(1);
    writer.m_indexData = {1, 2, 3, 4, 5, 6};
    writer.m_vertexData.assign(16, 0xAB);
    writer.m_textureImages = {std::vector<std::uint8_t>(64, 0x11), std::vector<std::uint8_t>(96, 0x22)};
    ClusterLayout layout;
    std::vector<std::uint8_t> bytes = writer.write(ByteOrder::kBig, &layout);
    // The header fields are read in the order the file was written in; here they hold 6 bytes of
    // index data and 16 of vertex data.
    EXPECT_EQ(readU32(bytes, 72, ByteOrder::kBig), 6u);
    EXPECT_EQ(readU32(bytes, 76, ByteOrder::kBig), 16u);
    // The largest single image.
    EXPECT_EQ(readU32(bytes, 80, ByteOrder::kBig), 96u);
    // Nothing may follow the GPU data, and the sum 6 + 16 + 64 + 96 = 182 leaves no room for
    // padding between its parts.
    ASSERT_EQ(layout.m_end, bytes.size());
    ASSERT_EQ(layout.m_end - layout.m_gpuData, 6u + 16u + 64u + 96u);
    // Index data, vertex data, then the images one after another, never swapped.
    EXPECT_EQ(bytes[layout.m_gpuData], 1);
    EXPECT_EQ(bytes[layout.m_gpuData + 5], 6);
    EXPECT_EQ(bytes[layout.m_gpuData + 6], 0xAB);
    // The vertex data starts at 6, so the first image starts at 6 + 16 = 22 and the second at 22 +
    // 64 = 86.
    EXPECT_EQ(bytes[layout.m_gpuData + 22], 0x11);
    EXPECT_EQ(bytes[layout.m_gpuData + 86], 0x22);
}

std::string dumpOf(const std::vector<std::uint8_t>& bytes, int& result) {
    // The dump prints to a FILE, so a temporary one collects the text; it is removed when closed.
    std::FILE* out = std::tmpfile();
    result = dumpCluster(bytes, out);
    std::string text;
    // The position stands behind the printed text, and C requires a reposition between writing to
    // a stream and reading from it.
    std::rewind(out);
    // An int holds EOF apart from every byte value, which a char could not.
    for (int character = std::fgetc(out); character != EOF; character = std::fgetc(out)) {
        text.push_back(static_cast<char>(character));
    }
    std::fclose(out);
    return text;
}

TEST(ClusterDump, PrintsClassesListsAndMembersByName) {
    int result = -1;
    std::string text = dumpOf(ZizuzTest::makeSampleCluster().write(ByteOrder::kBig), result);
    EXPECT_EQ(result, 0);
    EXPECT_NE(text.find("header (big-endian, 84 bytes"), std::string::npos);
    EXPECT_NE(text.find("PTestComposite : - size"), std::string::npos);
    EXPECT_NE(text.find("m_label = \"second\""), std::string::npos);
    EXPECT_NE(text.find("m_short = -2"), std::string::npos);
    EXPECT_NE(text.find("m_values = [4] 1000 1001 1002 1003"), std::string::npos);
    EXPECT_NE(text.find("m_target = -> PTestScalars object in this cluster"), std::string::npos);
}

TEST(ClusterDump, ShowsImportsAndWhatPointersToThemResolveTo) {
    ZizuzTest::RecordingSink sink;
    int result = -1;
    std::string text = dumpOf(ZizuzTest::makeImportingCluster().write(ByteOrder::kLittle), result);
    EXPECT_EQ(result, 0);
    EXPECT_NE(text.find("import PAssetReferenceImport#1"), std::string::npos);
    EXPECT_NE(text.find("m_id = \"scalars#missing\""), std::string::npos);
    EXPECT_NE(text.find("m_targetAssetType = -> class PTestScalars"), std::string::npos);
    // Unregistered ids fall back to the default instance, outside the cluster.
    EXPECT_NE(text.find("m_target = -> outside this cluster"), std::string::npos);
    // A search for text that must be absent, so a change to the dump's wording for pointers has to
    // be repeated here or the check passes without testing anything.
    EXPECT_EQ(text.find("-> PTestComposite object"), std::string::npos) << "no slot of a waiting chain is shown";
}

TEST(ClusterDump, DamagedFilesGiveTheReadersCode) {
    ZizuzTest::RecordingSink quiet;
    std::vector<std::uint8_t> bytes = ZizuzTest::makeSampleCluster().write(ByteOrder::kLittle);
    int result = -1;
    // With a header of 84 bytes, 100 bytes keep the header whole and cut the data behind it.
    std::string text = dumpOf(truncated(bytes, 100), result);
    EXPECT_EQ(result, 9);
    EXPECT_NE(text.find("load failed: 9"), std::string::npos);
    // Damage at the very start of the full-length file has to give another code than the
    // truncation: 6 instead of 9.
    flipByte(bytes, 0);
    dumpOf(bytes, result);
    EXPECT_EQ(result, 6);
}

}  // namespace
