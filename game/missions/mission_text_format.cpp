/*
 * Copies a template into a bounded buffer, swapping each tag in angle brackets for a value from
 * the caller's parameters. formatMissionText reads the template once from left to right, cuts out
 * each tag name and asks replacement for its text. Numbers and the icon form are printed into the
 * formatter's scratch buffer; the other values are pointers taken from the parameters.
 */
#include "game/missions/mission_text_format.h"

#include <cctype>
#include <cstdio>

namespace {

// Longer names are cut to this, which cannot turn them into a known tag: those have at most three
// characters.
constexpr std::uint32_t kTagNameBytes = 15;

// Only the template's side is folded, so the tags passed in must be lower case.
bool sameName(const char* name, const char* tag) {
    for (; *name != '\0' && *tag != '\0'; ++name, ++tag) {
        if (std::tolower(static_cast<unsigned char>(*name)) != *tag) {
            return false;
        }
    }
    // Both must have ended: "g" does not match "gp".
    return *name == *tag;
}

// The tag's replacement, printed into scratch when it is a number or the
// icon form; null when absent.
const char* replacement(const char* name, const MissionTextParams& p, char (&scratch)[64]) {
    for (std::uint32_t n = 0; n < MissionTextParams::kCharacters; ++n) {
        const char tag[3] = {'c', static_cast<char>('1' + n), '\0'};
        if (sameName(name, tag)) {
            return p.chr[n];
        }
    }
    if (sameName(name, "gp")) {
        return p.groupName;
    }
    const bool members = sameName(name, "gn");
    if (members || sameName(name, "n")) {
        const unsigned count = members ? p.memberCount : p.targetCount;
        (void)std::snprintf(scratch, sizeof scratch, "%u", count);
        return scratch;
    }
    if (sameName(name, "mg")) {
        return p.magicName;
    }
    if (sameName(name, "mgi")) {
        // A null name must be caught before the print below; without an icon the plain name is the
        // result.
        if (p.magicName == nullptr || p.magicIcon == 0) {
            return p.magicName;
        }
        (void)std::snprintf(scratch, sizeof scratch, "#%dI%s", static_cast<int>(p.magicIcon), p.magicName);
        return scratch;
    }
    if (sameName(name, "f")) {
        return p.emphasisOn;
    }
    if (sameName(name, "/f")) {
        return p.emphasisOff;
    }
    return nullptr;
}

}  // namespace

void setMissionTextStyle(MissionTextParams& params, std::int32_t style) {
    params.emphasisOn = style == 0 ? "#984c" : style == 1 ? "#955c" : style == 2 ? "" : nullptr;
    params.emphasisOff = style == 0 || style == 1 ? "#10C" : style == 2 ? "" : nullptr;
}

void formatMissionText(char* out, std::uint32_t outSize, const char* text, const MissionTextParams* params) {
    if (out == nullptr || outSize == 0) {
        return;
    }
    std::uint32_t length = 0;
    const auto put = [&](char c) {
        if (length < outSize) {
            out[length++] = c;
        }
    };
    for (const char* at = text != nullptr ? text : ""; *at != '\0' && length < outSize;) {
        if (*at != '<') {
            put(*at++);
            continue;
        }
        char name[kTagNameBytes + 1] = {};
        std::uint32_t nameLength = 0;
        for (++at; *at != '\0' && *at != '>'; ++at) {
            if (nameLength < kTagNameBytes) {
                name[nameLength++] = *at;
            }
        }
        if (*at == '\0') {
            break;
        }
        ++at;
        char scratch[64];
        const char* value = params != nullptr ? replacement(name, *params, scratch) : nullptr;
        // Copied as it is: a tag inside a value is not expanded again.
        for (; value != nullptr && *value != '\0' && length < outSize; ++value) {
            put(*value);
        }
    }
    // With outSize 8 and a full output, length is 8 and the NUL takes index 7.
    out[length < outSize ? length : outSize - 1] = '\0';
}
