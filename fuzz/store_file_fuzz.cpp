// Fuzz target of the store client's achievement file: the input is the file
// a client loads on its statistics request and writes back whole when it
// stores them. A file the client wrote must load and store again unchanged,
// so nothing it kept is lost or altered on the next store.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "fuzz/fuzz_support.h"
#include "platform/store/file_store.h"

namespace {

const std::string& filePath() {
    static const std::string path = [] {
        const std::string folder = FuzzSupport::makeScratchFolder("store_fuzz");
        return folder + "/achievements.txt";
    }();
    return path;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Loads the file and stores it back; the text stored.
std::string loadAndStore(const std::string& path) {
    Platform::FileStoreClient client(path.c_str(), 480);
    client.setLoggedOn(true);
    if (!client.requestCurrentStats() || !client.storeStats()) {
        std::abort();
    }
    client.runCallbacks();
    return fileText(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = filePath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::string first = loadAndStore(path);
    if (loadAndStore(path) != first) {
        std::abort();
    }
    return 0;
}
