// Texts by text id, character names and their field assets, flag-gated
// replacement names and the name-visual entries.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/data_table_base.h"
#include "game/tables/table_id_index.h"

struct TextTableData {
    std::int16_t m_id = 0;
    bool m_used = false;
    TableString m_text;
};

class TextTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    TextTable();
    // The first record's text; null when no record has the id.
    const char* find(std::int32_t id) const;

    Zizuz::PArray<TextTableData> m_records;
    TableIdIndex m_index;
};

struct NameTableData {
    std::int16_t m_id = 0;
    bool m_used = false;
    TableString m_name;
    TableString m_model;
    TableString m_animationScript;
    TableString m_clipSet;
    TableString m_fifthName;
    TableString m_talkName;
    float m_offset[3] = {};
    std::int16_t m_valueA = 0;
    std::int16_t m_valueB = 0;
    std::uint8_t m_smallValue = 0;
    std::int16_t m_presenceFlag = 0;
};

class NameTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    NameTable();
    // Null for id -1 or when absent.
    const NameTableData* find(std::int32_t id) const;
    const char* findName(std::int32_t id) const;
    // A model name ending in '*' matches a name holding its prefix
    // (case-sensitive); other model names match equal names ignoring case.
    const NameTableData* findByName(const char* name) const;
    // The record of the id unless its model is a "CC_" variant; then the
    // record of the variant's base name, or null.
    const NameTableData* findBaseEntry(std::int32_t id) const;

    Zizuz::PArray<NameTableData> m_records;
    TableIdIndex m_index;
};

// Also a KX3Interface in the game; the flag test is the application's.
class NameChangeTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct Record {
        std::int16_t m_id = 0;
        bool m_used = false;
        TableString m_name;
        std::int16_t m_restricted = 0;
        std::int16_t m_requiredFlag = 0;
        std::int16_t m_excludingFlag = 0;
    };

    NameChangeTable();
    // With restrictedAllowed non-zero only rows with a restricted value qualify.
    const char* findName(std::int32_t id, std::int32_t restrictedAllowed) const;

    Zizuz::PArray<Record> m_records;
};

class NameVisTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct Record {
        bool m_used = false;
        TableString m_name;
        std::int32_t m_values[3] = {};
    };

    NameVisTable();
    // Names compare ignoring ASCII case.
    const Record* find(const char* name) const;

    Zizuz::PArray<Record> m_records;
};
