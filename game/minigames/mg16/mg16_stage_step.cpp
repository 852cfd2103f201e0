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
#include "game/ui/ui_effect.h"


std::int32_t MG16::updateAssistSlot(Mg16::UIMgr* hud, std::uint32_t slot, float dt, Mg16::PlayState& play) {
    if (hud == nullptr || slot >= Mg16::kAssistSlots || hud->assistSlots[slot] == nullptr) {
        return 0;
    }
    Mg16::UIItem_assistGuage& gauge = *hud->assistSlots[slot];
    if (!(hud->assistTime > 0.0f)) {
        gauge.otherActive = gauge.selfActive = false;
        if (slot < 2) {
            (void)gauge.setValue(gauge.charge + dt, 0.1f);
        }
        return 1;
    }
    if (static_cast<std::int32_t>(slot) != hud->runningAssistSlot) {
        gauge.otherActive = true;
        return 0;
    }
    gauge.selfActive = true;
    if (hud->assistStartTime > 0.0f) {
        const bool first = hud->assistStartTime == 0.85f;
        hud->assistStartTime -= dt;
        if (hud->assistStartTime <= 0.0f) {
            hud->useSlideY.set(0.0f, 0.0f, 0);
            hud->useSlideY.set(-0.5f, 0.3f, 2);
            hud->assistStartTime = 0.0f;
            return 4;
        }
        if (!first) {
            return 3;
        }
        Mg16::playSound(15900);
        if (hud->assistEffectB != nullptr) {
            hud->assistEffectB->playById(2340, -1, "chara1", 0);
            hud->assistEffectB->show();
        }
        if (hud->assistStartEffect != nullptr) {
            hud->assistStartEffect->playScreen(-1, nullptr, 0);
            hud->assistStartEffect->show();
        }
        if (hud->assistEndEffect != nullptr) {
            hud->assistEndEffect->hide();
        }
        return 2;
    }
    hud->assistTime -= dt;
    if (hud->assistUse != nullptr) {
        hud->assistUse->setValue(hud->assistTime, 0.0f);
    }
    if (hud->assistTime <= 0.8f && !hud->endEffectShown) {
        hud->endEffectShown = true;
        if (hud->assistEndEffect != nullptr) {
            hud->assistEndEffect->playScreen(-1, nullptr, 0);
            hud->assistEndEffect->show();
        }
    }
    if (hud->assistTime > 0.0f) {
        return 5;
    }
    hud->resetAssistSlots(play, static_cast<std::int32_t>(slot));
    // The used assist walks to the back; the queue moves up into the freed
    // ready slot.
    if (slot < 2) {
        std::uint32_t from = slot;
        for (std::uint32_t to = 2; to < Mg16::kAssistSlots && static_cast<std::int32_t>(to) < play.assistCount; ++to) {
            if (hud->assistSlots[from] != nullptr && hud->assistSlots[to] != nullptr) {
                hud->assistSlots[from]->swapWith(*hud->assistSlots[to]);
            }
            std::swap(play.assistSlot[from], play.assistSlot[to]);
            from = to;
        }
    }
    Mg16::playSound(35743);
    return 6;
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
