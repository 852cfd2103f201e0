// The widget library's test sheets: a digit strip of ten cells (and the
// narrow variant of five cells in two rows), a nine-cell frame and a gauge
// image. Flat colours, each cell and piece framed by a 1-texel border, so a
// picture shows where a cell was cut, stretched or squeezed.
#pragma once

#include <cstdint>

#include "tools/demo/demo_images.h"

namespace DemoTool {

constexpr std::uint32_t kDigitCellWidth = 16;
constexpr std::uint32_t kDigitCellHeight = 24;
constexpr std::uint32_t kDigitBorder = 0xFF202020u;
// The flat colour of digit d.
std::uint32_t digitColour(std::uint32_t d);
// Ten cells in a row, or five cells in two rows.
Picture digitStripPicture(bool twoRows);

// 48 x 48: corners 16 x 16, edges and a 16 x 16 centre.
constexpr std::uint32_t kFrameCell = 16;
constexpr std::uint32_t kFrameCorner = 0xFFE0B040u;
constexpr std::uint32_t kFrameEdge = 0xFF4080E0u;
constexpr std::uint32_t kFrameCentre = 0xFF203060u;
Picture framePicture();

// 64 x 32: the background in the top 16 rows, the fill below.
constexpr std::uint32_t kGaugeWidth = 64;
constexpr std::uint32_t kGaugeBackground = 0xFF404040u;
constexpr std::uint32_t kGaugeFill = 0xFF40C060u;
Picture gaugePicture();

}  // namespace DemoTool
