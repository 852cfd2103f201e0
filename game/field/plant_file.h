// The plant placement file: one record per plant model, each with the
// transforms it is drawn at. Little-endian: 4 bytes not read, a 32-bit
// record count, then the records, each an 80-byte header (name, asset name,
// flags, fade start and end, transform count) and 64 bytes per transform
// (16 floats, row by row).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"

class ObjectWork;

namespace Zizuz::PGeometry {
class PMeshSegment;
}

struct PlantHeader {
    static constexpr std::uint32_t kHidden = 0x10000000;
    static constexpr std::uint32_t kSkippable = 0x10000;
    char name[32];
    char asset[32];
    std::uint32_t flags;
    float fadeStart;
    float fadeEnd;
    std::uint32_t transformCount;
};
static_assert(sizeof(PlantHeader) == 80, "the header is the file's 80 bytes");

struct PlantRecord {
    PlantHeader header = {};
    // 16 floats per transform, row by row; owned until the instance data is written.
    float* transforms = nullptr;
    ObjectWork* object = nullptr;
    // Its data block: one buffered copy, one element per transform; owned.
    Zizuz::PGeometry::PMeshSegment* stream = nullptr;
    std::uint8_t isPlantObject = 0;
};

namespace PlantFile {
constexpr std::uint32_t kPreambleSize = 8;
constexpr std::uint32_t kTransformSize = 64;

// The records of a file image into out (emptied first). 0, 9 when the image
// is cut or its counts run past its end (with a line), 13 when memory runs
// short; out is empty after a failure.
std::int32_t readImage(const std::uint8_t* data, std::size_t size, Zizuz::PArray<PlantRecord>& out);
// Frees every record's transforms (their objects and streams are the caller's).
void freeTransforms(Zizuz::PArray<PlantRecord>& records);
}  // namespace PlantFile
