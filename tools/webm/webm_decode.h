// The pictures of a WebM movie as the VPx reference decoder gives them: the
// frames of its picture track decoded one after the other, each as its Y, U
// and V planes (4:2:0, chroma rounded up) packed at their own widths, for
// the tests that hold the game's decoder against them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace WebmDecode {

// Appends the planes of every frame; false with a message when the file has
// no VP8 or VP9 picture track, a frame does not decode or is not 4:2:0.
bool decodePictures(const std::vector<std::uint8_t>& file, std::vector<std::uint8_t>& planes, std::string* error);

}  // namespace WebmDecode
