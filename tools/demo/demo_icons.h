// The system icon sheet "I_ICONS": 48-pixel cells, 16 to a row for the ids
// below 336, holding the icons the demo's windows draw, each with a glyph of
// its own (item kinds, elements, conditions), and the fishing bait's worm
// (demo_fishing.h); and the button sheet the prompts cut their buttons and
// keys from, each carrying its key's name.
// Every other cell is clear.
#pragma once

#include <cstdint>

#include "tools/demo/demo_images.h"

namespace DemoTool {

constexpr std::uint32_t kIconSheetSize = 1024;
constexpr std::uint32_t kIconCell = 48;
constexpr std::uint32_t kIconsPerRow = 16;

// The page-wait marker every window bobs at its bottom right, the auto mode's
// mark beside it in talks, and the box's item ("icon" of its t_item row).
constexpr std::uint16_t kPageWaitIcon = 140;
constexpr std::uint16_t kAutoModeIcon = 139;
constexpr std::uint16_t kDemoItemIcon = 8;
// The "new" mark of entries not looked at yet (the character viewer's menu).
constexpr std::uint16_t kNewMarkIcon = 127;
constexpr std::uint32_t kNewMarkColour = 0xFFF8D040u;
constexpr std::uint32_t kPageWaitColour = 0xFFF8F0D0u;
constexpr std::uint32_t kAutoModeColour = 0xFFD0E8F8u;
constexpr std::uint32_t kDemoItemIconColour = 0xFF30C8A8u;

// An icon with a glyph: the glyph (UTF-8, drawn from the demo's fonts) or
// none for one painted from shapes, its colour and what it stands for.
struct DemoGlyphIcon {
    std::uint16_t icon;
    const char* glyph;
    std::uint32_t colour;
    const char* meaning;
};
// The item kinds, on a dark badge: ids 0 to 15 (8 is the flask of the box's
// item).
constexpr DemoGlyphIcon kDemoItemKindIcons[] = {
    {0, "\u2694", 0xFFD8DCE8u, "sword"},    {1, "\u27B6", 0xFFD8B078u, "bow"},     {2, "\u269A", 0xFFE8C860u, "staff"},
    {3, nullptr, 0xFF8898C8u, "shield"},     {4, nullptr, 0xFFB08858u, "armour"},   {5, nullptr, 0xFFF0D070u, "ring"},
    {6, "\u2666", 0xFFE070A0u, "amulet"},   {7, "\u25C6", 0xFF70C8F0u, "gem"},     {8, nullptr, kDemoItemIconColour, "potion"},
    {9, "\u2618", 0xFF70D060u, "herb"},     {10, "\u2615", 0xFFE0A870u, "food"},   {11, "\u26B7", 0xFFF0D070u, "key item"},
    {12, "\u270E", 0xFFE8E0D0u, "note"},    {13, "\u2699", 0xFFB0B8C0u, "material"}, {14, "\u25CE", 0xFFF0C040u, "money"},
    {15, "\u2605", 0xFFFFE070u, "quest"},
};
// The elements, white on a disc of their colour: ids 16 to 22.
constexpr DemoGlyphIcon kDemoElementIcons[] = {
    {16, "火", 0xFFD83828u, "fire"},  {17, "水", 0xFF2870D8u, "water"}, {18, "風", 0xFF30A848u, "wind"},
    {19, "地", 0xFF98682Cu, "earth"}, {20, "時", 0xFF303040u, "time"},  {21, "空", 0xFFC8A020u, "space"},
    {22, "幻", 0xFF8890A8u, "mirage"},
};
// The conditions, white on a diamond of their colour: ids 32 to 42.
constexpr DemoGlyphIcon kDemoConditionIcons[] = {
    {32, "毒", 0xFF8840B0u, "poison"},    {33, "凍", 0xFF40B0D0u, "freeze"},  {34, "石", 0xFF787878u, "petrify"},
    {35, "眠", 0xFF304090u, "sleep"},     {36, "封", 0xFFA02830u, "seal"},    {37, "暗", 0xFF202028u, "blind"},
    {38, "混", 0xFFD860A0u, "confusion"}, {39, "気", 0xFFE08828u, "faint"},   {40, "即", 0xFF581018u, "deathblow"},
    {41, "遅", 0xFF5878A0u, "slow"},      {42, "速", 0xFFD0B020u, "haste"},
};

// The battle's condition icons (the ids its condition kinds show over a
// fighter's meter), white on a diamond of their colour.
constexpr DemoGlyphIcon kDemoBattleConditionIcons[] = {
    {256, "毒", 0xFF8840B0u, "poison"},     {257, "技", 0xFFA02830u, "craft seal"}, {258, "魔", 0xFF6030A0u, "arts seal"},
    {259, "暗", 0xFF202028u, "blind"},      {260, "眠", 0xFF304090u, "sleep"},      {261, "炎", 0xFFD05020u, "burn"},
    {262, "凍", 0xFF40B0D0u, "freeze"},     {263, "石", 0xFF787878u, "petrify"},    {264, "気", 0xFFE08828u, "faint"},
    {265, "混", 0xFFD860A0u, "confusion"},  {266, "夢", 0xFF402060u, "nightmare"},  {267, "消", 0xFF507080u, "vanish"},
    {276, "防", 0xFF3080C0u, "defence"},    {301, "標", 0xFFC02080u, "marking"},    {303, "魅", 0xFFE04070u, "charm"},
};

// The top left pixel of an icon's cell (ids below 336).
inline std::uint32_t iconCellX(std::uint16_t icon) { return (icon % kIconsPerRow) * kIconCell; }
inline std::uint32_t iconCellY(std::uint16_t icon) { return (icon / kIconsPerRow) * kIconCell; }

Picture iconSheetPicture();

// The button sheet the game's button and key icons (ids 600 and up, 10 to a
// row of 48-pixel cells) are cut from: a key cap or a pad button, each
// carrying the name of its key or button (see buttonIconLabel).
constexpr std::uint32_t kButtonSheetWidth = 512;
constexpr std::uint32_t kButtonSheetHeight = 1024;
constexpr std::uint32_t kFirstButtonIcon = 600;
constexpr std::uint32_t kButtonIconsPerRow = 10;
constexpr std::uint32_t kButtonIconCount = 172;
constexpr std::uint32_t kButtonColour = 0xFFE8E8F0u;
constexpr std::uint32_t kButtonLetterColour = 0xFF202028u;
inline std::uint32_t buttonCellX(std::uint32_t icon) { return (icon - kFirstButtonIcon) % kButtonIconsPerRow * kIconCell; }
inline std::uint32_t buttonCellY(std::uint32_t icon) { return (icon - kFirstButtonIcon) / kButtonIconsPerRow * kIconCell; }
// The name a button icon carries ("A", "Esc", "Enter", "LB"), as the game's
// key and pad codes lead to the icon; empty for an id no code leads to.
const char* buttonIconLabel(std::uint32_t icon);
Picture buttonSheetPicture();

}  // namespace DemoTool
