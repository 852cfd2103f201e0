// dxbc dump FILE: prints a compiled shader container or SPIR-V module.
// dxbc twins FOLDER: writes the containers that do what the test shaders do,
// one NAME.dxbc per HLSL test shader.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/dxbc/dxbc_writer.h"
#include "tools/dxbc/test_shader_twins.h"

namespace {

// Returns 0 for a readable file, 1 for one that isn't a shader and 2 when it can't be opened; main
// passes the number on as the exit code.
int dump(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "cannot open %s\n", path);
        return 2;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[4096];
    // The last block may be short, so only the bytes actually read are appended.
    for (std::size_t count = std::fread(buffer, 1, sizeof buffer, file); count != 0;
         count = std::fread(buffer, 1, sizeof buffer, file)) {
        bytes.insert(bytes.end(), buffer, buffer + count);
    }
    std::fclose(file);
    const std::string text = ZizuzTools::Dxbc::dumpContainer(bytes);
    std::fputs(text.c_str(), stdout);
    // Relies on the wording of dumpContainer's failure line; searching from position 0 tests the
    // prefix only.
    return text.rfind("not a", 0) == 0 ? 1 : 0;
}

int twins(const char* folder) {
    for (const ZizuzTools::Dxbc::TestShaderTwin& twin : ZizuzTools::Dxbc::testShaderTwins()) {
        const std::string path = std::string(folder) + "/" + twin.m_name + ".dxbc";
        const std::vector<std::uint8_t> bytes = twin.m_write();
        std::FILE* file = std::fopen(path.c_str(), "wb");
        // The tests run in this order, so nothing is written to a null file. Closing is tested
        // too, because buffered bytes may fail to reach the disk only then.
        if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            // Stops at the first failure; containers written before it stay in the folder.
            return 2;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "dump") == 0) {
        return dump(argv[2]);
    }
    if (argc == 3 && std::strcmp(argv[1], "twins") == 0) {
        return twins(argv[2]);
    }
    std::fprintf(stderr, "usage: dxbc dump FILE | dxbc twins FOLDER\n");
    return 2;
}
