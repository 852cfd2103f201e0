// Where the versus block puzzle finds its pictures in its atlas I_MG07_00
// (2048 x 2048 texels): the blocks by kind and animation frame with the
// losing board's dark row, the glow, flash and orb pieces, the HUD parts, the
// versus frame and the main menu's rows. The demo data paints the same
// places.
#pragma once

#include <cstdint>

namespace Mg07Atlas {

constexpr float kSize = 2048.0f;
// Block of kind k, frame f: (kBlockU + 70 k, kBlockV + 70 f), 70 x 70.
constexpr float kBlockU = 1074.0f;
constexpr float kBlockV = 1056.0f;
constexpr float kDarkRowV = 1546.0f;
constexpr std::int32_t kBlockFrames = 8;
// Glow of garbage, the two flash quads of a vanishing block, an orb's trail point.
constexpr float kGlow[4] = {1152.0f, 1680.0f, 1363.0f, 1891.0f};
constexpr float kFlashA[4] = {1056.0f, 1584.0f, 1126.0f, 1654.0f};
constexpr float kFlashB[4] = {1056.0f, 1672.0f, 1126.0f, 1742.0f};
constexpr float kTrail[4] = {1144.0f, 1584.0f, 1214.0f, 1654.0f};
// The gauge bar's strip (its length is cut from the left) and its frame.
constexpr float kGaugeBar[4] = {256.0f, 1156.0f, 456.0f, 1169.0f};
constexpr float kGaugeFrame[4] = {0.0f, 1100.0f, 256.0f, 1140.0f};
// Digits 0-9, 48 x 64 each from the left.
constexpr float kDigitU = 0.0f;
constexpr float kDigitV = 1184.0f;
constexpr float kDigitWidth = 48.0f;
constexpr float kDigitHeight = 64.0f;
// Banners: start, win, lose (512 x 128 each, one below the other).
constexpr float kBannerU = 0.0f;
constexpr float kBannerV = 1300.0f;
constexpr float kBannerWidth = 512.0f;
constexpr float kBannerHeight = 128.0f;
// The versus frame (drawn over the whole screen), the column guide, the dark
// overlay, the skill panel and the solo rank gauge.
constexpr float kVersusFrame[4] = {0.0f, 0.0f, 960.0f, 540.0f};
constexpr float kGuide[4] = {960.0f, 0.0f, 1030.0f, 768.0f};
constexpr float kDark[4] = {1040.0f, 8.0f, 1072.0f, 40.0f};
constexpr float kSkillPanel[4] = {1100.0f, 0.0f, 1500.0f, 200.0f};
constexpr float kRankGauge[4] = {0.0f, 1700.0f, 409.0f, 1732.0f};
// The main menu's row and cursor.
constexpr float kMenuRow[4] = {0.0f, 1944.0f, 320.0f, 2024.0f};
constexpr float kMenuCursor[4] = {320.0f, 1944.0f, 640.0f, 2024.0f};

}  // namespace Mg07Atlas
