// The pictures of the demo's people the menus and windows show: a face
// (head and shoulders over a round backdrop) and a stand image (the whole
// figure, front on), painted from the person's look, so two people differ
// in shape (face, hair, build, dress) and not only in colour; and their
// image code and asset names as the game builds them from the model name.
#pragma once

#include <cstdint>
#include <string>

#include "tools/demo/demo_images.h"
#include "tools/demo/demo_looks.h"

namespace DemoTool {

constexpr std::uint32_t kFacePictureSize = 256;
constexpr std::uint32_t kStandPictureSize = 2048;
// The share of the sheet's side the figure spans, and the columns the camp
// menu's member row shows of a stand image: the narrow strip (680 texels)
// and the wide one (752), both about the middle, from row 96 down; the band
// of each side that only the wide strip shows.
constexpr float kStandFigureShare = 0.62f;
constexpr std::uint32_t kStandNarrowStrip[2] = {684, 1364};
constexpr std::uint32_t kStandWideStrip[2] = {648, 1400};
constexpr std::uint32_t kStandWideBand = 36;
constexpr std::uint32_t kStandStripTop = 96;
// Rows of the marks in those two bands (low, behind the menu's help bar).
constexpr std::uint32_t kStandMarkRows[2] = {1500, 1700};

// A face of size x size pixels, clear around its backdrop.
Picture facePicture(const DemoLook& look, std::uint32_t size = kFacePictureSize);
// The whole figure, kStandPictureSize square, clear around it.
Picture standPicture(const DemoLook& look);
// The face shown for a character that has none ("I_FC_C999"): a grey
// silhouette.
Picture unknownFacePicture(std::uint32_t size = kFacePictureSize);

// The short image code the game builds from a model name: "C", "M", "OE",
// "N" or "R" for a name holding "C_CHR", "C_MON", "O_E", "C_NPC" or "C_ROB"
// (else nothing), then up to three characters from the first digit on, cut
// at the last '_' ("chr001" gives "001", "C_CHR012_01" gives "C012").
std::string demoImageCode(const std::string& model);
// The face's and the stand image's asset names: "I_FC_" and "I_ST_" with the code.
std::string demoFaceImageName(const std::string& model);
std::string demoStandImageName(const std::string& model);
constexpr const char* kDemoUnknownFaceImage = "I_FC_C999";

}  // namespace DemoTool
