// File readers and writers over the platform's files.
#include "engine/serialization/file_stream.h"

#include <cstring>

#include "engine/core/engine_string.h"
#include "engine/core/memory_base.h"
#include "engine/serialization/utf8_text.h"

namespace Zizuz {
namespace PSerialization {
namespace {

// Largest request handed to the platform in one call.
constexpr std::uint64_t kFileChunkSize = 0x80000000u;

// UTF-16 back to UTF-8 for the platform, which takes UTF-8 names; surrogate
// pairs come out of utf8ToUtf16 well formed.
void utf16ToUtf8(const char16_t* source, char* out) {
    while (*source != u'\0') {
        std::uint32_t codePoint = *source++;
        // The unit after a lead surrogate can be looked at without a length check, because at
        // worst it is the terminator, which fails the range test.
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF && *source >= 0xDC00 && *source <= 0xDFFF) {
            // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (*source++ - 0xDC00);
        }
        // The size of the code point picks the number of bytes: 0xE9 takes the two-byte branch and
        // becomes C3 A9.
        if (codePoint < 0x80) {
            *out++ = static_cast<char>(codePoint);
        } else if (codePoint < 0x800) {
            *out++ = static_cast<char>(0xC0 | (codePoint >> 6));
            *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
        } else if (codePoint < 0x10000) {
            *out++ = static_cast<char>(0xE0 | (codePoint >> 12));
            *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | (codePoint >> 18));
            *out++ = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
        }
    }
    *out = '\0';
}

// Does nothing on a closed part and marks the handle invalid afterwards, so an explicit close
// followed by the destructor closes the file once.
void closeHandle(PStreamFilePart& file, bool endFileHere) {
    if (file.m_handle == Platform::kInvalidFileHandle) {
        return;
    }
    // Must come before the close, while the handle still has its write position. A file of 100
    // bytes with that position at 40 ends up 40 bytes long.
    if (endFileHere) {
        Platform::truncateFile(file.m_handle);
    }
    Platform::closeFile(file.m_handle);
    file.m_handle = Platform::kInvalidFileHandle;
}

}  // namespace

// Overwrites the handle without closing the one before it, so the open methods call closeHandle
// first. The size fields are written only when a size was obtained. A null name returns before the
// part is touched.
PResult openFileHandle(PStreamFilePart& file, const char* name, bool forReading) {
    if (name == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    // The name goes through UTF-16, as the system's file names are kept, so
    // an invalid sequence cuts it where the conversion stops.
    const std::uint64_t length = std::strlen(name);
    // UTF-16 never needs more units than UTF-8 has bytes, so length + 1 units hold the name and
    // its terminator. Four bytes per unit are more than enough for the way back, where one unit
    // gives at most three bytes and a pair gives four.
    const std::uint64_t units = length + 1;
    auto* wide = static_cast<char16_t*>(memAlignedAlloc(units * sizeof(char16_t), alignof(char16_t)));
    auto* narrow = static_cast<char*>(memAlignedAlloc(units * 4, 1));
    if (wide == nullptr || narrow == nullptr) {
        // One of the two allocations may have succeeded, so both pointers are handed back.
        PMemoryBase::operator delete(wide);
        PMemoryBase::operator delete(narrow);
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    utf8ToUtf16(name, wide, wide + units);
    utf16ToUtf8(wide, narrow);
    PMemoryBase::operator delete(wide);

    PResult result = ZE_RESULT_NO_ERROR;
    Platform::FileHandle handle = Platform::kInvalidFileHandle;
    if (forReading) {
        if (Platform::openFileForReading(narrow, &handle) != Platform::FileStatus::Ok) {
            result = ZE_RESULT_FILE_NOT_FOUND;
        } else {
            std::uint64_t size = 0;
            // Failing to get a size doesn't fail the open: the file stays readable, its size
            // counts as unknown, and streamCanHold then lets every count through.
            if (Platform::getFileSize(handle, &size)) {
                file.m_fileSize = size;
                file.m_sizeKnown = true;
            }
        }
    } else {
        const Platform::FileStatus status = Platform::openFileForWriting(narrow, &handle);
        if (status != Platform::FileStatus::Ok) {
            handle = Platform::kInvalidFileHandle;
            Platform::FileHandle probe = Platform::kInvalidFileHandle;
            // A second open, for reading, tells the two failures apart: if it works, the file
            // exists and only writing is refused. The probe handle is closed at once, and the part
            // gets the invalid handle.
            if (Platform::openFileForReading(narrow, &probe) == Platform::FileStatus::Ok) {
                Platform::closeFile(probe);
                result = ZE_RESULT_FILE_WRITE_PROTECTED;
            } else {
                result = ZE_RESULT_FILE_NOT_FOUND;
            }
        }
    }
    PMemoryBase::operator delete(narrow);
    file.m_handle = handle;
    return result;
}

bool rewind(PStreamFilePart& file) {
    return file.m_handle != Platform::kInvalidFileHandle &&
           Platform::seekFile(file.m_handle, 0, Platform::SeekOrigin::Begin, nullptr);
}

PStreamReaderFile::PStreamReaderFile() = default;

PStreamReaderFile::PStreamReaderFile(const char* name) : PStreamReader(name) {
    if (name != nullptr) {
        openFileHandle(m_file, name, true);
    }
    m_streamSize = m_file.m_sizeKnown ? m_file.m_fileSize : kStreamSizeUnknown;
}

PStreamReaderFile::~PStreamReaderFile() {
    closeHandle(m_file, false);
}

bool PStreamReaderFile::close() {
    closeHandle(m_file, false);
    return true;
}

bool PStreamReaderFile::isOpen() {
    return m_file.m_handle != Platform::kInvalidFileHandle;
}

bool PStreamReaderFile::open(const char* name) {
    closeHandle(m_file, false);
    // openFileHandle leaves these fields alone when it gets no size, so without the reset the
    // previous file's size would be taken for the new one's.
    m_file.m_sizeKnown = false;
    m_file.m_fileSize = 0;
    m_result = openFileHandle(m_file, name, true);
    PString::assign(m_fileName, name);
    m_streamSize = m_file.m_sizeKnown ? m_file.m_fileSize : kStreamSizeUnknown;
    m_position = 0;
    return m_result == ZE_RESULT_NO_ERROR;
}

bool PStreamReaderFile::reopen() {
    // close returns true even when nothing was open, so the outcome rests on opening the
    // remembered name again.
    if (!close() || !open(PString::textOf(m_fileName))) {
        return false;
    }
    m_position = 0;
    return true;
}

// Returns the number of bytes actually read, which is less than n at the end of the file or on an
// error, and 0 when closed.
std::uint64_t PStreamReaderFile::read(void* buffer, std::uint64_t n) {
    if (m_file.m_handle == Platform::kInvalidFileHandle) {
        return 0;
    }
    auto* cursor = static_cast<std::uint8_t*>(buffer);
    std::uint64_t total = 0;
    while (total < n) {
        // The platform call takes a 32-bit count, so large requests are split: 5 GiB goes out as
        // 2, 2 and 1 GiB.
        const std::uint64_t chunk = n - total < kFileChunkSize ? n - total : kFileChunkSize;
        std::uint32_t got = 0;
        const bool ok = Platform::readFile(m_file.m_handle, cursor + total, static_cast<std::uint32_t>(chunk), &got);
        // Added before the test, so the bytes of a last, short chunk still count.
        total += got;
        if (!ok || got < chunk) {
            break;
        }
    }
    return total;
}

std::uint64_t PStreamReaderFile::skip(std::uint64_t n) {
    // The seek takes a signed offset; a larger n would turn negative in the cast and move
    // backwards.
    if (n == 0 || n > 0x7FFFFFFFFFFFFFFFu || m_file.m_handle == Platform::kInvalidFileHandle) {
        return 0;
    }
    return Platform::seekFile(m_file.m_handle, static_cast<std::int64_t>(n), Platform::SeekOrigin::Current, nullptr)
               ? n
               : 0;
}

PStreamWriterFile::PStreamWriterFile() = default;

PStreamWriterFile::PStreamWriterFile(const char* name) : PStream(name) {
    if (name != nullptr) {
        openFileHandle(m_file, name, false);
    }
    m_position = 0;
}

PStreamWriterFile::~PStreamWriterFile() {
    closeHandle(m_file, true);
}

bool PStreamWriterFile::close() {
    closeHandle(m_file, true);
    return true;
}

bool PStreamWriterFile::isOpen() {
    return m_file.m_handle != Platform::kInvalidFileHandle;
}

bool PStreamWriterFile::open(const char* name) {
    // The file open until now is ended at its write position before the new one replaces it.
    closeHandle(m_file, true);
    m_result = openFileHandle(m_file, name, false);
    PString::assign(m_fileName, name);
    return m_result == ZE_RESULT_NO_ERROR;
}

bool PStreamWriterFile::reopen() {
    if (!close() || !open(PString::textOf(m_fileName))) {
        return false;
    }
    m_position = 0;
    return true;
}

// Succeeds only if all n bytes were written. After a failure, the chunks before it are already in
// the file, and the caller isn't told how many; n = 0 succeeds without a platform call.
bool PStreamWriterFile::write(const void* buffer, std::uint64_t n) {
    const auto* cursor = static_cast<const std::uint8_t*>(buffer);
    std::uint64_t done = 0;
    while (done < n) {
        const std::uint64_t chunk = n - done < kFileChunkSize ? n - done : kFileChunkSize;
        std::uint32_t written = 0;
        if (!Platform::writeFile(m_file.m_handle, cursor + done, static_cast<std::uint32_t>(chunk), &written) ||
            written != chunk) {
            return false;
        }
        done += chunk;
    }
    return true;
}

// A non-null result doesn't show that the file was opened, because the constructor drops the
// result of openFileHandle; isOpen tells.
PStreamWriterFile* createFileWriter(const char* name) {
    return new PStreamWriterFile(name);
}

}  // namespace PSerialization
}  // namespace Zizuz
