// The battle's scene object: the scene a script names for its acting
// fighter (the function of the battle's script that plays it and its
// argument), started on the scene's own thread and followed until it ends.
#pragma once

#include <cstdint>

#include "game/script/script_thread.h"

class BattleCharWork;
class ScriptScn;

class BattleScene {
public:
    static constexpr std::uint32_t kNameSize = 32;

    // The scene of the fighter: the function named first runs on the
    // scene's thread for the fighter (a running scene ends first), the
    // second name is kept beside it; a name the script lacks starts
    // nothing.
    void set(ScriptScn* script, const BattleCharWork* actor, const char* function, const char* argument);
    void update(float dt);
    bool isPlaying() const { return thread.isRunning(); }

    std::uint16_t actorId = 0xFFFF;
    char function[kNameSize] = {};
    char argument[kNameSize] = {};
    ScriptScnThread thread;
};
