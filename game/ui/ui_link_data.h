// The party's link data as the link panels show it: a persistent position
// of every character on the link line, kept apart so that no two members
// overlap within the line's range.
#pragma once

#include <cstdint>

class LinkData {
public:
    static constexpr std::uint32_t kCharacters = 64;
    static constexpr float kMinimumGap = 0.98f;
    static constexpr float kRange = 2.0f;

    // 0 for ids of 64 and above.
    float getPosition(std::uint32_t id) const { return id < kCharacters ? m_positions[id] : 0.0f; }
    void setPosition(std::uint32_t id, float position);
    // Moves every listed member but the fixed one (-1: none) so that no two
    // lie closer than kMinimumGap, within -kRange to kRange, each moving as
    // little as the order of the positions allows. Ids of 64 and above and
    // repeated ids are left out. More members than the range holds are
    // spread evenly over it.
    void spreadPositions(const std::uint16_t* members, std::uint32_t count, std::int32_t fixed);

private:
    float m_positions[kCharacters] = {};
};

// The program's one link data.
LinkData& getLinkData();
// Hands the field the spread of the program's link data.
void installFieldLinkPositions();
