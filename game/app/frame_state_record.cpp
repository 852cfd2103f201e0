#include "game/app/frame_state_record.h"

#include <cstring>

#include "engine/framework/session/session_state.h"
#include "framework/core/name_hash.h"
#include "game/app/kx3_app.h"

namespace {

class SessionStateWriter : public FrameStateWriter {
public:
    explicit SessionStateWriter(Zizuz::PFramework::PSessionState& state) : m_state(state) {}
    void addU32(const char* name, std::uint32_t value) override { m_state.addUnsigned(name, value); }
    void addFloat(const char* name, float value) override { m_state.addFloat(name, value); }
    void addDouble(const char* name, double value) override { m_state.addDouble(name, value); }
    void addBytes(const char* name, const void* bytes, std::uint32_t size) override {
        m_state.addBytes(name, bytes, size);
    }

private:
    Zizuz::PFramework::PSessionState& m_state;
};

}  // namespace

void KX3App::addPlaySessionState(Zizuz::PFramework::PSessionState& state) {
    FGameApplication::addPlaySessionState(state);
    state.beginPart("game");
    SessionStateWriter writer(state);
    writeFrameState(*this, writer);
    state.endPart();
}

void writeFrameState(const KX3App& app, FrameStateWriter& w) {
    w.addU32("frameCount", app.frameCount);
    const FFrameTimer& timer = app.m_frameTimer;
    w.addFloat("timerAccumulator", timer.m_accumulator);
    w.addU32("timerTicks", timer.m_ticks);
    w.addDouble("playTime", app.getPlayTime());
    for (std::uint32_t counter : app.m_holdCounters) {
        w.addU32("holdCounter", counter);
    }
    w.addBytes("released", app.m_released, sizeof app.m_released);
    for (std::uint32_t counter : app.m_stickCounters) {
        w.addU32("stickCounter", counter);
    }
    w.addU32("subSteps", app.getSubStepCount());
    w.addFloat("fastForwardHold", app.getFastForwardHoldTime());
    w.addU32("autoMode", app.getAutoMode() ? 1 : 0);
    const KX3App::FadeChannels& fades = app.getFadeChannels();
    for (std::uint32_t n = 0; n < KX3App::kFadeChannelCount; ++n) {
        w.addU32("fadeKind", static_cast<std::uint32_t>(fades.kind[n]));
        w.addFloat("fadeElapsed", fades.elapsed[n]);
        w.addFloat("fadeDuration", fades.duration[n]);
        w.addU32("fadeState", static_cast<std::uint16_t>(fades.state[n]));
        w.addU32("fadeDone", static_cast<std::uint16_t>(fades.done[n]));
        w.addFloat("fadeAmount", fades.amount[n]);
        w.addFloat("fadeStart", fades.start[n]);
    }
    w.addFloat("letterboxValue", app.getLetterboxBars().value);
    w.addFloat("letterboxTarget", app.getLetterboxBars().target);
    w.addFloat("eventBandValue", app.getEventBand().value);
    w.addFloat("eventBandTarget", app.getEventBand().target);
    // The names as their 8 bytes, so what follows the terminator counts too.
    w.addBytes("currentMap", app.getCurrentMapName(), 8);
    w.addBytes("nextMap", app.getNextMapName(), 8);
    w.addBytes("previousMap", app.getPreviousMapName(), 8);
    w.addU32("appStateWord", app.getStateFlags());
    w.addU32("scenarioFlags", nameHash(app.getScenarioFlagBytes(), KX3App::kFlagBytes));
    w.addU32("works", nameHash(app.getWorkWords(), KX3App::kWorkCount * 4));
    const Zizuz::PArray<std::uint32_t>& groups = app.getSystemAssetHandles();
    w.addU32("groupCount", groups.count());
    for (std::uint32_t group : groups) {
        w.addU32("group", group);
    }
}

void FrameStateRecord::addU32(const char* name, std::uint32_t value) {
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                   static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    addBytes(name, bytes, sizeof bytes);
}

void FrameStateRecord::addFloat(const char* name, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    addU32(name, bits);
}

void FrameStateRecord::addDouble(const char* name, double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    addU32(name, static_cast<std::uint32_t>(bits));
    addU32(name, static_cast<std::uint32_t>(bits >> 32));
}

void FrameStateRecord::addBytes(const char*, const void* bytes, std::uint32_t size) {
    if (size > kCapacity - m_size) {
        m_overflowed = true;
        return;
    }
    std::memcpy(m_bytes + m_size, bytes, size);
    m_size += size;
}

std::uint32_t FrameStateRecord::fold() const { return nameHash(m_bytes, m_size); }

std::uint32_t foldFrameState(const KX3App& app) {
    FrameStateRecord record;
    writeFrameState(app, record);
    return record.fold();
}
