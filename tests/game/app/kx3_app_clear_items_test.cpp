// The items of a cleared game that each option flag carries into the
// carry-over inventory.
#include <gtest/gtest.h>

#include "game/app/kx3_app_clear_items.h"

namespace {

// Checks which items of a cleared game pass into the carry-over inventory. ClearItems::takes
// decides from the option set, the item id and its category alone, so a table of cases is enough
// and no application is needed.
TEST(ClearItems, EachOptionTakesItsOwnItems) {
    const ClearItems::Options none;
    // The values follow the order of the option fields: 1524, 1525, 1526, 1533.
    const ClearItems::Options only1524{true, false, false, false};
    const ClearItems::Options only1525{false, true, false, false};
    const ClearItems::Options only1526{false, false, true, false};
    const ClearItems::Options only1533{false, false, false, true};
    const ClearItems::Options all{true, true, true, true};
    struct Case {
        const char* what;
        // A reference, so the option sets above must outlive the table of cases.
        const ClearItems::Options& options;
        std::uint16_t item;
        std::uint8_t category;
        bool taken;
    };
    // Most cases sit at an edge. Under 1533 item 4437 passes and 4438 does not; under 1526 item
    // 3512 stays and 3513 passes; under 1525 category 223 stays and 224 passes. The last case
    // shows that an item 1525 holds back is not let in by the other options.
    const Case cases[] = {
        {"nothing without an option", none, 1000, 10, false},
        {"1524 takes item 300", only1524, 300, 10, true},
        {"1524 takes nothing else", only1524, 301, 10, false},
        {"1525 takes a plain item", only1525, 1000, 10, true},
        {"1525 leaves item 300", only1525, 300, 10, false},
        {"1525 leaves 2991", only1525, 2991, 10, false},
        {"1525 leaves 4405", only1525, 4405, 10, false},
        {"1525 takes 4410", only1525, 4410, 10, true},
        {"1525 leaves category 138", only1525, 1000, 138, false},
        {"1525 leaves category 223", only1525, 1000, 223, false},
        {"1525 takes category 224", only1525, 1000, 224, true},
        {"1533 takes 4400 of category 132", only1533, 4400, 132, true},
        {"1533 takes 4437 of category 222", only1533, 4437, 222, true},
        {"1533 leaves 4438", only1533, 4438, 132, false},
        {"1533 leaves category 223", only1533, 4400, 223, false},
        {"1533 leaves a plain category", only1533, 4400, 10, false},
        {"1526 takes category 223", only1526, 3000, 223, true},
        {"1526 leaves 3509 to 3512", only1526, 3512, 223, false},
        {"1526 takes 3513", only1526, 3513, 223, true},
        {"all still leave a 1525-kept item of a plain category", all, 2967, 10, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClearItems::takes(c.options, c.item, c.category), c.taken) << c.what;
    }
}

}  // namespace
