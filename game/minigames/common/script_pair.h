// A mini-game's own compiled script with the thread that runs its
// functions, both owned by the game (or one of its menus).
#pragma once

class ScriptScn;
class ScriptScnThread;

struct ScriptPair {
    ScriptPair() = default;
    ScriptPair(const ScriptPair&) = delete;
    ScriptPair& operator=(const ScriptPair&) = delete;
    ~ScriptPair() { release(); }

    // Makes the script object and the thread when there are none and loads
    // the compiled script at path; false when the file is missing or no
    // object could be made.
    bool load(const char* path);
    // Starts the named function on the thread and runs it until it yields;
    // false without a loaded script or such a function.
    bool startFunction(const char* name);
    void update(float dt);
    // The thread runs a function.
    bool isRunning() const;
    // Deletes the script object, then the thread, and nulls both.
    void release();

    ScriptScn* script = nullptr;
    ScriptScnThread* thread = nullptr;
};
