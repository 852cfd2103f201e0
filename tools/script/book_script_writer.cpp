/*
 * Produces a book script by composing assembler source as text and running it through the
 * assembler. Each page is first laid out as raw bytes, then spelled as a .bytes line under its own
 * label, and the .function lines at the top tie the entry names to those labels. The page header
 * goes the same way under the name ending in _99.
 */
#include "tools/script/book_script_writer.h"

#include <cstdio>

#include "tools/script/script_assembler.h"

namespace ScriptTool {
namespace {

// Only the low 16 bits are written, low byte first.
void appendU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

std::string hexLine(const std::vector<std::uint8_t>& bytes) {
    std::string line = ".bytes";
    // Exactly a space, two hex digits and the NUL.
    char cell[4];
    for (std::uint8_t byte : bytes) {
        std::snprintf(cell, sizeof cell, " %02X", byte);
        line += cell;
    }
    return line + "\n";
}

}  // namespace

std::vector<std::uint8_t> bookPageBlock(const BookPage& page) {
    std::vector<std::uint8_t> out;
    // Zero claimed images means the real number is written; any other value goes out as it is,
    // whatever the list holds.
    appendU16(out, page.claimedImages != 0 ? page.claimedImages : static_cast<std::uint32_t>(page.images.size()));
    for (const std::string& image : page.images) {
        out.push_back(0);
        out.push_back(0);
        // Two zero bytes and 36 name bytes make the 38-byte record. Shorter names are padded with
        // zeros; a name of 36 bytes or more fills the field without a NUL.
        for (std::size_t n = 0; n < 36; ++n) {
            out.push_back(n < image.size() ? static_cast<std::uint8_t>(image[n]) : 0);
        }
    }
    out.insert(out.end(), page.text.begin(), page.text.end());
    if (page.terminated) {
        out.push_back(0);
    }
    return out;
}

std::vector<std::uint8_t> bookScript(const std::string& name, std::uint16_t pageCount, std::uint16_t pageNumber,
                                     const std::vector<BookPage>& pages) {
    std::string source = ".script " + name + "\n";
    char entry[96];
    std::snprintf(entry, sizeof entry, ".function %s_99 @header\n", name.c_str());
    source += entry;
    for (const BookPage& page : pages) {
        // The entry name pads the number to two digits and the label does not: page 3 is NAME_03
        // at page3. The label must be spelled as in the loop below.
        std::snprintf(entry, sizeof entry, ".function %s_%02d @page%d\n", name.c_str(), page.number, page.number);
        source += entry;
    }
    std::vector<std::uint8_t> header;
    appendU16(header, pageCount);
    appendU16(header, pageNumber);
    // A count of 3 and a number of 1 become ".bytes 03 00 01 00".
    source += "header:\n" + hexLine(header);
    for (const BookPage& page : pages) {
        std::snprintf(entry, sizeof entry, "page%d:\n", page.number);
        source += entry;
        source += hexLine(bookPageBlock(page));
    }
    Bytes out;
    std::string error;
    // The assembler's message is dropped here, so an empty result is all the caller sees of a
    // failure.
    if (!assemble(source, out, &error)) {
        return {};
    }
    return out;
}

}  // namespace ScriptTool
