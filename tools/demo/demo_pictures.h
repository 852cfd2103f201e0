// The pictures of the demo data: the save icons and logo, the system images
// the start-up registers and the box's texture. Small, made from integers
// only, so every run gives the same pixels.
#pragma once

#include <string>

#include "tools/demo/demo_images.h"

namespace DemoTool {

constexpr std::uint32_t kSaveIconWidth = 160;
constexpr std::uint32_t kSaveIconHeight = 90;

// Save icon n (0 empty slot, 1 system, 2 clear, 3 auto, 4 backup): a frame
// around a band of the icon's colour.
Picture saveIconPicture(std::uint32_t n);
Picture saveLogoPicture();

// The picture of a system image by its asset name ("I_WHITE", "I_WINDOW1",
// the blob shadow "I_R_SHADOW", the icon sheet "I_ICONS"), or an empty picture for a name the demo does
// not draw.
Picture systemImagePicture(const std::string& name);
// "I_SCRADJ", the display adjustment's guide picture, one texel a pixel of
// the screen: a grey ramp from left to right under a white grid, 4 texels wide every 120.
constexpr std::uint32_t kScreenAdjustWidth = 1920;
constexpr std::uint32_t kScreenAdjustHeight = 1080;
Picture screenAdjustPicture();

// The window images "I_WINDOW1" to "I_WINDOW8" and the headset's band strip
// "I_WINDOW8B": flat colours cut into frame cells of 3 x 3 squares of 48
// texels, each cell ringed by a 1-texel border darker than any text; a frame
// stretches its middle squares, so no border runs between them. What the
// windows cut from elsewhere (the cursor bars, arrow, scroll bar, name
// plates, bubbles and buttons) are pieces of their own, each ringed alike
// at its outer edge only; the bubble's ornament in "I_WINDOW1" is clear.
// An empty picture for other names.
// "I_WINDOW1" is 1024 x 512, "I_WINDOW3" 2048 x 1024, "I_WINDOW8B" 2048 x 512,
// the others 256 x 256.
Picture windowImagePicture(const std::string& name);
// The party chatter's pieces of "I_WINDOW3", each ringed by its border: the
// frame behind the text, the text band (pale, under dark text) and the
// voice mark.
constexpr std::uint32_t kWindow3Border = 0xFF907050u;
constexpr std::uint32_t kChatterFrameFill = 0xE8281C14u;
constexpr std::uint32_t kChatterBandFill = 0xF0E8DCC0u;
constexpr std::uint32_t kChatterMarkFill = 0xFF50A0E0u;

// The shared box's texture: a wooden crate's side, boards of a light
// wood (A) in a frame of a darker one (B) three texels wide, dark seams
// between the boards and a brace of a middle wood from the lower left
// corner to the upper right one (seven texels wide, dark edged), so that
// a face shown mirrored swaps the brace's corners for the boards' ones.
constexpr std::uint32_t kBoxTextureSize = 32;
constexpr std::uint32_t kBoxColourA = 0xFFC8944Eu;
constexpr std::uint32_t kBoxColourB = 0xFF7A5028u;
constexpr std::uint32_t kBoxBraceColour = 0xFFA8763Cu;
Picture boxTexturePicture();

// The walkable map's door: boards of one brown in a darker frame 3 texels
// wide, neither the ground's nor the walls' colours, so that where it
// stands between the camera and the player it shows as the door it is.
constexpr std::uint32_t kDoorColour = 0xFF8A5A32u;
constexpr std::uint32_t kDoorFrameColour = 0xFF4A3018u;
Picture doorTexturePicture();

// The walkable map's walls: courses of warm grey stone blocks, 256 x 32
// texels along a wall's length, the blocks in kWallColour (a little lighter
// or darker each) between darker joints.
constexpr std::uint32_t kWallColour = 0xFF8C8478u;
constexpr std::uint32_t kWallJointColour = 0xFF5A544Cu;
Picture wallTexturePicture();

}  // namespace DemoTool
