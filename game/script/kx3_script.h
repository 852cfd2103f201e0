// Script objects: KX3Script (the base class, 29-entry command table) and
// ScriptScn (scene scripts, 231 entries, character references). A script
// holds one loaded image, its 64 integer and 64 string variables and the two
// result registers that query commands fill.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class ScriptThread;
class ScriptCharacter;

class KX3Script : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kVarCount = 64;
    static constexpr std::uint32_t kStringSize = 192;

    KX3Script();
    virtual ~KX3Script();
    KX3Script(const KX3Script&) = delete;
    KX3Script& operator=(const KX3Script&) = delete;

    // Clears everything but does not free the image (Script::Load frees first).
    virtual void reset();
    // The run loop: commands until a handler returns 0.
    virtual void run(ScriptThread* thread, float frameTime);
    virtual int dispatch(ScriptThread* thread, std::uint8_t opcode);
    // Character hooks: a base script knows no characters.
    virtual ScriptCharacter* resolveChara(std::uint16_t id, ScriptThread* thread, int flag);
    virtual std::int32_t getCharaValue(std::uint16_t id, std::uint32_t kind, ScriptThread* thread);

    void unload();
    void resetVariables();
    // First code byte of the named function, or null.
    const std::uint8_t* findFunction(const char* name) const;
    const std::uint8_t* getFunctionCode(std::int32_t index, const char* name) const;
    bool hasFunction(const char* name) const;
    // The named entry as a block of data: its first byte and, in length, how
    // many bytes it holds before whatever the image places next (null and 0
    // without such an entry).
    const std::uint8_t* findDataEntry(const char* name, std::uint32_t* length) const;
    // A resume that runs this many commands without yielding is taken as a
    // script caught in a loop: it is logged and the thread yields until the
    // next frame. The fuzz targets lower it so that one input stays within a
    // second under the sanitizers.
    static constexpr std::uint32_t kDefaultCommandBudget = 1000000;
    void setCommandBudget(std::uint32_t commands) { m_commandBudget = commands != 0 ? commands : 1; }
    std::uint32_t getCommandBudget() const { return m_commandBudget; }
    std::int32_t getVar(std::uint32_t index) const { return index < kVarCount ? m_vars[index] : 0; }
    void setVar(std::uint32_t index, std::int32_t value) {
        if (index < kVarCount) {
            m_vars[index] = value;
        }
    }
    // The integer and string results that query commands answer in.
    void clearResults() {
        m_intResult = 0;
        m_strResult[0] = '\0';
    }
    void setStrResult(const char* text);

    // Postfix integer expression starting after the thread's code offset.
    std::int32_t evalIntExpression(ScriptThread* thread, std::int32_t initial);
    // String expression; the program-wide 128-byte result buffer.
    const char* evalStrExpression(ScriptThread* thread);

    static void CommonInit();
    static void CommonRelease();
    static void CheckFunctionWork();

    std::uint8_t m_disabled = 0;
    float m_frameTime = 0.0f;
    char m_name[32] = {};
    std::int32_t m_vars[kVarCount] = {};
    char m_strVars[kVarCount][kStringSize] = {};
    std::int32_t m_kindId = 0;
    std::uint8_t* m_image = nullptr;
    // The image's size as loaded: every code read is bounded by it.
    std::uint32_t m_imageSize = 0;
    std::uint32_t m_commandBudget = kDefaultCommandBudget;
    char m_strResult[kStringSize] = {};
    std::int32_t m_intResult = 0;
    // Handler state: the skip word (1: timed commands complete at once), two
    // words of the field commands and the event-mode byte.
    std::uint32_t m_skip = 0;
    std::uint32_t m_handlerWords[2] = {};
    std::uint8_t m_eventMode = 0;
};

class ScriptScn : public KX3Script {
public:
    ScriptScn() = default;
    ~ScriptScn() override;

    int dispatch(ScriptThread* thread, std::uint8_t opcode) override;
    ScriptCharacter* resolveChara(std::uint16_t id, ScriptThread* thread, int flag) override;
    std::int32_t getCharaValue(std::uint16_t id, std::uint32_t kind, ScriptThread* thread) override;
    // With the game option "-compile": recompiles the source (the compiled
    // path's folder cut at "/dat", its name with the suffix) when it is newer
    // than the compiled file, with the tool in the installation's Tool folder.
    static void autoComplie(const char* path, const char* suffix, const char* tool);
    // Null when no character resolves.
    virtual ScriptCharacter* setCharaValue(std::uint16_t id, std::uint32_t kind, std::int32_t value,
                                           ScriptThread* thread);
};

namespace Script {

// Loads a compiled script into the script (freeing what it held first);
// the image, or null with the script left empty.
const std::uint8_t* Load(KX3Script* script, const char* path, std::int32_t kindId, bool reportMissing);

}  // namespace Script

// Seconds since the timing clock was set (CommonInit, the test command's op 4).
double timingClockSeconds();
void resetTimingClock();

// Reads one typed operand at pos (moved past it). With an integer place the
// integer read is stored, else with a float place the float read; a string
// is copied only into a buffer of non-zero size. True for a string operand.
bool readTypedOperand(KX3Script* script, std::int32_t* intOut, float* floatOut, char* text, std::uint32_t size,
                      std::uint32_t& pos, ScriptThread* thread);

// A script by its selector byte, or null.
KX3Script* getScriptBySelector(KX3Script* script, ScriptThread* thread, std::uint32_t selector);
