// plt write SRC OUT [--cut N] [--count-past-records] [--transforms-past-end]
// plt dump FILE
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/common/command_line.h"
#include "tools/plt/plt_dump.h"
#include "tools/plt/plt_writer.h"

namespace {

// Returns 2, so that a wrong command line can be told from a failed read or parse, which gives 1.
int usage() {
    std::fprintf(stderr,
                 "usage: plt write SRC OUT [--cut N] [--count-past-records] [--transforms-past-end]\n"
                 "       plt dump FILE\n");
    return 2;
}

}  // namespace

// For write, the source is read and parsed before the options are looked at, and the output is
// written last, so a bad source or option leaves OUT untouched.
int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "write") == 0) {
        std::string text;
        if (!ZizuzTools::readSourceText("plt", argv[2], text)) {
            return 1;
        }
        std::vector<PltTool::Plant> plants;
        std::string error;
        if (!PltTool::parseSource(text, plants, &error)) {
            std::fprintf(stderr, "plt: %s: %s\n", argv[2], error.c_str());
            return 1;
        }
        PltTool::Damage damage;
        for (int n = 4; n < argc; ++n) {
            const std::string option = argv[n];
            // Takes the next argument as its number. As the last argument it has none and ends in
            // usage.
            if (option == "--cut" && n + 1 < argc) {
                long long cut = 0;
                if (!ZizuzTools::parseNumber(argv[++n], cut)) {
                    return usage();
                }
                damage.cutAt = cut;
            } else if (option == "--count-past-records") {
                damage.countPastRecords = true;
            } else if (option == "--transforms-past-end") {
                damage.transformsPastEnd = true;
            } else {
                // An unknown option stops the run rather than being skipped.
                return usage();
            }
        }
        return ZizuzTools::writeOutputFile(argv[3], PltTool::writeFile(plants, damage));
    }
    if (argc >= 3 && std::strcmp(argv[1], "dump") == 0) {
        std::string text;
        const bool read = PltTool::dumpFile(argv[2], text);
        // Printed even when the dump failed, since the text then holds the result code; the exit
        // status alone reports the failure.
        std::fputs(text.c_str(), stdout);
        return read ? 0 : 1;
    }
    return usage();
}
