// The resource text parser and the lookups of templates, icons and strings.
#include "platform/ui/resources.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace Platform::Ui {
namespace {

// Turns resource text into dialogs, string blocks and icons, and looks them up by id. The parser
// walks the text line by line, keeping the open section as its state, and a cursor over the
// current line hands out words, numbers and quoted texts in order. Lines inside a dialog or icon
// section extend the element added last to its vector. The first error stops parsing, and whatever
// was stored before it stays in the set. Lookups return pointers into the vectors, so adding more
// resources can invalidate them.
struct LineReader {
    const std::string& line;
    std::size_t position = 0;

    void skipSpaces() {
        while (position < line.size() && (line[position] == ' ' || line[position] == '\t' || line[position] == '\r')) {
            ++position;
        }
    }
    // A '#' at the start of a token ends the line, which is how trailing comments are accepted.
    // Leading spaces are consumed even when the answer is false.
    bool atEnd() {
        skipSpaces();
        return position >= line.size() || line[position] == '#';
    }
    // Stops at white space alone once started, so a '#' or quote inside a word belongs to it. A
    // word cannot begin with either, which lets callers use failure to detect a text or a comment.
    bool word(std::string& out) {
        skipSpaces();
        if (position >= line.size() || line[position] == '"' || line[position] == '#') {
            return false;
        }
        std::size_t start = position;
        while (position < line.size() && line[position] != ' ' && line[position] != '\t' && line[position] != '\r') {
            ++position;
        }
        out = line.substr(start, position - start);
        return true;
    }
    bool number(long& out) {
        std::string text;
        if (!word(text)) {
            return false;
        }
        char* end = nullptr;
        // Base 0 picks the base from the prefix: 0x11 gives 17, and a leading zero means octal, so
        // 010 gives 8. The whole word must be consumed, so "12px" fails.
        out = std::strtol(text.c_str(), &end, 0);
        return end != text.c_str() && *end == '\0';
    }
    bool number(int& out) {
        long value = 0;
        // The long argument selects the other overload. The range check comes before the narrowing
        // to int and holds ids and sizes within a million either way.
        if (!number(value) || value < -1000000 || value > 1000000) {
            return false;
        }
        out = static_cast<int>(value);
        return true;
    }
    bool peekQuote() {
        skipSpaces();
        return position < line.size() && line[position] == '"';
    }
    bool quoted(std::string& out) {
        if (!peekQuote()) {
            return false;
        }
        ++position;
        out.clear();
        while (position < line.size()) {
            char c = line[position++];
            if (c == '"') {
                return true;
            }
            if (c == '\\') {
                if (position >= line.size()) {
                    return false;
                }
                char escaped = line[position++];
                if (escaped == 'n') {
                    out += '\n';
                } else if (escaped == '"' || escaped == '\\') {
                    out += escaped;
                } else {
                    return false;
                }
            } else {
                out += c;
            }
        }
        return false;
    }
};

bool controlKind(const std::string& word, ControlKind& kind) {
    static const struct {
        const char* name;
        ControlKind kind;
    } kinds[] = {
        {"group", ControlKind::GroupBox},       {"label", ControlKind::Label},
        {"button", ControlKind::PushButton},    {"defbutton", ControlKind::DefaultPushButton},
        {"check", ControlKind::CheckBox},       {"list", ControlKind::DropDownList},
        {"slider", ControlKind::Slider},
    };
    for (const auto& entry : kinds) {
        if (word == entry.name) {
            kind = entry.kind;
            return true;
        }
    }
    return false;
}

// Adds a flag to those already set, so "hidden right" gives 1 | 2 = 3. An unknown word leaves the
// style unchanged.
bool controlStyle(const std::string& word, std::uint32_t& style) {
    if (word == "hidden") style |= kStyleHidden;
    else if (word == "right") style |= kStyleAlignRight;
    else if (word == "centre") style |= kStyleAlignCentre;
    else if (word == "notab") style |= kStyleNoTabStop;
    else return false;
    return true;
}

enum class Section { None, Dialog, Strings, Icon };

}  // namespace

const ControlTemplate* DialogTemplate::findControl(int controlId) const {
    for (const ControlTemplate& control : controls) {
        if (control.id == controlId) {
            return &control;
        }
    }
    return nullptr;
}

const DialogTemplate* ResourceSet::findDialog(int id) const {
    for (const DialogTemplate& dialog : m_dialogs) {
        if (dialog.id == id) return &dialog;
    }
    return nullptr;
}

const IconResource* ResourceSet::findIcon(int id) const {
    for (const IconResource& icon : m_icons) {
        if (icon.id == id) return &icon;
    }
    return nullptr;
}

// Negative ids are turned away first because division truncates toward zero: -1 would select block
// 1 with position -1, outside the array.
bool ResourceSet::loadString(int id, std::uint16_t language, std::string& text) const {
    if (id < 0) {
        return false;
    }
    // Id 17 is in block 17 / 16 + 1 = 2 at position 1. parseResources files entries by the same
    // formula, so the two must change together.
    auto block = m_stringBlocks.find({language, id / 16 + 1});
    if (block == m_stringBlocks.end()) {
        return false;
    }
    const std::string& entry = block->second[static_cast<std::size_t>(id % 16)];
    if (entry.empty()) {
        return false;
    }
    text = entry;
    return true;
}

// A block is created by its first string line, so a language whose section held no strings is not
// reported.
bool ResourceSet::hasLanguage(std::uint16_t language) const {
    for (const auto& block : m_stringBlocks) {
        if (block.first.first == language) return true;
    }
    return false;
}

// Null text is read as empty text. New items are added to what the set already holds, and dialog,
// string and control ids are checked for duplicates as they arrive.
bool parseResources(const char* text, ResourceSet& resources, std::string& error) {
    std::istringstream input(text != nullptr ? text : "");
    std::string line;
    int lineNumber = 0;
    Section section = Section::None;
    std::uint16_t language = 0;
    auto fail = [&](const char* what) {
        error = "line " + std::to_string(lineNumber) + ": " + what;
        return false;
    };
    while (std::getline(input, line)) {
        ++lineNumber;
        LineReader reader{line};
        if (reader.atEnd()) {
            continue;
        }
        std::string head;
        // atEnd has moved the cursor to the first character that is not a space. In a strings
        // section a leading digit is the id itself, so it is left unread and head stays empty.
        if (section != Section::Strings || !std::isdigit(static_cast<unsigned char>(line[reader.position]))) {
            if (!reader.word(head)) return fail("expected a keyword");
        }
        if (head == "end") {
            if (section == Section::None) return fail("end outside a section");
            section = Section::None;
            continue;
        }
        switch (section) {
        case Section::None:
            if (head == "dialog") {
                DialogTemplate dialog;
                if (!reader.number(dialog.id) || !reader.number(dialog.width) || !reader.number(dialog.height) ||
                    !reader.quoted(dialog.fontName) || !reader.number(dialog.fontPoints) || !reader.quoted(dialog.caption)) {
                    return fail("malformed dialog line");
                }
                // Checked before the push, so the refused dialog is not stored; dialogs from an
                // earlier call count too.
                if (resources.findDialog(dialog.id) != nullptr) return fail("duplicate dialog id");
                resources.m_dialogs.push_back(std::move(dialog));
                section = Section::Dialog;
            } else if (head == "strings") {
                int value = 0;
                if (!reader.number(value) || value <= 0 || value > 0xFFFF) return fail("malformed language id");
                language = static_cast<std::uint16_t>(value);
                section = Section::Strings;
            } else if (head == "icon") {
                IconResource icon;
                if (!reader.number(icon.id) || !reader.number(icon.size) || icon.size <= 0 || icon.size > 256) {
                    return fail("malformed icon line");
                }
                resources.m_icons.push_back(std::move(icon));
                section = Section::Icon;
            } else {
                return fail("unknown section");
            }
            break;
        case Section::Dialog: {
            ControlTemplate control;
            if (!controlKind(head, control.kind)) return fail("unknown control kind");
            if (!reader.number(control.id) || !reader.number(control.x) || !reader.number(control.y) ||
                !reader.number(control.width) || !reader.number(control.height)) {
                return fail("malformed control line");
            }
            std::string word;
            // The style words are optional and of any number; word fails at a quote, a comment or
            // the end of the line, which ends the loop.
            while (!reader.peekQuote() && reader.word(word)) {
                if (!controlStyle(word, control.style)) return fail("unknown control style");
            }
            if (reader.peekQuote() && !reader.quoted(control.text)) return fail("malformed text");
            // The open dialog is the last element, since dialogs are pushed when their section
            // starts.
            DialogTemplate& dialog = resources.m_dialogs.back();
            if (dialog.findControl(control.id) != nullptr) return fail("duplicate control id");
            dialog.controls.push_back(std::move(control));
            break;
        }
        case Section::Strings: {
            int id = 0;
            std::string value;
            if (!reader.number(id) || id < 0 || id > 0xFFFF || !reader.quoted(value)) return fail("malformed string line");
            std::string& entry = resources.m_stringBlocks[{language, id / 16 + 1}][static_cast<std::size_t>(id % 16)];
            // Empty marks an unused position, so an entry written as "" reads as missing in
            // loadString and does not count as a duplicate.
            if (!entry.empty()) return fail("duplicate string id");
            entry = std::move(value);
            break;
        }
        case Section::Icon: {
            IconResource& icon = resources.m_icons.back();
            if (head == "colour") {
                std::string letter;
                long rgb = 0;
                // Colours need the long overload: 0xFFFFFF is 16777215, beyond the million that
                // the int one allows.
                if (!reader.word(letter) || letter.size() != 1 || !reader.number(rgb)) return fail("malformed colour");
                icon.palette[letter[0]] = static_cast<std::uint32_t>(rgb) & 0xFFFFFFu;
            } else if (head == "row") {
                std::string row;
                // Width is counted in bytes, one palette letter each.
                if (!reader.quoted(row) || static_cast<int>(row.size()) != icon.size) return fail("icon row of wrong width");
                icon.rows.push_back(std::move(row));
            } else {
                return fail("unknown icon line");
            }
            break;
        }
        }
        if (!reader.atEnd()) return fail("unexpected text at the end of the line");
    }
    if (section != Section::None) {
        return fail("missing end");
    }
    // The number of rows is known only once a section has closed, so it is checked here, for the
    // whole set. This error names the icon instead of a line.
    for (const IconResource& icon : resources.m_icons) {
        if (static_cast<int>(icon.rows.size()) != icon.size) {
            error = "icon " + std::to_string(icon.id) + " has the wrong number of rows";
            return false;
        }
    }
    return true;
}

}  // namespace Platform::Ui
