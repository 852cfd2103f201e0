/*
 * Holds the script assembler and disassembler to exact bytes and to words in their error messages.
 * Sources are short strings: assembleOk turns one into an image, assembleError returns the message
 * of a refusal, and expected rows are built by hand with numbers low byte first. The disassembler
 * is judged by assembling its listing again, which must give back the same image. Data blocks are
 * found either at a summed offset behind the header and tables or through the function table. The
 * last test runs the command line tool through the shell in a folder of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "tests/test_folder.h"
#include "tools/script/script_assembler.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using ScriptTool::Bytes;

// EXPECT_TRUE does not stop the test, so after a failure the caller still gets whatever is in the
// bytes. The assembler's message is printed with the failure.
Bytes assembleOk(const std::string& source) {
    Bytes bytes;
    std::string error;
    EXPECT_TRUE(ScriptTool::assemble(source, bytes, &error)) << error;
    return bytes;
}

// The message is returned so that callers can search it for one telling word or number instead of
// fixing its whole wording.
std::string assembleError(const std::string& source) {
    Bytes bytes;
    std::string error;
    EXPECT_FALSE(ScriptTool::assemble(source, bytes, &error)) << source;
    return error;
}

// Every operand form and a command of every schema group.
const char* kEveryForm = R"(
.script "every form"
.function "FC_Start" @start
.function Helper
.function Missing 0
start:
  set_int_var ^0x12000005 3 [ var:3 1 + 2 * flag:7 && sys:2 chr:0xFFFE:5 rand work:9 status:0x20 fwork:1:3 b:200 cmd{ get_saved_counter 4 } ~ neg ]
  set_str_var 4 s[ "hello" nop cmd{ test 2 "x" } b:40 ]
  call 11 "Helper" ( 5 -3 "abc" 1.5f -0.25f var:2 svar:3 fwork:0 fstr:1 work:7/9 raw:0x3f800000 fbits:0x7fc00000 tag:0x99 )
  if [ var:3 10 < ] @start
  switch [ var:3 ] { 1 @a -2 @b } @b
  execute 0xFFFF 2 "Helper" 11 ( 7 )
  party_cmd 8 3 3.0 1.0 0
  party_cmd 13 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24
  event_cmd 3 var:4
  retired_cmd 10 "one" "two"
  chr_in_range 2 5
  chr_in_range 0 1 2 4.5 1
  op 240 ^9 text:"Hi\x10\x01\x02there\x11\x00\x00\x00\x01!" u8:3 f32:2.5 label:@a
a:
  wait 100
  jump_function 0 "Elsewhere"
b:
  .bytes e7 01 02
Helper:
  return
)";

// The source text itself cannot be compared, because the listing renames labels (start becomes f0)
// and spells out operands. Assembling the listing again and comparing bytes shows that nothing was
// lost.
TEST(ScriptAssembler, DisassemblyAssemblesToTheSameBytes) {
    const Bytes plain = assembleOk(kEveryForm);
    // The directive needs a line of its own, which it gets because kEveryForm ends with a newline.
    const Bytes enciphered = assembleOk(std::string(kEveryForm) + ".encipher\n");
    for (const Bytes* file : {&plain, &enciphered}) {
        const std::string text = ScriptTool::disassemble(*file);
        // A listing made of .raw bytes would also assemble to the same file, so the round trip
        // proves something only when .raw is absent.
        EXPECT_EQ(text.find(".raw"), std::string::npos) << text;
        EXPECT_EQ(assembleOk(text), *file) << text;
    }
    const std::string text = ScriptTool::disassemble(plain);
    // Functions, commands and the unknown opcode's bytes are shown.
    EXPECT_NE(text.find(".function \"FC_Start\" @f0"), std::string::npos) << text;
    EXPECT_NE(text.find(".function \"Missing\" 0"), std::string::npos) << text;
    // The source writes party_cmd without a ^ operand, and the listing still shows one.
    EXPECT_NE(text.find("party_cmd ^"), std::string::npos) << text;
    // Opcode 240 is 0xf0. With no schema to tell where its operands end, the listing falls back to
    // plain bytes for it.
    EXPECT_NE(text.find(".bytes f0 "), std::string::npos) << text;  // op 240 has no schema
    EXPECT_NE(text.find(".bytes e7 01 02"), std::string::npos) << text;
}

TEST(ScriptAssembler, ImagesOutsideTheLayoutComeBackRaw) {
    // Both directives come after a source that is sound by itself: one changes a name entry, the
    // other shortens the image to 90 bytes. The listing must then use .raw and still reproduce the
    // damaged image exactly.
    const Bytes damaged = assembleOk(std::string(kEveryForm) + ".name_entry 1 3\n.cut 90\n");
    const std::string text = ScriptTool::disassemble(damaged);
    EXPECT_NE(text.find(".raw"), std::string::npos);
    EXPECT_EQ(assembleOk(text), damaged);
    // Three bytes are fewer than the 32 of a header, so nothing in them can be read as a script,
    // yet they must survive the round trip.
    EXPECT_EQ(assembleOk(ScriptTool::disassemble(Bytes{1, 2, 3})), (Bytes{1, 2, 3}));
}

TEST(ScriptAssembler, HeaderLayoutAndDamageDirectives) {
    // The offsets add up as 32 for the header, 35 after "ab" and its NUL, 43 after two 4-byte
    // entries, 47 after two 2-byte name offsets and 51 after "F" and "G" with their NULs. G was
    // declared with 0, so its table entry is 0 while F's is 51. The code is the single byte of
    // end.
    const Bytes image = assembleOk(".script ab\n.function F\n.function G 0\nF:\n  end\n");
    // Header, "ab", two table entries, two name offsets, "F", "G", the code.
    const Bytes expected = {32, 0, 0, 0, 32, 0, 0, 0, 35, 0, 0, 0, 8, 0, 0, 0, 43, 0, 0, 0, 2, 0, 0, 0,
                            0, 0, 0, 0, 0, 0, 0, 0, 'a', 'b', 0, 51, 0, 0, 0, 0, 0, 0, 0, 47, 0, 49, 0,
                            'F', 0, 'G', 0, 0};
    EXPECT_EQ(image, expected);
    // The directives overwrite header fields after the layout is worked out. Sizes and counts that
    // do not match the image are written as given, which lets other tests build broken files.
    const Bytes damaged = assembleOk(
        ".script ab\n.function F\nF:\n  end\n.header_size 7\n.name_count 9\n.function_entry 0 0\n.reserved 0102030405060708\n");
    EXPECT_EQ(damaged[0], 7);
    EXPECT_EQ(damaged[20], 9);
    // The eight reserved bytes fill 24 to 31, the end of the header, in the order of the hex
    // digits: 01 comes first and 08 last.
    EXPECT_EQ(damaged[24], 1);
    EXPECT_EQ(damaged[31], 8);
    EXPECT_EQ(assembleOk(".script ab\n.cut 5\n").size(), 5u);
    // The source has no .encipher, yet naming a container length already yields a container: its
    // first byte is 0x41 and the length field starts at byte 4.
    const Bytes container = assembleOk(".script ab\n.container_length 3\n");
    EXPECT_EQ(container[0], 0x41);
    EXPECT_EQ(container[4], 3);
}

TEST(ScriptAssembler, RefusesWhatTheMachineCannotRead) {
    // One character over the limit. The next assembleOk call takes 127 characters, so the two
    // together fix the border on both sides.
    const std::string longText(128, 'x');
    EXPECT_NE(assembleError(".function F\nF:\n  set_str_var 0 s[ \"" + longText + "\" ]\n").find("127"), std::string::npos);
    assembleOk(".function F\nF:\n  set_str_var 0 s[ \"" + std::string(127, 'x') + "\" ]\n");
    // The doubled backslashes leave the escapes for the assembler to decode. The byte 0x11 is
    // followed here by a single byte, while in kEveryForm it has four value bytes after it.
    EXPECT_NE(assembleError(".function F\nF:\n  op 34 text:\"a\\x11\\x01\"\n").find("payload"), std::string::npos);
    EXPECT_NE(assembleError(".function F\nF:\n  jump @nowhere\n").find("unknown label nowhere"), std::string::npos);
    EXPECT_NE(assembleError("  frobnicate 3\n").find("line 1: unknown command"), std::string::npos);
    EXPECT_NE(assembleError("\n  set_flag\n").find("line 2"), std::string::npos);
    EXPECT_NE(assembleError("  set_flag 1 2\n").find("more operands"), std::string::npos);
    EXPECT_NE(assembleError("  set_int_var 0 [ 1\n").find("]"), std::string::npos);
    EXPECT_NE(assembleError("  call 11 \"x\" ( 1 \n").find(")"), std::string::npos);
    EXPECT_NE(assembleError("x:\nx:\n").find("twice"), std::string::npos);
}

// The ani script's data blocks, byte for byte after the 32-byte header and
// the one-entry tables (a 4-byte offset, a 2-byte name offset) of ".script s"
// and ".function D".
TEST(ScriptAssembler, DataBlocksOfAnAniScript) {
    // The sum is 42: the header, "s" with its NUL, one table entry, one name offset and "D" with
    // its NUL. A longer script or function name would move every offset below.
    const std::size_t code = 32 + 2 + 4 + 2 + 2;
    const Bytes table = assembleOk(".script s\n.function D\nD:\n  .anime_clip 0x11 \"CHR_A_MOT\" \"WALK\"\n  .anime_clip_end\n");
    // An entry is a 4-byte number and two 32-byte names, 68 bytes in all. This is an ASSERT
    // because the lines after it index into the image.
    ASSERT_EQ(table.size(), code + 2 * 68);
    EXPECT_EQ(Bytes(table.begin() + code, table.begin() + code + 6), (Bytes{0x11, 0, 0, 0, 'C', 'H'}));
    EXPECT_EQ(table[code + 4 + 9], 0) << "the package name ends with its NUL";
    EXPECT_EQ(table[code + 36], 'W');
    EXPECT_EQ(Bytes(table.begin() + code + 68, table.end()), Bytes(68, 0)) << "the closing entry is all zero";

    const Bytes monster = assembleOk(".script s\n.function D\nD:\n  .monster_data 2 8 90 1.5 4.0f 6 3\n");
    ASSERT_EQ(monster.size(), code + 24);
    // The numbers 2, 8 and 90 start at bytes 0, 4 and 6. The float 1.5 is 0x3FC00000, so low byte
    // first it reads 00 00 C0 3F.
    EXPECT_EQ(Bytes(monster.begin() + code, monster.begin() + code + 12),
              (Bytes{2, 0, 0, 0, 8, 0, 90, 0, 0x00, 0x00, 0xC0, 0x3F}));
    const Bytes follow = assembleOk(".script s\n.function D\nD:\n  .follow_data 1 0 2 2 8\n");
    ASSERT_EQ(follow.size(), code + 20);
    // The last operand is written as a plain 8 but stored as a float: 8.0 is 0x41000000. The type
    // comes from the field, not from how the number is spelled.
    EXPECT_EQ(Bytes(follow.begin() + code + 16, follow.end()), (Bytes{0x00, 0x00, 0x00, 0x41}));

    const Bytes uses =
        assembleOk(".script s\n.function D\nD:\n  .clip_use 9 0xfffe \"RUN\"\n  .clip_use_end\n  .face_text \"0123#10x\"\n");
    // Two clip entries of 40 bytes, the closing one included, then eight characters of face text
    // and their NUL.
    ASSERT_EQ(uses.size(), code + 80 + 9);
    // The name begins at byte 8, after two 16-bit numbers and four zero bytes.
    EXPECT_EQ(Bytes(uses.begin() + code, uses.begin() + code + 11), (Bytes{9, 0, 0xFE, 0xFF, 0, 0, 0, 0, 'R', 'U', 'N'}));
    EXPECT_EQ(Bytes(uses.begin() + code + 40, uses.begin() + code + 80), Bytes(40, 0));
    // The NUL is added as a character because a string built from a literal would stop before it.
    EXPECT_EQ(std::string(uses.begin() + code + 80, uses.end()), std::string("0123#10x") + '\0');

    // The collision block: its count byte, then 24 bytes a record.
    const Bytes shapes = assembleOk(".script s\n.function D\nD:\n  .collision_count 1\n  .collision 1 2.0 0 0 0 7\n");
    ASSERT_EQ(shapes.size(), code + 1 + 24);
    // No padding follows the count byte, so the record starts at code + 1. Its first operand is
    // the integer 1, and its second is the float 2.0, 0x40000000, whose last byte is the 0x40
    // here.
    EXPECT_EQ(Bytes(shapes.begin() + code, shapes.begin() + code + 9), (Bytes{1, 1, 0, 0, 0, 0, 0, 0, 0x40}));
    // The sixth operand lies at 1 + 5 * 4 = 21.
    EXPECT_EQ(Bytes(shapes.begin() + code + 21, shapes.end()), (Bytes{7, 0, 0, 0}));
    EXPECT_NE(assembleError(".collision 1 2 3\n").find("6 operands"), std::string::npos);

    // A name slot has 32 bytes and one of them is for the NUL, so 32 characters are one too many.
    EXPECT_NE(assembleError(".anime_clip 1 \"" + std::string(32, 'x') + "\" \"W\"\n").find("31"), std::string::npos);
    EXPECT_NE(assembleError(".anime_clip 1 \"A\"\n").find("3 operands"), std::string::npos);
    EXPECT_NE(assembleError(".monster_data 1 2 3 x 5 6 7\n").find("float"), std::string::npos);
    EXPECT_NE(assembleError(".clip_use 9 0 WALK\n").find("quoted"), std::string::npos);
}

TEST(ScriptAssembler, TablesOfAnAiScript) {
    const std::size_t code = 32 + 2 + 4 + 2 + 2;
    // Assembles the lines as the body of the one function D and returns only what follows the 42
    // bytes before it, so each check compares table rows alone.
    const auto body = [&](const std::string& lines) {
        const Bytes image = assembleOk(".script s\n.function D\nD:\n" + lines);
        return Bytes(image.begin() + static_cast<std::ptrdiff_t>(code), image.end());
    };
    // Writes the low `bytes` bytes of a value, lowest first. For example, 300 is 0x012C and
    // becomes 2C 01.
    const auto le = [](Bytes& row, std::size_t at, std::uint64_t value, std::size_t bytes) {
        for (std::size_t b = 0; b < bytes; ++b) {
            row[at + b] = static_cast<std::uint8_t>(value >> (8 * b));
        }
    };
    // Copies no NUL. The terminator and the padding come from the row having been filled with
    // zeros first.
    const auto text = [](Bytes& row, std::size_t at, const std::string& value) {
        std::copy(value.begin(), value.end(), row.begin() + static_cast<std::ptrdiff_t>(at));
    };

    Bytes part(68, 0);
    le(part, 0, 21, 4);
    text(part, 4, "arm");
    text(part, 36, "Bone_Arm");
    Bytes partEnd(68, 0);
    // The end mark is 0xFFFF in a 4-byte field, so the bytes are FF FF 00 00 and not four times
    // FF.
    le(partEnd, 0, 0xFFFF, 4);
    Bytes parts = part;
    parts.insert(parts.end(), partEnd.begin(), partEnd.end());
    EXPECT_EQ(body("  .part_row 21 \"arm\" \"Bone_Arm\"\n  .part_end\n"), parts);

    Bytes reaction(60, 0);
    le(reaction, 0, 7, 2);
    // -10 as a 16-bit number is 0xFFF6. The bytes between this field and the one at 56 stay zero.
    le(reaction, 2, 0xFFF6, 2);
    le(reaction, 56, 3, 4);
    Bytes reactionEnd(60, 0);
    le(reactionEnd, 0, 0xFFFF, 2);
    Bytes reactions = reaction;
    reactions.insert(reactions.end(), reactionEnd.begin(), reactionEnd.end());
    EXPECT_EQ(body("  .reaction_row 7 -10 3\n  .reaction_end\n"), reactions);

    Bytes action(212, 0);
    le(action, 0, 300, 2);
    action[2] = 1;
    action[20] = 3;
    action[22] = 5;
    // Effect k, counted from 0, keeps its code at 24 + 2 * k and its three values from 36 + 12 *
    // k. The first is 11 with 100, -1 and 2, the second is 42 with 9, 0 and 0. Five effects end at
    // byte 96, where the next field begins.
    le(action, 24, 11, 2);
    le(action, 36, 100, 4);
    le(action, 40, 0xFFFFFFFF, 4);
    le(action, 44, 2, 4);
    le(action, 26, 42, 2);
    le(action, 48, 9, 4);
    le(action, 96, 20, 2);
    text(action, 100, "TA");
    text(action, 132, "AniBtlAttack");
    text(action, 164, "Claw");
    EXPECT_EQ(body("  .action_row 300 1 3 5 20 \"TA\" \"AniBtlAttack\" \"Claw\" 11 100 -1 2 42 9 0 0\n"), action);
    Bytes actionEnd(212, 0);
    le(actionEnd, 0, 0xFFFF, 2);
    // The closing row is not blank after its mark: the five effect codes hold 1 to 5.
    for (std::size_t k = 0; k < 5; ++k) {
        le(actionEnd, 24 + 2 * k, k + 1, 2);
    }
    EXPECT_EQ(body("  .action_end\n"), actionEnd);

    Bytes algo(32, 0);
    le(algo, 0, 300, 2);
    algo[2] = 4;
    algo[3] = 50;
    algo[4] = 2;
    algo[5] = 1;
    le(algo, 8, 60, 4);
    le(algo, 12, 0xFFFFFFFE, 4);
    algo[24] = 2;  // the uses left start at the uses
    EXPECT_EQ(body("  .algo_row 300 4 50 2 1 60 -2\n"), algo);
    Bytes algoEnd(32, 0);
    le(algoEnd, 0, 0xFFFF, 2);
    // As in the closing action row, the four numbers from byte 8 on count up from 1 to 4.
    for (std::size_t k = 0; k < 4; ++k) {
        le(algoEnd, 8 + 4 * k, k + 1, 4);
    }
    EXPECT_EQ(body("  .algo_end\n"), algoEnd);

    // Named fields of the shape of an action and the rest of an algorithm row.
    Bytes shaped = action;
    // Named fields fill bytes that the plain operands leave at zero. In the source below,
    // element=6 stands between the name and the effects, so a named field may come amid the
    // operands without shifting them.
    shaped[3] = 6;
    shaped[4] = 14;
    shaped[5] = 7;
    shaped[6] = 3;
    const float angle = 45.5f;
    // The source calls this field down, and its value is stored as given, sign included.
    const float up = -1.25f;
    std::memcpy(&shaped[8], &angle, 4);
    std::memcpy(&shaped[16], &up, 4);
    EXPECT_EQ(body("  .action_row 300 1 3 5 20 \"TA\" \"AniBtlAttack\" \"Claw\" element=6 11 100 -1 2 42 9 0 0 "
                   "target=14 reach=7 area=3 angle=45.5 down=-1.25\n"),
              shaped);
    Bytes fullAlgo = algo;
    le(fullAlgo, 6, 9, 2);
    le(fullAlgo, 16, 0x11223344, 4);
    le(fullAlgo, 20, 6, 4);
    // A given initial replaces the copy of the uses, so the byte is 4 here although the uses are
    // still 2.
    fullAlgo[24] = 4;
    EXPECT_EQ(body("  .algo_row 300 4 50 2 1 60 -2 counter=9 tparam=0x11223344 fallback=6 initial=4\n"), fullAlgo);

    // Rows of two 16-bit numbers: 300 and 0x1234, then the closing pair 0xFFFF and 1.
    Bytes breaks = {0x2C, 0x01, 0x34, 0x12, 0xFF, 0xFF, 0x01, 0x00};
    EXPECT_EQ(body("  .break_row 300 0x1234\n  .break_end\n"), breaks);
    Bytes summon(36, 0);
    le(summon, 0, 6, 2);
    summon[2] = 2;
    summon[3] = 9;
    text(summon, 4, "alWolf");
    Bytes summonEnd(36, 0);
    le(summonEnd, 0, 0xFFFF, 2);
    Bytes summons = summon;
    summons.insert(summons.end(), summonEnd.begin(), summonEnd.end());
    EXPECT_EQ(body("  .summon_row 6 2 9 \"alWolf\"\n  .summon_end\n"), summons);
    EXPECT_EQ(body("  .weapon_att 1 2 3 4\n"), (Bytes{1, 2, 3, 4}));
    // The seven operands are right in number, so only the unknown name can be the reason for the
    // refusal.
    EXPECT_NE(assembleError(".algo_row 1 2 3 4 5 6 7 colour=3\n").find("no field named colour"), std::string::npos);
    EXPECT_NE(assembleError(".action_row 1 1 1 1 1 \"\" \"\" \"\" angle=wide\n").find("angle takes a number"),
              std::string::npos);
    EXPECT_NE(assembleError(".break_row 1 2 value=3\n").find("no named fields"), std::string::npos);
    EXPECT_NE(assembleError(".summon_row 1 2 3 \"" + std::string(32, 'x') + "\"\n").find("31"), std::string::npos);

    EXPECT_NE(assembleError(".part_row 1 \"" + std::string(32, 'x') + "\" \"N\"\n").find("31"), std::string::npos);
    EXPECT_EQ(body("  .part_row 1 \"" + std::string(31, 'x') + "\" \"N\"\n").size(), 68u) << "31 characters fit";
    // This name slot has 48 bytes, not 32 as the two before it, so its limit is 47 characters.
    EXPECT_NE(assembleError(".action_row 1 1 1 1 1 \"\" \"\" \"" + std::string(48, 'n') + "\"\n").find("47"),
              std::string::npos);
    EXPECT_NE(assembleError(".reaction_row 1 2\n").find("3 operands"), std::string::npos);
    EXPECT_NE(assembleError(".algo_row 1 2 3 4 5 six 7\n").find("number"), std::string::npos);
    // An effect takes four numbers, a code and three values. Three numbers after the names leave
    // the first effect incomplete.
    EXPECT_NE(assembleError(".action_row 1 1 1 1 1 \"\" \"\" \"\" 11 1 2\n").find("five effects"), std::string::npos);
    EXPECT_NE(assembleError(".part_end 3\n").find("0 operands"), std::string::npos);
}

// The body of function `index` as the function table points at it.
std::uint32_t functionOffset(const Bytes& image, std::uint32_t index) {
    std::uint32_t table = 0;
    std::uint32_t offset = 0;
    // The header keeps the table's position at byte 8, and each entry takes 4 bytes. memcpy is
    // used because the table follows a name of any length and need not be aligned. The caller must
    // pass an index below the function count.
    std::memcpy(&table, &image[8], 4);
    std::memcpy(&offset, &image[table + 4 * index], 4);
    return offset;
}

TEST(ScriptAssembler, BattleSetsAtTheirFunctionIndex) {
    // F takes index 0 and the set asks for index 3, so the table has to be filled up with entries
    // 1 and 2.
    const Bytes image = assembleOk(".script m\n.function F\nF:\n  return\n"
                                   ".battleset 3 \"b0100\" 0x1234 0x800000\n"
                                   "  .monster_set 7 \"mons_a\" 100 \"mons_b\" 5\n"
                                   "  .monster_level 7 \"mons_a\" 300\n"
                                   "  .battleset_end\n");
    std::uint32_t count = 0;
    std::memcpy(&count, &image[20], 4);
    EXPECT_EQ(count, 4u) << "F, two functions without code, then the set";
    EXPECT_EQ(functionOffset(image, 1), 0u);
    EXPECT_EQ(functionOffset(image, 2), 0u);
    const std::uint32_t at = functionOffset(image, 3);
    // A 92-byte set header, a monster set of 148, a level entry of 80 and the 4-byte end mark.
    ASSERT_EQ(image.size(), at + 92 + 148 + 80 + 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[at])), "b0100");
    EXPECT_EQ(Bytes(image.begin() + at + 40, image.begin() + at + 48), (Bytes{0x34, 0x12, 0, 0, 0, 0, 0x80, 0}));
    const std::uint32_t set = at + 92;
    EXPECT_EQ(Bytes(image.begin() + set, image.begin() + set + 4), (Bytes{7, 0, 0, 0}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[set + 20])), "mons_b");
    // The numbers follow the names from byte 132 on, one byte each. Names are 16 bytes apart,
    // starting at 4 and 20.
    EXPECT_EQ(Bytes(image.begin() + set + 132, image.begin() + set + 135), (Bytes{100, 5, 0}));
    const std::uint32_t level = set + 148;
    // A level entry opens with -2 and has its set number only after that, whereas a monster set
    // opens with the number itself.
    EXPECT_EQ(Bytes(image.begin() + level, image.begin() + level + 8), (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[level + 8])), "mons_a");
    // 300 does not fit in one byte, so levels are wider here than the numbers in a monster set.
    // They start at 72, after four 16-byte names from byte 8, and this is why a fifth pair is
    // refused below.
    EXPECT_EQ(Bytes(image.begin() + level + 72, image.begin() + level + 76), (Bytes{0x2C, 0x01, 0, 0}));
    EXPECT_EQ(Bytes(image.end() - 4, image.end()), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));

    EXPECT_NE(assembleError(".battleset 1 \"m\" 1 0\n.battleset 1 \"m\" 1 0\n").find("twice"), std::string::npos);
    EXPECT_NE(assembleError(".battleset 1 \"" + std::string(16, 'x') + "\" 1 0\n").find("15"), std::string::npos);
    EXPECT_NE(assembleError(".monster_level 1 \"a\" 1 \"b\" 2 \"c\" 3 \"d\" 4 \"e\" 5\n").find("at most 4"),
              std::string::npos);
    EXPECT_NE(assembleError(".monster_set 1 \"a\"\n").find("pairs"), std::string::npos);
    EXPECT_NE(assembleError(".battleset -1 \"m\" 1 0\n").find("index"), std::string::npos);
}

// The header's copied values: the battle map's frame and size, the music,
// bonus and script; not given (-10000) and default (-1) when not named.
TEST(ScriptAssembler, BattleSetHeaderValues) {
    // Puts the keys on the .battleset line itself and returns the 92 header bytes, found through
    // function index 0.
    const auto header = [](const std::string& keys) {
        const Bytes image = assembleOk(".script m\n.battleset 0 \"m\" 7 0 " + keys + "\n.battleset_end\n");
        const std::uint32_t at = functionOffset(image, 0);
        return Bytes(image.begin() + at, image.begin() + at + 92);
    };
    const auto f32 = [](const Bytes& h, std::size_t offset) {
        float value = 0.0f;
        std::memcpy(&value, &h[offset], sizeof value);
        return value;
    };
    const Bytes plain = header("");
    for (const std::size_t offset : {16u, 20u, 24u, 28u}) {
        EXPECT_EQ(f32(plain, offset), -10000.0f) << offset;
    }
    EXPECT_EQ(f32(plain, 32), -1.0f);
    EXPECT_EQ(f32(plain, 36), -1.0f);
    // Music, bonus and script stay zero when not named, unlike the frame and size above.
    EXPECT_EQ(Bytes(plain.begin() + 48, plain.end()), Bytes(44, 0));

    // Exactly as long as the script field, which runs from byte 60 to the end of the header. One
    // more character is refused below.
    const std::string name(32, 'b');
    const Bytes full = header("x=1.5 y=-2 z=3.25 facing=90 width=16 depth=8 bgm=0x1234 pinch=2 bonus=3 value4=4 "
                              "value=0x01020304 script=" + name);
    // In the order they are stored: x, y, z, facing, width and depth, 4 bytes apart from 16 to 36.
    const float frame[6] = {1.5f, -2.0f, 3.25f, 90.0f, 16.0f, 8.0f};
    for (std::size_t n = 0; n < 6; ++n) {
        EXPECT_EQ(f32(full, 16 + 4 * n), frame[n]) << n;
    }
    EXPECT_EQ(Bytes(full.begin() + 40, full.begin() + 42), (Bytes{7, 0}));
    // Four 16-bit numbers and then the 32-bit value, which reads 04 03 02 01.
    EXPECT_EQ(Bytes(full.begin() + 48, full.begin() + 60), (Bytes{0x34, 0x12, 2, 0, 3, 0, 4, 0, 4, 3, 2, 1}));
    EXPECT_EQ(std::string(full.begin() + 60, full.end()), name) << "32 bytes, no NUL";
    // A NaN is not equal even to itself, so EXPECT_EQ could not be used here.
    EXPECT_TRUE(std::isnan(f32(header("x=nan"), 16))) << "damaged values are written as asked";

    EXPECT_NE(assembleError(".battleset 0 \"m\" 1 0 colour=3\n").find("no field named colour"), std::string::npos);
    EXPECT_NE(assembleError(".battleset 0 \"m\" 1 0 script=" + std::string(33, 'c') + "\n").find("32"),
              std::string::npos);
    EXPECT_NE(assembleError(".battleset 0 \"m\" 1 0 width=wide\n").find("number"), std::string::npos);
}

TEST(ScriptAssembler, CommandLineAsmAndDis) {
    const std::filesystem::path folder = TestSupport::testFolder("script_tool");
    std::filesystem::create_directories(folder);
    const std::string source = (folder / "a.src").string();
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // tool reads it.
    std::ofstream(source) << ".script cli\n.function Main\nMain:\n  set_flag 3\n  end\n";
    const std::string tool = KORVANE_SCRIPT_TOOL;
    const std::string out = (folder / "a.dat").string();
    ASSERT_EQ(std::system((tool + " asm " + source + " -o " + out + " --encipher").c_str()), 0);
    Bytes written;
    ASSERT_TRUE(TblTool::readFileBytes(out, written));
    EXPECT_EQ(written[0], 0x41);
    const std::string listing = (folder / "a.lst").string();
    // dis is given the enciphered file without any option and has to recognise it by itself.
    ASSERT_EQ(std::system((tool + " dis " + out + " > " + listing).c_str()), 0);
    std::ifstream in(listing);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The source says only set_flag 3. The ^4 is added by the listing.
    EXPECT_NE(text.find("set_flag ^4 3"), std::string::npos) << text;
    // A source that does not exist must give a failing exit status. The tool's message is dropped
    // to keep the test output short.
    EXPECT_NE(std::system((tool + " asm " + (folder / "none.src").string() + " -o " + out + " 2>/dev/null").c_str()), 0);
    std::filesystem::remove_all(folder);
}

}  // namespace
