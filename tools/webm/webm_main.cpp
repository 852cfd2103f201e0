// webm tree FILE | webm patch IN OUT NAME[#INDEX] VALUE | webm truncate IN OUT BYTES
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/webm/webm_edit.h"

namespace {

bool readFile(const char* path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool writeFile(const char* path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

int usage() {
    std::fprintf(stderr,
                 "usage: webm tree FILE\n"
                 "       webm patch IN OUT NAME[#INDEX] VALUE\n"
                 "       webm truncate IN OUT BYTES\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return usage();
    }
    const std::string command = argv[1];
    std::vector<std::uint8_t> file;
    if (!readFile(argv[2], file)) {
        std::fprintf(stderr, "webm: cannot read %s\n", argv[2]);
        return 1;
    }
    if (command == "tree" && argc == 3) {
        std::fputs(WebmEdit::describeTree(file).c_str(), stdout);
        return 0;
    }
    if (command == "truncate" && argc == 5) {
        const unsigned long long bytes = std::strtoull(argv[4], nullptr, 10);
        if (bytes < file.size()) {
            file.resize(bytes);
        }
        return writeFile(argv[3], file) ? 0 : 1;
    }
    if (command == "patch" && argc == 6) {
        std::string name = argv[4];
        std::uint32_t index = 0;
        const std::size_t hash = name.find('#');
        if (hash != std::string::npos) {
            index = static_cast<std::uint32_t>(std::strtoul(name.c_str() + hash + 1, nullptr, 10));
            name.resize(hash);
        }
        const std::uint64_t id = WebmEdit::elementIdOf(name);
        std::string error;
        if (id == 0 || !WebmEdit::patchElement(file, id, index, argv[5], &error)) {
            std::fprintf(stderr, "webm: cannot patch %s: %s\n", argv[4], id == 0 ? "unknown name" : error.c_str());
            return 1;
        }
        return writeFile(argv[3], file) ? 0 : 1;
    }
    return usage();
}
