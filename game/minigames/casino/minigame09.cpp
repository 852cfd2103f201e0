// The blackjack table's object: its creation state, set-up with the table
// art and the fourteen pooled cards, the end, the draw, the cards' layout,
// dealing, revealing and collecting, its manager row and its replay state.
#include "game/minigames/casino/minigame09.h"

#include <algorithm>

#include "framework/core/text_helpers.h"
#include "game/app/frame_state_record.h"
#include "game/app/kx3_app.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/sprite_renderer.h"
#include "game/minigames/casino/casino_data_table.h"
#include "game/minigames/casino/ui_casino_portrait.h"
#include "game/minigames/casino/casino_row.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_sprite.h"

namespace {

// The parking place lies to the right of the 1920 wide background, so a card waiting there is
// outside the picture.
constexpr float kParkX = 2120.0f;
constexpr float kParkY = 240.0f;
// Card i of a hand of n: x = 894 + i s - o, the dealer's row above, the
// player's below, bowed by d and fanned by rotation.
constexpr float kHandX = 894.0f;
constexpr float kDealerY = 290.0f;
constexpr float kPlayerY = 780.0f;
// The bow goes by a card's slot, not by the hand's size: a pair uses 6 and 4. A positive value
// pushes the card away from the table's middle, so the dealer's first card sits at 290 - 6 = 284
// and the player's at 780 + 6 = 786.
constexpr float kBow[BlackjackHand::kMaxCards] = {6.0f, 4.0f, -2.0f, -6.0f, -2.0f, 4.0f, 6.0f};

}  // namespace

MiniGame09::MiniGame09() {
    for (std::int32_t n = 0; n < PlayingCards::kDeckSize; ++n) {
        rules.deck[n] = BlackjackDeckEntry{static_cast<std::int16_t>(n), 0};
    }
    rules.trickMode = -1;
}

// The three tests also catch a set-up that stopped half way: createWidgets may have built root
// while table is still null, and those widgets must be freed too.
MiniGame09::~MiniGame09() {
    if (root != nullptr || setUpDone || table != nullptr) {
        (void)end();
    }
}

// Entry 0 is the price of a game and entry n the payout after n wins. A missing table or an index
// past the end gives 0, so callers need no check of their own.
std::int16_t MiniGame09::medalsAt(std::uint32_t n) const {
    return table != nullptr && n < Mg09DataTable::kMedals ? table->medals[n] : 0;
}

// Without root no widget is made and the pointers keep their null value, which is why the code
// that uses them later tests for null.
void MiniGame09::createWidgets() {
    root = UIItem::createNode(nullptr, 0.0f, 0.0f, 1.0f);
    if (root == nullptr) {
        return;
    }
    root->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
    Texture* art = uiTexture;
    background = UIItem_Sprite::create(root, 0.0f, 0.0f, 1920.0f, 1080.0f, 0.0f, 0.0f, 1920.0f, 1080.0f, 0.0f, 0.0f,
                                       art, 1.0f);
    // The four numbers after the size are the texture rectangle, then come the screen position,
    // the texture and the alpha. Here 1334 - 1134 = 200 and 1461 - 1233 = 228 match the size, so
    // the art is drawn unscaled.
    panels[0] = UIItem_Sprite::create(root, 0.0f, 0.0f, 200.0f, 228.0f, 1134.0f, 1233.0f, 1334.0f, 1461.0f, 1300.0f,
                                      460.0f, art, 1.0f);
    panels[1] = UIItem_Sprite::create(root, 0.0f, 0.0f, 200.0f, 72.0f, 1134.0f, 1463.0f, 1334.0f, 1535.0f, 150.0f,
                                      100.0f, art, 1.0f);
    totalBadges[0] = UIItem_Sprite::create(root, 0.0f, 0.0f, 170.0f, 100.0f, 1134.0f, 1130.0f, 1304.0f, 1230.0f, 885.0f,
                                           934.0f, art, 0.9f);
    totalBadges[1] = UIItem_Sprite::create(root, 0.0f, 0.0f, 170.0f, 100.0f, 1134.0f, 1130.0f, 1304.0f, 1230.0f, 885.0f,
                                           40.0f, art, 0.9f);
    // Both badges show the same piece of the texture, so this tint is what tells them apart:
    // bluish for the player's total below, reddish for the dealer's above.
    if (totalBadges[0] != nullptr) {
        totalBadges[0]->colorTo(0.53f, 0.7f, 1.0f, 0.9f, 0.0f, 0);
    }
    if (totalBadges[1] != nullptr) {
        totalBadges[1]->colorTo(1.0f, 0.65f, 0.65f, 0.9f, 0.0f, 0);
    }
    // The two buttons start with alpha 0 and stay unseen until stateDecide fades them in through
    // showDecision.
    hitSprite = UIItem_Sprite::create(root, 0.0f, 0.0f, 260.0f, 70.0f, 565.0f, 1130.0f, 825.0f, 1200.0f, 1310.0f, 810.0f,
                                      art, 0.0f);
    standSprite = UIItem_Sprite::create(root, 0.0f, 0.0f, 260.0f, 70.0f, 565.0f, 1200.0f, 825.0f, 1270.0f, 1310.0f,
                                        880.0f, art, 0.0f);
    // Both banners start on the same texture rectangle with alpha 0. stateResult shifts each to
    // the row of its outcome before fading it in.
    playerBanner = UIItem_Sprite::create(root, 0.0f, 0.0f, 548.0f, 182.0f, 1.0f, 1130.0f, 549.0f, 1312.0f, 686.0f,
                                         675.0f, art, 0.0f);
    dealerBanner = UIItem_Sprite::create(root, 0.0f, 0.0f, 548.0f, 182.0f, 1.0f, 1130.0f, 549.0f, 1312.0f, 680.0f,
                                         175.0f, art, 0.0f);
    for (std::uint32_t i = 0; i < kLadder; ++i) {
        lamps[i] = UIItem_Sprite::create(root, 0.0f, 0.0f, 78.0f, 78.0f, 565.0f, 1886.0f, 643.0f, 1964.0f,
                                         1340.0f + 78.0f * static_cast<float>(i), 700.0f, art, 1.0f);
    }
    portraitFrame = UIItem_Sprite::create(root, 0.0f, 0.0f, 418.0f, 418.0f, 565.0f, 1314.0f, 983.0f, 1732.0f, 1530.0f,
                                          -45.0f, art, 1.0f);
    namePlate = UIItem_Sprite::create(root, 0.0f, 0.0f, 372.0f, 48.0f, 565.0f, 1735.0f, 937.0f, 1783.0f, 1582.0f, 324.0f,
                                      art, 1.0f);
    // The cards are made once and reused for each round. A card's slot in the pool is its index in
    // the hand of the same number, so dealing allocates nothing.
    for (auto& hand : pool) {
        for (UIItem_Mg09Card*& card : hand) {
            card = new UIItem_Mg09Card(this);
            card->setParent(root);
            card->colorTo(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0);
            card->moveTo(kParkX, kParkY, 0.0f, 0);
        }
    }
}

// A failing answer leaves table and portrait null although the widgets already exist. They stay
// until end() runs, at the latest from the destructor.
std::int32_t MiniGame09::setup(std::int32_t dealerChrId) {
    beginSetup("I_MG09_00", "I_MG09_01");
    createWidgets();
    auto* view = new UIItem_Mg09_3DChar();
    auto* rows = new Mg09DataTable();
    const std::int32_t answer = finishSetup(kScriptPath, static_cast<std::int16_t>(dealerChrId), view, rows);
    if (answer != 0) {
        return answer;
    }
    portrait = view;
    table = rows;
    state = Menu;
    stateStep = 0;
    return 0;
}

// The children are deleted before root, which is their parent, so root has to stay the last item
// freed here.
std::int32_t MiniGame09::end() {
    for (auto& hand : pool) {
        for (UIItem_Mg09Card*& card : hand) {
            deleteItem(card);
        }
    }
    // Emptying the hands goes with deleting the cards: handCard, draw and updateWidgets go by the
    // hands' counts and would otherwise reach into pool slots whose cards are gone.
    rules.hands[BlackjackRules::kPlayer] = BlackjackHand();
    rules.hands[BlackjackRules::kDealer] = BlackjackHand();
    // The portrait goes first: it hangs below root.
    portrait = nullptr;
    table = nullptr;
    endCommon();
    for (UIItem_Sprite** sprite : {&background, &panels[0], &panels[1], &totalBadges[0], &totalBadges[1], &hitSprite,
                                   &standSprite, &playerBanner, &dealerBanner, &portraitFrame, &namePlate}) {
        deleteItem(*sprite);
    }
    for (UIItem_Sprite*& lamp : lamps) {
        deleteItem(lamp);
    }
    deleteItem(root);
    setSpriteSampler(0);
    return 0;
}

// The limit is the number of cards dealt, not the size of the pool, so a parked card is not handed
// out. A caller's index of -1 turns into a huge unsigned value and gives null as well.
UIItem_Mg09Card* MiniGame09::handCard(std::int32_t hand, std::uint32_t n) const {
    return hand >= 0 && hand < 2 && n < rules.hands[hand].count ? pool[hand][n] : nullptr;
}

// The whole hand is moved, not just the newest card, because spacing, shift and tilt depend on the
// count. Two cards stand at x 894 and 1024; a third closes them up to 834, 949 and 1064.
void MiniGame09::layoutHand(std::int32_t hand, float seconds) {
    const std::int32_t n = rules.hands[hand].count;
    // From three cards on the hand gets tighter and starts further left. Seven cards have a
    // spacing of 130 - 35 = 95 and a shift of 80 + 140 = 220, so they run from x 674 to 1244.
    const float spacing = n < 3 ? 130.0f : 130.0f - 5.0f * static_cast<float>(n);
    const float shift = n < 3 ? 0.0f : 20.0f * static_cast<float>(n - 3) + 20.0f * static_cast<float>(n);
    // The lower bound of 2 gives a single card the tilt of the first card of a pair, so it does
    // not have to turn when the second arrives.
    const float fan = static_cast<float>(std::max(n, 2) - 1);
    for (std::int32_t i = 0; i < n; ++i) {
        UIItem_Mg09Card* card = pool[hand][i];
        const float x = kHandX + static_cast<float>(i) * spacing - shift;
        const bool dealerRow = hand == BlackjackRules::kDealer;
        const float y = dealerRow ? kDealerY - kBow[i] : kPlayerY + kBow[i];
        // The angles are symmetric about the hand's middle: three dealer cards get -3, 0 and 3
        // degrees. The player's row uses the opposite signs, so the two fans mirror each other.
        const float degrees = dealerRow ? -1.5f * fan + 3.0f * static_cast<float>(i) : 1.5f * fan - 3.0f * static_cast<float>(i);
        card->moveTo(x, y, seconds, 0);
        card->rotateTo(degrees, seconds, 0);
    }
}

bool MiniGame09::dealTo(std::int32_t hand) {
    // The count is taken before dealCard adds the card, so n is the new card's index both in the
    // hand and in the pool.
    const std::uint16_t n = rules.hands[hand].count;
    if (rules.dealCard(hand) < 0) {
        return false;
    }
    UIItem_Mg09Card* card = pool[hand][n];
    card->cardId = rules.hands[hand].cards[n];
    card->show();
    // The card turns visible at once while still at the parking place, and layoutHand then slides
    // it in. It keeps the face-down side resetRound gave it; turning it over is the caller's work.
    card->fadeTo(1.0f, 0.0f, 0);
    layoutHand(hand, 0.3f);
    playSe(kSeDeal);
    return true;
}

void MiniGame09::setNextPayout(float seconds) {
    // After two wins this shows entry 3, after four entry 5. With the ladder full there is no next
    // payout and the counter gets -1.
    const std::int16_t next = winLevel > 4 ? static_cast<std::int16_t>(-1) : medalsAt(winLevel + 1);
    // A timed change counts up from zero instead of from the old payout.
    if (seconds > 0.0f) {
        nextCounter.current = 0;
    }
    nextCounter.set(next, seconds, 0);
}

// The ladder is left alone: winLevel and history survive, so a push or a continued game goes on
// from the same step.
void MiniGame09::resetRound() {
    stateStep = 0;
    waitTime = 0.0f;
    waitWidgets = 0;
    choice = 0;
    dealerStands = 0;
    choiceShown = 0;
    stepFlag = 0;
    highlightChoice();
    rules.resetRound();
    // The ladder step is written again after the rules' own reset, so the rules agree with the
    // table whatever that reset did to it.
    rules.winLevel = winLevel;
    for (auto& hand : pool) {
        for (UIItem_Mg09Card* card : hand) {
            if (card != nullptr) {
                // These changes take no time because updateWidgets steps just the cards counted in
                // a hand; a timed animation on a parked card would stand still until the card was
                // dealt.
                card->turnOver(1, 0.0f);
                card->turnPhase = 0;
                card->scaleTo(1.0f, 1.0f, 0.0f, 0);
                card->held = 0;
                card->moveTo(kParkX, kParkY, 0.0f, 0);
                card->rotateTo(0.0f, 0.0f, 0);
                card->fadeTo(0.0f, 0.0f, 0);
            }
        }
    }
    playerShown = dealerShown = 0;
    setNextPayout(0.0f);
}

// Each call does one step and sets the wait for it. If the first of two cards is face down, the
// first call lifts and turns it, the second lays the hand out again and the third returns false.
// stepFlag is 0 whenever the answer is false.
bool MiniGame09::revealNext() {
    BlackjackHand& hand = rules.hands[BlackjackRules::kDealer];
    if (stepFlag != 0) {
        // The lifted card's hand comes back together first.
        stepFlag = 0;
        layoutHand(BlackjackRules::kDealer, 0.2f);
        waitTime = 0.2f;
        return true;
    }
    for (std::uint32_t i = 0; i < hand.count; ++i) {
        UIItem_Mg09Card* card = pool[BlackjackRules::kDealer][i];
        // A card in the middle of a turn counts by the side it is turning to, so it is not picked
        // a second time.
        const std::uint8_t side = card->turning() ? card->targetFaceDown : card->faceDown;
        if (side == 0) {
            continue;
        }
        // Clearing the mark on the whole hand leaves at most one card held, the one draw puts on
        // top.
        for (std::uint32_t k = 0; k < hand.count; ++k) {
            pool[BlackjackRules::kDealer][k]->held = 0;
        }
        // The last card has no neighbour lying over it and is turned in place. Earlier ones are
        // pulled up and to the right first.
        if (i + 1 < hand.count) {
            const auto at = card->getPosition();
            card->moveTo(at.getX() + 75.0f, at.getY() - 75.0f, 0.3f, 0);
            card->held = 1;
            stepFlag = 1;
        }
        card->turnOver(0, 0.45f);
        waitTime = 0.45f + 0.2f;
        return true;
    }
    return false;
}

// Both indices run down from the last card, and below zero means that hand is gone. With three
// dealer cards and two player cards, two calls move a pair, the third moves a dealer card and the
// fourth returns false.
bool MiniGame09::collectNext() {
    if (collectDealer < 0 && collectPlayer < 0) {
        return false;
    }
    if (collectDealer >= 0) {
        // The dealer's cards leave past the upper edge and the player's past the lower one, since
        // 1498 is beyond the 1080 high table.
        pool[BlackjackRules::kDealer][collectDealer--]->moveTo(660.0f, -418.0f, 0.3f, 0);
    }
    if (collectPlayer >= 0) {
        pool[BlackjackRules::kPlayer][collectPlayer--]->moveTo(1260.0f, 1498.0f, 0.3f, 0);
    }
    playSe(kSeDeal);
    return true;
}

bool MiniGame09::bannersAnimating() const {
    return (playerBanner != nullptr && UIItem::isAnimating(playerBanner)) ||
           (dealerBanner != nullptr && UIItem::isAnimating(dealerBanner));
}

void MiniGame09::highlightChoice() {
    // The highlighted picture of a button lies one button width, 260 texels, to the right of the
    // plain one. Choice 0 is hit and 1 is stand.
    setTexelOffset(hitSprite, choice == 0 ? 260.0f : 0.0f, 0.0f);
    setTexelOffset(standSprite, choice == 1 ? 260.0f : 0.0f, 0.0f);
}

void MiniGame09::showDecision(float alpha, float seconds) {
    for (UIItem_Sprite* sprite : {hitSprite, standSprite}) {
        if (sprite != nullptr) {
            sprite->fadeTo(alpha, seconds, 0);
        }
    }
}

void MiniGame09::updateWidgets(float dt) {
    for (UIItem* item : {static_cast<UIItem*>(root), static_cast<UIItem*>(background), static_cast<UIItem*>(panels[0]),
                         static_cast<UIItem*>(panels[1]), static_cast<UIItem*>(totalBadges[0]),
                         static_cast<UIItem*>(totalBadges[1]), static_cast<UIItem*>(hitSprite),
                         static_cast<UIItem*>(standSprite), static_cast<UIItem*>(portraitFrame),
                         static_cast<UIItem*>(namePlate)}) {
        updateItem(item, dt);
    }
    // The lamps follow history, not winLevel, so they can stay lit after stateQuitConfirm has set
    // the level back to zero.
    const std::int32_t lit = countLit(history);
    for (std::uint32_t i = 0; i < kLadder; ++i) {
        updateItem(lamps[i], dt);
        setTexelOffset(lamps[i], static_cast<std::int32_t>(i) < lit ? 78.0f : 0.0f, 0.0f);
    }
    updateItem(playerBanner, dt);
    updateItem(dealerBanner, dt);
    for (std::int32_t hand = 0; hand < 2; ++hand) {
        for (std::uint32_t n = 0; n < rules.hands[hand].count; ++n) {
            updateItem(pool[hand][n], dt);
        }
    }
    updateShared(dt);
}

// The order is back to front: the table, the shared widgets, lamps and numbers, the cards, then
// the banners and the question over them.
void MiniGame09::draw() {
    if (root == nullptr) {
        return;
    }
    for (UIItem* item : {static_cast<UIItem*>(background), static_cast<UIItem*>(panels[0]),
                         static_cast<UIItem*>(panels[1]), static_cast<UIItem*>(totalBadges[0]),
                         static_cast<UIItem*>(totalBadges[1]), static_cast<UIItem*>(hitSprite),
                         static_cast<UIItem*>(standSprite)}) {
        renderItem(item);
    }
    for (UIItem* item = widgets; item != nullptr; item = item->m_next) {
        item->render();
    }
    for (UIItem_Sprite* lamp : lamps) {
        renderItem(lamp);
    }
    drawCounters(214.0f, 170.0f);
    drawDigits(1047.0f, 948.0f, "%02d", playerShown, playerShown >= 22);
    drawDigits(870.0f, 948.0f, "%d", rules.playerCards, false);
    drawDigits(1047.0f, 55.0f, "%02d", dealerShown, dealerShown >= 22);
    drawDigits(870.0f, 55.0f, "%d", rules.dealerCards, false);
    if (state == Decide) {
        // The hint follows the highlighted button, but a total of 21 or more gives the stand hint
        // whatever is chosen.
        drawHint(choice == 1 || rules.playerTotal >= 21 ? 2 : 1, 1380.0f, 960.0f);
    }
    drawPortraitCorner(portraitFrame, namePlate);
    // Each hand is drawn in two passes so that a lifted card comes last and covers its neighbours
    // instead of slipping under them.
    for (std::int32_t hand = 0; hand < 2; ++hand) {
        const std::uint32_t n = rules.hands[hand].count;
        for (std::uint32_t i = 0; i < n; ++i) {
            if (pool[hand][i]->held == 0) {
                pool[hand][i]->render();
            }
        }
        for (std::uint32_t i = 0; i < n; ++i) {
            if (pool[hand][i]->held != 0) {
                pool[hand][i]->render();
            }
        }
    }
    renderItem(playerBanner);
    renderItem(dealerBanner);
    drawQuestion();
}

void MiniGame09::render3D() {
    if (portrait != nullptr) {
        portrait->render3D();
    }
}

void MiniGame09::writeFrameState(FrameStateWriter& writer) const {
    writer.addU32("mg09State", static_cast<std::uint32_t>(state));
    writer.addU32("mg09Step", static_cast<std::uint32_t>(stateStep));
    for (std::int32_t hand = 0; hand < 2; ++hand) {
        const BlackjackHand& cards = rules.hands[hand];
        writer.addU32(hand == 0 ? "mg09PlayerCards" : "mg09DealerCards", cards.count);
        // The card key repeats for each card, so the count written before it tells how many
        // follow.
        for (std::uint32_t n = 0; n < cards.count; ++n) {
            writer.addU32(hand == 0 ? "mg09PlayerCard" : "mg09DealerCard", static_cast<std::uint32_t>(cards.cards[n]));
        }
    }
    writer.addU32("mg09PlayerTotal", rules.playerTotal);
    writer.addU32("mg09DealerTotal", rules.dealerTotal);
    writer.addU32("mg09WinLevel", winLevel);
    // The cast makes a trick mode of -1 appear as 4294967295 in the record.
    writer.addU32("mg09TrickMode", static_cast<std::uint32_t>(rules.trickMode));
    writer.addU32("mg09Medals", static_cast<std::uint32_t>(medalCount()));
}

void installMiniGame09() { installCasinoRow<MiniGame09>(); }
