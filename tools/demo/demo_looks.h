// How each of the demo's people looks: the colours of skin, hair, eyes and
// clothes, the hair's cut, the face's shape and the build, shared by the
// figure the field draws (tools/demo/demo_figures.h) and the pictures of the
// face and the whole figure the menus show (tools/demo/demo_portraits.h), so
// that a character is the same person in both. Colours are 0xAARRGGBB.
#pragma once

#include <cstdint>

namespace DemoTool {

enum class HairCut : std::uint8_t { kShort, kLong, kPonytail, kBald };
enum class FaceShape : std::uint8_t { kRound, kOval, kSquare };
// The figure's proportions: the party's hero, a stocky worker, a tall elder.
enum class FigureBuild : std::uint8_t { kStandard, kStocky, kTall };

struct DemoLook {
    std::uint32_t skin;
    std::uint32_t hair;
    std::uint32_t eyes;
    std::uint32_t tunic;     // the upper body's clothes
    std::uint32_t trousers;  // legs (or a dress's skirt)
    std::uint32_t boots;
    std::uint32_t trim;      // belt, collar and cuffs
    HairCut cut;
    FaceShape face;
    FigureBuild build;
    bool skirt;  // a dress down to the knees over the legs
};

}  // namespace DemoTool
