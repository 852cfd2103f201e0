// uvprog asm SRC -o OUT [--cut N] [--count-past N] [--drop-words N]
// uvprog dis FILE
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "tools/uvprog/uvprog.h"

namespace {

// Exit code 2 means a wrong command line; failures to read, assemble or write give 1.
int usage() {
    std::fprintf(stderr,
                 "usage: uvprog asm SRC -o OUT [--cut N] [--count-past N] [--drop-words N]\n"
                 "       uvprog dis FILE\n");
    return 2;
}

bool readBytes(const std::string& path, UvProgTool::Bytes& out) {
    // Binary mode keeps the bytes as they are on platforms that translate line ends in text files.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// A count for an option; false for text that is not one.
bool readCount(const char* text, unsigned long& out) {
    char* end = nullptr;
    // Base 0 takes the base from the prefix: "16" and "0x10" are the same count, and "010" is 8.
    out = std::strtoul(text, &end, 0);
    // The first test refuses text without digits, the second one with something behind them, such
    // as "12k".
    return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return usage();
    }
    const std::string command = argv[1];
    std::string input;
    std::string output;
    unsigned long cut = 0;
    unsigned long past = 0;
    unsigned long drop = 0;
    // A flag of its own, because --cut 0 is a valid request for an empty file and cannot be told
    // from the default by the number.
    bool cutting = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // Guards each argv[++i] below, which would otherwise step past the last argument.
        const bool valued = i + 1 < argc;
        if (arg == "-o" && valued) {
            output = argv[++i];
        } else if (arg == "--cut" && valued) {
            cutting = true;
            if (!readCount(argv[++i], cut)) {
                return usage();
            }
        } else if (arg == "--count-past" && valued) {
            if (!readCount(argv[++i], past)) {
                return usage();
            }
        } else if (arg == "--drop-words" && valued) {
            if (!readCount(argv[++i], drop)) {
                return usage();
            }
        } else if (input.empty()) {
            input = arg;
        } else {
            return usage();
        }
    }
    // The listing goes to stdout, so an output file given with dis leads to the usage text.
    if (command == "dis" && !input.empty() && output.empty()) {
        UvProgTool::Bytes bytes;
        if (!readBytes(input, bytes)) {
            std::fprintf(stderr, "uvprog: cannot read %s\n", input.c_str());
            return 1;
        }
        std::fputs(UvProgTool::disassemble(bytes).c_str(), stdout);
        return 0;
    }
    if (command != "asm" || input.empty() || output.empty()) {
        return usage();
    }
    std::ifstream in(input);
    if (!in) {
        std::fprintf(stderr, "uvprog: cannot read %s\n", input.c_str());
        return 1;
    }
    std::stringstream source;
    source << in.rdbuf();
    UvProgTool::Bytes bytes;
    std::string error;
    if (!UvProgTool::assemble(source.str(), bytes, &error)) {
        std::fprintf(stderr, "uvprog: %s: %s\n", input.c_str(), error.c_str());
        return 1;
    }
    // The order matters. Both count edits need a whole header, which the cut may remove, so the
    // cut comes last. For 10 words, --drop-words 2 and --count-past 3 leave 8 words and a count of
    // 11. With drop and past at 0 the stated count stays as it was.
    bytes = UvProgTool::dropLastWords(bytes, static_cast<std::uint32_t>(drop));
    bytes = UvProgTool::claimWordsPastFile(bytes, static_cast<std::uint32_t>(past));
    if (cutting) {
        bytes = UvProgTool::cutFile(bytes, cut);
    }
    std::ofstream out(output, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A stream that did not open also fails the write, so this one test covers both cases.
    if (!out) {
        std::fprintf(stderr, "uvprog: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
