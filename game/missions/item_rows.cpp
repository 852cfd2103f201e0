// The icon a magic is drawn with, by its kind and element.
#include "game/missions/item_manager.h"
#include "game/tables/magic_table.h"

// Kinds 20 and 21 draw elements 1 to 7 as icons 32 to 38, and kind 22 as 16 to 22, so element 3
// gives 34 or 18. Other elements give 27 for kind 22. A null row or unlisted kind gives 0.
std::int32_t ItemManager::getMagicIconId(const MagicRow* row) {
    if (row == nullptr) {
        return 0;
    }
    const std::int32_t kind = row->action.category;
    const std::int32_t element = row->action.element;
    switch (kind) {
    case 20:
    case 21:
        if (element >= 1 && element <= 7) {
            return 32 + element - 1;
        }
        switch (element) {
        case 10: return 336;
        case 11: return 337;
        case 12: return 338;
        case 13: return 339;
        case 14: return 47;
        case 15: return 340;
        default: return 0;
        }
    case 22:
        return element >= 1 && element <= 7 ? 16 + element - 1 : 27;
    case 23: return 31;
    case 30: return 28;
    case 31: return 26;
    case 32: return 30;
    default: return 0;
    }
}
