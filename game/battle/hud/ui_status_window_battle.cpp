// The battle's form of the status window: the front frame with the face,
// the HP, EP and CP meters, the CP socket, the S-break button and the turn
// cursor; a reserve member's frame with its face and HP.
#include <cstdio>
#include <initializer_list>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/hud/ui_btl_status_meter.h"
#include "game/battle/hud/ui_btl_status_weapon_attribute.h"
#include "game/battle/hud/ui_sbreak_button.h"
#include "game/battle/hud/ui_status_window.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_script.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_wave.h"

namespace {

constexpr float kButtonScale = 0.85f;
constexpr float kCpAngle = -45.0f;
constexpr float kReserveFaceScale = 0.75f;

// Puts a piece at its layout row's position at once, since the move has a duration of 0. A null
// piece is skipped.
void at(UIItem* item, const BattleTable* table, std::int32_t row) {
    if (item != nullptr) {
        const Zizuz::Math::Vector2 p = BattleUiRows::position(BattleUiRows::find(table, row));
        item->moveTo(p.getX(), p.getY(), 0.0f, 0);
    }
}

// The marker bobs 16 up and down every half second.
constexpr float kMarkerBob = 16.0f;
constexpr float kMarkerPeriod = 0.5f;
constexpr std::int32_t kMarkerCurve = 3;

// Where the conditions stand from the window's origin, and their scale.
constexpr float kConditionsAt[2] = {138.0f, 26.0f};
constexpr float kConditionScale = 0.6f;

// A piece whose layout row was missing stays null, so drawing has to tolerate null.
void renderIf(UIItem* item) {
    if (item != nullptr) {
        item->render();
    }
}

}  // namespace

// The initialiser list sets m_ui and m_table because createUIData_Sprite reads both as soon as the
// body runs. Sprites without a row stay null, while the button, the meters and the weapon
// attributes are created in any case. No fighter is bound yet, so renderBattle draws nothing until
// setBattleCharacter has been called.
UIStatusWindow::UIStatusWindow(const BattleTable* table, UIScript* ui) : m_ui(ui), m_table(table) {
    (void)setName("UIStatusWindow");
    addFlags(kInheritOffset);
    frontFrame = createUIData_Sprite(kFrontFrameRow);
    cpSocket = createUIData_Sprite(kCpSocketRow);
    reserveFrame = createUIData_Sprite(kReserveFrameRow);
    turnCursor = createUIData_Sprite(kTurnCursorRow);
    if (const BattleUIData* row = BattleUiRows::find(table, kMarkerRow)) {
        using namespace BattleUiRows;
        const auto& r = row->layout;
        marker = UIItem_WaveSprite::create(this, r[kLeft], r[kTop], r[kRight], r[kBottom], r[kSourceLeft], r[kSourceTop],
                                           r[kSourceRight], r[kSourceBottom], r[kPosX], r[kPosY],
                                           BattleUiRows::image(row, ui), 1.0f);
        if (marker != nullptr) {
            marker->setWave(0.0f, kMarkerBob, kMarkerPeriod, true, kMarkerCurve);
            marker->rotateTo(45.0f, 0.0f, 0);
            marker->scaleTo(0.5f, 0.5f, 0.0f, 0);
        }
    } else {
        Zizuz::logPrintf(1, "UIStatusWindow::createUIData_Sprite: id %d is none\n", static_cast<int>(kMarkerRow));
    }
    // The face starts without a picture; setFace puts one into image 0 later. Without the row the
    // sprite stays null, setFace gives up early and setMode just stores the mode.
    if (const BattleUIData* row = BattleUiRows::find(table, kFaceRow)) {
        using namespace BattleUiRows;
        const auto& r = row->layout;
        faceSprite = UIItem_Sprite2::create(this, r[kLeft], r[kTop], r[kRight], r[kBottom], r[kSourceLeft],
                                            r[kSourceTop], r[kSourceRight], r[kSourceBottom], r[kPosX], r[kPosY],
                                            nullptr, 1.0f);
    }
    sBreakButton = new UISBreakButton(table, ui);
    sBreakButton->setParent(this);
    sBreakButton->scaleTo(kButtonScale, kButtonScale, 0.0f, 0);
    hpMeter = new UiBtlStatusMeter(table, ui, 10083, 10087, UiBtlStatusMeter::kNoRow, UiBtlStatusMeter::kHp,
                                   UiBtlStatusMeter::kNoRow, 10100, 7);
    epMeter = new UiBtlStatusMeter(table, ui, 10084, 10088, UiBtlStatusMeter::kNoRow, UiBtlStatusMeter::kEp,
                                   UiBtlStatusMeter::kNoRow, 10101, 7);
    cpMeter = new UiBtlStatusMeter(table, ui, 10094, 10095, 10096, UiBtlStatusMeter::kCp, UiBtlStatusMeter::kNoRow,
                                   10102, 3);
    reserveHpMeter = new UiBtlStatusMeter(table, ui, 10113, 10114, UiBtlStatusMeter::kNoRow,
                                          UiBtlStatusMeter::kPlain, UiBtlStatusMeter::kNoRow,
                                          UiBtlStatusMeter::kNoRow, -1);
    // The two arrays run in step: each meter is placed at the row that was its first row number
    // above. The reserve meter comes last so that the n < 3 test leaves it out, and it alone keeps
    // kOwnLook.
    const std::int32_t rows[4] = {10083, 10084, 10094, 10113};
    UiBtlStatusMeter* meters[4] = {hpMeter, epMeter, cpMeter, reserveHpMeter};
    for (std::uint32_t n = 0; n < 4; ++n) {
        meters[n]->setParent(this);
        at(meters[n], table, rows[n]);
        if (n < 3) {
            // Their own scale and colour; the window's place and alpha.
            meters[n]->clearFlags(UiBtlStatusMeter::kOwnLook);
        }
    }
    cpMeter->rotateTo(kCpAngle, 0.0f, 0);
    weaponAttributes = new UIBtlStatus_WeaponAttribute(table, ui);
    weaponAttributes->setParent(this);
    weaponAttributes->moveTo(168.0f, 96.0f, 0.0f, 0);
    weaponAttributes->clearFlags(UiBtlStatusMeter::kOwnLook);
}

UIItem_Sprite* UIStatusWindow::createUIData_Sprite(std::int32_t row) {
    // A null table is handled like a missing row: logged, and null returned.
    const BattleUIData* data = m_table != nullptr ? m_table->find(row) : nullptr;
    if (data == nullptr) {
        Zizuz::logPrintf(1, "UIStatusWindow::createUIData_Sprite: id %d is none\n", static_cast<int>(row));
        return nullptr;
    }
    return BattleUiRows::makeSprite(data, m_ui, this, 1.0f);
}

// Unbinding with null frees the face slot and clears the swap and link locks and the marker, but
// leaves the meters at their last values; renderBattle draws nothing without a fighter. Binding
// does not change the locks, the marker or the mode.
void UIStatusWindow::setBattleCharacter(BattleCharWork* character) {
    battleCharacter = character;
    characterId = character != nullptr ? character->getCharId() : kNoCharacter;
    if (character == nullptr) {
        releaseBattleFace();
        swapLock = linkLock = 0;
        markerFlag = 0;
        return;
    }
    refresh();
    // The old slot must go back before setFace claims one. setFace overwrites faceSlot, so the
    // previous slot would otherwise stay occupied with no window remembering it.
    releaseBattleFace();
    (void)setFace(character);
}

// Reads the status once and feeds it to the meters, the face and the weapon attributes. Both HP
// meters get the same numbers, because setMode switches between the front and reserve look without
// refreshing anything.
void UIStatusWindow::refresh() {
    if (battleCharacter == nullptr) {
        return;
    }
    KX3App::CharacterStatus s;
    battleCharacter->getBattleStatus(s);
    dimFlag = 0;
    // When setValue reports true, an update with no elapsed time follows, so the meter takes the
    // new value in now and not on the next frame.
    const auto set = [](UiBtlStatusMeter* meter, std::uint32_t value, std::uint32_t max) {
        if (meter != nullptr && meter->setValue(value, max, true, 1.0f)) {
            (void)meter->update(0.0f);
        }
    };
    set(hpMeter, static_cast<std::uint32_t>(s.hp), static_cast<std::uint32_t>(s.maxHp));
    setFaceExpression(faceSprite, battleCharacter, characterId);
    // The dim state goes in before the EP value, because setting the value may run the meter's
    // update straight away.
    if (epMeter != nullptr) {
        epMeter->dim = dimFlag;
    }
    set(epMeter, s.ep, s.maxEp);
    set(cpMeter, s.cp, s.maxCp);
    set(reserveHpMeter, static_cast<std::uint32_t>(s.hp), static_cast<std::uint32_t>(s.maxHp));
    if (weaponAttributes != nullptr) {
        weaponAttributes->setCharacter(battleCharacter->charNumber(true));
    }
}

// A slot counts as free while its entry in the UI script's images is null, so all windows sharing
// that script compete for slots 52 to 74. With 52 and 53 taken, this window gets 54.
Zizuz::PRendering::PTexture2D* UIStatusWindow::setFace(BattleCharWork* character) {
    if (m_ui == nullptr || faceSprite == nullptr || character == nullptr) {
        return nullptr;
    }
    std::int32_t slot = -1;
    for (std::int32_t n = kFirstFaceSlot; n <= kLastFaceSlot; ++n) {
        if (m_ui->images[n] == nullptr) {
            slot = n;
            break;
        }
    }
    if (slot < 0) {
        // With all slots taken, the window can reuse the one it still holds. After
        // releaseBattleFace, faceSlot is 0, so the range check below fails and null is returned.
        slot = faceSlot;
    }
    if (slot < kFirstFaceSlot || slot > kLastFaceSlot) {
        return nullptr;
    }
    char name[64];
    makeBattleFaceName(character, character->chara, character->getCharId(), name, sizeof name, false);
    // A failed load stores 0, which lies outside the face range and so means no slot; the sprite
    // then gets a null picture and shows no earlier face.
    faceSlot = m_ui->loadImage(slot, name, nullptr) != 0 ? slot : 0;
    Zizuz::PRendering::PTexture2D* texture = faceSlot != 0 ? m_ui->getImage(faceSlot) : nullptr;
    faceSprite->setImage(0, texture, false);
    return texture;
}

// The range check makes this harmless when no slot is held, whether faceSlot is -1 or 0. Nulling
// the images entry is what marks the slot free for the search in setFace. The sprite drops its
// picture in the same call, so it does not keep pointing at an image that was given back.
void UIStatusWindow::releaseBattleFace() {
    if (m_ui != nullptr && faceSlot >= kFirstFaceSlot && faceSlot <= kLastFaceSlot) {
        m_ui->releaseImage(faceSlot);
        m_ui->images[faceSlot] = nullptr;
    }
    if (m_ui != nullptr) {
        faceSlot = 0;
    }
    if (faceSprite != nullptr) {
        faceSprite->setImage(0, nullptr, false);
    }
}

// The mode is stored even without a face sprite, because renderBattle picks the pieces to draw
// from it.
void UIStatusWindow::setMode(std::uint32_t value) {
    mode = value;
    if (faceSprite == nullptr) {
        return;
    }
    const Vector2 face = BattleUiRows::position(BattleUiRows::find(m_table, kFaceRow));
    if (mode == kReserve) {
        const Vector2 offset = BattleUiRows::position(BattleUiRows::find(m_table, 10111));
        faceSprite->scaleTo(kReserveFaceScale, kReserveFaceScale, 0.0f, 0);
        // The row position shrinks with the face and is then shifted by the reserve offset. A face
        // row at (40, 20) with an offset of (10, 4) ends at (40, 19). Starting from the table and
        // not from the current place keeps repeated calls from adding up.
        faceSprite->moveTo(face.getX() * kReserveFaceScale + offset.getX(),
                           face.getY() * kReserveFaceScale + offset.getY(), 0.0f, 0);
    } else {
        faceSprite->scaleTo(1.0f, 1.0f, 0.0f, 0);
        faceSprite->moveTo(face.getX(), face.getY(), 0.0f, 0);
    }
}

// Outside the battle form the whole request goes to flashMeter. Otherwise each flag is handled by
// itself, and kind matters just for the meter flash; an unknown kind flashes nothing.
void UIStatusWindow::playDamageReaction(std::int32_t kind, std::uint32_t flags) {
    if (!isBattleForm()) {
        flashMeter(kind, flags);
        return;
    }
    if ((flags & kFlashMeter) != 0) {
        UiBtlStatusMeter* meter = kind == kMeterHp ? hpMeter : kind == kMeterEp ? epMeter : kind == kMeterCp ? cpMeter : nullptr;
        if (meter != nullptr) {
            meter->flash();
        }
    }
    if ((flags & kPulseColour) != 0 && faceSprite != nullptr) {
        // Full red is added at once, then runs back to nothing over 0.2 seconds.
        faceSprite->addColorTo(1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0);
        faceSprite->addColorTo(0.0f, 0.0f, 0.0f, 1.0f, 0.2f, 0);
    }
    if ((flags & kHighlight) != 0) {
        highlight = kHighlightTime;
    }
    if ((flags & kVibrate) != 0) {
        if (KX3App* app = getApp()) {
            app->vibratePreset(1);
        }
        vibrationAsked = true;
    }
}

// Works on the script's slots alone: windows keep their faceSlot and sprite picture, so they need
// a new binding before they show a face again.
void UIStatusWindow::releaseAllFaces(UIScript* ui) {
    if (ui == nullptr) {
        return;
    }
    for (std::int32_t slot = kFirstFaceSlot; slot <= kLastFaceSlot; ++slot) {
        ui->releaseImage(slot);
        ui->images[slot] = nullptr;
    }
}

void UIStatusWindow::fadeTo(float alpha, float duration, std::int32_t curve) {
    if (fadeLock == 0) {
        UIItem::fadeTo(alpha, duration, curve);
    }
}

// The order of the calls is the drawing order, with later pieces on top. Without a fighter, while
// hidden, or with a world alpha that is not above 0, nothing is drawn.
void UIStatusWindow::renderBattle() {
    if (battleCharacter == nullptr || isUIItemHidden(this) || !(getWorldAlpha(true) > 0.0f)) {
        return;
    }
    // Reserve windows end here, so they show no turn cursor, break button, weapon attributes or
    // conditions.
    if (mode == kReserve) {
        renderIf(reserveFrame);
        renderIf(faceSprite);
        renderIf(reserveHpMeter);
        if (markerFlag != 0) {
            renderIf(marker);
        }
        return;
    }
    if (turnCursor != nullptr && !isUIItemHidden(turnCursor)) {
        turnCursor->render();
    }
    // For a fighter with this flag the frame, meters, socket, face and weapon attributes are left
    // out; the turn cursor, the break button and the conditions can still appear.
    const bool extra = (battleCharacter->stateFlags & BattleCharWork::kVardanPartner) != 0;
    if (!extra) {
        for (UIItem* item : {static_cast<UIItem*>(frontFrame), static_cast<UIItem*>(cpMeter),
                             static_cast<UIItem*>(cpSocket), static_cast<UIItem*>(faceSprite),
                             static_cast<UIItem*>(hpMeter), static_cast<UIItem*>(epMeter)}) {
            renderIf(item);
        }
    }
    renderIf(sBreakButton);
    if (!extra) {
        renderIf(weaponAttributes);
    }
    // The fighter's conditions beside its face, without their turns.
    if (!battleCharacter->isIncapacitated(false)) {
        // The offset is added to the world position, so a window at (100, 200) has its conditions
        // at (238, 226).
        const Vector2 at = getWorldPosition(true, true);
        battleCharacter->drawConditionsAt(at.getX() + kConditionsAt[0], at.getY() + kConditionsAt[1], kConditionScale,
                                          false);
    }
}

void UIStatusWindow::setMarker(bool on) {
    const std::uint8_t flag = on ? 1 : 0;
    // Callers may repeat the same value each frame: the bob restarts on a real change alone.
    if (flag == markerFlag) {
        return;
    }
    markerFlag = flag;
    if (marker != nullptr) {
        marker->waveTime = 0.0f;
    }
}
