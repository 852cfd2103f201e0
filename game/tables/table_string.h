// A string field of a table record: an owned copy of the file's text in the
// engine heap (null until set), duplicated when the record is copied.
#pragma once

#include "engine/core/engine_string.h"

class TableString {
public:
    TableString() = default;
    TableString(const TableString& other) { Zizuz::PString::assign(m_text, other.c_str()); }
    TableString& operator=(const TableString& other) {
        if (this != &other) {
            Zizuz::PString::assign(m_text, other.c_str());
        }
        return *this;
    }
    ~TableString() { Zizuz::PString::release(m_text); }

    // 13 when the copy cannot be made; the field keeps its text then.
    Zizuz::PResult assign(const char* text) { return Zizuz::PString::assign(m_text, text); }
    void clear() { Zizuz::PString::release(m_text); }
    // The text without the borrowed mark; null when never set.
    const char* c_str() const { return Zizuz::PString::textOf(m_text); }
    // The text, or "" when never set.
    const char* text() const { return m_text != nullptr ? c_str() : ""; }
    bool empty() const { return m_text == nullptr || c_str()[0] == '\0'; }

private:
    char* m_text = nullptr;
};
