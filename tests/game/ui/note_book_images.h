// Book scripts for the notebook's tests and fuzzing: page blocks (an image
// count, 38-byte image records and the page text) and the page-99 header,
// written as the named data entries of a script by tools/script.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace NoteBookImages {

struct Page {
    std::int32_t number = 1;
    // The count written (may claim more records than follow).
    std::uint32_t claimedImages = 0;
    std::vector<std::string> images;
    std::string text;
    // The text's closing NUL (left out for a damaged block).
    bool terminated = true;
};

// The block's bytes.
std::vector<std::uint8_t> pageBlock(const Page& page);
// The assembled script "NAME" with a header of pageCount and pageNumber
// and the pages as "NAME_%02d"; empty when the source did not assemble.
std::vector<std::uint8_t> bookScript(const std::string& name, std::uint16_t pageCount, std::uint16_t pageNumber,
                                     const std::vector<Page>& pages);

}  // namespace NoteBookImages
