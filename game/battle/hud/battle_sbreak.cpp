/*
 * Builds a cross of four faces and steps it through a small state machine driven by the
 * controller's sBreakWindowOpen flag. When the flag rises, open() binds the front line's members
 * to the faces, lays the parts out and starts the fade; when it falls, the closing states fade the
 * whole item out and hide it. While the state is not closed, refreshFaces() reads each bound
 * member again on every step, so CP, tint and button follow the battle. The faces hang under the
 * backdrop and are placed relative to it. Parts whose table row is missing stay null and are
 * skipped when updating and drawing.
 */
#include "game/battle/hud/battle_sbreak.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/ui_btl_status_meter.h"
#include "game/battle/hud/ui_sbreak_button.h"
#include "game/battle/hud/ui_status_window.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_wave.h"

namespace {

using namespace BattleUiRows;

// Half of a 1920 by 1080 area; the backdrop, the icons and the waves are placed around this point.
constexpr float kCentreX = 960.0f;
constexpr float kCentreY = 540.0f;
// The maximum handed to a meter that has no member, so that it reads 0 of 200.
constexpr std::uint32_t kFullCp = 200;
constexpr float kMeterScale = 0.9f;
constexpr float kMeterAngle = -45.0f;
// Multiplies the row's right and bottom values into half extents: a value of 128 gives 35.2 to
// each side, a sprite 70.4 wide.
constexpr float kIconExtent = 0.275f;
constexpr float kGrey = 0.5f;

// A missing row reads as 0, so callers can build coordinates without checking the row first.
float value(const BattleUIData* row, Field field) { return row != nullptr ? row->layout[field] : 0.0f; }

// A sprite of the row centred on its own position.
UIItem_Sprite* centredSprite(const BattleUIData* row, UIScript* ui, UIItem* parent) {
    if (row == nullptr) {
        return nullptr;
    }
    // The corners are given as half sizes around the position: a row 100 wide spans -50 to 50.
    // Placing or turning the sprite therefore works from its middle, not from a corner.
    const float hw = width(row) / 2.0f;
    const float hh = height(row) / 2.0f;
    return UIItem_Sprite::create(parent, -hw, -hh, hw, hh, value(row, kSourceLeft), value(row, kSourceTop),
                                 value(row, kSourceRight), value(row, kSourceBottom), value(row, kPosX),
                                 value(row, kPosY), image(row, ui), 1.0f);
}

UIItem_Sprite2* centredSprite2(const BattleUIData* row, UIScript* ui, UIItem* parent) {
    if (row == nullptr) {
        return nullptr;
    }
    const float hw = width(row) / 2.0f;
    const float hh = height(row) / 2.0f;
    return UIItem_Sprite2::create(parent, -hw, -hh, hw, hh, value(row, kSourceLeft), value(row, kSourceTop),
                                  value(row, kSourceRight), value(row, kSourceBottom), value(row, kPosX),
                                  value(row, kPosY), image(row, ui), 1.0f);
}

// Runs one step over the items in list order and skips the null ones. For drawing, the list order
// is the paint order, so later items cover earlier ones.
void each(std::initializer_list<UIItem*> items, void (*step)(UIItem*, float), float dt) {
    for (UIItem* item : items) {
        if (item != nullptr) {
            step(item, dt);
        }
    }
}

void updateOne(UIItem* item, float dt) { (void)item->update(dt); }
// The unused float only makes the signature fit each().
void renderOne(UIItem* item, float) { item->render(); }

// The member's S-craft action when it has one that is not sealed.
const BattleActionRow* sCraftOf(const BattleCharWork& member) {
    // A result that is not null also means that the member has an aiWork; refreshFaces() relies on
    // this when it asks aiWork for the cost.
    if (member.sBreakCraftId == BattleCharWork::kNoMagic || member.aiWork == nullptr) {
        return nullptr;
    }
    // A sealed craft counts as none, so its name is left empty and its button stays unusable.
    for (const std::uint16_t id : member.sealedCraftIds) {
        if (id == member.sBreakCraftId) {
            return nullptr;
        }
    }
    return member.aiWork->findAction(member.sBreakCraftId);
}

}  // namespace

// ---- UISBreakFace ----

UISBreakFace::UISBreakFace(const BattleTable* table, UIScript* ui) {
    const BattleUIData* baseRow = find(table, kBaseRow);
    base = centredSprite(baseRow, ui, this);
    baseWidth = width(baseRow);
    baseHeight = height(baseRow);
    // The picture, meter and overlay move with the base; without a base row they hang directly
    // under the face.
    UIItem* inner = base != nullptr ? static_cast<UIItem*>(base) : this;
    picture = centredSprite2(find(table, kPictureRow), ui, inner);
    // The meter is tilted, placed and shrunk with durations of 0, so it stands in its final pose
    // before the first frame.
    cpMeter = new UiBtlStatusMeter(table, ui, 10094, 10095, 10096, UiBtlStatusMeter::kCp, 0, 10102, 3);
    cpMeter->setParent(inner);
    cpMeter->rotateTo(kMeterAngle, 0.0f, 0);
    const Vector2 meterAt = BattleUiRows::position(find(table, kMeterRow));
    cpMeter->moveTo(meterAt.getX(), meterAt.getY(), 0.0f, 0);
    cpMeter->scaleTo(kMeterScale, kMeterScale, 0.0f, 0);
    (void)cpMeter->setValue(0, kFullCp, true, 1.0f);
    overlay = centredSprite2(find(table, kOverlayRow), ui, inner);
    if (const BattleUIData* row = find(table, kPlateRow)) {
        const auto& r = row->layout;
        // The cap width is kept because open() sizes the plate from it once the name's width is
        // known.
        plateCap = r[kSourceRight];
        namePlate = UIItem_Line::create(this, width(row), height(row), r[kSourceLeft], r[kSourceTop], r[kSourceRight],
                                        r[kSourceBottom], r[kSourceRight], image(row, ui));
    }
    nameText = UIItem_Text::create(namePlate != nullptr ? static_cast<UIItem*>(namePlate) : this, "", kTextSize,
                                   true, true, 0.0f, 0.0f, 1.0f);
    button = new UISBreakButton(table, ui);
    // As a child of the name text, the button keeps its offset of (-32, 16) to the name wherever
    // open() moves that.
    button->setParent(nameText);
    button->moveTo(-32.0f, 16.0f, 0.0f, 0);
}

// Children go before their parents: the button before the name text, the text before its plate,
// and the base last, after the parts that hang under it.
UISBreakFace::~UISBreakFace() {
    delete button;
    delete nameText;
    delete namePlate;
    delete overlay;
    delete cpMeter;
    delete picture;
    delete base;
}

// Sets the meter and then steps it with zero time, so the new value does not wait for the next
// frame's update. With no member the meter reads empty and the picture's expression is left as it
// was.
void UISBreakFace::setCharacter(BattleCharWork* member) {
    if (member != nullptr) {
        const BattleCharWork::CharacterStatus& s = member->getStatus();
        (void)cpMeter->setValue(s.cp, s.maxCp, true, 1.0f);
        UIStatusWindow::setFaceExpression(picture, member, member->getCharId());
    } else {
        (void)cpMeter->setValue(0, kFullCp, true, 1.0f);
    }
    (void)cpMeter->update(0.0f);
    character = member;
}

void UISBreakFace::updatePicture(Zizuz::PRendering::PTexture2D* face) {
    if (picture != nullptr) {
        picture->setImage(0, face, false);
    }
}

// Passes the fade on to four parts and leaves the face item's own alpha alone. The meter, overlay
// and button get no call of their own here.
void UISBreakFace::fadeTo(float alpha, float duration, std::int32_t curve) {
    for (UIItem* item : {static_cast<UIItem*>(base), static_cast<UIItem*>(picture), static_cast<UIItem*>(namePlate),
                         static_cast<UIItem*>(nameText)}) {
        if (item != nullptr) {
            item->fadeTo(alpha, duration, curve);
        }
    }
}

bool UISBreakFace::update(float dt) {
    (void)UIItem::update(dt);
    each({base, picture, button, cpMeter, overlay, namePlate, nameText}, updateOne, dt);
    return true;
}

void UISBreakFace::render() {
    if (isUIItemHidden(this)) {
        return;
    }
    // Paint order: the plate and name lie at the bottom, the picture covers the base, meter and
    // overlay, and the button comes last, on top.
    each({namePlate, nameText, base, cpMeter, overlay, picture, button}, renderOne, 0.0f);
}

// ---- BattleSBreak ----

BattleSBreak::BattleSBreak(BattleProc* owner, const BattleTable* table, UIScript* ui) : battle(owner) {
    backdrop = makeSprite(find(table, kBackdropRow), ui, this, 1.0f);
    if (backdrop != nullptr) {
        backdrop->moveTo(kCentreX, kCentreY, 0.0f, 0);
    }
    if (const BattleUIData* row = find(table, kLineRow)) {
        const auto& r = row->layout;
        centreLine = UIItem_Line::create(this, width(row), height(row), r[kSourceLeft], r[kSourceTop], r[kSourceRight],
                                         r[kSourceBottom], 0, image(row, ui));
        centreLine->moveTo(BattleUiRows::position(row).getX(), BattleUiRows::position(row).getY(), 0.0f, 0);
        centreLine->offsetTo(kCentreX, 0.0f, 0.0f, 0);
        // The line is 960 wide and starts 960 to the side; open() slides that offset back to 0.
        centreLine->setWidth(kCentreX, 0.0f, 0);
    }
    const BattleUIData* upRow = find(table, kIconRows[0]);
    // Half the up icon's size is the unit for the whole centre: icons sit one half away from the
    // centre, waves two halves. An up icon 80 high gives t = 40, so the up and down icons stand at
    // y 500 and 580.
    const float t = height(upRow) / 2.0f;
    const float n = width(upRow) / 2.0f;
    KX3App* app = getApp();
    const float iconAt[4][2] = {
        {kCentreX, kCentreY - t}, {kCentreX, kCentreY + t}, {kCentreX - n, kCentreY}, {kCentreX + n, kCentreY}};
    for (std::uint32_t k = 0; k < 4; ++k) {
        const BattleUIData* row = find(table, kIconRows[k]);
        // A direction without a row, or a run without the app, leaves this icon null; update() and
        // render() skip it.
        if (row == nullptr || app == nullptr) {
            continue;
        }
        float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
        Zizuz::PRendering::PTexture2D* sheet =
            app->getIconTexture(app->getButtonIcon(kIconActions[k], 0), &u0, &v0, &u1, &v1, 0.0f, 0.0f, true);
        const float hw = kIconExtent * value(row, kRight);
        const float hh = kIconExtent * value(row, kBottom);
        buttonIcons[k] = UIItem_Sprite::create(this, -hw, -hh, hw, hh, u0, v0, u1, v1, iconAt[k][0], iconAt[k][1],
                                               sheet, 1.0f);
    }
    // The corner waves: left, up, right, down, each pointing outwards.
    const float waveAt[4][3] = {{kCentreX - 2.0f * n, kCentreY, 90.0f},
                                {kCentreX, kCentreY - 2.0f * t, 0.0f},
                                {kCentreX + 2.0f * n, kCentreY, -90.0f},
                                {kCentreX, kCentreY + 2.0f * t, 180.0f}};
    if (const BattleUIData* row = find(table, kWaveRow)) {
        const float hw = value(row, kRight) / 2.0f;
        const float hh = value(row, kBottom) / 2.0f;
        // The waves run left, up, right, down like the faces, not up, down, left, right like the
        // icons. open() uses one index for a face and its wave, so the two orders must stay equal.
        for (std::uint32_t k = 0; k < 4; ++k) {
            waves[k] = UIItem_WaveSprite::create(this, -hw, -hh, hw, hh, value(row, kSourceLeft),
                                                 value(row, kSourceTop), value(row, kSourceRight),
                                                 value(row, kSourceBottom), waveAt[k][0], waveAt[k][1],
                                                 image(row, ui), 1.0f);
            if (waves[k] != nullptr) {
                waves[k]->rotateTo(waveAt[k][2], 0.0f, 0);
                waves[k]->waveTime = 0.0f;
                // The second value is a tenth of the up icon's full height, 8 for an icon 80 high.
                waves[k]->setWave(0.0f, 2.0f * t * 0.1f, 0.5f, true, 3);
                waves[k]->rotateWithItem = 0;
            }
        }
    }
    for (UISBreakFace*& face : faces) {
        face = new UISBreakFace(table, ui);
        // With the backdrop at the screen's centre as parent, open() can place each face by its
        // plain distance from the centre.
        face->setParent(backdrop != nullptr ? static_cast<UIItem*>(backdrop) : this);
    }
    // Starts transparent; the qualified call fades this item itself, and open() later brings it to
    // 1.
    UIItem::fadeTo(0.0f, 0.0f, 0);
}

BattleSBreak::~BattleSBreak() {
    // The faces hang under the backdrop, so they are deleted before it.
    for (UISBreakFace*& face : faces) {
        delete face;
    }
    for (UIItem_WaveSprite*& wave : waves) {
        delete wave;
    }
    for (UIItem_Sprite*& icon : buttonIcons) {
        delete icon;
    }
    delete centreLine;
    delete backdrop;
}

// Any missing link on the way from the controller to the window's face sprite gives null instead
// of a texture.
Zizuz::PRendering::PTexture2D* BattleSBreak::faceOf(const BattleCharWork* member) const {
    const BattleStatusManager* windows = battle != nullptr ? battle->statusManager : nullptr;
    const UIStatusWindow* window = windows != nullptr ? windows->findWindowWidget(member) : nullptr;
    return window != nullptr && window->faceSprite != nullptr ? window->faceSprite->texture : nullptr;
}

// Faces are matched by the member open() bound to them, so a member without a face changes
// nothing.
void BattleSBreak::refreshFace(const BattleCharWork* member) {
    for (UISBreakFace* face : faces) {
        if (face->character == member && face->picture != nullptr) {
            face->updatePicture(faceOf(member));
        }
    }
}

// Party index i takes face i, in the order left, up, right, down; members past the fourth get no
// face. Faces without a member lose their picture, name and wave.
void BattleSBreak::open() {
    const std::uint32_t members = battle != nullptr ? battle->activeParty.count() : 0;
    for (std::uint32_t i = 0; i < kFaces; ++i) {
        UISBreakFace* face = faces[i];
        if (i < members && battle->activeParty[i] != nullptr) {
            BattleCharWork* member = battle->activeParty[i];
            face->setCharacter(member);
            face->updatePicture(faceOf(member));
            if (face->picture != nullptr) {
                face->picture->show();
            }
            face->nameText->show();
            const BattleActionRow* craft = sCraftOf(*member);
            face->nameText->setText(craft != nullptr ? craft->data.name.c_str() : "", 0.0f);
            face->nameText->scaleX = 1.0f;
            if (waves[i] != nullptr) {
                waves[i]->show();
                const std::int32_t why = member->getSBreakState();
                // The wave is shown only for the S-break states 0 and 6. This is settled once per
                // opening, as refreshFaces() does not touch the waves.
                if (why != 0 && why != 6) {
                    waves[i]->hide();
                }
            }
        } else {
            face->character = nullptr;
            if (face->picture != nullptr) {
                face->picture->hide();
            }
            face->nameText->hide();
            if (waves[i] != nullptr) {
                waves[i]->hide();
            }
        }
        // Left, up, right, down: (-1, 0) turned by i quarters.
        const float w = face->baseWidth;
        const float h = face->baseHeight;
        // Left and right faces stand one base width from the centre, up and down ones 1.1 base
        // heights. A base of 200 by 150 puts left at (-200, 0) and up at (0, -165); trunc keeps
        // the positions on whole units.
        const float d = i % 2 == 0 ? w : 1.1f * h;
        const float dirs[4][2] = {{-1.0f, 0.0f}, {0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
        face->moveTo(std::trunc(dirs[i][0] * d), std::trunc(dirs[i][1] * d), 0.0f, 0);
        if (face->namePlate != nullptr) {
            const Vector2 text = face->nameText->getTextSize();
            // The plate holds at least 8 times the text size, 256, so short names do not shrink
            // it. With a cap of 20 and a text of 180, tw is 256 and g is 32 + 256 = 288, and the
            // text starts 16 from the plate's edge.
            const float tw = std::max(text.getX(), UISBreakFace::kTextSize * 8.0f);
            const float g = 1.6f * face->plateCap + tw;
            const float plateHeight = face->namePlate->getSize().getY();
            face->nameText->moveTo((g - tw) / 2.0f, (plateHeight - text.getY()) / 2.0f, 0.0f, 0);
            face->namePlate->setWidth(g, 0.0f, 0);
            // The left and up faces carry the plate to their left, reaching 0.2 w past the middle;
            // the right and down faces start it at their middle. With w = 200 and g = 288 the
            // first two get x = -248.
            face->namePlate->moveTo(i < 2 ? 0.2f * w - g : 0.0f, -plateHeight / 2.0f, 0.0f, 0);
        }
    }
    if (centreLine != nullptr) {
        // The jump to 960 with duration 0 must come first; it is the starting point of the slide
        // to 0 that follows.
        centreLine->offsetTo(kCentreX, 0.0f, 0.0f, 0);
        centreLine->offsetTo(0.0f, 0.0f, kFade, 2);
    }
    UIItem::fadeTo(1.0f, kFade, 0);
    if (KX3App* app = getApp()) {
        (void)app->playSe(kOpenSe, 1.0f);
    }
    state = kFadingIn;
}

void BattleSBreak::refreshFaces() {
    for (UISBreakFace* face : faces) {
        // Every face starts grey and is brightened only if its craft can be used, so no tint is
        // left over from the step before.
        face->colorTo(kGrey, kGrey, kGrey, 1.0f, 0.0f, 0);
        BattleCharWork* member = face->character;
        if (member == nullptr) {
            face->button->covered = 1;
            continue;
        }
        const BattleCharWork::CharacterStatus& s = member->getStatus();
        UIStatusWindow::setFaceExpression(face->picture, member, member->getCharId());
        (void)face->cpMeter->setValue(s.cp, s.maxCp, true, 1.0f);
        face->button->mode = UISBreakButton::kNotUsable;
        const BattleActionRow* craft = sCraftOf(*member);
        // Usable means a craft that is not sealed, a cost the member can pay, and no S-break
        // requested yet. CP of 200 out of 200 then gives kFull, 150 out of 200 gives kUsable.
        if (craft != nullptr && member->aiWork->canPayCost(craft, nullptr, 1) &&
            (member->workFlags & BattleCharWork::kSBreakRequested) == 0) {
            face->button->mode = s.cp == s.maxCp ? UISBreakButton::kFull : UISBreakButton::kUsable;
            face->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
        }
        const std::int32_t why = member->getSBreakState();
        // State 6 covers the button but keeps the tint chosen above; 1, 2, 4 and 5 cover it and
        // grey the face again. Any other value, such as 0 or 3, uncovers it. This must follow the
        // craft test, whose white it may override.
        if (why == 6) {
            face->button->covered = 1;
        } else if (why == 1 || why == 2 || why == 4 || why == 5) {
            face->button->covered = 1;
            face->colorTo(kGrey, kGrey, kGrey, 1.0f, 0.0f, 0);
        } else {
            face->button->covered = 0;
        }
    }
}

void BattleSBreak::resetGauges() {
    for (UISBreakFace* face : faces) {
        (void)face->cpMeter->setValue(0, kFullCp, true, 1.0f);
        (void)face->cpMeter->update(0.0f);
        // Without a member, refreshFaces() treats the face as empty until open() binds one again.
        face->character = nullptr;
    }
}

bool BattleSBreak::update(float dt) {
    // The state stands still while the item is hidden. The fade-out ends in hide(), so a new
    // selection is noticed only once the item is shown again.
    if (isHiddenInTree()) {
        return false;
    }
    const KX3App* app = getApp();
    // With a sub-step already done, neither the state nor the fades move in this call, yet the
    // item still reports true.
    if (app != nullptr && app->getSubStepsDone() > 0) {
        return true;
    }
    const bool selecting = battle != nullptr && battle->sBreakWindowOpen != 0;
    switch (state) {
        case kClosed:
            if (selecting) {
                state = kOpening;
            }
            break;
        case kOpening:
            open();
            break;
        case kFadingIn:
            // The flag is not looked at during the fade, so a selection that ends early still
            // finishes fading in before it closes.
            if (!getColorValue().isRunning()) {
                state = kOpen;
            }
            break;
        case kOpen:
            if (!selecting) {
                state = kClosing;
            }
            break;
        case kClosing:
            // Runs for one step only: it starts the fade and the sound, then leaves the waiting to
            // kFadingOut.
            UIItem::fadeTo(0.0f, kFade, 0);
            if (KX3App* player = getApp()) {
                (void)player->playSe(kCloseSe, 1.0f);
            }
            state = kFadingOut;
            break;
        case kFadingOut:
            if (!getColorValue().isRunning()) {
                state = kClosed;
                hide();
            }
            break;
        default:
            state = kClosed;
            break;
    }
    // Comes after the state step, so members just bound by open() get their tint and button in the
    // same call.
    if (state != kClosed) {
        refreshFaces();
    }
    (void)UIItem::update(dt);
    for (UISBreakFace* face : faces) {
        (void)face->update(dt);
    }
    each({backdrop, centreLine}, updateOne, dt);
    for (UIItem* wave : waves) {
        if (wave != nullptr) {
            (void)wave->update(dt);
        }
    }
    for (UIItem* icon : buttonIcons) {
        if (icon != nullptr) {
            (void)icon->update(dt);
        }
    }
    return true;
}

void BattleSBreak::render() {
    // Without a backdrop nothing is drawn at all, and at a world alpha of 0.001 or less the
    // drawing is skipped.
    if (isUIItemHidden(this) || backdrop == nullptr || !(backdrop->getWorldAlpha(true) > 0.001f)) {
        return;
    }
    each({backdrop, centreLine}, renderOne, 0.0f);
    for (UIItem* wave : waves) {
        if (wave != nullptr) {
            wave->render();
        }
    }
    for (UIItem* icon : buttonIcons) {
        if (icon != nullptr) {
            icon->render();
        }
    }
    for (UISBreakFace* face : faces) {
        face->render();
    }
}
