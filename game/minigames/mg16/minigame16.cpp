#include "game/minigames/mg16/minigame16.h"

#include "game/app/frame_state_record.h"

namespace {

std::int32_t word(std::uint32_t value) { return static_cast<std::int32_t>(value); }

}  // namespace

MiniGame16::MiniGame16() {
    for (std::uint16_t& character : boundCharacters) {
        character = kNoCharacter;
    }
}

void MiniGame16::setUp(std::int32_t value) {
    argument = value;
    calls.add("init", {value});
}

std::int32_t MiniGame16::stepField(float) {
    stepCounter = kStepDone;
    return 1;
}

bool MiniGame16::release(bool leavingMap) {
    calls.add("release", {leavingMap ? 1 : 0});
    return true;
}

void MiniGame16::writeFrameState(FrameStateWriter& writer) const {
    writer.addU32("mg16State", static_cast<std::uint32_t>(state));
    writer.addU32("mg16Step", static_cast<std::uint32_t>(stepCounter));
    writer.addU32("mg16Requests", requestFlag ^ (static_cast<std::uint32_t>(phaseRequest) << 16));
    writer.addU32("mg16Switches", (holdSwitch ? 1u : 0u) | (firstSwitch ? 2u : 0u) | (secondSwitch ? 4u : 0u));
}

void MiniGame16::enterState(std::int32_t next, float time) {
    calls.add("enterState", {next}, {time});
    state = next;
    stateTime = time;
    stepCounter = 0;
}

void MiniGame16::scriptOp50(std::uint16_t id, const char* text) {
    if (id >= 4568 && id <= 4573) {
        return;
    }
    calls.add("scriptOp50", {id}, {}, text);
}

void MiniGame16::scriptOp51(std::uint16_t id, const char* text) {
    calls.add("scriptOp51", {id}, {}, text);
    for (std::uint16_t& character : boundCharacters) {
        if (character == kNoCharacter) {
            character = id;
            return;
        }
    }
}

std::int32_t MiniGame16::scriptOp52(std::uint32_t value) {
    calls.add("scriptOp52", {word(value)});
    return 0;
}

void MiniGame16::raiseRequestFlag(std::uint32_t value) {
    calls.add("raiseRequestFlag", {word(value)});
    requestFlag = value;
}

std::int32_t MiniGame16::scriptOp52b() {
    calls.add("scriptOp52b");
    return 0;
}

void MiniGame16::scriptOp52c(std::uint32_t slot, const char* node) { calls.add("scriptOp52c", {word(slot)}, {}, node); }

void MiniGame16::storeStageValue(std::uint32_t value) {
    calls.add("storeStageValue", {word(value)});
    stageValue = value;
}

void MiniGame16::storeStageWord(std::uint16_t value) {
    calls.add("storeStageWord", {value});
    stageWord = value;
}

void MiniGame16::scriptOp55(std::uint8_t value) { calls.add("scriptOp55", {value}); }

void MiniGame16::mg16_execute(std::uint16_t character, std::uint8_t mode, const char* text) {
    calls.add("mg16_execute", {character, mode}, {}, text);
}

void MiniGame16::scriptOp58(std::uint16_t character, std::uint16_t count, const std::uint32_t values[8]) {
    calls.add("scriptOp58", {character, count, word(values[0]), word(values[7])});
}

void MiniGame16::scriptOp59(std::uint16_t unit, bool on) { calls.add("scriptOp59", {unit, on ? 1 : 0}); }

void MiniGame16::scriptOp60(std::uint32_t channel, float time) {
    // The stage has 13 lerped values.
    if (channel >= 13) {
        return;
    }
    calls.add("scriptOp60", {word(channel)}, {time});
}

void MiniGame16::scriptOp61(std::uint32_t value, float time) { calls.add("scriptOp61", {word(value)}, {time}); }

bool MiniGame16::scriptOp62(std::uint16_t count) {
    calls.add("scriptOp62", {count});
    return false;
}

void MiniGame16::raisePhaseRequest(std::uint16_t value) {
    calls.add("raisePhaseRequest", {value});
    phaseRequest = value;
}

void MiniGame16::scriptOp65(std::uint16_t unit, std::uint16_t kind, float value, float time) {
    calls.add("scriptOp65", {unit, kind}, {value, time});
}

void MiniGame16::setUnitFlags(std::uint16_t unit, std::uint32_t bits) { calls.add("setUnitFlags", {unit, word(bits)}); }

void MiniGame16::clearUnitFlags(std::uint16_t unit, std::uint32_t bits) {
    calls.add("clearUnitFlags", {unit, word(bits)});
}

void MiniGame16::scriptOp68(std::uint16_t unit, std::uint16_t value) { calls.add("scriptOp68", {unit, value}); }
void MiniGame16::scriptOp69(std::uint16_t unit, std::uint16_t value) { calls.add("scriptOp69", {unit, value}); }
void MiniGame16::scriptOp70(std::uint16_t character, float value, std::uint16_t count) {
    calls.add("scriptOp70", {character, count}, {value});
}
void MiniGame16::scriptOp71() { calls.add("scriptOp71"); }
void MiniGame16::scriptOp72(bool on) { calls.add("scriptOp72", {on ? 1 : 0}); }
void MiniGame16::scriptOp74(std::uint16_t unit, std::uint32_t a, std::uint32_t b, float c) {
    calls.add("scriptOp74", {unit, word(a), word(b)}, {c});
}
void MiniGame16::scriptOp75(std::uint16_t unit) { calls.add("scriptOp75", {unit}); }

void MiniGame16::markSlot(std::uint16_t index, std::uint8_t flag) {
    if (index >= kSlotMarks) {
        return;
    }
    slotUsed[index] = true;
    slotFlags[index] = flag;
}

void MiniGame16::clearSlotMarks() {
    for (std::uint32_t n = 0; n < kSlotMarks; ++n) {
        slotUsed[n] = false;
        slotFlags[n] = 0;
    }
}

void MiniGame16::scriptOp78() { calls.add("scriptOp78"); }
void MiniGame16::scriptOp79() { calls.add("scriptOp79"); }
void MiniGame16::scriptOp81(std::uint16_t unit, float value, bool flag) {
    calls.add("scriptOp81", {unit, flag ? 1 : 0}, {value});
}
void MiniGame16::scriptOp83(std::uint32_t a, std::uint32_t b) { calls.add("scriptOp83", {word(a), word(b)}); }
void MiniGame16::scriptOp85() { calls.add("scriptOp85"); }
void MiniGame16::setTime(float time) { calls.add("setTime", {}, {time}); }

void installMiniGame16() {
    static const MinigameRow row = minigameBaseRow<MiniGame16>();
    setMinigameRow(116, &row);
}
