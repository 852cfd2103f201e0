// The engine's byte sources and sinks: the stream base, the input-stream base,
// and the utilities every consumer uses to read and write through them.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "engine/core/result.h"

namespace Zizuz {
namespace PSerialization {

// Stream size of a source whose size is not known.
constexpr std::uint64_t kStreamSizeUnknown = 0xFFFFFFFFu;

class PStream : public PMemoryBase {
public:
    // Keeps an owned copy of the name (null when none is given or memory is short).
    explicit PStream(const char* name = nullptr);
    PStream(const PStream&) = delete;
    PStream& operator=(const PStream&) = delete;
    // Frees an owned name; file streams do not close their handle here, owners
    // call close first.
    virtual ~PStream();

    virtual bool close() = 0;
    virtual bool isOpen() = 0;
    virtual bool open(const char* name) = 0;
    virtual bool reopen() = 0;

    // The result of the last open; 11 until an open has run.
    std::int32_t m_result = ZE_RESULT_FILE_ACCESS_DENIED;
    // Engine string: bit 0 marks a borrowed text that the stream never frees.
    char* m_fileName = nullptr;
    // Bytes consumed, advanced by the utilities and by direct consumers of
    // read and skip (never by read and skip themselves).
    std::uint64_t m_position = 0;
    std::uint64_t m_streamSize = kStreamSizeUnknown;
};

class PStreamReader : public PStream {
public:
    explicit PStreamReader(const char* name = nullptr) : PStream(name) {}

    // Copies up to n bytes into buffer and returns how many arrived.
    virtual std::uint64_t read(void* buffer, std::uint64_t n) = 0;
    // Moves n bytes forward; returns n on success, 0 on failure.
    virtual std::uint64_t skip(std::uint64_t n) = 0;
    // The next n bytes where the stream already holds them in memory, so that
    // a consumer may use them without a copy; valid while the stream stays
    // open. Null when they are not all held (the consumer then reads them).
    // Nothing moves.
    virtual const std::uint8_t* view(std::uint64_t) { return nullptr; }
};

class PStreamWriterFile;

// read, advancing the position by what arrived; 0 when all n bytes came, else 9.
PResult readExact(PStreamReader& stream, void* buffer, std::uint64_t n);
// read, advancing the position; returns the count.
std::uint64_t readCount(PStreamReader& stream, void* buffer, std::uint64_t n);
// view, advancing the position by n when the bytes are there.
const std::uint8_t* viewExact(PStreamReader& stream, std::uint64_t n);
// skip, advancing the position by its answer; n = 0 calls nothing.
std::uint64_t skipCount(PStreamReader& stream, std::uint64_t n);
// write; 9 when it fails, else the position moves by n and 0.
PResult writeExact(PStreamWriterFile& stream, const void* buffer, std::uint64_t n);
// Reads the rest of the stream into the byte array, followed by a 0 byte when
// addNul; the array's count becomes the content length. 13 when memory is short.
PResult readAll(PStreamReader& stream, PArray<std::uint8_t>& array, bool addNul);
// Reads the rest of the stream into a new engine-heap block that the caller
// frees with PMemoryBase::operator delete; lengthOut (optional) receives the
// content length. Null when memory is short.
std::uint8_t* readAllAlloc(PStreamReader& stream, std::uint64_t* lengthOut, bool addNul);

}  // namespace PSerialization
}  // namespace Zizuz
