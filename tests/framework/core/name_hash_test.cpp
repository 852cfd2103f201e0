/*
 * Compares the table-driven name hash with a second, bitwise computation and with fixed values.
 * The hash starts from the text's length, runs the CRC step over each byte and applies no final
 * inversion.
 */
#include "framework/core/name_hash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The CRC step bit by bit, without a table: an independent computation.
std::uint32_t bitwiseNameHash(const std::string& text) {
    std::uint32_t h = static_cast<std::uint32_t>(text.size());
    // Unsigned, so bytes above 0x7F, as in the UTF-8 name below, are not sign-extended into the
    // upper bits of h.
    for (unsigned char c : text) {
        h ^= c;
        for (int bit = 0; bit < 8; ++bit) {
            h = (h & 1) != 0 ? (h >> 1) ^ 0xEDB88320u : h >> 1;
        }
    }
    return h;
}

TEST(NameHash, KnownValues) {
    EXPECT_EQ(nameHashText("ABC"), 0x5E846403u);
    EXPECT_EQ(nameHashText(""), 0u);
    EXPECT_EQ(nameHash("ABC", 0), 0u);
    EXPECT_EQ(nameHashText(nullptr), 0u);
}

TEST(NameHash, AgreesWithBitwiseComputation) {
    const char* names[] = {"a", "abc", "ABC", "asset_D3D11.xml", "data/asset/D3D11/title.pkg", "CacheFileThread",
                           "\xE3\x81\x82\xE3\x81\x84", "0123456789abcdefghijklmnopqrstuvwxyz"};
    for (const char* name : names) {
        EXPECT_EQ(nameHashText(name), bitwiseNameHash(name)) << name;
    }
}

TEST(NameHash, FoldsNoCase) { EXPECT_NE(nameHashText("abc"), nameHashText("ABC")); }

TEST(NameHash, SeedsWithTheLength) {
    // Two NUL bytes and one differ only by length.
    EXPECT_NE(nameHash("\0\0", 2), nameHash("\0", 1));
}

}  // namespace
