// The playing cards both casino tables deal: a 16-bit id 0-51 whose suit is
// id / 13 and whose rank index is id % 13 (0 the Ace, 1-9 the Two to the
// Ten, 10-12 Jack, Queen, King), and where its face lies on the card atlas.
#pragma once

#include <cstdint>

namespace PlayingCards {

constexpr std::int32_t kDeckSize = 52;
constexpr std::int32_t kRanks = 13;
// Rank values (rank index + 1).
constexpr std::int32_t kAce = 1;
constexpr std::int32_t kTen = 10;
constexpr std::int32_t kJack = 11;
constexpr std::int32_t kKing = 13;

// The atlas "I_MG09_01": a face per cell of 268 x 418 texels, thirteen to a
// row of suits, the back in column 13 of row 0.
constexpr float kCellWidth = 268.0f;
constexpr float kCellHeight = 418.0f;
constexpr float kBackX = 13 * kCellWidth;
constexpr float kBackY = 0.0f;

inline std::int32_t suitOf(std::int32_t id) { return id / kRanks; }
inline std::int32_t rankIndexOf(std::int32_t id) { return id % kRanks; }
// Ace 1 .. King 13: the value cards are sorted and paired by.
inline std::int32_t rankValueOf(std::int32_t id) { return id % kRanks + 1; }
inline float faceX(std::int32_t id) { return static_cast<float>(id % kRanks) * kCellWidth; }
inline float faceY(std::int32_t id) { return static_cast<float>(id / kRanks) * kCellHeight; }

}  // namespace PlayingCards
