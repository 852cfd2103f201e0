// The poker table's object: its creation state, set-up with the table art
// and the eighteen pooled cards, the end, the draw, the rows' dealing and
// layout, the round reset, the dealer's face, its manager row and its
// replay state.
#include "game/minigames/casino/minigame10.h"

#include "framework/core/text_helpers.h"
#include "game/app/frame_state_record.h"
#include "game/app/kx3_app.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/char_work.h"
#include "game/minigames/casino/casino_data_table.h"
#include "game/minigames/casino/ui_casino_portrait.h"
#include "game/minigames/casino/casino_row.h"
#include "game/ui/ui_sprite.h"

namespace {

// Builds, deals, animates and draws a poker table on top of the CasinoTable base. setup() creates
// the widgets under one root and then attaches the dealer portrait and the data table; end() takes
// them down again. The rules object holds the deck, rows and held flags, while pool holds one card
// widget per row and slot, so dealing and holding have to write to both sides. The ladder position
// in winLevel, together with doubleOn, decides the next payout and whether doubling is locked.
// Screen positions are recomputed from the slot number rather than stored.
constexpr float kCentreX = 960.0f;
constexpr float kCentreY = 540.0f;
// Distance between neighbouring cards of a row; layoutRow multiplies it by the slot index, so slot
// 2 lies 375.2 units from the row's first card.
constexpr float kSlotStep = 187.6f;
// Texel columns of an option's images beside its plain one.
constexpr float kOptionGrey = 780.0f;

}  // namespace

MiniGame10::MiniGame10() {
    // Each card id enters the deck once. dealToRow hands what drawCard() returns to the widget as
    // its cardId, so these numbers also select what a card shows.
    for (std::int32_t n = 0; n < PlayingCards::kDeckSize; ++n) {
        rules.deck[n] = static_cast<std::int16_t>(n);
    }
}

// Covers an owner that did not call end(). The root alone is enough to trigger it, because a
// failed setup() leaves widgets behind without a table.
MiniGame10::~MiniGame10() {
    if (root != nullptr || setUpDone || table != nullptr) {
        (void)end();
    }
}

// Answers 0 when no table is attached or n is past the last entry, so callers may pass a computed
// ladder index without checking it first.
std::int16_t MiniGame10::medalsAt(std::uint32_t n) const {
    return table != nullptr && n < Mg10DataTable::kMedals ? table->medals[n] : 0;
}

void MiniGame10::createWidgets() {
    // The widgets below take the root as parent, so without it nothing is created and their
    // pointers stay null. draw() tests the root for the same reason.
    root = UIItem::createNode(nullptr, 0.0f, 0.0f, 1.0f);
    if (root == nullptr) {
        return;
    }
    root->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
    Texture* art = uiTexture;
    background = UIItem_Sprite::create(root, 0.0f, 0.0f, 1920.0f, 1080.0f, 0.0f, 0.0f, 1920.0f, 1080.0f, 0.0f, 0.0f,
                                       art, 1.0f);
    panels[0] = UIItem_Sprite::create(root, 0.0f, 0.0f, 200.0f, 228.0f, 1730.0f, 1420.0f, 1930.0f, 1648.0f, 1300.0f,
                                      460.0f, art, 1.0f);
    panels[1] = UIItem_Sprite::create(root, 0.0f, 0.0f, 200.0f, 72.0f, 1730.0f, 1660.0f, 1930.0f, 1732.0f, 100.0f, 80.0f,
                                      art, 1.0f);
    for (std::uint32_t i = 0; i < kOptions; ++i) {
        // The images are stacked 70 texels apart and the buttons 70 units apart on screen: option
        // 2 reads rows 1270 to 1340 and sits at y 875. They start transparent until showOptions
        // fades them in.
        const float v = 1130.0f + 70.0f * static_cast<float>(i);
        options[i] = UIItem_Sprite::create(root, 0.0f, 0.0f, 260.0f, 70.0f, 565.0f, v, 825.0f, v + 70.0f, 685.0f,
                                           735.0f + 70.0f * static_cast<float>(i), art, 0.0f);
    }
    handNames[0] = UIItem_Sprite::create(root, 0.0f, 0.0f, 520.0f, 90.0f, 0.0f, 1080.0f, 520.0f, 1170.0f, 700.0f, 722.0f,
                                         art, 0.0f);
    handNames[1] = UIItem_Sprite::create(root, 0.0f, 0.0f, 520.0f, 90.0f, 0.0f, 1080.0f, 520.0f, 1170.0f, 700.0f, 257.0f,
                                         art, 0.0f);
    outcomes[0] = UIItem_Sprite::create(root, 0.0f, 0.0f, 550.0f, 134.0f, 565.0f, 1420.0f, 1115.0f, 1554.0f, 685.0f,
                                        823.0f, art, 0.0f);
    outcomes[1] = UIItem_Sprite::create(root, 0.0f, 0.0f, 550.0f, 134.0f, 565.0f, 1420.0f, 1115.0f, 1554.0f, 685.0f,
                                        112.0f, art, 0.0f);
    for (std::uint32_t i = 0; i < kLadder; ++i) {
        // Four lamps in the upper row and three below, the lower row shifted half a step right.
        // Lamp 5 has column 1 and row 1, giving x 1510 and y 750.
        const float x = 1360.0f + 100.0f * static_cast<float>(i % 4) + 50.0f * static_cast<float>(i / 4);
        const float y = 700.0f + 50.0f * static_cast<float>(i / 4);
        lamps[i] = UIItem_Sprite::create(root, 0.0f, 0.0f, 78.0f, 78.0f, 565.0f, 1886.0f, 643.0f, 1964.0f, x, y, art,
                                         1.0f);
    }
    deckPile = UIItem_Sprite::create(root, -100.1f, -154.7f, 100.1f, 154.7f, PlayingCards::kBackX, PlayingCards::kBackY,
                                     PlayingCards::kBackX + PlayingCards::kCellWidth, PlayingCards::kCellHeight, 860.0f,
                                     386.0f, cardTexture, 1.0f);
    // The rectangle is symmetric around its origin, so the position passed to moveTo is the
    // cursor's centre and placeCursor can use a card's position unchanged.
    cursor = UIItem_Sprite::create(root, -79.5f, -119.5f, 79.5f, 119.5f, 1560.0f, 1420.0f, 1719.0f, 1659.0f, 0.0f, 0.0f,
                                   art, 0.0f);
    if (cursor != nullptr) {
        cursor->scaleTo(0.7f, 0.7f, 0.0f, 0);
    }
    for (UIItem_Sprite*& tag : tags) {
        tag = UIItem_Sprite::create(root, -65.0f, -17.5f, 65.0f, 17.5f, 1560.0f, 1670.0f, 1690.0f, 1705.0f, 0.0f, 0.0f,
                                    art, 0.0f);
        if (tag != nullptr) {
            tag->hide();
        }
    }
    portraitFrame = UIItem_Sprite::create(root, 0.0f, 0.0f, 418.0f, 418.0f, 1130.0f, 1420.0f, 1548.0f, 1838.0f, 1530.0f,
                                          -45.0f, art, 1.0f);
    namePlate = UIItem_Sprite::create(root, 0.0f, 0.0f, 372.0f, 48.0f, 1130.0f, 1850.0f, 1502.0f, 1898.0f, 1582.0f,
                                      324.0f, art, 1.0f);
    for (auto& row : pool) {
        for (UIItem_Mg10Card*& card : row) {
            // The card widgets are made once and reused each round. They wait transparent at the
            // table's centre, the point from which dealToRow later sends them out.
            card = new UIItem_Mg10Card(this);
            card->setParent(root);
            card->moveTo(kCentreX, kCentreY, 0.0f, 0);
            card->colorTo(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0);
        }
    }
}

std::int32_t MiniGame10::setup(std::int32_t dealerChrId) {
    beginSetup("I_MG10_00", "I_MG09_01");
    // Reads uiTexture and cardTexture as they stand, so it has to follow beginSetup, which is
    // given the names of the table art.
    createWidgets();
    auto* view = new UIItem_Mg10_3DChar();
    auto* rows = new Mg10DataTable();
    const std::int32_t answer = finishSetup(kScriptPath, static_cast<std::int16_t>(dealerChrId), view, rows);
    // On a non-zero answer portrait and table stay null, so medalsAt() gives 0 and render3D()
    // draws nothing. The widgets already created remain until end().
    if (answer != 0) {
        return answer;
    }
    portrait = view;
    table = rows;
    state = Menu;
    stateStep = 0;
    return 0;
}

std::int32_t MiniGame10::end() {
    // Children go before their parent: the cards and sprites were created under root, which is
    // therefore deleted last.
    for (auto& row : pool) {
        for (UIItem_Mg10Card*& card : row) {
            deleteItem(card);
        }
    }
    for (PokerRow& row : rules.rows) {
        row = PokerRow();
    }
    // These pointers are just cleared here, before endCommon(), and not deleted by this method.
    portrait = nullptr;
    table = nullptr;
    endCommon();
    for (UIItem_Sprite** sprite : {&background, &panels[0], &panels[1], &handNames[0], &handNames[1], &outcomes[0],
                                   &outcomes[1], &deckPile, &cursor, &portraitFrame, &namePlate}) {
        deleteItem(*sprite);
    }
    for (UIItem_Sprite*& option : options) {
        deleteItem(option);
    }
    for (UIItem_Sprite*& lamp : lamps) {
        deleteItem(lamp);
    }
    for (UIItem_Sprite*& tag : tags) {
        deleteItem(tag);
    }
    deleteItem(root);
    setSpriteSampler(0);
    return 0;
}

// Returns null for a row or slot out of range instead of indexing outside the pool, and also
// before setup has filled it.
UIItem_Mg10Card* MiniGame10::rowCard(std::int32_t row, std::int32_t slot) const {
    return row >= 0 && row < 3 && slot >= 0 && slot < PokerRow::kSlots ? pool[row][slot] : nullptr;
}

void MiniGame10::dealToRow(std::int32_t row) {
    PokerRow& cards = rules.rows[row];
    // An exhausted deck or a full row makes the call a silent no-op: no card is drawn, no sound
    // plays and the count stays as it was.
    if (rules.deckPos > PlayingCards::kDeckSize - 1 || cards.count >= PokerRow::kSlots) {
        return;
    }
    // The count before the increment is the free slot, and it indexes both the rule row and the
    // widget row. Keeping the two in step is what lets a slot number address the same card in
    // either.
    UIItem_Mg10Card* card = pool[row][cards.count];
    cards.cards[cards.count] = rules.drawCard();
    card->cardId = cards.cards[cards.count];
    card->show();
    card->moveTo(kCentreX, kCentreY, 0.0f, 0);
    // Must come before layoutRow, which skips transparent cards; otherwise the new card would stay
    // at the centre instead of gliding to its slot in 0.3 seconds.
    card->fadeTo(1.0f, 0.0f, 0);
    ++cards.count;
    layoutRow(row, 0.3f);
    playSe(kSeDeal);
}

void MiniGame10::layoutRow(std::int32_t row, float seconds) {
    for (std::int32_t i = 0; i < PokerRow::kSlots; ++i) {
        UIItem_Mg10Card* card = pool[row][i];
        // Skipped cards leave a gap, since positions come from the slot index and not from a count
        // of visible cards.
        if (card == nullptr || isUIItemHidden(card) || !(card->getWorldAlpha(false) > 0.0f)) {
            continue;
        }
        const float step = kSlotStep * static_cast<float>(i);
        // The player's and shared rows run left to right, the dealer's right to left. For slot 2
        // the x values are 569.2 for the player, 1054.8 for the dealer and 605.2 for the shared
        // row.
        if (row == PokerRules::kPlayer) {
            card->moveTo(194.0f + step, 880.0f, seconds, 0);
        } else if (row == PokerRules::kDealer) {
            card->moveTo(1430.0f - step, 190.0f, seconds, 0);
        } else {
            card->moveTo(230.0f + step, 520.0f, seconds, 0);
        }
    }
}

std::int16_t MiniGame10::nextPayout() const {
    // A doubled win climbs two steps, so it already runs out of ladder one level earlier. At level
    // 5 doubling looks up entry 7, the last rung; at level 6 only the plain step still reaches it.
    if (winLevel >= kLadder || (doubleOn != 0 && winLevel >= kLadder - 1)) {
        return -1;
    }
    return medalsAt(winLevel + (doubleOn != 0 ? 2 : 1));
}

void MiniGame10::restartNext(float seconds) {
    // A timed restart counts up from zero. With zero seconds the current value is left alone and
    // the target is set with no running time.
    if (seconds > 0.0f) {
        nextCounter.current = 0;
    }
    nextCounter.set(nextPayout(), seconds, 0);
}

// Clears what belongs to a single round. winLevel, history and redealUsed are deliberately
// untouched here, because they span the rounds of a game.
void MiniGame10::resetRound() {
    stepAmount = 0;
    returnState = 0;
    waitTime = 0.0f;
    waitWidgets = 0;
    optionCursor = -1;
    cardCursor = 0;
    rules.heldCount = 0;
    doubleOn = 0;
    doubleLocked = 0;
    // With six of seven steps climbed a doubled win would overshoot the ladder, so doubling is
    // locked for this round. nextPayout() applies the same limit.
    if (winLevel == kLadder - 1) {
        doubleLocked = 1;
    }
    // Saved and put back around rules.resetRound() so that the trick level carries over into the
    // next round whatever that call does to it.
    const std::int16_t level = rules.trickLevel;
    rules.resetRound();
    rules.trickLevel = level;
    for (auto& row : pool) {
        for (UIItem_Mg10Card* card : row) {
            card->turnOver(1, 0.0f);
            card->turnPhase = 0;
            card->scaleTo(1.0f, 1.0f, 0.0f, 0);
            card->held = 0;
            card->hide();
            card->fadeTo(0.0f, 0.0f, 0);
            card->rotateTo(0.0f, 0.0f, 0);
            card->offsetTo(0.0f, 0.0f, 0.0f, 0);
            card->moveTo(kCentreX, kCentreY, 0.0f, 0);
        }
    }
    showOptions(0.0f, 0.0f);
    if (cursor != nullptr) {
        cursor->fadeTo(0.0f, 0.0f, 0);
    }
    for (UIItem_Sprite* tag : tags) {
        if (tag != nullptr) {
            tag->hide();
        }
    }
    // Both calls read the doubling fields, and refreshOptions() the option cursor too, so they
    // come after those have been reset.
    refreshOptions();
    restartNext(0.0f);
}

void MiniGame10::updateDealerFace() {
    const char face = rules.dealerFace();
    // A zero from the rules means there is no face to set, and the current one is kept.
    if (dealer == nullptr || face == 0) {
        return;
    }
    const char part[2] = {face, '\0'};
    dealer->setFaceAnime(part, nullptr, "0", nullptr, nullptr);
}

void MiniGame10::setHeld(std::int32_t row, std::int32_t slot, bool held, bool tagged) {
    UIItem_Mg10Card* card = pool[row][slot];
    const std::uint8_t value = held ? 1 : 0;
    // The count moves only when the flag really changes, so holding an already held card twice
    // does not count it twice.
    if (rules.rows[row].held[slot] != value) {
        rules.heldCount = static_cast<std::int16_t>(rules.heldCount + (held ? 1 : -1));
    }
    rules.rows[row].held[slot] = value;
    card->held = value;
    // Without tagged just the flags and the count change; the card is not lifted and its tag is
    // left as it was.
    if (!tagged) {
        return;
    }
    card->offsetTo(0.0f, held ? -25.0f : 0.0f, 0.075f, 0);
    // Tags are indexed by slot alone, so the rows share them and two rows cannot show a tag on the
    // same slot at once.
    UIItem_Sprite* tag = tags[slot];
    if (tag == nullptr) {
        return;
    }
    if (held) {
        const auto at = card->getPosition();
        tag->moveTo(at.getX(), at.getY() - 190.0f, 0.0f, 0);
        tag->show();
        tag->fadeTo(1.0f, 0.0f, 0);
        // Starts the tag at one and a half times its size at once, then shrinks it to normal,
        // which gives a short stamping effect.
        tag->scaleTo(1.5f, 1.5f, 0.0f, 0);
        tag->scaleTo(1.0f, 1.0f, 0.075f, 0);
    } else {
        tag->hide();
    }
}

void MiniGame10::showOptions(float alpha, float seconds) {
    for (UIItem_Sprite* option : options) {
        if (option != nullptr) {
            option->fadeTo(alpha, seconds, 0);
        }
    }
}

void MiniGame10::refreshOptions() {
    for (std::int16_t i = 0; i < static_cast<std::int16_t>(kOptions); ++i) {
        // Later assignments win: grey beats doubled, and doubled beats selected. A locked double
        // under the cursor goes from 260 to 780 and shows grey. A cursor of -1 matches no option.
        float du = optionCursor == i ? 260.0f : 0.0f;
        if (i == kDouble && doubleOn != 0) {
            du = 520.0f;
        }
        if ((i == kDouble && doubleLocked != 0) || (i == kRedeal && redealUsed != 0)) {
            du = kOptionGrey;
        }
        setTexelOffset(options[i], du, 0.0f);
    }
}

void MiniGame10::placeCursor() {
    if (cursor == nullptr) {
        return;
    }
    if (optionCursor >= 0) {
        cursor->fadeTo(0.0f, 0.0f, 0);
        return;
    }
    // The position is read once, at this call, so the cursor does not follow a card that moves
    // afterwards; it has to be placed again.
    const UIItem_Mg10Card* card = pool[PokerRules::kPlayer][cardCursor];
    const auto at = card->getPosition();
    cursor->moveTo(at.getX(), at.getY(), 0.0f, 0);
    cursor->fadeTo(1.0f, 0.0f, 0);
}

bool MiniGame10::widgetsAnimating() const {
    for (const auto& row : pool) {
        for (const UIItem_Mg10Card* card : row) {
            // Hidden cards are ignored. Tags, options, lamps and the cursor are not consulted at
            // all, so their animations do not make this return true.
            if (card != nullptr && !isUIItemHidden(card) && (UIItem::isAnimating(card) || card->turning())) {
                return true;
            }
        }
    }
    for (const UIItem_Sprite* sprite : {handNames[0], handNames[1], outcomes[0], outcomes[1]}) {
        if (sprite != nullptr && UIItem::isAnimating(sprite)) {
            return true;
        }
    }
    return false;
}

void MiniGame10::updateWidgets(float dt) {
    for (UIItem* item : {static_cast<UIItem*>(root), static_cast<UIItem*>(background), static_cast<UIItem*>(panels[0]),
                         static_cast<UIItem*>(panels[1]), static_cast<UIItem*>(deckPile), static_cast<UIItem*>(cursor),
                         static_cast<UIItem*>(portraitFrame), static_cast<UIItem*>(namePlate),
                         static_cast<UIItem*>(handNames[0]), static_cast<UIItem*>(handNames[1]),
                         static_cast<UIItem*>(outcomes[0]), static_cast<UIItem*>(outcomes[1])}) {
        updateItem(item, dt);
    }
    for (UIItem_Sprite* option : options) {
        updateItem(option, dt);
    }
    for (UIItem_Sprite* tag : tags) {
        updateItem(tag, dt);
    }
    const std::int32_t lit = countLit(history);
    for (std::uint32_t i = 0; i < kLadder; ++i) {
        updateItem(lamps[i], dt);
        // Lamps light from the first one on: with two lit, lamps 0 and 1 take the image 78 texels
        // to the right and the rest the plain one.
        setTexelOffset(lamps[i], static_cast<std::int32_t>(i) < lit ? 78.0f : 0.0f, 0.0f);
    }
    for (auto& row : pool) {
        for (UIItem_Mg10Card* card : row) {
            updateItem(card, dt);
        }
    }
    updateShared(dt);
}

void MiniGame10::draw() {
    if (root == nullptr) {
        return;
    }
    // Calls run from back to front: table art first, then cards, tags and cursor, with hand names,
    // outcomes and the question on top. Reordering them changes what covers what.
    renderItem(background);
    renderItem(panels[0]);
    renderItem(panels[1]);
    renderItem(deckPile);
    for (UIItem* item = widgets; item != nullptr; item = item->m_next) {
        item->render();
    }
    for (UIItem_Sprite* lamp : lamps) {
        renderItem(lamp);
    }
    for (UIItem_Sprite* option : options) {
        renderItem(option);
    }
    drawCounters(180.0f, 160.0f);
    if (state == Exchange) {
        // Options 0 to 3 map to hints 1 to 4, hint 5 stands for the cursor being on the cards, and
        // hint 6 belongs to choosing five.
        drawHint(optionCursor >= 0 ? optionCursor + 1 : 5, 1340.0f, 920.0f);
    } else if (state == ChooseFive) {
        drawHint(6, 1340.0f, 920.0f);
    }
    drawPortraitCorner(portraitFrame, namePlate);
    for (std::int32_t row : {PokerRules::kShared, PokerRules::kDealer, PokerRules::kPlayer}) {
        for (UIItem_Mg10Card* card : pool[row]) {
            renderItem(card);
        }
    }
    for (UIItem_Sprite* tag : tags) {
        renderItem(tag);
    }
    renderItem(cursor);
    for (UIItem_Sprite* sprite : {handNames[0], handNames[1], outcomes[0], outcomes[1]}) {
        renderItem(sprite);
    }
    drawQuestion();
}

void MiniGame10::render3D() {
    if (portrait != nullptr) {
        portrait->render3D();
    }
}

void MiniGame10::writeFrameState(FrameStateWriter& writer) const {
    writer.addU32("mg10State", static_cast<std::uint32_t>(state));
    writer.addU32("mg10Step", static_cast<std::uint32_t>(stateStep));
    for (const PokerRow& row : rules.rows) {
        writer.addU32("mg10RowCards", row.count);
        // Bounded by the slot count as well, so a count beyond the row's size is still written as
        // it is but does not read past the arrays.
        for (std::uint16_t n = 0; n < row.count && n < PokerRow::kSlots; ++n) {
            writer.addU32("mg10Card", static_cast<std::uint32_t>(row.cards[n]));
            writer.addU32("mg10Held", row.held[n]);
        }
    }
    writer.addU32("mg10PlayerRank", static_cast<std::uint32_t>(rules.playerRank));
    writer.addU32("mg10DealerRank", static_cast<std::uint32_t>(rules.dealerRank));
    writer.addU32("mg10Outcome", static_cast<std::uint32_t>(rules.outcome));
    writer.addU32("mg10WinLevel", winLevel);
    writer.addU32("mg10TrickLevel", static_cast<std::uint32_t>(static_cast<std::int32_t>(rules.trickLevel)));
    // Three flags packed into one number: doubled is bit 0, locked bit 1, redeal used bit 2.
    // Doubled with the redeal spent gives 1 + 4 = 5.
    writer.addU32("mg10Double", doubleOn | doubleLocked << 1 | redealUsed << 2);
    writer.addU32("mg10Medals", static_cast<std::uint32_t>(medalCount()));
}

void installMiniGame10() { installCasinoRow<MiniGame10>(); }
