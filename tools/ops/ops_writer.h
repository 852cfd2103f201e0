// Writer of map descriptions: a tree of elements whose attribute values are
// written in the map reader's syntax (fixed-notation numbers, lower-case
// "0x" hex, comma-separated vectors), from code or from a text source, with
// the damaged forms the reader's tests use.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace OpsTool {

struct Value {
    enum class Kind { Text, Number, Integer, Hex, Vector };
    Kind kind = Kind::Text;
    std::string text;
    std::vector<double> numbers;
    std::uint32_t hex = 0;

    static Value of(const std::string& t) { return {Kind::Text, t, {}, 0}; }
    static Value number(double v) { return {Kind::Number, "", {v}, 0}; }
    static Value integer(std::int64_t v) { return {Kind::Integer, "", {static_cast<double>(v)}, 0}; }
    static Value hexValue(std::uint32_t v) { return {Kind::Hex, "", {}, v}; }
    static Value vector(std::vector<double> v) { return {Kind::Vector, "", std::move(v), 0}; }
};

struct Element {
    std::string name;
    std::vector<std::pair<std::string, Value>> attributes;
    std::vector<Element> children;

    Element& attr(const std::string& n, Value v) {
        attributes.emplace_back(n, std::move(v));
        return *this;
    }
    Element& add(Element child) {
        children.push_back(std::move(child));
        return children.back();
    }
};

struct Damage {
    // Cut the output at byte n (-1 none).
    std::int64_t cutAt = -1;
    // The root's closing tag left out.
    bool unclosed = false;
    // The root's version attribute left out.
    bool noVersion = false;
    // Hex written with an upper-case "0X".
    bool upperHexPrefix = false;
    // Numbers written with a lower-case exponent ("1.5e+00").
    bool lowerExponent = false;
};

// The document with its XML declaration.
std::string writeDocument(const Element& root, const Damage& damage = {});

// A skeleton map: Ops version 1 with an empty MapSetting.
Element skeleton(std::int32_t version = 1);

// The text source: one element per line, nesting by two-space indentation,
// "Name attr=value ..." where a value is "quoted text", 0x hex, a list of
// comma-separated numbers (a vector), an integer or a number. '#' starts a
// comment line. False with the line at fault.
bool parseSource(const std::string& text, Element& root, std::string* error);

}  // namespace OpsTool
