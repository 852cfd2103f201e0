// Writes the seed corpus of the note page fuzz target with tools/script:
// book scripts named "bk" with a page-99 header and "bk_%02d" page blocks
// (images and texts), and damaged ones (a count beyond the records, names
// and a text without their NUL, a block shorter than its count).
//   zizuz_fuzz_note_page_seeds DIR
#include <cstdio>
#include <string>

#include "tools/script/book_script_writer.h"
#include "tools/tbl/tbl_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    using Page = ScriptTool::BookPage;
    const std::vector<std::pair<const char*, std::vector<Page>>> books = {
        {"plain", {Page{1, 0, {"I_BOOK_PIC1"}, "First page\\nsecond line", true}, Page{2, 0, {}, "Last", true}}},
        {"many", {Page{1, 0, std::vector<std::string>(10, "I_BOOK_PIC"), "Ten pictures", true}}},
        {"claims", {Page{1, 60000, {"I_ONE"}, "", true}}},
        {"unterminated", {Page{1, 0, {std::string(40, 'N')}, "no end", false}}},
        {"sjis", {Page{1, 0, {}, "\x95\x5c\x8e\xa6\x0a\x01tail", true}}},
    };
    for (const auto& [name, pages] : books) {
        const std::vector<std::uint8_t> image = ScriptTool::bookScript("bk", 3, 1, pages);
        if (image.empty()) {
            std::fprintf(stderr, "%s: did not assemble\n", name);
            return 1;
        }
        if (!TblTool::writeFileBytes(std::string(argv[1]) + "/" + name + ".dat", image)) {
            return 1;
        }
    }
    return 0;
}
