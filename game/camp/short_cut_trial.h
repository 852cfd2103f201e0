// The trial list window the field's quick menu opens. The window belongs to
// the extra field screens, which install its opener when they are built;
// until then opening it is refused.
#pragma once

#include <cstdint>

class FieldScene;

class ShortCutTrial {
public:
    using Opener = bool (*)(FieldScene* field, std::int32_t mode, std::int32_t page, std::int32_t option);

    static void setOpener(Opener opener) { s_opener = opener; }
    // False when nothing opened (no window installed, or it refused).
    static bool open(FieldScene* field, std::int32_t mode, std::int32_t page, std::int32_t option) {
        return s_opener != nullptr && s_opener(field, mode, page, option);
    }

private:
    static inline Opener s_opener = nullptr;
};
