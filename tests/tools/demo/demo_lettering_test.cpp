// The words on the demo's pictures: letters drawn where their rectangle
// says, shrunk to fit it, in both fonts, over a plate's fill; every title
// cell carries its label in both its rows, every glyph icon differs from
// the others and every button icon carries its key's name. The sheets are
// kept as PNGs in the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <utility>
#include <string>
#include <vector>

#include "tools/demo/demo_icons.h"
#include "tools/demo/demo_lettering.h"
#include "tools/demo/demo_tables.h"
#include "tools/demo/demo_title_images.h"
#include "tools/pkg/pkg_writer.h"

namespace {

using DemoTool::Picture;
using DemoTool::PixelRect;

std::uint32_t argbAt(const Picture& picture, std::int32_t x, std::int32_t y) {
    const std::uint8_t* p = picture.at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    return std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
}

bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu);
        if (d > tolerance || d < -tolerance) {
            return false;
        }
    }
    return true;
}

// Pixels of the rectangle within the tolerance of the colour.
std::uint32_t countNear(const Picture& picture, const PixelRect& rect, std::uint32_t colour, int tolerance = 24) {
    std::uint32_t count = 0;
    for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
        for (std::int32_t x = rect.left; x < rect.right; ++x) {
            count += near(argbAt(picture, x, y), colour, tolerance) ? 1 : 0;
        }
    }
    return count;
}

// Pixels that differ between the same rectangle of two pictures.
std::uint32_t differing(const Picture& a, const PixelRect& ra, const Picture& b, const PixelRect& rb) {
    std::uint32_t count = 0;
    for (std::int32_t y = 0; y < ra.height(); ++y) {
        for (std::int32_t x = 0; x < ra.width(); ++x) {
            count += argbAt(a, ra.left + x, ra.top + y) != argbAt(b, rb.left + x, rb.top + y) ? 1 : 0;
        }
    }
    return count;
}

void keep(const Picture& picture, const std::string& name) {
    const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
    const DemoTool::Bytes png = DemoTool::writePng(picture);
    ASSERT_FALSE(png.empty());
    ASSERT_TRUE(PkgTool::writeFileBytes(std::string(folder != nullptr ? folder : ".") + "/" + name + ".png", png));
}

TEST(DemoLettering, LettersLieInsideTheirRectangleInTheirColourOverThePlatesFill) {
    Picture picture(400, 100);
    picture.fill(0x00000000u);
    DemoTool::PlateStyle style;
    style.letters.colour = 0xFFFFFFFFu;
    DemoTool::LetterBox drawn;
    const PixelRect plate{20, 10, 380, 90};
    ASSERT_TRUE(DemoTool::drawPlate(picture, plate, "New Game", style, &drawn));
    EXPECT_EQ(drawn.size, style.letters.size) << "fits without shrinking";
    // The ink inside the plate, centred across and up and down within a
    // few pixels.
    EXPECT_GT(drawn.ink.left, plate.left);
    EXPECT_LT(drawn.ink.right, plate.right);
    EXPECT_GT(drawn.ink.top, plate.top);
    EXPECT_LT(drawn.ink.bottom, plate.bottom);
    EXPECT_NEAR((drawn.ink.left + drawn.ink.right) / 2, 200, 4);
    EXPECT_NEAR((drawn.ink.top + drawn.ink.bottom) / 2, 50, 8);
    // White letters where the ink lies, the plate's fill beside them, and
    // nothing drawn outside the plate.
    EXPECT_GT(countNear(picture, drawn.ink, 0xFFFFFFFFu), 200u);
    EXPECT_EQ(countNear(picture, {plate.left, plate.top, drawn.ink.left - 4, plate.bottom}, 0xFFFFFFFFu), 0u);
    EXPECT_GT(countNear(picture, {plate.left + 4, 60, drawn.ink.left - 4, 85}, style.fill, 2), 100u);
    EXPECT_EQ(countNear(picture, {0, 0, 400, 10}, 0x00000000u, 0), 4000u);
}

TEST(DemoLettering, ATextTooWideShrinksUntilItFitsAndJapaneseComesFromTheBaseFont) {
    struct Case {
        const char* text;
        PixelRect rect;
        std::uint32_t size;
        bool shrinks;
    };
    const Case cases[] = {
        {"Continue this game from the last save", {0, 0, 300, 60}, 36, true},
        {"OK", {0, 0, 300, 60}, 36, false},
        {"はじめから", {0, 0, 300, 60}, 36, false},
        {"設定を元に戻しますか？", {0, 0, 200, 60}, 36, true},
        {"Tall letters", {0, 0, 600, 20}, 36, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Picture picture(static_cast<std::uint32_t>(c.rect.right), static_cast<std::uint32_t>(c.rect.bottom));
        picture.fill(0xFF000000u);
        DemoTool::LetterStyle style;
        style.size = c.size;
        DemoTool::LetterBox drawn;
        EXPECT_TRUE(DemoTool::drawLetters(picture, c.rect, c.text, style, &drawn));
        EXPECT_EQ(drawn.size < c.size, c.shrinks) << "drawn at " << drawn.size;
        ASSERT_GT(drawn.ink.width(), 0) << "nothing drawn";
        EXPECT_GE(drawn.ink.left, c.rect.left + style.padding);
        EXPECT_LE(drawn.ink.right, c.rect.right - style.padding);
        EXPECT_GT(countNear(picture, drawn.ink, 0xFFFFFFFFu), 20u);
    }
}

TEST(DemoLettering, ACharacterNoFontHoldsIsReportedAndTheRestStillDrawn) {
    Picture picture(300, 60);
    picture.fill(0xFF000000u);
    DemoTool::LetterBox drawn;
    // A private-use character and a broken UTF-8 byte.
    EXPECT_FALSE(DemoTool::drawLetters(picture, {0, 0, 300, 60}, "Go\xEE\x80\x80n", {}, &drawn));
    EXPECT_FALSE(DemoTool::drawLetters(picture, {0, 0, 300, 60}, "Go\xFFn", {}, &drawn));
    EXPECT_GT(drawn.ink.width(), 10) << "the other letters";
    EXPECT_TRUE(DemoTool::drawLetters(picture, {0, 0, 300, 60}, "", {}, &drawn));
    EXPECT_EQ(drawn.ink.width(), 0);
}

// Each cell of the title's menu atlas in both rows: its label's letters in
// their colour on the plate's fill (the normal row white on slate, the
// selected row dark on gold), and the two rows of a cell differ from every
// other cell's (the labels differ).
TEST(DemoTitleAtlas, EveryEntryCellCarriesItsLabelInBothRows) {
    const Picture atlas = DemoTool::titleImagePicture("I_TITLEMENU");
    keep(atlas, "demo_title_menu_atlas");
    ASSERT_EQ(atlas.width, 2048u);
    const auto rowOf = [](std::uint32_t cell, bool selected) {
        const auto x = static_cast<std::int32_t>(DemoTool::titleCellX(cell));
        const auto y = static_cast<std::int32_t>(DemoTool::titleCellY(cell) + (selected ? DemoTool::kTitleCellHeight : 0));
        return PixelRect{x, y, x + static_cast<std::int32_t>(DemoTool::kTitleCellWidth),
                         y + static_cast<std::int32_t>(DemoTool::kTitleCellHeight)};
    };
    for (const DemoTool::DemoTitleCell& cell : DemoTool::kDemoTitleCells) {
        SCOPED_TRACE(DemoTool::demoText(cell.text));
        ASSERT_FALSE(DemoTool::demoText(cell.text).empty());
        const PixelRect normal = rowOf(cell.cell, false);
        const PixelRect selected = rowOf(cell.cell, true);
        EXPECT_GT(countNear(atlas, normal, DemoTool::kTitleCellLetters, 16), 150u) << "the normal row's letters";
        EXPECT_GT(countNear(atlas, normal, DemoTool::kTitleCellFill, 8), 4000u) << "the normal row's plate";
        EXPECT_GT(countNear(atlas, selected, DemoTool::kTitleSelectedLetters, 16), 150u) << "the selected row's letters";
        EXPECT_GT(countNear(atlas, selected, DemoTool::kTitleSelectedFill, 8), 4000u) << "the selected row's plate";
        for (const DemoTool::DemoTitleCell& other : DemoTool::kDemoTitleCells) {
            if (other.cell != cell.cell) {
                EXPECT_GT(differing(atlas, normal, atlas, rowOf(other.cell, false)), 100u) << "like cell " << other.cell;
            }
        }
    }
    // The press-start line: its letters in the middle of its rectangle.
    EXPECT_GT(countNear(atlas, {1216, 160, 2048, 224}, DemoTool::kTitlePressStartColour, 16), 500u);
}

// The glyph icons: each cell painted, none like another; the button icons
// each carry their label, dark letters on the light cap, none like another
// of a different label.
TEST(DemoIconSheets, EveryGlyphIconIsItsOwnAndEveryButtonCarriesItsName) {
    const Picture icons = DemoTool::iconSheetPicture();
    keep(icons, "demo_icon_sheet");
    std::vector<DemoTool::DemoGlyphIcon> all;
    all.insert(all.end(), std::begin(DemoTool::kDemoItemKindIcons), std::end(DemoTool::kDemoItemKindIcons));
    all.insert(all.end(), std::begin(DemoTool::kDemoElementIcons), std::end(DemoTool::kDemoElementIcons));
    all.insert(all.end(), std::begin(DemoTool::kDemoConditionIcons), std::end(DemoTool::kDemoConditionIcons));
    const auto cellOf = [](std::uint16_t icon) {
        const auto x = static_cast<std::int32_t>(DemoTool::iconCellX(icon));
        const auto y = static_cast<std::int32_t>(DemoTool::iconCellY(icon));
        return PixelRect{x, y, x + 48, y + 48};
    };
    for (const DemoTool::DemoGlyphIcon& icon : all) {
        SCOPED_TRACE(icon.meaning);
        const PixelRect cell = cellOf(icon.icon);
        EXPECT_GT(countNear(icons, cell, icon.colour, 40), 20u) << "its colour";
        EXPECT_LT(countNear(icons, cell, 0x00000000u, 0), 48u * 48u) << "painted";
        for (const DemoTool::DemoGlyphIcon& other : all) {
            if (other.icon != icon.icon) {
                EXPECT_GT(differing(icons, cell, icons, cellOf(other.icon)), 60u) << "like " << other.meaning;
            }
        }
    }

    const Picture buttons = DemoTool::buttonSheetPicture();
    keep(buttons, "demo_button_sheet");
    const auto buttonOf = [](std::uint32_t icon) {
        const auto x = static_cast<std::int32_t>(DemoTool::buttonCellX(icon));
        const auto y = static_cast<std::int32_t>(DemoTool::buttonCellY(icon));
        return PixelRect{x, y, x + 48, y + 48};
    };
    // The keys the road and the prompts name, and pad buttons of both kinds.
    const std::pair<std::uint32_t, const char*> named[] = {{600, "A"},    {622, "W"},  {636, "Esc"}, {660, "\u2190"},
                                                          {690, "Enter"}, {730, "Enter"}, {689, "?"}, {750, "A"},
                                                          {713, "\u00D7"}, {740, "ML"}};
    for (const auto& [icon, label] : named) {
        SCOPED_TRACE(icon);
        EXPECT_STREQ(DemoTool::buttonIconLabel(icon), label);
        EXPECT_GT(countNear(buttons, buttonOf(icon), DemoTool::kButtonLetterColour, 40), 12u) << "its letters";
        EXPECT_GT(countNear(buttons, buttonOf(icon), DemoTool::kButtonColour, 24), 200u) << "its cap";
    }
    EXPECT_GT(differing(buttons, buttonOf(600), buttons, buttonOf(601)), 40u) << "A and B differ";
    EXPECT_STREQ(DemoTool::buttonIconLabel(691), "") << "the second half of a wide key";
    EXPECT_EQ(countNear(buttons, buttonOf(685), 0x00000000u, 0), 48u * 48u) << "no key leads to 685";
}

// The title art reads as the game's: its name in the logo's gold across
// the logo's rows, under the sky's top band and above the meadow (upright,
// so a flipped or shifted art shows); the picture behind the menu is
// another scene, and the high-speed plate says what it is.
TEST(DemoTitleArt, TheArtCarriesTheGamesNameBetweenSkyAndMeadow) {
    const Picture art = DemoTool::titleImagePicture("I_TITLE");
    keep(art, "demo_title_art");
    const auto width = static_cast<std::int32_t>(DemoTool::kTitleArtWidth);
    const auto height = static_cast<std::int32_t>(DemoTool::kTitleArtHeight);
    const PixelRect logo{0, DemoTool::kTitleLogoTop, width, DemoTool::kTitleLogoBottom};
    EXPECT_GT(countNear(art, logo, DemoTool::kTitleLogoColour, 8), 20000u) << "the name's letters";
    EXPECT_EQ(countNear(art, {0, DemoTool::kTitleLogoLineBottom, width, height}, DemoTool::kTitleLogoColour, 8), 0u)
        << "no logo below its rows";
    EXPECT_EQ(countNear(art, {0, 0, width, 40}, DemoTool::kTitleSkyTopColour, 0), std::uint32_t(width) * 40u);
    EXPECT_GT(countNear(art, {0, height - 30, width, height}, DemoTool::kTitleMeadowColour, 0), std::uint32_t(width) * 20u);
    const Picture picture = DemoTool::titleImagePicture("I_TITLEIMG00");
    keep(picture, "demo_title_picture");
    EXPECT_GT(differing(art, {0, 0, width, height}, picture, {0, 0, width, height}), std::uint32_t(width * height / 2));
    const Picture clouds = DemoTool::titleImagePicture("I_TITLE_CL");
    keep(clouds, "demo_title_clouds");
    EXPECT_EQ(countNear(clouds, {0, 0, 2048, 430}, 0x00000000u, 0), 2048u * 430u) << "clear above the clouds' rows";
    const Picture speed = DemoTool::titleImagePicture("I_HIGHSPEED");
    keep(speed, "demo_high_speed");
    EXPECT_GT(countNear(speed, {0, 0, 340, 44}, 0xFFE8F8FFu, 24), 150u) << "the plate's letters";
}

}  // namespace
