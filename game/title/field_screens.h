// The title-side objects the field map owns: the title screen of maps whose
// name begins with "title", the start-up sequence of "tlogo", the save menu,
// the DLC check dialog and the high-speed switch, with the save point's
// question of scripts and the route screen. The field map creates them with its scene,
// steps and draws them and closes them at exit; the objects themselves sit
// above the field and the widgets (game/title/screens), which install their
// makers at start-up. Without makers the field gets plain objects that do
// nothing.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class FieldScene;

class FieldScreenBase : public Zizuz::PMemoryBase {
public:
    virtual ~FieldScreenBase() = default;
    virtual int setup() { return 0; }
    virtual int close() { return 0; }
    virtual void start() { m_started = true; }
    virtual void update(float) { ++m_updates; }
    // The object's part of the field's 2D pass.
    virtual void render() {}
    bool isStarted() const { return m_started; }
    bool isOpen() const { return m_open; }
    std::uint32_t getUpdateCount() const { return m_updates; }
    // Where the object stands, as replays record it frame by frame (all
    // zero for objects that have no steps).
    struct Progress {
        std::int32_t state = 0;
        std::int32_t step = 0;
        std::int32_t subState = 0;
        std::int32_t pendingAction = 0;
    };
    virtual Progress getProgress() const { return {}; }

protected:
    bool m_started = false;
    bool m_open = false;
    std::uint32_t m_updates = 0;
};

// The save point's question that a script opens with a kind and waits on
// until it has closed. The field steps it every frame while it is open,
// draws it in its UI pass and releases it at exit; the camp screens install
// the real one (ScpSaveMenu). Without a maker the field gets this plain one,
// which stays open until finish().
class ScriptSaveMenuBase : public FieldScreenBase {
public:
    virtual void open(std::int32_t kind) {
        m_kind = kind;
        m_open = true;
    }
    // Gives back what the open menu holds.
    virtual void release() {}
    int close() override {
        release();
        return 0;
    }
    void finish() { m_open = false; }
    std::int32_t getKind() const { return m_kind; }

protected:
    std::int32_t m_kind = 0;
};
using ScriptSaveMenuMaker = ScriptSaveMenuBase* (*)(FieldScene* field);
// Null takes the plain one back.
void setScriptSaveMenuMaker(ScriptSaveMenuMaker maker);
ScriptSaveMenuBase* makeScriptSaveMenu(FieldScene* field);
// The story-route selection screen as the field drives it: opened by the
// field's shortcut (no wipe flag clear) and by a script's command (with the
// command's byte), open while its state is not 0, stepped and drawn each
// frame. The title screens install the real one (RouteMenu); without a
// maker the field gets this plain one, which stays open until finish().
class RouteMenuBase : public FieldScreenBase {
public:
    virtual void open(bool nowipe) {
        m_nowipe = nowipe;
        m_open = true;
    }
    virtual bool isActive() const { return m_open; }
    // The menu's state word: 0 closed.
    virtual std::uint32_t getState() const { return m_open ? 3u : 0u; }
    // Gives back what the open screen holds (the field's scene exit).
    virtual void release() {}
    int close() override {
        release();
        return 0;
    }
    void finish() { m_open = false; }
    bool getNowipe() const { return m_nowipe; }

protected:
    bool m_nowipe = false;
};
using RouteMenuMaker = RouteMenuBase* (*)(FieldScene* field);

// The field HUD's cross-story marker, made after the route screen and drawn
// in place of the interaction prompt while that prompt is not showing.
class CrossStoryBase : public FieldScreenBase {
public:
    // Gives its effect file back (the field's scene exit).
    virtual void releaseEffect() {}
};
using CrossStoryMaker = CrossStoryBase* (*)(FieldScene* field);

// The high-speed switch as the field and the application's frame drive it:
// update once per sub-step, advance once per frame, render in the 2D pass.
class FieldHighSpeedBase : public Zizuz::PMemoryBase {
public:
    virtual ~FieldHighSpeedBase() = default;
    virtual void loadIcon() {}
    virtual void unloadIcon() {}
    virtual void update() {}
    virtual void advance(float dt) { (void)dt; }
    virtual void render() {}
    virtual bool isActive() const { return false; }
    virtual void setLock(std::int32_t value) { (void)value; }
};

using FieldScreenMaker = FieldScreenBase* (*)(FieldScene* field);
using FieldHighSpeedMaker = FieldHighSpeedBase* (*)(FieldScene* field);
struct TitleObjectMakers {
    FieldScreenMaker titleScreen = nullptr;
    FieldScreenMaker startupSequence = nullptr;
    FieldScreenMaker saveMenu = nullptr;
    FieldScreenMaker dlcCheckDialog = nullptr;
    FieldHighSpeedMaker highSpeedMode = nullptr;
    RouteMenuMaker routeMenu = nullptr;
    CrossStoryMaker crossStory = nullptr;
};
// Null removes them.
void setTitleObjectMakers(const TitleObjectMakers* makers);
// What the installed maker makes, or a plain object.
FieldScreenBase* makeFieldScreen(FieldScreenMaker TitleObjectMakers::*which, FieldScene* field);
FieldHighSpeedBase* makeHighSpeedMode(FieldScene* field);
RouteMenuBase* makeRouteMenu(FieldScene* field);
CrossStoryBase* makeCrossStory(FieldScene* field);
