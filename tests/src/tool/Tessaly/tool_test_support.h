// Shared by the settings tool's tests: a temporary per-user root, a published
// tool state pointing into it, and byte helpers for file fixtures.
#pragma once

#include "src/tool/Tessaly/tool_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include "tests/test_folder.h"

namespace TestSupport {

inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void putU16(std::vector<std::uint8_t>& bytes, int value) {
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

inline void putU32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A per-user root under the test's temporary folder and a published tool state
// whose paths point into its per-user folder.
class ToolFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = testFolder("tessaly");
        std::filesystem::remove_all(m_root);
        ::setenv("KORVANE_USER_ROOT", m_root.c_str(), 1);
        m_folder = m_root / "data" / "Marlok" / "Quenvale_no_Torvik";
        m_state = std::make_unique<Tessaly::ToolState>();
        m_state->setBuiltInValues();
        m_state->settingPath = (m_folder / "setting.bin").string();
        m_state->assignPath = (m_folder / "oskvar.bin").string();
        m_state->localeName = "ja-JP";
        Tessaly::publishToolState(m_state.get());
    }
    void TearDown() override {
        Tessaly::publishToolState(nullptr);
        m_state.reset();
        ::unsetenv("KORVANE_USER_ROOT");
        std::filesystem::remove_all(m_root);
    }
    void makeFolder() { std::filesystem::create_directories(m_folder); }

    std::filesystem::path m_root;
    std::filesystem::path m_folder;
    std::unique_ptr<Tessaly::ToolState> m_state;
};

}  // namespace TestSupport
