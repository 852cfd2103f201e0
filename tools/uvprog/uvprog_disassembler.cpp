// The disassembler of UV animation program files, and the damaged copies.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "tools/uvprog/uvprog.h"
#include "tools/uvprog/uvprog_ops.h"

namespace UvProgTool {
namespace {

using FUvProgram::kHeaderBytes;

// Missing bytes of a cut header read as 0.
std::uint32_t wordAt(const Bytes& file, std::size_t offset) {
    // The least significant byte comes first, so the bytes 78 56 34 12 give 0x12345678. The shift
    // depends only on the byte's index, which makes the result independent of the host's byte
    // order.
    std::uint32_t word = 0;
    for (std::size_t index = 0; index < 4; ++index) {
        if (offset + index < file.size()) {
            word |= static_cast<std::uint32_t>(file[offset + index]) << (8 * index);
        }
    }
    return word;
}

// The counterpart of wordAt, low byte first. It does not check the range, so both callers first
// make sure that the file holds a whole header.
void putWord(Bytes& file, std::size_t offset, std::uint32_t word) {
    for (std::size_t index = 0; index < 4; ++index) {
        file[offset + index] = static_cast<std::uint8_t>(word >> (8 * index));
    }
}

// The shortest decimal that reads back as the same bits, else the raw bits.
std::string floatText(std::uint32_t word) {
    float value = 0.0f;
    std::memcpy(&value, &word, sizeof value);
    char text[48];
    // Six digits are enough for 0.1, while a third needs eight ("0.33333334"). Nine digits bring
    // back every finite float, so the loop goes no further.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        const float back = std::strtof(text, nullptr);
        std::uint32_t bits = 0;
        std::memcpy(&bits, &back, sizeof bits);
        // Bits are compared instead of values because a NaN is unequal even to itself. One whose
        // exact bits the text does not bring back ends in the hex form below.
        if (bits == word) {
            return text;
        }
    }
    std::snprintf(text, sizeof text, "0x%08X", word);
    return text;
}

std::string hexText(std::uint32_t word) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", word);
    return text;
}

// The words behind the header, split into lines. m_starts also holds the position one past the
// last word, so that a jump to the very end can have a label.
struct Program {
    std::vector<std::uint32_t> m_words;
    // Word positions where an instruction or a raw word starts.
    std::set<std::uint32_t> m_starts;
};

// True when the word at pc is a known opcode and all of its operands lie inside the program. pc
// must be a valid index. The opcode test has to come first because the operand table is indexed
// with it, and the 64-bit sum cannot wrap.
bool decodes(const Program& program, std::uint32_t pc) {
    const std::uint32_t op = program.m_words[pc];
    return op <= FUvProgram::kLastOpcode &&
           std::uint64_t{pc} + 1 + FUvProgram::kOperandCounts[op] <= program.m_words.size();
}

// Valid only where decodes holds and index is below the operand count, since neither table access
// is checked here.
bool isTarget(const Program& program, std::uint32_t pc, std::uint32_t index) {
    return kOpcodes[program.m_words[pc]].m_operands[index] == 't';
}

std::string label(std::uint32_t position) { return "L" + std::to_string(position); }

}  // namespace

// Works in passes: the words are read, the line starts found, the labels collected and only then
// the text is built, because a jump may point forward to a line not reached yet. The directives
// record what the instructions cannot show: an unusual header, a wrong count, odd bytes at the end
// or a cut header.
std::string disassemble(const Bytes& file) {
    Program program;
    const std::size_t words = file.size() >= kHeaderBytes ? (file.size() - kHeaderBytes) / 4 : 0;
    for (std::size_t index = 0; index < words; ++index) {
        program.m_words.push_back(wordAt(file, kHeaderBytes + 4 * index));
    }
    const auto count = static_cast<std::uint32_t>(words);
    for (std::uint32_t pc = 0; pc < count;) {
        program.m_starts.insert(pc);
        // A word that does not decode takes one position, and decoding tries again at the very
        // next word. A jump at 4 has one operand, so the next line starts at 6.
        pc += decodes(program, pc) ? 1 + FUvProgram::kOperandCounts[program.m_words[pc]] : 1;
    }
    program.m_starts.insert(count);
    // Targets that land on a line get a label; others stay numbers.
    std::set<std::uint32_t> labels;
    for (std::uint32_t pc : program.m_starts) {
        if (pc == count || !decodes(program, pc)) {
            continue;
        }
        for (std::uint32_t index = 0; index < FUvProgram::kOperandCounts[program.m_words[pc]]; ++index) {
            const std::uint32_t target = program.m_words[pc + 1 + index];
            // A target in the middle of an instruction is no line start, so it gets no label and
            // is printed as a number.
            if (isTarget(program, pc, index) && program.m_starts.count(target) != 0) {
                labels.insert(target);
            }
        }
    }

    std::string text = "; UV animation program, " + std::to_string(file.size()) + " bytes\n";
    const std::uint32_t header = wordAt(file, 0);
    const std::uint32_t stated = wordAt(file, 4);
    if (header != 0) {
        text += ".header " + hexText(header) + "\n";
    }
    // The count comes from the file's real length, so the stated one is printed only when the two
    // disagree.
    if (stated != count) {
        text += ".count " + std::to_string(stated) + "\n";
    }
    for (std::uint32_t pc : program.m_starts) {
        if (labels.count(pc) != 0) {
            text += label(pc) + ":\n";
        }
        // The end position has no word behind it. Its label, if it has one, is already printed,
        // and decodes must not be called for it.
        if (pc == count) {
            break;
        }
        if (!decodes(program, pc)) {
            text += "    .word " + hexText(program.m_words[pc]) + "\n";
            continue;
        }
        const std::uint32_t op = program.m_words[pc];
        std::string line = std::string("    ") + kOpcodes[op].m_name;
        for (std::uint32_t index = 0; index < FUvProgram::kOperandCounts[op]; ++index) {
            const std::uint32_t word = program.m_words[pc + 1 + index];
            const char kind = kOpcodes[op].m_operands[index];
            if (kind == 'f') {
                line += " " + floatText(word);
            } else if (kind == 't') {
                // Targets without a label are printed signed, so 0xFFFFFFFF appears as -1.
                line += " " + (labels.count(word) != 0 ? label(word) : std::to_string(static_cast<std::int32_t>(word)));
            } else {
                line += " " + (op == FUvProgram::kTargets ? hexText(word) : std::to_string(word));
            }
        }
        text += line + "\n";
    }
    // One to three bytes too few for a word are left over here. With a cut header, used is larger
    // than the file and no tail is printed.
    const std::size_t used = kHeaderBytes + 4 * words;
    if (file.size() > used) {
        text += ".tail";
        for (std::size_t index = used; index < file.size(); ++index) {
            // Room for the blank, two hex digits and the terminating zero.
            char byte[4];
            std::snprintf(byte, sizeof byte, " %02X", file[index]);
            text += byte;
        }
        text += "\n";
    }
    if (file.size() < kHeaderBytes) {
        text += ".cut " + std::to_string(file.size()) + "\n";
    }
    return text;
}

// A size beyond the end gives the whole file, so the result never grows.
Bytes cutFile(const Bytes& file, std::size_t size) {
    return Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size < file.size() ? size : file.size()));
}

// Raises only the stated count and adds no words. A file without a whole header has no count to
// change and comes back as it is.
Bytes claimWordsPastFile(const Bytes& file, std::uint32_t extra) {
    Bytes damaged = file;
    if (damaged.size() >= kHeaderBytes) {
        putWord(damaged, 4, wordAt(file, 4) + extra);
    }
    return damaged;
}

// The count is lowered by the words really removed: with 5 words held and 8 asked for, 5 go and
// the count falls by 5. Bytes behind the last whole word are lost too, even when words is 0.
Bytes dropLastWords(const Bytes& file, std::uint32_t words) {
    if (file.size() < kHeaderBytes) {
        return file;
    }
    const std::size_t held = (file.size() - kHeaderBytes) / 4;
    const std::size_t dropped = words < held ? words : held;
    Bytes damaged(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(kHeaderBytes + 4 * (held - dropped)));
    putWord(damaged, 4, wordAt(file, 4) - static_cast<std::uint32_t>(dropped));
    return damaged;
}

}  // namespace UvProgTool
