// The characters of the talk scene now running, for every script: eight ids
// (0xFFFF empty), the talk's mode and its two companion bytes. A talk's end
// puts it back to no talk.
#pragma once

#include <cstdint>

struct TalkCharacterTable {
    static constexpr std::uint32_t kCapacity = 8;
    static constexpr std::uint16_t kEmpty = 0xFFFF;
    static constexpr std::uint8_t kNoTalkMode = 10;

    std::uint16_t ids[kCapacity] = {kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty};
    std::uint8_t mode = kNoTalkMode;
    std::uint8_t companions[2] = {};

    void reset() { *this = TalkCharacterTable{}; }
};

// The program's one table.
TalkCharacterTable& getTalkCharacterTable();
