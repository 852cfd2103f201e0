// Writing WebM movies of our own: pictures (4:2:0, drawn from flat colours
// and rectangles) encoded as VP8 or VP9 with the VPx encoder, and the
// container around them (EBML header, segment information with duration,
// one video track, clusters of simple blocks) as the game's reader takes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/webm/webm_sound.h"

namespace WebmWrite {

enum class Codec { kVp8, kVp9 };

struct VideoTrack {
    Codec codec = Codec::kVp8;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Frames a second; written as the track's frame rate and used to time
    // the frames.
    std::uint32_t frameRate = 10;
    // VP9 only: 4:4:4 pictures (profile 1) instead of 4:2:0.
    bool fullChroma = false;
};

// One encoded frame at its time in milliseconds.
struct EncodedFrame {
    std::vector<std::uint8_t> data;
    std::uint64_t timeMs = 0;
    bool key = false;
};

// A 4:2:0 picture with full-resolution luma and half-resolution (rounded
// up) chroma planes, each packed at its own width; 4:4:4 with full-
// resolution chroma.
struct Picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool fullChroma = false;
    std::vector<std::uint8_t> y, u, v;
};

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0;
};

// Studio-range BT.601, the conversion the game's video shader undoes.
void colourToYuv(Colour colour, std::uint8_t& y, std::uint8_t& u, std::uint8_t& v);
Picture flatPicture(std::uint32_t width, std::uint32_t height, Colour colour, bool fullChroma = false);
// The rectangle clipped to the picture; chroma covers the rectangle's even-
// aligned cells.
void fillRect(Picture& picture, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
              Colour colour);

// Encodes the pictures (all of the track's size) one after the other at the
// track's frame rate, single-threaded so the bytes are the same every run.
// The first frame is a key frame. False with a message on a bad size or an
// encoder failure.
bool encodeFrames(const VideoTrack& track, const std::vector<Picture>& pictures, std::vector<EncodedFrame>& frames,
                  std::string* error);

// The container around the frames (in time order); a new cluster starts at
// every key frame and before a block's time would leave the cluster's
// 16-bit range. The duration is the time after the last frame.
std::vector<std::uint8_t> writeContainer(const VideoTrack& track, const std::vector<EncodedFrame>& frames);

// A movie of a picture track, a sound track or both (numbered in that
// order); blocks of both in time order, a new cluster at every key frame of
// the picture. The duration is the later of the two tracks' ends.
struct MovieTracks {
    const VideoTrack* video = nullptr;
    const std::vector<EncodedFrame>* frames = nullptr;
    const SoundTrack* soundTrack = nullptr;
    const EncodedSound* sound = nullptr;
};
std::vector<std::uint8_t> writeContainer(const MovieTracks& tracks);

// Both steps: the finished file, or empty with a message.
std::vector<std::uint8_t> writeMovie(const VideoTrack& track, const std::vector<Picture>& pictures,
                                     std::string* error);

}  // namespace WebmWrite
