// Cooperative script threads: the program counter, call stack, argument
// slots and function works of one running script function, resumed once a
// frame by their owner. Every read of code goes through the thread and is
// bounded by the image size; a read past the end marks the thread faulty.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/core/list_element.h"
#include "engine/core/memory_base.h"

class FAssetLoader;
struct FAssetLoadRequest;
class KX3Script;
struct FunctionWork;

struct ScriptArgument {
    std::uint8_t m_kind = 0;  // 0 integer, 1 string
    std::int32_t m_value = 0;
    char m_text[192] = {};
};

// The thread's call stack of 64-bit entries.
class ScriptStack {
public:
    static constexpr std::uint16_t kCapacity = 32;

    // At capacity nothing is stored and the level-6 line is logged.
    bool push(std::uint64_t value);
    // 0 from an empty stack.
    std::uint64_t pop();
    bool hasRoom(std::uint32_t entries) const { return m_depth + entries <= m_capacity; }

    std::uint16_t m_depth = 0;
    std::uint16_t m_capacity = kCapacity;
    std::uint64_t m_entries[kCapacity] = {};
};

class ScriptThread : public Zizuz::PMemoryBase, public Zizuz::PSimpleListElement<ScriptThread> {
public:
    static constexpr std::uint32_t kArgumentCount = 8;
    static constexpr const char* kUnsetText = "EFEFEF";
    static constexpr std::uint32_t kRunning = 0x1;
    static constexpr std::uint32_t kWaiting = 0x2;
    static constexpr std::uint32_t kPaused = 0x4;

    ScriptThread();
    virtual ~ScriptThread();
    ScriptThread(const ScriptThread&) = delete;
    ScriptThread& operator=(const ScriptThread&) = delete;

    virtual void init();
    virtual void clearMoveState() {}
    virtual void runEndHook() {}
    virtual void finish();
    virtual void clear();
    virtual std::uint16_t getChrId() const { return 0xFFFF; }
    virtual void reportMissingFunction(const char* name);

    // Binds the thread to the script (id, image, name) or, given null,
    // unbinds it; the program counter is left for the start to set.
    void attachScript(KX3Script* script);
    bool startFunction(const char* name, bool restart, bool spare, bool resetMove);
    bool startFunctionByIndex(std::int32_t index, const char* name, bool restart, bool spare, bool resetMove);
    // Enters the named function of the script as a call from this thread:
    // its return resumes the thread's own function at returnOffset. False
    // (nothing changed) when the script lacks the name or a whole call frame
    // does not fit on the stack (the level-6 line).
    bool callFunction(KX3Script* script, const char* name, std::uint32_t returnOffset);

    void update(float frameTime);
    void pause() { m_flags |= kPaused; }
    void resume() { m_flags &= ~kPaused; }
    bool isRunning() const { return m_flags != 0; }

    void clearArguments();
    // Null for an index above 7 or an unset text.
    const char* getArgumentString(std::uint32_t index) const;
    const std::uint8_t* getImage() const { return m_image; }
    const char* getCurrentFunctionName() const;
    bool isCurrentFunction(const char* name) const;
    // The script whose function runs, for messages: its name or "null".
    const char* scriptNameForMessages() const { return m_scriptName[0] != '\0' ? m_scriptName : "null"; }

    // Bounded code reads at pos, which moves past what was read. A read past
    // the image's end gives zeros (or "") and marks the thread faulty.
    bool codeAvailable(std::uint32_t pos, std::uint32_t n) const {
        return m_image != nullptr && pos <= m_imageSize && n <= m_imageSize - pos;
    }
    template <class T>
    T readCode(std::uint32_t& pos) {
        T value{};
        if (!codeAvailable(pos, sizeof(T))) {
            m_codeFault = true;
            pos = m_imageSize;
            return value;
        }
        std::memcpy(&value, m_image + pos, sizeof(T));
        pos += sizeof(T);
        return value;
    }
    // The text in place; "" when its NUL lies past the end.
    const char* readCodeString(std::uint32_t& pos);
    // The command prologue: stores the line word after the opcode and
    // returns the offset of the first operand.
    std::uint32_t readLineWord();

    // Function works of this thread: the current one and all it holds.
    void releaseFunctionWork(bool all);

    std::int32_t m_threadKind = 0;
    char m_scriptName[32] = {};
    char m_functionName[48] = {};
    std::int32_t m_kindId = 0;
    KX3Script* m_script = nullptr;
    const std::uint8_t* m_image = nullptr;
    std::uint32_t m_imageSize = 0;
    std::uint32_t m_codeOffset = 0;
    std::uint32_t m_flags = 0;
    std::uint8_t m_opcode = 0;
    std::uint32_t m_lineTag = 0;
    std::uint32_t m_line = 0;
    std::uint8_t m_temporary = 0;
    std::int32_t m_functionIndex = -1;
    KX3Script* m_functionScript = nullptr;
    FunctionWork* m_work = nullptr;
    // One per active call level; never more than the pool has slots.
    FunctionWork* m_works[160] = {};
    std::uint32_t m_workCount = 0;
    ScriptStack m_stack;
    std::uint32_t m_waitAccumulated = 0;
    std::uint32_t m_waitTarget = 0;
    ScriptArgument m_arguments[kArgumentCount];
    // Set by a code read past the image's end; the dispatcher ends the thread.
    bool m_codeFault = false;
    // Nested commands of expressions now running on this thread.
    std::uint32_t m_nesting = 0;
    // The asynchronous asset load a command of this thread waits for, with
    // its loader; cancelled when the thread finishes or is reset.
    void keepAssetRequest(FAssetLoader* loader, FAssetLoadRequest* request);
    void cancelAssetRequest();
    FAssetLoader* m_assetLoader = nullptr;
    FAssetLoadRequest* m_assetRequest = nullptr;
};

class ScriptScnThread : public ScriptThread {
public:
    ScriptScnThread();
    ~ScriptScnThread() override;

    void init() override;
    void clearMoveState() override;
    void runEndHook() override;
    void finish() override;
    std::uint16_t getChrId() const override { return m_chrId; }
    void reportMissingFunction(const char* name) override;
    void resetCallParameters();

    // The script of an end-hook selector: 11 the thread's own, 15 the common
    // animation script, 16 its character's animation script; else null.
    KX3Script* getScriptBySelector(std::uint32_t selector);

    std::uint16_t m_chrId = 0xFFFF;
    std::uint32_t m_moveSettings[8] = {};
    std::uint16_t m_endHookSelector = 0;
    std::uint16_t m_endHookIndex = 0;
    float m_speed = 1.0f;
    // The call parameters an animation start fills and the clip commands read.
    std::int32_t m_callArgument = 0;
    float m_blendTime = -1.0f;
    float m_defaultBlendTime = 0.2f;
    float m_startTime = 0.0f;
    std::uint32_t m_moveState[2] = {};
    std::uint64_t m_moveState64[2] = {};
    std::uint32_t m_moveState3 = 0;
    std::uint16_t m_moveState4 = 0;
};

// Binds the thread to the script and starts the named function on it; with
// runNow the thread runs at once until its first yield. False when the
// script has no image or the name is unknown (the thread is then cleared).
bool startScriptFunction(KX3Script* script, ScriptThread* thread, const char* name, bool runNow, bool restart,
                         bool spare, bool resetMove);

// Runs the named function on a temporary thread acting for chrId until it
// ends or first yields. False when the script has no image or lacks the name.
bool runScriptFunction(KX3Script* script, const char* name, std::uint16_t chrId);
