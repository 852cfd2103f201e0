// The book script of the notebook: one script object held in the book table's
// slot, loaded when a book opens, kept while the same book opens again,
// replaced by another book's, released when the notebook closes (or when the
// table goes).
#pragma once

class BookPageTable;
class NoteBookTable;
struct BookData;

// Loads "data/scripts/book/dat/<scriptName>.dat" into the table's script
// unless it holds that book already, and stores the script in the book's
// script field. False (the field and the slot null) when the load fails; true
// with a null field when no script object can be had.
bool loadBookScript(NoteBookTable& table, BookData& book);
// Logs, unloads and deletes the table's script; silent when there is none.
void releaseBookScript(BookPageTable& table);
