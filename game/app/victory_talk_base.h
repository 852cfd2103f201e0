// The victory link talk as the scene scripts reach it: the two linked
// characters that talk after a won battle, their values handed to the
// caller, their places on the stage and their talk functions. The battle's
// victory talk installs its maker at start-up; the one object lives from its
// first use to the program's end.
#pragma once

#include <cstdint>

class ScriptCharacter;
class ScriptThread;

class VictoryTalkBase {
public:
    virtual ~VictoryTalkBase() = default;
    // Characters that are not field characters count as none.
    virtual void selectPair(ScriptCharacter* first, ScriptCharacter* second) = 0;
    virtual void setScriptValues(ScriptThread* caller, std::int32_t variant) = 0;
    virtual void placeAtStage(ScriptThread* caller, std::int32_t variant) = 0;
    // 0 the talker's line, 1 the answerer's.
    virtual void playPairTalk(std::int32_t index) = 0;
    virtual bool isTalking(std::int32_t index) const = 0;
    // A generic line of the letter code on the caller, which resumes at
    // returnOffset.
    virtual void playGenericTalk(ScriptThread* caller, std::uint32_t returnOffset, std::int32_t index,
                                 std::int32_t letterCode, std::int32_t voice) = 0;
};

using VictoryTalkMaker = VictoryTalkBase* (*)();
// Null removes it (and the object made by it).
void setVictoryTalkMaker(VictoryTalkMaker maker);
// The one victory talk, made at its first use; null without a maker.
VictoryTalkBase* getVictoryTalk();
// Deletes the object (the next use makes a new one).
void releaseVictoryTalk();
