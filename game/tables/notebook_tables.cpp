/*
 * Loads the notebook's books, synopses, cards, hints and character pages into arrays that the
 * pages read directly. Every constructor follows the same path: count the rows of each kind, size
 * one array per kind, fill the records in file order through a separate counter, and release the
 * file buffer. Chapter rows occur in all of these files and go through the shared readChapter. The
 * order of the read calls mirrors the columns, so a read added, removed or moved shifts every
 * later field of that row.
 */
#include "game/tables/notebook_tables.h"

#include "framework/core/text_helpers.h"

namespace {

// The sprite name of a top-page portrait, cut to 127 characters.
void portraitName(TableString& field, const char* name) {
    // The prefix takes 14 characters and the terminator one, which leaves 113 for the name. An
    // empty name gives the bare prefix.
    char buffer[128];
    snprintf_s(buffer, sizeof buffer, "I_NOTE_FRIEND_%s", name);
    field.assign(buffer);
}

}  // namespace

// Books and synopses differ only in the file and the owner name passed in, so a change to the
// columns read here affects both. Neither script pointer is touched: both stay null until the book
// loader sets them.
BookPageTable::BookPageTable(const char* file, const char* owner) {
    LoadTableData(file);
    resizeRecords(chapters, kindRows(*this, "QSChapter"));
    resizeRecords(books, kindRows(*this, "QSBook"));
    std::uint32_t nextChapter = 0;
    std::uint32_t nextBook = 0;
    TableRowReader rows(*this, owner);
    while (rows.next()) {
        if (tableKindMatches(rows.kind(), "QSChapter")) {
            // The counter is handed on so that each accepted row gets the next record. Chapters
            // and books may therefore be mixed in the file in whatever order.
            if (ChapterData* r = takeCountedRecord(chapters, nextChapter, owner)) {
                readChapter(rows, *r);
            }
        } else if (tableKindMatches(rows.kind(), "QSBook")) {
            BookData* r = takeCountedRecord(books, nextBook, owner);
            // A book row without a record is skipped whole; its remaining cells are not read.
            if (r == nullptr) {
                continue;
            }
            // Marks the record as filled. A record that no row reached keeps used false, which
            // tells it apart from a row whose values are all zero.
            r->used = true;
            r->id = rows.u16();
            r->itemId = rows.u16(9999);
            rows.str(r->title);
            rows.str(r->scriptName);
            rows.str(r->text);
            r->value1 = rows.u16();
            r->value2 = rows.u16();
            r->collected = rows.u8();
        }
    }
    releaseBuffer();
}

NoteCardTable::NoteCardTable() {
    LoadTableData("t_notecard");
    resizeRecords(chapters, kindRows(*this, "QSChapter"));
    // The cards have their own array and are not nested under chapters; this loader makes no link
    // between the two.
    resizeRecords(cards, kindRows(*this, "QSCard"));
    std::uint32_t nextChapter = 0;
    std::uint32_t nextCard = 0;
    TableRowReader rows(*this, "NoteCardTable");
    while (rows.next()) {
        if (tableKindMatches(rows.kind(), "QSChapter")) {
            if (ChapterData* r = takeCountedRecord(chapters, nextChapter, "NoteCardTable")) {
                readChapter(rows, *r);
            }
        } else if (tableKindMatches(rows.kind(), "QSCard")) {
            CardData* r = takeCountedRecord(cards, nextCard, "NoteCardTable");
            if (r == nullptr) {
                continue;
            }
            r->used = true;
            r->id = rows.u16();
            r->value1 = rows.u16();
            r->value2 = rows.u16();
        }
    }
    // Comes after the loop because the row reader works on the loaded file.
    releaseBuffer();
}

NoteHelpTable::NoteHelpTable() {
    LoadTableData("t_notehelp");
    resizeRecords(chapters, kindRows(*this, "QSChapter"));
    resizeRecords(helps, kindRows(*this, "QSHelp"));
    std::uint32_t nextChapter = 0;
    std::uint32_t nextHelp = 0;
    TableRowReader rows(*this, "NoteHelpTable");
    while (rows.next()) {
        if (tableKindMatches(rows.kind(), "QSChapter")) {
            if (ChapterData* r = takeCountedRecord(chapters, nextChapter, "NoteHelpTable")) {
                readChapter(rows, *r);
            }
        } else if (tableKindMatches(rows.kind(), "QSHelp")) {
            // Chapter rows do not advance this counter, so the hints stay packed from index 0
            // whatever stands between them.
            HelpData* r = takeCountedRecord(helps, nextHelp, "NoteHelpTable");
            if (r == nullptr) {
                continue;
            }
            r->used = true;
            r->id = rows.u16();
            r->value1 = rows.u16();
            rows.str(r->text);
        }
    }
    releaseBuffer();
}

NoteCharsTable::NoteCharsTable() {
    LoadTableData("t_notechar");
    resizeRecords(chapters, kindRows(*this, "QSChapter"));
    resizeRecords(characters, kindRows(*this, "QSChar"));
    resizeRecords(topPage, kindRows(*this, "TopPageData"));
    // Each kind has its own counter: chapter rows read before the portraits
    // take none of the portraits' room.
    std::uint32_t next[3] = {};
    TableRowReader rows(*this, "NoteCharsTable");
    while (rows.next()) {
        // Fetched once per row and tested against the three kinds in turn; a row of some other
        // kind falls through and is ignored.
        const char* kind = rows.kind();
        if (tableKindMatches(kind, "QSChapter")) {
            if (ChapterData* r = takeCountedRecord(chapters, next[0], "NoteCharsTable")) {
                readChapter(rows, *r);
            }
        } else if (tableKindMatches(kind, "QSChar")) {
            NoteCharData* r = takeCountedRecord(characters, next[1], "NoteCharsTable");
            if (r == nullptr) {
                continue;
            }
            r->used = true;
            for (std::uint16_t& v : r->values) {
                v = rows.u16();
            }
            rows.str(r->name);
            r->value5 = rows.u16();
            for (TableString& text : r->texts) {
                rows.str(text);
            }
            // Caption and detail alternate in the row, so both arrays are filled in one loop
            // rather than one after the other.
            for (int entry = 0; entry < 4; ++entry) {
                rows.str(r->captions[entry]);
                rows.str(r->details[entry]);
            }
        } else if (tableKindMatches(kind, "TopPageData")) {
            TopPageData* r = takeCountedRecord(topPage, next[2], "NoteCharsTable");
            if (r == nullptr) {
                continue;
            }
            r->used = true;
            r->charId = rows.u16();
            r->requiredFlag = rows.u16();
            // The first string always gets the portrait prefix, unlike the second, whose treatment
            // depends on altFlag.
            portraitName(r->picture, rows.view());
            r->altFlag = rows.u16();
            // Read before the flag is tested so that both branches work on the same cell. With the
            // string "X", a nonzero altFlag gives "I_NOTE_FRIEND_X", while 0 gives just "X".
            const char* second = rows.view();
            if (r->altFlag != 0) {
                portraitName(r->altPicture, second);
            } else {
                r->altPicture.assign(second);
            }
        }
    }
    releaseBuffer();
}

// The index is the position among the portrait rows, from 0 to getTopPageCount() - 1; beyond that
// the result is null. The record is not tested for used here.
const NoteCharsTable::TopPageData* NoteCharsTable::getTopPage(std::uint32_t index) const {
    return index < topPage.count() ? &topPage[index] : nullptr;
}
