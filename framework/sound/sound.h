// FSound: the game's sound object, FSoundBase with its channels.
#pragma once

#include "framework/sound/sound_base.h"

class FSound : public FSoundBase {
public:
    FSound() = default;
    ~FSound() override;
    // The base's bank and rings, then the 64 effect and 2 music channels
    // and the update thread. 13 when a channel cannot be had.
    int init() override;
    int terminate() override;
};
