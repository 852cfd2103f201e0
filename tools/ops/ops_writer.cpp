/*
 * Parses an indented source text into a tree of elements and writes such a tree as XML, on request
 * with deliberate damage. Parsing cuts each line into tokens and gives each value a kind by its
 * spelling; that kind later decides how the value is printed. Writing walks the tree from the root
 * and hands the same damage settings down to every element and value, while a cut is made last, on
 * the finished text. A tree can also be built directly, as skeleton does, and written without any
 * source.
 */
#include "tools/ops/ops_writer.h"

#include <cstdio>
#include <sstream>

#include "tools/common/text_output.h"

namespace OpsTool {
namespace {

std::string formatNumber(double v, const Damage& damage) {
    char buffer[64];
    // 1.5 becomes 1.500000, or 1.500000e+00 with lowerExponent. The plain form keeps six decimals,
    // so 0.0000001 is written as 0.000000.
    std::snprintf(buffer, sizeof buffer, damage.lowerExponent ? "%e" : "%.6f", v);
    return buffer;
}

std::string formatValue(const Value& value, const Damage& damage) {
    switch (value.kind) {
    case Value::Kind::Text: return ZizuzTools::xmlEscaped(value.text);
    case Value::Kind::Number: return formatNumber(value.numbers.empty() ? 0.0 : value.numbers[0], damage);
    case Value::Kind::Integer: return std::to_string(static_cast<std::int64_t>(value.numbers.empty() ? 0 : value.numbers[0]));
    case Value::Kind::Hex: {
        char buffer[16];
        // Only the prefix changes case, the digits stay lower: 255 gives 0xff or 0Xff. The longest
        // result, prefix and eight digits, fits the buffer with its end mark.
        std::snprintf(buffer, sizeof buffer, damage.upperHexPrefix ? "0X%x" : "0x%x", value.hex);
        return buffer;
    }
    case Value::Kind::Vector: {
        std::string out;
        for (std::size_t n = 0; n < value.numbers.size(); ++n) {
            out += (n == 0 ? "" : ", ") + formatNumber(value.numbers[n], damage);
        }
        return out;
    }
    }
    return "";
}

void writeElement(std::string& out, const Element& e, const Damage& damage, int depth, bool root) {
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + "<" + e.name;
    for (const auto& [name, value] : e.attributes) {
        // Only the root can lose its version; an attribute of that name further down is written as
        // usual.
        if (root && damage.noVersion && name == "version") {
            continue;
        }
        out += " " + name + "=\"" + formatValue(value, damage) + "\"";
    }
    if (e.children.empty()) {
        // An unclosed root without children must not end in "/>", which would close it. A root
        // with children gets its start tag as usual and loses the end tag below.
        out += (root && damage.unclosed) ? ">\n" : "/>\n";
        return;
    }
    out += ">\n";
    for (const Element& child : e.children) {
        writeElement(out, child, damage, depth + 1, false);
    }
    if (!(root && damage.unclosed)) {
        out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + "</" + e.name + ">\n";
    }
}

// The order of the tests decides the kind. Quotes come first, so "1,2" in quotes stays text; 0x
// comes before the search for e, which is also a hex digit; a comma makes a vector. Of the rest, 5
// is an integer and 5.0 or 5e0 a number. An empty or non-numeric value makes the conversion throw,
// which parseSource catches.
bool parseValue(const std::string& text, Value& out) {
    if (!text.empty() && text[0] == '"') {
        if (text.size() < 2 || text.back() != '"') {
            return false;
        }
        out = Value::of(text.substr(1, text.size() - 2));
        return true;
    }
    if (text.rfind("0x", 0) == 0) {
        out = Value::hexValue(static_cast<std::uint32_t>(std::stoul(text.substr(2), nullptr, 16)));
        return true;
    }
    if (text.find(',') != std::string::npos) {
        std::vector<double> numbers;
        std::stringstream parts(text);
        std::string part;
        while (std::getline(parts, part, ',')) {
            numbers.push_back(std::stod(part));
        }
        out = Value::vector(numbers);
        return true;
    }
    if (text.find_first_of(".eE") == std::string::npos) {
        out = Value::integer(std::stoll(text));
        return true;
    }
    out = Value::number(std::stod(text));
    return true;
}

// "name=value" tokens, a quoted value may hold blanks.
bool splitTokens(const std::string& line, std::vector<std::string>& tokens) {
    std::string token;
    bool quoted = false;
    for (const char c : line) {
        // The quote marks stay in the token, because parseValue tells text from numbers by them.
        if (c == '"') {
            quoted = !quoted;
        }
        if (c == ' ' && !quoted) {
            // Several blanks in a row leave the token empty, and it is then not stored.
            if (!token.empty()) {
                tokens.push_back(token);
            }
            token.clear();
        } else {
            token += c;
        }
    }
    if (!token.empty()) {
        tokens.push_back(token);
    }
    return !quoted;
}

}  // namespace

std::string writeDocument(const Element& root, const Damage& damage) {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    writeElement(out, root, damage, 0, true);
    // Counts bytes from the start of the text, the XML declaration included: a cut at 39 leaves
    // just that first line. A negative value or one past the end leaves the text whole.
    if (damage.cutAt >= 0 && static_cast<std::size_t>(damage.cutAt) < out.size()) {
        out.resize(static_cast<std::size_t>(damage.cutAt));
    }
    return out;
}

Element skeleton(std::int32_t version) {
    Element root{"Ops", {}, {}};
    root.attr("version", Value::integer(version));
    root.add(Element{"MapSetting", {}, {}});
    return root;
}

bool parseSource(const std::string& text, Element& root, std::string* error) {
    // The path from the root to the element added last, with the depth of each in depths; the two
    // grow and shrink together.
    std::vector<Element*> stack;
    std::vector<int> depths;
    std::stringstream lines(text);
    std::string line;
    int lineNumber = 0;
    bool haveRoot = false;
    while (std::getline(lines, line)) {
        // Counted before blank and # lines are skipped, so the number in an error is that of the
        // source line.
        ++lineNumber;
        std::size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos || line[indent] == '#') {
            continue;
        }
        std::vector<std::string> tokens;
        try {
            if (!splitTokens(line.substr(indent), tokens) || tokens.empty()) {
                throw std::invalid_argument("unclosed quote");
            }
            Element e{tokens[0], {}, {}};
            for (std::size_t n = 1; n < tokens.size(); ++n) {
                // The first '=' separates name and value, so a quoted value may hold more of them.
                const std::size_t eq = tokens[n].find('=');
                if (eq == std::string::npos) {
                    throw std::invalid_argument("attribute without '='");
                }
                Value value;
                if (!parseValue(tokens[n].substr(eq + 1), value)) {
                    throw std::invalid_argument("bad value");
                }
                e.attr(tokens[n].substr(0, eq), value);
            }
            // Two blanks make one level, and an odd blank is dropped: an indent of 3 is depth 1.
            const int depth = static_cast<int>(indent / 2);
            if (!haveRoot) {
                if (depth != 0) {
                    throw std::invalid_argument("the first element is the root");
                }
                root = e;
                haveRoot = true;
                // The stack points at the caller's root and not at e, which ends with this pass of
                // the loop.
                stack = {&root};
                depths = {0};
                continue;
            }
            // Drops siblings and anything deeper, so the top is the nearest element with a smaller
            // depth. After depths 0, 1, 2 a line of depth 1 leaves only the root. It also means
            // that no pointer to a sibling is kept while add extends the parent's children and may
            // move them.
            while (!depths.empty() && depths.back() >= depth) {
                stack.pop_back();
                depths.pop_back();
            }
            // Only another line of depth 0 removes the root from the stack.
            if (stack.empty()) {
                throw std::invalid_argument("a second root");
            }
            Element& added = stack.back()->add(e);
            stack.push_back(&added);
            depths.push_back(depth);
        } catch (const std::exception& fault) {
            // Takes in the exceptions of the number conversions as well as those thrown above.
            // Elements from earlier lines remain in root.
            if (error != nullptr) {
                *error = "line " + std::to_string(lineNumber) + ": " + fault.what();
            }
            return false;
        }
    }
    if (!haveRoot && error != nullptr) {
        *error = "no root element";
    }
    return haveRoot;
}

}  // namespace OpsTool
