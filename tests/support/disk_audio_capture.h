// SDL's disk driver as the audio device of a test: the driver is chosen and
// its output file named (in the build folder, per process) before the sound
// layer opens its device; once the device is closed the file holds every
// frame the device took, read back as stereo 16-bit samples. The test
// runner's dummy driver is put back at the end.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ZizuzTest {

class DiskAudioCapture {
public:
    explicit DiskAudioCapture(const std::string& name) {
        const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
        m_path = (folder != nullptr ? std::string(folder) : ::testing::TempDir()) + "/" + name + "_" +
                 std::to_string(getpid()) + ".raw";
        std::remove(m_path.c_str());
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", m_path.c_str(), 1);
    }
    ~DiskAudioCapture() {
        std::remove(m_path.c_str());
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    DiskAudioCapture(const DiskAudioCapture&) = delete;
    DiskAudioCapture& operator=(const DiskAudioCapture&) = delete;

    // What the device took; call after the device closed.
    std::vector<std::int16_t> samples() const {
        std::ifstream in(m_path, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::int16_t> stereo(bytes.size() / 2);
        std::memcpy(stereo.data(), bytes.data(), stereo.size() * 2);
        return stereo;
    }

private:
    std::string m_path;
};

}  // namespace ZizuzTest
