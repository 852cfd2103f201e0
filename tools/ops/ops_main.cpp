// ops write SRC OUT [--cut N] [--unclosed] [--no-version] [--upper-hex] [--lower-exponent]
// ops dump FILE [--reapply]
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/common/command_line.h"
#include "tools/ops/ops_dump.h"
#include "tools/ops/ops_writer.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: ops write SRC OUT [--cut N] [--unclosed] [--no-version] [--upper-hex] [--lower-exponent]\n"
                 "       ops dump FILE [--reapply]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Four arguments make sure of SRC and OUT; with fewer, "write" matches neither branch and ends
    // at the usage text.
    if (argc >= 4 && std::strcmp(argv[1], "write") == 0) {
        std::string text;
        if (!ZizuzTools::readSourceText("ops", argv[2], text)) {
            return 1;
        }
        OpsTool::Element root;
        std::string error;
        if (!OpsTool::parseSource(text, root, &error)) {
            std::fprintf(stderr, "ops: %s: %s\n", argv[2], error.c_str());
            return 1;
        }
        OpsTool::Damage damage;
        // The options can be combined in any order. They are looked at only after the source has
        // parsed, so a faulty source is reported ahead of a wrong option.
        for (int n = 4; n < argc; ++n) {
            const std::string option = argv[n];
            // The test on n keeps --cut from reading past the last argument: without a number it
            // falls through to the usage text. The ++n below consumes the number, so the loop does
            // not take it for an option.
            if (option == "--cut" && n + 1 < argc) {
                long long cut = 0;
                if (!ZizuzTools::parseNumber(argv[++n], cut)) {
                    return usage();
                }
                damage.cutAt = cut;
            } else if (option == "--unclosed") {
                damage.unclosed = true;
            } else if (option == "--no-version") {
                damage.noVersion = true;
            } else if (option == "--upper-hex") {
                damage.upperHexPrefix = true;
            } else if (option == "--lower-exponent") {
                damage.lowerExponent = true;
            } else {
                return usage();
            }
        }
        return ZizuzTools::writeOutputFile(argv[3], OpsTool::writeDocument(root, damage));
    }
    if (argc >= 3 && std::strcmp(argv[1], "dump") == 0) {
        const bool reapply = argc >= 4 && std::strcmp(argv[3], "--reapply") == 0;
        std::string text;
        const bool read = OpsTool::dumpDescription(argv[2], reapply, text);
        // Printed before the status is chosen, so a description read only in part still shows its
        // text and the exit status alone tells of the failure.
        std::fputs(text.c_str(), stdout);
        return read ? 0 : 1;
    }
    return usage();
}
