// Archives for the framework tests: written by tools/pkg into a test folder,
// or read from the hand-written fixtures in tests/data.
#pragma once

#include <filesystem>
#include <string>

#include "tests/test_folder.h"
#include "tools/pkg/pkg_writer.h"

namespace FrameworkTest {

inline std::string dataPath(const std::string& name) {
    return std::string(KORVANE_SOURCE_DIR) + "/tests/data/" + name;
}

// A folder of the running test alone, removed with the object.
class ScratchFolder {
public:
    ScratchFolder() : m_path(TestSupport::testFolder("nusk")) { std::filesystem::create_directories(m_path); }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string file(const std::string& name) const { return (m_path / name).string(); }
    std::string write(const std::string& name, const PkgTool::Bytes& bytes) const {
        const std::string path = file(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        PkgTool::writeFileBytes(path, bytes);
        return path;
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline PkgTool::Bytes bytesOf(const std::string& text) { return PkgTool::Bytes(text.begin(), text.end()); }

// Bytes that compress: repeated words with a counter.
inline PkgTool::Bytes sampleBytes(std::size_t size) {
    PkgTool::Bytes bytes;
    bytes.reserve(size);
    for (std::size_t index = 0; bytes.size() < size; ++index) {
        const std::string word = "entry" + std::to_string(index % 97) + (index % 7 == 0 ? "~" : " ");
        for (char c : word) {
            if (bytes.size() < size) {
                bytes.push_back(static_cast<std::uint8_t>(c));
            }
        }
    }
    return bytes;
}

}  // namespace FrameworkTest
