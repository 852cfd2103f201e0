/*
 * Splits key=value words off a directive's tokens and writes their values into a row's bytes, at
 * the offsets a field list gives. A value is written as soon as it parses, so after a failure the
 * keywords before the bad one are already in the row. The row must be sized beforehand.
 */
#include "tools/script/script_keywords.h"

#include <cstdlib>
#include <cstring>

namespace ScriptTool {

std::vector<Token> splitKeywords(const std::vector<Token>& tokens, std::vector<Keyword>& keywords) {
    std::vector<Token> positional;
    for (std::size_t n = 0; n < tokens.size(); ++n) {
        const std::size_t equals = tokens[n].kind == Token::Word ? tokens[n].text.find('=') : std::string::npos;
        // The first token stays positional whatever it holds, and so does a word that starts with
        // '='. "a=b=c" splits at the first '='.
        if (n > 0 && equals != std::string::npos && equals > 0) {
            keywords.push_back({tokens[n].text.substr(0, equals), tokens[n].text.substr(equals + 1)});
        } else {
            positional.push_back(tokens[n]);
        }
    }
    return positional;
}

bool writeKeywords(const std::string& directive, const std::vector<Keyword>& keywords,
                   std::initializer_list<KeywordField> fields, std::vector<std::uint8_t>& row, std::string& problem) {
    for (const Keyword& keyword : keywords) {
        const KeywordField* field = nullptr;
        for (const KeywordField& f : fields) {
            field = keyword.key == f.key ? &f : field;
        }
        if (field == nullptr) {
            problem = directive + ": no field named " + keyword.key;
            return false;
        }
        char* end = nullptr;
        if (field->bytes == 0) {
            const float value = std::strtof(keyword.value.c_str(), &end);
            // On an empty string strtof leaves end at the terminator, so the empty test is what
            // rejects "key=".
            if (keyword.value.empty() || *end != '\0') {
                problem = directive + ": " + keyword.key + " takes a number";
                return false;
            }
            std::memcpy(row.data() + field->offset, &value, sizeof value);
            continue;
        }
        Token number;
        number.text = keyword.value;
        long long value = 0;
        if (!operandNumber(number, value, problem)) {
            return false;
        }
        for (std::size_t b = 0; b < field->bytes; ++b) {
            // Low byte first: 0x1234 in two bytes gives 34 12.
            row[field->offset + b] = static_cast<std::uint8_t>(static_cast<unsigned long long>(value) >> (8 * b));
        }
    }
    return true;
}

}  // namespace ScriptTool
