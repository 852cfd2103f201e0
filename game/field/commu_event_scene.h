// The field's communication-event scene as the field map and the scene
// script's command see it: a close-up in which the player answers a
// character by button, by looking at the character's head or body, or at a
// prop. The scene itself is built from widgets above the field
// (game/commu); its maker is installed at start-up, so the field map can
// make, drive and delete it through this interface.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class CharWork;
class ObjectBase;

class CommuEventScene : public Zizuz::PMemoryBase {
public:
    virtual ~CommuEventScene() = default;

    // Builds the widgets; a scene already built keeps the ones it has.
    virtual void create() = 0;
    virtual void release() = 0;
    virtual void update(float dt) = 0;
    virtual void render() = 0;
    // A timed choice of the two panels; with a character and part bits the
    // character's parts answer too.
    virtual void startSelect(std::uint8_t expected, CharWork* character, float timeLimit, float markerDelay,
                             float fillTime, std::uint8_t parts) = 0;
    // -1 time-out, 1 or 2 a panel, 3 or 4 a part looked at, once finished;
    // 0 before.
    virtual std::int32_t getSelectResult() const = 0;
    virtual void startPick(CharWork* character, float timeLimit, float markerDelay, float fillTime) = 0;
    virtual void restartPick() = 0;
    // 0 none yet, 1 time-out, 2 cancelled, 3 head, 4 body, 5 prop.
    virtual std::int32_t getPickResult() const = 0;
    virtual void finishPick() = 0;
    virtual void setPickProp(ObjectBase* prop) = 0;
    virtual void openHelp() = 0;
    virtual bool isHelpOpen() const = 0;
};

using CommuEventMaker = CommuEventScene* (*)();
// Null takes the maker away (the field then has no communication events).
void setCommuEventMaker(CommuEventMaker maker);
CommuEventMaker getCommuEventMaker();
