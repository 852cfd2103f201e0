// One sub-command of the battle script command as the scene script read it,
// handed to the running battle to carry out: the sub-command number, the
// acting character, the operands by kind in the order they were read, the
// frame time and the thread's flag word, and what the battle answers (the
// integer result and whether the command waits).
#pragma once

#include <cstdint>

struct BattleScriptCall {
    static constexpr std::uint32_t kChars = 3;
    static constexpr std::uint32_t kInts = 6;
    static constexpr std::uint32_t kNumbers = 7;
    static constexpr std::uint32_t kTexts = 2;
    static constexpr std::uint16_t kNone = 0xFFFF;
    // The thread's wait bit, which a few sub-commands keep their guard in.
    static constexpr std::uint32_t kWaitBit = 2;

    std::uint8_t sub = 0;
    // The character the thread acts for (0xFFFF: none).
    std::uint16_t acting = kNone;
    // Character operands: the id as written (0xFFFE already the acting
    // character's) and the id of the character the script's character hook
    // named (0xFFFF: none).
    std::uint16_t rawIds[kChars] = {kNone, kNone, kNone};
    std::uint16_t ids[kChars] = {kNone, kNone, kNone};
    // Integers (bytes, 16- and 32-bit values, typed integers), numbers
    // (floats, typed numbers, milliseconds as seconds) and inline strings.
    std::int32_t ints[kInts] = {};
    float numbers[kNumbers] = {};
    const char* texts[kTexts] = {"", ""};
    float frameTime = 0.0f;
    // The calling thread's flag word and the thread itself (for the
    // animation threads the battle starts functions on).
    std::uint32_t* threadFlags = nullptr;
    void* thread = nullptr;
    // The script's integer result as it stands; the battle may change it.
    std::int32_t result = 0;
    // A count a row hands back besides the result (the number of targets
    // bt_target_begin stores in a script variable); -1 none.
    std::int32_t count = -1;
    // Set by the battle when the command runs again next frame.
    bool wait = false;

    std::uint16_t id(std::uint32_t n) const { return n < kChars ? ids[n] : kNone; }
    std::uint16_t raw(std::uint32_t n) const { return n < kChars ? rawIds[n] : kNone; }
    std::int32_t integer(std::uint32_t n) const { return n < kInts ? ints[n] : 0; }
    float number(std::uint32_t n) const { return n < kNumbers ? numbers[n] : 0.0f; }
    const char* text(std::uint32_t n) const { return n < kTexts && texts[n] != nullptr ? texts[n] : ""; }
};
