// The field's afterimages: sets of copies that trail a character, each set
// with the clip set its copies play. The trail itself is drawn with the
// battle's actors; the sets are kept here for the callers that make them.
#pragma once

#include <cstdint>

#include "engine/core/array.h"

class CharWork;

struct AfterimageSet {
    const CharWork* owner = nullptr;
    std::int32_t count = 0;
    char clipSet[32] = {};
    char secondName[32] = {};
    // -1 and 0 after a reset; the copies are at rest then.
    float parameters[2] = {-1.0f, 0.0f};
};

class AfterimageMgr {
public:
    // The set of the character, or null.
    AfterimageSet* findSet(const CharWork* owner);

    Zizuz::PArray<AfterimageSet> sets;
};

// A set of count copies for the character (a second call keeps one set and
// takes the new count); nothing without a manager or a character.
void afterimageCreate(AfterimageMgr* manager, const CharWork* character, std::int32_t count);
// Binds the clip set (and the second name) to every copy of the character's set.
void afterimageAddAnimeClip(AfterimageMgr* manager, const CharWork* character, const char* clipSet,
                            const char* secondName);
// Every set (or the owner's): parameters back to -1 and 0.
void afterimageReset(AfterimageMgr* manager, const CharWork* owner);
