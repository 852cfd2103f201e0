#include "game/battle/hud/battle_hud_widgets.h"

#include <cstdio>

void UIBtlActionTitle::setTitle(const char* text) {
    std::snprintf(m_title, sizeof m_title, "%s", text != nullptr ? text : "");
}

void BattleMarkerMgr::buildMarkerSet() {
    clearMarkers(nullptr);
    built = 1;
}

void BattleMarkerMgr::clearMarkers(const BattleCharWork* character) {
    for (BattleCharWork*& marker : markers) {
        if (character == nullptr || marker == character) {
            marker = nullptr;
        }
    }
    for (std::uint8_t& shown : areaShown) {
        shown = 0;
    }
}

void BattleMarkerMgr::setMarker(std::uint32_t n, BattleCharWork* character) {
    if (n < kMarkers) {
        markers[n] = character;
    }
}

std::uint32_t BattleMarkerMgr::countMarkers() const {
    std::uint32_t count = 0;
    for (const BattleCharWork* marker : markers) {
        count += marker != nullptr ? 1 : 0;
    }
    return count;
}
