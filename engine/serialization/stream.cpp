// The stream bases and the stream utilities.
#include "engine/serialization/stream.h"

#include <cstring>

#include "engine/core/engine_string.h"
#include "engine/serialization/file_stream.h"

namespace Zizuz {
namespace PSerialization {
namespace {

// Reads and writes through the virtual stream calls and keeps m_position in step, since those
// calls leave it alone. Reading a whole stream takes one of two paths. With a known size, room for
// the rest is made first and one read fills it; with kStreamSizeUnknown, chunks are gathered until
// a read returns 0 and are then joined into one block. The chunk list belongs to whoever called
// readChunks, and is freed on each way out.
constexpr std::uint32_t kChunkDataSize = 2048;

// Reads of a stream whose size is unknown collect in a list of these.
struct PReadChunk {
    PReadChunk* m_next;
    std::uint8_t m_data[kChunkDataSize];
    std::uint32_t m_count;
};
// With 8-byte pointers, 8 + 2048 + 4 gives 2060, which the pointer's alignment pads to 2064.
static_assert(sizeof(PReadChunk) == 2064, "a chunk node holds a link, 2048 data bytes and a count");

void freeChunks(PReadChunk* chunk) {
    while (chunk != nullptr) {
        // The link must be taken before the delete, because it lives in the chunk being freed.
        PReadChunk* next = chunk->m_next;
        PMemoryBase::operator delete(chunk);
        chunk = next;
    }
}

// Reads the rest of a stream of unknown size into a chunk list; false (with
// the list freed) when memory runs short.
bool readChunks(PStreamReader& stream, PReadChunk*& head, std::uint64_t& total) {
    head = nullptr;
    total = 0;
    // Points at the link to fill next: first head, then the last chunk's m_next. Appending needs
    // neither a walk nor a special case for the empty list.
    PReadChunk** tail = &head;
    for (;;) {
        auto* chunk = static_cast<PReadChunk*>(memAlignedAlloc(sizeof(PReadChunk), alignof(PReadChunk)));
        if (chunk == nullptr) {
            // Bytes already read are lost with the list, while m_position still counts them.
            freeChunks(head);
            head = nullptr;
            return false;
        }
        const std::uint64_t count = stream.read(chunk->m_data, kChunkDataSize);
        stream.m_position += count;
        // Only a count of 0 ends the loop; a short read just leaves a partly filled chunk. The
        // spare chunk was never linked, so it is freed on its own, and an empty stream yields true
        // with a null head.
        if (count == 0) {
            PMemoryBase::operator delete(chunk);
            return true;
        }
        chunk->m_next = nullptr;
        chunk->m_count = static_cast<std::uint32_t>(count);
        *tail = chunk;
        tail = &chunk->m_next;
        total += count;
    }
}

// The destination needs room for the sum of the chunk counts. Each chunk contributes m_count
// bytes, not its full size, as any of them may be partly filled.
void copyChunks(PReadChunk* head, std::uint8_t* destination) {
    for (PReadChunk* chunk = head; chunk != nullptr; chunk = chunk->m_next) {
        std::memcpy(destination, chunk->m_data, chunk->m_count);
        destination += chunk->m_count;
    }
}

// A position at or past the end gives 0 instead of wrapping the unsigned subtraction.
std::uint64_t remainingBytes(const PStreamReader& stream) {
    return stream.m_position < stream.m_streamSize ? stream.m_streamSize - stream.m_position : 0;
}

}  // namespace

PStream::PStream(const char* name) {
    if (name != nullptr) {
        PString::assign(m_fileName, name);
    }
}

PStream::~PStream() {
    PString::release(m_fileName);
}

PResult readExact(PStreamReader& stream, void* buffer, std::uint64_t n) {
    const std::uint64_t count = stream.read(buffer, n);
    // A short read still moves the position by what arrived, so after an error it matches the
    // bytes consumed.
    stream.m_position += count;
    return count == n ? ZE_RESULT_NO_ERROR : ZE_RESULT_UNKNOWN_ERROR;
}

std::uint64_t readCount(PStreamReader& stream, void* buffer, std::uint64_t n) {
    const std::uint64_t count = stream.read(buffer, n);
    stream.m_position += count;
    return count;
}

const std::uint8_t* viewExact(PStreamReader& stream, std::uint64_t n) {
    const std::uint8_t* bytes = stream.view(n);
    if (bytes != nullptr) {
        stream.m_position += n;
    }
    return bytes;
}

std::uint64_t skipCount(PStreamReader& stream, std::uint64_t n) {
    if (n == 0) {
        return 0;
    }
    const std::uint64_t skipped = stream.skip(n);
    stream.m_position += skipped;
    return skipped;
}

PResult writeExact(PStreamWriterFile& stream, const void* buffer, std::uint64_t n) {
    if (!stream.write(buffer, n)) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    stream.m_position += n;
    return ZE_RESULT_NO_ERROR;
}

PResult readAll(PStreamReader& stream, PArray<std::uint8_t>& array, bool addNul) {
    const std::uint64_t nul = addNul ? 1 : 0;
    std::uint64_t contentLength = 0;
    if (stream.m_streamSize != kStreamSizeUnknown) {
        const std::uint64_t remaining = remainingBytes(stream);
        // The count shares its word with the kNotOwned flag, so content that does not fit
        // kCountMask is refused before anything is read.
        if (remaining + nul > PArray<std::uint8_t>::kCountMask) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        // The array is only ever grown here. One that already has 100 elements takes 10 bytes
        // without a resize, and its count is cut down at the end.
        if (remaining + nul != 0 && array.count() < remaining + nul) {
            if (array.resize(static_cast<std::uint32_t>(remaining + nul)) != ZE_RESULT_NO_ERROR) {
                return ZE_RESULT_OUT_OF_MEMORY;
            }
        }
        const std::uint64_t count = remaining != 0 ? stream.read(array.m_els, remaining) : 0;
        stream.m_position += count;
        // The terminator follows what really arrived, also after a short read.
        if (addNul) {
            array.m_els[count] = 0;
        }
        contentLength = count + nul;
    } else {
        PReadChunk* chunks = nullptr;
        std::uint64_t total = 0;
        if (!readChunks(stream, chunks, total)) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        if (total + nul > PArray<std::uint8_t>::kCountMask) {
            freeChunks(chunks);
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        if (array.count() < total + nul) {
            const PResult result = array.resize(static_cast<std::uint32_t>(total + nul));
            if (result != ZE_RESULT_NO_ERROR) {
                freeChunks(chunks);
                return result;
            }
        }
        copyChunks(chunks, array.m_els);
        freeChunks(chunks);
        if (addNul) {
            array.m_els[total] = 0;
        }
        contentLength = total + nul;
    }
    const std::uint32_t capacity = array.count();
    const std::uint32_t count = contentLength < capacity ? static_cast<std::uint32_t>(contentLength) : capacity;
    // An owned array without content is reset. Otherwise only the count bits change and the
    // kNotOwned flag is carried over, so a borrowed array stays marked as borrowed.
    if (count == 0 && array.isOwned()) {
        array.reset();
    } else {
        array.m_count = (array.m_count & PArray<std::uint8_t>::kNotOwned) | count;
    }
    return ZE_RESULT_NO_ERROR;
}

std::uint8_t* readAllAlloc(PStreamReader& stream, std::uint64_t* lengthOut, bool addNul) {
    const std::uint64_t nul = addNul ? 1 : 0;
    std::uint8_t* block = nullptr;
    std::uint64_t contentLength = 0;
    if (stream.m_streamSize != kStreamSizeUnknown) {
        const std::uint64_t remaining = remainingBytes(stream);
        block = static_cast<std::uint8_t*>(memAlignedAlloc(remaining + nul, 1));
        if (block == nullptr) {
            return nullptr;
        }
        const std::uint64_t count = remaining != 0 ? stream.read(block, remaining) : 0;
        stream.m_position += count;
        if (addNul) {
            block[count] = 0;
        }
        contentLength = count + nul;
    } else {
        PReadChunk* chunks = nullptr;
        std::uint64_t total = 0;
        if (!readChunks(stream, chunks, total)) {
            return nullptr;
        }
        block = static_cast<std::uint8_t*>(memAlignedAlloc(total + nul, 1));
        if (block == nullptr) {
            freeChunks(chunks);
            return nullptr;
        }
        copyChunks(chunks, block);
        freeChunks(chunks);
        if (addNul) {
            block[total] = 0;
        }
        contentLength = total + nul;
    }
    // The length includes the added 0 byte: 10 bytes read with addNul report 11. On the null
    // returns above it is not written.
    if (lengthOut != nullptr) {
        *lengthOut = contentLength;
    }
    return block;
}

}  // namespace PSerialization
}  // namespace Zizuz
