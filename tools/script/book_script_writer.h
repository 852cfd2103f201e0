// Book scripts as the notebook reads them: page blocks (an image count,
// 38-byte image records and the page text) and the page-99 header, written
// as the named data entries of an assembled script (the demo's books, the
// tests' and the fuzzers' seeds, damaged forms included).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ScriptTool {

struct BookPage {
    std::int32_t number = 1;
    // The count written (may claim more records than follow).
    std::uint32_t claimedImages = 0;
    std::vector<std::string> images;
    std::string text;
    // The text's closing NUL (left out for a damaged block).
    bool terminated = true;
};

// The block's bytes.
std::vector<std::uint8_t> bookPageBlock(const BookPage& page);
// The assembled script "NAME" with a header of pageCount and pageNumber
// and the pages as "NAME_%02d"; empty when the source did not assemble.
std::vector<std::uint8_t> bookScript(const std::string& name, std::uint16_t pageCount, std::uint16_t pageNumber,
                                     const std::vector<BookPage>& pages);

}  // namespace ScriptTool
