// Our UV animation program tool: program files from a text source, the text
// back from a file, and damaged copies for tests.
//
// Source lines (';' or '#' starts a comment; commas separate like spaces):
//   LABEL:                       a word position (an instruction may follow)
//   end | timestop               opcodes 0 and 20
//   jump TARGET                  TARGET: a label, or a number (-1 ends)
//   wait N | clear I | count I | targets MASK | ramp N
//   range UMIN VMIN UMAX VMAX
//   wave U V | pos U V | move U V | speed U V | scale U V | grow U V | scale_speed U V
//   fade_a N R G B A | fade_b N R G B A | fade_c N R G B A
//   loop_until I VALUE TARGET    jump unless counter I equals VALUE
//   branch_eq I VALUE TARGET     jump when it does
//   .word N                      a raw word (decimal, 0x hex, or negative)
//   .float F                     a raw float word
// File directives (each at most once, anywhere):
//   .header N   the first u32 (default 0)
//   .count N    the stated word count (default: the words written)
//   .tail HH .. bytes after the words (a size that is not 8 + 4 N)
//   .cut N      the file ends after N bytes
// Integer operands take decimal or 0x hex; float operands take decimals,
// "inf" and "nan", or 0x for the raw bits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace UvProgTool {

using Bytes = std::vector<std::uint8_t>;

// The file bytes, or false with a message naming the source line.
bool assemble(const std::string& source, Bytes& out, std::string* error);
// Any bytes as source text; assembling it gives the same bytes again.
std::string disassemble(const Bytes& file);

// Damaged copies: the first size bytes; a stated count extra words past the
// words the file holds; the last words dropped with the count lowered to
// match, so the last instruction's operands lie past the end.
Bytes cutFile(const Bytes& file, std::size_t size);
Bytes claimWordsPastFile(const Bytes& file, std::uint32_t extra);
Bytes dropLastWords(const Bytes& file, std::uint32_t words);

}  // namespace UvProgTool
