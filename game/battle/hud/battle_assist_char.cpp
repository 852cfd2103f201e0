// The assist portrait: its character (borrowed or made), its panel by
// layout, the slide machine, the speech bubble pointing at the panel and the
// portrait's effect.
#include "game/battle/hud/battle_assist_char.h"

#include "engine/core/log.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/hud/ui_btl_cut_in.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/windows/popup_msg_window.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_sprite.h"

using Zizuz::Math::Vector2;
using Zizuz::Math::Vector3;

namespace {

using RenderTarget = Zizuz::PRendering::PRenderTarget;

// The small bust-shot pool's targets.
constexpr std::int32_t kTargetSize = 2;
// Shared by the slides and the fades, so a move and the fade started with it end together.
constexpr float kSlide = 0.25f;
constexpr std::int32_t kCosine = 3;

// One panel shape. The corners cut the slanted panel out of the render target, the two rows pick
// the sprites drawn behind and in front of it, x and y are where show puts the strip, and the
// camera values are added to the offsets createChar stored.
struct Layout {
    // Top left, top right, bottom left, bottom right, in the target's
    // pixels (y up).
    float corners[4][2];
    std::int32_t backRow;
    std::int32_t frontRow;
    float x, y;
    float cameraX, cameraY;
};

// Layouts 0 and 1 share a shape and differ in frames and camera shift; 2 and 3 share the wide
// shape and differ only in frames. Each y must match panelY, or the panel would jump when a slide
// starts.
constexpr Layout kLayoutTable[BattleAssistChar::kLayouts] = {
    {{{0, 260}, {352, 233}, {0, 0}, {392, 62}}, 10704, 10705, 0, 600, 0.1f, -0.17f},
    {{{0, 260}, {352, 233}, {0, 0}, {392, 62}}, 10710, 10711, 0, 600, 0.075f, -0.13f},
    {{{0, 341}, {448, 228}, {0, 0}, {512, 30}}, 10706, 10707, 0, 679, 0.0f, -0.17f},
    {{{0, 341}, {448, 228}, {0, 0}, {512, 30}}, 10708, 10709, 0, 679, 0.0f, -0.17f},
};

FieldMap* currentField() {
    KX3App* app = getApp();
    return app != nullptr ? static_cast<FieldMap*>(app->getFieldMap()) : nullptr;
}

// Where the panel slides from: further left for the wide layouts.
float hiddenX(std::uint16_t layout) { return layout >= 2 && layout <= 3 ? -256.0f : -196.0f; }
float panelY(std::uint16_t layout) { return layout >= 2 && layout <= 3 ? 679.0f : 600.0f; }

}  // namespace

BattleAssistChar::~BattleAssistChar() { release(); }

// A character already standing in the field is borrowed; otherwise the field makes one from the
// name table's row, and ownsFieldChar marks it as this object's to give back.
void BattleAssistChar::createChar(std::uint16_t charId, float yawDegrees, float offsetA, float offsetB,
                                  float modelScale) {
    KX3App* app = getApp();
    const NameTable* names = app != nullptr ? app->getTables().name : nullptr;
    if (names == nullptr) {
        return;
    }
    releaseSprites();
    ownsFieldChar = false;
    speaking = false;
    releaseEffect();
    FieldMap* field = currentField();
    if (CharWork* standing = field != nullptr ? field->findChara(charId) : nullptr) {
        setRenderChar(standing);
        Zizuz::logPrintf(2, "BattleAssistChar::createChar(%d) : use field chr\n", charId);
    } else {
        release();
        const NameTableData* row = names->find(charId);
        if (row == nullptr) {
            Zizuz::logPrintf(1, "BattleAssistChar：t_nameからデータが取得できませんでした。(chrid:%d)\n", charId);
            return;
        }
        CharWork* made = field != nullptr
                             ? field->createChara(row->m_model.c_str(), row->m_clipSet.c_str(), charId,
                                                  Vector3(10000.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f),
                                                  Vector3(1.0f, 1.0f, 1.0f), 1.0f, 0.5f, 0, 1, 3, 8, true, 0, false)
                             : nullptr;
        Zizuz::logPrintf(2, "BattleAssistChar::createChar(%d) : new create chr\n", charId);
        // After the release above, a failure leaves renderChar null, so a following show returns
        // at once.
        if (made == nullptr) {
            Zizuz::logPrintf(1, "BattleAssistChar：キャラの作成に失敗しました。(chrid:%d)\n", charId);
            return;
        }
        fieldChar = made;
        ownsFieldChar = true;
        (void)made->loadAniScript(row->m_animationScript.c_str(), false, false);
        setRenderChar(made);
    }
    // Set last, because release on the making path zeroes the yaw and both offsets.
    yaw = yawDegrees;
    scale = modelScale;
    offsetX = offsetA;
    offsetY = offsetB;
}

// Rebuilds the strip and its frames for the current character and leaves the strip at alpha 0, so
// nothing is seen until a state such as kSlideIn or kAppear fades it in.
void BattleAssistChar::show(std::uint16_t panelLayout) {
    if (renderChar == nullptr) {
        return;
    }
    releaseSprites();
    // Has to follow releaseSprites, which sets the layout back to 0.
    layout = panelLayout < kLayouts ? panelLayout : 0;
    const Layout& l = kLayoutTable[layout];
    offsetX += l.cameraX;
    offsetY += l.cameraY;
    KX3App* app = getApp();
    // The target is taken once and kept over later calls until releaseTarget.
    if (m_target == nullptr && app != nullptr) {
        m_target = app->acquireBustShotTarget(kTargetSize);
    }
    auto* target = static_cast<RenderTarget*>(m_target);
    if (target == nullptr) {
        return;
    }
    const auto* texture = static_cast<const Zizuz::PRendering::PTexture2D*>(target->m_texture);
    // The size turns corner pixels into texture coordinates; 512 stands in when the texture is
    // absent or reports 0.
    const float w = texture != nullptr && texture->m_width != 0 ? static_cast<float>(texture->m_width) : 512.0f;
    const float h = texture != nullptr && texture->m_height != 0 ? static_cast<float>(texture->m_height) : 512.0f;
    float sumX = 0.0f;
    float sumY = 0.0f;
    float top = 0.0f;
    // Twice the mean of the four corners gives the portrait's average width and height. Layout 0
    // has x sum 744 and y sum 555, so buildPortrait gets 372 and 277, the half cut off by the
    // cast.
    for (const auto& c : l.corners) {
        sumX += c[0];
        sumY += c[1];
        top = c[1] > top ? c[1] : top;
    }
    // On the screen y runs down: the panel hangs from its highest corner.
    float corners[4][2];
    float uvs[4][2];
    // Both y values flip. In layout 0 on a 512 by 512 target, the corner (392, 62) lands at (392,
    // 198) on the panel, with texture coordinates of about (0.766, 0.879).
    for (int n = 0; n < 4; ++n) {
        corners[n][0] = l.corners[n][0];
        corners[n][1] = top - l.corners[n][1];
        uvs[n][0] = l.corners[n][0] / w;
        uvs[n][1] = 1.0f - l.corners[n][1] / h;
    }
    strip = new UIBtlCutIn_3DChar;
    if (strip == nullptr ||
        !strip->buildPortrait(renderChar, target, static_cast<std::int16_t>(2.0f * sumX / 4.0f),
                              static_cast<std::int16_t>(2.0f * sumY / 4.0f), corners, uvs)) {
        // A strip that failed to build is dropped, so elsewhere a non-null strip means a built
        // one.
        delete strip;
        strip = nullptr;
        return;
    }
    strip->setParent(this);
    strip->view.angleOffset = yaw;
    strip->view.setCameraOffset(offsetX, offsetY, 0.0f);
    // A scale of zero or less is read as 1.
    strip->zoom = scale > 0.0f ? scale : 1.0f;
    strip->moveTo(l.x, l.y, 0.0f, 0);
    backFrame = BattleUiRows::makeSprite(BattleUiRows::find(m_table, l.backRow), m_ui, strip, 1.0f);
    frontFrame = BattleUiRows::makeSprite(BattleUiRows::find(m_table, l.frontRow), m_ui, strip, 1.0f);
    strip->fadeTo(0.0f, 0.0f, 0);
}

// Prepares the portrait but leaves the machine in kIdle with the strip transparent; the entrance
// has to be started separately, as slideIn does.
void BattleAssistChar::showCharacter(std::uint16_t charId, float yawDegrees, float offsetA, float offsetB,
                                     float modelScale, std::int32_t panelLayout) {
    layout = 0;
    state = kIdle;
    timer = 0.0f;
    speaking = false;
    placePopup = false;
    hide();
    createChar(charId, yawDegrees, offsetA, offsetB, modelScale);
    // The range is checked before narrowing: 65537 cut to 16 bits would pass as layout 1.
    show(static_cast<std::uint16_t>(panelLayout >= 0 && panelLayout < kLayouts ? panelLayout : 0));
}

// The motion itself starts in the next update, when step meets kSlideIn. If no strip could be
// built, that update returns the state to kIdle instead.
void BattleAssistChar::slideIn() {
    state = kSlideIn;
    show();
}

// Ignored while the timer runs, and without a strip, which the fade states use unchecked.
// fadeInRequest keeps the same rule.
void BattleAssistChar::fadeOutRequest() {
    if (strip != nullptr && timer <= 0.0f) {
        state = kDim;
    }
}

void BattleAssistChar::fadeInRequest() {
    if (strip != nullptr && timer <= 0.0f) {
        state = kBrighten;
    }
}

// Null is ignored and the current character stays. A different character ends the running effect,
// and an existing strip is pointed at the new one without being rebuilt.
void BattleAssistChar::setRenderChar(CharWork* character) {
    if (character == nullptr) {
        return;
    }
    if (character != renderChar) {
        releaseEffect();
    }
    renderChar = character;
    if (strip != nullptr) {
        strip->view.character = character;
    }
}

void BattleAssistChar::setRenderCharOf(const BattleCharWork* character) {
    if (character != nullptr) {
        setRenderChar(character->chara);
    }
}

bool BattleAssistChar::isShowingChar(std::uint16_t charId) const {
    return renderChar != nullptr && renderChar->getId() == charId;
}

void BattleAssistChar::release() {
    // The view is released first, while the character it points to is still there.
    if (strip != nullptr) {
        strip->view.release();
    }
    renderChar = nullptr;
    yaw = 0.0f;
    offsetX = offsetY = 0.0f;
    // Only a character made here goes back to the field; a borrowed one is merely forgotten.
    if (ownsFieldChar && fieldChar != nullptr) {
        if (FieldMap* field = currentField()) {
            field->releaseCharacter(fieldChar);
        }
    }
    fieldChar = nullptr;
    ownsFieldChar = false;
    releaseSprites();
    releaseEffect();
    // Comes after releaseSprites, because the strip was built on this target.
    releaseTarget();
}

// Keeps the character and the target, so show can build the next panel from them.
void BattleAssistChar::releaseSprites() {
    layout = 0;
    delete backFrame;
    delete frontFrame;
    delete strip;
    backFrame = frontFrame = nullptr;
    strip = nullptr;
}

// release, which createChar also calls, leaves the state and timer alone; this also returns the
// machine to its start and hides the item.
void BattleAssistChar::releaseDisplay() {
    release();
    layout = 0;
    state = kIdle;
    timer = 0.0f;
    speaking = false;
    placePopup = false;
    hide();
}

// The effect is stopped and its pointer dropped, not deleted here.
void BattleAssistChar::releaseEffect() {
    if (effect != nullptr) {
        effect->stop(true);
        effect = nullptr;
    }
}

void BattleAssistChar::releaseTarget() {
    KX3App* app = getApp();
    if (m_target != nullptr && app != nullptr) {
        // Must name the same size the target was acquired with.
        app->unregisterDrawEntry(kTargetSize, static_cast<RenderTarget*>(m_target));
    }
    m_target = nullptr;
}

// The frames are not passed the colour here, since update copies the strip's colour to them.
void BattleAssistChar::colorTo(float r, float g, float b, float a, float duration, std::int32_t curve) {
    UIItem::colorTo(r, g, b, a, duration, curve);
    if (strip != nullptr) {
        strip->colorTo(r, g, b, a, duration, curve);
    }
}

bool BattleAssistChar::stripIdle() const { return strip == nullptr || !isAnimating(strip); }

// Handles one state per call, and update calls it only with a strip, so the cases use it
// unchecked. The way in is kSlideIn, kArriving, then kSpeaking or kIdle; the way out is kSlideOut,
// kLeaving, kIdle. One state starts a motion and the next waits until the strip is idle.
void BattleAssistChar::step() {
    const float x = hiddenX(layout);
    const float y = panelY(layout);
    switch (state) {
        case kIdle:
            if (speaking && renderChar != nullptr) {
                state = kSpeaking;
            }
            return;
        case kSlideIn:
            // The zero-duration calls set the starting point at once and the timed ones run from
            // there: layout 0 slides from x -196 to 0 at y 600 while its alpha goes from 0 to 1.
            strip->moveTo(x, y, 0.0f, 0);
            strip->moveTo(0.0f, y, kSlide, kCosine);
            strip->fadeTo(0.0f, 0.0f, 0);
            strip->fadeTo(1.0f, kSlide, kCosine);
            state = kArriving;
            return;
        case kArriving:
            if (stripIdle()) {
                // Raised only once the slide has ended, so the bubble is anchored to the panel's
                // resting place; the same update uses it up.
                placePopup = true;
                if (speaking && renderChar != nullptr) {
                    state = kSpeaking;
                } else {
                    speaking = false;
                    state = kIdle;
                }
            }
            return;
        case kAppear:
            strip->fadeTo(1.0f, kSlide, 0);
            state = kStaying;
            return;
        case kStaying:
            // Waits for the timer as well as the fade. The exact comparison works because update
            // clamps the timer to 0.
            if (stripIdle() && timer == 0.0f) {
                strip->fadeTo(1.0f, 0.0f, 0);
                state = kSlideOut;
            }
            return;
        case kSlideOut:
            // Alpha 1 and x 0 are set outright, so the exit starts from the same place whatever
            // the strip was doing.
            strip->fadeTo(1.0f, 0.0f, 0);
            strip->fadeTo(0.0f, kSlide, kCosine);
            strip->moveTo(0.0f, y, 0.0f, 0);
            strip->moveTo(x, y, kSlide, kCosine);
            state = kLeaving;
            return;
        case kLeaving:
            if (stripIdle()) {
                state = kIdle;
            }
            return;
        // Dimming fades the strip where it stands and keeps it built, so kBrighten can bring it
        // back without another show.
        case kDim:
            strip->fadeTo(0.0f, kSlide, 0);
            state = kDimmed;
            return;
        case kDimmed:
        case kBright:
            if (stripIdle()) {
                strip->fadeTo(state == kDimmed ? 0.0f : 1.0f, 0.0f, 0);
                state = kIdle;
            }
            return;
        case kBrighten:
            strip->fadeTo(1.0f, kSlide, 0);
            state = kBright;
            return;
        case kSpeaking: {
            // A cleared flag or a missing character ends the speech without a slide out; only the
            // end of the voice, read below as state 0, sends the panel away.
            if (!speaking || renderChar == nullptr) {
                speaking = false;
                state = kIdle;
                return;
            }
            KX3App* app = getApp();
            if (app == nullptr || app->getCharacterVoiceState(renderChar->getId(), false) == 0) {
                speaking = false;
                state = kSlideOut;
            }
            return;
        }
        default:
            return;
    }
}

// Needs both the strip and renderChar, which update checks first. A popup whose anchor is already
// fixed keeps its place.
void BattleAssistChar::anchorPopup() {
    FieldMap* field = currentField();
    PopupMsgWindow* popup = field != nullptr ? field->getPopupWindow(renderChar->getId()) : nullptr;
    if (popup != nullptr && !popup->anchorFixed) {
        const Vector2 at = strip->getWorldPosition(true, true);
        popup->anchorFixed = true;
        popup->fixedAnchor[0] = at.getX();
        popup->fixedAnchor[1] = at.getY();
        popup->calcPos(true, false);
    }
}

// The order matters: step starts motions, then the item and the strip advance, and only then are
// the popup's anchor and the frames' colour read from the strip. The result is the item's own, not
// the strip's.
bool BattleAssistChar::update(float dt) {
    // Never drops below 0: a timer of 0.1 with a dt of 0.25 becomes 0, not -0.15.
    timer = timer - dt > 0.0f ? timer - dt : 0.0f;
    if (strip != nullptr) {
        step();
    } else if (state != kIdle) {
        // Nothing to slide or fade: the portrait could not be made, and a
        // caller waiting for its end would wait for ever.
        state = kIdle;
        speaking = false;
    }
    // createChar stores only characters it made in fieldChar, so a borrowed one's script threads
    // are not advanced here.
    if (fieldChar != nullptr) {
        fieldChar->updateScriptThreads(dt);
    }
    const bool shown = UIItem::update(dt);
    if (strip != nullptr) {
        (void)strip->update(dt);
        if (placePopup && renderChar != nullptr) {
            anchorPopup();
        }
    }
    // Cleared whether or not a popup was found, so each arrival gets one try.
    placePopup = false;
    const Vector4 colour = strip != nullptr ? strip->getWorldColor(true) : getWorldColor(true);
    for (UIItem_Sprite* frame : {backFrame, frontFrame}) {
        if (frame != nullptr) {
            frame->colorTo4(colour, 0.0f, 0);
            (void)frame->update(dt);
        }
    }
    return shown;
}

void BattleAssistChar::render() {
    if (isUIItemHidden(this)) {
        return;
    }
    if (backFrame != nullptr) {
        backFrame->render();
    }
    if (strip != nullptr && strip->getWorldAlpha(true) > 0.0f) {
        if (strip->picture != nullptr && strip->picture->sprite != nullptr) {
            // Red, green and blue go back to 1 and only the alpha is kept, so the picture's sprite
            // carries no tint into the draw, while the frames keep theirs.
            const float alpha = strip->picture->sprite->m_colour[3];
            strip->picture->sprite->setColor(1.0f, 1.0f, 1.0f, alpha);
        }
        strip->render();
    }
    if (frontFrame != nullptr) {
        frontFrame->render();
    }
}

void BattleAssistChar::render3D() {
    if (strip == nullptr || !(strip->getWorldAlpha(true) > 0.0f)) {
        return;
    }
    FieldMap* field = currentField();
    if (field != nullptr) {
        // The hook is set just around this strip's draw and cleared after it, so the field neither
        // runs it for other portraits nor keeps a pointer to this object.
        field->setPortraitPostHook(&BattleAssistChar::drawEffect, this);
    }
    strip->render3D();
    if (field != nullptr) {
        field->setPortraitPostHook(nullptr, nullptr);
    }
}

void BattleAssistChar::drawEffect(void* assist) {
    // The untyped pointer is the object render3D passed along with the hook.
    auto* self = static_cast<BattleAssistChar*>(assist);
    if (self != nullptr && self->effect != nullptr && self->effect->isPlaying(false)) {
        self->effect->drawImmediate(15);
    }
}
