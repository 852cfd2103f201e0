// What the application drives of the scene-script machine (game/script),
// which sits above it and installs these operations at start-up. Until it
// does the game has no system script and runs no script function.
#pragma once

#include <cstdint>

class KX3Script;

class ScriptMachine {
public:
    // The machine's shared state (function-work pool, timing clock) made
    // with the system assets and released at shutdown.
    virtual void commonInit() = 0;
    virtual void commonRelease() = 0;
    // A new scene script loaded from the data path as the system script
    // (kind 3, a missing file reported), or null without memory.
    virtual KX3Script* loadSystemScript(const char* path) = 0;
    virtual void releaseScript(KX3Script* script) = 0;
    // Runs the script's function to its end on a temporary thread.
    virtual bool runFunction(KX3Script* script, const char* name, std::uint16_t chrId) = 0;

protected:
    // Machines are never deleted through this interface; a machine without a
    // destructor stays usable while the application's static object shuts down.
    ~ScriptMachine() = default;
};

ScriptMachine* getScriptMachine();
void setScriptMachine(ScriptMachine* machine);
