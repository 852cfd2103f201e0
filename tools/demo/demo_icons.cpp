/*
 * Draws two sprite sheets from code: one of button icons, one of the general icons that text and
 * menus show. Both start transparent and are filled cell by cell, an icon's id giving its cell and
 * the cell's top left corner being the origin for all offsets. For buttons, one function sorts the
 * id into a shape and another finds its label, and the drawing joins the two. For the other sheet,
 * tables of icon, glyph and colour are walked, each kind with its own backing.
 */
#include "tools/demo/demo_icons.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "tools/demo/demo_fishing.h"
#include "tools/demo/demo_lettering.h"
#include "tools/demo/demo_paint.h"

namespace DemoTool {
namespace {

// The top byte of a colour is its opacity, 0xFF here, so the badge hides whatever lies under it.
constexpr std::uint32_t kBadge = 0xFF242A3Cu;
constexpr std::uint32_t kBadgeRim = 0xFF6A7498u;

// Discs, rings and diamonds are placed about this point, half of the 48-pixel cell in from its
// corner.
Point cellCentre(std::uint32_t left, std::uint32_t top) {
    return {static_cast<float>(left) + 24.0f, static_cast<float>(top) + 24.0f};
}

// The inset is taken off all four sides: 2 leaves a square of 44 pixels, 14 one of 20.
PixelRect cellRect(std::uint32_t left, std::uint32_t top, std::int32_t inset = 0) {
    const auto x = static_cast<std::int32_t>(left);
    const auto y = static_cast<std::int32_t>(top);
    return {x + inset, y + inset, x + 48 - inset, y + 48 - inset};
}

// A glyph on its badge, disc or diamond needs no outline of its own.
void drawGlyph(Picture& sheet, const PixelRect& rect, const char* glyph, std::uint32_t colour, std::uint32_t size,
               std::uint32_t outline = 0x00000000u) {
    // Padding is zero because callers already keep the glyph off the edge through the rectangle's
    // inset.
    LetterStyle style;
    style.size = size;
    style.colour = colour;
    style.outline = outline;
    style.outlineWidth = 2;
    style.padding = 0;
    drawLetters(sheet, rect, glyph, style);
}

// A pointed marker, tip down: rows 14 to 34 of the cell, narrowing from 28
// pixels to 1.
void drawDownTriangle(Picture& sheet, std::uint32_t left, std::uint32_t top, std::uint32_t colour) {
    // The half width shrinks in whole steps from 14 at row 0 to 0 at row 20. Row 10 gives 10 * 14
    // / 20 = 7, so x runs from 17 to 31. As it never exceeds 14, the unsigned 24 - half can't
    // wrap.
    for (std::uint32_t row = 0; row < 21; ++row) {
        const std::uint32_t half = (20 - row) * 14 / 20;
        for (std::uint32_t x = 24 - half; x <= 24 + half; ++x) {
            sheet.set(left + x, top + 14 + row, colour);
        }
    }
}

// A flask: a round body (radius 14 about (24, 30)) under a neck of 8 x 10,
// a glint on its shoulder.
void drawFlask(Picture& sheet, std::uint32_t left, std::uint32_t top, std::uint32_t colour) {
    // Distances are measured in half pixels from each pixel's centre, which keeps the circle test
    // in integers: 48 and 60 are the centre (24, 30) doubled, and 28 is the radius doubled. At y
    // 30, x 37 gives 27 * 27 + 1 = 730, inside 784, while x 38 gives 842, outside. The body's top
    // row, y 16, covers x 20 to 27, just the neck's width, so the two join without a step.
    for (std::int32_t y = 0; y < 48; ++y) {
        for (std::int32_t x = 0; x < 48; ++x) {
            const std::int32_t dx = 2 * x + 1 - 48;
            const std::int32_t dy = 2 * y + 1 - 60;
            const bool body = dx * dx + dy * dy <= 28 * 28;
            const bool neck = x >= 20 && x < 28 && y >= 6 && y < 16;
            if (body || neck) {
                sheet.set(left + static_cast<std::uint32_t>(x), top + static_cast<std::uint32_t>(y), colour);
            }
        }
    }
    paintDisc(sheet, {static_cast<float>(left) + 18.0f, static_cast<float>(top) + 24.0f}, 3.5f, 0xFFF0FFF8u);
}

// Knows icons 3, 4 and 5 only; any other id draws nothing and leaves a bare badge. A new kind
// without a glyph therefore needs a branch here.
void drawPaintedKind(Picture& sheet, std::uint16_t icon, std::uint32_t left, std::uint32_t top, std::uint32_t colour) {
    const float x = static_cast<float>(left);
    const float y = static_cast<float>(top);
    if (icon == 3) {  // a shield with a cross
        paintPolygon(sheet, {{x + 10, y + 8}, {x + 38, y + 8}, {x + 38, y + 24}, {x + 24, y + 42}, {x + 10, y + 24}}, colour);
        paintLine(sheet, {x + 24, y + 12}, {x + 24, y + 34}, 4.0f, 0xFFF0E0A0u);
        paintLine(sheet, {x + 15, y + 20}, {x + 33, y + 20}, 4.0f, 0xFFF0E0A0u);
    } else if (icon == 4) {  // a tunic
        // The points follow the outline round and turn inwards under the sleeves, so the shape
        // isn't convex.
        paintPolygon(sheet, {{x + 16, y + 8}, {x + 32, y + 8}, {x + 42, y + 16}, {x + 36, y + 22}, {x + 34, y + 20},
                             {x + 34, y + 40}, {x + 14, y + 40}, {x + 14, y + 20}, {x + 12, y + 22}, {x + 6, y + 16}},
                     colour);
        paintLine(sheet, {x + 14, y + 30}, {x + 34, y + 30}, 3.0f, 0xFF5A3A20u);
    } else if (icon == 5) {  // a ring with its stone
        paintRing(sheet, {x + 24, y + 28}, 8.0f, 13.0f, colour);
        // Painted after the ring, since the stone's lower tip reaches y 20 and covers the top of
        // the band, which spans y 15 to 20.
        paintPolygon(sheet, {{x + 18, y + 14}, {x + 24, y + 6}, {x + 30, y + 14}, {x + 24, y + 20}}, 0xFFE04060u);
    }
}

// Takes one of three ways: the flask stands alone without a badge, a kind with a null glyph gets a
// painted shape, and the rest get their letter. The flask's test comes first, so its table entry's
// glyph is never looked at.
void drawItemKind(Picture& sheet, const DemoGlyphIcon& kind) {
    const std::uint32_t left = iconCellX(kind.icon);
    const std::uint32_t top = iconCellY(kind.icon);
    if (kind.icon == kDemoItemIcon) {
        drawFlask(sheet, left, top, kind.colour);
        return;
    }
    PlateStyle badge;
    badge.fill = kBadge;
    badge.highlight = mixColour(kBadge, kBadgeRim, 60);
    badge.border = kBadgeRim;
    badge.cornerRadius = 8;
    drawPlate(sheet, cellRect(left, top, 2), "", badge);
    // The badge has to be down before this point, as both the shape and the letter go on top of
    // it.
    if (kind.glyph == nullptr) {
        drawPaintedKind(sheet, kind.icon, left, top, kind.colour);
        return;
    }
    drawGlyph(sheet, cellRect(left, top, 3), kind.glyph, kind.colour, 34);
}

void drawElement(Picture& sheet, const DemoGlyphIcon& element) {
    const std::uint32_t left = iconCellX(element.icon);
    const std::uint32_t top = iconCellY(element.icon);
    // The larger pale disc goes first; the coloured one, 2 pixels smaller in radius, leaves it
    // showing as a rim.
    paintDisc(sheet, cellCentre(left, top), 22.0f, 0xFFF0F0F0u);
    paintDisc(sheet, cellCentre(left, top), 20.0f, element.colour);
    drawGlyph(sheet, cellRect(left, top, 6), element.glyph, 0xFFFFFFFFu, 28);
}

void drawCondition(Picture& sheet, const DemoGlyphIcon& condition) {
    const std::uint32_t left = iconCellX(condition.icon);
    const std::uint32_t top = iconCellY(condition.icon);
    const Point c = cellCentre(left, top);
    // Same layering as for the elements, with a diamond whose corners reach 23 pixels from the
    // centre under one of 20. The glyph's inset of 11 leaves it a 26-pixel square.
    paintPolygon(sheet, {{c.x - 23, c.y}, {c.x, c.y - 23}, {c.x + 23, c.y}, {c.x, c.y + 23}}, 0xFFF0F0F0u);
    paintPolygon(sheet, {{c.x - 20, c.y}, {c.x, c.y - 20}, {c.x + 20, c.y}, {c.x, c.y + 20}}, condition.colour);
    drawGlyph(sheet, cellRect(left, top, 11), condition.glyph, 0xFFFFFFFFu, 22);
}

// Labels of the key icons 600 to 687, in id order from 600 ("" for a gap).
const char* const kKeyLabels[] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W",
    "X", "Y", "Z", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "Esc", "F1", "F2", "F3", "F4", "F5", "F6", "F7",
    "F8", "F9", "F10", "F11", "F12", "BkSp", "-", "=", "[", "]", "\\", ";", "'", ",", ".", "/", "\u2190", "\u2192",
    "\u2191", "\u2193", "Home", "End", "PgUp", "PgDn", "Ins", "Del", "N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8",
    "N9", "N0", "N/", "N*", "N-", "N+", "N.", "", "NEnt", "`"};
// Labels are found by position, so a dropped or added entry would shift every later key; the count
// catches that, but not two swapped entries. The one gap is entry 85, icon 685.
static_assert(sizeof kKeyLabels / sizeof kKeyLabels[0] == 88, "the key icons 600 to 687");
// The wide keys 690 to 708 (every other id) and their narrow forms 730 to 739.
const char* const kWideKeys[] = {"Enter", "Tab", "Space", "NEnt", "Ctrl", "Shift", "Alt", "RCtrl", "RShift", "RAlt"};
// Pad buttons of the second kind (710 to 728) and of the first (750 to 768),
// in id order.
const char* const kPadLabelsB[] = {"\u25CB", "\u25B3", "\u25A1", "\u00D7", "L1", "L2", "L3", "R1", "R2", "R3",
                                   "OPT", "SEL", "\u2191", "\u2193", "\u2190", "\u2192", "L", "R", "LR"};
// Both pad tables hold 19 labels in matching order of id: entry 10 is "OPT" for icon 720 and
// "Start" for icon 760.
const char* const kPadLabelsA[] = {"A", "B", "X", "Y", "LT", "LB", "LS", "RT", "RB", "RS",
                                   "Start", "Back", "\u2191", "\u2193", "\u2190", "\u2192", "L", "R", "LR"};
const char* const kMouseLabels[] = {"ML", "MR", "MM", "M4", "M5", "W\u2191", "W\u2193", "M"};

// The shape decides how the backing is drawn; kNone means that the icon's cell stays empty.
enum class ButtonShape { kNone, kKey, kWideKey, kPad, kMouse };

// Its ranges must agree with those of buttonIconLabel: an id given a shape here but no label there
// would come out as a blank cap. Ids that fall through, such as 688, 709 or 748, have no button.
ButtonShape shapeOf(std::uint32_t icon) {
    if (icon >= 600 && icon <= 687) {
        // A gap in the table is an empty string, not a null pointer, so reading its first
        // character is valid.
        return kKeyLabels[icon - 600][0] != '\0' ? ButtonShape::kKey : ButtonShape::kNone;
    }
    if (icon == 689) {
        return ButtonShape::kKey;
    }
    if (icon >= 690 && icon <= 708) {
        // Only even ids are wide keys; an odd one such as 691 is turned away here.
        return icon % 2 == 0 ? ButtonShape::kWideKey : ButtonShape::kNone;
    }
    if ((icon >= 710 && icon <= 728) || (icon >= 750 && icon <= 768)) {
        return ButtonShape::kPad;
    }
    // 733 is left out, though its place in the label table is filled: that entry serves the wide
    // key 696.
    if (icon >= 730 && icon <= 739 && icon != 733) {
        return ButtonShape::kKey;
    }
    if (icon >= 740 && icon <= 747) {
        return ButtonShape::kMouse;
    }
    return ButtonShape::kNone;
}

void drawButton(Picture& sheet, std::uint32_t icon) {
    const ButtonShape shape = shapeOf(icon);
    const char* label = buttonIconLabel(icon);
    const std::uint32_t left = buttonCellX(icon);
    const std::uint32_t top = buttonCellY(icon);
    const auto x = static_cast<std::int32_t>(left);
    const auto y = static_cast<std::int32_t>(top);
    LetterStyle letters;
    letters.colour = kButtonLetterColour;
    letters.outline = 0x00000000u;
    letters.padding = 3;
    letters.size = 26;
    // Pads are finished here with a disc and a rim; the plate set up below serves keys and mice
    // only.
    if (shape == ButtonShape::kPad) {
        paintDisc(sheet, cellCentre(left, top), 22.0f, 0xFF505868u);
        paintDisc(sheet, cellCentre(left, top), 19.0f, kButtonColour);
        drawLetters(sheet, cellRect(left, top, 7), label, letters);
        return;
    }
    PlateStyle cap;
    cap.fill = 0xFFC8C8D4u;
    cap.highlight = kButtonColour;
    cap.border = 0xFF505868u;
    cap.cornerRadius = 7;
    // The lettering goes into the plate's style, so its colour, padding and size must be set
    // before this line.
    cap.letters = letters;
    if (shape == ButtonShape::kMouse) {
        cap.cornerRadius = 14;
        // A mouse is 32 pixels wide and 44 high, and its larger corner radius makes it rounder
        // than a key.
        drawPlate(sheet, {x + 8, y + 2, x + 40, y + 46}, label, cap);
        return;
    }
    // With 2 pixels off each side, a wide key's plate measures 68 across and a plain one 44.
    const std::int32_t width = shape == ButtonShape::kWideKey ? 72 : 48;
    drawPlate(sheet, {x + 2, y + 3, x + width - 2, y + 45}, label, cap);
}

}  // namespace

// Returns a string for every id, empty where there is no button, so callers needn't test for null.
// The range checks also keep each table index in bounds.
const char* buttonIconLabel(std::uint32_t icon) {
    if (icon >= 600 && icon <= 687) {
        return kKeyLabels[icon - 600];
    }
    if (icon == 689) {
        return "?";
    }
    if (icon >= 690 && icon <= 708 && icon % 2 == 0) {
        // Halving turns every other id into consecutive entries: 694 gives 2, "Space". The narrow
        // form 732 reaches the same entry without halving.
        return kWideKeys[(icon - 690) / 2];
    }
    if (icon >= 710 && icon <= 728) {
        return kPadLabelsB[icon - 710];
    }
    if (icon >= 730 && icon <= 739 && icon != 733) {
        return kWideKeys[icon - 730];
    }
    if (icon >= 740 && icon <= 747) {
        return kMouseLabels[icon - 740];
    }
    if (icon >= 750 && icon <= 768) {
        return kPadLabelsA[icon - 750];
    }
    return "";
}

Picture buttonSheetPicture() {
    Picture sheet(kButtonSheetWidth, kButtonSheetHeight);
    sheet.fill(0x00000000u);
    for (std::uint32_t icon = kFirstButtonIcon; icon < kFirstButtonIcon + kButtonIconCount; ++icon) {
        // Skipped icons keep the transparent fill.
        if (shapeOf(icon) != ButtonShape::kNone) {
            drawButton(sheet, icon);
        }
    }
    return sheet;
}

Picture iconSheetPicture() {
    Picture sheet(kIconSheetSize, kIconSheetSize);
    sheet.fill(0x00000000u);
    drawDownTriangle(sheet, iconCellX(kPageWaitIcon), iconCellY(kPageWaitIcon), kPageWaitColour);
    paintRing(sheet, cellCentre(iconCellX(kAutoModeIcon), iconCellY(kAutoModeIcon)), 10.0f, 16.0f, kAutoModeColour);
    // An inset of 14 leaves a 20-pixel square, the width of the ring's opening. There is no badge
    // behind this letter, so it gets a dark outline, as does the "NEW" mark.
    drawGlyph(sheet, cellRect(iconCellX(kAutoModeIcon), iconCellY(kAutoModeIcon), 14), "A", kAutoModeColour, 18,
              0xC0101018u);
    for (const DemoGlyphIcon& kind : kDemoItemKindIcons) {
        drawItemKind(sheet, kind);
    }
    for (const DemoGlyphIcon& element : kDemoElementIcons) {
        drawElement(sheet, element);
    }
    for (const DemoGlyphIcon& condition : kDemoConditionIcons) {
        drawCondition(sheet, condition);
    }
    // Battle conditions share the diamond drawing and differ only in their table.
    for (const DemoGlyphIcon& condition : kDemoBattleConditionIcons) {
        drawCondition(sheet, condition);
    }
    drawBaitIcon(sheet, iconCellX(kDemoBaitIcon), iconCellY(kDemoBaitIcon));
    drawGlyph(sheet, cellRect(iconCellX(kNewMarkIcon), iconCellY(kNewMarkIcon), 2), "NEW", kNewMarkColour, 16,
              0xC0101018u);
    return sheet;
}

}  // namespace DemoTool
