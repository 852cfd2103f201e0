// Fuzz target of the .itf font reader: any bytes are refused with a log
// line or loaded; a loaded font then measures and draws texts in
// proportional and fixed pitch and rasterises runs of every glyph number
// (and numbers past the font) into its cache texture on the null device,
// never reading outside the file or the texture.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/text_fuzz_support.h"
#include "game/draw/font_mgr.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TextFuzz::startRendering();
    static const TextFuzz::Folder folder("itf");
    const std::string path = folder.write("input.itf", data, size);
    FontMgr fonts;
    if (!fonts.init(nullptr, nullptr, 1, 2, 0)) {
        return 0;
    }
    const std::int32_t slot = fonts.loadFont(path.c_str());
    if (slot >= 0) {
        (void)fonts.selectFont(slot);
        const std::uint32_t count = FontMgr::glyphCountOf(*fonts.getSlot(slot));
        const char* texts[] = {"Ag W", "\xE3\x81\x82\xE3\x80\x80z", "abc\xEF\xBD\xA1", ""};
        for (std::int32_t pitch : {0, 79, 100}) {
            fonts.setFixedPitch(pitch, pitch == 100 ? 56 : -1);
            for (const char* text : texts) {
                std::int32_t width = 0;
                std::int32_t height = 0;
                std::int32_t lead = 0;
                (void)fonts.measureText(text, 48.0f, &width, &height, &lead, 1.0f);
                (void)fonts.drawTextUtf8(nullptr, 10.0f, 20.0f, text, 0xFFFFFF, 0.0f, 1.0f, 36.0f, 1.0f);
            }
            // Runs of up to 31 glyph numbers over the whole font.
            std::vector<std::int32_t> run;
            for (std::uint32_t n = 0; n <= count && n < 4096; ++n) {
                run.push_back(static_cast<std::int32_t>(n));
                if (run.size() == 31 || n == count) {
                    run.push_back(-1);
                    std::int32_t width = 0;
                    std::int32_t height = 0;
                    std::int32_t lead = 0;
                    (void)fonts.rasterizeRun(fonts.getRunEntry(0)->texture, run.data(), &width, &height, &lead);
                    (void)fonts.drawCodes(nullptr, 0.0f, 0.0f, run.data(), 0xFF, 0.0f, 0.5f, 48.0f, 1.0f);
                    run.clear();
                }
            }
        }
    }
    fonts.terminate(false);
    return 0;
}
