// The one book script of the notebook: loaded when a book opens, kept while
// the same book opens again, replaced by another book's, released when the
// notebook closes. The notebook table holds one of these as its book-script
// slot and hands each book record's script name and script field to it.
#pragma once

#include <cstdint>

class ScriptScn;

class BookScriptSlot {
public:
    BookScriptSlot() = default;
    ~BookScriptSlot() { releaseBookScript(); }
    BookScriptSlot(const BookScriptSlot&) = delete;
    BookScriptSlot& operator=(const BookScriptSlot&) = delete;

    // Loads "data/scripts/book/dat/<scriptName>.dat" unless the slot holds it
    // already, and stores the script in *bookScriptField. False (the field and
    // the slot null) when the load fails; true with a null field when no
    // script object can be had.
    bool loadBookScript(const char* scriptName, ScriptScn** bookScriptField);
    // Logs, unloads and deletes the script; silent when there is none.
    void releaseBookScript();
    ScriptScn* getBookScript() const { return m_bookScript; }

private:
    ScriptScn* m_bookScript = nullptr;
};
