// Cards by rank and suit, and a shoe stacked in a chosen order, for the
// casino rules' tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "game/minigames/casino/playing_cards.h"

namespace CasinoTest {

constexpr std::int16_t kAce = 1;
constexpr std::int16_t kJack = 11;
constexpr std::int16_t kQueen = 12;
constexpr std::int16_t kKing = 13;

// Rank value 1 (Ace) .. 13 (King) of suit 0-3.
inline std::int16_t card(std::int32_t rank, std::int32_t suit = 0) {
    return static_cast<std::int16_t>(suit * PlayingCards::kRanks + rank - 1);
}

// The 52 ids with the given ones first, the rest in id order.
inline std::vector<std::int16_t> stackedOrder(std::initializer_list<std::int16_t> top) {
    std::vector<std::int16_t> order(top);
    for (std::int16_t id = 0; id < PlayingCards::kDeckSize; ++id) {
        if (std::find(order.begin(), order.end(), id) == order.end()) {
            order.push_back(id);
        }
    }
    return order;
}

}  // namespace CasinoTest
