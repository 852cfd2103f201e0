// Writer of object settings files (".inf") and of the simple-particle
// definition file: elements in the order given, each with its attributes in
// the order given (the game's reader applies them in file order), numbers as
// the readers take them, and the damaged forms the readers' tests use.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace InfTool {

struct Element {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;

    Element() = default;
    explicit Element(std::string n) : name(std::move(n)) {}
    Element& attr(const std::string& n, const std::string& value) {
        attributes.emplace_back(n, value);
        return *this;
    }
    Element& attr(const std::string& n, const char* value) { return attr(n, std::string(value)); }
    Element& attr(const std::string& n, double value);
    Element& attr(const std::string& n, int value) { return attr(n, std::to_string(value)); }
    // Comma-separated numbers.
    Element& attr(const std::string& n, std::initializer_list<double> values);
};

struct Document {
    // The root's name; the readers ignore it.
    std::string root = "Settings";
    std::vector<Element> elements;

    Element& add(const std::string& name) {
        elements.emplace_back(name);
        return elements.back();
    }
};

struct Damage {
    // Cut the output at byte n (-1 none).
    std::int64_t cutAt = -1;
    // A byte that is no UTF-8 (0xFF) put in front of the first text value.
    bool badUtf8 = false;
    // Every text value (names, clips, attach points) stretched to this many
    // characters with 'x' (0 none).
    std::uint32_t overlongTexts = 0;
    // The root's closing tag left out.
    bool unclosed = false;
};

// The document with its XML declaration, one element per line.
std::string writeDocument(const Document& document, const Damage& damage = {});

// The elements and attributes the readers know, in the order the settings
// reader tests them; for checking a document before it is written.
enum class Schema { Settings, Particles };
bool isKnownElement(Schema schema, const std::string& element);
bool isKnownAttribute(Schema schema, const std::string& element, const std::string& attribute);
// Whether an attribute's value is a text (the damage stretches those).
bool isTextAttribute(const std::string& attribute);
// The first unknown element or attribute as "element" or "element.attribute";
// empty when every name is known (names compared ignoring case).
std::string findUnknownName(Schema schema, const Document& document);

// The text source: one element per line, "Name attr=value attr="a text" ...";
// a value is a quoted text or runs to the next blank; '#' starts a comment
// line; a first line "root NAME" names the root. False with the line at fault.
bool parseSource(const std::string& text, Document& document, std::string* error);

}  // namespace InfTool
