// Fonts and code tables for the font manager's tests: small fonts of
// made-up glyphs with known metrics and coverage, written by tools/itf into
// the test's own folder, and the code tables from the C library's converters.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/test_folder.h"
#include "tools/itf/charsets.h"
#include "tools/itf/itf_writer.h"

namespace FontTest {

// A glyph with a recognisable coverage: value (x + 2y + seed) mod 16.
inline ItfTool::Glyph glyph(std::uint32_t code, std::int16_t w, std::int16_t h, std::int16_t top, std::int16_t bearing,
                            std::int16_t advance, std::uint16_t flags = 0, std::uint32_t seed = 1) {
    return ItfTool::patternGlyph(code, w, h, top, bearing, advance, flags, seed);
}

constexpr std::uint16_t kHalf = ItfTool::kFlagHalfWidth;

// The 48-pixel test font: A and B half-width (B with a negative bearing),
// W half-width but wider than a half cell, hiragana A and U+3000 full-width,
// and the half-width katakana U+FF61 and U+FF9F.
inline std::vector<ItfTool::Glyph> testGlyphs() {
    return {glyph('A', 20, 30, 10, 2, 22, kHalf, 1),      glyph('B', 10, 12, 20, -3, 12, kHalf, 5),
            glyph('W', 30, 30, 10, 1, 31, kHalf, 3),      glyph(0x3042, 40, 40, 4, 4, 44, 0, 7),
            glyph(0x3000, 0, 0, 0, 0, 48, 0),             glyph(0xFF61, 8, 8, 30, 4, 20, kHalf, 2),
            glyph(0xFF9F, 12, 10, 2, 3, 20, kHalf, 9)};
}

class Files {
public:
    Files() : m_folder(TestSupport::testFolder("fonts")) { std::filesystem::create_directories(m_folder); }
    ~Files() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;

    std::string write(const std::string& name, const ItfTool::Bytes& bytes) const {
        const std::filesystem::path path = m_folder / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    std::string font(const std::string& name, std::uint16_t size, const std::vector<ItfTool::Glyph>& glyphs) const {
        return write(name, ItfTool::writeItf(size, glyphs));
    }
    std::string testFont(const std::string& name = "test_48.itf") const { return font(name, 48, testGlyphs()); }
    std::string sjisTable() const {
        ItfTool::Bytes table;
        EXPECT_TRUE(ItfTool::sjisToUtf8Table(table, nullptr));
        return write("sjisutf8.dat", table);
    }
    std::string utf8Table() const {
        ItfTool::Bytes table;
        EXPECT_TRUE(ItfTool::utf8ToSjisTable(table, nullptr));
        return write("utf8sjis.dat", table);
    }
    const std::filesystem::path& folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
};

}  // namespace FontTest
