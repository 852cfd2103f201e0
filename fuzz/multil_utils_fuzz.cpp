// Fuzz target of the UTF-8 walks: the first byte is a width (signed), the
// rest a text, ended by a NUL as the game's texts are. Every function runs
// over the text and from every position of it with a font of our own
// writer; no result may lie past the NUL or before the text's beginning.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/text_fuzz_support.h"
#include "game/draw/font_mgr.h"
#include "game/util/multil_utils.h"

namespace {

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TextFuzz::startRendering();
    static const TextFuzz::Folder folder("multil_utils");
    static FontMgr* fonts = [] {
        auto* made = new FontMgr();
        const ItfTool::Bytes font = ItfTool::writeItf(48, TextFuzz::smallFontGlyphs());
        const std::string path = folder.write("font.itf", font.data(), font.size());
        if (made->init(nullptr, nullptr, 1, 1, 0) && made->loadFont(path.c_str()) >= 0) {
            (void)made->selectFont(0);
        }
        return made;
    }();
    MultilUtils::setFontMgr(fonts);
    if (size == 0) {
        return 0;
    }
    const std::int32_t width = static_cast<std::int8_t>(data[0]);
    // Exactly the text and its NUL, so that a read past it is caught.
    std::vector<char> text(data + 1, data + size);
    text.push_back('\0');
    const char* begin = text.data();
    std::size_t length = 0;
    while (begin[length] != '\0') {
        ++length;
    }
    const char* end = begin + length;

    const std::int32_t characters = MultilUtils::StrnumUTF8(begin);
    const std::int32_t total = MultilUtils::StrlenUTF8(begin);
    check(characters >= 0 && static_cast<std::size_t>(characters) <= length);
    check(total >= 0 && total <= 2 * characters);
    for (const char* p = begin; p <= end; ++p) {
        const char* forward = MultilUtils::PointerForwardUTF8(p, width);
        check(forward >= p && forward <= end);
        check(p == end || forward > p);
        const char* backward = MultilUtils::PointerBackwardUTF8(p, width, begin);
        check(backward >= begin && backward <= p);
    }
    // Stepping forward by a character's worth at a time ends at the NUL.
    std::int32_t steps = 0;
    for (const char* p = begin; *p != '\0'; p = MultilUtils::PointerForwardUTF8(p, 1)) {
        ++steps;
    }
    check(steps <= characters);
    MultilUtils::setFontMgr(nullptr);
    return 0;
}
