// Which items of a cleared game's party inventory the clear-data store puts
// into the carry-over inventory, by the image's option flags.
#pragma once

#include <cstdint>

namespace ClearItems {

// The image's option flags 1524, 1525, 1526 and 1533.
struct Options {
    bool flag1524 = false;
    bool flag1525 = false;
    bool flag1526 = false;
    bool flag1533 = false;
};

// Whether an item of that number and category byte is carried.
bool takes(const Options& options, std::uint16_t item, std::uint8_t category);

}  // namespace ClearItems
