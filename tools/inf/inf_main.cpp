// inf write SRC OUT [--particles] [--cut N] [--bad-utf8] [--overlong N] [--unclosed]
// inf check FILE [--particles]
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/common/command_line.h"
#include "tools/inf/inf_check.h"
#include "tools/inf/inf_writer.h"

namespace {

// Returns 2, so a caller can tell a malformed command line from the 1 that main returns when a
// source cannot be read or parsed or holds an unknown name.
int usage() {
    std::fprintf(stderr,
                 "usage: inf write SRC OUT [--particles] [--cut N] [--bad-utf8] [--overlong N] [--unclosed]\n"
                 "       inf check FILE [--particles]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "write") == 0) {
        std::string text;
        if (!ZizuzTools::readSourceText("inf", argv[2], text)) {
            return 1;
        }
        InfTool::Document document;
        std::string error;
        if (!InfTool::parseSource(text, document, &error)) {
            std::fprintf(stderr, "inf: %s: %s\n", argv[2], error.c_str());
            return 1;
        }
        InfTool::Damage damage;
        InfTool::Schema schema = InfTool::Schema::Settings;
        // The source is already parsed here, so a bad source ends with 1 even when an option is
        // wrong too. An option lacking its number fails the n + 1 test and falls through to the
        // usage text.
        for (int n = 4; n < argc; ++n) {
            const std::string option = argv[n];
            if (option == "--particles") {
                schema = InfTool::Schema::Particles;
            } else if (option == "--cut" && n + 1 < argc) {
                long long cut = 0;
                if (!ZizuzTools::parseNumber(argv[++n], cut)) {
                    return usage();
                }
                // A negative number is accepted and means no cut, because writeDocument tests
                // cutAt >= 0.
                damage.cutAt = cut;
            } else if (option == "--bad-utf8") {
                damage.badUtf8 = true;
            } else if (option == "--overlong" && n + 1 < argc) {
                long long count = 0;
                // The upper bound keeps the cast below lossless: 0x100000000 would otherwise
                // become 0 and switch the stretching off.
                if (!ZizuzTools::parseNumber(argv[++n], count) || count < 0 || count > 0xFFFFFFFFll) {
                    return usage();
                }
                damage.overlongTexts = static_cast<std::uint32_t>(count);
            } else if (option == "--unclosed") {
                damage.unclosed = true;
            } else {
                return usage();
            }
        }
        // Has to wait for the option loop, since --particles may come last and decides which names
        // are known. An unknown name ends the run before the output is written.
        const std::string unknown = InfTool::findUnknownName(schema, document);
        if (!unknown.empty()) {
            std::fprintf(stderr, "inf: %s: the reader knows no %s\n", argv[2], unknown.c_str());
            return 1;
        }
        return ZizuzTools::writeOutputFile(argv[3], InfTool::writeDocument(document, damage));
    }
    // argc is tested before argv[3] and argv[1] are compared, so strcmp is not handed an argument
    // that was not given.
    if ((argc == 3 || (argc == 4 && std::strcmp(argv[3], "--particles") == 0)) && std::strcmp(argv[1], "check") == 0) {
        std::string text;
        const bool read = argc == 4 ? InfTool::checkParticles(argv[2], text) : InfTool::checkSettings(argv[2], text);
        std::fputs(text.c_str(), stdout);
        return read ? 0 : 1;
    }
    return usage();
}
