// Display lengths of UTF-8 texts.
#include "game/camp/multil_utils.h"

std::int32_t MultilUtils::StrlenUTF8(const char* text) {
    std::int32_t length = 0;
    for (const char* p = text; p != nullptr && *p != '\0'; ++p) {
        const auto byte = static_cast<std::uint8_t>(*p);
        if (byte < 0x80) {
            length += 1;
        } else if ((byte & 0xC0) != 0x80) {
            // A lead byte starts a wide character; its continuation bytes add nothing.
            length += 2;
        }
    }
    return length;
}
