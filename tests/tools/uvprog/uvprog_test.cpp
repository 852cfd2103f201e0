/*
 * Checks the UV program assembler, disassembler and damage helpers against words written by hand,
 * then runs their output in the game's own loader and interpreter. A program file is a header word
 * and a word count, both 32-bit and low byte first, followed by the program's words. Expected
 * bytes are built by file() without the assembler, while assembled() goes through it, and the
 * fixtures on disk give both a fixed reference. The game tests write the bytes to a temporary
 * file, load it into an entry and step a state one frame at a time, while a sink collects the
 * messages. The last test runs the command in a shell and compares its files with the library's
 * results.
 */
#include "tools/uvprog/uvprog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "framework/animation/uv_animation.h"
#include "tests/engine/core/recording_sink.h"

namespace {

using UvProgTool::Bytes;

// With this time step a speed of 0.0625 moves the offset by 0.0625 a call.
constexpr float kOneFrame = 1.0f / 30.0f;

// Gives the float's exact bit pattern, so that comparisons tell -0 from 0; 0.5 gives 0x3F000000.
std::uint32_t bits(float value) {
    std::uint32_t word = 0;
    std::memcpy(&word, &value, 4);
    return word;
}

// The count is passed apart from the words, so a test can build a file whose count disagrees with
// its contents, such as 99 over 15 words.
Bytes file(std::uint32_t header, std::uint32_t count, const std::vector<std::uint32_t>& words) {
    Bytes bytes;
    auto put = [&bytes](std::uint32_t word) {
        // Shifting puts the low byte first on any host: 0xABCD becomes CD AB 00 00.
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<std::uint8_t>(word >> shift));
        }
    };
    put(header);
    put(count);
    for (std::uint32_t word : words) {
        put(word);
    }
    return bytes;
}

Bytes assembled(const std::string& source) {
    Bytes bytes;
    std::string error;
    // A function that returns a value cannot use ASSERT, so a failure is recorded and the caller
    // goes on with whatever bytes there are.
    EXPECT_TRUE(UvProgTool::assemble(source, bytes, &error)) << error;
    return bytes;
}

Bytes readFixture(const char* name) {
    std::ifstream in(std::string(ZIZUZ_TEST_DATA_DIR) + "/uvprog/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    // The stream buffer iterators take raw bytes, whitespace included. A file that did not open
    // gives an empty result.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The program's words as the game loads them.
std::vector<std::uint32_t> programWords(const Bytes& bytes) {
    // The 8 bytes are the header and the count. A shorter file would wrap the unsigned
    // subtraction, so callers pass whole headers; a trailing part of a word is dropped.
    std::vector<std::uint32_t> words((bytes.size() - 8) / 4);
    std::memcpy(words.data(), bytes.data() + 8, words.size() * 4);
    return words;
}

struct OpcodeCase {
    const char* source;
    std::vector<std::uint32_t> words;
};

TEST(UvProgAssembler, EveryOpcodeAssemblesToItsWords) {
    // The first word is the opcode and the rest its operands. A hexadecimal operand in a float's
    // place is taken as raw bits, as 0x7FC00001 shows, and a negative integer wraps, so -1 becomes
    // 0xFFFFFFFF.
    const OpcodeCase cases[] = {
        {"end", {0}},
        {"jump -1", {1, 0xFFFFFFFFu}},
        {"wait 30", {2, 30}},
        {"range 0 0.5, 1 2", {3, 0, bits(0.5f), bits(1.0f), bits(2.0f)}},
        {"wave 0.25 -1", {4, bits(0.25f), bits(-1.0f)}},
        {"pos 1e-3 7", {5, bits(1e-3f), bits(7.0f)}},
        {"move -0 0x7FC00001", {6, 0x80000000u, 0x7FC00001u}},
        {"speed inf 3", {7, 0x7F800000u, bits(3.0f)}},
        {"scale 2 2", {8, bits(2.0f), bits(2.0f)}},
        {"grow 0.5 0", {9, bits(0.5f), 0}},
        {"scale_speed 0 0.125", {10, 0, bits(0.125f)}},
        {"fade_a 10 1 0 0 1", {11, 10, bits(1.0f), 0, 0, bits(1.0f)}},
        {"fade_b 0 0.5 0.5 0.5 0.5", {12, 0, bits(0.5f), bits(0.5f), bits(0.5f), bits(0.5f)}},
        {"clear 2", {13, 2}},
        {"count 0xFFFFFFFF", {14, 0xFFFFFFFFu}},
        {"loop_until 0 3 9", {15, 0, 3, 9}},
        {"branch_eq 1 65538 -5", {16, 1, 65538, 0xFFFFFFFBu}},
        {"targets 0x11", {17, 0x11}},
        {"fade_c 4 0 0 0 0", {18, 4, 0, 0, 0, 0}},
        {"ramp 15", {19, 15}},
        {"timestop", {20}},
        {".word 21\n.float 1.5\n.word -2", {21, bits(1.5f), 0xFFFFFFFEu}},
    };
    for (const OpcodeCase& c : cases) {
        // Without directives the header is 0 and the count is the number of words.
        EXPECT_EQ(assembled(c.source), file(0, static_cast<std::uint32_t>(c.words.size()), c.words)) << c.source;
    }
}

TEST(UvProgAssembler, LabelsDirectivesAndCommentsPlaceTheWords) {
    const Bytes bytes = assembled(
        "; a scroll that waits and jumps back\n"
        ".header 0xABCD\n"
        "start: pos 0.5 0.25   # comment\n"
        "again:\n"
        "    wait 2\n"
        "    loop_until 0 3 again\n"
        "    jump start\n"
        "    branch_eq 0 0 done\n"
        "done:\n"
        ".count 99\n"
        ".tail 01 fe\n");
    // Labels are word indexes: start is 0, again is 3 after the three words of pos, and done is
    // 15, the end. The .count directive replaces the real count of 15 by 99 and leaves the words
    // alone.
    Bytes expected = file(0xABCD, 99, {5, bits(0.5f), bits(0.25f), 2, 2, 15, 0, 3, 3, 1, 0, 16, 0, 0, 15});
    // Tail bytes follow the last word and need not fill a word.
    expected.push_back(0x01);
    expected.push_back(0xFE);
    EXPECT_EQ(bytes, expected);
    // The whole file would be 12 bytes; the first 5 are the zero header and the low byte of the
    // count, 1.
    EXPECT_EQ(assembled("end\n.cut 5"), Bytes({0, 0, 0, 0, 1}));
}

TEST(UvProgAssembler, FaultsNameTheirLine) {
    // The two long numbers lie just outside the accepted range, one above 0xFFFFFFFF and one below
    // -2147483648. The .cut fault names no line, because it is measured against the finished file:
    // 8 bytes of header and count plus one word.
    const struct {
        const char* source;
        const char* message;
    } cases[] = {
        {"end\nfly 1 2", "line 2: unknown instruction fly"},
        {"wait", "line 1: wait takes 1 operands"},
        {"pos 1 2 3", "line 1: pos takes 2 operands"},
        {"pos 1 x", "line 1: bad operand x"},
        {"wait 0x100000000", "line 1: bad operand 0x100000000"},
        {"wait -2147483649", "line 1: bad operand -2147483649"},
        {"jump nowhere", "line 1: no label nowhere"},
        {"a:\na: end", "line 2: label a given twice"},
        {"1a: end", "line 1: bad label 1a"},
        {".count 1\n.count 2", "line 2: .count given twice"},
        {".tail 1FF", "line 1: bad byte 1FF"},
        {".bytes 00", "line 1: unknown directive .bytes"},
        {"end\n.cut 13", ".cut 13 is beyond the 12 bytes"},
    };
    for (const auto& c : cases) {
        Bytes bytes;
        std::string error;
        EXPECT_FALSE(UvProgTool::assemble(c.source, bytes, &error)) << c.source;
        EXPECT_EQ(error, c.message) << c.source;
    }
}

TEST(UvProgDisassembler, AnyFileComesBackAsTheSameBytes) {
    std::vector<Bytes> files = {
        assembled("a: pos 0.1 0.2\nspeed 0.01 -0.03\nfade_a 7 1 0.5 0.25 1\nb: wait 3\ncount 1\nloop_until 1 4 b\n"
                  "branch_eq 2 0 c\njump a\nc: targets 0x1F\nend"),
        // Targets into operands, past the end and at the end.
        assembled("jump 1\nloop_until 0 1 9\nbranch_eq 0 0 10\n"),
        assembled(".header 7\n.word 99\nmove nan -inf\n.tail 00 11 22"),
        Bytes{}, Bytes{1, 2, 3}, Bytes{1, 2, 3, 4, 5, 6, 7, 8},
    };
    // A copy, not a reference: the push_back calls below may move the vector's elements.
    const Bytes program = files[0];
    files.push_back(UvProgTool::cutFile(program, 30));
    files.push_back(UvProgTool::claimWordsPastFile(program, 3));
    files.push_back(UvProgTool::dropLastWords(program, 2));
    // The fixed seed gives the same 200 files on each run, so a failure can be repeated.
    std::mt19937 random(44);
    for (int index = 0; index < 200; ++index) {
        // Lengths from 0 to 63 include files too short for a header and files that end inside a
        // word.
        Bytes bytes(random() % 64);
        for (std::uint8_t& byte : bytes) {
            // Small words, so that opcodes and in-range targets come up.
            byte = static_cast<std::uint8_t>(random() % 4 == 0 ? random() : random() % 24);
        }
        files.push_back(bytes);
    }
    for (const Bytes& bytes : files) {
        const std::string text = UvProgTool::disassemble(bytes);
        Bytes back;
        std::string error;
        // The text must carry whatever the instructions cannot express, such as a false count or
        // loose bytes at the end, or the bytes would not come back.
        ASSERT_TRUE(UvProgTool::assemble(text, back, &error)) << error << "\n" << text;
        EXPECT_EQ(back, bytes) << text;
    }
    // Targets on a line read as labels, the others as numbers.
    const std::string text = UvProgTool::disassemble(files[1]);
    // The program's words are 0 to 9. Words 1 and 9 are operands, where no label can stand, so
    // these targets stay numbers; 10 is the end, where one can.
    EXPECT_NE(text.find("jump 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("loop_until 0 1 9\n"), std::string::npos) << text;
    EXPECT_NE(text.find("branch_eq 0 0 L10\n"), std::string::npos) << text;
    EXPECT_NE(text.find("L10:\n"), std::string::npos) << text;
}

TEST(UvProgFixtures, HandWrittenFilesReadAsTheyWereWritten) {
    // pos (0.5, 0.25), speed (0.0625, 0), then a wait of 2 frames looped.
    const Bytes loop = readFixture("scroll_loop.uva");
    EXPECT_EQ(loop, assembled("pos 0.5 0.25\nspeed 0.0625 0\nagain: wait 2\njump again"));
    // Ten words and the 8 leading bytes make 48. A label is named after its word index: pos and
    // speed take three words each, so the wait is at 6.
    EXPECT_EQ(UvProgTool::disassemble(loop),
              "; UV animation program, 48 bytes\n"
              "    pos 0.5 0.25\n"
              "    speed 0.0625 0\n"
              "L6:\n"
              "    wait 2\n"
              "    jump L6\n");
    EXPECT_EQ(UvProgTool::disassemble(readFixture("cut_header.uva")), "; UV animation program, 5 bytes\n.cut 5\n");
    EXPECT_EQ(readFixture("count_past.uva"), assembled(".count 5\ntimestop\nend"));
    // An instruction with a missing operand is refused by the assembler, so the speed opcode 7 and
    // its single operand are written as raw words.
    EXPECT_EQ(readFixture("cut_operands.uva"), assembled(".word 7\n.float 0.5"));
    EXPECT_EQ(readFixture("bad_opcode.uva"), assembled(".word 21"));
}

// One entry holds the loaded program and one state keeps its position and offsets from call to
// call. A test that changes programs resets the state before it runs again.
class UvProgGame : public ::testing::Test {
protected:
    // Loaded as the game loads it, from a file of its own: named after the
    // process, since CTest runs this fixture's tests side by side in one
    // temporary folder (and short: the loader cuts paths at 63 characters).
    bool load(const Bytes& bytes) {
        const std::string name = "uvprog_game_" + std::to_string(::getpid()) + ".uva";
        const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / name;
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the loader opens the file.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        // The result is kept until the file is removed, so a refused load leaves no file behind
        // either.
        const bool loaded = m_entry.loadProgram(::testing::TempDir().c_str(), name.c_str());
        std::filesystem::remove(path);
        return loaded;
    }
    // The two names come back in the interpreter's messages as [fixture:root]. The tests see 0
    // while the program runs on and 9 when it stops with an error.
    int run() {
        return m_state.execute(m_entry.m_program.begin(), m_entry.m_program.count(), kOneFrame, "fixture", "root");
    }

    FDaeUvAnimation m_entry;
    FDaeUvAnimationState m_state;
    ZizuzTest::RecordingSink m_sink;
};

TEST_F(UvProgGame, TheLoopFixtureScrollsAndTheDamagedFilesFailAsTheyShould) {
    ASSERT_TRUE(load(readFixture("scroll_loop.uva")));
    // Four calls must leave the offset three steps on, at 0.5 + 3 * 0.0625 = 0.6875.
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_EQ(run(), 0);
    }
    // The position moves a sixteenth a frame while the program waits.
    EXPECT_FLOAT_EQ(m_state.m_uvOffset[0], 0.5f + 3 * 0.0625f);
    EXPECT_FLOAT_EQ(m_state.m_uvOffset[1], 0.25f);

    // The loader itself refuses these two, for a count larger than the file's words and for an
    // incomplete header. The next two files load and fail only when they run.
    for (const char* refused : {"count_past.uva", "cut_header.uva"}) {
        m_sink.clear();
        EXPECT_FALSE(load(readFixture(refused))) << refused;
        EXPECT_TRUE(m_sink.contains(1, "UVa: file cannot load: ")) << refused;
    }
    const struct {
        const char* fixture;
        const char* message;
    } failing[] = {
        {"cut_operands.uva", "error: pointer overflow: [fixture:root]\r\n"},
        {"bad_opcode.uva", "error: pointer invalid opcode: [fixture:root]\r\n"},
    };
    for (const auto& f : failing) {
        // Clearing first means that the message found below belongs to this case.
        m_sink.clear();
        ASSERT_TRUE(load(readFixture(f.fixture))) << f.fixture;
        // The state is still inside the program that ran before and would otherwise start this one
        // in the middle.
        m_state.reset();
        EXPECT_EQ(run(), 9) << f.fixture;
        EXPECT_TRUE(m_sink.contains(1, f.message)) << f.fixture;
    }
}

TEST_F(UvProgGame, DamagedCopiesOfTheToolAreRefusedOrStopAtTheirEnd) {
    const Bytes program = assembled("pos 0.5 0.5\nfade_a 10 0 0 0 0\nwait 4\nend");
    ASSERT_TRUE(load(program));
    // pos takes 3 words, the fade 6, the wait 2 and end 1.
    EXPECT_EQ(m_entry.m_program.count(), 12u);
    // In turn: one byte short of the last word, cut inside the count, and a count one above the
    // words present.
    for (const Bytes& refused : {UvProgTool::cutFile(program, program.size() - 1), UvProgTool::cutFile(program, 6),
                                 UvProgTool::claimWordsPastFile(program, 1)}) {
        m_sink.clear();
        EXPECT_FALSE(load(refused));
        EXPECT_TRUE(m_sink.contains(1, "UVa: file cannot load: "));
        EXPECT_EQ(m_entry.m_program.count(), 12u) << "a refused file keeps the program";
    }
    // Six words fewer: the fade's colour runs past the end.
    const Bytes cut = UvProgTool::dropLastWords(program, 6);
    // The count goes down with the words, so the loader finds nothing wrong and the fault is left
    // to the interpreter.
    ASSERT_TRUE(load(cut));
    EXPECT_EQ(programWords(cut).size(), 6u);
    EXPECT_EQ(run(), 9);
    // The position stays on the fade's opcode, word 3, and does not move into its operands.
    EXPECT_EQ(m_state.m_pc, 3u);
    EXPECT_TRUE(m_sink.contains(1, "error: pointer overflow: [fixture:root]\r\n"));
}

TEST(UvProgCommand, AssemblesWithDamageAndDisassembles) {
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("uvprog_command_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        // The enclosing block closes the stream, so the source is complete before the command
        // reads it.
        std::ofstream source(folder / "p.txt");
        source << "top: speed 0.5 0\nwait 3\njump top\n";
    }
    const std::string tool = KORVANE_UVPROG_TOOL;
    const std::string src = (folder / "p.txt").string();
    const std::string out = (folder / "p.uva").string();
    auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    ASSERT_EQ(std::system((tool + " asm " + src + " -o " + out).c_str()), 0);
    const Bytes whole = read(out);
    EXPECT_EQ(whole, assembled("top: speed 0.5 0\nwait 3\njump top\n"));
    ASSERT_EQ(std::system((tool + " dis " + out + " > " + (folder / "p.dis").string()).c_str()), 0);
    std::ifstream listing(folder / "p.dis");
    const std::string text((std::istreambuf_iterator<char>(listing)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("jump L0"), std::string::npos) << text;

    ASSERT_EQ(std::system((tool + " asm " + src + " -o " + out + " --drop-words 1 --count-past 2 --cut 20").c_str()), 0);
    // The options apply in a fixed order whatever the damage: drop, then count, then cut. Seven
    // words become six, the count claims two more than there are, and 20 bytes keep the header,
    // the count and three words.
    EXPECT_EQ(read(out), UvProgTool::cutFile(UvProgTool::claimWordsPastFile(UvProgTool::dropLastWords(whole, 1), 2), 20));
    // A number that does not parse and a source that does not exist must both give a failing exit
    // status.
    EXPECT_NE(std::system((tool + " asm " + src + " -o " + out + " --cut x 2>/dev/null").c_str()), 0);
    EXPECT_NE(std::system((tool + " asm " + (folder / "missing.txt").string() + " -o " + out + " 2>/dev/null").c_str()), 0);
    std::filesystem::remove_all(folder);
}

}  // namespace
