// Writes the seed corpus of the battle-set fuzz target with tools/script: map
// scripts whose functions are battle sets (monster sets and level entries,
// with and without their end tag), a function without code and cut images.
//   zizuz_fuzz_battle_set_seeds DIR
#include <cstdio>
#include <string>
#include <vector>

#include "tools/script/script_assembler.h"
#include "tools/tbl/tbl_writer.h"

namespace {

// A little-endian word as .bytes text.
std::string word(std::int32_t value) {
    std::string text;
    const auto u = static_cast<std::uint32_t>(value);
    for (int k = 0; k < 4; ++k) {
        char b[4];
        std::snprintf(b, sizeof b, " %02X", (u >> (8 * k)) & 0xFF);
        text += b;
    }
    return text;
}
std::string zeros(int n) {
    std::string text;
    for (int k = 0; k < n; ++k) {
        text += " 00";
    }
    return text;
}
// Tags: a monster-set id (148 bytes), -2 a level entry (80 bytes), -1 the end.
std::string battleSet(std::uint32_t flags, const std::vector<std::int32_t>& tags) {
    std::string text = zeros(44) + word(static_cast<std::int32_t>(flags)) + zeros(44);
    for (const std::int32_t tag : tags) {
        if (tag == -1) {
            text += word(-1);
        } else if (tag == -2) {
            text += word(-2) + word(3) + zeros(72);
        } else {
            text += word(tag) + zeros(144);
        }
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const std::string source = ".script m0100\n.function \"BS0\" @bs0\n.function \"BS1\" @bs1\n.function \"None\" 0\n"
                               ".function \"BS3\" @bs3\nbs0:\n  .bytes" +
                               battleSet(0, {3, -2, 5, 3, -1}) + "\nbs1:\n  .bytes" + battleSet(0x800000, {4, -1}) +
                               "\nbs3:\n  .bytes" + battleSet(0, {7, -2, 7}) + "\n";
    ScriptTool::Bytes bytes;
    std::string error;
    if (!ScriptTool::assemble(source, bytes, &error)) {
        std::fprintf(stderr, "battle sets: %s\n", error.c_str());
        return 1;
    }
    TblTool::writeFileBytes(dir + "/battle_sets.dat", bytes);
    for (const std::size_t keep : {bytes.size() * 3 / 4, bytes.size() / 2}) {
        TblTool::writeFileBytes(dir + "/battle_sets_cut" + std::to_string(keep) + ".dat",
                                ScriptTool::Bytes(bytes.begin(), bytes.begin() + static_cast<long>(keep)));
    }
    // Named monsters at chosen indices, as the directives write them.
    const std::string named = ".script m0200\n.battleset 2 \"b0100\" 77 0\n"
                              ".monster_set 1 \"mons_aaa\" 100 \"mons_aaa\" 50 \"\" 30 \"mons_bbb\" 0\n"
                              ".monster_level 1 \"mons_aaa\" 9\n.battleset_end\n"
                              ".battleset 4 \"\" 78 0x800000\n.monster_set 0 \"mons_ccc\" 100\n";
    if (!ScriptTool::assemble(named, bytes, &error)) {
        std::fprintf(stderr, "named battle sets: %s\n", error.c_str());
        return 1;
    }
    TblTool::writeFileBytes(dir + "/battle_sets_named.dat", bytes);
    return 0;
}
