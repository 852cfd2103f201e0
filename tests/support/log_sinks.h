// Log sinks for programs that run the engine without a reader of its lines:
// benchmarks (the lines would land between the timings) and fuzz targets.
#pragma once

#include <cstdint>

#include "engine/core/log.h"

namespace ZizuzTest {

// Drops every line unformatted, for programs whose loaders log at length.
class QuietSink : public Zizuz::PTTYCallback {
public:
    void output(std::uint32_t, const char*) override {}
    bool isLevelEnabled(std::uint32_t) override { return false; }
};

// Formats every line, so the messages' arguments are exercised, and drops it.
class DiscardingSink : public Zizuz::PTTYCallback {
public:
    void output(std::uint32_t, const char*) override {}
    bool isLevelEnabled(std::uint32_t) override { return true; }
};

}  // namespace ZizuzTest
