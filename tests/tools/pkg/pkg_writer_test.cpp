/*
 * Builds packages in memory and checks their bytes at fixed offsets, then drives the pkg command
 * on real files. A package starts with 8 bytes of magic and entry count, followed by a table of 80
 * bytes per entry and then the data blocks. The in-memory tests share nothing and can run in any
 * order. In the command test each step reads what an earlier one wrote, so create has to come
 * before list, extract and damage.
 */
#include "tools/pkg/pkg_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/core/name_hash.h"
#include "tests/framework/core/archive_fixture.h"

namespace {

using PkgTool::Bytes;
using PkgTool::Method;

// Little-endian, like the table's fields. The cast keeps a top byte of 0x80 or more from shifting
// into the sign of an int; the caller must have four bytes left at this position.
std::uint32_t u32At(const Bytes& bytes, std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

TEST(PkgWriter, ReproducesTheHandWrittenArchive) {
    Bytes fixture;
    ASSERT_TRUE(PkgTool::readFileBytes(FrameworkTest::dataPath("three_entries.pkg"), fixture));
    // The hand-written marker LZ entry uses marker 0x7E; the writer picks its own.
    PkgTool::Entry lz{"c.txt", FrameworkTest::bytesOf("abcabc"), Method::MarkerLz};
    const Bytes written = PkgTool::writePackage({{"a.txt", FrameworkTest::bytesOf("hello"), Method::Stored},
                                                 {"b.txt", FrameworkTest::bytesOf("world"), Method::StoredWithHash},
                                                 lz});
    // The choice of marker does not change the length, so the sizes agree even though the last
    // blocks may differ. The part compared next ends at 262: 8 for the head, 3 * 80 for the table,
    // 5 for \"hello\", and 4 + 5 for the hash and \"world\".
    ASSERT_EQ(written.size(), fixture.size());
    // Everything up to the marker LZ block agrees byte for byte.
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 262), Bytes(fixture.begin(), fixture.begin() + 262));
}

TEST(PkgWriter, TableFieldsAndStoredHash) {
    const Bytes data = FrameworkTest::bytesOf("payload");
    const Bytes image = PkgTool::writePackage({{"p.bin", data, Method::StoredWithHash}});
    EXPECT_EQ(std::string(image.begin(), image.begin() + 4), "NPK1");
    EXPECT_EQ(u32At(image, 4), 1u);
    // The entry's fields follow its 64 bytes of name. The plain size is 7, and the stored size is
    // 11 because 4 bytes of hash come first. The block begins at 88, right after the head and the
    // single table entry, 8 + 80.
    EXPECT_EQ(u32At(image, 8 + 64), 7u);
    EXPECT_EQ(u32At(image, 8 + 68), 11u);
    EXPECT_EQ(u32At(image, 8 + 72), 88u);
    EXPECT_EQ(image[8 + 76], 2);
    // The hash is taken over the content, not over the entry's name, and sits at the start of the
    // block.
    EXPECT_EQ(u32At(image, 88), nameHash(data.data(), 7));
}

TEST(PkgWriter, AssetIndexListsSymbolsClustersAndTypes) {
    // The second asset covers two edges: an ampersand in the symbol has to be escaped, and an
    // empty type leaves the whole type attribute out.
    const std::string text = PkgTool::writeAssetIndex(
        {{"CHR_A", {{"data/chr/a_mesh.clu", "p_scene"}, {"data/chr/a_tex.clu", "p_texture"}}}, {"X&Y", {{"p", ""}}}});
    EXPECT_NE(text.find("<fassets>"), std::string::npos);
    EXPECT_NE(text.find("<asset symbol=\"CHR_A\">"), std::string::npos);
    EXPECT_NE(text.find("<cluster path=\"data/chr/a_mesh.clu\" type=\"p_scene\"/>"), std::string::npos);
    EXPECT_NE(text.find("symbol=\"X&amp;Y\""), std::string::npos);
    EXPECT_NE(text.find("<cluster path=\"p\"/>"), std::string::npos);
}

TEST(PkgWriter, DamagesOnlyWhereTheyApply) {
    Bytes stored = PkgTool::writePackage({{"s", FrameworkTest::bytesOf("abc"), Method::Stored}});
    // A plain stored entry carries no hash to flip, and a package with one entry has no entry 3,
    // so both requests report false.
    EXPECT_FALSE(PkgTool::damagePackage(stored, PkgTool::Damage::FlipHashByte, 0));
    EXPECT_FALSE(PkgTool::damagePackage(stored, PkgTool::Damage::OffsetPastEnd, 3));
    ASSERT_TRUE(PkgTool::damagePackage(stored, PkgTool::Damage::CountOverflow, 0));
    // The count is chosen so that count * 80 wraps in 32 bits to a small table size. For example,
    // 53687092 * 80 is 4294967360, which is 64 more than 2^32.
    EXPECT_EQ(static_cast<std::uint32_t>(u32At(stored, 4) * 80u), 64u);
    PkgTool::Damage parsed{};
    EXPECT_TRUE(PkgTool::parseDamage("count-zero", &parsed));
    EXPECT_EQ(parsed, PkgTool::Damage::CountZero);
    EXPECT_FALSE(PkgTool::parseDamage("nonsense", &parsed));
}

// The command end to end: create, list, extract, and a damaged archive's code and line.
TEST(PkgCommand, CreateListExtractAndDamage) {
    FrameworkTest::ScratchFolder folder;
    const std::string tool = std::string(KORVANE_PKG_TOOL);
    const std::string a = folder.write("in/alpha.txt", FrameworkTest::bytesOf("alpha alpha alpha alpha"));
    const std::string b = folder.write("in/beta.clu", FrameworkTest::sampleBytes(3000));
    const std::string archive = folder.file("out.pkg");
    // The part after the colon is the cluster's type. Naming an asset also makes the tool add an
    // index, which the listing shows as asset_D3D11.xml.
    const std::string run = tool + " create " + archive + " -m lz4 " + a + " --asset SYM " + b + ":p_scene";
    ASSERT_EQ(std::system(run.c_str()), 0);
    const std::string listing = folder.file("list.txt");
    ASSERT_EQ(std::system((tool + " list " + archive + " > " + listing).c_str()), 0);
    Bytes text;
    ASSERT_TRUE(PkgTool::readFileBytes(listing, text));
    const std::string listed(text.begin(), text.end());
    EXPECT_NE(listed.find("alpha.txt"), std::string::npos);
    EXPECT_NE(listed.find("beta.clu"), std::string::npos);
    EXPECT_NE(listed.find("asset_D3D11.xml"), std::string::npos);
    EXPECT_NE(listed.find("flags=0x04"), std::string::npos);
    EXPECT_EQ(listed.find("error"), std::string::npos);
    const std::string out = folder.file("x");
    ASSERT_EQ(std::system((tool + " extract " + archive + " " + out).c_str()), 0);
    Bytes extracted;
    // The input was in/beta.clu, but the entry goes by its file name alone, so it comes out
    // directly in the target folder.
    ASSERT_TRUE(PkgTool::readFileBytes(out + "/beta.clu", extracted));
    EXPECT_EQ(extracted, FrameworkTest::sampleBytes(3000));
    const std::string damaged = folder.file("damaged.pkg");
    ASSERT_EQ(std::system((tool + " damage " + archive + " count-zero " + damaged).c_str()), 0);
    const std::string errors = folder.file("errors.txt");
    // The error line goes to the error stream, so that stream is what gets redirected and
    // searched.
    EXPECT_NE(std::system((tool + " list " + damaged + " 2> " + errors).c_str()), 0);
    ASSERT_TRUE(PkgTool::readFileBytes(errors, text));
    EXPECT_NE(std::string(text.begin(), text.end()).find("error 9: FPackedFile::_parseHeader(): empty pkg"),
              std::string::npos);
}

}  // namespace
