// The field map's balloons: 256 popups and five draw layers of drawables,
// updated every frame and drawn back to front by camera distance.
#pragma once

#include <cstdint>

#include "game/draw/draw_object.h"
#include "game/draw/popups/popup.h"

class PopupPool {
public:
    static constexpr std::uint32_t kPopupCount = 256;
    static constexpr std::uint32_t kLayerCount = 5;
    // Layers drawn by renderDrawLayer; layer 4 is only updated.
    static constexpr std::uint32_t kDrawnLayerCount = 4;

    // The first free popup, or null after a level-1 line.
    Popup* getPopupWork();
    // Every popup free and the layers empty (a field map is entered).
    void initPopupWorks();
    // Layers 0 to 4; other numbers do nothing.
    void addToDrawLayer(DrawObject* object, std::uint32_t layer);
    // Layers 0 to 3, at most 256 objects, farther first.
    void renderDrawLayer(std::uint32_t layer);
    void updateDrawLayers(float dt);
    // Each layer released and detached (a field map is left).
    void releaseDrawLayers();

    Popup* begin() { return m_popups; }
    Popup* end() { return m_popups + kPopupCount; }
    Popup& operator[](std::uint32_t n) { return m_popups[n < kPopupCount ? n : 0]; }
    DrawList getLayer(std::uint32_t layer) const { return layer < kLayerCount ? m_layers[layer] : nullptr; }

private:
    Popup m_popups[kPopupCount];
    DrawList m_layers[kLayerCount] = {};
};
