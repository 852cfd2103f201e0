// The notice plate a scene script slides onto the field screen (a banner
// with one of three texts) as the field map holds it: made above the field
// by the maker the start-up installs (game/menu/extra), stepped and drawn by
// the field while it exists, counted as an open menu while shown.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class FieldNoticePlateBase : public Zizuz::PMemoryBase {
public:
    virtual ~FieldNoticePlateBase() = default;
    // False (nothing changes) while it is shown already.
    virtual bool show(std::uint16_t variant, float slideTime, float fadeTime) = 0;
    // Unless keepScreen, the screen fades back over 0.3 s as the plate goes.
    virtual void hide(bool keepScreen) = 0;
    virtual void release() = 0;
    virtual void update(float dt) = 0;
    virtual void render() = 0;
    virtual bool isActive() const = 0;
};
using FieldNoticePlateMaker = FieldNoticePlateBase* (*)();
// Null removes it.
void setFieldNoticePlateMaker(FieldNoticePlateMaker maker);
// The installed maker's plate; null without one (the script command then
// does nothing).
FieldNoticePlateBase* makeFieldNoticePlate();
