// The character stage's small services every character page uses: the
// selected character, the item and holder lists sliding in and out, and the
// model view the sticks turn, zoom and move (the character model, or the
// Lumicore board).
#include <algorithm>
#include <cmath>

#include "engine/core/vector_math.h"
#include "game/app/kx3_app.h"
#include "game/camp/camp_char_stage.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/camp/stick_dead_zone.h"
#include "game/ui/ui_3d.h"
#include "game/ui/ui_char_list.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_lumicore.h"
#include "game/ui/ui_wave.h"

namespace {

constexpr float kSlideTime = 0.2f;
constexpr std::int32_t kSlideCurve = 3;
constexpr float kListY = 180.0f;
constexpr float kListShownX = 1132.0f;
constexpr float kListHiddenX = 1612.0f;
constexpr float kListCentredX = 900.0f;
constexpr float kTurnSpeed = 150.0f;
constexpr float kPanSpeed = 1000.0f;
// Compared after the dead zone has been taken off, so it filters the tiny remainder and not the
// raw stick.
constexpr float kStickLength = 0.01f;
// Added to the zoom speed once per call, not per second; from rest the speed reaches kZoomMax
// after about 25 calls with a zoom button held.
constexpr float kZoomStep = 0.1f;
constexpr float kZoomMax = 2.5f;
constexpr float kDegrees = 0.017453292f;

// Actions of the model view.
constexpr std::uint32_t kActionZoomIn = 6;
constexpr std::uint32_t kActionZoomOut = 7;
constexpr std::uint32_t kActionPan = 9;
constexpr std::uint32_t kActionReset = 10;

// Each pair is {lowest, highest}, and clampTo needs it in that order. A pair of two equal numbers
// pins its value.
struct ViewLimits {
    float pitch[2];
    float yaw[2];
    float distance[2];
    float offsetX[2];
    float offsetY[2];
    bool zoom;
    bool pan;
};

// The sideways range is pinned to 0, so panning on the equip view moves the model up and down
// only.
constexpr ViewLimits kEquipLimits = {{-5.0f, 75.0f}, {-360.0f, 360.0f}, {1.25f, 4.0f},
                                     {0.0f, 0.0f},   {-0.3f, 0.5f},     true, true};
// applyModelView adds 500 to the sideways offset, so this range lets the costume model stand
// anywhere from x 0 to x 800.
constexpr ViewLimits kCostumeLimits = {{-5.0f, 75.0f}, {-360.0f, 360.0f}, {1.25f, 4.0f},
                                       {-500.0f, 300.0f}, {-0.3f, 0.5f}, true, true};
// The board only tilts. With zoom and pan off, the empty distance and offset ranges are not read.
constexpr ViewLimits kBoardLimits = {{-10.0f, 10.0f}, {-20.0f, 20.0f}, {0.0f, 0.0f},
                                     {0.0f, 0.0f},    {0.0f, 0.0f},    false, false};

float clampTo(float value, const float range[2]) { return std::clamp(value, range[0], range[1]); }

// Into [-180, 180).
float wrapDegrees(float degrees) {
    // fmod keeps the sign of its input, hence the correction below: -190 gives -10, then 350, and
    // ends as 170. 180 itself becomes -180.
    float wrapped = std::fmod(degrees + 180.0f, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    return wrapped - 180.0f;
}

// A stick past its dead zone, or false when what is left is too short.
bool stickMoved(const float stick[2], float out[2]) {
    // The dead zone works on each axis by itself. Both outputs are written even when the result is
    // false, so callers must test the result before using them.
    out[0] = applyStickDeadZone(stick[0]);
    out[1] = applyStickDeadZone(stick[1]);
    return std::sqrt(out[0] * out[0] + out[1] * out[1]) > kStickLength;
}

// Slides and fades one list, in or out. A centred list has the same shown and hidden x, so it
// fades in place. The selector is optional: if it isn't a character list, the list still slides.
void slideList(UIItem* list, UIItem* selector, bool in, bool centred) {
    if (list == nullptr) {
        return;
    }
    const float shown = centred ? kListCentredX : kListShownX;
    const float hidden = centred ? kListCentredX : kListHiddenX;
    list->show();
    // The jump with zero time puts the list at its starting end first, so the timed move after it
    // covers the whole way wherever an earlier slide had stopped. The two fades work the same way.
    list->moveTo(in ? hidden : shown, kListY, 0.0f, 0);
    list->moveTo(in ? shown : hidden, kListY, kSlideTime, kSlideCurve);
    list->fadeTo(in ? 0.0f : 1.0f, 0.0f, 0);
    list->fadeTo(in ? 1.0f : 0.0f, kSlideTime, kSlideCurve);
    if (auto* characters = dynamic_cast<UIItem_CharList*>(selector)) {
        // While a list is out the selector's arrows fade and its selected
        // row loses the highlight.
        for (UIItem* arrow : {static_cast<UIItem*>(characters->leftArrow), static_cast<UIItem*>(characters->rightArrow)}) {
            if (arrow != nullptr) {
                arrow->fadeTo(in ? 0.0f : 1.0f, kSlideTime, kSlideCurve);
            }
        }
        if (characters->cursorWidget != nullptr) {
            // The highlight goes at once when a list comes in, but takes the full slide time to
            // come back.
            characters->cursorWidget->fadeTo(in ? 0.0f : 1.0f, in ? 0.0f : kSlideTime, kSlideCurve);
        }
    }
}

}  // namespace

// Gives kNoCharacter both when the slot holds no character list and when the special entry is
// selected, so callers have one value to test.
std::uint16_t CampCharStage::selectedCharacter() const {
    const auto* characters = dynamic_cast<const UIItem_CharList*>(slot(kCharList));
    const std::uint16_t id = characters != nullptr ? characters->getSelectedId() : kNoCharacter;
    return id == kSpecialEntry ? kNoCharacter : id;
}

void CampCharStage::showItemList(bool centred) { slideList(slot(kItemList), slot(kCharList), true, centred); }
void CampCharStage::hideItemList(bool centred) { slideList(slot(kItemList), slot(kCharList), false, centred); }
void CampCharStage::showHolderList(bool centred) { slideList(slot(kHolderList), slot(kCharList), true, centred); }
void CampCharStage::hideHolderList(bool centred) { slideList(slot(kHolderList), slot(kCharList), false, centred); }

// Puts the stored view back to its starting values and stops the zoom build-up, so the next zoom
// starts slowly again.
void CampCharStage::resetModelView(std::int32_t kind) {
    m_viewZoomSpeed = 0.0f;
    if (kind == kLumicoreView) {
        m_viewPitch = -5.0f;
        m_viewYaw = 5.0f;
        m_viewDistance = 0.0f;
        m_viewOffsetX = 0.0f;
        m_viewOffsetY = 0.0f;
        applyLumicoreView(dynamic_cast<UIItem_Lumicore*>(slot(kBoardB)), 2, false, false);
        return;
    }
    m_viewPitch = 8.5f;
    m_viewYaw = 17.0f;
    m_viewDistance = kind == kCostumeView ? 1.65f : 2.0f;
    // Only the costume view is placed by this offset, so the other kinds leave the stored value as
    // it is.
    m_viewOffsetX = kind == kCostumeView ? 0.0f : m_viewOffsetX;
    m_viewOffsetY = 0.0f;
    applyModelView(dynamic_cast<UIItem_3DChar*>(slot(kModelB)), kind);
}

// Writes the stored view into the model widget with no easing. For a kind other than equip or
// costume the position stays, but the angles, zoom and height are still written.
void CampCharStage::applyModelView(UIItem_3DChar* item, std::int32_t kind) {
    if (item == nullptr) {
        return;
    }
    if (kind == kEquipView) {
        item->moveTo(600.0f, 0.0f, 0.0f, 0);
    } else if (kind == kCostumeView) {
        item->moveTo(m_viewOffsetX + 500.0f, 0.0f, 0.0f, 0);
    }
    item->angleA = m_viewPitch;
    item->angleB = m_viewYaw;
    item->zoom = m_viewDistance;
    item->heightOffset = m_viewOffsetY;
}

// Works for modes 0 and 1 alone; another mode or a board without a holder changes nothing. With
// set false just the angles are written, and the distance and look-at point stay.
void CampCharStage::applyLumicoreView(UIItem_Lumicore* board, std::int32_t mode, bool set, bool animate) {
    if ((mode != 0 && mode != 1) || board == nullptr || board->holder == nullptr) {
        return;
    }
    UIItem_3D& holder = *board->holder;
    if (set) {
        const float time = animate ? 0.25f : 0.0f;
        const std::int32_t curve = animate ? 3 : 0;
        holder.viewDistance.set(mode == 0 ? 4.0f : 3.0f, time, curve);
        holder.lookAt.set(Zizuz::Math::Vector3(0.0f, mode == 0 ? -0.005f : -0.17f, 0.0f), time, curve);
    }
    const Zizuz::Math::Vector3 turn(m_viewPitch * kDegrees, m_viewYaw * kDegrees, 0.0f);
    // The angles land at once, keeping the curve kind they already had.
    holder.viewAngles.set(turn, 0.0f, holder.viewAngles.kind);
}

// Advances the view by one frame and returns true if it was reset or a stored view value changed.
// The zoom speed alone doesn't count as a change.
bool CampCharStage::stepModelView(const ViewInput& input, float dt, std::int32_t kind) {
    if (kind != kEquipView && kind != kCostumeView && kind != kLumicoreView) {
        return false;
    }
    if (input.reset && (m_ownerCamp == nullptr || m_ownerCamp->m_uiBusy == 0)) {
        resetModelView(kind);
        return true;
    }
    const ViewLimits& limits =
        kind == kEquipView ? kEquipLimits : kind == kCostumeView ? kCostumeLimits : kBoardLimits;
    // Compared exactly with the values after the input. A stick pushed against a limit therefore
    // gives false, and the model isn't written again.
    const float before[5] = {m_viewPitch, m_viewYaw, m_viewDistance, m_viewOffsetX, m_viewOffsetY};
    float stick[2];
    if (stickMoved(input.rightStick, stick)) {
        m_viewPitch = clampTo(m_viewPitch + stick[1] * dt * kTurnSpeed, limits.pitch);
        // The stored yaw is wrapped every step, so the 360 degree limits leave the equip and
        // costume models free to spin: 179 plus 2 is 181, stored as -179. The board's limit of 20
        // does stop it.
        m_viewYaw = wrapDegrees(clampTo(m_viewYaw - stick[0] * dt * kTurnSpeed, limits.yaw));
    }
    if (limits.zoom) {
        // Zooming in wins when both are held.
        if (input.zoomIn || input.zoomOut) {
            // The longer a button is held, the faster the zoom, up to 2.5 units a second. Letting
            // go drops the speed to 0, while switching straight from in to out keeps it.
            m_viewZoomSpeed = std::min(m_viewZoomSpeed + kZoomStep, kZoomMax);
            m_viewDistance += (input.zoomIn ? 1.0f : -1.0f) * m_viewZoomSpeed * dt;
        } else {
            m_viewZoomSpeed = 0.0f;
        }
        m_viewDistance = clampTo(m_viewDistance, limits.distance);
    }
    // limits.pan has to stay in this test: the board's distance range is empty, and the pace below
    // would divide zero by zero.
    if (limits.pan && input.pan && stickMoved(input.leftStick, stick)) {
        m_viewOffsetX = clampTo(m_viewOffsetX + stick[0] * dt * kPanSpeed, limits.offsetX);
        // Farther away the model moves up and down faster, twice as fast at
        // the farthest.
        const float pace = (m_viewDistance - limits.distance[0]) / (limits.distance[1] - limits.distance[0]) + 1.0f;
        // At distance 1.25 the pace is 1, at 2.0 it is about 1.27 and at 4.0 it is 2. The distance
        // was clamped just above, so the pace stays within 1 to 2.
        m_viewOffsetY = clampTo(m_viewOffsetY - pace * stick[1] * dt, limits.offsetY);
    }
    const float after[5] = {m_viewPitch, m_viewYaw, m_viewDistance, m_viewOffsetX, m_viewOffsetY};
    if (std::equal(before, before + 5, after)) {
        return false;
    }
    if (kind == kLumicoreView) {
        if (auto* board = dynamic_cast<UIItem_Lumicore*>(slot(kBoardB)); board != nullptr && board->holder != nullptr) {
            board->holder->viewAngles.set(
                Zizuz::Math::Vector3(m_viewPitch * kDegrees, m_viewYaw * kDegrees, 0.0f), 0.0f, 0);
        }
    } else {
        applyModelView(dynamic_cast<UIItem_3DChar*>(slot(kModelB)), kind);
    }
    return true;
}

// Gathers this frame's pad state into a ViewInput and leaves all the view rules to stepModelView.
// Without an app it reports no change.
bool CampCharStage::updateModelView(float dt, std::int32_t kind) {
    KX3App* app = CampMenuFlow::app();
    if (app == nullptr) {
        return false;
    }
    ViewInput input;
    Zizuz::Math::Vector3 stick;
    bool fromStick = false;
    (void)app->getStickVector(stick, 1, false, 0, &fromStick);
    // Both reads go through the same stick vector, so the right stick must be copied out before
    // the left one is fetched.
    input.rightStick[0] = stick.getX();
    input.rightStick[1] = stick.getY();
    (void)app->getStickVector(stick, 0, false, 0, &fromStick);
    input.leftStick[0] = stick.getX();
    input.leftStick[1] = stick.getY();
    input.zoomIn = app->isPadAction(kActionZoomIn, 0, false);
    input.zoomOut = app->isPadAction(kActionZoomOut, 0, false);
    input.pan = app->isPadAction(kActionPan, 0, false);
    // A busy menu leaves the reset press for later.
    const bool busy = m_ownerCamp != nullptr && m_ownerCamp->m_uiBusy != 0;
    input.reset = !busy && app->isPadAction(kActionReset, 1, false);
    return stepModelView(input, dt, kind);
}
