// itf font OUT SIZE CHARSET[,CHARSET...] FONTFILE... [--half-width FONTFILE...]
//     writes an .itf font of every character of the sets, each drawn by the
//     first font file holding it (characters none holds are left out); the
//     font files after --half-width come first for half-width characters
// itf tables DIR
//     writes DIR/sjisutf8.dat and DIR/utf8sjis.dat
// itf dump FILE
//     prints the header and the glyphs as the reader sees them
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "tools/itf/charsets.h"
#include "tools/itf/font_build.h"
#include "tools/itf/glyph_rasterizer.h"
#include "tools/itf/itf_writer.h"

namespace {

// Returns 2, so that a script can tell wrong arguments from a job that failed, for which failed()
// returns 1. Both hand back the exit status so that a caller can print and leave in one return.
int usage() {
    std::fprintf(stderr,
                 "usage: itf font OUT SIZE CHARSET[,CHARSET...] FONTFILE... [--half-width FONTFILE...]\n"
                 "       itf tables DIR\n"
                 "       itf dump FILE\n");
    return 2;
}

bool writeBytes(const std::string& path, const ItfTool::Bytes& bytes) {
    // A stream that did not open stays failed and ignores the write, so the one test at the end
    // covers a bad path too. Binary mode keeps a byte of value 10 from being written as two on
    // platforms that translate line ends.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

int failed(const std::string& problem) {
    std::fprintf(stderr, "itf: %s\n", problem.c_str());
    return 1;
}

int writeFont(int argc, char** argv) {
    // Six counts the program name, the command, OUT, SIZE, CHARSET and one FONTFILE.
    if (argc < 6) {
        return usage();
    }
    // Text that does not start with a number gives 0 and is refused along with the negatives. The
    // upper bound also keeps the later cast to 16 bits from changing the value.
    const long size = std::strtol(argv[3], nullptr, 10);
    if (size <= 0 || size > 1024) {
        return usage();
    }
    std::vector<std::string> charsets;
    std::stringstream list(argv[4]);
    for (std::string name; std::getline(list, name, ',');) {
        charsets.push_back(name);
    }
    std::vector<std::string> fonts;
    std::vector<std::string> halfWidthFonts;
    for (int n = 5; n < argc; ++n) {
        // Whatever follows the option belongs to the half-width list, so the loop ends here. With
        // the option last, the range and the list are empty.
        if (std::string(argv[n]) == "--half-width") {
            halfWidthFonts.assign(argv + n + 1, argv + argc);
            break;
        }
        fonts.emplace_back(argv[n]);
    }
    // The count of arguments does not cover this: "itf font OUT 48 SET --half-width F" has seven,
    // yet names no main font.
    if (fonts.empty()) {
        return usage();
    }
    ItfTool::FontRecipe recipe;
    recipe.size = static_cast<std::uint16_t>(size);
    recipe.charsets = charsets;
    recipe.fontFiles = fonts;
    recipe.halfWidthFontFiles = halfWidthFonts;
    ItfTool::Bytes file;
    std::string problem;
    ItfTool::RasterStats stats;
    if (!ItfTool::buildFont(recipe, file, &problem, &stats)) {
        return failed(problem);
    }
    if (!writeBytes(argv[2], file)) {
        return failed(std::string("cannot write ") + argv[2]);
    }
    std::uint32_t drawn = 0;
    for (const std::uint32_t count : stats.perFont) {
        drawn += count;
    }
    std::printf("%u glyphs;", drawn);
    // The names are joined in the order the counts have, so that one index walks both. This needs
    // an entry in perFont for every file named, even one that drew nothing.
    fonts.insert(fonts.end(), halfWidthFonts.begin(), halfWidthFonts.end());
    for (std::size_t n = 0; n < fonts.size(); ++n) {
        std::printf(" %u from %s;", stats.perFont[n], fonts[n].c_str());
    }
    std::printf(" %u missing\n", stats.missing);
    return 0;
}

int writeTables(const std::string& folder) {
    ItfTool::Bytes sjis;
    ItfTool::Bytes utf8;
    std::string problem;
    // Both tables are built before a file is opened, so a failed conversion leaves the folder as
    // it was. If the second write fails, the first file stays behind.
    if (!ItfTool::sjisToUtf8Table(sjis, &problem) || !ItfTool::utf8ToSjisTable(utf8, &problem)) {
        return failed(problem);
    }
    if (!writeBytes(folder + "/sjisutf8.dat", sjis) || !writeBytes(folder + "/utf8sjis.dat", utf8)) {
        return failed("cannot write into " + folder);
    }
    return 0;
}

int dump(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return failed("cannot read " + path);
    }
    const ItfTool::Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ItfTool::Font font;
    std::string problem;
    if (!ItfTool::readItf(bytes, font, &problem)) {
        return failed(path + ": " + problem);
    }
    std::printf("format %u, size %u, %zu glyphs\n", font.formatWord, font.fontSize, font.glyphs.size());
    // n is the place in the index, so the list is in tree order: glyphs A, B and C come out as B,
    // A, C.
    for (std::size_t n = 0; n < font.glyphs.size(); ++n) {
        const ItfTool::Glyph& g = font.glyphs[n];
        std::printf("%zu U+%04X %dx%d top %d bearing %d advance %d flags %u\n", n, g.code, g.width, g.height, g.top,
                    g.bearing, g.advance, g.flags);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // With three arguments certain, argv[2] exists for tables and dump; writeFont checks its own
    // longer list.
    if (argc < 3) {
        return usage();
    }
    const std::string command = argv[1];
    if (command == "font") {
        return writeFont(argc, argv);
    }
    if (command == "tables") {
        return writeTables(argv[2]);
    }
    if (command == "dump") {
        return dump(argv[2]);
    }
    return usage();
}
