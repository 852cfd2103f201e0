// What the scene script asks of the mech battle. The characters are made
// here; the other operations are recorded and answered 0 until the script
// commands that drive them come, and the units the script named are kept
// so that its later operations reach the game.
#include "game/minigames/mg14/minigame14.h"

#include "framework/core/text_helpers.h"
#include "game/minigames/mg14/mg14_chr.h"
#include "game/minigames/mg14/mg14_hud.h"

namespace {

std::int32_t word(std::uint32_t value) { return static_cast<std::int32_t>(value); }

}  // namespace

bool MiniGame14::hasUnit(std::uint16_t unit) const {
    if (findChr(unit) != nullptr) {
        return true;
    }
    for (std::uint32_t n = 0; n < unitCount; ++n) {
        if (units[n] == unit) {
            return true;
        }
    }
    return false;
}

void MiniGame14::createChr(std::uint16_t id, const char* name) {
    calls.add("createChr", {id}, {}, name);
    (void)MG14::createChr(*this, id, name);
    for (std::uint32_t n = 0; n < unitCount; ++n) {
        if (units[n] == id) {
            return;
        }
    }
    if (unitCount >= kUnitCapacity) {
        frameworkLog(1, "MG14::createChr(%d): %u units already\n", id, static_cast<unsigned>(kUnitCapacity));
        return;
    }
    units[unitCount++] = id;
}

void MiniGame14::scriptOp2(std::uint16_t unitId) { calls.add("scriptOp2", {unitId}); }
void MiniGame14::scriptOp3(std::uint16_t unit, bool flag) { calls.add("scriptOp3", {unit, flag ? 1 : 0}); }
void MiniGame14::scriptOp4(std::uint16_t unit, float value) { calls.add("scriptOp4", {unit}, {value}); }
void MiniGame14::scriptOp5(std::uint16_t unit, std::uint32_t a, std::uint32_t b, float c, float d) {
    calls.add("scriptOp5", {unit, word(a), word(b)}, {c, d});
}
void MiniGame14::scriptOp6(std::uint16_t unit, std::uint16_t character, std::uint32_t a, float b, std::uint32_t c) {
    calls.add("scriptOp6", {unit, character, word(a), word(c)}, {b});
}
bool MiniGame14::scriptOp7(std::uint16_t unit) {
    calls.add("scriptOp7", {unit});
    return false;
}
std::int32_t MiniGame14::scriptOp9(std::uint16_t unit, std::uint8_t mode) {
    calls.add("scriptOp9", {unit, mode});
    return mode != 0 && hasUnit(unit) ? 1 : 0;
}
void MiniGame14::scriptOp11(std::uint16_t unit, std::uint16_t artId) { calls.add("scriptOp11", {unit, artId}); }
std::int32_t MiniGame14::scriptOp13(std::uint32_t stage) {
    calls.add("scriptOp13", {word(stage)});
    return 0;
}
std::int32_t MiniGame14::scriptOp13b(std::uint32_t value) {
    calls.add("scriptOp13b", {word(value)});
    return 0;
}
std::int32_t MiniGame14::scriptOp13c(std::uint32_t value) {
    calls.add("scriptOp13c", {word(value)});
    return 0;
}
bool MiniGame14::mg14_wait_stage_phase(std::uint32_t value) {
    calls.add("mg14_wait_stage_phase", {word(value)});
    return false;
}
void MiniGame14::scriptOp14(std::uint8_t mode, std::uint16_t unit) { calls.add("scriptOp14", {mode, unit}); }
void MiniGame14::scriptOp16(std::uint16_t unit) { calls.add("scriptOp16", {unit}); }
void MiniGame14::scriptOp17(std::uint16_t unit, bool on) { calls.add("scriptOp17", {unit, on ? 1 : 0}); }
void MiniGame14::playAlert(std::uint32_t value) {
    calls.add("AlertMgr::play", {word(value)});
    if (hud != nullptr) {
        hud->alerts.play(value);
    }
}
void MiniGame14::playSecondAlert(std::uint32_t value) { calls.add("playSecondAlert", {word(value)}); }
void MiniGame14::scriptOp20(std::uint8_t value) { calls.add("scriptOp20", {value}); }
void MiniGame14::mg14_execute(std::uint16_t unit, std::uint8_t mode, const char* text) {
    calls.add("mg14_execute", {unit, mode}, {}, text);
}
void MiniGame14::scriptOp22(std::uint16_t unit, std::uint32_t value) { calls.add("scriptOp22", {unit, word(value)}); }
std::int32_t MiniGame14::scriptOp24(std::uint16_t unit) {
    calls.add("scriptOp24", {unit});
    return 0;
}
std::int32_t MiniGame14::scriptOp25(std::uint16_t unit, const char* text, float value) {
    calls.add("scriptOp25", {unit}, {value}, text);
    return 0;
}
std::int32_t MiniGame14::scriptOp26(std::uint16_t unit, std::int32_t a, std::int32_t b) {
    calls.add("scriptOp26", {unit, a, b});
    return 0;
}
std::int32_t MiniGame14::scriptOp27(std::uint16_t unit) {
    calls.add("scriptOp27", {unit});
    return 0;
}
