/*
 * Reuses one script object from book to book, comparing names to decide whether an opening needs a
 * load; the table's slot owns it and the book only borrows the pointer.
 */
#include "game/script/book_script.h"

#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/script/kx3_script.h"
#include "game/tables/notebook_tables.h"

bool loadBookScript(NoteBookTable& table, BookData& book) {
    if (table.bookScript == nullptr) {
        table.bookScript = new ScriptScn();
        if (table.bookScript == nullptr) {
            book.script = nullptr;
            return true;
        }
        // Set and cleared together with the slot, so the callback is there whenever this code has
        // filled the slot.
        table.releaseBookScript = &releaseBookScript;
    }
    const char* name = book.scriptName.text() != nullptr ? book.scriptName.text() : "";
    if (std::strcmp(name, table.bookScript->m_name) != 0) {
        char path[64];
        snprintf_s(path, sizeof path, "data/scripts/book/dat/%s.dat", name);
        frameworkLog(2, "本スクリプト読込 [%s]\n", path);
        table.bookScript->unload();
        if (Script::Load(table.bookScript, path, -1, true) == nullptr) {
            book.script = nullptr;
            // Empties the slot too, so the next opening starts from a new object.
            releaseBookScript(table);
            return false;
        }
    }
    book.script = table.bookScript;
    return true;
}

void releaseBookScript(BookPageTable& table) {
    if (table.bookScript == nullptr) {
        return;
    }
    frameworkLog(2, "本スクリプト破棄 [%s]\n", table.bookScript->m_name);
    table.bookScript->unload();
    delete table.bookScript;
    // With the slot null, a repeated call returns at the top.
    table.bookScript = nullptr;
    table.releaseBookScript = nullptr;
}
