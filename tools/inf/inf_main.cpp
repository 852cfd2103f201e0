// inf write SRC OUT [--particles] [--cut N] [--bad-utf8] [--overlong N] [--unclosed]
// inf check FILE [--particles]
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/inf/inf_check.h"
#include "tools/inf/inf_writer.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: inf write SRC OUT [--particles] [--cut N] [--bad-utf8] [--overlong N] [--unclosed]\n"
                 "       inf check FILE [--particles]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "write") == 0) {
        std::ifstream in(argv[2]);
        if (!in) {
            std::fprintf(stderr, "inf: cannot read %s\n", argv[2]);
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        InfTool::Document document;
        std::string error;
        if (!InfTool::parseSource(text.str(), document, &error)) {
            std::fprintf(stderr, "inf: %s: %s\n", argv[2], error.c_str());
            return 1;
        }
        InfTool::Damage damage;
        InfTool::Schema schema = InfTool::Schema::Settings;
        for (int n = 4; n < argc; ++n) {
            const std::string option = argv[n];
            if (option == "--particles") {
                schema = InfTool::Schema::Particles;
            } else if (option == "--cut" && n + 1 < argc) {
                damage.cutAt = std::stoll(argv[++n]);
            } else if (option == "--bad-utf8") {
                damage.badUtf8 = true;
            } else if (option == "--overlong" && n + 1 < argc) {
                damage.overlongTexts = static_cast<std::uint32_t>(std::stoul(argv[++n]));
            } else if (option == "--unclosed") {
                damage.unclosed = true;
            } else {
                return usage();
            }
        }
        const std::string unknown = InfTool::findUnknownName(schema, document);
        if (!unknown.empty()) {
            std::fprintf(stderr, "inf: %s: the reader knows no %s\n", argv[2], unknown.c_str());
            return 1;
        }
        std::ofstream out(argv[3], std::ios::binary);
        out << InfTool::writeDocument(document, damage);
        return out ? 0 : 1;
    }
    if ((argc == 3 || (argc == 4 && std::strcmp(argv[3], "--particles") == 0)) && std::strcmp(argv[1], "check") == 0) {
        std::string text;
        const bool read = argc == 4 ? InfTool::checkParticles(argv[2], text) : InfTool::checkSettings(argv[2], text);
        std::fputs(text.c_str(), stdout);
        return read ? 0 : 1;
    }
    return usage();
}
