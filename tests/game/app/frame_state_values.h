// A frame's recorded state as a test reads it: the 32-bit values by name,
// in the order written (the others are kept by name only).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/app/frame_state_record.h"

namespace GameAppTest {

class FrameStateValues : public FrameStateWriter {
public:
    void addU32(const char* name, std::uint32_t value) override { m_values.emplace_back(name, value); }
    void addFloat(const char* name, float) override { m_others.emplace_back(name); }
    void addDouble(const char* name, double) override { m_others.emplace_back(name); }
    void addBytes(const char* name, const void*, std::uint32_t) override { m_others.emplace_back(name); }

    // Every value written under the name.
    std::vector<std::uint32_t> of(const std::string& name) const {
        std::vector<std::uint32_t> out;
        for (const auto& [key, value] : m_values) {
            if (key == name) {
                out.push_back(value);
            }
        }
        return out;
    }

private:
    std::vector<std::pair<std::string, std::uint32_t>> m_values;
    std::vector<std::string> m_others;
};

}  // namespace GameAppTest
