// What the fuzz targets share: log sinks that drop every line, and the names
// of the files a target writes its inputs to (one set a process: fuzzing
// jobs run side by side in one temporary folder).
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/log.h"

namespace FuzzSupport {

// Formats every line, so the messages' arguments are exercised, and drops it.
class DiscardingSink : public Zizuz::PTTYCallback {
public:
    void output(std::uint32_t, const char*) override {}
    bool isLevelEnabled(std::uint32_t) override { return true; }
};

// Drops every line unformatted, for targets whose loaders log at length.
class QuietSink : public Zizuz::PTTYCallback {
public:
    void output(std::uint32_t, const char*) override {}
    bool isLevelEnabled(std::uint32_t) override { return false; }
};

// "<temporary folder>/<stem>_<process id><suffix>".
inline std::filesystem::path scratchPath(const std::string& stem, const std::string& suffix = "") {
    return std::filesystem::temp_directory_path() / (stem + "_" + std::to_string(::getpid()) + suffix);
}

}  // namespace FuzzSupport
