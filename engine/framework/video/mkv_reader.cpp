// The WebM byte source over a C file.
#include "engine/framework/video/mkv_reader.h"

namespace Zizuz {
namespace PVideo {

MkvReader::MkvReader(const char* path) : m_file(path != nullptr ? std::fopen(path, "rb") : nullptr) { measure(); }

MkvReader::MkvReader(std::FILE* file) : m_file(file) { measure(); }

MkvReader::~MkvReader() {
    if (m_file != nullptr) {
        std::fclose(m_file);
    }
}

void MkvReader::measure() {
    if (m_file == nullptr) {
        return;
    }
    const long start = std::ftell(m_file);
    if (start < 0 || std::fseek(m_file, 0, SEEK_END) != 0) {
        return;
    }
    const long end = std::ftell(m_file);
    std::fseek(m_file, start, SEEK_SET);
    m_position = static_cast<std::uint64_t>(start);
    m_size = end > 0 ? static_cast<std::uint64_t>(end) : 0;
}

int MkvReader::read(std::int64_t position, std::int64_t length, std::uint8_t* buffer) {
    if (m_file == nullptr || position < 0 || length < 0 || (length > 0 && buffer == nullptr) ||
        std::fseek(m_file, static_cast<long>(position), SEEK_SET) != 0) {
        return -1;
    }
    const std::size_t got = std::fread(buffer, 1, static_cast<std::size_t>(length), m_file);
    m_position = static_cast<std::uint64_t>(position) + got;
    return got == static_cast<std::size_t>(length) ? 0 : -1;
}

int MkvReader::length(std::int64_t* total, std::int64_t* available) {
    if (m_file == nullptr) {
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

std::uint64_t MkvReader::remaining() const { return m_position < m_size ? m_size - m_position : 0; }

webm::Status MkvReader::Read(std::size_t count, std::uint8_t* buffer, std::uint64_t* countRead) {
    *countRead = 0;
    if (m_file == nullptr) {
        return webm::Status(webm::Status::kEndOfFile);
    }
    const std::size_t got = std::fread(buffer, 1, count, m_file);
    m_position += got;
    *countRead = got;
    if (got == count) {
        return webm::Status(webm::Status::kOkCompleted);
    }
    return webm::Status(got > 0 ? webm::Status::kOkPartial : webm::Status::kEndOfFile);
}

webm::Status MkvReader::Skip(std::uint64_t count, std::uint64_t* countSkipped) {
    *countSkipped = 0;
    const std::uint64_t left = remaining();
    if (m_file == nullptr || left == 0) {
        return webm::Status(webm::Status::kEndOfFile);
    }
    const std::uint64_t step = count < left ? count : left;
    if (std::fseek(m_file, static_cast<long>(m_position + step), SEEK_SET) != 0) {
        return webm::Status(webm::Status::kEndOfFile);
    }
    m_position += step;
    *countSkipped = step;
    return webm::Status(step == count ? webm::Status::kOkCompleted : webm::Status::kOkPartial);
}

}  // namespace PVideo
}  // namespace Zizuz
