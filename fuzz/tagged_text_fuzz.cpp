// Fuzz target of the tagged text: the bytes, as an exactly sized buffer, are
// measured (with and without a window), run through the event pass with a
// window, a speaker and a typing clock, drawn through the font manager onto
// the null device, and searched, copied and rewritten as button tags, in
// both encodings; nothing past the buffer may be read. As a terminated
// text they are scanned for a bubble's options and typed, sized and paged
// by a text window of their own (copied, so cut at 1599 bytes, and borrowed).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/text_fuzz_app.h"
#include "game/app/tagged_text_bytes.h"
#include "game/draw/window_family.h"
#include "game/draw/windows/popup_msg_window.h"
#include "game/field/char_work.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TextFuzz::startRendering();
    static const TextFuzz::Folder folder("tagged_text");
    static KX3App& app = TextFuzz::appWithSmallFont(folder);
    static CharWork speaker(3);
    const std::vector<char> text(data, data + size);
    const char* bytes = text.empty() ? "" : text.data();
    const std::size_t textSize = text.empty() ? 1 : text.size();

    for (std::int32_t encoding : {3, 0}) {
        TextWindow window;
        float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        float width = 0.0f;
        float height = 0.0f;
        app.drawTaggedText(nullptr, 0, 0, bytes, colour, 0, 1, 48, 1, nullptr, 2, 0, true, false, nullptr, nullptr,
                            nullptr, nullptr, &window, nullptr, &width, &height, nullptr, 1, encoding, textSize);
        app.drawTaggedText(nullptr, 0, 0, bytes, colour, 0, 1, 30, 1.5f, nullptr, 0, 1, true, false, nullptr, nullptr,
                            nullptr, &speaker, nullptr, nullptr, &width, &height, nullptr, 1, encoding, textSize);
        std::int64_t pageStart = 0;
        std::int64_t position = 0;
        float typing = 0.3f;
        float speed = 1.0f;
        for (int pass = 0; pass < 3; ++pass) {
            app.drawTaggedText(nullptr, 0, 0, bytes, colour, 0, 1, 48, 1, nullptr, 0, 0, false, true, &typing,
                                &pageStart, &position, &speaker, &window, &speed, nullptr, nullptr, nullptr, 1, encoding,
                                textSize);
            if (position < 0 || static_cast<std::size_t>(position) > textSize) {
                __builtin_trap();
            }
            app.drawTaggedText(nullptr, 100, 100, bytes, colour, 0, 1, 48, 1, nullptr, 0, 0, false, false, &typing,
                                &pageStart, &position, &speaker, &window, &speed, nullptr, nullptr, nullptr, 1,
                                encoding, textSize);
            // The next page starts after the page break that stopped this one.
            pageStart = position;
            typing = typing < 10000.0f ? typing + 0.5f : 0.1f;
        }
    }
    // As a script hands its texts over: terminated, in a buffer that goes
    // on past the text (a cut control code reads zeros there).
    const std::string terminated = std::string(bytes, textSize) + std::string(8, '\0');
    PopupTextOptions options;
    scanTextOptions(terminated.c_str(), options);
    for (bool copy : {true, false}) {
        TextWindow typed;
        typed.setTextRef(terminated.c_str(), copy);
        const std::size_t reach = copy ? TextWindow::kTextCapacity : terminated.size();
        typed.calcSize();
        typed.resetTyping();
        for (int frame = 0; frame < 4; ++frame) {
            typed.update(frame == 2 ? 1000.0f : 0.3f);
            if (typed.pageEnd < 0 || static_cast<std::size_t>(typed.pageEnd) > reach) {
                __builtin_trap();
            }
            if (typed.progress == TextWindow::kPageShown) {
                typed.pageStart = typed.pageEnd;
                typed.resetTyping();
            }
        }
    }
    (void)findInTaggedText(bytes, "#176I", textSize);
    (void)taggedTextLength(bytes, textSize);
    char out[400];
    (void)copyTaggedText(out, sizeof out, bytes, textSize);
    for (std::int32_t device : {1, 3}) {
        app.setInputDeviceKind(device);
        (void)app.expandButtonTags(out, sizeof out, bytes, device == 3, textSize);
    }
    return 0;
}
