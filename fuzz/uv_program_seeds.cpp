// Writes the seed corpus of the UV animation program fuzz target with
// tools/uvprog: programs using every instruction, loops with and without
// waits, jumps past the end, and the damaged copies the tool makes.
//   zizuz_fuzz_uv_program_seeds DIR
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/uvprog/uvprog.h"

namespace {

// Each pair is a seed's name and its program text. The name begins the file names in main, so it
// must be unique and fit for a path: two seeds of one name would overwrite each other. An empty
// text is a seed too.
const char* kSeeds[][2] = {
    {"every_instruction", R"(
start:
  range 0 0 1 1
  wave 0.1 0
  pos 0.5 0.25
  move 0.125 0
  speed 0.01 -0.02
  scale 1 1
  grow 0.5 0
  scale_speed 0.001 0
  fade_a 10 1 0 0 1
  fade_b 0 0.5 0.5 0.5 1
  fade_c 5 0 1 0 1
  targets 0x1F
  ramp 20
  timestop
  clear 0
again:
  wait 15
  count 0
  loop_until 0 4 again
  branch_eq 1 0 start
  jump -1
  end
)"},
    {"scroll", "pos 0 0\nspeed 0.03 0\nloop: wait 30\njump loop\n"},
    {"fades", "a: fade_a 7 0 0 0 0\nfade_b 7 1 1 1 1\nwait 7\nfade_a 3 1 1 1 1\nwait 3\njump a\n"},
    {"busy_loop", "top: count 2\nloop_until 2 60 top\nend\n"},
    {"counters", "clear 0\nup: count 0\nbranch_eq 0 3 done\nwait 0\njump up\ndone: wait 1\nend\n"},
    {"past_the_end", "wait 1\njump 99\n"},
    {"bad_opcode", "wait 1\n.word 21\n"},
    {"wait_last", "speed 1 1\nwait 5\n"},
    {"empty", ""},
};

// Replaces a file of the same name, so a second run renews the corpus. The folder must exist
// already, as opening the stream does not create it.
bool write(const std::string& path, const UvProgTool::Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zizuz_fuzz_uv_program_seeds DIR\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (const auto& seed : kSeeds) {
        UvProgTool::Bytes bytes;
        std::string error;
        // A text the assembler refuses ends the run with 1; the files of the seeds before it stay
        // on disk.
        if (!UvProgTool::assemble(seed[1], bytes, &error)) {
            std::fprintf(stderr, "seed %s: %s\n", seed[0], error.c_str());
            return 1;
        }
        const std::string base = folder + "/" + seed[0];
        // Four files a seed: "scroll" gives scroll.uva, scroll_cut.uva, scroll_count_past.uva and
        // scroll_short_operands.uva, so the nine seeds make 36. The first write that fails skips
        // the rest.
        if (!write(base + ".uva", bytes) || !write(base + "_cut.uva", UvProgTool::cutFile(bytes, bytes.size() / 2)) ||
            !write(base + "_count_past.uva", UvProgTool::claimWordsPastFile(bytes, 2)) ||
            !write(base + "_short_operands.uva", UvProgTool::dropLastWords(bytes, 1))) {
            std::fprintf(stderr, "cannot write the seeds of %s\n", seed[0]);
            return 1;
        }
    }
    return 0;
}
