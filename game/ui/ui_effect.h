// The effect widget: plays an effect registered under an id at the widget's
// place (through the 3D placement it draws with, when it has one) and keeps
// the play there while it runs.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class EffectPlayWork;
class KX3EffectData;

class UIItem_Effect : public UIItem {
public:
    UIItem_Effect() = default;
    // Its play ends with it.
    ~UIItem_Effect() override;

    static UIItem_Effect* create(UIItem* parent);

    // Ends the play there is and starts the effect of the id; false when the
    // id names no loaded effect or no play work is free.
    bool playById(std::uint32_t id);
    bool isPlaying() const;
    void stop();
    bool update(float dt) override;

    // The widget's own effect file (its textures and models loaded with it),
    // held until the widget goes; false when it cannot be read, and the
    // widget stays empty.
    bool loadFile(const char* name);
    KX3EffectData* getFile() const { return m_file; }
    // Plays the widget's own file in screen space at the pixel, where it
    // stays; nothing without a file.
    bool playInScreen(float x, float y);
    // Moves the running play on by the seconds at once.
    void advance(float seconds);

    EffectPlayWork* getPlay() const { return m_play; }
    // The widget's world point and scale as the play takes them.
    Vector3 getEffectPosition() const;
    Vector3 getEffectScale() const;

private:
    EffectPlayWork* m_play = nullptr;
    KX3EffectData* m_file = nullptr;
    // A screen-space play keeps its pixel rather than following the widget.
    bool m_inScreen = false;
};
