// Where each piece of the log window sits on its sheets: the log image
// "I_LOG" (1024 x 1024) and the system sheets "I_WINDOW1" and "I_WINDOW4".
// Texel rectangles as left, top, width, height. The demo paints its "I_LOG"
// from the same table.
#pragma once

#include <cstdint>

namespace MsgLogArt {

struct Rect {
    std::uint32_t left, top, width, height;
};

constexpr const char* kLogImage = "I_LOG";
constexpr const char* kLogPackage = "I_SYSTEM";
constexpr std::uint32_t kLogImageSize = 1024;

// "I_LOG".
// The bands are narrow vertical strips stretched across the screen.
constexpr Rect kTopBand = {0, 0, 16, 200};
constexpr Rect kBottomBand = {16, 0, 16, 200};
// The tab bar: a three-slice row 48 texels high, 32-texel caps.
constexpr Rect kTabBar = {32, 208, 80, 48};
constexpr std::uint32_t kTabBarCap = 32;
constexpr std::uint32_t kTabBarMiddle = 16;
constexpr Rect kTabLabels[2] = {{0, 256, 192, 72}, {192, 256, 192, 72}};
constexpr Rect kTabMarker = {384, 256, 192, 72};
// Nine-slice boxes: 32-texel corners, 32-texel middles.
constexpr Rect kListBox = {0, 336, 96, 96};
constexpr Rect kHighlight = {96, 336, 96, 96};
constexpr std::uint32_t kBoxCorner = 32;
constexpr std::uint32_t kBoxMiddle = 32;
// The voice icons: message tab (60 x 44) and active-voice tab (92 x 44),
// each with its playing variant.
constexpr Rect kVoiceIcon = {0, 440, 60, 44};
constexpr Rect kVoiceIconPlaying = {64, 440, 60, 44};
constexpr Rect kLineVoiceIcon = {128, 440, 92, 44};
constexpr Rect kLineVoiceIconPlaying = {224, 440, 92, 44};
// The separator between messages, stretched to 1212 x 4.
constexpr Rect kSeparator = {0, 488, 256, 4};
// The active-voice rows: the face's plate and the frame around the face.
constexpr Rect kPlate = {320, 440, 92, 140};
constexpr Rect kFaceFrame = {416, 440, 160, 160};
// The group decoration left of the active-voice rows, stretched to 1212
// wide: opening, connecting and closing pieces.
constexpr Rect kGroupOpen = {0, 608, 256, 16};
constexpr Rect kGroupLink = {0, 632, 256, 24};
constexpr Rect kGroupClose = {0, 664, 256, 16};

// "I_WINDOW4": the header's five segments (texel rows 2 to 162), the title
// emblem and caption.
constexpr std::uint32_t kHeaderSegments = 5;
constexpr float kHeaderSrcX[kHeaderSegments] = {2, 322, 620, 880, 1300};
constexpr float kHeaderSrcWidth[kHeaderSegments] = {320, 298, 260, 400, 620};
constexpr float kHeaderWidth[kHeaderSegments] = {320, 256, 260, 464, 620};
constexpr float kHeaderSrcY = 2;
constexpr float kHeaderSrcHeight = 160;
constexpr Rect kTitleEmblem = {0, 240, 184, 152};
constexpr Rect kTitleCaption = {184, 240, 480, 64};

// "I_WINDOW1": the pointer and the scroll bar's track and thumb columns
// (24 texels wide: a 24-texel cap, a 32-texel middle, a 24-texel cap).
constexpr Rect kPointer = {0, 384, 96, 64};
constexpr std::uint32_t kScrollTrackX = 96;
constexpr std::uint32_t kScrollThumbX = 120;
constexpr std::uint32_t kScrollTop = 392;

}  // namespace MsgLogArt
