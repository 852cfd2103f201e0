// Fuzz target of the notebook's book pages: the input is a book script's
// image; the note page reads its header and pages 0 to 12 (their image
// counts, records, names and texts all from the image's blocks) and splits
// the raw input as a page text. Images the script loader refuses are left
// out. Nothing may read past a block or the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/memory_base.h"
#include "fuzz/fuzz_support.h"
#include "game/script/kx3_script.h"
#include "game/script/script_image.h"
#include "game/tables/notebook_tables.h"
#include "game/ui/ui_note_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::DiscardingSink sink;
    static Zizuz::PTTYCallback* previous = Zizuz::setTTYCallback(&sink);
    (void)previous;
    // The script loader refuses an image whose tables or names leave it;
    // only what it would take reaches the page.
    if (size == 0 || size > (1u << 20) || !ScriptImage::isValid(data, static_cast<std::uint32_t>(size))) {
        return 0;
    }
    ScriptScn script;
    script.m_image = static_cast<std::uint8_t*>(Zizuz::PMemoryBase::operator new(size));
    std::memcpy(script.m_image, data, size);
    script.m_imageSize = static_cast<std::uint32_t>(size);
    BookData book;
    (void)book.scriptName.assign("bk");
    book.script = &script;
    {
        UIItem_NoteInfo page;
        page.visibleLines = 4;
        page.setBookPage(&book, UIItem_NoteInfo::kHeaderPage);
        for (std::int32_t n = 0; n <= 12; ++n) {
            page.setBookPage(&book, n);
        }
        std::vector<char> text(data, data + size);
        text.push_back('\0');
        page.setText(text.data(), UIItem_NoteInfo::kTextColour);
        page.releasePage(true);
    }
    script.unload();
    return 0;
}
