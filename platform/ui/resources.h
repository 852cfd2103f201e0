// A program's dialog templates, icons and string tables, parsed from our own
// small text format (see parseResources) that the program compiles in.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Platform::Ui {

enum class ControlKind { GroupBox, Label, PushButton, DefaultPushButton, CheckBox, DropDownList, Slider };

// Style flags of a control.
enum ControlStyle : std::uint32_t {
    kStyleHidden = 1u << 0,
    kStyleAlignRight = 1u << 1,
    kStyleAlignCentre = 1u << 2,
    kStyleNoTabStop = 1u << 3,
};

struct ControlTemplate {
    int id = 0;
    ControlKind kind = ControlKind::Label;
    // Position and size in dialog units; for a drop-down list the height is
    // that of the opened list.
    int x = 0, y = 0, width = 0, height = 0;
    std::uint32_t style = 0;
    std::string text;
};

struct DialogTemplate {
    int id = 0;
    int width = 0, height = 0;  // dialog units
    std::string fontName;
    int fontPoints = 9;
    std::string caption;
    std::vector<ControlTemplate> controls;

    const ControlTemplate* findControl(int controlId) const;
};

// An icon as rows of palette letters; '.' is transparent.
struct IconResource {
    int id = 0;
    int size = 0;
    std::map<char, std::uint32_t> palette;  // letter to 0xRRGGBB
    std::vector<std::string> rows;
};

class ResourceSet {
public:
    const DialogTemplate* findDialog(int id) const;
    const IconResource* findIcon(int id) const;
    // String-table entry `id` in a language (a Windows language id such as
    // 0x0011). Entries are kept in blocks of 16 as the system's string tables
    // are: block id / 16 + 1, position id % 16. False, with `text` unchanged,
    // when the block or the entry is missing or the entry is empty.
    bool loadString(int id, std::uint16_t language, std::string& text) const;
    bool hasLanguage(std::uint16_t language) const;

    std::vector<DialogTemplate> m_dialogs;
    std::vector<IconResource> m_icons;
    std::map<std::pair<std::uint16_t, int>, std::array<std::string, 16>> m_stringBlocks;
};

// Parses the resource text. The format, one item a line, '#' starting a comment:
//   dialog <id> <width> <height> "<font>" <points> "<caption>"
//     <kind> <id> <x> <y> <width> <height> [hidden|right|centre|notab ...] ["<text>"]
//   end
//   strings <language id>
//     <id> "<text>"
//   end
//   icon <id> <size>
//     colour <letter> 0xRRGGBB
//     row "<letters>"
//   end
// Kinds: group, label, button, defbutton, check, list, slider. Texts are UTF-8
// in double quotes with the escapes \n, \" and \\. Numbers are decimal or 0x hex.
// On failure returns false and names the line in `error`.
bool parseResources(const char* text, ResourceSet& resources, std::string& error);

}  // namespace Platform::Ui
