// The WebM byte source over a platform file or bytes in memory.
#include "engine/framework/video/mkv_reader.h"

#include <algorithm>
#include <cstring>

namespace Zizuz {
namespace PVideo {

// The members are set only once both the open and the size query have succeeded. Until then m_file
// stays invalid, so hasFile reports false after a failure.
MkvReader::MkvReader(const char* path) {
    Platform::FileHandle file = Platform::kInvalidFileHandle;
    if (path == nullptr || Platform::openFileForReading(path, &file) != Platform::FileStatus::Ok) {
        return;
    }
    std::uint64_t size = 0;
    if (!Platform::getFileSize(file, &size)) {
        // Closed here because the destructor knows only m_file, which has not been set yet.
        Platform::closeFile(file);
        return;
    }
    m_file = file;
    m_size = size;
}

MkvReader::MkvReader(const std::uint8_t* bytes, std::uint64_t size) : m_bytes(bytes), m_size(bytes != nullptr ? size : 0) {}

MkvReader::~MkvReader() {
    if (m_file != Platform::kInvalidFileHandle) {
        Platform::closeFile(m_file);
    }
}

// Leaves m_position alone; the callers move it by the count returned. The first test also keeps
// the subtraction below from wrapping. With a size of 100, a request for 20 bytes at 90 is cut to
// 10.
std::uint64_t MkvReader::readAt(std::uint64_t position, std::uint8_t* buffer, std::uint64_t count) {
    if (position >= m_size || count == 0) {
        return 0;
    }
    count = std::min(count, m_size - position);
    if (m_bytes != nullptr) {
        std::memcpy(buffer, m_bytes + position, count);
        return count;
    }
    if (m_file == Platform::kInvalidFileHandle ||
        !Platform::seekFile(m_file, static_cast<std::int64_t>(position), Platform::SeekOrigin::Begin, nullptr)) {
        return 0;
    }
    std::uint64_t done = 0;
    while (done < count) {
        // The platform call counts in 32 bits, so longer requests go in pieces of at most 1 GiB.
        const auto piece = static_cast<std::uint32_t>(std::min<std::uint64_t>(count - done, 1u << 30));
        std::uint32_t got = 0;
        const bool read = Platform::readFile(m_file, buffer + done, piece, &got);
        done += got;
        // A short or failed piece ends the loop, but the bytes that did arrive are still counted.
        if (!read || got < piece) {
            break;
        }
    }
    return done;
}

int MkvReader::read(std::int64_t position, std::int64_t length, std::uint8_t* buffer) {
    if (!hasFile() || position < 0 || length < 0 || (length > 0 && buffer == nullptr)) {
        return -1;
    }
    const std::uint64_t got = readAt(static_cast<std::uint64_t>(position), buffer, static_cast<std::uint64_t>(length));
    // The position moves past whatever arrived, even when the result is -1. A length of 0 succeeds
    // without a buffer and so works as a plain seek.
    m_position = static_cast<std::uint64_t>(position) + got;
    return got == static_cast<std::uint64_t>(length) ? 0 : -1;
}

int MkvReader::length(std::int64_t* total, std::int64_t* available) {
    if (!hasFile()) {
        return -1;
    }
    if (total != nullptr) {
        *total = static_cast<std::int64_t>(m_size);
    }
    if (available != nullptr) {
        *available = static_cast<std::int64_t>(m_size);
    }
    return 0;
}

// read can leave the position beyond the end, where a bare subtraction would wrap to a huge
// number.
std::uint64_t MkvReader::remaining() const { return m_position < m_size ? m_size - m_position : 0; }

webm::Status MkvReader::Read(std::size_t count, std::uint8_t* buffer, std::uint64_t* countRead) {
    *countRead = 0;
    if (!hasFile()) {
        return webm::Status(webm::Status::kEndOfFile);
    }
    const std::uint64_t got = readAt(m_position, buffer, count);
    m_position += got;
    *countRead = got;
    // A partial result is not yet the end: with 10 bytes left, a request for 20 returns those 10
    // as partial, and the next call reports the end of the file.
    if (got == count) {
        return webm::Status(webm::Status::kOkCompleted);
    }
    return webm::Status(got > 0 ? webm::Status::kOkPartial : webm::Status::kEndOfFile);
}

webm::Status MkvReader::Skip(std::uint64_t count, std::uint64_t* countSkipped) {
    *countSkipped = 0;
    // Skipping only moves the position, since readAt seeks for itself before each file read. At
    // the end even a skip of 0 reports the end of the file.
    const std::uint64_t left = remaining();
    if (!hasFile() || left == 0) {
        return webm::Status(webm::Status::kEndOfFile);
    }
    const std::uint64_t step = count < left ? count : left;
    m_position += step;
    *countSkipped = step;
    return webm::Status(step == count ? webm::Status::kOkCompleted : webm::Status::kOkPartial);
}

}  // namespace PVideo
}  // namespace Zizuz
