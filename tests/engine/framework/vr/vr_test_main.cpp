// The headset device loads the runtime by its bare name, through the
// loader's search: the tests run again with the fake runtime's folder first
// on the library path, which the loader reads only when a process starts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (std::getenv("FAKE_VR_LIBRARY_PATH_SET") == nullptr) {
        const char* previous = std::getenv("LD_LIBRARY_PATH");
        std::string path = FAKE_VR_RUNTIME_DIR;
        if (previous != nullptr && previous[0] != '\0') {
            path += std::string(":") + previous;
        }
        setenv("LD_LIBRARY_PATH", path.c_str(), 1);
        setenv("FAKE_VR_LIBRARY_PATH_SET", "1", 1);
        execv("/proc/self/exe", argv);
        return 127;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
