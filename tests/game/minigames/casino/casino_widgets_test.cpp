// The casino tables' widgets on the null device, their draws recorded and
// their sounds queued on the real sound layer: the playing card's cells,
// its timed and instant turns and a turn asked again midway, for both
// tables' card types; and the dealer's portrait set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/draw/custom_sprite.h"
#include "game/field/char_work.h"
#include "game/minigames/casino/playing_cards.h"
#include "game/minigames/casino/ui_casino_card.h"
#include "game/minigames/casino/ui_casino_portrait.h"
#include "tests/game/ui/panel_test_support.h"

namespace {

using UIDraw::Call;
using Texture = Zizuz::PRendering::PTexture2D;

// "I_MG09_01": 14 cells of 268 across, 4 rows of 418.
constexpr float kAtlasWidth = 3752.0f;
constexpr float kAtlasHeight = 1672.0f;
constexpr float kFrame = 0.1f;

// What one frame drew of the card: the cell's top-left texel and the width
// scale.
struct Shown {
    float x = -1.0f;
    float y = -1.0f;
    float scaleX = -1.0f;
    bool back() const { return x == PlayingCards::kBackX && y == PlayingCards::kBackY; }
};

class CasinoWidgetTest : public PanelTest::PanelTest, public CasinoCardOwner {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        m_atlas = UITest::sizedTexture(static_cast<std::uint32_t>(kAtlasWidth), static_cast<std::uint32_t>(kAtlasHeight));
    }
    std::vector<std::int64_t> soundIds() const override { return {UIItem_Mg09Card::kTurnSound}; }
    Texture* cardAtlas() const override { return m_atlas.get(); }

    // One frame: the card's update and draw, and what the draw showed.
    Shown frame(UIItem_Mg09Card& card, float dt = kFrame) {
        EXPECT_TRUE(card.update(dt));
        m_recorder.calls.clear();
        card.render();
        const std::vector<Call> drawn = m_recorder.ofKind(Call::kSprite);
        EXPECT_EQ(drawn.size(), 1u);
        Shown shown;
        if (drawn.size() == 1u) {
            shown.x = std::round(card.sprite->m_uvOffset[0] * kAtlasWidth);
            shown.y = std::round(card.sprite->m_uvOffset[1] * kAtlasHeight);
            shown.scaleX = drawn[0].scale[0];
        }
        return shown;
    }
    // A dealt card of the type at the table's centre, face up showing id.
    template <class Card>
    std::unique_ptr<Card> faceUp(std::int16_t id) {
        auto card = std::make_unique<Card>(this);
        card->moveTo(960.0f, 540.0f, 0.0f, 0);
        card->cardId = id;
        card->turnOver(0, 0.0f);
        (void)frame(*card);
        return card;
    }

    std::unique_ptr<Texture> m_atlas;
};

TEST_F(CasinoWidgetTest, ACardIsOneCellOfTheAtlasAndShowsTheCellOfItsId) {
    UIItem_Mg09Card card(this);
    EXPECT_EQ(card.sprite->m_texture, m_atlas.get());
    const std::vector<float> v = UITest::spriteVertices(card.sprite);
    ASSERT_EQ(v.size(), 4u * 9u);
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f, maxU = 0.0f, maxV = 0.0f;
    for (std::size_t n = 0; n < 4; ++n) {
        minX = std::min(minX, v[n * 9]);
        maxX = std::max(maxX, v[n * 9]);
        minY = std::min(minY, v[n * 9 + 1]);
        maxY = std::max(maxY, v[n * 9 + 1]);
        maxU = std::max(maxU, v[n * 9 + 3]);
        maxV = std::max(maxV, v[n * 9 + 4]);
    }
    EXPECT_EQ(minX, -93.0f);
    EXPECT_EQ(maxX, 93.0f);
    EXPECT_EQ(minY, -146.0f);
    EXPECT_EQ(maxY, 146.0f);
    EXPECT_FLOAT_EQ(maxU, 268.0f / kAtlasWidth);
    EXPECT_FLOAT_EQ(maxV, 418.0f / kAtlasHeight);

    // A new card lies face down, whatever its id.
    card.cardId = 51;
    EXPECT_TRUE(frame(card).back());

    const struct {
        std::int16_t id;
        float x, y;
    } cells[] = {{0, 0.0f, 0.0f}, {51, 12 * 268.0f, 3 * 418.0f}, {13, 0.0f, 418.0f}, {25, 12 * 268.0f, 418.0f},
                 {52, PlayingCards::kBackX, 0.0f}, {-1, PlayingCards::kBackX, 0.0f}};
    card.turnOver(0, 0.0f);
    for (const auto& cell : cells) {
        card.cardId = cell.id;
        const Shown shown = frame(card);
        EXPECT_EQ(shown.x, cell.x) << "card " << cell.id;
        EXPECT_EQ(shown.y, cell.y) << "card " << cell.id;
    }
    EXPECT_TRUE(m_log.contains(1, "MiniGame09: card 52 is not a playing card; its back is shown\n"));
    EXPECT_TRUE(m_log.contains(1, "MiniGame09: card -1 is not a playing card; its back is shown\n"));
    m_log.clear();
    (void)frame(card);
    (void)frame(card);
    EXPECT_TRUE(m_log.lines().empty()) << "an id off the deck is logged once while it stays";
}

// Both tables' cards: the face squashes with ease-in for half the time, the
// back grows with ease-out for the other half, one sound.
TEST_F(CasinoWidgetTest, ATimedTurnSquashesTheFaceThenGrowsTheBackWithOneSound) {
    const auto turn = [this](UIItem_Mg09Card& card, const char* type) {
        (void)takeSounds();
        card.turnOver(1, 0.6f);
        EXPECT_EQ(takeSounds(), std::vector<int>{UIItem_Mg09Card::kTurnSound}) << type;
        EXPECT_FLOAT_EQ(card.halfTurnTime, 0.3f) << type;
        // 0.3 s of the face narrowing as 1 - t^2, 0.3 s of the back widening
        // as 1 - (1 - t)^2.
        const float expected[6] = {8.0f / 9.0f, 5.0f / 9.0f, 0.0f, 5.0f / 9.0f, 8.0f / 9.0f, 1.0f};
        for (int n = 0; n < 6; ++n) {
            const Shown shown = frame(card);
            EXPECT_EQ(shown.back(), n >= 3) << type << " frame " << n;
            EXPECT_NEAR(shown.scaleX, expected[n], 1e-5f) << type << " frame " << n;
            EXPECT_EQ(card.turnPhase, n < 3 ? 1 : 2) << type << " frame " << n;
        }
        const Shown rest = frame(card);
        EXPECT_TRUE(rest.back()) << type;
        EXPECT_EQ(rest.scaleX, 1.0f) << type;
        EXPECT_EQ(card.turnPhase, 0) << type;
        EXPECT_TRUE(takeSounds().empty()) << type << ": the sound plays once";
    };
    turn(*faceUp<UIItem_Mg09Card>(7), "blackjack card");
    turn(*faceUp<UIItem_Mg10Card>(7), "poker card");
}

TEST_F(CasinoWidgetTest, AnInstantTurnShowsTheNewSideAtTheNextUpdateSilently) {
    UIItem_Mg09Card card(this);
    card.cardId = 13;
    EXPECT_TRUE(frame(card).back());
    (void)takeSounds();
    card.turnOver(1, 0.6f);
    EXPECT_TRUE(takeSounds().empty()) << "the side shown already: nothing";
    EXPECT_EQ(card.turnPhase, 0);

    card.turnOver(0, 0.0f);
    EXPECT_EQ(card.turnPhase, 0);
    const Shown shown = frame(card);
    EXPECT_EQ(shown.x, 0.0f);
    EXPECT_EQ(shown.y, 418.0f);
    EXPECT_EQ(shown.scaleX, 1.0f) << "no squash";
    EXPECT_TRUE(takeSounds().empty());

    // A new id on a face-up card shows at once.
    card.cardId = 51;
    EXPECT_EQ(frame(card).x, 12 * 268.0f);
}

TEST_F(CasinoWidgetTest, ATurnAskedAgainMidwayIsMeasuredAgainstTheSideShownNow) {
    auto card = faceUp<UIItem_Mg09Card>(3);
    card->turnOver(1, 0.6f);
    (void)frame(*card);
    (void)takeSounds();
    // Still showing the face: asking for the face changes nothing, the turn
    // goes on to the back.
    card->turnOver(0, 0.6f);
    EXPECT_TRUE(takeSounds().empty());
    EXPECT_EQ(card->targetFaceDown, 1);
    (void)frame(*card);
    (void)frame(*card);
    Shown shown = frame(*card);
    ASSERT_TRUE(shown.back());
    EXPECT_EQ(card->turnPhase, 2);

    // The back now shows and grows: asking for the face starts the first
    // half again from the width it has, over the new half time.
    const float width = shown.scaleX;
    card->turnOver(0, 0.4f);
    EXPECT_EQ(takeSounds(), std::vector<int>{UIItem_Mg09Card::kTurnSound});
    EXPECT_EQ(card->turnPhase, 1);
    EXPECT_EQ(card->targetFaceDown, 0);
    shown = frame(*card);
    EXPECT_TRUE(shown.back());
    EXPECT_NEAR(shown.scaleX, width * (1.0f - 0.25f), 1e-5f) << "half of 0.2 s narrowed as 1 - t^2";
    shown = frame(*card);
    EXPECT_TRUE(shown.back());
    EXPECT_EQ(shown.scaleX, 0.0f);
    shown = frame(*card);
    EXPECT_FALSE(shown.back());
    EXPECT_EQ(shown.x, 3 * 268.0f);
    EXPECT_NEAR(shown.scaleX, 0.75f, 1e-5f);
    (void)frame(*card);
    EXPECT_EQ(frame(*card).scaleX, 1.0f);
    EXPECT_EQ(card->turnPhase, 0);
}

TEST_F(CasinoWidgetTest, TheDealerPortraitIsFramedAndLetsTheDealerGoWithIt) {
    CharWork dealer(21);
    dealer.setFlags(CharWork::kFlagInactive, false);
    UIItem* portrait = new UIItem_Mg10_3DChar();
    auto* view = static_cast<UIItem_3DChar*>(portrait);
    ASSERT_TRUE(setupDealerPortrait(*view, &dealer));
    ASSERT_NE(view->imageSprite, nullptr);
    EXPECT_EQ(view->imageSprite->getParent(), view);
    EXPECT_EQ(view->character, &dealer);
    EXPECT_EQ(view->ready, 1);
    EXPECT_FALSE(dealer.hasFlags(CharWork::kFlagInactive)) << "brought back to the scene";
    const auto place = view->getPositionValue().current;
    EXPECT_EQ(place.getX(), 1490.0f);
    EXPECT_EQ(place.getY(), -237.0f);
    EXPECT_EQ(view->getColorValue().current.getW(), 1.0f);
    EXPECT_EQ(view->angleA, 0.0f);
    EXPECT_EQ(view->angleB, 9.0f);
    EXPECT_FLOAT_EQ(view->zoom, 2.9f);
    EXPECT_EQ(view->offsetX, 0.0f);
    EXPECT_FLOAT_EQ(view->heightOffset, 0.5f);
    EXPECT_EQ(view->updateChara, 0) << "the field map updates the dealer";
    EXPECT_EQ(view->useHeadNode, 1);
    EXPECT_EQ(view->entrySlot, 1);
    EXPECT_EQ(view->distanceMode, 0);
    delete portrait;
    EXPECT_TRUE(dealer.hasFlags(CharWork::kFlagInactive)) << "the base's destruction puts the dealer to rest";
}

}  // namespace
