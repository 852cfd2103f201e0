// The delay indicator of the AT bar: two arrows linking a character's main
// icon to its second icon and a plate with the second icon's order key.
// One per character on the bar, one more for the pending icon. Not a
// widget: the bar updates and draws its parts.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"

class BattleAtManager;
class BattleCharWork;
class UIBtlAtIcon;
class UIBtlNum;
class UIItem_Sprite;
class UIItem_WaveSprite;

class AtDelayIndicator : public Zizuz::PMemoryBase {
public:
    static constexpr std::int32_t kArrowARow = 10056;
    static constexpr std::int32_t kArrowBRow = 10057;
    static constexpr std::int32_t kShiftRow = 10063;
    static constexpr std::int32_t kPlateRow = 10064;
    static constexpr std::int32_t kNumberOffsetRow = 10065;
    static constexpr std::int32_t kNumberStyleRow = 10331;

    AtDelayIndicator(BattleAtManager* bar, BattleCharWork* actor, UIBtlAtIcon* mainIcon, UIBtlAtIcon* secondIcon);
    virtual ~AtDelayIndicator();
    AtDelayIndicator(const AtDelayIndicator&) = delete;
    AtDelayIndicator& operator=(const AtDelayIndicator&) = delete;

    void update(float dt);
    // The update's two halves: which icon is the main one now (after a
    // settle), then its own parts, which follow the icons' positions of the
    // frame.
    void readIcons();
    void updateParts(float dt);
    // The plate, the number, arrow A, arrow B.
    void render();
    // Whether an arrow or the plate shows (target alpha above 0).
    bool isShowing() const;

    UIItem_WaveSprite* arrowA = nullptr;
    UIItem_WaveSprite* arrowB = nullptr;
    UIItem_Sprite* plate = nullptr;
    UIBtlNum* number = nullptr;
    BattleCharWork* actor = nullptr;
    UIBtlAtIcon* mainIcon = nullptr;
    UIBtlAtIcon* secondIcon = nullptr;
    float arrowShift = 0.0f;

private:
    bool mayShow() const;
    BattleAtManager* m_bar;
    // The key the number shows (-1: none yet).
    std::int32_t m_shownKey = -1;
    // Where arrows A and B stand, and whether each one's fade may still
    // run: the arrows are records drawn from these.
    Zizuz::Math::Vector2 m_arrowAt[2] = {Zizuz::Math::Vector2(0.0f, 0.0f), Zizuz::Math::Vector2(0.0f, 0.0f)};
    // The target alpha of arrow A, arrow B, the plate and the number, and
    // whether each one's fade may still run.
    float m_target[4] = {};
    bool m_easing[4] = {};
    // The arrows' wave time: they wave in step, out of sight too.
    float m_waveTime = 0.0f;
    float m_wavePeriod = 0.0f;
    bool m_wavePingPong = true;
    // The world state the plate last handed to its quad (0: none yet).
    std::uint64_t m_plateStamp = 0;
    // Fades part n towards the alpha unless it is already headed there.
    void fadePart(std::uint32_t n, float alpha);
    // Where the icons stand for the parts that show, and whether the
    // second icon does.
    void followIcons(bool hidden);
    bool m_secondShown = false;
    Zizuz::Math::Vector2 m_mainAt = Zizuz::Math::Vector2(0.0f, 0.0f);
    Zizuz::Math::Vector2 m_secondAt = Zizuz::Math::Vector2(0.0f, 0.0f);
};
