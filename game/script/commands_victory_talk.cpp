// Command 210, the victory link talk: a 16-bit kind, then its operands. Kind
// 0 with a step pairs the two characters the battle's result names, hands
// the pair's values to the caller, places the pair on the stage, starts
// their lines and waits for them; 0xFFFD starts a generic line as a call of
// the caller; 0xFFFE and 0xFFFF wait frames of 1/30 s or milliseconds of
// frame time; 1 and 2 begin and end the talk's scene on the battle's result
// screen. Without the victory talk the operands are read and nothing
// happens.
#include "game/app/battle_proc_base.h"
#include "game/app/kx3_app.h"
#include "game/app/victory_talk_base.h"
#include "game/script/command_support.h"
#include "game/script/timed_wait.h"

namespace ScriptCommands {

namespace {

constexpr std::uint8_t kVictoryTalkCommand = 210;
// The characters the battle's result names as the talker and the answerer.
constexpr std::uint16_t kFirstPartner = 0xF028;
constexpr std::uint16_t kSecondPartner = 0xF029;
constexpr std::uint16_t kPairSteps = 0;
constexpr std::uint16_t kStartWinLink = 1;
constexpr std::uint16_t kEndWinLink = 2;
constexpr std::uint16_t kGenericTalk = 0xFFFD;
constexpr std::uint16_t kWaitFrames = 0xFFFE;
constexpr std::uint16_t kWaitMilliseconds = 0xFFFF;
// Hundred-thousandths of a second.
constexpr float kWaitUnits = 100000.0f;

int pairStep(KX3Script& script, ScriptThread& thread, std::uint32_t pos, std::uint8_t step) {
    VictoryTalkBase* talk = getVictoryTalk();
    if (talk == nullptr) {
        return next(thread, pos);
    }
    switch (step) {
    case 0:
        talk->selectPair(resolveChara(script, thread, kFirstPartner), resolveChara(script, thread, kSecondPartner));
        break;
    case 1:
    case 2:
        talk->setScriptValues(&thread, step);
        break;
    case 3:
    case 4:
        talk->placeAtStage(&thread, step - 2);
        break;
    case 5:
    case 6:
        talk->playPairTalk(step - 5);
        break;
    case 7:
    case 8:
        // The command runs again next frame while the line plays.
        if (talk->isTalking(step - 7)) {
            return 0;
        }
        break;
    default:
        break;
    }
    return next(thread, pos);
}

int victoryTalkCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto kind = thread.readCode<std::uint16_t>(pos);
    if (kind == kPairSteps) {
        const auto step = thread.readCode<std::uint8_t>(pos);
        return thread.m_codeFault ? 0 : pairStep(script, thread, pos, step);
    }
    if (kind == kGenericTalk) {
        const auto index = thread.readCode<std::uint8_t>(pos);
        const auto letter = thread.readCode<std::uint8_t>(pos);
        const auto voice = thread.readCode<std::int32_t>(pos);
        if (thread.m_codeFault) {
            return 0;
        }
        // The line is a call of the caller: it resumes after the command.
        thread.m_codeOffset = pos;
        if (VictoryTalkBase* talk = getVictoryTalk()) {
            talk->playGenericTalk(&thread, pos, index, letter, voice);
        }
        return 1;
    }
    if (kind == kWaitFrames || kind == kWaitMilliseconds) {
        const std::int32_t amount = typedInt(script, thread, pos);
        if (thread.m_codeFault) {
            return 0;
        }
        if (amount == 0 && (thread.m_flags & ScriptThread::kWaiting) == 0) {
            return next(thread, pos);
        }
        const auto count = static_cast<std::uint32_t>(amount);
        return timedWait(thread, pos, frameUnits(script.m_frameTime, kWaitUnits), [&] {
            return kind == kWaitFrames ? count * 1000u / 30u * 100u : count * 100u;
        });
    }
    if (thread.m_codeFault) {
        return 0;
    }
    // Kinds 1 and 2 belong to the battle's result screen; others do nothing.
    if (kind == kStartWinLink || kind == kEndWinLink) {
        KX3App* app = getApp();
        BattleProcBase* battle = app != nullptr ? app->getBattleProc() : nullptr;
        if (battle != nullptr) {
            kind == kStartWinLink ? battle->startWinLink() : battle->endWinLink();
        }
    }
    return next(thread, pos);
}

}  // namespace

void registerVictoryTalkCommand(ScriptCommand* scene) { scene[kVictoryTalkCommand] = victoryTalkCommand; }

}  // namespace ScriptCommands
