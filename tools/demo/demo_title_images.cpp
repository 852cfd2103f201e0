/*
 * Paints the title screen's pictures entirely by code. titleImagePicture finds the name in
 * kDemoTitleImages, makes a transparent picture of the listed size and hands it to the painter for
 * that name. Painters draw from back to front, so the order of their calls decides what covers
 * what. Scattered things take their places from a Scatter with a constant seed, so adding,
 * dropping or reordering a draw moves what is drawn after it. The menu atlas puts its cells where
 * titleCellX and titleCellY say, which makes those two the one place that defines the cell grid.
 */
#include "tools/demo/demo_title_images.h"

#include <cmath>
#include <cstring>

#include "tools/demo/demo_lettering.h"
#include "tools/demo/demo_movies.h"
#include "tools/demo/demo_paint.h"
#include "tools/demo/demo_tables.h"

namespace DemoTool {
namespace {

constexpr std::uint32_t kGold = 0xFFE8B84Au;
constexpr std::uint32_t kDarkBrown = 0xFF3A2008u;
constexpr std::int32_t kArtWidth = static_cast<std::int32_t>(kTitleArtWidth);
constexpr std::int32_t kArtHeight = static_cast<std::int32_t>(kTitleArtHeight);

// A keep on a hill: towers with pointed roofs and lit windows.
void paintCastle(Picture& p, float left, float ground) {
    constexpr std::uint32_t kStone = 0xFF433C5Cu;
    constexpr std::uint32_t kRoof = 0xFF5A2A3Au;
    constexpr std::uint32_t kWindow = 0xFFFFD27Au;
    struct Tower {
        float x, width, height;
    };
    // Offsets from the castle's left edge. Each part starts where the one before ends (46 + 120 =
    // 166, 166 + 56 = 222), so there are no gaps and the whole is 388 wide.
    const Tower towers[] = {{0, 46, 150}, {46, 120, 96}, {166, 56, 190}, {222, 120, 96}, {342, 46, 150}};
    for (const Tower& tower : towers) {
        const float x0 = left + tower.x;
        const float top = ground - tower.height;
        // The stone reaches 40 below the ground line. The hills painted afterwards cover that
        // foot, so no sky shows under the castle where the hill dips.
        paintRect(p, {static_cast<std::int32_t>(x0), static_cast<std::int32_t>(top),
                      static_cast<std::int32_t>(x0 + tower.width), static_cast<std::int32_t>(ground) + 40},
                  kStone);
        // Width tells towers from walls: the parts 46 and 56 wide get a roof and a window, those
        // 120 wide get battlements.
        if (tower.width < 100) {
            paintPolygon(p, {{x0 - 8, top}, {x0 + tower.width * 0.5f, top - tower.width * 1.1f}, {x0 + tower.width + 8, top}},
                         kRoof);
            paintRect(p, {static_cast<std::int32_t>(x0 + tower.width * 0.5f - 5), static_cast<std::int32_t>(top + 30),
                          static_cast<std::int32_t>(x0 + tower.width * 0.5f + 5), static_cast<std::int32_t>(top + 50)},
                      kWindow);
        } else {
            // Battlements along the wall's top.
            for (float x = x0; x + 12 <= x0 + tower.width; x += 24) {
                // One block of 12 in each 24, as long as it fits whole: a wall of 120 has blocks
                // at 0, 24, 48, 72 and 96, and the next would start at its end.
                paintRect(p, {static_cast<std::int32_t>(x), static_cast<std::int32_t>(top - 14),
                              static_cast<std::int32_t>(x + 12), static_cast<std::int32_t>(top)},
                          kStone);
            }
        }
    }
}

// A round-topped tree of two greens on a trunk.
void paintTree(Picture& p, float x, float ground, float size) {
    paintRect(p, {static_cast<std::int32_t>(x - size * 0.12f), static_cast<std::int32_t>(ground - size * 0.9f),
                  static_cast<std::int32_t>(x + size * 0.12f), static_cast<std::int32_t>(ground + 4)},
              0xFF4A3020u);
    // The crown must overlap the trunk. At size 70 its centre is 80.5 above the ground and its
    // radius 43.4, so it reaches down to about 37, while the trunk rises to 63. The lighter disc
    // lies on it, up and to the left.
    paintDisc(p, {x, ground - size * 1.15f}, size * 0.62f, 0xFF2E5E2Cu);
    paintDisc(p, {x - size * 0.15f, ground - size * 1.3f}, size * 0.38f, 0xFF3F7A38u);
}

void paintTitleArt(Picture& p) {
    paintBands(p, {0, 0, kArtWidth, 600}, kTitleSkyTopColour, 0xFFF2C79Au, 15);
    paintGlow(p, {1450.0f, 560.0f}, 260.0f, 0x90FFE8B0u);
    paintDisc(p, {1450.0f, 560.0f}, 72.0f, 0xFFFFF2C8u);
    // Far mountains: peaks at scattered places joined by straight slopes,
    // standing on the hills.
    const float right = static_cast<float>(kArtWidth);
    // The outline opens with two points on the left edge and closes with two on the right, which
    // makes it a closed shape with a flat foot at 720.
    std::vector<Point> range = {{0.0f, 720.0f}, {0.0f, 600.0f}};
    Scatter scatter(7);
    for (float x = 60.0f; x < right - 60.0f; x += scatter.between(120.0f, 220.0f)) {
        range.push_back({x, scatter.between(440.0f, 540.0f)});
        // A valley lies at most 90 after its peak and the next peak at least 120 after it, so the
        // outline runs on to the right without folding back. The minimum holds the last valley at
        // the picture's edge, which a peak close to right - 60 could otherwise pass by up to 30.
        // Braces evaluate from left to right, so the draws keep a fixed order.
        range.push_back({std::min(x + scatter.between(50.0f, 90.0f), right), scatter.between(560.0f, 600.0f)});
    }
    range.push_back({right, 590.0f});
    range.push_back({right, 720.0f});
    paintPolygon(p, range, 0xFF6A6F9Eu);
    // Snow on the peaks.
    for (std::size_t n = 2; n + 2 < range.size(); n += 2) {
        // Peaks sit at the even indexes from 2, because two opening points come first and each
        // peak is followed by its valley. The loop's bound stops before the two closing points;
        // another point added to the range would put the snow in the wrong places.
        const Point peak = range[n];
        paintPolygon(p, {{peak.x - 22.0f, peak.y + 26.0f}, peak, {peak.x + 22.0f, peak.y + 26.0f}}, 0xFFE6E8F4u);
    }
    // The two waves add up to at most 48, so the line stays between 592 and 688, above the
    // mountains' flat foot at 720, which the ridge therefore hides.
    const auto farHills = [](float x) { return 640.0f + 34.0f * std::sin(x / 190.0f + 1.0f) + 14.0f * std::sin(x / 61.0f); };
    // Must come before the ridge, which covers the castle's foot. The height is taken at x 420,
    // near the castle's middle (230 + 194), and 6 lower.
    paintCastle(p, 230.0f, farHills(420.0f) + 6.0f);
    paintRidge(p, 0, kArtWidth, kArtHeight, farHills, 0xFF6AA452u);
    const auto nearHills = [](float x) { return 760.0f + 46.0f * std::sin(x / 300.0f + 2.0f) + 10.0f * std::sin(x / 83.0f); };
    paintRidge(p, 0, kArtWidth, kArtHeight, nearHills, 0xFF4F8C40u);
    for (const float x : {120.0f, 210.0f, 1220.0f, 1330.0f, 1690.0f, 1800.0f}) {
        // Trees follow the ridge they stand on, so they show in front of it; the 10 extra sets
        // their trunks a little into the slope.
        paintTree(p, x, nearHills(x) + 10.0f, x > 1000.0f ? 70.0f : 58.0f);
    }
    paintRidge(p, 0, kArtWidth, kArtHeight, [](float x) { return 890.0f + 8.0f * std::sin(x / 120.0f); },
               kTitleMeadowColour);
    // A path winding from the hills down through the meadow.
    paintPolygon(p, {{935.0f, 770.0f}, {955.0f, 770.0f}, {1010.0f, 850.0f}, {1130.0f, 972.0f}, {960.0f, 972.0f},
                     {925.0f, 850.0f}},
                 0xFFC9A66Bu);

    LetterStyle name;
    name.face = LetterFace::kSerif;
    name.size = 190;
    name.colour = kTitleLogoColour;
    name.outline = kDarkBrown;
    name.outlineWidth = 7;
    name.shadow = 0x90000000u;
    name.shadowOffset = 9;
    drawLetters(p, {0, kTitleLogoTop, kArtWidth, kTitleLogoBottom}, kDemoGameName, name);
    // Copies the name's face, outline colour and shadow colour, so a change to those above reaches
    // this line too. Its box starts where the name's ends.
    LetterStyle line = name;
    line.size = 64;
    line.colour = 0xFFFFF4D8u;
    line.outlineWidth = 4;
    line.shadowOffset = 5;
    drawLetters(p, {0, kTitleLogoBottom, kArtWidth, kTitleLogoLineBottom}, std::string("\u2014 ") + kDemoGameNameLine + " \u2014",
                line);
}

// Puffs of white in a row, wrapping at the texture's width as the clouds
// scroll across it.
void paintCloudLayer(Picture& p, std::int32_t top, std::int32_t bottom, std::uint32_t colour, std::uint32_t seed) {
    Scatter scatter(seed);
    for (float x = 40.0f; x < 2048.0f; x += scatter.between(280.0f, 420.0f)) {
        // Height and width are drawn once, before the loop over the shifts, so that the three
        // copies of a puff are identical.
        const float y = scatter.between(static_cast<float>(top) + 30.0f, static_cast<float>(bottom) - 30.0f);
        const float width = scatter.between(110.0f, 170.0f);
        for (const float shift : {0.0f, -2048.0f, 2048.0f}) {
            // What one edge cuts off, a copy 2048 away supplies at the other: a puff centred at x
            // 2000 has a copy at x -48, whose right part fills the texture's left edge. Without
            // the copies the scrolling clouds would show a seam.
            paintEllipse(p, {x + shift, y}, width, 26.0f, colour);
            paintEllipse(p, {x + shift - width * 0.35f, y - 14.0f}, width * 0.45f, 24.0f, colour);
            paintEllipse(p, {x + shift + width * 0.25f, y - 20.0f}, width * 0.5f, 28.0f, colour);
        }
    }
    // Keep the puffs inside their rows.
    fillRect(p, {0, 0, 2048, top}, 0x00000000u);
    fillRect(p, {0, bottom, 2048, static_cast<std::int32_t>(p.height)}, 0x00000000u);
}

void paintFrame(Picture& p) {
    for (const std::int32_t top : {0, 948}) {
        fillRect(p, {0, top, kArtWidth, top + 24}, 0xE0101828u);
        // The gold line takes the band's inner edge: rows 20 to 24 of the upper band, 948 to 952
        // of the lower.
        fillRect(p, {0, top == 0 ? 20 : 948, kArtWidth, top == 0 ? 24 : 952}, kGold);
        for (const float x : {60.0f, 960.0f, 1860.0f}) {
            // The middle of the gold line, so the diamonds stand 10 above and below it and reach
            // out of the band into the picture.
            const float y = top == 0 ? 22.0f : 950.0f;
            paintPolygon(p, {{x - 12.0f, y}, {x, y - 10.0f}, {x + 12.0f, y}, {x, y + 10.0f}}, kGold);
        }
    }
}

// A band faded in along its length and across its height.
void paintGlowBand(Picture& p, const PixelRect& rect, std::uint32_t colour) {
    for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
        // Distance from the band's middle, 0 there and nearly 1 at the edges. The half pixel
        // measures at pixel centres, which keeps both edges alike. An empty rectangle never gets
        // here, so the height is not zero when divided by.
        const float across = std::fabs((static_cast<float>(y - rect.top) + 0.5f) / static_cast<float>(rect.height()) * 2.0f - 1.0f);
        for (std::int32_t x = rect.left; x < rect.right; ++x) {
            const float along = std::fabs((static_cast<float>(x - rect.left) + 0.5f) / static_cast<float>(rect.width()) * 2.0f - 1.0f);
            // The square fades evenly across the height, while the fourth power keeps the length
            // bright until near its ends: halfway out, the share is 0.75 across but about 0.94
            // along. Both factors stay above 0, so the cast to unsigned is in range.
            const float share = (1.0f - across * across) * (1.0f - along * along * along * along);
            blendPixel(p, x, y, colour, static_cast<std::uint32_t>(share * 255.0f));
        }
    }
}

void paintMenuAtlas(Picture& p) {
    // The header over the list: a ribbon with an emblem.
    paintRect(p, {0, 44, 864, 92}, 0xB0101828u);
    fillRect(p, {0, 44, 864, 47}, kGold);
    fillRect(p, {0, 89, 864, 92}, kGold);
    // The smaller red diamond drawn over this one leaves a gold rim. The tips pass the ribbon by 4
    // rows above and below, so the emblem needs rows 40 to 96.
    paintPolygon(p, {{412.0f, 68.0f}, {432.0f, 40.0f}, {452.0f, 68.0f}, {432.0f, 96.0f}}, kGold);
    paintPolygon(p, {{420.0f, 68.0f}, {432.0f, 52.0f}, {444.0f, 68.0f}, {432.0f, 84.0f}}, 0xFF801828u);
    // The band along the screen's bottom left, under the menu: the maker's
    // line; the glows of the entry under the cursor; the bar behind it.
    paintRect(p, {864, 16, 1728, 64}, 0x90101420u);
    fillRect(p, {864, 16, 1728, 18}, kGold);
    LetterStyle maker;
    maker.size = 24;
    maker.colour = 0xFFE8E0D0u;
    maker.outline = 0x00000000u;
    maker.align = LetterAlign::kLeft;
    maker.padding = 24;
    drawLetters(p, {864, 18, 1728, 64}, std::string("\u00A9 ") + kDemoMakerName + "  \u2014  " + kDemoGameName + " " +
                                            kDemoGameNameLine,
                maker);
    paintGlowBand(p, {864, 64, 1600, 128}, 0x50FFD070u);
    paintGlowBand(p, {320, 912, 1856, 944}, 0x90FFE090u);
    paintRect(p, {128, 952, 2048, 1024}, 0xA0101420u);
    fillRect(p, {128, 952, 2048, 955}, kGold);
    // The side art beside the list: a chain of gold diamonds down a thin
    // line at its left, and the game's crest above the entries (which
    // stand right of it from its row 390 down).
    fillRect(p, {52, 128, 56, 864}, kGold);
    for (float y = 150.0f; y < 860.0f; y += 64.0f) {
        paintPolygon(p, {{54.0f, y - 12.0f}, {64.0f, y}, {54.0f, y + 12.0f}, {44.0f, y}}, kGold);
    }
    paintPolygon(p, {{100.0f, 236.0f}, {220.0f, 236.0f}, {220.0f, 320.0f}, {160.0f, 376.0f}, {100.0f, 320.0f}}, kGold);
    paintPolygon(p, {{108.0f, 244.0f}, {212.0f, 244.0f}, {212.0f, 316.0f}, {160.0f, 366.0f}, {108.0f, 316.0f}},
                 0xFF801828u);
    LetterStyle crest;
    crest.face = LetterFace::kSerif;
    crest.size = 90;
    crest.colour = kGold;
    crest.outline = 0x00000000u;
    // Takes the first byte of the name, which is a whole letter when the name starts with a plain
    // ASCII character.
    drawLetters(p, {100, 236, 220, 350}, std::string(kDemoGameName).substr(0, 1), crest);
    // "Press start" and its glow.
    LetterStyle press;
    press.size = 52;
    press.colour = kTitlePressStartColour;
    press.outline = 0xFF101018u;
    press.outlineWidth = 3;
    drawLetters(p, {1216, 160, 2048, 224}, kDemoPressStart, press);
    // Keeps the face and size of the letters and goes into a box of the same size 64 rows lower,
    // so the two texts match; the colours and the wider outline differ.
    LetterStyle glow = press;
    glow.colour = 0xA0FFE8A0u;
    glow.outline = 0x50FFC050u;
    glow.outlineWidth = 9;
    drawLetters(p, {1216, 224, 2048, 288}, kDemoPressStart, glow);
    // Every cell: its label on a slate plate, and on a gold one below.
    for (std::uint32_t cell = 0; cell < kTitleCellCount; ++cell) {
        std::string label;
        for (const DemoTitleCell& named : kDemoTitleCells) {
            if (named.cell == cell) {
                // The search runs on after a match, so the last entry for a cell would win. A cell
                // without an entry keeps an empty label and still gets both plates.
                label = demoText(named.text);
            }
        }
        const std::int32_t x = static_cast<std::int32_t>(titleCellX(cell));
        const std::int32_t y = static_cast<std::int32_t>(titleCellY(cell));
        PlateStyle normal;
        normal.fill = kTitleCellFill;
        normal.highlight = mixColour(kTitleCellFill, 0xF0506890u, 128);
        normal.letters.colour = kTitleCellLetters;
        normal.letters.size = 40;
        PlateStyle selected = kSelectedPlate;
        selected.fill = kTitleSelectedFill;
        selected.letters.colour = kTitleSelectedLetters;
        selected.letters.size = 40;
        drawPlate(p, {x + 2, y + 4, x + static_cast<std::int32_t>(kTitleCellWidth) - 2, y + 68}, label, normal);
        // The selected plate lies exactly 72 rows below the normal one, so one offset leads from
        // either state to the other. In cell 0 the plates take rows 164 to 228 and 236 to 300, and
        // cell 1 begins at 304.
        drawPlate(p, {x + 2, y + 76, x + static_cast<std::int32_t>(kTitleCellWidth) - 2, y + 140}, label, selected);
    }
}

// The town at dusk behind the menu: rooftops against the evening sky, a
// clock tower and lit windows.
void paintTitlePicture(Picture& p) {
    paintBands(p, {0, 0, kArtWidth, 700}, 0xFF241A4Au, 0xFFE88A5Au, 14);
    Scatter stars(11);
    for (int n = 0; n < 60; ++n) {
        // One number a statement, in a fixed order (not the compiler's
        // order of a call's arguments).
        const float radius = stars.between(1.2f, 2.6f);
        const float x = stars.between(0.0f, 1920.0f);
        const float y = stars.between(10.0f, 260.0f);
        paintDisc(p, {x, y}, radius, 0xFFFFF8E0u);
    }
    paintGlow(p, {1560.0f, 180.0f}, 150.0f, 0x60FFF0D0u);
    paintDisc(p, {1560.0f, 180.0f}, 56.0f, 0xFFF8F0D0u);
    paintDisc(p, {1540.0f, 168.0f}, 12.0f, 0xFFE8DEC0u);
    paintDisc(p, {1576.0f, 200.0f}, 8.0f, 0xFFE8DEC0u);
    paintRidge(p, 0, kArtWidth, kArtHeight, [](float x) { return 610.0f + 20.0f * std::sin(x / 240.0f); }, 0xFF4A3A5Au);
    Scatter houses(5);
    constexpr std::uint32_t kWalls[] = {0xFF3A2E44u, 0xFF45344Eu, 0xFF332840u};
    std::uint32_t n = 0;
    // Starts left of the picture so that the first house is cut by the edge instead of leaving a
    // gap. The step to the next house is drawn after this one's windows, from the same Scatter.
    for (float x = -40.0f; x < 1960.0f; x += houses.between(150.0f, 230.0f), ++n) {
        const float width = houses.between(120.0f, 180.0f);
        const float top = houses.between(600.0f, 700.0f);
        const std::uint32_t wall = kWalls[n % 3];
        paintRect(p, {static_cast<std::int32_t>(x), static_cast<std::int32_t>(top), static_cast<std::int32_t>(x + width), kArtHeight},
                  wall);
        paintPolygon(p, {{x - 14.0f, top}, {x + width * 0.5f, top - width * 0.45f}, {x + width + 14.0f, top}}, 0xFF5C2C36u);
        // Rows of windows 70 apart, as long as one ends above the ground strip at 930: a house
        // with its top at 600 has them at 630, 700, 770 and 840.
        for (float wy = top + 30.0f; wy + 34.0f < 930.0f; wy += 70.0f) {
            for (float wx = x + 22.0f; wx + 26.0f < x + width - 10.0f; wx += 52.0f) {
                // Each window place uses up one number, lit or dark, and about one in three stays
                // dark. Changing the window spacing changes how many numbers are used and so moves
                // and resizes the houses that follow.
                if (houses.next() % 3 != 0) {
                    paintRect(p, {static_cast<std::int32_t>(wx), static_cast<std::int32_t>(wy), static_cast<std::int32_t>(wx + 24),
                                  static_cast<std::int32_t>(wy + 32)},
                              0xFFFFC866u);
                }
            }
        }
    }
    // The clock tower over the roofs.
    paintRect(p, {900, 330, 1020, kArtHeight}, 0xFF2E2438u);
    paintPolygon(p, {{888.0f, 330.0f}, {960.0f, 220.0f}, {1032.0f, 330.0f}}, 0xFF5C2C36u);
    paintDisc(p, {960.0f, 400.0f}, 40.0f, 0xFFF4E6C0u);
    paintLine(p, {960.0f, 400.0f}, {960.0f, 372.0f}, 5.0f, 0xFF2E2438u);
    paintLine(p, {960.0f, 400.0f}, {982.0f, 408.0f}, 5.0f, 0xFF2E2438u);
    // Comes after the houses and the tower, whose walls run down to the picture's bottom, and
    // covers their feet.
    fillRect(p, {0, 930, kArtWidth, kArtHeight}, 0xFF2A2030u);
    // Houses start as far right as x 1960 and so run past the art's width. This clears the columns
    // beyond it and has to stay behind the painting that can reach them.
    fillRect(p, {kArtWidth, 0, static_cast<std::int32_t>(p.width), kArtHeight}, 0x00000000u);
}

void paintHighSpeed(Picture& p) {
    PlateStyle plate;
    plate.fill = 0xE0102840u;
    plate.highlight = 0xE0204868u;
    plate.border = 0xFF60C0F0u;
    plate.letters.size = 30;
    plate.letters.colour = 0xFFE8F8FFu;
    drawPlate(p, {0, 0, 340, 44}, "HIGH SPEED \u25B6\u25B6", plate);
    // The emblem the indicator turns: a toothed ring.
    const Point centre{85.0f, 129.0f};
    paintRing(p, centre, 46.0f, 64.0f, 0xE060C0F0u);
    for (int tooth = 0; tooth < 12; ++tooth) {
        // A twelfth of a full turn in radians for each tooth, so the twelve close the circle
        // evenly.
        const float angle = static_cast<float>(tooth) * 0.5235988f;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        // Starts at 60, inside the ring's outer radius of 64, so that no gap opens between ring
        // and tooth.
        paintLine(p, {centre.x + 60.0f * c, centre.y + 60.0f * s}, {centre.x + 80.0f * c, centre.y + 80.0f * s}, 14.0f,
                  0xE060C0F0u);
    }
}

}  // namespace

// Columns of five cells, 448 apart, the third with four. Cell 14 is tested first because it stands
// alone under the first column; the plain rule would send it to 1216.
std::uint32_t titleCellX(std::uint32_t cell) { return cell == 14 ? 320 : cell < 5 ? 320 : cell < 10 ? 768 : 1216; }

// The third column starts one cell lower, at 304, as "Press start" and its glow take rows 160 to
// 288 there. Cell 7 gives 160 + 144 * 2 = 448. Cell 14 goes to row 1024, below the bottom bar: in
// the third column it would start at 880 and run into the glow at 912 and the bar at 952.
std::uint32_t titleCellY(std::uint32_t cell) {
    if (cell == 14) {
        return 1024;
    }
    return cell < 5 ? 160 + 144 * cell : cell < 10 ? 160 + 144 * (cell - 5) : 304 + 144 * (cell - 10);
}

// A name the list does not have gives a picture of 1 by 1, so callers get no error. A listed name
// without a branch below gives a transparent picture of its listed size; a new image needs both an
// entry and a branch.
Picture titleImagePicture(const char* name) {
    for (const DemoTitleImage& image : kDemoTitleImages) {
        if (std::strcmp(image.name, name) != 0) {
            continue;
        }
        Picture p(image.width, image.height);
        p.fill(0x00000000u);
        if (std::strcmp(name, "I_TITLE") == 0) {
            paintTitleArt(p);
        } else if (std::strcmp(name, "I_TITLE_CL") == 0) {
            // paintCloudLayer clears the rows outside its own layer, so painting both layers on p
            // would wipe the first. The second gets a picture of its own, and its rows from 1026
            // down are copied over.
            Picture lower(image.width, image.height);
            lower.fill(0x00000000u);
            paintCloudLayer(p, 430, 560, 0xB8FFFFFFu, 3);
            paintCloudLayer(lower, 1026 + 460, 1026 + 570, 0x80FFF4EEu, 4);
            for (std::uint32_t y = 1026; y < image.height; ++y) {
                for (std::uint32_t x = 0; x < image.width; ++x) {
                    // Copies the four bytes of the pixel as they are, alpha included, instead of
                    // blending them.
                    std::memcpy(p.at(x, y), lower.at(x, y), 4);
                }
            }
        } else if (std::strcmp(name, "I_TITLE_FRAME") == 0) {
            paintFrame(p);
        } else if (std::strcmp(name, "I_TITLEMENU") == 0) {
            paintMenuAtlas(p);
        } else if (std::strcmp(name, "I_TITLEIMG00") == 0) {
            paintTitlePicture(p);
        } else if (std::strcmp(name, "I_HIGHSPEED") == 0) {
            paintHighSpeed(p);
        }
        return p;
    }
    return Picture(1, 1);
}

}  // namespace DemoTool
