// A log sink for tests that keeps every message, and a scope that installs it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/log.h"

struct RecordingSink : Zizuz::PTTYCallback {
    struct Entry {
        std::uint32_t level;
        std::string text;
    };
    std::vector<Entry> entries;
    std::uint32_t disabledLevel = 0xFFFFFFFF;

    void output(std::uint32_t level, const char* text) override { entries.push_back({level, text}); }
    bool isLevelEnabled(std::uint32_t level) override { return level != disabledLevel; }
};

struct InstalledSink {
    RecordingSink sink;
    Zizuz::PTTYCallback* previous;
    InstalledSink() : previous(Zizuz::setTTYCallback(&sink)) {}
    ~InstalledSink() { Zizuz::setTTYCallback(previous); }
};
