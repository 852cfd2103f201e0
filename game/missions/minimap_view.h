// What the minimap shows: its window item, the render targets of the
// minimap and the full map with their passes, the icons and the full map's
// overlay. They need the field, the camera and the widgets, so they sit
// above them (game/missions/minimap), whose maker the start-up installs;
// without a maker the work gets this plain view, which draws nothing.
#pragma once

#include "engine/core/memory_base.h"

class MinimapWork;

class MinimapView : public Zizuz::PMemoryBase {
public:
    explicit MinimapView(MinimapWork& work) : m_work(work) {}
    virtual ~MinimapView() = default;
    MinimapView(const MinimapView&) = delete;
    MinimapView& operator=(const MinimapView&) = delete;

    // Each frame after the work's own update: the window item follows the
    // fade and the window's place.
    virtual void update(float dt) { (void)dt; }
    // The field's UI phase: the minimap or full-map target rendered.
    virtual void renderTargets() {}
    virtual void drawFullMapOverlay() {}
    virtual void drawItem() {}
    // The map's characters are gone (the map was left, or a new game
    // began): what the view remembers of them is forgotten.
    virtual void forgetCharacters() {}

protected:
    MinimapWork& m_work;
};

using MinimapViewMaker = MinimapView* (*)(MinimapWork& work);
// Null takes the plain view back.
void setMinimapViewMaker(MinimapViewMaker maker);
MinimapView* makeMinimapView(MinimapWork& work);
