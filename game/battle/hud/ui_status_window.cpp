/*
 * Shows one character's status in one of two forms. The battle form works through child sprites
 * and renderBattle, while the plain form draws a plate, face and three bars directly from the
 * meters. setCharacter fills the meters and claims a face slot from a table shared by all windows,
 * and releaseFace gives it back. flashMeter starts timers that update counts down and render turns
 * into brighter colours.
 */
#include "game/battle/hud/ui_status_window.h"

#include <algorithm>

#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/hud/ui_btl_status_meter.h"
#include "game/battle/hud/ui_btl_status_weapon_attribute.h"
#include "game/battle/hud/ui_sbreak_button.h"
#include "game/camp/chr_face.h"
#include "game/camp/field_menus.h"
#include "game/draw/sprite_renderer.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_wave.h"

namespace {

constexpr std::int32_t kFaceSlots = UIStatusWindow::kLastFaceSlot - UIStatusWindow::kFirstFaceSlot + 1;
// The windows holding each face slot (null: free); a window gives its slot
// back when it lets its face go.
const UIStatusWindow* g_faceHolders[kFaceSlots] = {};

// Takes the lowest free slot and returns its public number, or -1 when all are held.
std::int32_t claimFaceSlot(const UIStatusWindow* window) {
    for (std::int32_t n = 0; n < kFaceSlots; ++n) {
        if (g_faceHolders[n] == nullptr) {
            g_faceHolders[n] = window;
            return UIStatusWindow::kFirstFaceSlot + n;
        }
    }
    return -1;
}

// The meters' colours: HP green, EP blue, CP orange.
constexpr float kMeterColours[3][3] = {{0.35f, 0.85f, 0.35f}, {0.35f, 0.6f, 1.0f}, {1.0f, 0.65f, 0.2f}};
constexpr std::uint32_t kWhiteImage = 0;
constexpr std::uint32_t kFaceLayout = 2;

}  // namespace

UIStatusWindow::~UIStatusWindow() {
    // Faces are let go first, because the shared table holds plain pointers to windows and would
    // otherwise keep one to a deleted window.
    releaseBattleFace();
    releaseFace();
    for (UIItem* item : {static_cast<UIItem*>(weaponAttributes), static_cast<UIItem*>(reserveHpMeter), static_cast<UIItem*>(cpMeter),
                         static_cast<UIItem*>(epMeter), static_cast<UIItem*>(hpMeter),
                         static_cast<UIItem*>(sBreakButton), static_cast<UIItem*>(faceSprite),
                         static_cast<UIItem*>(marker), static_cast<UIItem*>(turnCursor),
                         static_cast<UIItem*>(reserveFrame),
                         static_cast<UIItem*>(cpSocket), static_cast<UIItem*>(frontFrame)}) {
        delete item;
    }
}

void UIStatusWindow::releaseFace() {
    // The holder is compared because the table can be cleared from outside and the slot claimed by
    // another window since; that window must not lose it.
    if (faceSlot >= kFirstFaceSlot && faceSlot <= kLastFaceSlot && g_faceHolders[faceSlot - kFirstFaceSlot] == this) {
        g_faceHolders[faceSlot - kFirstFaceSlot] = nullptr;
    }
    faceSlot = -1;
    face = nullptr;
}

// Only the table is emptied. The windows keep their slot number and face until they release them,
// which the holder check in releaseFace allows for.
void releaseAllStatusFaces() {
    for (const UIStatusWindow*& holder : g_faceHolders) {
        holder = nullptr;
    }
}

bool isStatusFaceSlotHeld(std::int32_t slot) {
    return slot >= UIStatusWindow::kFirstFaceSlot && slot <= UIStatusWindow::kLastFaceSlot &&
           g_faceHolders[slot - UIStatusWindow::kFirstFaceSlot] != nullptr;
}

void UIStatusWindow::setCharacter(std::uint16_t id) {
    characterId = id;
    if (id == kNoCharacter) {
        for (Meter& meter : meters) {
            meter = Meter();
        }
        return;
    }
    refreshMeters();
    // Released before claiming, so a window that changes its character can reuse its own slot even
    // when all the others are taken.
    releaseFace();
    // The slot is claimed even when the picture is missing: the window then
    // draws its meters alone.
    faceSlot = claimFaceSlot(this);
    // Without a slot no picture is looked up, and render then leaves the face out.
    face = faceSlot >= 0 ? ChrFaces::findOrLoad(static_cast<std::int16_t>(id)) : nullptr;
}

void UIStatusWindow::refreshMeters() {
    KX3App* app = getApp();
    const KX3App::CharacterStatus* status =
        app != nullptr && characterId != kNoCharacter ? app->getCharacterStatus(characterId) : nullptr;
    // When no status is found the meters keep their last values.
    if (status == nullptr) {
        return;
    }
    meters[kMeterHp].value = status->hp;
    meters[kMeterHp].max = status->maxHp;
    meters[kMeterEp].value = status->ep;
    meters[kMeterEp].max = status->maxEp;
    meters[kMeterCp].value = status->cp;
    meters[kMeterCp].max = status->maxCp;
}

void UIStatusWindow::flashMeter(std::int32_t meterKind, std::uint32_t flags) {
    // Only the flash needs a valid meter; the other flags work on the whole window, so they take
    // effect with any meterKind.
    if ((flags & kFlashMeter) != 0 && meterKind >= 0 && meterKind < 3) {
        meters[meterKind].flash = kFlashTime;
    }
    if ((flags & kPulseColour) != 0) {
        pulse = kFlashTime;
    }
    if ((flags & kHighlight) != 0) {
        highlight = kHighlightTime;
    }
    if ((flags & kVibrate) != 0) {
        vibrationAsked = true;
    }
}

bool UIStatusWindow::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    if (isBattleForm()) {
        if (battleCharacter != nullptr) {
            // Chosen anew each frame, so the face follows the HP without being told of a change.
            setFaceExpression(faceSprite, battleCharacter, characterId);
        }
        for (UIItem* item : {static_cast<UIItem*>(frontFrame), static_cast<UIItem*>(cpSocket),
                             static_cast<UIItem*>(reserveFrame), static_cast<UIItem*>(turnCursor),
                             static_cast<UIItem*>(faceSprite), static_cast<UIItem*>(sBreakButton),
                             static_cast<UIItem*>(weaponAttributes)}) {
            if (item != nullptr) {
                (void)item->update(dt);
            }
        }
        if (marker != nullptr && markerFlag != 0) {
            (void)marker->update(dt);
        }
        // The battle form leaves here, so the timers below run down only in the plain form.
        return true;
    }
    for (Meter& meter : meters) {
        // Stopping at 0 matters because render divides the rest by kFlashTime; a negative rest
        // would push the colour past its normal value.
        meter.flash = std::max(0.0f, meter.flash - dt);
    }
    pulse = std::max(0.0f, pulse - dt);
    highlight = std::max(0.0f, highlight - dt);
    return true;
}

void UIStatusWindow::render() {
    if (isBattleForm()) {
        renderBattle();
        return;
    }
    KX3App* app = getApp();
    if (app == nullptr || characterId == kNoCharacter || isHiddenInTree()) {
        return;
    }
    const Vector4 colour = getWorldColor(true);
    const float alpha = colour.getW();
    if (alpha <= 0.0f) {
        return;
    }
    const Vector2 at = getWorldPosition(true, true);
    const float x = at.getX();
    const float y = at.getY();
    Zizuz::PRendering::PTexture2D* white = app->getSystemTexture(kWhiteImage);
    // The plate, brighter while the colour pulses.
    const float lift = pulse > 0.0f ? 0.25f * pulse / kFlashTime : 0.0f;
    // A fresh pulse adds 0.25 to each colour channel and a half-spent one 0.125.
    const float plate[4] = {0.08f + lift, 0.1f + lift, 0.2f + lift, 0.75f * alpha};
    (void)fillRect(white, x, y, kWidth, kHeight, plate);
    if (face != nullptr) {
        const ChrFaceLayout cut = chrFaceLayout(kFaceLayout);
        // Scales the cut to a height of 72, so one 144 high is drawn at 0.5.
        const float scale = cut.height > 0.0f ? 72.0f / cut.height : 1.0f;
        const float faceColour[4] = {1.0f, 1.0f, 1.0f, alpha};
        CampMenu::renderChrFace(static_cast<std::int16_t>(characterId), x + 4.0f, y + 4.0f, faceColour, nullptr,
                                kFaceLayout, scale, scale, false, 0);
    }
    // Three bars, each filled by its share of the maximum; a flashing one
    // turns white.
    for (std::int32_t n = 0; n < 3; ++n) {
        const Meter& meter = meters[n];
        // A maximum of 0 gives an empty bar instead of a division by zero, and the clamp keeps a
        // value above the maximum inside the bar. 150 of 200 gives 0.75, a fill 177 wide out of
        // 236.
        const float share = meter.max > 0 ? std::clamp(static_cast<float>(meter.value) / static_cast<float>(meter.max),
                                                        0.0f, 1.0f)
                                          : 0.0f;
        const float top = y + 10.0f + 22.0f * static_cast<float>(n);
        const float back[4] = {0.0f, 0.0f, 0.0f, 0.6f * alpha};
        (void)fillRect(white, x + 84.0f, top, 236.0f, 14.0f, back);
        const float mix = meter.flash / kFlashTime;
        // The colour moves towards white by the time left: with half the flash remaining, the HP
        // bar's red goes from 0.35 to 0.675.
        const float fill[4] = {kMeterColours[n][0] + (1.0f - kMeterColours[n][0]) * mix,
                               kMeterColours[n][1] + (1.0f - kMeterColours[n][1]) * mix,
                               kMeterColours[n][2] + (1.0f - kMeterColours[n][2]) * mix, alpha};
        if (share > 0.0f) {
            (void)fillRect(white, x + 84.0f, top, 236.0f * share, 14.0f, fill);
        }
    }
}

// Picks the face by remaining HP, from the battle character when there is one and otherwise from
// the stored status.
void UIStatusWindow::setFaceExpression(UIItem_Sprite2* face, const BattleCharWork* character, std::uint16_t id) {
    if (face == nullptr) {
        return;
    }
    const float alpha = face->getColorValue().current.getW();
    // Back to white first, so the grey of a character at 0 HP does not stay after it recovers;
    // only the alpha is carried over.
    face->colorTo(1.0f, 1.0f, 1.0f, alpha, 0.0f, 0);
    KX3App::CharacterStatus status;
    if (character != nullptr) {
        character->getBattleStatus(status);
    } else {
        KX3App* app = getApp();
        const KX3App::CharacterStatus* stored = app != nullptr ? app->getCharacterStatus(id) : nullptr;
        if (stored == nullptr) {
            return;
        }
        status = *stored;
    }
    // The 64-bit values keep the multiplication by 60 from overflowing with a large maximum.
    const std::int64_t hp = status.hp;
    const std::int64_t max = status.maxHp;
    std::int32_t frame = 0;
    if (hp <= 0) {
        frame = 3;
        // With a maximum of 1000, 0 HP gives frame 3, 1 to 200 frame 2, 201 to 600 frame 1 and
        // anything above frame 0.
        face->colorTo(0.6f, 0.6f, 0.6f, alpha, 0.0f, 0);
    } else if (hp <= max * 20 / 100) {
        frame = 2;
    } else if (hp <= max * 60 / 100) {
        frame = 1;
    }
    // This flag overrides the HP choice, even at 0 HP, though the grey set above then remains.
    if (character != nullptr && (character->stateFlags & BattleCharWork::kVardanPartner) != 0) {
        frame = 1;
    }
    const Vector4 base = face->getImageBaseUv(0);
    // The frames lie side by side, one cut width apart. Stepping from the base cut and not the
    // current one keeps repeated calls from drifting: a base from 0 to 0.25 gives 0.5 to 0.75 for
    // frame 2.
    const float step = static_cast<float>(frame) * (base.getZ() - base.getX());
    face->animateImageUv(0, base.getX() + step, base.getY(), base.getZ() + step, base.getW(), 0.0f, 0);
}
