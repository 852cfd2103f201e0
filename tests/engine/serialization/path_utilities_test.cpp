/*
 * Checks that a path is cut at its last slash or backslash, whichever comes later, into a
 * directory without that separator and a file name.
 */
#include "engine/serialization/path_utilities.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SplitCase {
    const char* path;
    const char* directory;
    const char* file;
};

TEST(SplitPathDirectory, SplitsAtTheLaterSeparator) {
    const SplitCase cases[] = {
        {"data/asset/D3D11/field.pkg", "data/asset/D3D11", "field.pkg"},
        {"data\\asset\\chr.xml", "data\\asset", "chr.xml"},
        {"a\\b/c", "a\\b", "c"},
        {"a/b\\c", "a/b", "c"},
        {"plain.bin", "", "plain.bin"},
        {"/root", "", "root"},
        {"folder/", "folder", ""},
    };
    for (const SplitCase& c : cases) {
        // The builder starts with text in it, so the split has to replace that text even where the
        // directory comes out empty, as for plain.bin.
        Zizuz::PStringBuilder directory("stale text");
        const char* file = Zizuz::splitPathDirectory(directory, c.path);
        ASSERT_NE(file, nullptr) << c.path;
        EXPECT_STREQ(file, c.file) << c.path;
        EXPECT_STREQ(directory.c_str(), c.directory) << c.path;
    }
    Zizuz::PStringBuilder directory;
    EXPECT_EQ(Zizuz::splitPathDirectory(directory, nullptr), nullptr);
}

TEST(FindLastPathSeparator, FindsEitherKind) {
    const char* path = "a/b\\c/d";
    // Index 5 is the second slash; the backslash at 3 comes earlier.
    EXPECT_EQ(Zizuz::findLastPathSeparator(path), path + 5);
    EXPECT_EQ(Zizuz::findLastPathSeparator("none"), nullptr);
    EXPECT_EQ(Zizuz::findLastPathSeparator(nullptr), nullptr);
}

}  // namespace
