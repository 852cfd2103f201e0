// The notebook's pages: readable books, synopsis pages, the card collection,
// the hint page and the character pages with the top page's portraits.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/data_table_base.h"
#include "game/tables/quest_tables.h"

// The scene-script object a book page runs (the script machine's).
class ScriptScn;

struct BookData {
    std::uint16_t id = 0;
    std::uint16_t itemId = 0;
    TableString title;
    TableString scriptName;
    TableString text;
    std::uint16_t value1 = 0;
    std::uint16_t value2 = 0;
    std::uint8_t collected = 0;
    // The loaded book script while the book is open; never read from the file.
    ScriptScn* script = nullptr;
    bool used = false;
};

// The rows and records that the books of "t_notebook" and the synopsis pages
// of "t_notesynp" share; only the books load a script.
class BookPageTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    Zizuz::PArray<ChapterData> chapters;
    Zizuz::PArray<BookData> books;
    // Loaded and released by the script machine's book loader; null until then.
    ScriptScn* bookScript = nullptr;
    // Set by the loader with the script it creates: the table releases it
    // first when it goes (the tables cannot name the script machine).
    void (*releaseBookScript)(BookPageTable& table) = nullptr;

    ~BookPageTable() override {
        if (releaseBookScript != nullptr) {
            releaseBookScript(*this);
        }
    }

protected:
    // owner names the table in its over-count line.
    BookPageTable(const char* file, const char* owner);
};

class NoteBookTable : public BookPageTable {
public:
    NoteBookTable() : BookPageTable("t_notebook", "NoteBookTable") {}
};

// Its script slot stays null.
class NoteSynopsisTable : public BookPageTable {
public:
    NoteSynopsisTable() : BookPageTable("t_notesynp", "NoteSynopsisTable") {}
};

class NoteCardTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct CardData {
        std::uint16_t id = 0;
        std::uint16_t value1 = 0;
        std::uint16_t value2 = 0;
        bool used = false;
    };

    NoteCardTable();

    Zizuz::PArray<ChapterData> chapters;
    Zizuz::PArray<CardData> cards;
};

class NoteHelpTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct HelpData {
        std::uint16_t id = 0;
        std::uint16_t value1 = 0;
        TableString text;
        bool used = false;
    };

    NoteHelpTable();

    Zizuz::PArray<ChapterData> chapters;
    Zizuz::PArray<HelpData> helps;
};

class NoteCharsTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct NoteCharData {
        std::uint16_t values[4] = {};
        TableString name;
        std::uint16_t value5 = 0;
        TableString texts[6];
        TableString captions[4];
        TableString details[4];
        bool used = false;
    };
    struct TopPageData {
        std::uint16_t charId = 0;
        std::uint16_t requiredFlag = 0;
        // "I_NOTE_FRIEND_" and the row's first string.
        TableString picture;
        std::uint16_t altFlag = 0;
        // "I_NOTE_FRIEND_" and the row's second string when altFlag is set,
        // else that string as read.
        TableString altPicture;
        bool used = false;
    };

    NoteCharsTable();
    std::uint32_t getTopPageCount() const { return topPage.count(); }
    const TopPageData* getTopPage(std::uint32_t index) const;

    Zizuz::PArray<ChapterData> chapters;
    Zizuz::PArray<NoteCharData> characters;
    Zizuz::PArray<TopPageData> topPage;
};
