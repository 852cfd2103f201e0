// eff write/sprite/dump: effect files for tests, fuzz seeds and demo data,
// and their listing as the game reads them.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/eff/eff_dump.h"
#include "tools/eff/eff_presets.h"
#include "tools/eff/eff_writer.h"

namespace {

// Returns the exit code for a wrong command line, so callers can return it directly; a failed
// write or a damage that does not apply gives 1.
int usage() {
    std::fprintf(stderr,
                 "usage: eff write [--version V] [--damage KIND] [--at N] OUT\n"
                 "       eff sprite TEXTURE OUT\n"
                 "       eff preset NAME OUT   (sprite, trail, lightning, spawn, homing)\n"
                 "       eff seeds FOLDER\n"
                 "       eff dump FILE\n"
                 "KIND: cut (at N), T, S, N, key, L, C, m, k, name, pad (to N)\n");
    return 2;
}

// Parsing starts at 2, after the program name and the command. Options may come in any order,
// because the --at number is copied into the options only after the loop.
int write(int argc, char** argv) {
    EffTool::WriteOptions options;
    std::uint32_t at = 0;
    const char* out = nullptr;
    for (int n = 2; n < argc; ++n) {
        // An option given as the last word has no value, matches none of the option branches and,
        // starting with a dash, ends in usage().
        const bool hasValue = n + 1 < argc;
        if (std::strcmp(argv[n], "--version") == 0 && hasValue) {
            // Base 0 accepts decimal, hex and octal, so 108, 0x6c and 0154 mean the same. Text
            // that is no number gives 0.
            options.version = static_cast<std::uint32_t>(std::strtoul(argv[++n], nullptr, 0));
        } else if (std::strcmp(argv[n], "--damage") == 0 && hasValue) {
            if (!EffTool::parseDamage(argv[++n], &options.damage)) {
                return usage();
            }
        } else if (std::strcmp(argv[n], "--at") == 0 && hasValue) {
            at = static_cast<std::uint32_t>(std::strtoul(argv[++n], nullptr, 0));
        } else if (out == nullptr && argv[n][0] != '-') {
            out = argv[n];
        } else {
            return usage();
        }
    }
    if (out == nullptr) {
        return usage();
    }
    // Both fields get the number, since the writer reads only the one its damage kind uses.
    // Without --at a cut leaves an empty file.
    options.cutAt = at;
    options.padTo = at;
    bool applied = true;
    const std::vector<std::uint8_t> bytes = EffTool::writeEffect(EffTool::sampleEffect(), options, &applied);
    // Checked before saving, so a file already at that path stays untouched.
    if (!applied) {
        std::fprintf(stderr, "eff: the damage does not apply to this file\n");
        return 1;
    }
    if (!EffTool::saveFile(out, bytes)) {
        std::fprintf(stderr, "eff: cannot write %s\n", out);
        return 1;
    }
    return 0;
}

// Every layout of the sample and its damaged copies.
int seeds(const std::string& folder) {
    const EffTool::EffectModel sample = EffTool::sampleEffect();
    bool ok = true;
    // The layout changes at 106, 107, 108 and 109, and 4 has rules of its own; 110 and the largest
    // number are laid out like 109.
    for (std::uint32_t version : {4u, 106u, 107u, 108u, 109u, 110u, 0xFFFFFFFFu}) {
        // &= evaluates its right side even after a failure, so one file that cannot be written
        // does not stop the others.
        ok &= EffTool::saveFile(folder + "/sample_" + std::to_string(version) + ".eff",
                                EffTool::writeEffect(sample, {version}));
    }
    for (const char* name : {"T", "S", "N", "key", "L", "C", "m", "k", "name"}) {
        EffTool::WriteOptions options;
        (void)EffTool::parseDamage(name, &options.damage);
        ok &= EffTool::saveFile(folder + "/damaged_" + name + ".eff", EffTool::writeEffect(sample, options));
    }
    ok &= EffTool::saveFile(folder + "/sprite.eff", EffTool::writeEffect(EffTool::spriteEffect("I_SPARK"), {}));
    for (const std::string& name : EffTool::presetNames()) {
        EffTool::EffectModel preset;
        // The && keeps an unknown preset from being saved as an empty model.
        ok &= EffTool::presetEffect(name, preset) &&
              EffTool::saveFile(folder + "/preset_" + name + ".eff", EffTool::writeEffect(preset, {}));
    }
    if (!ok) {
        std::fprintf(stderr, "eff: cannot write into %s\n", folder.c_str());
    }
    return ok ? 0 : 1;
}

}  // namespace

// Each command but write needs an exact argument count; a wrong count matches no branch and falls
// through to usage() at the end.
int main(int argc, char** argv) {
    if (argc < 2) {
        return usage();
    }
    const std::string command = argv[1];
    if (command == "write") {
        return write(argc, argv);
    }
    if (command == "sprite" && argc == 4) {
        if (!EffTool::saveFile(argv[3], EffTool::writeEffect(EffTool::spriteEffect(argv[2]), {}))) {
            std::fprintf(stderr, "eff: cannot write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    if (command == "preset" && argc == 4) {
        EffTool::EffectModel effect;
        if (!EffTool::presetEffect(argv[2], effect)) {
            return usage();
        }
        if (!EffTool::saveFile(argv[3], EffTool::writeEffect(effect, {}))) {
            std::fprintf(stderr, "eff: cannot write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    if (command == "seeds" && argc == 3) {
        return seeds(argv[2]);
    }
    if (command == "dump" && argc == 3) {
        // A refused file also exits with 0: its warning lines take the listing's place on stdout.
        std::fputs(EffTool::dumpFile(argv[2]).c_str(), stdout);
        return 0;
    }
    return usage();
}
