// Writes the seed corpus of the AI-table fuzz target with tools/script: the
// demo's enemy script, full tables (also all five AI tables), tables without
// their end rows, a part
// name filling its field without a NUL, rows cut short by the next entry or
// by the end of the image, and too many rows.
//   zizuz_fuzz_battle_ai_table_seeds DIR
#include <cstdio>
#include <string>
#include <vector>

#include "tools/demo/demo_battle.h"
#include "tools/script/script_assembler.h"
#include "tools/tbl/tbl_writer.h"

namespace {

// Joins count copies with nothing between them, so a row passed in has to bring its own newline. A
// count of 0 gives an empty text. repeat("41", 32) gives 64 hex digits, which is 32 bytes for a
// .bytes line.
std::string repeat(const std::string& line, int count) {
    std::string text;
    for (int n = 0; n < count; ++n) {
        text += line;
    }
    return text;
}

// Names the four tables but defines none of their labels: each seed that starts with this text has
// to supply parts:, reactions:, actions: and algo: itself, even if a section holds only its end
// row.
const char* const kHeader =
    ".script alseed\n.function \"PartTable\" @parts\n.function \"ReactionTable\" @reactions\n"
    ".function \"ActionTable\" @actions\n.function \"AlgoTable\" @algo\n";
// The header of the seeds with all five AI tables.
const char* const kAllTables =
    ".script alseed\n.function \"ActionTable\" @actions\n.function \"WeaponAttTable\" @weapon\n"
    ".function \"BreakTable\" @breaks\n.function \"AlgoTable\" @algo\n.function \"SummonTable\" @summons\n";

// A seed is script text and not yet an image. Its name becomes part of the output file's name, so
// two seeds with one name would overwrite each other: "demo" is written as ai_demo.dat.
struct Seed {
    const char* name;
    std::string source;
};

}  // namespace

// Exits with 2 on wrong usage, 1 when a seed does not assemble and 0 at the end.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    // Every table here is well formed and closed by its end row. The action rows come in a short
    // and a long form, with four and eight numbers after the last text. The cut images further
    // down are made from this seed.
    const std::string full = std::string(kHeader) +
                             "parts:\n  .part_row 1 \"arm\" \"NODE_A\"\n  .part_row 2 \"leg\" \"NODE_B\"\n  .part_end\n"
                             "reactions:\n  .reaction_row 10 5 1\n  .reaction_row 11 0 0\n  .reaction_row 12 -3 2\n"
                             "  .reaction_end\n"
                             "actions:\n  .action_row 2 1 0 20 0 \"E\" \"AniBtlAttack\" \"Strike\" 1 100 0 0\n"
                             "  .action_row 1001 32 0 0 2 \"P\" \"AniBtlOrder\" \"Rally\" 301 10 20 0 320 1 2 3\n"
                             "  .action_row 40 30 4 8 40 \"EQZ\" \"AniBtlCraft\" \"Gale\" 2 150 0 0\n  .action_end\n"
                             "algo:\n  .algo_row 2 0 100 255 1 0 0\n  .algo_row 40 71 40 3 2 120 0\n  .algo_end\n";
    // The part's 32-byte name without a NUL, then the end row.
    const std::string unterminated = std::string(kHeader) + "parts:\n  .bytes 01000000" + repeat("41", 32) +
                                     repeat("42", 32) + "\n  .part_end\nreactions:\n  .reaction_end\n"
                                     "actions:\n  .action_end\nalgo:\n  .algo_end\n";
    // Sections are laid out in the order of the text, so a table without its end row runs straight
    // into the next table's bytes, and the last one into the end of the image. That is what
    // "no_ends", "five_parts" and "cut_rows" rely on; moving a section changes what follows the
    // open table.
    const std::vector<Seed> seeds = {
        {"demo", DemoTool::demoEnemyAiScriptSource()},
        {"full", full},
        {"no_ends", std::string(kHeader) + "parts:\n  .part_row 1 \"arm\" \"N\"\nreactions:\n  .reaction_row 1 2 0\n"
                                           "actions:\n  .action_row 2 1 0 20 0 \"E\" \"A\" \"S\"\nalgo:\n"
                                           "  .algo_row 2 0 100 255 1 0 0\n"},
        {"unterminated_name", unterminated},
        {"five_parts", std::string(kHeader) + "parts:\n" + repeat("  .part_row 1 \"arm\" \"N\"\n", 5) +
                           "reactions:\n" + repeat("  .reaction_row 1 2 0\n", 10) + "actions:\n" +
                           repeat("  .action_row 2 1 0 20 0 \"E\" \"A\" \"S\"\n", 65) + "algo:\n" +
                           repeat("  .algo_row 2 0 100 255 1 0 0\n", 65)},
        {"five_tables", std::string(kAllTables) +
                            "actions:\n  .action_row 2 1 0 20 0 \"E\" \"AniBtlAttack\" \"Strike\" 1 100 0 0 target=10 "
                            "reach=2 area=1 angle=30.0 up=1.5 down=-1.5\n  .action_end\n"
                            "weapon:\n  .weapon_att 1 2 3 4\nbreaks:\n  .break_row 2 40\n  .break_row 9 1\n  .break_end\n"
                            "algo:\n  .algo_row 2 5 50 3 2 7 0 counter=2 tparam=4 fallback=1 initial=3\n  .algo_end\n"
                            "summons:\n  .summon_row 6 2 0 \"alWolf\"\n  .summon_end\n"},
        {"five_tables_cut", std::string(kAllTables) + "actions:\n  .action_end\nweapon:\n  .bytes 01\n"
                                "breaks:\n" + repeat("  .break_row 2 40\n", 70) + "algo:\n  .algo_end\n"
                                "summons:\n  .summon_row 6 2 0 \"alWolf\"\n  .bytes 0100\n"},
        {"cut_rows", std::string(kHeader) + "parts:\n  .bytes 0100000041\nreactions:\n  .bytes 0a00\n"
                                            "actions:\n  .bytes 0200010000\nalgo:\n  .bytes 0200\n"},
    };
    // Seeds are handled in list order, and a failure stops the run, so files of earlier seeds are
    // already on disk by then.
    for (const Seed& seed : seeds) {
        ScriptTool::Bytes bytes;
        std::string error;
        // The assembler's message is printed with the seed's name, since the text alone does not
        // tell which of the seeds it came from.
        if (!ScriptTool::assemble(seed.source, bytes, &error)) {
            std::fprintf(stderr, "%s: %s\n", seed.name, error.c_str());
            return 1;
        }
        TblTool::writeFileBytes(dir + "/ai_" + seed.name + ".dat", bytes);
        // The cuts hang on this name: renaming the entry in the list would drop both files without
        // an error. The std::string makes this a comparison of text and not of two pointers.
        if (std::string(seed.name) == "full") {
            // The image cut inside its tables.
            for (const std::size_t keep : {bytes.size() * 3 / 4, bytes.size() / 2}) {
                // The kept length is part of the file name, so the two cuts do not overwrite each
                // other. An image of 1000 bytes gives ai_full_cut750.dat and ai_full_cut500.dat. A
                // change to the full script that alters its size also changes these names, and a
                // new run then leaves the earlier cut files beside the new ones.
                TblTool::writeFileBytes(dir + "/ai_full_cut" + std::to_string(keep) + ".dat",
                                        ScriptTool::Bytes(bytes.begin(), bytes.begin() + static_cast<long>(keep)));
            }
        }
    }
    return 0;
}
