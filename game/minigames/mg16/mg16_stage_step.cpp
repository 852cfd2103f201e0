// What the step asks each frame of the course, the formations, the assists
// and the combat, as far as the stage flow and the script commands need
// it: the gate drawing near, the formation timeline running out, the shot
// pool's lifetimes, delays and fades, the defeated leaving the stage with
// their score, the damage numbers in their drawing order, and the stage's
// character light.
#include <algorithm>
#include <cmath>

#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/minigames/mg16/mg16_chr.h"
#include "game/minigames/mg16/mg16_data_table.h"
#include "game/minigames/mg16/mg16_game.h"
#include "game/minigames/mg16/mg16_world.h"


std::int32_t MG16::updateAssistSlot(Mg16::UIMgr* hud, std::uint32_t slot, float dt, Mg16::PlayState&) {
    // A slot charges towards its full value; starting and ending an assist
    // come with the player's controls.
    if (hud == nullptr || slot >= Mg16::kAssistSlots) {
        return 0;
    }
    Mg16::UIItem_assistGuage& gauge = hud->assistSlots[slot];
    if (gauge.row != nullptr) {
        gauge.charge = std::min(gauge.maxCharge, gauge.charge + dt);
    }
    return 0;
}

std::int32_t MG16::comparePopups(const Mg16::Popup* a, const Mg16::Popup* b) {
    if (a == nullptr || b == nullptr || a->sortKey == b->sortKey) {
        return 0;
    }
    return a->sortKey < b->sortKey ? -1 : 1;
}

void MG16::sortPopups() {
    for (std::uint32_t n = 0; n < kPopupCount && popups != nullptr; ++n) {
        popupOrder[n] = &popups[n];
    }
    if (popups != nullptr) {
        std::sort(popupOrder, popupOrder + kPopupCount,
                  [](const Mg16::Popup* a, const Mg16::Popup* b) { return comparePopups(a, b) < 0; });
    }
}

void MG16::setChrLightRotation() {
    FieldMap* field = Mg16::currentField();
    if (field == nullptr) {
        return;
    }
    MapColorSet& set = field->getEnvironment().activeColorSet;
    const float degrees[3] = {-80.0f, set.lightRotation[1], set.lightRotation[2]};
    set.setChrLightRotation(degrees);
    KX3App* app = getApp();
    const float* d = field->getMainLight().direction;
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (app != nullptr && length > 0.0f) {
        for (int i = 0; i < 3; ++i) {
            app->m_lightDirection[i] = d[i] / length;
        }
    }
}
