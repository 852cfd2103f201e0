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

void MG16::updateCourse(float dt, Mg16::PlayState&, bool active) {
    if (!active) {
        return;
    }
    course.distance += dt * course.speedScale;
    if (course.gateArmed) {
        course.gateParameter = std::max(0.0f, course.gateParameter - dt * course.speedScale);
    }
}

void MG16::updateAppearance(float dt) {
    if (!course.timelineOn) {
        return;
    }
    course.timelineTime += dt;
    // The timeline ends a second after its last line has entered.
    const std::int32_t group = 2 * course.stage - 2 + (course.runningGroup % 2 + 2) % 2;
    float last = 0.0f;
    if (dataTable != nullptr && group >= 0 && group < static_cast<std::int32_t>(Mg16::DataTable::kFormationGroups)) {
        for (const MG16Arrange* line : dataTable->formationGroups[group]) {
            last = std::max(last, static_cast<float>(line->interval));
        }
    }
    if (course.timelineTime > last + 1.0f) {
        course.timelineOn = false;
    }
}

void MG16::readSpecialSticks() {
    specialSticks[0] = specialSticks[1] = 0.0f;
    if (KX3App* app = getApp()) {
        Zizuz::Math::Vector3 v(0.0f, 0.0f, 0.0f);
        bool fromStick = false;
        (void)app->getStickVector(v, 1, false, 0, &fromStick);
        specialSticks[0] = v.getX();
        specialSticks[1] = v.getY();
    }
}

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

bool MG16::comparePopups(const Mg16::Popup* a, const Mg16::Popup* b) { return a->sortKey < b->sortKey; }

void MG16::sortPopups() {
    for (std::uint32_t n = 0; n < kPopupCount && popups != nullptr; ++n) {
        popupOrder[n] = &popups[n];
    }
    if (popups != nullptr) {
        std::sort(popupOrder, popupOrder + kPopupCount, &MG16::comparePopups);
    }
}

void MG16::setChrLightRotation() {
    FieldMap* field = Mg16::currentField();
    if (field == nullptr) {
        return;
    }
    MapColorSet& set = field->getEnvironment().activeColorSet;
    set.chrLightRotation[0] = -80.0f;
    set.chrLightRotation[1] = set.lightRotation[1];
    set.chrLightRotation[2] = set.lightRotation[2];
    KX3App* app = getApp();
    const float* d = field->getMainLight().direction;
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (app != nullptr && length > 0.0f) {
        for (int i = 0; i < 3; ++i) {
            app->m_lightDirection[i] = d[i] / length;
        }
    }
}
