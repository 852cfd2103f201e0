// What the shop's files share: its sounds, its confirm and cancel actions
// and the list's disabled flag.
#pragma once

#include <cstdint>

namespace ShopUi {

constexpr std::uint16_t kSeDecide = 35002;
constexpr std::uint16_t kSeCancel = 35003;
constexpr std::uint16_t kSeRefused = 35004;
constexpr std::uint16_t kSeCursor = 35005;
constexpr std::uint16_t kSeSwitch = 35006;
constexpr std::uint16_t kSeTab = 35014;
constexpr std::uint16_t kSeDone = 35048;
// Texts more than one page shows.
constexpr std::int32_t kNoMoney = 359;
constexpr std::int32_t kShardelShort = 363;
constexpr std::int32_t kBoughtAlready = 372;
constexpr std::int32_t kDecide = 1000;
constexpr std::int32_t kCancel = 1001;
constexpr float kCursorTime = 0.075f;
constexpr std::uint32_t kListDisabled = 0x800;
constexpr std::uint8_t kIngredient = 210;

}  // namespace ShopUi
