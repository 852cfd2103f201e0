// The card match's draw on the null device, its quads, strips and texts
// recorded: where the portrait goes in the opening, the deck views' order,
// both mana gauges, the cost highlight, the turn-pair counter, the leaders'
// hit points, the deck counters, the damage numbers, the preview's signs
// and marks, and the prompt texts of each kind.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/minigames/card/minigame08.h"
#include "game/minigames/card/ui_mg08_card.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_sprite.h"
#include "tests/game/minigames/card/mg08_board.h"

namespace {

using namespace Mg08Test;
using Call = UIDraw::Call;

// The side of the square texture made in BoardTest::SetUp; a recorded u or v times this gives the
// texel.
constexpr float kAtlas = 4096.0f;

// Texels and screen places have been through float arithmetic, so they are compared within a
// hundredth.
bool near(float a, float b) { return std::fabs(a - b) < 0.01f; }

// A quad or strip cell cut from the texel rectangle's corner.
bool cutFrom(const Call& c, float u, float v) { return near(c.u0 * kAtlas, u) && near(c.v0 * kAtlas, v); }

// The top-left corner of a quad (drawTexture) or strip cell (drawTextureRect).
float leftOf(const Call& c) { return c.kind == Call::kTexture ? c.x + c.left : c.left; }
// A quad's edges are offsets from its x and y, while a strip cell's edges are already screen
// places. Hence x and y are added for the one and not for the other.
float topOf(const Call& c) { return c.kind == Call::kTexture ? c.y + c.top : c.top; }

class Mg08BoardDraw : public BoardTest {
protected:
    // Each text row spells out its own id, so a drawn "text 137" tells which row the match looked
    // up. Card 31 is added because the shared fixture has no row for it, and the prompt test holds
    // it in hand.
    std::vector<TblTool::Row> extraRows() const override {
        std::vector<TblTool::Row> rows;
        for (N id = 120; id <= 160; ++id) {
            rows.push_back(text(id, "text " + std::to_string(id)));
        }
        rows.push_back(unitRow({.id = 31, .attack = 0, .hp = 0, .cost = 2, .kind = 1, .spellKind = 1}));
        return rows;
    }
    void SetUp() override {
        BoardTest::SetUp();
        // A failed ASSERT in the base returns from the base's SetUp but not from this one, and
        // m_game may then be null.
        if (HasFatalFailure()) {
            return;
        }
        MiniGame08& g = game();
        // One atlas stands in for both textures, so a single scale turns any recorded coordinate
        // into texels.
        g.cardTexture = g.gameTexture = m_atlas.get();
        ASSERT_NE(g.boardLayer, nullptr);
        g.boardLayer->fadeTo(1.0f, 0.0f, 0);
        g.phase = MiniGame08::Play;
        g.step = 13;
    }
    void TearDown() override {
        // m_game is null when SetUp failed early. The atlas belongs to m_atlas, so the match gives
        // up its borrowed pointers before the base destroys it.
        if (m_game != nullptr) {
            m_game->cardTexture = m_game->gameTexture = nullptr;
        }
        BoardTest::TearDown();
    }
    // Records exactly one frame, since older calls are cleared first. The result is a copy, so a
    // frame kept by a test stays intact when it draws again.
    std::vector<Call> drawn() {
        m_recorder.calls.clear();
        game().draw();
        return m_recorder.calls;
    }
    // This overload hides the free function of the same name inside the class, which is why the
    // call needs the leading colons. The calls keep their draw order, and the tests use that to
    // tell the player's quads from the opponent's.
    static std::vector<Call> cutFrom(const std::vector<Call>& calls, float u, float v) {
        std::vector<Call> out;
        for (const Call& c : calls) {
            if ((c.kind == Call::kTexture || c.kind == Call::kTextureRect) && ::cutFrom(c, u, v)) {
                out.push_back(c);
            }
        }
        return out;
    }
    static std::vector<Call> texts(const std::vector<Call>& calls) {
        std::vector<Call> out;
        for (const Call& c : calls) {
            if (c.kind == Call::kText) {
                out.push_back(c);
            }
        }
        return out;
    }
    // The place in the frame of the first call cut from the texels, or -1.
    static std::ptrdiff_t firstIndex(const std::vector<Call>& calls, float u, float v) {
        // The index doubles as depth: a later call is painted over an earlier one. Strip cells are
        // skipped here, unlike in cutFrom.
        for (std::size_t n = 0; n < calls.size(); ++n) {
            if (calls[n].kind == Call::kTexture && ::cutFrom(calls[n], u, v)) {
                return static_cast<std::ptrdiff_t>(n);
            }
        }
        return -1;
    }
    static std::ptrdiff_t spriteIndex(const std::vector<Call>& calls, const UIItem_Sprite* item) {
        for (std::size_t n = 0; n < calls.size(); ++n) {
            if (calls[n].kind == Call::kSprite && calls[n].sprite == item->sprite) {
                return static_cast<std::ptrdiff_t>(n);
            }
        }
        return -1;
    }
    // The digits of a strip, read back from its cells' texels.
    static std::string digits(const std::vector<Call>& cells, float stripU, float cell) {
        // With a strip at 3380 and cells 46 wide, a cell cut at 3426 gives (3426 - 3380) / 46 = 1.
        // Rounding absorbs the float error of the division.
        std::string out;
        for (const Call& c : cells) {
            out += static_cast<char>('0' + static_cast<int>(std::lround((c.u0 * kAtlas - stripU) / cell)));
        }
        return out;
    }
    // Takes up to 22 cells to the right of stripU on the same texel row. The range can run into a
    // neighbouring strip: from 2656 with cells of 62 it reaches 4020, past the strip that starts
    // at 3317, so callers of that row have to filter.
    static std::vector<Call> stripCells(const std::vector<Call>& calls, float stripU, float stripV, float cell) {
        std::vector<Call> out;
        for (const Call& c : calls) {
            const float u = c.u0 * kAtlas - stripU;
            if (c.kind == Call::kTextureRect && near(c.v0 * kAtlas, stripV) && u > -0.5f && u < 22.0f * cell) {
                out.push_back(c);
            }
        }
        return out;
    }
};

TEST_F(Mg08BoardDraw, ThePortraitMovesOverTheCardsOnceTheOpeningHandIsDealt) {
    MiniGame08& g = game();
    // A card on the board gives the portrait something to be drawn under or over.
    put(0, 1, kStriker);
    g.phase = MiniGame08::Opening;
    for (std::uint32_t n : {MiniGame08::kOpeningPanel, MiniGame08::kSecondPanel}) {
        ASSERT_NE(g.sprites[n], nullptr);
        g.sprites[n]->fadeTo(1.0f, 0.0f, 0);
    }
    // The striker's frame (element 0) and the portrait's frame.
    const float frame[2] = {2040.0f, 2056.0f};
    const float portrait[2] = {0.0f, 1090.0f};
    g.step = 8;
    std::vector<Call> calls = drawn();
    // Both must be found before they are compared, because a missing portrait's -1 would pass as
    // lying below the frame.
    ASSERT_GE(firstIndex(calls, frame[0], frame[1]), 0);
    ASSERT_GE(firstIndex(calls, portrait[0], portrait[1]), 0);
    EXPECT_LT(firstIndex(calls, portrait[0], portrait[1]), firstIndex(calls, frame[0], frame[1]));
    EXPECT_GE(spriteIndex(calls, g.sprites[MiniGame08::kOpeningPanel]), 0);
    EXPECT_GE(spriteIndex(calls, g.sprites[MiniGame08::kSecondPanel]), 0);

    g.step = 9;
    calls = drawn();
    EXPECT_GT(firstIndex(calls, portrait[0], portrait[1]), firstIndex(calls, frame[0], frame[1]));
    EXPECT_EQ(spriteIndex(calls, g.sprites[MiniGame08::kOpeningPanel]), -1);
    EXPECT_EQ(spriteIndex(calls, g.sprites[MiniGame08::kSecondPanel]), -1);
    // The frame at its corner, and nothing while the intro's names show.
    const std::vector<Call> frames = cutFrom(calls, portrait[0], portrait[1]);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_FLOAT_EQ(leftOf(frames[0]), -18.0f);
    EXPECT_FLOAT_EQ(topOf(frames[0]), -34.0f);
    g.phase = MiniGame08::Intro;
    g.step = 3;
    EXPECT_TRUE(cutFrom(drawn(), portrait[0], portrait[1]).empty());
}

TEST_F(Mg08BoardDraw, DeckViewsDrawFromTheLastCardToTheSecond) {
    MiniGame08& g = game();
    // The lambda returns nothing, which is what allows ASSERT_EQ inside it.
    const auto addViewCard = [&](float x) {
        auto* card = new UIItem_Mg08_Card();
        card->createStatus(Mg08CardLayout::Back, nullptr, kStriker, m_atlas.get(), m_atlas.get(), record(kStriker));
        card->status->moveTo(x, 500.0f, 0.0f, 0);
        ASSERT_EQ(g.playerDeckView.pushBack(card), Zizuz::ZE_RESULT_NO_ERROR);
    };
    // The card back of the game atlas, centred on each view card.
    const auto backs = [&] {
        std::vector<float> xs;
        for (const Call& c : cutFrom(drawn(), 200.0f, 1576.0f)) {
            xs.push_back(c.x);
        }
        return xs;
    };
    addViewCard(100.0f);
    EXPECT_TRUE(backs().empty()) << "one card: its pile shows it";
    addViewCard(200.0f);
    addViewCard(300.0f);
    // Three cards give two backs, the last first; the card at 100 is left to the pile. The order
    // matters because the second card has to end up on top.
    EXPECT_EQ(backs(), (std::vector<float>{300.0f, 200.0f}));
}

TEST_F(Mg08BoardDraw, TheManaGaugesShowEmptySlotsSpentAndFullPips) {
    MiniGame08& g = game();
    // The gauges differ in both numbers, so a swapped side shows up. Seven full and three spent
    // pips belong to the player, one full and three spent to the opponent, whose other six slots
    // stay empty.
    g.sides[0].maxMana = 10;
    g.sides[0].mana = 7;
    g.sides[1].maxMana = 4;
    g.sides[1].mana = 1;
    const std::vector<Call> calls = drawn();
    const std::vector<Call> playerSlots = cutFrom(calls, 430.0f, 1600.0f);
    const std::vector<Call> enemySlots = cutFrom(calls, 430.0f, 1656.0f);
    ASSERT_EQ(playerSlots.size(), 10u);
    ASSERT_EQ(enemySlots.size(), 10u);
    const std::vector<Call> full = cutFrom(calls, 430.0f, 1488.0f);
    const std::vector<Call> spent = cutFrom(calls, 430.0f, 1544.0f);
    // The player's pips come first in each list: indexes 0 to 6 of full are the player's and 7 is
    // the opponent's; spent splits after index 2.
    ASSERT_EQ(full.size(), 7u + 1u);
    ASSERT_EQ(spent.size(), 3u + 3u);
    const auto samePlace = [](const Call& a, const Call& b) {
        return near(leftOf(a), leftOf(b)) && near(topOf(a), topOf(b));
    };
    // The player's gauge fills from its last slot: pip i on slot 9 - i.
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_TRUE(samePlace(full[i], playerSlots[9 - i])) << i;
    }
    // The spent pips go on where the full ones stop: those took slots 9 down to 3, so these take
    // 2, 1 and 0.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(samePlace(spent[i], playerSlots[2 - i])) << i;
    }
    // The opponent's runs from its first slot.
    EXPECT_TRUE(samePlace(full[7], enemySlots[0]));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(samePlace(spent[3 + i], enemySlots[1 + i])) << i;
    }
    // The slots about their centres: the first player's slot at 95 degrees.
    const float a = 95.0f * 0.017453292f;
    // The slots lie on a circle of radius 133. At 95 degrees the sine is about 0.996 and the
    // cosine about -0.087, which puts the corner near 102.5, 873.4.
    EXPECT_NEAR(leftOf(playerSlots[0]), 235.0f - 133.0f * std::sin(a), 0.01f);
    EXPECT_NEAR(topOf(playerSlots[0]), 885.0f + 133.0f * std::cos(a), 0.01f);

    // No gauge before the opening's step 10, nor on a faded board.
    g.phase = MiniGame08::Opening;
    g.step = 9;
    EXPECT_TRUE(cutFrom(drawn(), 430.0f, 1600.0f).empty());
    g.step = 10;
    EXPECT_EQ(cutFrom(drawn(), 430.0f, 1600.0f).size(), 10u);
    g.boardLayer->fadeTo(0.0f, 0.0f, 0);
    EXPECT_TRUE(cutFrom(drawn(), 430.0f, 1600.0f).empty());
}

TEST_F(Mg08BoardDraw, TheCostHighlightCoversTheShownCostOverThePlayersGauge) {
    MiniGame08& g = game();
    // The amount alone must draw nothing; the flag decides whether the highlight appears.
    g.manaPreview = 3;
    g.manaPreviewOn = 0;
    EXPECT_TRUE(cutFrom(drawn(), 416.0f, 1717.0f).empty());
    g.manaPreviewOn = 1;
    const std::vector<Call> marks = cutFrom(drawn(), 416.0f, 1717.0f);
    ASSERT_EQ(marks.size(), 3u);
    // The first mark sits at 275 degrees, across the circle from slot 0 at 95, because the
    // player's gauge fills from its far end. Its corner comes to about 363.5, 893.1.
    const float a = 275.0f * 0.017453292f;
    EXPECT_NEAR(leftOf(marks[0]), 231.0f - 133.0f * std::sin(a), 0.01f);
    EXPECT_NEAR(topOf(marks[0]), 881.5f + 133.0f * std::cos(a), 0.01f);
    EXPECT_FLOAT_EQ(marks[0].right - marks[0].left, 64.0f);
}

TEST_F(Mg08BoardDraw, TheTurnPairCounterRoundsUpAndWidensAtTen) {
    MiniGame08& g = game();
    struct Case {
        std::uint16_t turnCount;
        const char* shown;
    };
    float rightEnd[3] = {};
    // Half the turn count is rounded up, so 3 gives 2 and 20 gives 10. A count of 0 still shows 1,
    // not 0.
    const Case cases[] = {{0, "1"}, {3, "2"}, {20, "10"}};
    for (std::size_t n = 0; n < 3; ++n) {
        g.turnCount = cases[n].turnCount;
        const std::vector<Call> cells = stripCells(drawn(), 3380.0f, 2742.0f, 46.0f);
        EXPECT_EQ(digits(cells, 3380.0f, 46.0f), cases[n].shown) << cases[n].turnCount;
        ASSERT_FALSE(cells.empty());
        // The right edge of the last digit is kept because it shows the counter's place whatever
        // the number of digits.
        rightEnd[n] = cells.back().right;
    }
    EXPECT_FLOAT_EQ(rightEnd[1], rightEnd[0]);
    EXPECT_FLOAT_EQ(rightEnd[2] - rightEnd[1], 17.0f) << "at 10 the counter stands at 471, not 454";
    g.phase = MiniGame08::Opening;
    g.step = 20;
    EXPECT_TRUE(stripCells(drawn(), 3380.0f, 2742.0f, 46.0f).empty()) << "only in play";
}

TEST_F(Mg08BoardDraw, LeaderHitPointsTakeTheWideStripFromTen) {
    MiniGame08& g = game();
    // The two values lie on either side of the change of strip, so one frame covers both.
    g.sides[0].leaderHp = 9;
    g.sides[1].leaderHp = 10;
    const std::vector<Call> calls = drawn();
    const std::vector<Call> narrow = stripCells(calls, 3317.0f, 2808.0f, 62.0f);
    ASSERT_EQ(narrow.size(), 1u);
    EXPECT_EQ(digits(narrow, 3317.0f, 62.0f), "9");
    std::vector<Call> wide;
    for (const Call& c : stripCells(calls, 2656.0f, 2808.0f, 62.0f)) {
        // The search from 2656 also reaches the narrow strip on the same texel row, so the
        // player's 9 has to be dropped from the opponent's digits.
        if (c.u0 * kAtlas < 3300.0f) {
            wide.push_back(c);
        }
    }
    EXPECT_EQ(digits(wide, 2656.0f, 62.0f), "10");
    // The same value on the other strip stands 23 further right.
    g.sides[0].leaderHp = 10;
    std::vector<Call> player;
    for (const Call& c : stripCells(drawn(), 2656.0f, 2808.0f, 62.0f)) {
        // Both leaders now have 10 hit points on the same strip, so only the height on screen
        // tells the player's digits from the opponent's.
        if (c.top > 900.0f) {
            player.push_back(c);
        }
    }
    ASSERT_EQ(player.size(), 2u);
    // The narrow digits come from the earlier frame, when the player had 9. Comparing right edges
    // leaves the extra digit out of the shift.
    EXPECT_FLOAT_EQ(player.back().right - narrow.back().right, 23.0f);
}

TEST_F(Mg08BoardDraw, DeckCountersSlideWithTheCardsLeft) {
    MiniGame08& g = game();
    // These counts are set by hand; no cards are added to the lists.
    g.sides[0].deckLeft = 12;
    g.sides[1].deckLeft = 3;
    const std::vector<Call> calls = drawn();
    const std::vector<Call> plates = cutFrom(calls, 3664.0f, 2704.0f);
    ASSERT_EQ(plates.size(), 2u);
    EXPECT_FLOAT_EQ(leftOf(plates[0]), 1400.0f);
    EXPECT_FLOAT_EQ(topOf(plates[0]), 880.0f);
    EXPECT_FLOAT_EQ(leftOf(plates[1]), 355.0f);
    EXPECT_FLOAT_EQ(topOf(plates[1]), 165.0f);
    EXPECT_EQ(cutFrom(calls, 3402.0f, 2704.0f).size(), 2u);
    std::vector<std::pair<std::string, float>> counters;
    for (const Call& c : texts(calls)) {
        // The recorded left value tells these texts from others: it is 32 for the deck counters
        // and 24 for the prompt lines tested below.
        if (c.left == 32.0f) {
            counters.push_back({c.text, c.x});
        }
    }
    EXPECT_EQ(counters, (std::vector<std::pair<std::string, float>>{{"12", 1465.0f}, {"3", 410.0f}}));
}

TEST_F(Mg08BoardDraw, DamageNumbersStandBesideTheirNumberWidgets) {
    MiniGame08& g = game();
    ASSERT_NE(g.enemyHitNumbers[2], nullptr);
    ASSERT_NE(g.playerSkillNumbers[4], nullptr);
    g.enemyDamage[2] = 7;
    g.enemyHitNumbers[2]->moveTo(800.0f, 300.0f, 0.0f, 0);
    g.enemyHitNumbers[2]->fadeTo(1.0f, 0.0f, 0);
    // A skill's number of two digits is shown at the hit number's place.
    g.playerDamage[4] = 12;
    // The hit number is moved but not faded in, and the skill number is faded in but not moved.
    // Digits at 600, 700 therefore prove that the place comes from one widget and the visibility
    // from the other.
    g.playerHitNumbers[4]->moveTo(600.0f, 700.0f, 0.0f, 0);
    g.playerSkillNumbers[4]->fadeTo(1.0f, 0.0f, 0);
    // Hidden numbers show nothing.
    g.playerDamage[0] = 5;
    const std::vector<Call> cells = stripCells(drawn(), 2656.0f, 2762.0f, 28.0f);
    // The player's 12 is drawn before the opponent's 7. The 5 of the player's cell 0 would add a
    // digit if hidden numbers were drawn.
    ASSERT_EQ(digits(cells, 2656.0f, 28.0f), "127");
    EXPECT_FLOAT_EQ(cells[1].right - cells[0].right, 20.0f);
    const float playerEnd = cells[1].right;
    const float enemyEnd = cells[2].right;
    // Digits are 20 apart and centred on the widget: two digits end 20 right of it and one digit
    // ends 10 right, so the ends differ by 620 - 810 = -190.
    EXPECT_FLOAT_EQ(playerEnd - enemyEnd, (600.0f + 20.0f) - (800.0f + 10.0f));
    EXPECT_FLOAT_EQ(cells[2].top - cells[0].top, (300.0f - 20.0f) - (700.0f - 20.0f));
}

TEST_F(Mg08BoardDraw, ThePreviewsSignShowsWhichBoardANoughtBelongsTo) {
    MiniGame08& g = game();
    // Clearing first matters because 0 is itself a value to show. After it the four amounts set
    // below are the ones on display, and they give the four plates counted later.
    g.clearPreview();
    g.previewShown = 1;
    g.previewEnemyHp[1] = 0;
    g.previewPlayerHp[2] = 0;
    g.previewEnemyAttack[3] = -2;
    g.previewPlayerMark[2] = 2;
    g.previewEnemyHp[5] = -12;
    g.previewEnemyMark[5] = 1;
    // Draws a new frame at each call, so a change of previewOnPlayerBoard takes effect at the next
    // check. The sign is looked for 20 left of the anchor, and 0 means none was found there.
    const auto signAt = [&](const float* anchor) {
        for (const Call& c : drawn()) {
            if (c.kind == Call::kTexture && near(leftOf(c), anchor[0] - 20.0f) && near(topOf(c), anchor[1]) &&
                near(c.v0 * kAtlas, 2762.0f)) {
                return static_cast<int>(std::lround(c.u0 * kAtlas));
            }
        }
        return 0;
    };
    // The signs follow the ten digits on the damage numbers' strip: 2656 + 10 * 28 = 2936 for the
    // minus and 2656 + 11 * 28 = 2964 for the plus.
    constexpr int kPlus = 2964;
    constexpr int kMinus = 2936;
    const std::uint32_t cells = MiniGame08::kCells;
    g.previewOnPlayerBoard = 0;
    // The anchors lie in blocks of kCells: the player's hp starts at cells, the opponent's attack
    // at 2 * cells and the opponent's hp at 3 * cells.
    EXPECT_EQ(signAt(g.numberAnchors[3 * cells + 1]), kMinus) << "nothing taken on the opponent's board";
    EXPECT_EQ(signAt(g.numberAnchors[cells + 2]), kMinus);
    EXPECT_EQ(signAt(g.numberAnchors[2 * cells + 3]), kMinus);
    g.previewOnPlayerBoard = 1;
    EXPECT_EQ(signAt(g.numberAnchors[cells + 2]), kPlus) << "a heal of nothing on the player's board";
    EXPECT_EQ(signAt(g.numberAnchors[3 * cells + 1]), kMinus) << "the opponent's board ignores the flag";
    const std::vector<Call> calls = drawn();
    EXPECT_EQ(cutFrom(calls, 1618.0f, 1448.0f).size(), 4u) << "a plate per shown value";
    // The marks after one digit and after two.
    const std::vector<Call> strong = cutFrom(calls, 384.0f, 1536.0f);
    const std::vector<Call> weak = cutFrom(calls, 406.0f, 1536.0f);
    ASSERT_EQ(strong.size(), 1u);
    ASSERT_EQ(weak.size(), 1u);
    // The mark moves 20 right per digit: 38 after the single digit of 0, 58 after the two of -12.
    EXPECT_FLOAT_EQ(leftOf(strong[0]), g.numberAnchors[cells + 2][0] + 38.0f);
    EXPECT_FLOAT_EQ(leftOf(weak[0]), g.numberAnchors[3 * cells + 5][0] + 58.0f);
    g.previewShown = 0;
    EXPECT_TRUE(cutFrom(drawn(), 1618.0f, 1448.0f).empty());
}

TEST_F(Mg08BoardDraw, PromptTextsFollowTheirKind) {
    MiniGame08& g = game();
    put(0, 2, kBolt);
    g.actorCell = 2;
    // The order of adding sets the hand index: the striker is 0 and spell 31 is 1. With the cursor
    // on 1 and the selection on 0, kinds 41 and 42 must name different cards.
    addListCard(0, kStriker, Mg08Location::InHand);
    addListCard(0, 31, Mg08Location::InHand);
    g.handCursor = 1;
    g.selectedHandIndex = 0;
    ASSERT_NE(g.promptIcon, nullptr);
    g.promptIcon->show();
    // The texts are placed from the icon: x 50 is 180 right of -130, and the first line at 575 is
    // 25 below 550. Further lines follow 25 apart.
    g.promptIcon->moveTo(-130.0f, 550.0f, 0.0f, 0);
    g.promptIcon->fadeTo(1.0f, 0.0f, 0);
    struct Line {
        std::string text;
        int x;
        int y;
        std::uint32_t rgb;
    };
    struct Case {
        std::int16_t kind;
        std::vector<Line> lines;
    };
    const std::string bolt = "card " + std::to_string(kBolt);
    const std::string spell = "card 31";
    // For kinds 0 to 34 listed with a numbered text, the row is 120 plus the kind, so 17 reads
    // "text 137". Kinds 41 and 42 both take 139 instead. An empty list means that the kind draws
    // no prompt line at all.
    const std::vector<Case> cases = {
        {0, {{bolt, 50, 575, 0xFFFFFF}, {"text 120", 50, 600, 0xFF0000}}},
        {1, {{bolt, 50, 575, 0xFFFFFF}, {"", 50, 600, 0xFFE600}, {"", 50, 625, 0xFFFFFF}}},
        {2, {{"text 122", 50, 600, 0x00FF00}}},
        {17, {{"text 137", 50, 600, 0x00FF00}}},
        {3, {{"text 123", 50, 575, 0xFFFFFF}}},
        {33, {{"text 153", 50, 575, 0xFFFFFF}}},
        {5, {{"text 125", 50, 600, 0xFFFFFF}}},
        {34, {{"text 154", 50, 600, 0xFFFFFF}}},
        {18, {{bolt, 50, 575, 0xFFFFFF}, {"text 138", 50, 600, 0x00FF00}}},
        {40, {{"", 50, 575, 0xFFFFFF}, {"", 50, 600, 0xFFFFFF}}},
        {41, {{"text 139", 200, 575, 0xDC00FF}, {spell, 50, 575, 0xFFFFFF}, {"", 50, 600, 0xFFFFFF}}},
        {42, {{"text 139", 200, 575, 0xDC00FF}, {"card 0", 50, 575, 0xFFFFFF}, {"", 50, 600, 0xFFFFFF}}},
        {11, {}}, {19, {}}, {21, {}}, {35, {}}, {39, {}}, {-1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        g.promptKind = c.kind;
        std::vector<Line> shown;
        for (const Call& t : texts(drawn())) {
            if (t.left == 24.0f && t.x > 0.0f) {
                // Packs the colour's float channels into one number for comparison: a red of
                // 220/255 with no green and full blue becomes 0xDC00FF.
                const auto rgb = static_cast<std::uint32_t>(std::lround(t.colour[0] * 255.0f)) << 16 |
                                 static_cast<std::uint32_t>(std::lround(t.colour[1] * 255.0f)) << 8 |
                                 static_cast<std::uint32_t>(std::lround(t.colour[2] * 255.0f));
                EXPECT_EQ(t.flags, 0xFF000000u) << "a black shadow";
                shown.push_back({t.text, static_cast<int>(t.x), static_cast<int>(t.y), rgb});
            }
        }
        // The loop below indexes the expected lines by the shown ones, so the sizes must agree
        // first. A mismatch ends the whole test, and the trace names the kind.
        ASSERT_EQ(shown.size(), c.lines.size());
        for (std::size_t n = 0; n < shown.size(); ++n) {
            EXPECT_EQ(shown[n].text, c.lines[n].text) << n;
            EXPECT_EQ(shown[n].x, c.lines[n].x) << n;
            EXPECT_EQ(shown[n].y, c.lines[n].y) << n;
            EXPECT_EQ(shown[n].rgb, c.lines[n].rgb) << n;
        }
    }
    // A faded icon takes its texts with it.
    g.promptKind = 3;
    // Kind 3 drew "text 123" in the loop above, so its absence now is due to the fade; the icon
    // itself was never hidden.
    g.promptIcon->fadeTo(0.0f, 0.0f, 0);
    for (const Call& t : texts(drawn())) {
        EXPECT_NE(t.text, "text 123");
    }
}

}  // namespace
