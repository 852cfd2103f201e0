/*
 * Decides from an item's number and category byte whether it is carried over, trying one rule per
 * option and accepting at the first that matches, so options only ever add items.
 */
#include "game/app/kx3_app_clear_items.h"

namespace ClearItems {
namespace {

bool inRange(std::uint32_t value, std::uint32_t first, std::uint32_t last) {
    return value >= first && value <= last;
}

bool isSpecialCategory(std::uint8_t category) {
    return category == 132 || category == 133 || category == 134 || category == 138 || category == 141;
}

// The items option 1525 leaves out by number.
bool isKeptBack(std::uint16_t item) {
    switch (item) {
        case 300:
        case 2917:
        case 2948:
        case 2955:
        case 2959:
        case 2963:
        case 2966:
        case 2967:
        case 2991:
            return true;
        default:
            return inRange(item, 4400, 4409) || inRange(item, 4430, 4437);
    }
}

}  // namespace

bool takes(const Options& options, std::uint16_t item, std::uint8_t category) {
    if (options.flag1525 && !isSpecialCategory(category) && !inRange(category, 220, 223) && !isKeptBack(item)) {
        return true;
    }
    // These two number ranges are kept back from the rule above, so this option is what admits
    // them.
    if (options.flag1533 && (isSpecialCategory(category) || inRange(category, 220, 222)) &&
        (inRange(item, 4400, 4409) || inRange(item, 4430, 4437))) {
        return true;
    }
    // The first rule leaves out categories 220 to 223; this one lets 223 in, except for items 3509
    // to 3512.
    if (options.flag1526 && category == 223 && !inRange(item, 3509, 3512)) {
        return true;
    }
    return options.flag1524 && item == 300;
}

}  // namespace ClearItems
