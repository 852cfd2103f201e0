// tbl write SOURCE OUT [--encipher] [--key KEY] [--wrong-length] [--cut N]
// tbl dump FILE [--key KEY]
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "game/tables/data_key.h"
#include "tools/tbl/tbl_dump.h"
#include "tools/tbl/tbl_writer.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: tbl write SOURCE OUT [--encipher] [--key KEY] [--wrong-length] [--cut N]\n"
                 "       tbl dump FILE [--key KEY]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return usage();
    }
    const std::string command = argv[1];
    bool encipher = false;
    bool wrongLength = false;
    // Negative means no cut was asked for, since 0 is a real request that passes a length of 0 to
    // cutFile.
    long cut = -1;
    std::string positional[2];
    int positionals = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--encipher") {
            encipher = true;
        } else if (arg == "--wrong-length") {
            wrongLength = true;
        } else if (arg == "--key" && i + 1 < argc) {
            // The key is handed to DataKey and not kept here: the dump below passes no key of its
            // own and so uses the data key. An option that comes last without its value fails the
            // range test and counts as a positional argument.
            if (!DataKey::set(argv[++i])) {
                std::fprintf(stderr, "tbl: the key must have 4-56 bytes\n");
                return 2;
            }
        } else if (arg == "--cut" && i + 1 < argc) {
            // Base 0 lets the length be written as 16 or as 0x10.
            cut = std::strtol(argv[++i], nullptr, 0);
        } else if (positionals < 2) {
            positional[positionals++] = arg;
        } else {
            return usage();
        }
    }
    // Wrong usage ends with 2, a file that cannot be read, parsed or written with 1.
    if (command == "dump" && positionals == 1) {
        TblTool::Bytes bytes;
        if (!TblTool::readFileBytes(positional[0], bytes)) {
            std::fprintf(stderr, "tbl: cannot read %s\n", positional[0].c_str());
            return 1;
        }
        std::fputs(TblTool::dumpTable(bytes).c_str(), stdout);
        return 0;
    }
    if (command != "write" || positionals != 2) {
        return usage();
    }
    std::ifstream in(positional[0]);
    if (!in) {
        std::fprintf(stderr, "tbl: cannot read %s\n", positional[0].c_str());
        return 1;
    }
    std::stringstream source;
    source << in.rdbuf();
    TblTool::Table table;
    std::string error;
    if (!TblTool::parseSource(source.str(), table, &error)) {
        std::fprintf(stderr, "tbl: %s: %s\n", positional[0].c_str(), error.c_str());
        return 1;
    }
    TblTool::Bytes file = TblTool::writeTable(table);
    if (encipher) {
        file = TblTool::encipherContainer(file);
        // The length field belongs to the container, so the option takes effect only together with
        // --encipher.
        if (wrongLength) {
            TblTool::writeWrongLengthField(file);
        }
    }
    // The cut comes last so that it counts bytes of the finished file, container header included.
    if (cut >= 0) {
        TblTool::cutFile(file, static_cast<std::size_t>(cut));
    }
    if (!TblTool::writeFileBytes(positional[1], file)) {
        std::fprintf(stderr, "tbl: cannot write %s\n", positional[1].c_str());
        return 1;
    }
    return 0;
}
