// The walkable map's treasure box, an asset of its own drawn with the map's
// material: a body whose top face, the inside, shows once the lid is up,
// and a lid hinged on "lid" along the body's top back edge (+z): its first
// clip holds it shut, "open" swings it up and back (the field plays it when
// the box opens), "open_c" holds it up (a box opened before); outside and
// inside each a flat colour of the box's texture.
#pragma once

#include <cstdint>

#include "tools/demo/demo_images.h"

namespace DemoTool {

constexpr const char* kDemoBoxAsset = "O_S00BOX01";
constexpr const char* kDemoBoxLidNode = "lid";
constexpr const char* kDemoBoxShutClip = "wait";
constexpr const char* kDemoBoxOpenClip = "open";
constexpr const char* kDemoBoxOpenedClip = "open_c";
// Red, green, blue.
constexpr std::uint8_t kDemoBoxOutsideColour[3] = {50, 140, 180};
constexpr std::uint8_t kDemoBoxInsideColour[3] = {230, 50, 240};
// In the asset's own units (the map scales it): the body from the ground
// to kDemoBoxBodyHeight, the lid on it up to 1, both 1 across and deep;
// "open" turns the lid kDemoBoxLidRadians about the hinge (x) over
// kDemoBoxOpenSeconds and holds it there.
constexpr float kDemoBoxBodyHeight = 0.7f;
constexpr float kDemoBoxLidRadians = 1.9198622f;  // 110 degrees
constexpr float kDemoBoxOpenSeconds = 0.5f;

// The box's texture: the outside colour in its left half, the inside's in
// its right half.
Picture treasureBoxPicture();

// The cluster file of the box; empty on failure.
Bytes treasureBoxCluster();

}  // namespace DemoTool
