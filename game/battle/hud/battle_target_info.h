// The target information window as the controller uses it: it shows one
// analysed character at a time for its display time and answers whether it
// still shows. Its panels, pages and the character view come with the
// battle's information windows.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class BattleCharWork;

class BattleTargetInfo : public Zizuz::PMemoryBase {
public:
    static constexpr float kShowTime = 1.5f;

    // True while the character is shown; a request for another character
    // while one shows is kept for later (false). The request that finds the
    // character's showing over answers false once and clears it.
    bool show(BattleCharWork* character);
    bool isShowing() const { return shown != nullptr; }
    void update(float dt);
    void close() {
        shown = nullptr;
        done = nullptr;
        timer = 0.0f;
    }

    // The window's pages as the command phase reads them: 0 closed, 1 the
    // summary, 2 the detail page, 3 busy.
    static constexpr std::int32_t kSummary = 1;
    static constexpr std::int32_t kDetail = 2;
    static constexpr std::int32_t kBusy = 3;
    void openDetail(BattleCharWork* character) {
        detailChar = character;
        state = kDetail;
    }
    void closeDetail();
    void closeSummary() {
        if (state == kSummary) {
            state = 0;
        }
    }
    BattleCharWork* shown = nullptr;
    BattleCharWork* done = nullptr;
    float timer = 0.0f;
    std::int32_t state = 0;
    // The summary chooses a group of enemies (giant-robot battles).
    std::uint8_t groupSelection = 0;
    BattleCharWork* detailChar = nullptr;

    // The aim's panel: the character the player aims at (with the element
    // of an action that shows it), open or closed, and the multi flag of a
    // giant-robot aim at several units.
    void showPanel(BattleCharWork* character, std::int32_t element) {
        panelChar = character;
        panelElement = element;
    }
    void clearPanel() {
        panelChar = nullptr;
        panelElement = -1;
        panelOpen = 0;
    }
    void openPanel() { panelOpen = 1; }
    bool isPanelShowing() const { return panelChar != nullptr && panelOpen != 0; }
    BattleCharWork* panelChar = nullptr;
    std::int32_t panelElement = -1;
    std::uint8_t panelOpen = 0;
    std::uint8_t multi = 0;
};
