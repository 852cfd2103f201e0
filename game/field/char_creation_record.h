// What the scene script's create_chr leaves on a character beside its
// model: the size factor of a field monster drawn from its status row, the
// row and its fourth value, the monster id, the reach, the behaviour values
// and the scenario flag a monster clears when it goes home.
#pragma once

#include <cstdint>

struct StatusData;

struct CharCreationRecord {
    float sizeFactor = 1.0f;
    const StatusData* statusRow = nullptr;
    float statusValue = 0.0f;
    char monsterId[16] = {};
    float reach = 0.0f;
    float behaviour[2] = {};
    std::uint16_t resetFlag = 0;
};
