// The one buffer a generated floor's map text is written into; the field
// reads it in place of a map file.
#pragma once

#include <cstdint>

struct MazeTextBuffer {
    static constexpr std::uint64_t kCapacity = 0x48000;

    MazeTextBuffer() = default;
    MazeTextBuffer(const MazeTextBuffer&) = delete;
    MazeTextBuffer& operator=(const MazeTextBuffer&) = delete;
    ~MazeTextBuffer() { release(); }

    // An empty text of the full capacity; everything 0 when memory runs short.
    void create();
    void release();

    char* text = nullptr;
    // Characters written, without the terminating zero.
    std::uint64_t length = 0;
    std::uint64_t capacity = 0;
};
