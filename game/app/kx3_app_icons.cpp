// Icons by id: the engine button of a game action, the icon of the pad
// button or key bound to an input action on the current input device, the
// placeholders that stand for a game action's button, the size an icon is
// drawn at and its cell on the system icon sheets.
#include "framework/app/action_table.h"
#include "game/app/kx3_app.h"

namespace {

struct CodeIcon {
    std::int16_t code;
    std::int16_t icon;
};

// Pad kind 1, pad code to icon.
constexpr CodeIcon kPadIconsA[] = {{11, 752}, {12, 750}, {13, 751}, {14, 753}, {15, 755}, {16, 758},
                                   {17, 754}, {18, 757}, {19, 761}, {20, 760}, {21, 756}, {22, 759},
                                   {23, 762}, {24, 765}, {25, 763}, {26, 764}};
// Pad kind 2, pad code to icon.
constexpr CodeIcon kPadIconsB[] = {{11, 712}, {12, 713}, {13, 710}, {14, 711}, {15, 714}, {16, 717},
                                   {17, 715}, {18, 718}, {19, 721}, {20, 720}, {21, 716}, {22, 719},
                                   {23, 722}, {24, 725}, {25, 723}, {26, 724}};

// Must equal the number of pairs added below: 49 + 3 + 32 + 3 + 10 + 10 + 8 = 115. One pair more
// would index past the array and fail to compile.
constexpr std::size_t kKeyIconCount = 115;

// Keyboard and mouse, key code to icon, in search order: some keys have a
// plain icon first and a second form further down, which a last match picks.
struct KeyIconTable {
    CodeIcon pairs[kKeyIconCount] = {};
    constexpr KeyIconTable() {
        std::size_t n = 0;
        const auto add = [&](std::int16_t code, std::int16_t icon) { pairs[n++] = CodeIcon{code, icon}; };
        // Codes 30 to 78 map to icons 600 to 648.
        for (std::int16_t code = 30; code <= 78; ++code) {
            add(code, static_cast<std::int16_t>(code + 570));
        }
        add(80, 649);
        add(84, 651);
        add(83, 650);
        // Codes 85 to 116 map to icons 652 to 683.
        for (std::int16_t code = 85; code <= 116; ++code) {
            add(code, static_cast<std::int16_t>(code + 567));
        }
        add(118, 684);
        add(117, 686);
        add(125, 687);
        constexpr std::int16_t kSecondKeys[10] = {79, 81, 82, 117, 119, 120, 121, 122, 123, 124};
        constexpr std::int16_t kFirstForms[10] = {730, 731, 732, 686, 734, 735, 736, 737, 738, 739};
        for (std::size_t k = 0; k < 10; ++k) {
            add(kSecondKeys[k], kFirstForms[k]);
        }
        // Must follow the loop above so that these are the last matches. Key 79 has 730 first and
        // 690 last; key 117 has 686 first and 696 last.
        for (std::size_t k = 0; k < 10; ++k) {
            add(kSecondKeys[k], static_cast<std::int16_t>(690 + 2 * k));
        }
        // Codes 240 to 247 map to icons 740 to 747.
        for (std::int16_t code = 240; code <= 247; ++code) {
            add(code, static_cast<std::int16_t>(code + 500));
        }
    }
};
constexpr KeyIconTable kKeyIcons;
// With too few pairs the last place would keep code 0, and the build stops here.
static_assert(kKeyIcons.pairs[kKeyIconCount - 1].code == 247, "the key table holds 115 pairs");

constexpr std::int32_t kUnboundIcon = 689;

// Gives -1 when nothing matches. Code 0 means no binding and matches nothing; with last set, the
// loop runs on and keeps the final match.
template <std::size_t N>
std::int32_t lookUp(const CodeIcon (&table)[N], std::int32_t code, bool last) {
    std::int32_t icon = -1;
    for (const CodeIcon& pair : table) {
        if (code != 0 && pair.code == code) {
            icon = pair.icon;
            if (!last) {
                break;
            }
        }
    }
    return icon;
}

struct ActionButton {
    std::int16_t action;
    std::uint8_t button;
};
constexpr ActionButton kActionButtons[] = {{0, 12}, {2, 5},  {3, 1},  {4, 10},  {5, 24},  {6, 8},    {7, 8},   {8, 9},
                                           {9, 10}, {11, 4}, {12, 5}, {13, 11}, {14, 6}, {1000, 2}, {1001, 1}};

}  // namespace

// Actions absent from the table, such as 1 or 10, give kNoButton. Two actions may share a button,
// as 6 and 7 do with 8.
std::int32_t KX3App::getActionButton(std::int32_t action) {
    for (const ActionButton& entry : kActionButtons) {
        if (entry.action == action) {
            return entry.button;
        }
    }
    return kNoButton;
}

std::int32_t KX3App::getButtonIconForAction(std::int32_t action, bool lastMatch) const {
    // These three do not depend on bindings: action 27 gives 767 on device kind 1, 727 on kind 2
    // and 0 otherwise.
    if (action >= 26 && action <= 28) {
        return m_inputDeviceKind == 1 ? 766 + (action - 26) : m_inputDeviceKind == 2 ? 726 + (action - 26) : 0;
    }
    // Guards the index into the action table.
    if (action < 0 || action >= static_cast<std::int32_t>(kActionCount)) {
        return kUnboundIcon;
    }
    const FActionBinding& binding = actionTable()[action];
    const std::int32_t padCode = binding.m_padCode;
    // Only the first bound key is shown.
    const std::int32_t keyCode = binding.m_keyCodes[0];
    std::int32_t icon = -1;
    switch (m_inputDeviceKind) {
    case 1:
        // The key is used only when no pad code is bound. A pad code missing from the table gives
        // the unbound icon, not the key's.
        icon = padCode != 0 ? lookUp(kPadIconsA, padCode, lastMatch) : lookUp(kKeyIcons.pairs, keyCode, lastMatch);
        break;
    case 2:
        icon = padCode != 0 ? lookUp(kPadIconsB, padCode, lastMatch) : lookUp(kKeyIcons.pairs, keyCode, lastMatch);
        break;
    case 3:
        icon = lookUp(kKeyIcons.pairs, keyCode, lastMatch);
        break;
    // Other device kinds use the first pad's icons and have no fallback to the key.
    default:
        icon = lookUp(kPadIconsA, padCode, lastMatch);
        break;
    }
    return icon >= 0 ? icon : kUnboundIcon;
}

// Ids outside 900 to 919 pass unchanged, and results stay below 900, so resolving an id twice does
// no harm.
std::int32_t KX3App::resolveIconId(std::int32_t icon) const {
    if (icon < 900 || icon >= 920) {
        return icon;
    }
    // The placeholders name game actions; their icon is that of the input
    // action the game action is read from.
    std::int32_t gameAction = -1;
    switch (icon) {
    case 910: gameAction = 1000; break;
    case 911: gameAction = 1001; break;
    case 900: gameAction = 7; break;
    case 901: gameAction = 8; break;
    case 903: gameAction = 9; break;
    // Placeholders without a game action, such as 902, become icon 0.
    default: return 0;
    }
    // Icon 900 names game action 7, which is read from button 8, so the icon is that of input
    // action 8.
    return getButtonIconForAction(getActionButton(gameAction), false);
}

// Measures the resolved icon, so a placeholder gets the width of the button it stands for. Height
// is 48 for every icon, and either pointer may be null.
void KX3App::getIconSize(std::int32_t icon, float* width, float* height) const {
    const std::int32_t id = resolveIconId(icon);
    float w = 48.0f;
    switch (id) {
    case 366:
    case 371:
        w = 144.0f;
        break;
    case 164: case 166: case 174: case 180: case 182: case 196: case 198: case 201:
    case 222: case 232: case 234: case 238: case 240: case 242: case 244:
        w = 72.0f;
        break;
    case 168: case 170: case 172: case 65530:
        w = 96.0f;
        break;
    default:
        if (id >= 690 && id <= 708) {
            w = 72.0f;
        } else if (id >= 10000 && id <= 10999) {
            w = 96.0f;
        }
        break;
    }
    if (width != nullptr) {
        *width = w;
    }
    if (height != nullptr) {
        *height = 48.0f;
    }
}

Zizuz::PRendering::PTexture2D* KX3App::getIconTexture(std::int32_t icon, float* left, float* top, float* right,
                                                      float* bottom, float width, float height,
                                                      bool pixelUnits) const {
    // Icon 65530 and those from 10000 to 10999 have a size but no sheet cell. When null is
    // returned, the edges are not written.
    if (icon == 65530) {
        return nullptr;
    }
    const std::int32_t id = resolveIconId(icon);
    if (id >= 10000 && id <= 10999) {
        return nullptr;
    }
    // Icons below 336 lie 16 to a row: icon 37 is column 5 of row 2.
    std::uint32_t sheet = 18;
    std::int32_t perRow = 16;
    std::int32_t index = id;
    float offset = 0.0f;
    if (id >= 600) {
        sheet = 39;
        perRow = 10;
        index = id - 600;
        // A width of 0 asks for the default, which is 72 for these wide keys, as in getIconSize.
        if (id <= 708 && id >= 690 && width == 0.0f) {
            width = 72.0f;
        }
    } else if (id >= 400) {
        sheet = 19;
        perRow = 20;
        index = id - 400;
    } else if (id >= 336) {
        // Still sheet 18, but in a block of five columns starting at x 768: icon 343 has index 7,
        // so column 2 of row 1.
        perRow = 5;
        index = id - 336;
        offset = 768.0f;
    }
    if (index < 0) {
        return nullptr;
    }
    // If the sheet has no texture, the fallback image is used with the same cell, scaled by its
    // own size.
    const SystemImage* image = &getSystemImage(sheet);
    if (image->texture == nullptr) {
        image = &getSystemImage(kFallbackImage);
        if (image->texture == nullptr) {
            return nullptr;
        }
    }
    // Dividing by 1 leaves the edges in pixels. A sheet without a size is treated the same way,
    // which avoids a division by zero.
    const float sheetWidth = pixelUnits || image->width <= 0.0f ? 1.0f : image->width;
    const float sheetHeight = pixelUnits || image->height <= 0.0f ? 1.0f : image->height;
    const float x = static_cast<float>(index % perRow) * kIconCell + offset;
    const float y = static_cast<float>(index / perRow) * kIconCell;
    const float cellWidth = width != 0.0f ? width : kIconCell;
    const float cellHeight = height != 0.0f ? height : kIconCell;
    if (left != nullptr) {
        *left = x / sheetWidth;
    }
    if (top != nullptr) {
        *top = y / sheetHeight;
    }
    if (right != nullptr) {
        *right = (x + cellWidth) / sheetWidth;
    }
    if (bottom != nullptr) {
        *bottom = (y + cellHeight) / sheetHeight;
    }
    return image->texture;
}
