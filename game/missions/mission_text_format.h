// Mission titles and descriptions are templates with short tags in angle
// brackets ("<c1>", "<n>", "<mgi>", "<f>" ...) that name the mission's
// characters, group, counts, required arts and emphasis codes; the formatter
// replaces them. Its output is game text: the emphasis codes and the icon
// form are control codes the text drawing interprets.
#pragma once

#include <cstdint>

// What one call's tags are replaced by. Texts are borrowed for the call; a
// null text is an absent value (its tag gives nothing).
struct MissionTextParams {
    static constexpr std::uint32_t kCharacters = 6;
    // Solo: chr[0]; duo: chr[0], chr[1]; group: one per member in order.
    const char* chr[kCharacters] = {};
    const char* groupName = nullptr;
    // 1 solo, 2 duo, the group's member count, 0 for general missions.
    std::uint16_t memberCount = 0;
    std::uint16_t targetCount = 0;
    const char* magicName = nullptr;
    // 0: no icon.
    std::uint16_t magicIcon = 0;
    const char* emphasisOn = nullptr;
    const char* emphasisOff = nullptr;
};

// The emphasis codes of a style: 0 and 1 two colours closed by "#10C", 2
// empty texts, any other style none.
void setMissionTextStyle(MissionTextParams& params, std::int32_t style);

// The expanded template in out, at most outSize bytes with the closing NUL
// (a full output loses its last byte to the NUL). A tag that is not known,
// is absent or meets null params gives nothing; a "<" that is never closed
// swallows the rest of the template.
void formatMissionText(char* out, std::uint32_t outSize, const char* text, const MissionTextParams* params);
