// The byte source of a WebM file, handed to the container parser as its
// reader: a file opened through the platform file layer (separators and
// letter case of data paths as every other game file), or bytes in memory.
#pragma once

#include <cstdint>

#include <webm/reader.h>

#include "platform/os/file.h"

namespace Zizuz {
namespace PVideo {

class MkvReader : public webm::Reader {
public:
    // A missing file leaves the reader without one: every read then fails.
    explicit MkvReader(const char* path);
    // Reads size bytes the caller keeps alive for the reader's life.
    MkvReader(const std::uint8_t* bytes, std::uint64_t size);
    ~MkvReader() override;
    MkvReader(const MkvReader&) = delete;
    MkvReader& operator=(const MkvReader&) = delete;

    bool hasFile() const { return m_file != Platform::kInvalidFileHandle || m_bytes != nullptr; }
    // 0 when length bytes were read at position, -1 otherwise; the stream
    // position is left after them.
    int read(std::int64_t position, std::int64_t length, std::uint8_t* buffer);
    // Both set to the file's size; -1 without a file.
    int length(std::int64_t* total, std::int64_t* available);
    // Bytes from the position to the end of the file.
    std::uint64_t remaining() const;

    webm::Status Read(std::size_t count, std::uint8_t* buffer, std::uint64_t* countRead) override;
    webm::Status Skip(std::uint64_t count, std::uint64_t* countSkipped) override;
    std::uint64_t Position() const override { return m_position; }

private:
    // Up to count bytes at position; the count that arrived.
    std::uint64_t readAt(std::uint64_t position, std::uint8_t* buffer, std::uint64_t count);

    Platform::FileHandle m_file = Platform::kInvalidFileHandle;
    const std::uint8_t* m_bytes = nullptr;
    std::uint64_t m_position = 0;
    std::uint64_t m_size = 0;
};

}  // namespace PVideo
}  // namespace Zizuz
