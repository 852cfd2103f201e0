#include "tools/demo/demo_treasure_box.h"

#include "tools/demo/demo_hinged_model.h"

namespace DemoTool {
namespace {

constexpr std::uint32_t kTextureSide = 4;
// The texture's two halves, sampled at their middles.
constexpr float kOutside[2] = {0.25f, 0.5f};
constexpr float kInside[2] = {0.75f, 0.5f};

constexpr float kLidHalf = (1.0f - kDemoBoxBodyHeight) * 0.5f;
constexpr float kUp = kDemoBoxLidRadians;
// The body shows the inside on its top face (+y), once the lid is up.
constexpr HingedPart kParts[] = {
    {"box", {0.0f, kDemoBoxBodyHeight * 0.5f, 0.0f}, {0.5f, kDemoBoxBodyHeight * 0.5f, 0.5f},
     {kInside[0], kInside[1]}, {kOutside[0], kOutside[1]}, false},
    {"lid_board", {0.0f, kDemoBoxBodyHeight + kLidHalf, 0.0f}, {0.5f, kLidHalf, 0.5f},
     {kOutside[0], kOutside[1]}, {kOutside[0], kOutside[1]}, true},
};
// The first clip is the one the map starts its objects on (after an event
// too): the lid shut. "open" swings it up (the lid's near edge, -z, rises
// with the angle about x); "open_c", which the map plays for a box opened
// before, holds it up.
constexpr HingeTurn kLidTurns[] = {
    {kDemoBoxShutClip, 0.0f, 0.0f, 1.0f},
    {kDemoBoxOpenClip, 0.0f, kUp, kDemoBoxOpenSeconds},
    {kDemoBoxOpenedClip, kUp, kUp, 1.0f},
};
// Along the body's top back edge (+z).
constexpr HingedModel kBox = {kDemoBoxLidNode, {0.0f, kDemoBoxBodyHeight, 0.5f}, {1.0f, 0.0f, 0.0f}, kParts, kLidTurns};

}  // namespace

Picture treasureBoxPicture() {
    Picture picture(kTextureSide, kTextureSide);
    for (std::uint32_t y = 0; y < kTextureSide; ++y) {
        for (std::uint32_t x = 0; x < kTextureSide; ++x) {
            const std::uint8_t* colour = x < kTextureSide / 2 ? kDemoBoxOutsideColour : kDemoBoxInsideColour;
            std::uint8_t* texel = picture.at(x, y);
            texel[0] = colour[0];
            texel[1] = colour[1];
            texel[2] = colour[2];
            texel[3] = 255;
        }
    }
    return picture;
}

Bytes treasureBoxCluster() { return hingedModelCluster(kBox, treasureBoxPicture()); }

}  // namespace DemoTool
