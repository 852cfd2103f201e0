/*
 * Builds and drives two UI layers, one with the play HUD and one with the menus, plus the pause
 * state that quietens the sound and tells the field a menu is open. Each layer is built once under
 * a single root and then stepped by its updateFrame, which pulls scores, hit points and assist
 * order from the play state and pushes them into the items. Requests and answers travel through
 * plain fields: request starts the entry animation, and menuWindow, helpState and yesNo hold what
 * the player chose. Items may be missing, so most steps check for null. Enemy bars form a fixed
 * pool that is lent out by owner pointer.
 */
#include "game/minigames/mg16/mg16_hud.h"

#include <algorithm>
#include <initializer_list>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/common/minigame_result_lines.h"
#include "game/minigames/mg16/mg16_chr.h"
#include "game/minigames/mg16/mg16_data_table.h"
#include "game/minigames/mg16/mg16_play_state.h"
#include "game/minigames/mg16/mg16_world.h"
#include "framework/sound/sound_base.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_sprite.h"

namespace Mg16 {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace {

// Half the height of the 1080-line virtual screen, so a clip-space coordinate from -1 to 1 times
// this gives HUD units. With kHudAspect the half width comes to 960.
constexpr float kHudUnit = 540.0f;
// The virtual screen's width over its height.
constexpr float kHudAspect = 1920.0f / 1080.0f;

// The first rectangle is the item's own, around its origin; the second picks the picture out of
// the texture at the same scale, so a 96 by 32 item takes a 96 by 32 piece.
UIItem_Sprite2* hudSprite(UIItem* parent, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                          float v1, HudTexture* texture) {
    UIItem_Sprite2* item = UIItem_Sprite2::create(parent, x0, y0, x1, y1, u0, v0, u1, v1, 0.0f, 0.0f, texture, 1.0f);
    giveResultHolder3D(item);
    return item;
}

// The effect starts hidden, so playing it is not enough: playAssistCutIn and openMenu call show()
// first.
UIItem_Effect* hudEffect(UIItem* parent, float x, float y) {
    UIItem_Effect* item = makePlaneEffect(parent, x, y);
    if (item != nullptr) {
        item->hide();
    }
    return item;
}

// The face cell of a party character's id.
std::int32_t faceCell(std::int16_t charaId) {
    // The result is a column in the face strips, which showPortraits multiplies by the cell width.
    // Unlisted ids, and the -1 used when a character has no data row, fall to column 0.
    switch (charaId) {
        case 1: return 3;
        case 12: return 2;
        case 13: return 1;
        default: return 0;
    }
}

// A layer's root: 540 HUD units to one unit of the plane, y downwards.
UIItem* makeLayerRoot(MiniGameUIMgrBase& layer) {
    UIItem* root = makePlaneRoot(&layer);
    layer.addItem(root, false);
    return root;
}

// Alpha is first set to 0 with no duration, so the quarter-second fade starts from transparent
// whatever colour the item had. Anything that sets full alpha must therefore run before this, not
// after.
void hudFadeIn(UIItem& item) {
    item.show();
    item.colorTo(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0);
    item.fadeTo(1.0f, 0.25f, 1);
}

}  // namespace

// Every item is listed (the boss bar's marks are the bar's own).
UIMgr::~UIMgr() { releaseItems(); }

// Both tweens have zero duration, so the item jumps to its place. The turn is about the vertical
// axis: items on the left of the HUD use 25 and those on the right -25, which angles the two sides
// in mirror image.
void UIMgr::place(UIItem* item, float x, float y, float turn) {
    if (item == nullptr) {
        return;
    }
    item->moveTo3D(Vector3(x, y, 0.0f), 0.0f, 0);
    item->rotateTo3D(Vector3(0.0f, turn, 0.0f), 0.0f, 0);
}

// The root doubles as the built mark: a second call returns early, which also keeps enemyBarCount
// from running past the end of enemyBars. The order of the helpers matters, because the faces hang
// from the party bars and two of the effects hang from assistUse, both made in buildBars.
void UIMgr::build() {
    if (root != nullptr) {
        return;
    }
    root = makeLayerRoot(*this);
    buildBars();
    buildScoreAndFaces();
    for (std::uint32_t n = 0; n < kEnemyBars; ++n) {
        auto* bar = new UIItem_hpGuage();
        bar->setParent(root);
        bar->setup(texture, 1896.0f, 0.0f, 96.0f, 24.0f, 8.0f, 8.0f, true, true, false);
        bar->hide();
        enemyBars[enemyBarCount++] = bar;
        addItem(bar, false);
    }
    // The anchor hangs from the layer itself and not from root, so it is outside the branch that
    // updateFrame places before the camera and setRootAlpha fades.
    particleAnchor = new UIItem_particle();
    particleAnchor->setParent(this);
    addItem(particleAnchor, false);
    buildEffects();
}

void UIMgr::buildBars() {
    // Party bars: the controlled character's large one, then three small.
    for (std::uint32_t k = 0; k < 4; ++k) {
        auto* bar = new UIItem_barGuage();
        bar->setParent(root);
        if (k == 0) {
            bar->setup(texture, 0.0f, 64.0f, 376.0f, 64.0f, 22.0f, 18.0f, true, true, false);
            bar->createWarnImage(texture, 0.0f, 0.0f, 376.0f, 64.0f);
            place(bar, -575.1f, 297.0f, 25.0f);
        } else {
            bar->setup(texture, 416.0f, 264.0f, 96.0f, 32.0f, 14.0f, 11.0f, true, true, false);
            bar->createWarnImage(texture, 416.0f, 232.0f, 96.0f, 32.0f);
            // The small bars step right and slightly up: k = 1 lands at (-648, 402.3), k = 2 at
            // (-494.1, 394.74) and k = 3 at (-340.2, 387.18).
            const auto i = static_cast<float>(k - 1);
            place(bar, (i * 0.285f - 1.2f) * kHudUnit, (0.745f - i * 0.014f) * kHudUnit, 25.0f);
        }
        bar->hide();
        partyBars[k] = bar;
    }
    for (std::uint32_t k = 4; k-- > 0;) {
        addItem(partyBars[k], false);
    }
    bossBar = new UIItem_barGuage();
    bossBar->setParent(root);
    for (std::uint32_t k = 0; k < 7; ++k) {
        UIItem_Sprite2* mark = hudSprite(bossBar, 0.0f, 0.0f, 8.0f, 16.0f, 1904.0f, 56.0f, 1912.0f, 72.0f, texture);
        if (mark != nullptr) {
            mark->addFlags(kParentAddColour);
            // Seven marks cut the 1064-wide bar into eight parts of 133. The first cut is at -532
            // + 133 = -399 from the middle, and 4 more comes off because the mark is 8 wide and
            // drawn from its left edge, giving -403. A change of bar width or mark width must be
            // carried into both numbers.
            mark->moveTo3D(Vector3(133.0f * static_cast<float>(k) - 403.0f, 10.0f, 0.0f), 0.0f, 0);
        }
        bossBar->marks[k] = mark;
    }
    bossBar->setup(texture, 832.0f, 0.0f, 1064.0f, 40.0f, 12.0f, 12.0f, true, true, false);
    bossBar->createWarnImage(texture, 832.0f, 0.0f, 1064.0f, 40.0f);
    place(bossBar, 0.0f, -483.3f, 0.0f);
    bossBar->hide();
    addItem(bossBar, false);
    bossLabel = hudSprite(bossBar, 0.0f, 0.0f, 48.0f, 32.0f, 880.0f, 256.0f, 928.0f, 288.0f, texture);
    if (bossLabel != nullptr) {
        bossLabel->addFlags(kParentAddColour);
        bossLabel->moveTo3D(Vector3(-559.98f, 1.62f, 0.0f), 0.0f, 0);
        addItem(bossLabel, false);
    }
    bombGauge = new UIItem_bombGuage();
    // The bomb gauge is a child of the large party bar, so the position below is an offset from
    // that bar and not a place on the screen.
    bombGauge->setParent(partyBars[0]);
    bombGauge->setup(texture);
    place(bombGauge, 40.5f, -30.78f, 0.0f);
    bombGauge->hide();
    addItem(bombGauge, false);
    for (std::uint32_t k = 0; k < kAssistSlots; ++k) {
        auto* slot = new UIItem_assistGuage();
        slot->setParent(root);
        slot->setup(k, texture);
        // The slots all start at one spot, the resting place of the first column (1.17 and 0.7
        // times 540). updateFrame moves those in use to their own places each frame, so a new
        // position belongs there; the turn is set here alone.
        place(slot, 631.8f, 378.0f, -25.0f);
        slot->hide();
        assistSlots[k] = slot;
        addItem(slot, false);
    }
    assistUse = new UIItem_assistUse();
    assistUse->setParent(root);
    assistUse->setup(texture);
    // 437.4 is 0.81 * 540, the place updateFrame gives the panel when both use slides are 0.
    // updateFrame overwrites it each frame, so the two must be changed together.
    place(assistUse, 437.4f, 0.0f, -25.0f);
    assistUse->hide();
    addItem(assistUse, false);
}

void UIMgr::buildScoreAndFaces() {
    scoreLabel = hudSprite(root, 0.0f, 0.0f, 96.0f, 32.0f, 832.0f, 288.0f, 928.0f, 320.0f, texture);
    if (scoreLabel != nullptr) {
        scoreLabel->moveTo3D(Vector3(-864.0f, -487.62f, 0.0f), 0.0f, 0);
        scoreLabel->scaleTo3D(Vector3(0.9f, 0.9f, 1.0f), 0.0f, 0);
        addItem(scoreLabel, false);
    }
    for (std::uint32_t j = 0; j < 8; ++j) {
        UIItem_Sprite2* digit =
            hudSprite(scoreLabel, -16.0f, -40.0f, 16.0f, 0.0f, 928.0f, 304.0f, 960.0f, 344.0f, texture);
        if (digit != nullptr) {
            // Digit 0 is the units and sits furthest right, at 186.3 from the label; each higher
            // digit goes 23.22 further left. showScore relies on this order.
            digit->moveTo3D(Vector3((0.345f - 0.043f * static_cast<float>(j)) * kHudUnit, 70.2f, 0.0f), 0.0f, 0);
            // This scale holds only until the first showScore, which sets its own scale on the
            // digits each frame.
            digit->scaleTo3D(Vector3(0.9f, 0.9f, 1.0f), 0.0f, 0);
        }
        scoreDigits[j] = digit;
    }
    for (std::uint32_t j = 8; j-- > 0;) {
        addItem(scoreDigits[j], false);
    }
    for (std::uint32_t k = 0; k < 4; ++k) {
        // A face is a child of its party bar, so it follows the bar's place and animation. The
        // source rectangle is column 0 of the strip for that size; showPortraits moves it to the
        // character's own column.
        UIItem_Sprite2* face =
            k == 0 ? hudSprite(partyBars[0], 0.0f, 0.0f, 216.0f, 216.0f, 0.0f, 328.0f, 216.0f, 544.0f, texture)
                   : hudSprite(partyBars[k], 0.0f, 0.0f, 104.0f, 104.0f, 0.0f, 224.0f, 104.0f, 328.0f, texture);
        if (face != nullptr) {
            face->addFlags(kParentAddColour);
            face->moveTo3D(k == 0 ? Vector3(-299.7f, -129.6f, 0.0f) : Vector3(-113.4f, -49.68f, 0.0f), 0.0f, 0);
            face->scaleTo3D(Vector3(0.93f, 1.0f, 1.0f), 0.0f, 0);
            addItem(face, false);
        }
        portraits[k] = face;
    }
    buttonIcon = makeButtonIcon(partyBars[0], 4, 16.0f, 0.0f, 64.0f, 48.0f);
    if (buttonIcon != nullptr) {
        buttonIcon->moveTo3D(Vector3(-243.0f, 79.65f, 0.0f), 0.0f, 0);
        addItem(buttonIcon, false);
    }
    partyLabel = hudSprite(partyBars[0], 0.0f, 0.0f, 48.0f, 32.0f, 832.0f, 256.0f, 880.0f, 288.0f, texture);
    if (partyLabel != nullptr) {
        partyLabel->addFlags(kParentAddColour);
        partyLabel->moveTo3D(Vector3(-143.1f, 8.1f, 0.0f), 0.0f, 0);
        addItem(partyLabel, false);
    }
}

// The two assist effects hang from the assistUse panel and move with its slide, while the start
// and end effects stay fixed to the root. Only the latter pair is loaded by name here;
// assistEffectA gets its content when playAssistCutIn plays it by id.
void UIMgr::buildEffects() {
    assistEffectA = hudEffect(assistUse, 216.0f, 275.4f);
    assistEffectB = hudEffect(assistUse, 43.2f, 45.9f);
    assistStartEffect = hudEffect(root, 0.0f, 0.0f);
    assistEndEffect = hudEffect(root, 0.0f, 0.0f);
    if (assistStartEffect != nullptr) {
        (void)assistStartEffect->loadEffect("minigame/mini16_assist_start.eff");
    }
    if (assistEndEffect != nullptr) {
        (void)assistEndEffect->loadEffect("minigame/mini16_assist_end.eff");
    }
    for (UIItem_Effect* item : {assistEffectA, assistEffectB, assistStartEffect, assistEndEffect}) {
        addItem(item, false);
    }
}

// Runs from updateFrame when request is 1 and clears it at the end, so one request plays the entry
// once. A bar without a party member is hidden but still gets its tweens.
void UIMgr::playEntry(const PlayState& play) {
    for (std::uint32_t k = 0; k < 4; ++k) {
        UIItem_barGuage* bar = partyBars[k];
        if (bar == nullptr) {
            continue;
        }
        if (play.party[k] == nullptr) {
            bar->hide();
        } else {
            bar->show();
        }
        // Each pair of calls sets a start value with zero duration and then a timed target.
        // Without the first call the bar would grow or fade from whatever an earlier animation had
        // left.
        bar->scaleTo3D(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
        bar->scaleTo3D(Vector3(1.0f, 1.0f, 1.0f), 0.25f, 2);
        bar->colorTo(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0);
        bar->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.25f, 1);
        bar->addColorTo(1.0f, 0.5f, 0.9f, 1.0f, 0.0f, 0);
        bar->addColorTo(1.0f, 0.5f, 0.9f, 0.0f, 1.0f, 1);
        bar->setDelay(0.5f);
    }
    if (bombGauge != nullptr) {
        hudFadeIn(*bombGauge);
    }
    // kAssistSlots is one past the last slot, and an index outside the slots makes
    // resetAssistSlots empty the whole set. It must come before the fades below, because
    // showAssistSlots inside it puts the gauges at full alpha.
    resetAssistSlots(const_cast<PlayState&>(play), static_cast<std::int32_t>(kAssistSlots));
    for (std::int32_t k = 0; k < play.assistCount && k < static_cast<std::int32_t>(kAssistSlots); ++k) {
        if (assistSlots[k] != nullptr) {
            hudFadeIn(*assistSlots[k]);
        }
    }
    request = 0;
}

// Digits are peeled off from the units up, and leading zeros are dimmed. For 507 the digits 7, 0
// and 5 stay lit, since the 0 still has 5 above it; from the fourth on both d and n are 0, so dim
// turns on and stays on. A score of 0 keeps its units digit lit. Above 99999999 just the lowest
// eight digits show.
void UIMgr::showScore(std::uint32_t score) {
    const float p = scorePulse.current;
    std::uint32_t n = score;
    bool dim = false;
    for (std::uint32_t j = 0; j < 8; ++j) {
        const std::uint32_t d = n % 10;
        n /= 10;
        dim = dim || !(d != 0 || n != 0 || j == 0);
        UIItem_Sprite2* digit = scoreDigits[j];
        if (digit == nullptr) {
            continue;
        }
        // The figures lie side by side, 32 wide, starting at 928, so a 7 is taken from 1152 to
        // 1184.
        const float u = 928.0f + 32.0f * static_cast<float>(d);
        digit->animateImageUv(0, u, 304.0f, u + 32.0f, 344.0f, 0.0f, 0);
        // Both branches write scale, added colour and colour, because the same sprite passes
        // between dim and lit as the score changes. The pulse p touches lit digits alone: at p =
        // 0.5 they are 1.3 times as large with 0.4 red and 0.3 green added, and at 0 they are
        // plain.
        if (dim) {
            digit->scaleTo3D(Vector3(1.0f, 1.0f, 1.0f), 0.0f, 0);
            digit->addColorTo(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0);
            digit->colorTo(0.65f, 0.65f, 0.65f, 1.0f, 0.0f, 0);
        } else {
            digit->scaleTo3D(Vector3(1.0f + 0.6f * p, 1.0f + 0.6f * p, 1.0f), 0.0f, 0);
            digit->addColorTo(0.8f * p, 0.6f * p, 0.0f, 1.0f, 0.0f, 0);
            digit->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
        }
    }
}

void UIMgr::showPortraits(const PlayState& play) {
    for (std::uint32_t k = 0; k < 4; ++k) {
        UIItem_Sprite2* face = portraits[k];
        if (face == nullptr) {
            continue;
        }
        const Chr* who = play.party[k];
        if (who == nullptr) {
            face->hide();
            continue;
        }
        face->show();
        // A fallen member stays on show in dark red; the white in the other branch is what brings
        // the face back after a recovery.
        if (who->hp == 0) {
            face->colorTo(0.5f, 0.2f, 0.2f, 1.0f, 0.0f, 0);
        } else {
            face->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
        }
        // Character id 12 gives column 2, which is 432 to 648 in the large strip and 208 to 312 in
        // the small one.
        const auto c = static_cast<float>(faceCell(who->chara != nullptr ? who->chara->charaId : -1));
        if (k == 0) {
            face->animateImageUv(0, 216.0f * c, 328.0f, 216.0f * c + 216.0f, 544.0f, 0.0f, 0);
        } else {
            face->animateImageUv(0, 104.0f * c, 224.0f, 104.0f * c + 104.0f, 328.0f, 0.0f, 0);
        }
    }
}

void UIMgr::placeEnemyBars() {
    FieldMap* field = currentField();
    for (std::uint32_t n = 0; n < enemyBarCount; ++n) {
        UIItem_hpGuage* bar = enemyBars[n];
        // A bar let go by removeHpBar has no owner but carries kAutoHide. This test has to come
        // before the owner test, which would otherwise hide the bar at once instead of letting its
        // closing tween run.
        if (bar == nullptr || isUIItemHidden(bar) || (bar->getFlags() & kAutoHide) != 0) {
            continue;
        }
        const Chr* owner = bar->owner;
        if (owner == nullptr) {
            bar->hide();
            continue;
        }
        // Off stage, the bar stays at the last point stored while its owner was on stage with hit
        // points left. A defeated owner still on stage is followed live, but that point is not
        // stored.
        Vector3 point = bar->lastPoint;
        if (owner->onStage != 0) {
            point = Vector3(0.0f, 0.0f, 0.0f);
            const MG16Chara* row = owner->chara;
            // A row with an aimHeight measures from the work's centre, one without from its
            // position plus half the height. With height 2, no aimHeight and markerHeight 0.5, the
            // bar sits 1 + 1.5 + 0.5 = 3 above the position.
            if (owner->charWork != nullptr && row != nullptr) {
                point = row->aimHeight != 0.0f
                            ? owner->charWork->getCenterPosition() + Vector3(0.0f, row->aimHeight, 0.0f)
                            : owner->charWork->getPosition() + Vector3(0.0f, row->height * 0.5f, 0.0f);
            }
            point = point + Vector3(0.0f, 1.5f + (row != nullptr ? row->markerHeight : 0.0f), 0.0f);
            if (owner->hp != 0) {
                bar->lastPoint = point;
            }
        }
        if (field == nullptr) {
            continue;
        }
        const Vector4 clip = field->getCamera().m_viewProjectionMatrix * Vector4(point, 1.0f);
        // At or behind the camera plane the division by w would fail or mirror the point onto the
        // screen. A flag is set here instead of calling hide(), and it is cleared as soon as the
        // point is in front again.
        if (clip.getW() <= 0.0f) {
            bar->addFlags(kBehindCamera);
            continue;
        }
        bar->clearFlags(kBehindCamera);
        // Clip x and y over w run from -1 to 1, and y changes sign because HUD y points down:
        // (0.5, 0.5) becomes (480, -270).
        bar->moveTo3D(Vector3(clip.getX() / clip.getW() * kHudUnit * kHudAspect, clip.getY() / clip.getW() * -kHudUnit, 0.0f),
                      0.0f, 0);
    }
}

// Order matters within the frame: a pending entry resets the slides before they are stepped, each
// slide is stepped before its value is used, and the layer's own update comes last, after the new
// places and colours are set.
void UIMgr::updateFrame(float dt, const PlayState& play, bool) {
    for (UIItem_Effect* item : {assistEffectA, assistEffectB, assistStartEffect, assistEndEffect}) {
        if (item != nullptr) {
            (void)item->update(dt);
        }
    }
    if (request == 1) {
        playEntry(play);
    }
    (void)slotSlideX.update(dt);
    for (std::int32_t k = 0; k < play.assistCount && k < static_cast<std::int32_t>(kAssistSlots); ++k) {
        if (assistSlots[k] == nullptr) {
            continue;
        }
        // The slot index picks the column and assistOrder picks the row. At rest, order 0 puts
        // slot 0 at (631.8, 378) and order 1 puts it at y 306.72, while slot 2 with order 0 goes
        // to (703.08, 360.72). A slide of 1.2 adds 648 to x, which carries the slots past the half
        // width of 960.
        const auto r = static_cast<float>(play.assistOrder[k]);
        const float s = slotSlideX.current;
        const Vector3 at = k < 2 ? Vector3((s + 1.17f) * kHudUnit, (0.7f - 0.132f * r) * kHudUnit, 0.0f)
                                 : Vector3((s + 1.17f + 0.132f) * kHudUnit, (0.75f - 0.082f * (r + 1.0f)) * kHudUnit, 0.0f);
        assistSlots[k]->moveTo3D(at, 0.0f, 0);
    }
    (void)useSlideX.update(dt);
    (void)useSlideY.update(dt);
    if (assistUse != nullptr) {
        // A slide of 0 puts the panel at x 437.4 and a slide of 1 at 977.4, beyond the half width.
        // A positive useSlideY raises it, as HUD y points down.
        assistUse->moveTo3D(Vector3((useSlideX.current + 0.81f) * kHudUnit, -kHudUnit * useSlideY.current, 0.0f), 0.0f, 0);
    }
    (void)scorePulse.update(dt);
    // A negative score is raised to 0 before the cast, which would otherwise wrap it to a huge
    // unsigned number.
    showScore(static_cast<std::uint32_t>(std::max(play.score, 0)));
    showPortraits(play);
    if (root != nullptr) {
        root->placeBeforeCamera(-1.0f, 0.0f);
    }
    placeEnemyBars();
    (void)MiniGameUIMgrBase::update(dt);
}

// Bars are matched by the character's address, and placeEnemyBars reads through the same pointer.
// The owner must therefore be cleared, by removeHpBar or resetForPlay, before the character goes
// away.
UIItem_hpGuage* UIMgr::findEnemyBar(const Chr& chr) {
    for (std::uint32_t n = 0; n < enemyBarCount; ++n) {
        if (enemyBars[n] != nullptr && enemyBars[n]->owner == &chr) {
            return enemyBars[n];
        }
    }
    return nullptr;
}

// The kind chooses the target: party members use the bar of their slot, the boss has one bar, and
// other kinds borrow from the enemy pool. With init the value jumps into place; otherwise it
// slides over half a second.
void UIMgr::setHpBar(const Chr& chr, const PlayState& play, bool init) {
    const auto hp = static_cast<float>(chr.hp);
    const auto maxHp = static_cast<float>(chr.maxHp);
    const float d = init ? 0.0f : 0.5f;
    const std::int32_t kind = chr.charaKind();
    if (kind == 1) {
        for (std::uint32_t k = 0; k < 4; ++k) {
            UIItem_barGuage* bar = partyBars[k];
            if (bar == nullptr || play.party[k] == nullptr) {
                continue;
            }
            if (init) {
                bar->reset();
            }
            if (play.party[k] == &chr) {
                bar->maxValue = maxHp;
                bar->setValue(hp, d);
                bar->warnPercent = 20.0f;
            }
        }
        return;
    }
    if (kind == MG16Chara::kBoss) {
        if (bossBar != nullptr) {
            if (init) {
                bossBar->reset();
            }
            bossBar->maxValue = maxHp;
            bossBar->setValue(hp, d);
            bossBar->warnPercent = 0.0f;
        }
        return;
    }
    // Its own bar first, else the last free one not shrinking away.
    UIItem_hpGuage* bar = findEnemyBar(chr);
    if (bar == nullptr) {
        for (std::uint32_t n = 0; n < enemyBarCount; ++n) {
            UIItem_hpGuage* free = enemyBars[n];
            // removeHpBar clears the owner right away but leaves kAutoHide set, so the owner test
            // alone could hand out a bar that is still closing.
            if (free != nullptr && free->owner == nullptr && (free->getFlags() & kAutoHide) == 0) {
                bar = free;
            }
        }
    }
    // With the pool used up the enemy simply goes without a bar; the call logs it and changes
    // nothing.
    if (bar == nullptr) {
        frameworkLog(6, "setHpBar: not empty\n");
        return;
    }
    // A bar claimed with init has zero scale, so it stays out of sight until its owner loses hit
    // points. A drop, say from 100 to 80, shows it at full size and sets hideTimer to 1. An equal
    // or higher value returns without touching the bar, so healing does not bring it up.
    if (init) {
        bar->reset();
        bar->setValue(hp, 0.0f);
        bar->scaleTo3D(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
    } else if (bar->value.current > hp) {
        bar->show();
        bar->hideTimer = 1.0f;
        bar->scaleTo3D(Vector3(1.0f, 1.0f, 1.0f), 0.0f, 0);
    } else {
        return;
    }
    bar->owner = const_cast<Chr*>(&chr);
    bar->maxValue = maxHp;
    bar->setValue(hp, d);
}

// Party bars are left alone. The boss bar is made transparent rather than hidden, so it needs its
// alpha raised again before it can be seen.
void UIMgr::removeHpBar(const Chr& chr) {
    if (chr.isPartyKind()) {
        return;
    }
    if (chr.charaKind() == MG16Chara::kBoss) {
        if (bossBar != nullptr) {
            bossBar->refill = LerpedValue<float>();
            bossBar->colorTo(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0);
        }
        return;
    }
    if (UIItem_hpGuage* bar = findEnemyBar(chr)) {
        bar->scaleTo3D(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
        bar->refill = LerpedValue<float>();
        // Clearing the owner ends the tie to the character at once, while kAutoHide keeps the bar
        // out of the pool for as long as it is set.
        bar->owner = nullptr;
        bar->scaleTo3D(Vector3(0.0f, 0.0f, 0.0f), 0.25f, 0);
        bar->addFlags(kAutoHide);
    }
}

// Clears a pending entry and frees the enemy bars without hiding them; placeEnemyBars hides a
// visible bar that has no owner on its next pass.
void UIMgr::resetForPlay() {
    request = 0;
    assistTime = assistStartTime = 0.0f;
    if (bombGauge != nullptr) {
        (void)bombGauge->setValue(0.0f, 0.0f);
    }
    for (std::uint32_t n = 0; n < enemyBarCount; ++n) {
        if (enemyBars[n] != nullptr) {
            enemyBars[n]->owner = nullptr;
        }
    }
}

// A valid slot index empties that slot and animates the change; any other value empties all slots
// in use and puts the slides straight at rest. Either way the running assist is forgotten, in the
// play state as well as here.
void UIMgr::resetAssistSlots(PlayState& play, std::int32_t slot) {
    assistTime = assistStartTime = 0.0f;
    play.assistEffectRow = kNoAssist;
    runningAssistSlot = 0;
    if (assistUse != nullptr) {
        assistUse->hide();
    }
    slotSlideX.set(1.2f, 0.0f, 0);
    useSlideX.set(0.0f, 0.0f, 0);
    // The charge goes to 0 but the gauge keeps its assist: it is given its own assistRow again.
    const auto empty = [](UIItem_assistGuage* gauge) {
        if (gauge == nullptr) {
            return;
        }
        (void)gauge->setValue(0.0f, 0.0f);
        gauge->setAssistAndMax(gauge->assistRow);
    };
    if (slot >= 0 && slot < static_cast<std::int32_t>(kAssistSlots)) {
        // The slides were just set to their start values above, so these timed calls run from 1.2
        // to 0 for the slots, bringing them in from the right, and from 0 to 1 for the use panel,
        // taking it out.
        slotSlideX.set(0.0f, 0.5f, 2);
        useSlideX.set(1.0f, 0.2f, 2);
        empty(assistSlots[slot]);
    } else {
        for (std::int32_t k = 0; k < play.assistCount && k < static_cast<std::int32_t>(kAssistSlots); ++k) {
            empty(assistSlots[k]);
            if (assistSlots[k] != nullptr) {
                assistSlots[k]->otherActive = assistSlots[k]->selfActive = false;
            }
        }
        slotSlideX.set(0.0f, 0.0f, 0);
        useSlideX.set(1.0f, 0.0f, 0);
        useSlideY.set(0.0f, 0.0f, 0);
    }
    showAssistSlots(play);
    if (assistEffectB != nullptr) {
        assistEffectB->hide();
    }
    if (assistStartEffect != nullptr) {
        assistStartEffect->requestStop();
    }
    if (assistEffectA != nullptr) {
        assistEffectA->hide();
        assistEffectA->stop();
    }
}

// Slots below assistCount are shown at full alpha and the rest hidden. A fade-in started before
// this call would be overwritten.
void UIMgr::showAssistSlots(const PlayState& play) {
    for (std::uint32_t k = 0; k < kAssistSlots; ++k) {
        UIItem_assistGuage* gauge = assistSlots[k];
        if (gauge == nullptr) {
            continue;
        }
        if (static_cast<std::int32_t>(k) < play.assistCount) {
            gauge->show();
            gauge->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
        } else {
            gauge->hide();
        }
    }
}

// Only slots 0 and 1 can answer true, the two that updateFrame lays out in the first column; any
// other index is false whatever its gauge holds.
bool UIMgr::isAssistReady(std::int32_t index) const {
    if (index < 0 || index > 1 || assistSlots[index] == nullptr) {
        return false;
    }
    return assistSlots[index]->isReady();
}

void UIMgr::playAssistCutIn(std::int32_t index) {
    static constexpr const char* kParts[6] = {"PIM", "DESSA", "INKA", "GARROW", "TOVI", "TALVO"};
    if (index < 0 || index > 5 || assistEffectA == nullptr) {
        return;
    }
    // The effect is built hidden, and resetAssistSlots hides it again after use, so it has to be
    // shown for each cut-in.
    assistEffectA->show();
    assistEffectA->playById(2341, -1, kParts[index], 0x800800);
}

void UIMgr::setRootAlpha(float alpha) {
    if (root != nullptr) {
        root->fadeTo(alpha, 0.0f, 0);
    }
}

float UIMgr::slotCharge(std::uint32_t slot) const {
    return slot < kAssistSlots && assistSlots[slot] != nullptr ? assistSlots[slot]->charge : 0.0f;
}

// Copies the hit points into the bar without animation and keeps no link to the character, so
// later changes must come through setHpBar. A null character leaves the bar as it was.
void UIMgr::bindPartyBar(std::uint32_t k, const Chr* chr) {
    if (k >= 4 || partyBars[k] == nullptr || chr == nullptr) {
        return;
    }
    partyBars[k]->maxValue = static_cast<float>(chr->maxHp);
    partyBars[k]->setValue(static_cast<float>(chr->hp), 0.0f);
    partyBars[k]->warnPercent = 20.0f;
}

// begun pairs this with end(): a repeated begin does nothing, and neither does an end without a
// begin, so the field sees matched beginMenu and endMenu calls while it exists. silent skips the
// volume changes only; the filter and the field are handled the same way.
void PauseMenu::begin(bool silent) {
    if (begun) {
        return;
    }
    KX3App* app = getApp();
    if (!silent && app != nullptr) {
        if (FSoundBase* sound = app->getSoundManager()) {
            (void)sound->setGroupVolume(1, 0.85f, 0.2f);
            (void)sound->setGroupVolume(2, 0.5f, 0.2f);
        }
        (void)app->fadeBgmVolume(0.5f, 0.2f, 0);
    }
    fadedVolumes = !silent;
    if (app != nullptr) {
        app->setFilterLerp(1.0f, false, 0.0f, 3);
    }
    clearSavedState();
    if (FieldMap* field = currentField()) {
        field->beginMenu(*this);
        // The game draws over a field that keeps its menu byte.
        field->m_noMenuOpen = 1;
    }
    begun = true;
}

void PauseMenu::end() {
    if (!begun) {
        return;
    }
    // The volumes go to full, not to levels remembered from before the pause, so anyone using
    // other levels must set them again afterwards.
    if (KX3App* app = getApp()) {
        if (FSoundBase* sound = app->getSoundManager()) {
            (void)sound->setGroupVolume(1, 1.0f, 0.2f);
            (void)sound->setGroupVolume(2, 1.0f, 0.2f);
        }
        (void)app->fadeBgmVolume(1.0f, 0.2f, 0);
    }
    if (FieldMap* field = currentField()) {
        field->endMenu(*this);
    }
    begun = false;
    fadedVolumes = false;
}

void UIMgrFront::build() {
    if (root != nullptr) {
        return;
    }
    root = makeLayerRoot(*this);
    frontEffect = hudEffect(root, 0.0f, -135.0f);
    addItem(frontEffect, false);
    // The index fixes the role throughout this class: 0 is the menu, 1 the question text and 2 the
    // yes/no choice.
    for (UIItem_MG16Window*& window : windows) {
        window = new UIItem_MG16Window();
        window->build(root, frameTexture, iconTexture);
        addItem(window, false);
    }
    helpWindow = new UIItem_MG16WindowHelp();
    helpWindow->build(root, frameTexture, iconTexture);
    // The help window's pictures are listed as items in their own right, ahead of the window. They
    // are read from the window, so its build has to run first.
    addItem(helpWindow->dimmer, false);
    addItem(helpWindow->backdropPicture, false);
    addItem(helpWindow->pagePicture, false);
    addItem(helpWindow, false);
}

void UIMgrFront::addTextRow(UIItem_MG16Window& window, std::int32_t value, std::int32_t text) {
    const KX3App* app = getApp();
    const TextTable* texts = app != nullptr ? app->getTables().text : nullptr;
    const char* cell = texts != nullptr ? texts->find(text) : nullptr;
    // A missing app, table or text gives an empty cell instead of dropping the row, so its value
    // can still be chosen.
    cell = cell != nullptr ? cell : "";
    window.addRow(value, &cell, 1, 0);
}

void UIMgrFront::readWindows() {
    // A decided row's value, -2 for a cancel; the list is ready again.
    const auto answer = [](UIItem_MG16Window* window, std::int32_t& out) {
        if (window == nullptr || !window->isShowing()) {
            return;
        }
        ListMenu& list = window->list;
        // Until a row is decided or the list is cancelled, out keeps the value set on opening: -1
        // for the menu and help, 0 for yes/no. After an answer the list's result is cleared, so
        // one decision is reported once.
        const std::int32_t r = list.getResult();
        if (r == ListMenu::kCancelled) {
            out = -2;
        } else if (const ListMenuEntry* entry = r >= 0 ? list.getEntry(r) : nullptr) {
            out = static_cast<std::int32_t>(entry->value);
        } else {
            return;
        }
        list.result = ListMenu::kNoResult;
    };
    if (menuWindow.open && windows[0] != nullptr) {
        answer(windows[0], menuWindow.decided);
        std::int16_t cursor[2];
        windows[0]->list.saveCursor(cursor);
        menuWindow.cursor = cursor[0];
        menuWindow.scroll = cursor[1];
    }
    if (yesNoOpen) {
        answer(windows[2], yesNo);
    }
    if (helpState.open && helpWindow != nullptr && helpWindow->isShowing()) {
        answer(helpWindow, helpState.decided);
        helpState.focus = static_cast<std::int32_t>(helpWindow->cursorValue());
    }
    // picturesShown and helpPage are the state that counts; they are applied to the window again
    // each frame, so changing the fields is enough. A negative page is taken as 0 because the cast
    // to unsigned would make it huge.
    if (helpWindow != nullptr && (helpState.open || menuKind == kHint)) {
        if (picturesShown) {
            helpWindow->showPictures();
            helpWindow->setPage(helpPage > 0 ? static_cast<std::uint32_t>(helpPage) : 0, true);
        } else {
            helpWindow->hidePictures();
        }
    }
}

void UIMgrFront::updateFrame(float dt, const PlayState&, bool paused) {
    readWindows();
    if (root != nullptr) {
        root->placeBeforeCamera(-1.0f, 0.0f);
    }
    if (frontEffect != nullptr) {
        (void)frontEffect->update(dt);
        if (paused) {
            const float t = rawFrameTime();
            (void)frontEffect->update(t);
            if (EffectPlayWork* work = frontEffect->getPlay(); work != nullptr && work->isPlaying(false)) {
                work->update(t);
            }
        }
    }
    // While paused, the windows and the front effect are stepped by raw frame time, so the menus
    // keep moving even if dt is 0.
    if (paused) {
        const float t = rawFrameTime();
        for (UIItem* window : {static_cast<UIItem*>(windows[2]), static_cast<UIItem*>(windows[1]),
                               static_cast<UIItem*>(windows[0]), static_cast<UIItem*>(helpWindow)}) {
            if (window != nullptr) {
                (void)window->update(t);
            }
        }
    }
    (void)MiniGameUIMgrBase::update(dt);
}

void UIMgrFront::setRootAlpha(float alpha) {
    if (root != nullptr) {
        root->fadeTo(alpha, 0.0f, 0);
    }
}

// menuKind is set first because openHelp and buildMenu branch on it. A hint pauses and opens a
// help page, a freeze pauses silently with nothing on show, and the other kinds play a title; of
// those only kPause begins the pause. The menu's rows are not made here but by buildMenu.
void UIMgrFront::openMenu(std::int32_t kind, std::uint16_t hintFlag) {
    menuKind = kind;
    if (kind == kHint) {
        pauseMenu.begin(false);
        openHelp(hintFlag == 28015 ? 3 : hintFlag == 28046 ? 2 : 1);
        return;
    }
    if (kind == kFreeze) {
        pauseMenu.begin(true);
        return;
    }
    frontEffectShown = true;
    frontEffectPart = kind == kPause ? "PAUSE" : "GAMEOVER";
    if (frontEffect != nullptr) {
        frontEffect->show();
        frontEffect->playById(2329, -1, frontEffectPart, 0x800800);
    }
    if (kind == kPause) {
        pauseMenu.begin(false);
    }
    menuWindow.open = true;
    menuWindow.decided = -1;
}

// Undoes openMenu according to menuKind, so that must still hold the kind that was opened. A kind
// added to openMenu needs its matching branch here.
void UIMgrFront::closeMenu() {
    if (menuKind == kHint) {
        hidePictures();
        pageAlpha = 0.0f;
        helpState.open = false;
        if (helpWindow != nullptr) {
            helpWindow->hidePictures();
            if (helpWindow->pagePicture != nullptr) {
                helpWindow->pagePicture->fadeTo(0.0f, 0.0f, 0);
            }
        }
    } else if (menuKind != kFreeze) {
        frontEffectShown = false;
        frontEffectPart = "";
        if (frontEffect != nullptr) {
            frontEffect->stop();
            frontEffect->hide();
        }
    }
    menuWindow.open = false;
    for (UIItem_MG16Window* window : windows) {
        if (window != nullptr) {
            window->close();
        }
    }
    if (helpWindow != nullptr) {
        helpWindow->close();
    }
    // These are the three kinds for which openMenu began the pause, so the list must follow any
    // change there.
    if (menuKind == kPause || menuKind == kFreeze || menuKind == kHint) {
        pauseMenu.end();
    }
}

void UIMgrFront::buildMenu(bool withRetry, bool withReturnAndHelp) {
    menuHasRetry = withRetry;
    menuHasReturnAndHelp = withReturnAndHelp;
    menuWindow.open = true;
    menuWindow.decided = -1;
    if (UIItem_MG16Window* window = windows[0]) {
        // Rows are cleared first, or a rebuilt menu would add to the old ones. Values belong to
        // the choice and not to its position: with retry alone the rows give 1 and 2, with return
        // and help alone they give 3, 4 and 2, so decided reads the same in either menu.
        window->clear();
        if (withReturnAndHelp) {
            addTextRow(*window, 3, 1419);
            addTextRow(*window, 4, 1420);
        }
        if (withRetry) {
            addTextRow(*window, 1, 1417);
        }
        addTextRow(*window, 2, 1418);
        window->open(0.0f, 216.0f, menuKind == kPause);
        window->show();
    }
}

// The question is a single row used as plain text; readWindows takes no answer from this window,
// so the row's value goes unread there.
void UIMgrFront::showQuestion(std::int32_t textId) {
    questionOpen = true;
    questionText = textId;
    if (UIItem_MG16Window* window = windows[1]) {
        window->clear();
        addTextRow(*window, 1, textId);
        window->open(0.0f, -162.0f, false);
        window->show();
    }
}

void UIMgrFront::showYesNo() {
    yesNoOpen = true;
    // 0 means no answer yet; readWindows then puts in 1 or 2 for the chosen row, or -2 for a
    // cancel.
    yesNo = 0;
    if (UIItem_MG16Window* window = windows[2]) {
        window->clear();
        addTextRow(*window, 1, 1423);
        addTextRow(*window, 2, 1424);
        window->open(0.0f, 86.4f, true);
        window->show();
    }
}

void UIMgrFront::openHelp(std::int32_t page) {
    helpState.open = true;
    helpState.decided = -1;
    helpState.focus = -1;
    helpPage = page;
    // The picture state is set before the null check and does not depend on the window;
    // readWindows applies it later.
    showPictures();
    pageAlpha = 1.0f;
    if (helpWindow == nullptr) {
        return;
    }
    if (menuKind == kHint) {
        // A hint shows its page alone: no rows, the pictures beside.
        helpWindow->setPage(static_cast<std::uint32_t>(page), false);
        helpWindow->clear();
        for (UIItem* picture : {static_cast<UIItem*>(helpWindow->pagePicture),
                                static_cast<UIItem*>(helpWindow->backdropPicture)}) {
            if (picture != nullptr) {
                picture->moveTo3D(Vector3(434.0f, 46.0f, 0.0f), 0.0f, 0);
                picture->fadeTo(0.0f, 0.0f, 0);
                picture->fadeTo(1.0f, 0.02f, 0);
            }
        }
        // This comes after the loop on purpose: it gives the page picture a target of 0.5, while
        // the backdrop goes on to 1.
        if (helpWindow->pagePicture != nullptr) {
            helpWindow->pagePicture->fadeTo(0.5f, 0.02f, 0);
        }
        return;
    }
    helpWindow->open(-547.2f, 0.0f, true);
    helpWindow->show();
    helpWindow->setPage(static_cast<std::uint32_t>(page), false);
}

}  // namespace Mg16
