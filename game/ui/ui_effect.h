// The effect widget: plays an effect registered under an id at the widget's
// place (through the 3D placement it draws with, when it has one) and keeps
// the play there while it runs.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class EffectPlayWork;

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

    EffectPlayWork* getPlay() const { return m_play; }
    // The widget's world point and scale as the play takes them.
    Vector3 getEffectPosition() const;
    Vector3 getEffectScale() const;

private:
    EffectPlayWork* m_play = nullptr;
};
