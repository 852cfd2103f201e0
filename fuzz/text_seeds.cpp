// Writes the seed corpora of the text fuzz targets with tools/itf: fonts of
// made-up glyphs and of a system font rasterised by FreeType, with damaged
// copies; code-table inputs (the split byte, the table from the C library's
// converters, whole and cut, and a text); tagged texts with every kind of
// markup and payload.
//   zizuz_fuzz_text_seeds font|code_table|tagged_text DIR
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/text_fuzz_support.h"
#include "tools/itf/charsets.h"
#include "tools/itf/glyph_rasterizer.h"

// A literal with its zero bytes, without its terminator.
#define SEED_BYTES(literal) std::string(literal, sizeof(literal) - 1)

namespace {

bool write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::vector<std::uint8_t> bytesOf(const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

bool writeFonts(const std::string& dir) {
    bool ok = true;
    const ItfTool::Bytes small = ItfTool::writeItf(48, TextFuzz::smallFontGlyphs());
    ok &= write(dir + "/small_48.itf", small);
    ok &= write(dir + "/small_200.itf", ItfTool::writeItf(200, TextFuzz::smallFontGlyphs()));
    ok &= write(dir + "/small_cut.itf", ItfTool::Bytes(small.begin(), small.begin() + small.size() / 2));
    ItfTool::Bytes counted = small;
    counted[8] = 0xFF;  // more glyphs than the index holds
    ok &= write(dir + "/small_counted.itf", counted);
    std::vector<ItfTool::Character> ascii;
    for (std::uint32_t c = 0x20; c <= 0x7E; ++c) {
        ascii.push_back(ItfTool::Character{c, true});
    }
    std::vector<ItfTool::Glyph> rasterised;
    std::string problem;
    if (ItfTool::rasterizeGlyphs({ItfTool::kSmallFontFile}, ascii, 24, rasterised, &problem)) {
        ok &= write(dir + "/dejavu_24.itf", ItfTool::writeItf(24, rasterised));
    } else {
        std::fprintf(stderr, "no rasterised seed: %s\n", problem.c_str());
    }

    return ok;
}

bool writeCodeTables(const std::string& dir) {
    bool ok = true;
    ItfTool::Bytes table;
    if (ItfTool::sjisToUtf8Table(table, nullptr)) {
        // The split byte counts 64-byte steps: 255 of them take the first 16 KiB.
        std::vector<std::uint8_t> whole = {255};
        whole.insert(whole.end(), table.begin(), table.begin() + std::min<std::size_t>(table.size(), 255 * 64));
        const std::string text = "\x82\xA0\x82\xA2" "abc\xB1\xDF\x81\x40\xE0\x40\xEE\xFC\x80\xA0\xFD" "\xE3\x81\x82";
        whole.insert(whole.end(), text.begin(), text.end());
        ok &= write(dir + "/table_text.bin", whole);
        std::vector<std::uint8_t> cut = {2};
        cut.insert(cut.end(), table.begin(), table.begin() + 128);
        cut.insert(cut.end(), text.begin(), text.end());
        ok &= write(dir + "/cut_table.bin", cut);
    }
    ok &= write(dir + "/no_table.bin", bytesOf(std::string(1, '\0') + "\xEF\xBB\xBF" "a\xC3\xA9\xF0\x9F\x98\x80\xF8\x88"));

    return ok;
}

bool writeTaggedTexts(const std::string& dir) {
    bool ok = true;
    const std::string texts[] = {
        "Plain text\\nsecond line\\x",
        "#3Ccolour#10C back #12C#5c #1Zdim#0Z #-5Ssmall#4S#6Sbig#30s #100xat#10X #20y#5Y",
        "#160I#164i#176I#190I #5G #600G #3D #2g #250W#500w #M_1#E[smile]#B[a[b]c] #P#T#U#V#K",
        std::string("\xE3\x81\x82\xE3\x81\x84#6R\xE3\x81\x8B\xE3\x81\xAA#after"),
        SEED_BYTES("item \x10\x28\x00 set \x10\x11\x27 magic \x19\x07\x00 voice \x11\x05\x00\x00\x00 ctx \x17\x01\x00"),
        SEED_BYTES("a\x01" "b\x02" "c\x03" "d\x06" "e\x07\x08\x0B\x0C\x0F\x13\x14\x15\x16\x18\x1A" "f\x0A" "g"),
        SEED_BYTES("cut payload \x12\x01"),
        "\x82\xA0\x82\xA2 Shift-JIS #4S\x83\x41",
    };
    int n = 0;
    for (const std::string& text : texts) {
        ok &= write(dir + "/text_" + std::to_string(n++) + ".bin", bytesOf(text));
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc == 3 ? argv[1] : "";
    if (kind != "font" && kind != "code_table" && kind != "tagged_text") {
        std::fprintf(stderr, "usage: zizuz_fuzz_text_seeds font|code_table|tagged_text DIR\n");
        return 2;
    }
    const std::string dir = argv[2];
    bool ok = true;
    if (kind == "font") {
        ok = writeFonts(dir);
    } else if (kind == "code_table") {
        ok = writeCodeTables(dir);
    } else {
        ok = writeTaggedTexts(dir);
    }
    return ok ? 0 : 1;
}
