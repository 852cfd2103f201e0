// What the card match's steps share: the pad and game actions they read,
// the sound effects of the cursor and the menus, the leaders' cell, and the
// small widget and card-list helpers.
#pragma once

#include <cstdint>

#include "game/minigames/card/minigame08.h"
#include "game/minigames/card/ui_mg08_card.h"

namespace Mg08Match {

// Pad actions (FGameApplication::isPadAction) and their modes.
constexpr std::uint32_t kInfo = 0;
constexpr std::uint32_t kCloseA = 1;
constexpr std::uint32_t kCloseB = 2;
constexpr std::uint32_t kEndTurn = 3;
constexpr std::uint32_t kQuickButton = 4;
constexpr std::uint32_t kMenuButton = 9;
constexpr std::uint32_t kUp = 12;
constexpr std::uint32_t kRight = 13;
constexpr std::uint32_t kDown = 14;
constexpr std::uint32_t kLeft = 15;
constexpr std::uint32_t kHeld = 0;
constexpr std::uint32_t kPressed = 1;
constexpr std::uint32_t kRepeat = 2;
// Game actions (KX3App::checkAction).
constexpr std::int32_t kDecide = 1000;
constexpr std::int32_t kCancel = 1001;

constexpr std::int32_t kSeDecide = 35002;
constexpr std::int32_t kSeCancel = 35003;
constexpr std::int32_t kSeRefused = 35004;
constexpr std::int32_t kSeCursor = 35005;
constexpr std::int32_t kSeQuestion = 35009;
constexpr std::int32_t kDealSound = 12314;

// Both leaders enter on cell 5 of their boards.
constexpr std::int32_t kLeaderCell = 5;

// Fades the widget (shown first when it fades in); nothing for null.
inline void fadeTo(UIItem* item, float alpha, float duration, std::int32_t curve) {
    if (item != nullptr) {
        if (alpha > 0.0f) {
            item->show();
        }
        item->fadeTo(alpha, duration, curve);
    }
}

inline void swapEntries(MiniGame08::CardList& list, std::uint32_t a, std::uint32_t b) {
    UIItem_Mg08_Card* held = list[a];
    list[a] = list[b];
    list[b] = held;
}

inline std::int32_t costOf(const UIItem_Mg08_Card* card) { return card != nullptr ? card->cost : 0; }

// What a cell or list card holds, null answering no.
inline bool isSpellCard(const UIItem_Mg08_Card* c) { return c != nullptr && c->data != nullptr && c->data->isSpell(); }
inline bool isUnitCard(const UIItem_Mg08_Card* c) { return c != nullptr && c->data != nullptr && c->data->isUnit(); }
inline bool isLeaderCard(const UIItem_Mg08_Card* c) { return c != nullptr && c->data != nullptr && c->data->isLeader(); }
inline bool hasReach(const UIItem_Mg08_Card* c) { return c != nullptr && c->data != nullptr && c->data->range == 2; }
// Free: a blank or the token (or no card).
inline bool isFree(const UIItem_Mg08_Card* c) { return c == nullptr || !c->isCard(); }

// Greys a card that cannot be chosen, or lights it again.
inline void setLit(UIItem_Mg08_Card* card, bool lit) {
    if (card != nullptr) {
        card->lit = lit ? 1 : 0;
        if (card->status != nullptr) {
            card->status->lit = card->lit;
        }
    }
}

}  // namespace Mg08Match
