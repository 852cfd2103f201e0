// Fuzz target of the Shift-JIS-to-UTF-8 code table and both decoders: the
// first byte splits the input into a table file and a text; the table is
// loaded (its count clamped to the file), then the text is classified,
// decoded both ways with room for all of it and for little, measured, and
// read character by character, with a font of our own writer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/text_fuzz_support.h"
#include "game/draw/font_mgr.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TextFuzz::startRendering();
    static const TextFuzz::Folder folder("code_table");
    static const std::string fontPath = [] {
        const ItfTool::Bytes font = ItfTool::writeItf(48, TextFuzz::smallFontGlyphs());
        return folder.write("font.itf", font.data(), font.size());
    }();
    if (size == 0) {
        return 0;
    }
    // The split counts in 64-byte steps so that whole tables fit.
    const std::size_t tableSize = std::min<std::size_t>(size - 1, std::size_t{data[0]} * 64);
    const std::string tablePath = folder.write("sjisutf8.dat", data + 1, tableSize);
    const std::vector<char> text(data + 1 + tableSize, data + size);
    std::vector<char> terminated(text);
    terminated.push_back('\0');

    FontMgr fonts;
    if (!fonts.init(tablePath.c_str(), tablePath.c_str(), 1, 1, 0) || fonts.loadFont(fontPath.c_str()) < 0) {
        fonts.terminate(true);
        return 0;
    }
    (void)fonts.selectFont(0);
    (void)detectTextEncoding(terminated.data());
    std::vector<std::int32_t> codes(terminated.size() + 1);
    for (std::int32_t capacity : {static_cast<std::int32_t>(codes.size()), 3, 1}) {
        std::int32_t bytes = 0;
        const std::int32_t sjis = fonts.decodeSjis(codes.data(), terminated.data(), capacity, &bytes);
        if (sjis >= capacity || bytes > static_cast<std::int32_t>(text.size())) {
            __builtin_trap();
        }
        const std::int32_t utf8 = fonts.decodeUtf8(codes.data(), terminated.data(), capacity, &bytes);
        if (utf8 >= capacity || bytes > static_cast<std::int32_t>(text.size())) {
            __builtin_trap();
        }
    }
    (void)fonts.measureTextSjis(terminated.data(), 48.0f, nullptr, nullptr, nullptr, 1.0f);
    (void)fonts.measureTextUtf8(terminated.data(), 30.0f, nullptr, nullptr, nullptr, 1.0f);
    (void)fonts.measureText(terminated.data(), 48.0f, nullptr, nullptr, nullptr, 2.0f);
    for (std::size_t at = 0; at < text.size();) {
        std::int32_t code = 0;
        std::int32_t length = 0;
        (void)fonts.readChar(terminated.data() + at, &code, &length);
        at += length > 0 ? static_cast<std::size_t>(length) : 1;
    }
    fonts.terminate(true);
    return 0;
}
