// What the fuzz targets share: log sinks that drop every line, and the names
// of the files a target writes its inputs to (one set a process: fuzzing
// jobs run side by side in one temporary folder).
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/log_sinks.h"

namespace FuzzSupport {

using ZizuzTest::DiscardingSink;
using ZizuzTest::QuietSink;

// "<temporary folder>/<stem>_<process id><suffix>".
inline std::filesystem::path scratchPath(const std::string& stem, const std::string& suffix = "") {
    return std::filesystem::temp_directory_path() / (stem + "_" + std::to_string(::getpid()) + suffix);
}

// A new folder "<temporary folder>/<stem>_XXXXXX" of the process's own;
// aborts when none can be made (the target cannot run without it).
inline std::string makeScratchFolder(const std::string& stem) {
    std::string path = (std::filesystem::temp_directory_path() / (stem + "_XXXXXX")).string();
    if (::mkdtemp(path.data()) == nullptr) {
        std::abort();
    }
    return path;
}

// A scratch folder with the input file "input.bin" linked as NAME.tbl under
// each of the table names, so that every table of the names reads the input.
class LinkedInputFolder {
public:
    template <class Names>
    LinkedInputFolder(const std::string& stem, const Names& names) : path(scratchPath(stem)) {
        std::filesystem::create_directories(path);
        input = (path / "input.bin").string();
        for (const char* name : names) {
            std::error_code ignored;
            std::filesystem::create_symlink("input.bin", path / (std::string(name) + ".tbl"), ignored);
        }
    }
    ~LinkedInputFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    LinkedInputFolder(const LinkedInputFolder&) = delete;
    LinkedInputFolder& operator=(const LinkedInputFolder&) = delete;

    std::filesystem::path path;
    std::string input;
};

// Reads an input field by field, in order; bytes past the input's end read
// as 0, so every input gives a whole record.
class FieldReader {
public:
    FieldReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    void take(void* out, std::size_t bytes) {
        if (bytes == 0) {
            return; // an empty field may come with no buffer at all
        }
        const std::size_t n = m_at < m_size ? std::min(bytes, m_size - m_at) : 0;
        std::memset(out, 0, bytes);
        if (n != 0) {
            std::memcpy(out, m_data + m_at, n);
        }
        m_at += bytes;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// A finding: the broken property on stderr, then the abort the fuzzer records.
[[noreturn]] inline void fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

}  // namespace FuzzSupport
