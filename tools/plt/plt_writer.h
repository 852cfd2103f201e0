// The plant placement file's writer: records from a small text source, then
// the little-endian file field by field, with damage on request.
//
// Source, one item a line ('#' starts a comment):
//   plant NAME ASSET FLAGS FADE_START FADE_END   a record (FLAGS decimal or 0x hex)
//   t M00 M01 ... M33                            a transform of the last record, row by row
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace PltTool {

struct Plant {
    std::string name;
    std::string asset;
    std::uint32_t flags = 0;
    float fadeStart = 0.0f;
    float fadeEnd = 0.0f;
    std::vector<std::array<float, 16>> transforms;
};

struct Damage {
    // Cut the file after this many bytes (-1: whole).
    long long cutAt = -1;
    // The record count names one record more than the file holds.
    bool countPastRecords = false;
    // The last record's transform count runs past the file's end.
    bool transformsPastEnd = false;
};

bool parseSource(const std::string& text, std::vector<Plant>& out, std::string* error);
std::string writeFile(const std::vector<Plant>& plants, const Damage& damage = {});

}  // namespace PltTool
