// The widgets of the message log's window: the log image, the face manager
// of the active-voice lines with its replay, the pulse oscillator and the
// drawing. They sit above the widget library (game/missions/log), which
// installs its maker at start-up; without a maker the log gets this plain
// view, which draws nothing and replays nothing.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class MsgLog;

class MsgLogView : public Zizuz::PMemoryBase {
public:
    explicit MsgLogView(MsgLog& log) : m_log(log) {}
    virtual ~MsgLogView() = default;
    MsgLogView(const MsgLogView&) = delete;
    MsgLogView& operator=(const MsgLogView&) = delete;

    // Opening: the faces of the heard active-voice lines are loaded.
    virtual void loadFaces() {}
    // Closing: a replay still playing is stopped (the music's volume left
    // to the caller) and the faces are unloaded.
    virtual void releaseFaces() {}
    // Confirm on an active-voice row: its line plays again with the music
    // lowered.
    virtual void replayActiveVoice(std::int32_t row, std::int32_t historyIndex) {
        (void)row;
        (void)historyIndex;
    }
    // Each open frame: the pulse and the face manager's replay.
    virtual void update(float dt) { (void)dt; }
    virtual void render() {}
    // The replay of the active-voice tab (-1: none).
    virtual std::int32_t getReplayRow() const { return -1; }
    // The pulse's wave value, -2 to +2.
    virtual float getPulse() const { return 0.0f; }

protected:
    MsgLog& m_log;
};

using MsgLogViewMaker = MsgLogView* (*)(MsgLog& log);
// Null takes the plain view back.
void setMsgLogViewMaker(MsgLogViewMaker maker);
MsgLogView* makeMsgLogView(MsgLog& log);
