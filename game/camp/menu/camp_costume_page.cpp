// The costume page's slot list on the character stage: the model shown
// large, turned, zoomed and moved with a view kept per character, the
// costume slot cursor, the character switch, and the refusal of a locked
// slot.
#include <cmath>
#include <cstring>


#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/camp/camp_char_stage.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/camp/menu/camp_stage_pages.h"
#include "game/field/char_work.h"
#include "game/ui/ui_3d.h"

namespace {

constexpr std::uint32_t kActionResetView = 11;
// Costume rows follow the equipment rows in the slot numbering, so cursor row 0 means slot 5 and
// row 2 means slot 7.
constexpr std::uint32_t kFirstCostumeSlot = 5;

}  // namespace

// Asks the app for a pad action, but holds back masked buttons while the camp menu is busy.
// Actions that are not masked still get through then, and without a camp owner the busy test does
// not apply at all.
bool CampCharStage::checkInput(std::uint32_t action, std::uint32_t mode) {
    KX3App* owner = CampMenuFlow::app();
    if (owner == nullptr) {
        return false;
    }
    if (m_ownerCamp != nullptr && m_ownerCamp->m_uiBusy != 0 &&
        CampMenuFlow::isMaskedButton(static_cast<std::int32_t>(action))) {
        return false;
    }
    return owner->isPadAction(action, mode, true);
}

CampCharStage::CharView CampCharStage::storedView(std::uint16_t id) const {
    // Only the 64 characters have a record: the empty selector and the
    // shop's special entry take the defaults, as does a record the saved
    // game left unusable.
    if (id >= kCharacters) {
        return CharView();
    }
    // Bound by reference, so the checks below read the stored record itself and nothing is
    // corrected in place; callers receive a copy.
    const CharView& view = m_charViews[id];
    // A record the game never stored (all bytes 0) gives the defaults.
    static constexpr CharView kNeverStored{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, {0, 0}};
    // Compared as bytes, so a record counts as never stored only when all 32 are zero. A view with
    // a single non-zero field is taken as real.
    if (std::memcmp(&view, &kNeverStored, sizeof view) == 0) {
        return CharView();
    }
    const float values[5] = {view.pitch, view.yaw, view.distance, view.offsetX, view.offsetY};
    // One infinite or not-a-number value discards the whole record, as it would spread into the
    // model view's calculations.
    for (const float value : values) {
        if (!std::isfinite(value)) {
            Zizuz::logPrintf(1, "CampCharStage: the costume view of character %d is unusable; its defaults stand\n",
                             static_cast<int>(id));
            return CharView();
        }
    }
    // A pose outside 0 to 3 costs only the pose: a record with pose 7 keeps its angles, distance
    // and offsets and comes back with pose 0.
    if (view.pose < 0 || view.pose > 3) {
        CharView fixed = view;
        fixed.pose = 0;
        return fixed;
    }
    return view;
}

// The two functions below copy the records as raw bytes, so a change of size would shift each
// character's data after the first.
static_assert(sizeof(CampCharStage::CharView) == 32, "a view record is 32 bytes of the game data");

// No value is checked while loading; storedView does that whenever a record is read. The data must
// cover the full array.
void CampCharStage::loadCharViews(const std::uint8_t* data) {
    if (data != nullptr) {
        std::memcpy(m_charViews, data, sizeof m_charViews);
    }
}

void CampCharStage::storeCharViews(std::uint8_t* data) const {
    if (data != nullptr) {
        std::memcpy(data, m_charViews, sizeof m_charViews);
    }
}

void CampCharStage::switchCostumeCharacter(std::int32_t slideKind) {
    const std::uint16_t id = selectedCharacter();
    // Remembered for the end of the function: a queued rebuild means that the right widget's model
    // is about to be replaced.
    const bool pending = id != kNoCharacter && queueModelRebuild(id);
    if (auto* left = dynamic_cast<UIItem_3DChar*>(slot(kModelA))) {
        applyModelView(left, kCostumeView);
    }
    // The old id is read before it is overwritten below, because the left column needs it to show
    // the character that is leaving.
    const std::int16_t shown = m_shownCharRef != nullptr ? *m_shownCharRef : -1;
    if (static_cast<std::int16_t>(id) != shown) {
        showCostumeColumns(static_cast<std::uint16_t>(shown), id);
        for (std::uint32_t c = 0; c < 2; ++c) {
            // For each column the stage's own status widget and the camp menu's panel 109 or 110
            // are hidden and faded out at once. A stage without a camp owner has only the first of
            // the two.
            UIItem* panels[2] = {slot(kStatusA + c), m_ownerCamp != nullptr ? m_ownerCamp->m_uiPanels[109 + c] : nullptr};
            for (UIItem* panel : panels) {
                if (panel != nullptr) {
                    panel->hide();
                    panel->fadeTo(0.0f, 0.0f, 0);
                }
            }
        }
    }
    if (m_shownCharRef != nullptr) {
        *m_shownCharRef = static_cast<std::int16_t>(id);
    }
    slideCostumeColumns(slideKind);
    const CharView view = storedView(id);
    m_viewPitch = view.pitch;
    m_viewYaw = view.yaw;
    m_viewDistance = view.distance;
    m_viewOffsetX = view.offsetX;
    m_viewOffsetY = view.offsetY;
    m_costumePose = view.pose;
    // With a rebuild queued the hook is left out here, as it would play on the outgoing model.
    if (!pending) {
        auto* right = dynamic_cast<UIItem_3DChar*>(slot(kModelB));
        if (right != nullptr && right->character != nullptr) {
            playCostumeHook(right->character, m_costumePose);
        }
    }
}

// Returns -1 when the player leaves the page and 0 otherwise. The current state picks one handler
// per frame, and the tests below it are ordered, so confirm wins over cancel and both win over a
// character switch.
std::int16_t CampCharStage::updateCostumePage(float dt) {
    const bool busy = m_ownerCamp != nullptr && m_ownerCamp->m_uiBusy != 0;
    const std::uint16_t id = selectedCharacter();
    // The id is checked because the selection can be empty, which has no record to write to.
    if (updateModelView(dt, kCostumeView) && id < kCharacters) {
        // The view the player leaves a character in is the one it comes
        // back with.
        CharView& view = m_charViews[id];
        view.pitch = m_viewPitch;
        view.yaw = m_viewYaw;
        view.distance = m_viewDistance;
        view.offsetX = m_viewOffsetX;
        view.offsetY = m_viewOffsetY;
        view.pose = m_costumePose;
    }
    auto* right = dynamic_cast<UIItem_3DChar*>(slot(kModelB));
    // While a list or the take-over is still active the function returns early, so the pending
    // models are not advanced from here. Once it reports 0, control falls through to that update.
    if (m_stageState == 1) {
        if (updateSlotItemList(true) != 0) {
            return 0;
        }
    } else if (m_stageState == 2) {
        if (updateHolderList(true) != 0) {
            return 0;
        }
    } else if (m_stageState == 3) {
        if (updateTakeOver(true) != 0) {
            return 0;
        }
    } else if (CampMenuFlow::confirmPressed(busy)) {
        if (!CampStagePages::refuseLockedSlot(id, kFirstCostumeSlot + static_cast<std::uint32_t>(m_slotCursor))) {
            openSlotItemList(true);
        }
    } else if (CampMenuFlow::cancelPressed(busy)) {
        CampMenuFlow::playSe(CampMenuFlow::kSeCancel);
        // Only leaving the page keeps the views in the game data.
        if (KX3App* app = CampMenuFlow::app(); app != nullptr && app->getSaveAreas() != nullptr) {
            storeCharViews(app->getSaveAreas()->characterBlockRest + KX3App::SaveAreas::kCostumeViewOffset);
        }
        return -1;
    } else if (const std::int32_t slide = CampStagePages::characterSwitch(*this); slide >= 0) {
        switchCostumeCharacter(slide);
    } else if (checkInput(kActionResetView, 1)) {
        // The zoom speed is cleared with the rest, so a zoom still running does not carry on from
        // the reset view.
        m_viewZoomSpeed = 0.0f;
        m_viewPitch = 8.5f;
        m_viewYaw = 17.0f;
        m_viewDistance = 1.65f;
        m_viewOffsetX = 0.0f;
        m_viewOffsetY = 0.0f;
        applyModelView(right, kCostumeView);
    } else if (CampStagePages::moveSlotCursor(*this)) {
        placeCursorOnCostumeSlot(m_slotCursor, CampStagePages::kCursorTime, 2);
    } else {
        applyModelView(right, kCostumeView);
    }
    // Not reached on the frame the page is left, nor while one of the three sub-states is still
    // running.
    updatePendingModels(kCostumeView);
    return 0;
}
