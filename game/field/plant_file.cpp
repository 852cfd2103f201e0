// Reading plant placement images.
#include "game/field/plant_file.h"

#include <cstring>
#include <new>

#include "framework/core/text_helpers.h"

namespace PlantFile {

namespace {

std::uint32_t readU32(const std::uint8_t* bytes) {
    // Built byte by byte, so neither the alignment of the data nor the byte order of the machine
    // matters: 78 56 34 12 reads as 0x12345678.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

float readF32(const std::uint8_t* bytes) {
    const std::uint32_t bits = readU32(bytes);
    float value;
    // Copying the bits keeps the float exactly as stored, without a pointer cast that would break
    // the aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void readHeader(const std::uint8_t* bytes, PlantHeader& header) {
    std::memcpy(header.name, bytes, sizeof header.name);
    std::memcpy(header.asset, bytes + 32, sizeof header.asset);
    // Names fill their 32 bytes at most; the last one ends them.
    header.name[sizeof header.name - 1] = '\0';
    header.asset[sizeof header.asset - 1] = '\0';
    header.flags = readU32(bytes + 64);
    header.fadeStart = readF32(bytes + 68);
    header.fadeEnd = readF32(bytes + 72);
    header.transformCount = readU32(bytes + 76);
}

// Every count is checked against the image before anything is allocated:
// 8 + the sum of (80 + 64 n) must not pass its size, counted in 64 bits.
bool countsFit(const std::uint8_t* data, std::size_t size, std::uint32_t records) {
    std::uint64_t offset = kPreambleSize;
    for (std::uint32_t n = 0; n < records; ++n) {
        // The whole header must fit before its transform count, at byte 76, may be read.
        if (offset + sizeof(PlantHeader) > size) {
            return false;
        }
        const std::uint64_t transforms = readU32(data + offset + 76);
        // One record with one transform needs 8 + 80 + 64 = 152 bytes; with two it needs 216 and
        // fails in a 152-byte image. Each record takes at least 80 bytes, so a huge record count
        // ends the loop early.
        offset += sizeof(PlantHeader) + transforms * kTransformSize;
        if (offset > size) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::int32_t readImage(const std::uint8_t* data, std::size_t size, Zizuz::PArray<PlantRecord>& out) {
    // A record has no destructor that frees its transforms, so they must go before the array is
    // emptied.
    freeTransforms(out);
    out.reset();
    if (data == nullptr || size < kPreambleSize) {
        frameworkLog(1, "plant file: %zu bytes hold no record count\n", size);
        return 9;
    }
    const std::uint32_t records = readU32(data + 4);
    // The loop below reads without further bounds checks and depends on this test.
    if (!countsFit(data, size, records)) {
        frameworkLog(1, "plant file: %u records run past the %zu bytes of the file\n", records, size);
        return 9;
    }
    if (records == 0) {
        return 0;
    }
    if (out.resize(records) != Zizuz::ZE_RESULT_NO_ERROR) {
        return 13;
    }
    std::size_t offset = kPreambleSize;
    for (std::uint32_t n = 0; n < records; ++n) {
        PlantRecord& record = out[n];
        record = PlantRecord();
        readHeader(data + offset, record.header);
        offset += sizeof(PlantHeader);
        const std::uint32_t count = record.header.transformCount;
        if (count != 0) {
            // The count is widened before multiplying; in 32 bits, 0x10000000 * 16 would wrap to
            // 0.
            record.transforms = new (std::nothrow) float[std::size_t{count} * 16];
            if (record.transforms == nullptr) {
                // Transforms already read for earlier records are freed here, before their
                // pointers are lost.
                freeTransforms(out);
                out.reset();
                return 13;
            }
            for (std::size_t k = 0; k < std::size_t{count} * 16; ++k) {
                record.transforms[k] = readF32(data + offset + k * 4);
            }
            offset += std::size_t{count} * kTransformSize;
        }
    }
    return 0;
}

void freeTransforms(Zizuz::PArray<PlantRecord>& records) {
    for (PlantRecord& record : records) {
        delete[] record.transforms;
        // Nulling the pointer makes a repeated call harmless.
        record.transforms = nullptr;
    }
}

}  // namespace PlantFile
