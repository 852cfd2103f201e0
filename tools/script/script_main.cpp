// script asm SRC -o OUT [--encipher] [--cut N]
// script dis FILE [--base]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/script/script_assembler.h"
#include "tools/tbl/tbl_writer.h"

namespace {

// Returns 2 for a bad command line, so a calling script can tell it from the 1 that main gives
// when reading, assembling or writing fails.
int usage() {
    std::fprintf(stderr,
                 "usage: script asm SRC -o OUT [--encipher] [--cut N]\n"
                 "       script dis FILE [--base]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return usage();
    }
    const std::string command = argv[1];
    std::string input;
    std::string output;
    bool encipher = false;
    bool base = false;
    // A negative value means that no cut was asked for, so "--cut 0" still adds its directive.
    long cut = -1;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc) {
            output = argv[++i];
        } else if (arg == "--encipher") {
            encipher = true;
        } else if (arg == "--base") {
            base = true;
        } else if (arg == "--cut" && i + 1 < argc) {
            // Base 0 lets the number be written as 16, 0x10 or 020.
            cut = std::strtol(argv[++i], nullptr, 0);
        } else if (input.empty()) {
            input = arg;
        } else {
            return usage();
        }
    }
    if (command == "dis" && !input.empty()) {
        ScriptTool::Bytes bytes;
        if (!TblTool::readFileBytes(input, bytes)) {
            std::fprintf(stderr, "script: cannot read %s\n", input.c_str());
            return 1;
        }
        ScriptTool::DisassembleOptions options;
        options.baseScript = base;
        // The listing goes to stdout and messages go to stderr, so the output can be piped; -o
        // plays no part here.
        std::fputs(ScriptTool::disassemble(bytes, options).c_str(), stdout);
        return 0;
    }
    if (command != "asm" || input.empty() || output.empty()) {
        return usage();
    }
    std::ifstream in(input);
    if (!in) {
        std::fprintf(stderr, "script: cannot read %s\n", input.c_str());
        return 1;
    }
    std::stringstream source;
    source << in.rdbuf();
    std::string text = source.str();
    // The options act as directives at the end of the source.
    if (encipher) {
        // The newline in front ends a last source line that lacks one, which keeps the directive
        // on a line of its own.
        text += "\n.encipher\n";
    }
    if (cut >= 0) {
        text += "\n.cut " + std::to_string(cut) + "\n";
    }
    ScriptTool::Bytes bytes;
    std::string error;
    if (!ScriptTool::assemble(text, bytes, &error)) {
        std::fprintf(stderr, "script: %s: %s\n", input.c_str(), error.c_str());
        return 1;
    }
    // The output is opened after assembling has succeeded, so an error in the source leaves an
    // earlier output file as it was.
    if (!TblTool::writeFileBytes(output, bytes)) {
        std::fprintf(stderr, "script: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
