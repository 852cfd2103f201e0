// save dump FILE
// save payload game|system OUT [--version V] [--seed S]
// save seal PAYLOAD OUT
// save damage IN OUT --cut N | --flip-digest N | --flip-payload N | --version V
// save slots OUT [--seed S] [--count N]
// Each command takes --key KEY (8 bytes) for the digest key.
#include <cstdio>
#include <string>
#include <vector>

#include "game/title/save_key.h"

#include "tools/common/command_line.h"
#include "tools/save/save_image_tool.h"
#include "tools/save/save_slot_tool.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: save dump FILE\n"
                 "       save payload game|system OUT [--version V] [--seed S]\n"
                 "       save seal PAYLOAD OUT\n"
                 "       save damage IN OUT --cut N | --flip-digest N | --flip-payload N | --version V\n"
                 "       save slots OUT [--seed S] [--count N]\n"
                 "       (each takes --key KEY, 8 bytes, for the digest key)\n");
    // Exit code 2 stands for a bad command line or key, 1 for a file that could not be read,
    // damaged or written.
    return 2;
}

// The value is untouched on failure, and parsing into 64 bits lets the range be tested before
// narrowing: 4294967295 passes, 4294967296 is refused.
bool readNumber(const char* text, std::uint32_t& value) {
    long long parsed = 0;
    if (!ZizuzTools::parseNumber(text, parsed) || parsed < 0 || parsed > 0xFFFFFFFFll) {
        return false;
    }
    value = static_cast<std::uint32_t>(parsed);
    return true;
}

// The result serves directly as the exit code of the program, so commands end with a return of
// this call.
int write(const std::string& path, const SaveTool::Bytes& bytes) {
    if (!SaveTool::writeFile(path, bytes)) {
        std::fprintf(stderr, "save: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}

int read(const std::string& path, SaveTool::Bytes& bytes) {
    if (!SaveTool::readFile(path, bytes)) {
        std::fprintf(stderr, "save: cannot read %s\n", path.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

// The key options are taken out in a first pass, so the key is set before any command runs and the
// commands can rely on fixed positions. For example, "save --key KEY dump FILE" leaves save, dump
// and FILE, an argc of 3.
int main(int rawArgc, char** rawArgv) {
    // --key may stand anywhere; the rest keep their places.
    std::vector<char*> args;
    for (int i = 0; i < rawArgc; ++i) {
        // The program name at index 0 is never taken for the option. A --key at the very end has
        // no value and stays an ordinary argument, so "save dump FILE --key" has four arguments
        // and ends in the usage text.
        if (std::string(rawArgv[i]) == "--key" && i > 0 && i + 1 < rawArgc) {
            if (!SaveKey::set(rawArgv[++i])) {
                std::fprintf(stderr, "save: the key must have %u bytes\n", SaveKey::kLength);
                return 2;
            }
            continue;
        }
        args.push_back(rawArgv[i]);
    }
    const int argc = static_cast<int>(args.size());
    char** argv = args.data();
    // Each command needs at least one operand, so argv[1] and argv[2] can be read from here on.
    if (argc < 3) {
        return usage();
    }
    const std::string command = argv[1];
    SaveTool::Bytes bytes;
    if (command == "dump" && argc == 3) {
        if (read(argv[2], bytes) != 0) {
            return 1;
        }
        // The verdict is only printed; a dump of a refused save still exits with 0.
        std::fputs(SaveTool::dump(bytes).c_str(), stdout);
        return 0;
    }
    if (command == "payload" && argc >= 4) {
        const std::string kind = argv[2];
        if (kind != "game" && kind != "system") {
            return usage();
        }
        const bool game = kind == "game";
        // The version defaults to 8 for a game payload and 1 for a system one; --version replaces
        // it.
        std::uint32_t version = game ? 8 : 1;
        std::uint32_t seed = 0;
        for (int i = 4; i < argc; i += 2) {
            const std::string option = argv[i];
            // The bounds test must come first, as it protects argv[i + 1]. An unknown option's
            // number may land in seed before its name is refused, but then nothing is built from
            // it.
            if (i + 1 >= argc || !readNumber(argv[i + 1], option == "--version" ? version : seed) ||
                (option != "--version" && option != "--seed")) {
                return usage();
            }
        }
        return write(argv[3], SaveTool::makePayload(game ? SaveTool::PayloadKind::Game : SaveTool::PayloadKind::System,
                                                    seed, version));
    }
    if (command == "seal" && argc == 4) {
        if (read(argv[2], bytes) != 0) {
            return 1;
        }
        return write(argv[3], SaveTool::seal(bytes));
    }
    // The exact count allows one kind of damage per run; to combine several, feed the output of
    // one run into the next.
    if (command == "damage" && argc == 6) {
        const std::string option = argv[4];
        // Cut is the starting value, so the last branch below only has to refuse names other than
        // --cut.
        SaveTool::Damage kind = SaveTool::Damage::Cut;
        if (option == "--flip-digest") {
            kind = SaveTool::Damage::FlipDigest;
        } else if (option == "--flip-payload") {
            kind = SaveTool::Damage::FlipPayload;
        } else if (option == "--version") {
            kind = SaveTool::Damage::Version;
        } else if (option != "--cut") {
            return usage();
        }
        std::uint32_t n = 0;
        // The number is parsed before the input is opened, so a malformed command line gives the
        // usage text even if the file is missing as well.
        if (!readNumber(argv[5], n)) {
            return usage();
        }
        if (read(argv[2], bytes) != 0) {
            return 1;
        }
        std::string problem;
        // When the damage does not apply, the program stops before the output is written, and an
        // existing file at that path keeps its contents.
        if (!SaveTool::damage(bytes, kind, n, &problem)) {
            std::fprintf(stderr, "save: %s\n", problem.c_str());
            return 1;
        }
        return write(argv[3], bytes);
    }
    if (command == "slots") {
        std::uint32_t seed = 0;
        std::uint32_t count = 12;
        // Options come in pairs after the output path. A count above the number of slots is not an
        // error here; makeSampleSlotTable stops at its limit.
        for (int i = 3; i < argc; i += 2) {
            const std::string option = argv[i];
            if (i + 1 >= argc || (option != "--seed" && option != "--count") ||
                !readNumber(argv[i + 1], option == "--seed" ? seed : count)) {
                return usage();
            }
        }
        return write(argv[2], SaveTool::makeSampleSlotTable(seed, count));
    }
    // Reached by an unknown command and also by a known one with the wrong number of arguments.
    return usage();
}
