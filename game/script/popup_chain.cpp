/*
 * Scans the script code behind a popup without running it, to tell whether the same speaker goes
 * on and how large the later texts get. continuesPopupChain moves a local cursor over the thread's
 * image, and messageTextEnd finds where each text stops. A failed read clears the cursor's ok flag
 * for good and yields 0, so the scan ends at the next comparison or at the check before the text.
 */
#include "game/script/popup_chain.h"

#include <cstring>

#include "game/script/script_thread.h"

namespace {

constexpr std::uint8_t kMessageWait = 38;
constexpr std::uint8_t kFaceCommand = 60;
constexpr std::uint8_t kPopupCommand = 36;
constexpr std::uint8_t kChainedFace = 4;
constexpr std::uint32_t kHead = 5;

// Reads of the look-ahead: bounded, and a read past the end stops the scan
// instead of faulting the thread.
struct CodeCursor {
    const std::uint8_t* image;
    std::uint32_t size;
    std::uint32_t pos;
    bool ok = true;

    // Testing pos <= size first keeps size - pos from wrapping, and a huge n cannot overflow as it
    // could in pos + n.
    bool has(std::uint32_t n) const { return ok && pos <= size && n <= size - pos; }
    std::uint8_t byte() {
        if (!has(1)) {
            ok = false;
            return 0;
        }
        return image[pos++];
    }
    std::uint16_t u16() {
        if (!has(2)) {
            ok = false;
            return 0;
        }
        std::uint16_t value;
        std::memcpy(&value, image + pos, 2);
        pos += 2;
        return value;
    }
    void skip(std::uint32_t n) {
        if (!has(n)) {
            ok = false;
            return;
        }
        pos += n;
    }
    void skipString() {
        while (ok && byte() != 0) {
        }
    }
};

}  // namespace

std::uint32_t messageTextEnd(const std::uint8_t* image, std::uint32_t size, std::uint32_t pos) {
    while (image != nullptr && pos < size) {
        const std::uint8_t c = image[pos++];
        if (c == 0) {
            return pos;
        }
        // Parameter bytes are stepped over unread, since one of them may be 0: for 0x10 0x00 0x05
        // 'A' 0x00 the result is pos + 5, not pos + 2.
        if (c == 0x10 || c == 0x17 || c == 0x19) {
            pos += 2;
        } else if (c == 0x11 || c == 0x12) {
            pos += 4;
        }
    }
    return 0;
}

bool continuesPopupChain(const ScriptThread& thread, std::uint32_t pos, std::uint16_t chrId, float* width,
                         float* height, void* bubble, PopupTextMeasure measure) {
    if (width != nullptr) {
        *width = 0.0f;
    }
    if (height != nullptr) {
        *height = 0.0f;
    }
    bool continues = false;
    CodeCursor code{thread.getImage(), thread.m_imageSize, pos};
    for (;;) {
        if (code.byte() != kMessageWait) {
            break;
        }
        // kHead includes the opcode byte just read, so 4 more bytes lead to the first operand.
        code.skip(kHead - 1);
        if (code.byte() != kFaceCommand) {
            break;
        }
        code.skip(kHead - 1);
        if (code.byte() != kChainedFace) {
            break;
        }
        (void)code.u16();
        code.skipString();
        if (code.byte() != kPopupCommand) {
            break;
        }
        code.skip(kHead - 1);
        if (code.u16() != chrId) {
            break;
        }
        code.skip(4);
        // A failed u16 gives 0, which matches a chrId of 0, and skip returns nothing, so ok must
        // be tested before the text is searched.
        const std::uint32_t end = code.ok ? messageTextEnd(code.image, code.size, code.pos) : 0;
        if (end == 0) {
            break;
        }
        continues = true;
        if (measure != nullptr && (width != nullptr || height != nullptr)) {
            float w = 0.0f;
            float h = 0.0f;
            measure(bubble, reinterpret_cast<const char*>(code.image + code.pos), &w, &h);
            if (width != nullptr && w > *width) {
                *width = w;
            }
            if (height != nullptr && h > *height) {
                *height = h;
            }
        }
        // The next round starts behind this text's NUL; a break there keeps the true result of the
        // earlier rounds.
        code.pos = end;
    }
    return continues;
}
