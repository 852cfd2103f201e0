/*
 * Produces the data of the demo's two casino games, blackjack (mg09) and poker (mg10).
 * buildDemoCasino paints the atlases, assembles the help and talk scripts and appends the results
 * to the caller's file list. The table rows, stage lines and setting functions are instead handed
 * back, or added to a table passed in, for the caller to place. The dealers' ids and names tie
 * these pieces together. The painters share nothing but the Picture they are given: every sprite
 * sits at fixed texel coordinates, so moving or widening one means checking its neighbours in the
 * same atlas.
 */
#include "tools/demo/demo_casino.h"


#include "tools/common/problem.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_characters.h"
#include "tools/demo/demo_lettering.h"
#include "tools/demo/demo_paint.h"
#include "tools/script/script_assembler.h"

namespace DemoTool {

using ZizuzTools::fail;

namespace {

using N = std::int64_t;
using S = std::string;

constexpr std::uint32_t kArtSize = 2048;
// One cell of the card sheet in texels. cardFace and cardBack also write 268 and 418 out for their
// edges, and their insets are chosen for this size, so a new size has to be carried into both.
constexpr std::uint32_t kFaceWidth = 268;
constexpr std::uint32_t kFaceHeight = 418;
// Thirteen ranks and one more column for the back, which makes the sheet 14 * 268 = 3752 texels
// wide and 4 * 418 = 1672 high.
constexpr std::uint32_t kFaceColumns = 14;
constexpr std::uint32_t kSuits = 4;
// Colours are 0xAARRGGBB. The top byte is the alpha: 0xFF is opaque, the 0xF0 of many plates lets
// a little through, and 0x00000000 is fully transparent.
constexpr std::uint32_t kFelt = 0xFF1E5A3Cu;
constexpr std::uint32_t kFeltDark = 0xFF143E2Au;
constexpr std::uint32_t kWood = 0xFF5A3A22u;
constexpr std::uint32_t kBrass = 0xFFE8C050u;
constexpr std::uint32_t kRed = 0xFFC8202Au;
constexpr std::uint32_t kInk = 0xFF181820u;
// The HUD's digit strip: 40 x 60 cells from (1100, 1980), the digits and
// then the signs in the order the bitmap text counts them.
constexpr std::int32_t kDigitLeft = 1100;
constexpr std::int32_t kDigitTop = 1980;
// The position in this list is the cell's position in the strip, so entries may not be reordered.
// The 22 cells of 40 texels end at 1100 + 880 = 1980; one more would still fit the 2048 wide
// atlas, two would not.
constexpr const char* kDigitCells[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "/",
                                       "%", "+", "-", "(", ")", ":", "*", "=", "P", ".", "~"};

// Changes just the size and colour of a default style and returns it by value, so a caller can
// still adjust its own copy, as hudDigits and cardFace do with padding and outline.
LetterStyle letters(std::uint32_t size, std::uint32_t colour = 0xFFFFFFFFu) {
    LetterStyle style;
    style.size = size;
    style.colour = colour;
    return style;
}

// A plate with its label; the style's fill and border by its kind.
void plate(Picture& p, PixelRect rect, const char* label, std::uint32_t fill, std::uint32_t border,
           std::uint32_t text = 0xFFFFFFFFu) {
    PlateStyle style;
    style.fill = fill;
    // The highlight is mixed from the fill towards white, so a caller picks the fill and border
    // and the shine follows.
    style.highlight = mixColour(fill, 0xFFFFFFFFu, 40);
    style.border = border;
    style.letters = letters(36, text);
    (void)drawPlate(p, rect, label, style);
}

// The decision or option plate in its three looks: plain at the rectangle,
// highlighted 260 texels to the right, grey 780 to the right (poker), and
// the double's bought look 520 to the right.
void optionPlates(Picture& p, std::int32_t left, std::int32_t top, const char* label, bool grey, const char* second) {
    plate(p, {left, top, left + 260, top + 70}, label, 0xF0243058u, 0xFF8FA0D8u);
    // Dark text here, because the default white would be hard to read on the bright gold fill.
    plate(p, {left + 260, top, left + 520, top + 70}, label, 0xF0E8C050u, 0xFFFFF0C0u, kInk);
    // Null leaves the texels from 520 to 780 untouched. Blackjack relies on that: from left 565
    // this look would cover 1085 to 1345, where its atlas keeps the plates that start at 1134.
    if (second != nullptr) {
        plate(p, {left + 520, top, left + 780, top + 70}, second, 0xF0C05020u, 0xFFFFD0A0u);
    }
    // The widest use ends at left + 1040, which for poker's left of 565 is 1605. Without the flag
    // nothing is painted there.
    if (grey) {
        plate(p, {left + 780, top, left + 1040, top + 70}, label, 0xF0505058u, 0xFF808088u, 0xFF9A9AA0u);
    }
}

// The green felt with its wooden rim and the card places marked.
void tableBackground(Picture& p, const char* title) {
    // The background takes the top-left 1920 x 1080 of the atlas and is opaque, so it is painted
    // before the sprites. These begin at y 1080 in the poker atlas and at 1130 in the blackjack
    // one.
    fillRect(p, {0, 0, 1920, 1080}, kWood);
    fillRect(p, {24, 24, 1896, 1056}, kFelt);
    paintRing(p, {960.0f, 540.0f}, 380.0f, 392.0f, kFeltDark);
    (void)drawLetters(p, {560, 470, 1360, 610}, title, letters(64, 0x60FFFFFFu));
}

// Two 78 texel cells side by side, the dark lamp on the left and the lit one on the right. Their
// centres are 39 and 39 + 78 = 117 texels from the left edge; each is a rim disc with a smaller
// disc on top.
void lamp(Picture& p, std::int32_t left, std::int32_t top) {
    paintDisc(p, {left + 39.0f, top + 39.0f}, 34.0f, 0xFF3A3020u);
    paintDisc(p, {left + 39.0f, top + 39.0f}, 26.0f, 0xFF60502Au);
    paintDisc(p, {left + 117.0f, top + 39.0f}, 34.0f, 0xFF806010u);
    paintDisc(p, {left + 117.0f, top + 39.0f}, 26.0f, 0xFFFFE060u);
}

void portraitFrame(Picture& p, std::int32_t left, std::int32_t top) {
    fillRect(p, {left, top, left + 418, top + 418}, kBrass);
    // The hole is made by writing transparent texels over the brass, which leaves a border 12 wide
    // round a 394 x 394 opening. It has to follow the brass fill and needs a fill that replaces
    // alpha instead of blending.
    fillRect(p, {left + 12, top + 12, left + 406, top + 406}, 0x00000000u);
}

void namePlate(Picture& p, std::int32_t left, std::int32_t top) {
    fillRect(p, {left, top, left + 372, top + 48}, 0xFFF0E8D0u);
    // The brass line covers the lowest 4 of the plate's 48 rows, so it is painted after the pale
    // fill.
    fillRect(p, {left, top + 44, left + 372, top + 48}, kBrass);
}

void hudDigits(Picture& p) {
    for (std::int32_t n = 0; n < static_cast<std::int32_t>(std::size(kDigitCells)); ++n) {
        // Cell n starts 40 texels after the one before: "%" is entry 11 and starts at 1100 + 440 =
        // 1540.
        const std::int32_t left = kDigitLeft + 40 * n;
        LetterStyle style = letters(56);
        // Without padding the whole 40 x 60 cell is available to the glyph, which a 56 size letter
        // needs.
        style.padding = 0;
        (void)drawLetters(p, {left, kDigitTop, left + 40, kDigitTop + 60}, kDigitCells[n], style);
    }
}

// A row of banners 548 x 182 from (1, 1130), one per row.
void banners(Picture& p, const std::vector<std::pair<const char*, std::uint32_t>>& rows) {
    // The rows follow the order of the list. Each plate keeps 8 texels free above and below within
    // its 182. Five rows are the most that fit: the fifth starts at 1858 and ends at 2040 of 2048.
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const std::int32_t top = 1130 + 182 * static_cast<std::int32_t>(n);
        plate(p, {1, top + 8, 549, top + 174}, rows[n].first, rows[n].second, kBrass);
    }
}

// A suit's mark centred at the point: 0 spades, 1 hearts, 2 diamonds, 3 clubs.
void suitMark(Picture& p, std::uint32_t suit, Point at, float size) {
    const std::uint32_t colour = suit == 1 || suit == 2 ? kRed : kInk;
    // All shapes are built from this radius, and the mark is larger than the size suggests. A
    // diamond reaches 2.2 r up and down, so size 120 gives r = 33.6 and a height of about 148
    // texels.
    const float r = size * 0.28f;
    switch (suit) {
        case 0:
            paintDisc(p, {at.x - r, at.y + r * 0.3f}, r, colour);
            paintDisc(p, {at.x + r, at.y + r * 0.3f}, r, colour);
            // The triangle's base spans both discs' outer edges, 2 r to each side, and its tip
            // gives the spade its point. The narrower triangle after it is the stem.
            paintPolygon(p, {{at.x - 2.0f * r, at.y + 0.1f * r}, {at.x + 2.0f * r, at.y + 0.1f * r}, {at.x, at.y - 2.2f * r}},
                         colour);
            paintPolygon(p, {{at.x, at.y}, {at.x + 0.8f * r, at.y + 2.0f * r}, {at.x - 0.8f * r, at.y + 2.0f * r}}, colour);
            break;
        case 1:
            paintDisc(p, {at.x - r, at.y - r * 0.5f}, r, colour);
            paintDisc(p, {at.x + r, at.y - r * 0.5f}, r, colour);
            // The spade's construction upside down: discs above, tip below, and no stem.
            paintPolygon(p, {{at.x - 2.0f * r, at.y - 0.3f * r}, {at.x + 2.0f * r, at.y - 0.3f * r}, {at.x, at.y + 2.2f * r}},
                         colour);
            break;
        case 2:
            paintPolygon(p, {{at.x, at.y - 2.2f * r}, {at.x + 1.6f * r, at.y}, {at.x, at.y + 2.2f * r}, {at.x - 1.6f * r, at.y}},
                         colour);
            break;
        // Clubs, and also whatever other number is passed. The small disc in the middle closes the
        // gap between the three leaves before the stem is added.
        default:
            paintDisc(p, {at.x, at.y - r}, r * 0.9f, colour);
            paintDisc(p, {at.x - r, at.y + r * 0.4f}, r * 0.9f, colour);
            paintDisc(p, {at.x + r, at.y + r * 0.4f}, r * 0.9f, colour);
            paintDisc(p, at, r * 0.6f, colour);
            paintPolygon(p, {{at.x, at.y}, {at.x + 0.8f * r, at.y + 2.0f * r}, {at.x - 0.8f * r, at.y + 2.0f * r}}, colour);
            break;
    }
}

const char* rankName(std::uint32_t rank) {
    static const char* const names[13] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    // The remainder keeps the index inside the array for any rank. Rank 0 is the ace, so the name
    // "10" belongs to rank 9 and the court cards are 10 to 12.
    return names[rank % 13];
}

// One face: white with a thin border, the rank top-left and (turned the
// same way) bottom-right, small suit marks under each, a large one in the
// middle; the court cards' middle framed in the suit's colour.
void cardFace(Picture& p, std::uint32_t suit, std::uint32_t rank) {
    // The cell follows from the two numbers: the queen of hearts, suit 1 and rank 11, starts at x
    // 11 * 268 = 2948 and y 418.
    const std::int32_t left = static_cast<std::int32_t>(rank * kFaceWidth);
    const std::int32_t top = static_cast<std::int32_t>(suit * kFaceHeight);
    fillRect(p, {left, top, left + 268, top + 418}, 0xFF7A7A80u);
    fillRect(p, {left + 4, top + 4, left + 264, top + 414}, 0xFFFAFAF4u);
    const std::uint32_t colour = suit == 1 || suit == 2 ? kRed : kInk;
    LetterStyle style = letters(64, colour);
    // The letters stand in ink or red on a nearly white card, so the outline is switched off, and
    // the padding too, to give "10" the full 80 texel box.
    style.outline = 0;
    style.outlineWidth = 0;
    style.padding = 0;
    (void)drawLetters(p, {left + 10, top + 10, left + 90, top + 80}, rankName(rank), style);
    (void)drawLetters(p, {left + 178, top + 338, left + 258, top + 408}, rankName(rank), style);
    // At size 44 a mark reaches at most about 27 texels up or down. The upper one therefore stays
    // below the rank's box, which ends at 80, and the lower one stays above the box that starts at
    // 338.
    suitMark(p, suit, {left + 50.0f, top + 110.0f}, 44.0f);
    suitMark(p, suit, {left + 218.0f, top + 308.0f}, 44.0f);
    // Jack, queen and king. The tinted box must come before the large mark, which would otherwise
    // be hidden; at size 120 that mark fits inside the 148 x 178 box.
    if (rank >= 10) {
        paintRect(p, {left + 60, top + 120, left + 208, top + 298}, suit == 1 || suit == 2 ? 0xFFF0C8C8u : 0xFFC8C8E0u);
    }
    suitMark(p, suit, {left + 134.0f, top + 209.0f}, 120.0f);
}

void cardBack(Picture& p) {
    // Column 13, the one after the king, in the top row. Ranks stop at 12, so no face is painted
    // there.
    const std::int32_t left = static_cast<std::int32_t>(13 * kFaceWidth);
    fillRect(p, {left, 0, left + 268, 418}, 0xFFF0F0F0u);
    fillRect(p, {left + 10, 10, left + 258, 408}, 0xFF2A3A8Au);
    // Ten rows of six dots, at y 30 to 390 and x 30 to 230. With their radius of 9 they stay
    // inside the blue field.
    for (std::int32_t y = 30; y < 400; y += 40) {
        for (std::int32_t x = 30; x < 250; x += 40) {
            paintDisc(p, {static_cast<float>(left + x), static_cast<float>(y)}, 9.0f, 0xFF5A70C8u);
        }
    }
}

// The line of a situation: what the dealer says there.
S blackjackLine(std::int16_t situation) {
    switch (situation) {
        case 1: return "Twenty-one. Let me play my hand.";
        case 4: return "Welcome to the blackjack table.";
        case 5: return "Leaving already?";
        case 6: return "You win this round.";
        case 7: return "Blackjack! Well played.";
        case 8: return "Blackjack for the house.";
        case 9: return "Seven cards, and you win.";
        case 10: return "The house wins.";
        case 11: return "A push: both of us hold blackjack.";
        case 12: return "Over twenty-one. You bust.";
        case 13: return "I bust. The round is yours.";
        case 14: return "A push. We deal again.";
        case 15: return "Seven cards each: a push.";
        case 16: return "We both bust: a push.";
        case 17: return "Five wins! The whole ladder is yours.";
        case 18: return "Better luck in the next game.";
        case 19: return "Cards, then.";
        case 20: return "One more win tops the ladder.";
        case 22: return "Then let us play on.";
        case 23: return "Ten medals, thank you.";
        case 24: return "Here is your payout.";
        case 25: return "Another round?";
        case 27: return "You need more medals for a game.";
        // Numbers without a line of their own, such as 0, 2, 3, 21 and 26, still get a text, and
        // it carries the number: situation 2 reads "The dealer nods. (2)". On screen this shows
        // which situation came up.
        default: return "The dealer nods. (" + std::to_string(situation) + ")";
    }
}

// The numbering is poker's own and differs from blackjackLine's: the welcome is 0 here and 4
// there. A line can't be moved between the two by its number.
S pokerLine(std::int16_t situation) {
    switch (situation) {
        case 0: return "Welcome to the poker table.";
        case 1: return "Doubled. Good luck.";
        case 2: return "No double, then.";
        case 3: return "A fresh deal for everyone.";
        case 4: return "Leaving already?";
        case 5: return "Then let us play on.";
        case 6: return "Now I choose my five.";
        case 7: return "A royal flush! Astonishing.";
        case 8: return "A straight flush beats me.";
        case 9: return "Four of a kind. You win.";
        case 10: return "Your hand is better.";
        case 11: return "The house wins.";
        case 12: return "Nothing on either side: a tie.";
        case 13: return "Equal hands: a tie.";
        case 14: return "Seven steps! The whole ladder is yours.";
        case 15: return "The next round, then.";
        case 17: return "Ten medals, thank you.";
        case 18: return "Here is your payout.";
        case 19: return "You need more medals for a game.";
        case 20: return "Another round?";
        case 22: return "You need more medals for that.";
        // Reached by 16 and 21, among others; the number in the text names the situation.
        default: return "The dealer shuffles. (" + std::to_string(situation) + ")";
    }
}

// Writes a script with one function per help page. The names are declared first, each pointing at
// a label, and the second pass writes the bodies. Both passes number by list position, so the
// first name gets "@page0" and the first text follows "page0:".
std::string helpSource(const char* script, const std::vector<std::pair<const char*, const char*>>& pages) {
    std::string source = ".script " + std::string(script) + "\n";
    for (std::size_t n = 0; n < pages.size(); ++n) {
        source += std::string(".function \"") + pages[n].first + "\" @page" + std::to_string(n) + "\n";
    }
    for (std::size_t n = 0; n < pages.size(); ++n) {
        // The text goes between quotes as it is, without escaping, so a page may not contain a
        // double quote or a line break.
        source += "page" + std::to_string(n) + ":\n  msg_show 0xFFFE \"" + pages[n].second +
                  "\"\n  message_wait\n  return\n";
    }
    return source;
}

}  // namespace

TblTool::Table casinoTable() {
    TblTool::Table table;
    // One row for every situation from 0 up to the count, without gaps, because blackjackLine
    // answers any number.
    for (std::int16_t situation = 0; situation < kDemoBlackjackLines; ++situation) {
        table.rows.push_back(TblTool::schemaRow(
            "MG09CharMsg", {{"chrId", N{kDemoBlackjackDealer.id}}, {"situation", N{situation}},
                            {"text", blackjackLine(situation)}, {"voice0", N{-1}}, {"voice1", N{-1}}, {"voice2", N{-1}}}));
    }
    for (std::int16_t situation = 0; situation < kDemoPokerLines; ++situation) {
        table.rows.push_back(TblTool::schemaRow(
            "MG10CharMsg", {{"chrId", N{kDemoPokerDealer.id}}, {"situation", N{situation}},
                            {"text", pokerLine(situation)}, {"voice0", N{-1}}, {"voice1", N{-1}}, {"voice2", N{-1}}}));
    }
    const std::pair<std::int16_t, const char*> blackjackHints[] = {{1, "Draw a card or stand on your total."},
                                                                   {2, "Stand and let the dealer play."}};
    for (const auto& [id, text] : blackjackHints) {
        table.rows.push_back(TblTool::schemaRow("MG09Text", {{"id", N{id}}, {"text", S{text}}}));
    }
    // The first four hints follow the order of the option plates in pokerArtPicture, with ids one
    // higher: plate 0 is "Exchange" and its hint has id 1.
    const std::pair<std::int16_t, const char*> pokerHints[] = {{1, "Exchange the cards you did not hold."},
                                                               {2, "Hold every card and exchange none."},
                                                               {3, "Double the next payout for 10 medals."},
                                                               {4, "Redeal every card, once a game."},
                                                               {5, "Choose the cards to hold."},
                                                               {6, "Choose the five cards of your hand."}};
    for (const auto& [id, text] : pokerHints) {
        table.rows.push_back(TblTool::schemaRow("MG10Text", {{"id", N{id}}, {"text", S{text}}}));
    }
    TblTool::NamedValues blackjack;
    // The array index becomes the field name: entry 0 fills "medal0", entry 1 "medal1". The array
    // must therefore have no more entries than the row type has medal fields, and their order
    // matters.
    for (std::size_t n = 0; n < std::size(kDemoBlackjackMedals); ++n) {
        blackjack.push_back({"medal" + std::to_string(n), N{kDemoBlackjackMedals[n]}});
    }
    table.rows.push_back(TblTool::schemaRow("MG09Medal", blackjack));
    // One row per level. The level's number is not written into the row, so the order of the rows
    // is all that tells the levels apart here.
    for (const auto& level : kDemoBlackjackWeights) {
        TblTool::NamedValues weights;
        for (std::size_t n = 0; n < std::size(level); ++n) {
            weights.push_back({"weight" + std::to_string(n), N{level[n]}});
        }
        table.rows.push_back(TblTool::schemaRow("MG09Prob", weights));
    }
    TblTool::NamedValues poker;
    for (std::size_t n = 0; n < std::size(kDemoPokerMedals); ++n) {
        poker.push_back({"medal" + std::to_string(n), N{kDemoPokerMedals[n]}});
    }
    table.rows.push_back(TblTool::schemaRow("MG10Medal", poker));
    table.rows.push_back(TblTool::schemaRow("MG10TrickLv", {{"trickLevel", N{kDemoPokerTrickLevel}}}));
    return table;
}

void addDealerNames(TblTool::Table& names) {
    for (const DemoDealer* dealer : kDemoDealers) {
        // The model's name serves as the animation script's name too. The talk name is the
        // dealer's name, the same string that dealerTalkSource puts after "TK_" and
        // buildDemoCasino puts in the file name; a rename has to reach all three.
        names.rows.push_back(TblTool::schemaRow("NameTableData", {{"id", N{dealer->id}}, {"name", S{dealer->name}},
                                                                  {"model", S{dealer->model}},
                                                                  {"animationScript", S{dealer->model}},
                                                                  {"talkName", S{dealer->name}},
                                                                  {"presenceFlag", N{8703}}}));
    }
}

void addDealerCharacterRows(TblTool::Table& characters) {
    for (const DemoDealer* dealer : kDemoDealers) {
        // The id doubles as the sort order, and both portrait heights get the same value.
        characters.rows.push_back(TblTool::schemaRow(
            "CharData", {{"id", N{dealer->id}}, {"order", N{dealer->id}}, {"expRate", 1.0}, {"longName", S{dealer->name}},
                         {"portraitHeight", double{kDemoDealerPortraitHeight}},
                         {"portraitHeightAlt", double{kDemoDealerPortraitHeight}},
                         {"portraitDistance", double{kDemoDealerPortraitDistance}}}));
    }
}

std::string dealerStageSource() {
    std::string source;
    for (const DemoDealer* dealer : kDemoDealers) {
        source += stageCharacterLine(dealer->id);
    }
    return source;
}

// Gives each dealer a setting function with the place, facing and tint from the dealer's entry.
// dealerStageSource goes through the same list, so a dealer added to kDemoDealers gets both a
// stage line and a setting function.
std::string dealerSettingSource() {
    std::string source;
    for (const DemoDealer* dealer : kDemoDealers) {
        source += settingFunctionSource(dealer->name, dealer->position, dealer->yaw, dealer->tint);
    }
    return source;
}

std::string dealerTalkSource(const DemoDealer& dealer) {
    // The table of the dealer's game; the talk waits until it closes.
    const std::string name = dealer.name;
    // The script's name is in lower case "tk_", the function and its label in upper case "TK_".
    // The game's id comes before the dealer's id in field_ctrl, and talk_end follows it so that
    // the talk stays open while the table is up.
    return ".script tk_" + name + "\n.function TK_" + name + "\nTK_" + name +
           ":\n  talk_begin 10 0 0 0 -1.0f 0\n  field_ctrl " + std::to_string(dealer.gameId) + " " +
           std::to_string(dealer.id) + "\n  talk_end 10 0\n  end\n";
}

Picture blackjackArtPicture() {
    Picture p(kArtSize, kArtSize);
    // Everything no sprite covers stays transparent, including the gaps between the plates.
    p.fill(0x00000000u);
    tableBackground(p, "BLACKJACK");
    banners(p, {{"WIN", 0xF0208040u}, {"LOSE", 0xF0802020u}, {"PUSH", 0xF0505070u}, {"BUST", 0xF0803010u},
                {"BLACKJACK", 0xF0A08010u}});
    // The two options are 70 texels high and stacked without a gap, at 1130 and 1200. Neither has
    // a grey or a second look, so they end at x 1085, left of the plates at 1134.
    optionPlates(p, 565, 1130, "Hit", false, nullptr);
    optionPlates(p, 565, 1200, "Stand", false, nullptr);
    plate(p, {1134, 1130, 1304, 1230}, "", 0xFFFFFFFFu, 0xFFFFFFFFu);
    plate(p, {1134, 1233, 1334, 1461}, "", 0xE0101820u, kBrass);
    plate(p, {1134, 1463, 1334, 1535}, "Round", 0xE0101820u, kBrass);
    portraitFrame(p, 565, 1314);
    namePlate(p, 565, 1735);
    lamp(p, 565, 1886);
    hudDigits(p);
    return p;
}

Picture pokerArtPicture() {
    Picture p(kArtSize, kArtSize);
    p.fill(0x00000000u);
    tableBackground(p, "POKER");
    // From the weakest hand to the strongest, and the index picks the row. Ten rows of 90 run from
    // 1080, right under the background, to 1980.
    const char* const hands[] = {"High card", "One pair",  "Two pair",  "Three of a kind", "Straight",
                                 "Flush",     "Full house", "Four of a kind", "Straight flush", "Royal flush"};
    for (std::int32_t n = 0; n < 10; ++n) {
        plate(p, {0, 1080 + 90 * n, 520, 1170 + 90 * n}, hands[n], 0xF0302050u, kBrass);
    }
    const char* const options[] = {"Exchange", "Hold all", "Double", "Redeal"};
    for (std::int32_t n = 0; n < 4; ++n) {
        // Only "Double", entry 2, has a bought look. The four rows end at 1130 + 280 = 1410, just
        // above the outcomes, the portrait frame and the cursor at 1420.
        optionPlates(p, 565, 1130 + 70 * n, options[n], true, n == 2 ? "Doubled" : nullptr);
    }
    const std::pair<const char*, std::uint32_t> outcomes[] = {
        {"WIN", 0xF0208040u}, {"LOSE", 0xF0802020u}, {"DRAW", 0xF0505070u}};
    for (std::int32_t n = 0; n < 3; ++n) {
        // Each outcome has a 134 texel row with 6 free at the top and at the bottom: "LOSE", entry
        // 1, runs from 1560 to 1682.
        plate(p, {565, 1420 + 134 * n + 6, 1115, 1548 + 134 * n}, outcomes[n].first, outcomes[n].second, kBrass);
    }
    portraitFrame(p, 1130, 1420);
    namePlate(p, 1130, 1850);
    // The card cursor: a gold ring round a card's place.
    fillRect(p, {1560, 1420, 1719, 1659}, kBrass);
    // Clears the inside so that a 12 texel ring remains and the card under the cursor can be seen.
    fillRect(p, {1572, 1432, 1707, 1647}, 0x00000000u);
    plate(p, {1560, 1670, 1690, 1705}, "HOLD", 0xF0C03020u, 0xFFFFD0A0u);
    plate(p, {1730, 1420, 1930, 1648}, "", 0xE0101820u, kBrass);
    plate(p, {1730, 1660, 1930, 1732}, "Round", 0xE0101820u, kBrass);
    lamp(p, 565, 1886);
    hudDigits(p);
    return p;
}

Picture cardFacesPicture() {
    Picture p(kFaceColumns * kFaceWidth, kSuits * kFaceHeight);
    p.fill(0x00000000u);
    // The row is the suit in suitMark's numbering: spades, hearts, diamonds, clubs. The back
    // shares the top row, and the three cells below it stay transparent.
    for (std::uint32_t suit = 0; suit < kSuits; ++suit) {
        for (std::uint32_t rank = 0; rank < 13; ++rank) {
            cardFace(p, suit, rank);
        }
    }
    cardBack(p);
    return p;
}

std::string blackjackScriptSource() {
    return helpSource("mg09", {{"Mg09_Dealer_Help",
                                "Draw cards towards twenty-one without going over; the dealer draws to seventeen."}});
}

std::string pokerScriptSource() {
    return helpSource("mg10", {{"Mg10_Dealer_Help", "Hold the cards you keep, exchange the rest once, then choose five."},
                               {"Mg10_Tutorial_Vs01", "Only the kind of hand counts: a pair beats no pair."}});
}

// Stops at the first failure and returns false, passing on the problem text pointer to the step
// that failed. Files appended before that stay in the list, so the list is complete only when the
// result is true.
bool buildDemoCasino(std::vector<DemoFile>& files, std::string* problem) {
    const std::pair<const char*, Picture> atlases[] = {{"I_MG09_00", blackjackArtPicture()},
                                                        {"I_MG09_01", cardFacesPicture()},
                                                        {"I_MG10_00", pokerArtPicture()}};
    if (!addPicturePackages(files, atlases, TextureFormat::Rgba8, problem)) {
        return false;
    }
    const std::pair<const char*, std::string> scripts[] = {{"mg09", blackjackScriptSource()},
                                                           {"mg10", pokerScriptSource()}};
    for (const auto& [name, source] : scripts) {
        // Declared inside the loop, so each script is assembled into an empty buffer, which is
        // then moved into the file list without a copy.
        Bytes script;
        if (!ScriptTool::assemble(source, script, problem)) {
            return false;
        }
        files.push_back({std::string("data/scripts/minigame/dat/") + name + ".dat", std::move(script)});
    }
    for (const DemoDealer* dealer : kDemoDealers) {
        Bytes talk;
        if (!ScriptTool::assemble(dealerTalkSource(*dealer), talk, problem)) {
            return false;
        }
        // The file carries the same "tk_" name as the script inside it, which dealerTalkSource
        // builds from the same dealer name.
        files.push_back({std::string(kDemoTalkScriptFolder) + "tk_" + dealer->name + ".dat", std::move(talk)});
    }
    return true;
}

}  // namespace DemoTool
