// A log sink for tests: installs itself for its lifetime and keeps every line
// but the process heap's start-up line. The engine's own heap writes that one
// whenever it sets its arena up again (after its last block was freed) and the
// system allocator's stand-in does not, so the lines and levels a test
// compares read the same with either heap.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/memory.h"

namespace ZizuzTest {

class RecordingSink : public Zizuz::PTTYCallback {
public:
    RecordingSink() : m_previous(Zizuz::setTTYCallback(this)) {}
    ~RecordingSink() override { Zizuz::setTTYCallback(m_previous); }

    // Messages of this level are filtered out before formatting.
    void disableLevel(std::uint32_t level) { m_disabledLevel = level; }
    bool isLevelEnabled(std::uint32_t level) override { return level != m_disabledLevel; }

    void output(std::uint32_t level, const char* text) override {
        static const std::string startUp = "AllocMem: " + std::to_string(Zizuz::kHeapArenaSize) + " bytes\n";
        if (level == 7 && startUp == text) {
            return;
        }
        std::lock_guard<std::mutex> guard(m_lock);
        m_levels.push_back(level);
        m_lines.push_back(text);
    }

    std::vector<std::string> lines() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_lines;
    }
    std::vector<std::uint32_t> levels() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_levels;
    }

    // Whether some line of the level holds text.
    bool contains(std::uint32_t level, const std::string& text) {
        std::lock_guard<std::mutex> guard(m_lock);
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            if (m_levels[i] == level && m_lines[i].find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    void clear() {
        std::lock_guard<std::mutex> guard(m_lock);
        m_lines.clear();
        m_levels.clear();
    }

private:
    Zizuz::PTTYCallback* m_previous;
    std::uint32_t m_disabledLevel = 0xFFFFFFFF;
    std::mutex m_lock;
    std::vector<std::string> m_lines;
    std::vector<std::uint32_t> m_levels;
};

}  // namespace ZizuzTest
