// dxbc dump FILE: prints a compiled shader container or SPIR-V module.
#include <cstdio>
#include <cstring>
#include <vector>

#include "tools/dxbc/dxbc_writer.h"

int main(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], "dump") != 0) {
        std::fprintf(stderr, "usage: dxbc dump FILE\n");
        return 2;
    }
    std::FILE* file = std::fopen(argv[2], "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "cannot open %s\n", argv[2]);
        return 2;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[4096];
    for (std::size_t count = std::fread(buffer, 1, sizeof buffer, file); count != 0;
         count = std::fread(buffer, 1, sizeof buffer, file)) {
        bytes.insert(bytes.end(), buffer, buffer + count);
    }
    std::fclose(file);
    const std::string text = ZizuzTools::Dxbc::dumpContainer(bytes);
    std::fputs(text.c_str(), stdout);
    return text.rfind("not a", 0) == 0 ? 1 : 0;
}
