// Writes the seed corpus of the character-script fuzz target with
// tools/script: ani scripts with clip tables naming the kit's motion package,
// clip-use blocks that call each other (and themselves), field monster and
// follower records, face blocks, and damaged forms (a table without its
// closing entry, a block cut at the image end, names without NUL).
//   zizuz_fuzz_char_script_seeds DIR
#include <cstdio>
#include <string>

#include "tools/script/script_assembler.h"
#include "tools/tbl/tbl_writer.h"

namespace {

const char* const kSeeds[][2] = {
    {"tables", R"(
.script chr_fuzz
.function AnimeClipTable
.function _AniWalk
.function _AniRun
.function FieldMonsterData
.function FieldFollowData
.function FC_autoM0
AnimeClipTable:
  .anime_clip 1 "CHR_T_MOT" "WALK"
  .anime_clip 2 "CHR_T_MOT" "RUN"
  .anime_clip 4 "CHR_U_MOT" "JUMP"
  .anime_clip 8 "NOPREFIX" "SWIM"
  .anime_clip_end
_AniWalk:
  .clip_use 10 0 "WALK"
  .clip_use 1 0 "AniRun"
  .clip_use 9 0xfffe "RUN"
  .clip_use_end
_AniRun:
  .clip_use 1 0 "AniWalk"
  .clip_use 9 8 "RUN"
  .clip_use_end
FieldMonsterData:
  .monster_data 2 8 90 1.5 4.0 6.0 3.0
FieldFollowData:
  .follow_data 1 0 2 2 8
FC_autoM0:
  .face_text "0123#10x[autoM1]"
)"},
    {"setup_functions", R"(
.script chr_fuzz
.function PreInit
.function Init
.function AnimeClipTable
.function _Init
PreInit:
  set_int_var 0 [ 11 ]
  end
Init:
  wait 1
  end
AnimeClipTable:
  .anime_clip 3 "CHR_T_MOT" "WALK"
  .anime_clip_end
_Init:
  .clip_use 10 0 "WALK"
  .clip_use_end
)"},
    {"open_table", R"(
.script chr_fuzz
.function FC_open
.function AnimeClipTable
FC_open:
  .face_text "3#5x"
AnimeClipTable:
  .anime_clip 2 "CHR_T_MOT" "RUN"
)"},
    {"cut_blocks", R"(
.script chr_fuzz
.function FieldMonsterData
.function _AniLoop
_AniLoop:
  .clip_use 1 0 "AniLoop"
  .clip_use 10 0 "WALK"
FieldMonsterData:
  .bytes 02 00 00 00 08 00
)"},
    {"names_without_nul", R"(
.script chr_fuzz
.function AnimeClipTable
.function FC_long
FC_long:
  .bytes 30 31 32 33 34 35 36 37 38 39 30 31 32 33 34 35 36 37 38 39 30 31 32 33
AnimeClipTable:
  .bytes 01 00 00 00 43 48 52 5F 54 5F 4D 4F 54 43 48 52 5F 54 5F 4D 4F 54 43 48 52 5F 54 5F 4D 4F 54 43 48 52 5F 54
  .bytes 57 41 4C 4B 57 41 4C 4B 57 41 4C 4B 57 41 4C 4B 57 41 4C 4B 57 41 4C 4B 57 41 4C 4B 57 41 4C 4B
)"},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    for (const auto& seed : kSeeds) {
        ScriptTool::Bytes bytes;
        std::string error;
        if (!ScriptTool::assemble(seed[1], bytes, &error)) {
            std::fprintf(stderr, "%s: %s\n", seed[0], error.c_str());
            return 1;
        }
        if (!TblTool::writeFileBytes(std::string(argv[1]) + "/" + seed[0] + ".dat", bytes)) {
            return 1;
        }
    }
    return 0;
}
