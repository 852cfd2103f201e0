// The target lines of giant-robot battles: for each of the first three
// enemies (a group) up to three textured lines from its centre to the
// centres of the characters its next action strikes. A group fades in while
// its lines grow towards their targets, stays for its hold time and fades
// out. Item 4 of the "Battle" UI script; outside giant-robot battles it does
// nothing.
#pragma once

#include <cstdint>

#include "framework/core/lerped_value.h"
#include "game/ui/ui_item.h"

class BattleCharWork;
class BattleLineStrip;
class BattleProc;
class UIScript;

class VardanTargetLineMgr : public UIItem {
public:
    static constexpr std::uint32_t kGroups = 3;
    static constexpr std::uint32_t kLinesPerGroup = 3;
    static constexpr std::int32_t kLineImage = 13;

    struct TargetLine {
        BattleCharWork* target = nullptr;
        BattleCharWork* source = nullptr;
        BattleLineStrip* lowerStrip = nullptr;
        BattleLineStrip* upperStrip = nullptr;
        std::uint8_t group = 0;
        float alpha = 0.0f;
        float length = 0.0f;
    };

    // The strips take the UI script's image slot 13 (null: untextured).
    VardanTargetLineMgr(BattleProc* battle, const UIScript* ui);
    ~VardanTargetLineMgr() override;

    void resetTargetLines();
    void showTargets(float fade, BattleCharWork* source, float hold);
    void setGroupVisible(bool on, const BattleCharWork* source, float hold);
    void retargetOnTakeIn(BattleCharWork* character);
    void substituteInLines(BattleCharWork* from, BattleCharWork* to);
    void drawTargetLines();
    bool update(float dt) override;
    // Draws nothing; whether the battle is a giant-robot battle.
    bool renderActive() const;
    void render() override {}

    // The groups' sources in group order (null for a group without one).
    struct Sources {
        BattleCharWork* items[kGroups] = {};
        BattleCharWork* const* begin() const { return items; }
        BattleCharWork* const* end() const { return items + kGroups; }
    };
    Sources lineSources() const;

    TargetLine lines[kGroups * kLinesPerGroup];
    LerpedValue<float> showFade[kGroups];
    LerpedValue<float> visibility[kGroups];
    LerpedValue<float> growth[kGroups];
    float holdTime[kGroups] = {};

private:
    void buildLine(TargetLine& line, std::uint8_t group, const UIScript* ui);
    void updateLine(TargetLine& line, float dt);
    bool inVardanBattle() const;

    BattleProc* m_battle = nullptr;
};
