// The deck menu's widget tree, made once per opening and freed at closing,
// and what it draws each frame: the pages and panels, the slot frames, the
// deck and filter tabs, the scroll bar, the deck count and the hints.
#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/draw/texture_entry.h"
#include "game/draw/texture_mgr.h"
#include "game/draw/windows/system_dialogs.h"
#include "game/minigames/card/mg08_deck_common.h"
#include "game/minigames/card/mg08_draw.h"
#include "game/minigames/card/ui_mg08_card.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_wave.h"

namespace {

using Texture = Zizuz::PRendering::PTexture2D;
using Mg08Draw::Rect;

constexpr float kDeckWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kHintGrey[4] = {0.6f, 0.6f, 0.6f, 1.0f};
constexpr std::uint32_t kDeckWhiteWord = 0xFFFFFFu;
constexpr std::uint32_t kShortWord = 0xFF6666u;
constexpr std::uint32_t kDeckShadowWord = 0x000000u;
constexpr std::int32_t kEditFooterText = 180;
constexpr float kHintSize = 28.0f;
constexpr float kCountSize = 32.0f;

// A texture that was not loaded becomes a null texture pointer, which createWidgets passes on to
// the sprites.
Texture* deckTextureOf(const TextureEntry* entry) { return entry != nullptr ? entry->texture : nullptr; }

Texture* windowTexture() { return UIServices::systemTexture(UIServices::kImageWindow1); }

// A sprite of size w x h from its top-left corner at (x, y).
UIItem_Sprite* plate(UIItem* parent, float w, float h, const Rect& texels, float x, float y, Texture* texture,
                     float alpha) {
    return UIItem_Sprite::create(parent, 0.0f, 0.0f, w, h, texels.left, texels.top, texels.right, texels.bottom, x, y,
                                 texture, alpha);
}

// No position is given here. The frames get theirs when a screen is built, as buildSelectScreen
// does for deckFrame and leaderFrame.
UIItem_Frame* frame(UIItem* parent, std::int16_t w, std::int16_t h) {
    return UIItem_Frame::createUniform(parent, w, h, 0, 0, 36, 36, 72, 72, windowTexture(), false);
}

bool isEdit(const Mg08SelectMenu& menu) { return menu.mode == Mg08SelectMenu::kEdit; }

// One shared time value drives both the brightness of the selected tab's glow and the sway of the
// arrow icons, so they move in step.
float pulse() { return UIServices::appTimeSin(1.0f); }

void drawIconOf(std::uint32_t action, float x, float y) {
    KX3App* a = Mg08Deck::app();
    if (a == nullptr) {
        return;
    }
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    (void)a->drawIcon(a->getButtonIcon(static_cast<std::int32_t>(action), 0), x, y, 48.0f, 48.0f, colour, 1.0f,
                      nullptr);
}

// The unlit case writes 1.0 rather than leaving the frame alone, since that is what takes back an
// earlier 1.6.
void setFrameLight(UIItem_Frame* item, bool lit) {
    if (item != nullptr) {
        const float m = lit ? 1.6f : 1.0f;
        item->setColorMultiplier(m, m, m, 1.0f);
    }
}

}  // namespace

// Parents are made before their children, because create takes the parent pointer. Both pages
// start with alpha 0 and show nothing until a screen is built. Card slots, hand cards and the info
// panels are not made here; they come and go with each screen.
void Mg08SelectMenu::createWidgets() {
    KX3App* a = Mg08Deck::app();
    // Without an app both handles keep their earlier value, and the confirm button gets no icon
    // further down.
    if (a != nullptr) {
        cardTextureHandle = a->getTextureMgr().loadTexture("I_MG08_CARD", nullptr, 0, -1);
        gameTextureHandle = a->getTextureMgr().loadTexture("I_MG08_GAME", nullptr, 0, -1);
    }
    cardTexture = deckTextureOf(cardTextureHandle);
    gameTexture = deckTextureOf(gameTextureHandle);

    root = UIItem::createNode(nullptr, 0.0f, 0.0f, 1.0f);
    editPage = UIItem::createNode(root, 0.0f, 0.0f, 0.0f);
    cardListAnchor = UIItem::createNode(editPage, 295.0f, 772.0f, 1.0f);
    // The two deck anchors lie close to the centre of the first slot frame in drawSlotFrames. On
    // the edit screen that frame starts at 484, 179.5 and is 84 by 138, so its centre is 526,
    // 248.5 against the anchor's 525, 246. Move the two together, or the cards drift off their
    // frames.
    deckGridAnchor = UIItem::createNode(editPage, 525.0f, 246.0f, 1.0f);
    detailAnchor = UIItem::createNode(editPage, 1595.0f, 425.0f, 1.0f);
    leaderAnchor = UIItem::createNode(editPage, 278.0f, 350.0f, 1.0f);
    selectPage = UIItem::createNode(root, 0.0f, 0.0f, 0.0f);
    selectDeckAnchor = UIItem::createNode(selectPage, 735.0f, 511.0f, 1.0f);
    selectLeaderAnchor = UIItem::createNode(selectPage, 513.0f, 585.0f, 1.0f);
    // addGroupedItem enters the nodes in items, which the draw loop walks and releaseWidgets
    // empties at the end.
    for (UIItem* node : {root, editPage, cardListAnchor, deckGridAnchor, detailAnchor, leaderAnchor, selectPage,
                         selectDeckAnchor, selectLeaderAnchor}) {
        addGroupedItem(node);
    }
    // The rectangle is centred on its own origin, so placing it at 962, 542 makes it cover 0 to
    // 1924 and 0 to 1084.
    background = UIItem_Sprite::create(root, -962.0f, -542.0f, 962.0f, 542.0f, 0.0f, 0.0f, 1924.0f, 1084.0f, 962.0f,
                                       542.0f, gameTexture, 1.0f);
    cursor = UIItem_Sprite::create(root, -173.0f, -260.0f, 173.0f, 260.0f, 1235.0f, 1488.0f, 1581.0f, 2008.0f, 0.0f,
                                   0.0f, gameTexture, 1.0f);
    // A child of the cursor, set at the middle of its top edge (-260), so it follows the cursor
    // and has to be freed before it.
    cursorGlow = UIItem_WaveSprite::create(cursor, -40.0f, -40.0f, 40.0f, 40.0f, 1853.0f, 1396.0f, 1933.0f, 1476.0f,
                                           0.0f, -260.0f, gameTexture, 1.0f);
    if (cursorGlow != nullptr) {
        cursorGlow->setWave(0.0f, 9.0f, 1.0f, true, 3);
    }
    subMenu = UIItem_List::create(editPage, 92.0f, 90.0f, 0, 0, 36, 36, 72, 72, 0.0f, 0.0f, windowTexture(), nullptr,
                                  1.0f);
    // The list is created with alpha 1, so it is faded out at once to stay hidden until it is
    // opened.
    if (subMenu != nullptr) {
        subMenu->fadeTo(0.0f, 0.0f, 0);
    }
    // The label is pushed first because updateSelectScreen tints confirmButton[0]. It starts in
    // the same 0.6 grey used there for an incomplete deck.
    if (UIItem_Sprite* label = plate(selectPage, 242.0f, 58.0f, {2655.0f, 3536.0f, 2897.0f, 3594.0f}, 850.0f, 852.0f,
                                     cardTexture, 1.0f);
        label != nullptr) {
        label->colorTo(0.6f, 0.6f, 0.6f, 1.0f, 0.0f, 0);
        (void)confirmButton.pushBack(label);
    }
    if (a != nullptr) {
        float l = 0.0f, t = 0.0f, r = 0.0f, b = 0.0f;
        // getIconTexture fills l, t, r and b with the icon's texels, so it must run before the
        // sprite is created from them. The icon is 48 by 48 and lies over the left part of the
        // label; being pushed later, it is also drawn later and stays on top.
        Texture* icons = a->getIconTexture(a->getButtonIcon(Mg08Deck::kMenuPad, 0), &l, &t, &r, &b, 0.0f, 0.0f, true);
        if (UIItem_Sprite* icon = UIItem_Sprite::create(selectPage, 13.0f, 9.0f, 61.0f, 57.0f, l, t, r, b, 850.0f,
                                                        852.0f, icons, 1.0f);
            icon != nullptr) {
            (void)confirmButton.pushBack(icon);
        }
    }
    editTitle = plate(editPage, 272.0f, 80.0f, {3095.0f, 3351.0f, 3367.0f, 3431.0f}, 140.0f, 66.0f, cardTexture, 1.0f);
    // Hangs on root at 0, 0 until buildSelectScreen moves it above the leader frame.
    leaderLabel = plate(root, 116.0f, 36.0f, {3544.0f, 2704.0f, 3660.0f, 2740.0f}, 0.0f, 0.0f, cardTexture, 1.0f);
    selectHeader =
        plate(selectPage, 1270.0f, 264.0f, {2658.0f, 2916.0f, 3928.0f, 3180.0f}, 376.0f, 140.0f, cardTexture, 1.0f);
    cardListFrame = frame(root, 1180, 350);
    deckFrame = frame(root, 840, 240);
    leaderFrame = frame(root, 200, 320);
    // Both ornaments use the same texels, this one turned by 180 degrees. The rectangle runs from
    // -150 to 150, so adding 150 turns the wanted top-left corner 338, 300 into the centre 488,
    // 450.
    selectOrnaments[0] = UIItem_Sprite::create(selectPage, -150.0f, -150.0f, 150.0f, 150.0f, 1617.0f, 1730.0f,
                                               1917.0f, 2030.0f, 338.0f + 150.0f, 300.0f + 150.0f, gameTexture, 1.0f);
    if (selectOrnaments[0] != nullptr) {
        selectOrnaments[0]->rotateTo(180.0f, 0.0f, 0);
    }
    selectOrnaments[1] = UIItem_Sprite::create(selectPage, -150.0f, -150.0f, 150.0f, 150.0f, 1617.0f, 1730.0f,
                                               1917.0f, 2030.0f, 1588.0f + 150.0f, 760.0f + 150.0f, gameTexture, 1.0f);
    editEmblem = plate(editPage, 192.0f, 192.0f, {3899.0f, 2579.0f, 4091.0f, 2771.0f}, 1512.0f, 770.0f, cardTexture,
                       1.0f);
    // Alpha 0 keeps this hidden; buildSelectScreen fades it in for selectVariant 1.
    selectExtra =
        plate(selectPage, 156.0f, 76.0f, {1853.0f, 1566.0f, 2009.0f, 1642.0f}, 746.0f, 853.0f, gameTexture, 0.0f);
}

// Frees what belongs to one screen's cards and leaves the pages, frames and anchors standing, so a
// screen can be rebuilt on them. leaveSelectScreen calls it on the way to the edit screen.
void Mg08SelectMenu::releaseCardWidgets() {
    deleteItem(detailPanel);
    deleteItem(leaderPanel);
    visibleCards.reset();
    for (UIItem_Mg08_Hand*& card : cardItems) {
        deleteItem(card);
    }
    // The list is emptied after its widgets are deleted, so that the draw loop finds no entries
    // for cards that are gone. The slots below follow the same order.
    cardItems.reset();
    for (UIItem_Mg08_Deck*& slot : slotItems) {
        deleteItem(slot);
    }
    slotItems.reset();
}

// Run releaseCardWidgets before this: the leader panel and the slots hang on anchors that are
// deleted here, and this method does not free them itself.
void Mg08SelectMenu::releaseWidgets() {
    // Leaves first, the nodes last (root after its pages).
    deleteItem(cursorGlow);
    deleteItem(cursor);
    deleteItem(subMenu);
    // The loop takes references, so deleteItem works on the list's own pointers and not on copies.
    for (UIItem_Sprite*& button : confirmButton) {
        deleteItem(button);
    }
    confirmButton.reset();
    deleteItem(background);
    deleteItem(editTitle);
    deleteItem(leaderLabel);
    deleteItem(selectHeader);
    deleteItem(cardListFrame);
    deleteItem(deckFrame);
    deleteItem(leaderFrame);
    deleteItem(selectOrnaments[0]);
    deleteItem(selectOrnaments[1]);
    deleteItem(editEmblem);
    deleteItem(selectExtra);
    visibleCards.reset();
    unitPool.reset();
    spellPool.reset();
    // Anchors go first, then the page that holds them, then root. Addresses are listed so that
    // deleteItem receives the members themselves.
    for (UIItem** node : {&selectLeaderAnchor, &selectDeckAnchor, &selectPage, &leaderAnchor, &detailAnchor,
                          &deckGridAnchor, &cardListAnchor, &editPage, &root}) {
        deleteItem(*node);
    }
    // items still lists the nodes just deleted, so it has to be emptied before anything walks it
    // again.
    items.reset();
}

// Draws a frame for each slot, filled or not; the cards are rendered over them afterwards. Ten
// frames make a row. On the edit screen index 13 is column 3 of row 1, so x is 3 * 87.5 + 484 =
// 746.5 and y is 134 + 179.5 = 313.5. Rows are 134 apart but frames are 138 high, so neighbouring
// rows overlap by 4.
void Mg08SelectMenu::drawSlotFrames() {
    const bool edit = isEdit(*this);
    for (std::uint32_t i = 0; i < kSlots; ++i) {
        const float x = edit ? static_cast<float>(i % 10) * 87.5f + 484.0f : static_cast<float>(i % 10) * 87.6f + 693.5f;
        const float y = static_cast<float>(i / 10) * 134.0f + (edit ? 179.5f : 444.5f);
        Mg08Draw::at(cardTexture, {3672.0f, 3374.0f, 3756.0f, 3512.0f}, x, y, 84.0f, 138.0f, kDeckWhite, nullptr);
    }
}

// Draws the strip first and the three tabs over it. The raised, glowing tab follows shownDeck, not
// deckIndex.
void Mg08SelectMenu::drawDeckTabs() {
    const bool edit = isEdit(*this);
    const float x0 = edit ? 890.0f : 1010.0f;
    const float y0 = edit ? 92.0f : 356.0f;
    const float a = pulse();
    const float glow[4] = {a, a, a, 1.0f};
    Mg08Draw::at(cardTexture, {2911.0f, 3624.0f, 3871.0f, 3684.0f}, x0 - 16.0f, y0 + 27.0f, 960.0f, 60.0f, kDeckWhite,
                 nullptr);
    for (std::int32_t i = 0; i < 3; ++i) {
        const float x = x0 + 144.0f * static_cast<float>(i);
        const bool shown = i == shownDeck;
        const float y = shown ? y0 - 10.62f : y0;
        // The tab pictures lie side by side in the texture, 144 texels apart: tab 2 starts at 2656
        // + 288 = 2944.
        const float u = 2656.0f + 144.0f * static_cast<float>(i);
        Mg08Draw::at(cardTexture, {u, 3349.0f, u + 144.0f, 3439.0f}, x, y, 144.0f, 90.0f, kDeckWhite, nullptr);
        if (shown) {
            Mg08Draw::at(cardTexture, {3368.0f, 3349.0f, 3520.0f, 3439.0f}, x, y + 1.0f, 152.0f, 90.0f, glow, nullptr);
        }
    }
    const float right = x0 + 3.0f * 144.0f;
    // The pulse is added here and subtracted for the left arrow, so the two swing outwards
    // together. On the select screen right is 1010 + 432 = 1442, which puts this icon at 1462.8
    // for a pulse of 0 and at 1470.8 for 1.
    drawIconOf(Mg08Deck::kDeckRight, a * 8.0f + 28.8f - 8.0f + right, y0 + 27.0f);
    drawIconOf(Mg08Deck::kDeckLeft, x0 - 43.2f - a * 8.0f - 10.0f, y0 + 27.0f);
}

void Mg08SelectMenu::drawFilterTabs() {
    const float a = pulse();
    const float glow[4] = {a, a, a, 1.0f};
    Mg08Draw::at(cardTexture, {2911.0f, 3536.0f, 3871.0f, 3596.0f}, 507.0f, 535.0f, 960.0f, 60.0f, kDeckWhite, nullptr);
    for (std::uint32_t i = 0; i < kFilterTabs; ++i) {
        // Tabs are 144 wide but 108 apart, so each later tab covers 36 of the one before it.
        const float x = 562.0f + 108.0f * static_cast<float>(i);
        // current works as a lift factor: 0 leaves the tab at 503, and 1 raises it by 11.25 to
        // 491.75.
        const float y = 503.0f - filterMarks[i].current * 11.25f;
        const float u = 2656.0f + 144.0f * static_cast<float>(i);
        Mg08Draw::at(cardTexture, {u, 3440.0f, u + 144.0f, 3530.0f}, x, y, 144.0f, 90.0f, kDeckWhite, nullptr);
        // An exact comparison, so a tab still on its way up has no glow. Whatever moves current
        // must end on exactly 1.0 for the glow to appear.
        if (filterMarks[i].current == 1.0f) {
            Mg08Draw::at(cardTexture, {3520.0f, 3349.0f, 3664.0f, 3439.0f}, x, y, 144.0f, 90.0f, glow, nullptr);
        }
    }
    // The right edge of the tab with index 6: 562 + 648 + 144 = 1354. The 6 is written out and
    // does not follow kFilterTabs, so a change to the number of tabs has to be made here too.
    const float right = 562.0f + 108.0f * 6.0f + 144.0f;
    drawIconOf(Mg08Deck::kFilterRight, a * 8.0f + 28.8f + right, 503.0f);
    drawIconOf(Mg08Deck::kFilterLeft, 518.8f - a * 8.0f, 503.0f);
}

// last is the index of the last entry, so the bar stays away for up to five entries. The track is
// 1200 wide: a 24 cap, 1152 of middle and another 24 cap.
void Mg08SelectMenu::drawScrollBar(std::int32_t top, std::int32_t last, float x, float y) {
    if (last < 5) {
        return;
    }
    Texture* texture = windowTexture();
    Mg08Draw::at(texture, {96.0f, 336.0f, 120.0f, 360.0f}, x, y, 24.0f, 24.0f, kDeckWhite, nullptr);
    Mg08Draw::at(texture, {120.0f, 336.0f, 152.0f, 360.0f}, x + 24.0f, y, 1152.0f, 24.0f, kDeckWhite, nullptr);
    Mg08Draw::at(texture, {168.0f, 336.0f, 192.0f, 360.0f}, x + 1176.0f, y, 24.0f, 24.0f, kDeckWhite, nullptr);
    const float share = 5.0f / static_cast<float>(last + 1);
    // The width of the thumb's middle part, with its two 24 caps taken off. For last = 9, five of
    // ten entries are half the track: 600 - 48 = 552.
    const float t = (share < 1.0f ? share : 1.0f) * 1200.0f - 48.0f;
    // Each step of top moves the thumb by the track width over the entry count. With ten entries
    // that is 120, so top = 5 puts the 600 wide thumb at x + 600 and its end on the track's end.
    // Beyond 125 entries t turns negative: the thumb keeps its two caps, 48 wide, and the travel
    // shrinks by the shortfall so it still ends near the track's end.
    const float thumbX = x + ((t < 0.0f ? t : 0.0f) + 1200.0f) / static_cast<float>(last + 1) * static_cast<float>(top);
    const float middle = t > 0.0f ? t : 0.0f;
    Mg08Draw::at(texture, {96.0f, 360.0f, 120.0f, 384.0f}, thumbX, y, 24.0f, 24.0f, kDeckWhite, nullptr);
    Mg08Draw::at(texture, {120.0f, 360.0f, 152.0f, 384.0f}, thumbX + 24.0f, y, middle, 24.0f, kDeckWhite, nullptr);
    Mg08Draw::at(texture, {168.0f, 360.0f, 192.0f, 384.0f}, thumbX + 24.0f + middle, y, 24.0f, 24.0f, kDeckWhite,
                 nullptr);
}

// Shows the filled slots against deckCapacity, not kSlots. A player with few cards can thus see a
// full count in white while the confirm button stays grey.
void Mg08SelectMenu::drawDeckCount() {
    const bool edit = isEdit(*this);
    const float x = edit ? 1225.0f : 1420.0f;
    const float y = edit ? 472.0f : 739.0f;
    Mg08Draw::at(cardTexture, {3664.0f, 2704.0f, 3798.0f, 2740.0f}, x, y, 134.0f, 36.0f, kDeckWhite, nullptr);
    Mg08Draw::at(cardTexture, {3402.0f, 2704.0f, 3536.0f, 2740.0f}, x, y, 134.0f, 36.0f, kDeckWhite, nullptr);
    // Sixteen characters hold any 32-bit number here: the longest, with its sign and the leading
    // "/ ", takes 13 plus the terminator.
    char count[16];
    char capacity[16];
    (void)std::snprintf(count, sizeof count, "%d", static_cast<int>(filledSlots));
    (void)std::snprintf(capacity, sizeof capacity, "/ %d", static_cast<int>(deckCapacity));
    // The count sits 55 and the capacity 90 to the right of the label on both screens, so the
    // three move together when x changes.
    Mg08Draw::text(edit ? 1280.0f : 1475.0f, y, count, filledSlots < deckCapacity ? kShortWord : kDeckWhiteWord, 1.0f,
                   1.0f, kCountSize, kDeckShadowWord);
    Mg08Draw::text(edit ? 1315.0f : 1510.0f, y, capacity, kDeckWhiteWord, 1.0f, 1.0f, kCountSize, kDeckShadowWord);
}

// The select screen has two fixed hints. On the edit screen the texts and their greying depend on
// the area under the cursor, and all of them are grey while the submenu is open.
void Mg08SelectMenu::drawButtonHints() {
    const auto hint = [this](std::int32_t id, std::int32_t x, bool enabled) {
        Mg08Draw::taggedTextAt(x, 1000, Mg08Deck::text(*this, id), enabled ? kDeckWhite : kHintGrey, kHintSize);
    };
    if (!isEdit(*this)) {
        hint(50, 1300, true);
        hint(51, 1490, true);
        return;
    }
    const Mg08MenuArea at = menuArea();
    // With the submenu open menuArea() no longer names the area it was opened from; savedArea
    // does.
    const bool sub = at == Mg08MenuArea::SubMenu;
    const std::int32_t slot = deckRow * 10 + deckColumn;
    // The range is tested before the cast to 8 bits, where a slot of -1 would become 255. A
    // position outside the deck counts as empty.
    const bool slotEmpty =
        slot < 0 || slot >= static_cast<std::int32_t>(kSlots) || deckSlot(deckIndex, static_cast<std::uint8_t>(slot)) == Mg08Deck::kBlank;
    const bool noLeader = deckLeader(deckIndex) == Mg08Deck::kBlank;
    const bool emptyUnder = at == Mg08MenuArea::LeaderSlot || (sub && savedArea == static_cast<std::int32_t>(Mg08MenuArea::LeaderSlot))
                                ? noLeader
                                : slotEmpty;
    // In the card list this hint is grey for an open submenu alone; the emptiness tests concern
    // the leader slot and the deck grid.
    hint(56, 1100, !(sub || (at == Mg08MenuArea::LeaderSlot && noLeader) || (at == Mg08MenuArea::DeckGrid && slotEmpty)));
    const bool fromList = at == Mg08MenuArea::CardList ||
                          (sub && savedArea == static_cast<std::int32_t>(Mg08MenuArea::CardList));
    // Hints 52 and 53 share the place at 1366, so one of them is drawn. savedArea keeps the choice
    // steady when the submenu opens over the list.
    if (fromList) {
        hint(52, 1366, !(sub || checkAddCard() == 0));
    } else {
        hint(53, 1366, !(sub || emptyUnder));
    }
    hint(54, 1485, !sub);
    hint(55, 1668, !sub);
}

// The order of the calls is the layering: what is rendered later lies over what came before.
// Background and frames come first, then nodes, texts and slot frames, then the cards, and the
// dialogs last.
void Mg08Deck::drawDeckMenuScreen(Mg08SelectMenu& menu) {
    const bool edit = isEdit(menu);
    Mg08Deck::renderItem(menu.background);
    if (edit) {
        // An open submenu falls to the default case and changes no light, so the frame of the area
        // it was opened from stays lit.
        switch (menu.menuArea()) {
            case Mg08MenuArea::CardList:
            case Mg08MenuArea::DeckGrid:
            case Mg08MenuArea::LeaderSlot:
                setFrameLight(menu.cardListFrame, menu.menuArea() == Mg08MenuArea::CardList);
                setFrameLight(menu.deckFrame, menu.menuArea() == Mg08MenuArea::DeckGrid);
                setFrameLight(menu.leaderFrame, menu.menuArea() == Mg08MenuArea::LeaderSlot);
                break;
            default: break;
        }
        Mg08Deck::renderItem(menu.cardListFrame);
    } else {
        // Both frames are shared with the edit screen, which may have left one of them lit.
        setFrameLight(menu.deckFrame, false);
        setFrameLight(menu.leaderFrame, false);
    }
    Mg08Deck::renderItem(menu.deckFrame);
    Mg08Deck::renderItem(menu.leaderFrame);
    for (UIItem* item : menu.items) {
        Mg08Deck::renderItem(item);
    }
    if (edit) {
        Mg08Draw::taggedTextAt(160, 1000, Mg08Deck::text(menu, kEditFooterText), kDeckWhite, kHintSize);
    }
    // Passed in both modes. The pages carry their own alpha, 0 at creation, and the select page is
    // faded in and out as its screen is built and left.
    for (UIItem* item : {static_cast<UIItem*>(menu.editPage), static_cast<UIItem*>(menu.editTitle),
                         static_cast<UIItem*>(menu.editEmblem), static_cast<UIItem*>(menu.selectPage),
                         static_cast<UIItem*>(menu.leaderLabel)}) {
        Mg08Deck::renderItem(item);
    }
    menu.drawButtonHints();
    menu.drawDeckCount();
    if (!edit) {
        Mg08Deck::renderItem(menu.selectHeader);
        Mg08Deck::renderItem(menu.selectOrnaments[0]);
        Mg08Deck::renderItem(menu.selectOrnaments[1]);
        Mg08Deck::renderItem(menu.selectExtra);
        for (UIItem_Sprite* button : menu.confirmButton) {
            Mg08Deck::renderItem(button);
        }
        // The empty frames go down before the slot items so that the cards cover them.
        menu.drawSlotFrames();
        menu.drawDeckTabs();
        for (UIItem_Mg08_Deck* slot : menu.slotItems) {
            Mg08Deck::renderItem(slot);
        }
        Mg08Deck::renderItem(menu.leaderPanel);
    } else {
        menu.drawSlotFrames();
        menu.drawFilterTabs();
        menu.drawDeckTabs();
        for (UIItem_Mg08_Deck* slot : menu.slotItems) {
            Mg08Deck::renderItem(slot);
        }
        for (UIItem_Mg08_Hand* card : menu.cardItems) {
            Mg08Deck::renderItem(card);
        }
        Mg08Deck::renderItem(menu.leaderPanel);
        Mg08Deck::renderItem(menu.detailPanel);
        // The cursor comes after slots, cards and panels, so none of them can hide it.
        Mg08Deck::renderItem(menu.cursor);
        Mg08Deck::renderItem(menu.cursorGlow);
        menu.drawScrollBar(menu.listScroll, menu.lastListIndex, 165.0f, 971.0f);
        // Rendered after the scroll bar and the cursor, so the open list covers both.
        Mg08Deck::renderItem(menu.subMenu);
    }
    // A message or question of the menu stays over its screen.
    if (KX3App* a = Mg08Deck::app(); a != nullptr) {
        drawSystemDialogs(*a);
    }
}
