// The event calendar's image for the tests that draw it: its pieces in
// colours of their own, so that each piece is told by its pixels: digits
// white, the frame pieces grey, the weekday rows and caption lines by number.
#pragma once

#include <cstdint>

#include "tools/demo/demo_images.h"

namespace CalendarTest {

// The weekday rows' colours (weekday 0 first) and the caption lines'.
inline constexpr std::uint32_t kWeekdayColours[7] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u,
                                                     0xFF00FFFFu, 0xFFFF00FFu, 0xFFFF8000u};
inline std::uint32_t captionColour(std::uint32_t line) { return 0xFF000000u | (line * 20u + 40u) << 8 | 0x80u; }

inline DemoTool::Picture calendarPicture() {
    DemoTool::Picture picture(2048, 2048);
    for (std::uint32_t y = 0; y < 2048; ++y) {
        for (std::uint32_t x = 0; x < 2048; ++x) {
            std::uint32_t colour = 0;
            if (x < 1200 && y < 320) {
                colour = 0xFFFFFFFFu;
            } else if (x >= 1440 && y < 672) {
                colour = kWeekdayColours[y / 96];
            } else if (x >= 1200 && x < 1440 && y < 560) {
                colour = 0xFF808080u;
            } else if (x >= 376 && x < 1212 && y >= 1008) {
                colour = captionColour((y - 1008) / 112);
            }
            picture.set(x, y, colour);
        }
    }
    return picture;
}

}  // namespace CalendarTest
