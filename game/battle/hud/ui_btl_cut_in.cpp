// The cut-in widget: the queue of picture names, the picture loads, the
// state machine that builds, shows and folds each cut-in's pieces, and
// their release.
#include "game/battle/hud/ui_btl_cut_in.h"

#include <cstdio>
#include <cstring>

#include "engine/core/log.h"
#include "framework/core/asset_loader.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/scene_colour_filter.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/sprite_view.h"
#include "game/draw/texture_mgr.h"
#include "game/ui/ui_script.h"
#include "game/ui/ui_sprite.h"

using Zizuz::Math::Vector4;
using Zizuz::PRendering::PTexture2D;

namespace {

// Seconds a cut-in stays up once its pieces have come to rest: the eye strips, the same strips
// when the acting character is an enemy, and the rush.
constexpr float kHold = 3.0f;
constexpr float kEnemyHold = 1.8f;
constexpr float kRushHold = 1.5f;
constexpr std::uint32_t kRushMost = 3;
constexpr std::uint32_t kBurstMost = 4;
constexpr std::int32_t kFirstReleasedSlot = 16;
constexpr std::int32_t kLastReleasedSlot = 18;

// Null without an application, so callers must test the result before they load or release.
TextureMgr* textures() {
    KX3App* app = getApp();
    return app != nullptr ? &app->getTextureMgr() : nullptr;
}

// The loaded texture of the entry, or null while it loads.
PTexture2D* loaded(const TextureEntry* entry) { return entry != nullptr ? entry->texture : nullptr; }

// Deletes the items and empties the array as well, so a second release finds nothing and no
// pointer to a deleted item stays behind.
template <typename T>
void deleteAll(Zizuz::PArray<T*>& items) {
    for (T* item : items) {
        delete item;
    }
    (void)items.reset();
}

// The array is emptied even when there is no texture manager to hand the entries back to.
void releaseEntries(Zizuz::PArray<TextureEntry*>& entries) {
    TextureMgr* mgr = textures();
    for (TextureEntry* entry : entries) {
        if (mgr != nullptr) {
            mgr->releaseTexture(entry);
        }
    }
    (void)entries.reset();
}

// The scene behind the link cut-in as a colour negative, or as it is.
void setNegativeScene(bool negative) {
    // Each colour channel is scaled by -1 and raised by 1, so 0.2 becomes 0.8, while alpha is
    // scaled by 1 and keeps its value.
    if (negative) {
        sceneColourFilter().set(Vector4(-1.0f, -1.0f, -1.0f, 1.0f), Vector4(1.0f, 1.0f, 1.0f, 0.0f));
    } else {
        sceneColourFilter().set(Vector4::zero(), Vector4::zero());
    }
}

}  // namespace

UIBtlCutIn::UIBtlCutIn(BattleProc* battleProc, const BattleTable* battleTable, UIScript* script)
    : battle(battleProc), table(battleTable), ui(script) {}

UIBtlCutIn::~UIBtlCutIn() {
    releaseAll();
    (void)names.reset();
}

// A name already queued counts as success but adds nothing, even when the queue is full. The
// queue's count is therefore the number of different pictures, which is what startRequest compares
// with its minimum.
bool UIBtlCutIn::queueName(const Name& code, const char* caller) {
    for (const Name& queued : names) {
        if (std::strcmp(queued.text, code.text) == 0) {
            return true;
        }
    }
    if (names.count() >= kNameCapacity) {
        Zizuz::logPrintf(2, "%s: no room for \"%s\"\n", caller, code.text);
        return false;
    }
    return names.pushBack(code) == Zizuz::ZE_RESULT_NO_ERROR;
}

bool UIBtlCutIn::addChar(const BattleCharWork* character) {
    if (character == nullptr || character->chara == nullptr) {
        return false;
    }
    Name code;
    getCharImageCode(character, nullptr, -1, code.text, kNameSize, true, false, false);
    return queueName(code, "UIBtlCutIn::addChar");
}

bool UIBtlCutIn::addCharById(std::uint16_t id) {
    if (id == 0xFFFF) {
        return false;
    }
    Name code;
    getCharImageCode(nullptr, nullptr, id, code.text, kNameSize, true, false, false);
    return queueName(code, "UIBtlCutIn::addCharById");
}

bool UIBtlCutIn::addFace(std::uint16_t id, std::int32_t kind) {
    (void)kind;
    return addCharById(id);
}

// Starts one load per queued name in queue order, so images[n] belongs to the n-th name. The names
// are used up on success and on failure alike. After a failure the entries loaded so far remain in
// images, and the caller has to call releaseAll. An empty queue succeeds with no images.
bool UIBtlCutIn::loadImages(const char* prefix) {
    KX3App* app = getApp();
    FAssetLoader* loader = app != nullptr ? app->getAssetLoader() : nullptr;
    TextureMgr* mgr = textures();
    bool ok = true;
    for (const Name& queued : names) {
        char composed[kNameSize];
        const int length = std::snprintf(composed, sizeof composed, "%s%s", prefix, queued.text);
        // snprintf returns the length the whole name would need, so a result of 32 or more means
        // it was cut; 31 characters are the most that fit.
        if (length < 0 || static_cast<std::uint32_t>(length) >= sizeof composed) {
            Zizuz::logPrintf(2, "UIBtlCutIn: the picture name \"%s%s\" is too long\n", prefix, queued.text);
            ok = false;
            break;
        }
        if (loader == nullptr || mgr == nullptr || !loader->exists(composed, nullptr)) {
            Zizuz::logPrintf(2, "崩しカットイン画像がありません。%s\n", composed);
            ok = false;
            break;
        }
        TextureEntry* entry = mgr->loadTextureAsync(composed, nullptr, 0, -1, 0.0f);
        if (entry == nullptr || images.pushBack(entry) != Zizuz::ZE_RESULT_NO_ERROR) {
            // An entry the array could not take is released here, because releaseAll only finds
            // those stored in images.
            if (entry != nullptr) {
                mgr->releaseTexture(entry);
            }
            ok = false;
            break;
        }
    }
    (void)names.reset();
    return ok;
}

// The position in masks matters: the first name queued is maskTexture(0), the second
// maskTexture(1). The eye cut-in keeps its masks there and the valiant rage its two backs.
bool UIBtlCutIn::queueMask(const char* name) {
    TextureMgr* mgr = textures();
    TextureEntry* entry = mgr != nullptr ? mgr->loadTextureAsync(name, nullptr, 0, -1, 0.0f) : nullptr;
    if (entry == nullptr) {
        return false;
    }
    if (masks.pushBack(entry) != Zizuz::ZE_RESULT_NO_ERROR) {
        mgr->releaseTexture(entry);
        return false;
    }
    return true;
}

// True only when every entry has its texture, which also holds for empty arrays. The waiting
// states ask again on each update.
bool UIBtlCutIn::imagesReady() const {
    for (const TextureEntry* entry : images) {
        if (loaded(entry) == nullptr) {
            return false;
        }
    }
    for (const TextureEntry* entry : masks) {
        if (loaded(entry) == nullptr) {
            return false;
        }
    }
    return true;
}

// Null for an index out of range as well as for a picture that is still loading.
PTexture2D* UIBtlCutIn::imageTexture(std::uint32_t n) const {
    return n < images.count() ? loaded(images[n]) : nullptr;
}

PTexture2D* UIBtlCutIn::maskTexture(std::uint32_t n) const { return n < masks.count() ? loaded(masks[n]) : nullptr; }

// Can be called at any time, also twice in a row. The pieces go before the texture entries, since
// they were built on those textures. The state is left alone, so the caller sets it.
void UIBtlCutIn::releaseAll() {
    // The sprites first: the burst's edge strips hang from its panels.
    deleteAll(sprites);
    deleteAll(eyes);
    deleteAll(panels);
    delete strip;
    strip = nullptr;
    if (ui != nullptr) {
        for (std::int32_t slot = kFirstReleasedSlot; slot <= kLastReleasedSlot; ++slot) {
            ui->releaseImage(slot);
        }
    }
    releaseEntries(masks);
    releaseEntries(images);
}

// True when no eye, panel or strip is animating, and so also when there are none. The loose
// sprites are not asked, so their animations must not outlast those of the panels if they are to
// be seen to the end.
bool UIBtlCutIn::piecesIdle() const {
    for (const UIBtlCutIn_Eye* eye : eyes) {
        if (isAnimating(eye)) {
            return false;
        }
    }
    for (const UIItem* panel : panels) {
        if (isAnimating(panel)) {
            return false;
        }
    }
    return strip == nullptr || !isAnimating(strip);
}

// Common start of the eye, rush and burst cut-ins. On true the earlier pieces are gone, the names
// are used up and the loads are running, and the caller moves the state on. On false everything is
// dropped and the state is already kIdle, so the caller must not write it.
bool UIBtlCutIn::startRequest(std::uint32_t needed, const char* prefix, bool eyeMasks) {
    if (names.count() < needed) {
        // Every caller queues its characters before it asks: fewer pictures
        // (two characters on one picture) would never come, and a caller
        // waiting for the cut-in would wait for ever.
        Zizuz::logPrintf(2, "UIBtlCutIn: %u of the %u pictures a cut-in needs\n", names.count(), needed);
        (void)names.reset();
        releaseAll();
        state = kIdle;
        return false;
    }
    // Must come before the loads: leftover entries in images or masks would shift the indices the
    // build methods rely on.
    releaseAll();
    // An eye cut-in replaced before its squash would otherwise leave the scene negative.
    setNegativeScene(false);
    bool ok = true;
    if (eyeMasks) {
        ok = queueMask("I_BTLCEMSK1") && queueMask("I_BTLCEMSK2");
    }
    if (ok && loadImages(prefix)) {
        return true;
    }
    (void)names.reset();
    releaseAll();
    state = kIdle;
    return false;
}

// Takes at most one transition per call. The states with bare numbers wait for loads or animations
// and move on alone. The ready and shown states fall to the default and stay there until a caller
// writes the next one through setPhase.
void UIBtlCutIn::step(float dt) {
    switch (state) {
        case kEyeRequest:
            if (startRequest(2, "I_BTLCE", true)) {
                state = 2;
            }
            return;
        case 2:
            if (imagesReady()) {
                buildEyes();
                state = 3;
            }
            return;
        case 3:
            if (piecesIdle()) {
                const BattleCharWork* actor = battle != nullptr ? battle->getCurrentActor() : nullptr;
                // The longer hold also applies when there is no battle or no current actor.
                holdTimer = actor != nullptr && actor->isEnemy() ? kEnemyHold : kHold;
                for (UIBtlCutIn_Eye* eye : eyes) {
                    const Vector3 at = eye->getPosition();
                    // A move to the place where the eye already is serves as the clock: it changes
                    // nothing on screen, but piecesIdle in the next state stays false until the
                    // hold time has run out.
                    eye->moveTo(at.getX(), at.getY(), holdTimer, 0);
                }
                state = 4;
            }
            return;
        case 4:
            if (piecesIdle()) {
                state = kEyeSquash;
            }
            return;
        case kEyeSquash:
            // The scene gets its own colours back as the strips begin to close, not after they are
            // gone.
            setNegativeScene(false);
            for (UIBtlCutIn_Eye* eye : eyes) {
                eye->scaleTo(1.0f, 0.0f, 0.25f, 0);
            }
            state = 6;
            return;
        // Shared last wait of the closing animations: eyes 6, rush 14, burst and valiant rage 22,
        // strip 27. The pieces are deleted one update later, in kEnd.
        case 6:
        case 14:
        case 22:
        case 27:
            if (piecesIdle()) {
                state = kEnd;
            }
            return;
        case kRushRequest:
            if (startRequest(2, "I_BTLCB", false)) {
                state = 8;
            }
            return;
        case 8:
            if (imagesReady()) {
                state = kRushReady;
            }
            return;
        case kRushShow:
            buildRush();
            state = 11;
            return;
        case 11:
            if (piecesIdle()) {
                // Unlike the eyes, the rush counts its hold down in holdTimer, and the count
                // starts only when the panels have finished unfolding.
                holdTimer = kRushHold;
                state = 12;
            }
            return;
        case 12:
            holdTimer -= dt;
            if (holdTimer < 0.0f) {
                state = 13;
            }
            return;
        case 13:
            foldPanels(false);
            state = 14;
            return;
        case kBurstRequest:
            if (startRequest(3, "I_BTLCB", false)) {
                state = 16;
            }
            return;
        case 16:
            if (imagesReady()) {
                state = kBurstReady;
            }
            return;
        case kBurstShow:
            buildBurst();
            state = 19;
            return;
        case 19:
            if (piecesIdle()) {
                state = kBurstShown;
            }
            return;
        case kBurstClose:
            foldPanels(true);
            state = 22;
            return;
        case kStripRequest:
            // Without a character the request simply stays pending and is tried again on the next
            // update.
            if (stripChar != nullptr) {
                // An earlier strip goes first, which gives its render target back to the battle
                // before buildStrip asks for one.
                releaseAll();
                state = buildStrip() ? 24 : kIdle;
            }
            return;
        case 24:
            if (piecesIdle()) {
                state = kStripShown;
            }
            return;
        case kStripClose:
            if (strip != nullptr) {
                strip->moveTo(1920.0f, 0.0f, 0.25f, 0);
            }
            state = 27;
            return;
        case kRageRequest:
            releaseAll();
            // No minimum number of names is checked here, as the wedges are divided by however
            // many pictures were queued. The two backs go into masks.
            if (queueMask("I_BTLCBBACK0") && queueMask("I_BTLCBBACK1") && loadImages("I_BTLCB")) {
                state = 29;
            } else {
                (void)names.reset();
                releaseAll();
                state = kIdle;
            }
            return;
        case 29:
            if (imagesReady()) {
                state = kRageReady;
            }
            return;
        case kRageShow:
            buildRage();
            // The shown state is entered at once, while the wedges are still fading in.
            state = kRageShown;
            return;
        case kRageFlyOut:
            flyOut();
            // From here the flight out ends the same way as a folding burst.
            state = 22;
            return;
        case kEnd:
            releaseAll();
            state = kIdle;
            return;
        default:
            return;
    }
}

bool UIBtlCutIn::update(float dt) {
    // The state machine runs first, so pieces built in this call are updated before they are first
    // drawn, and pieces it deletes are already out of the arrays the loops below walk.
    step(dt);
    const bool shown = UIItem::update(dt);
    for (UIBtlCutIn_Eye* eye : eyes) {
        (void)eye->update(dt);
    }
    for (UIItem* panel : panels) {
        (void)panel->update(dt);
    }
    for (UIItem_Sprite* sprite : sprites) {
        (void)sprite->update(dt);
    }
    if (strip != nullptr) {
        (void)strip->update(dt);
    }
    return shown;
}

// The order is the stacking: eyes, panels, loose sprites, then the strip on top.
void UIBtlCutIn::render() {
    for (UIBtlCutIn_Eye* eye : eyes) {
        eye->render();
    }
    for (UIItem* panel : panels) {
        panel->render();
    }
    // The loose sprites are drawn in sprite view 0, and the view that was set before is put back
    // for whatever is drawn next.
    const std::uint32_t view = getSpriteViewIndex();
    setSpriteViewIndex(0);
    for (UIItem_Sprite* sprite : sprites) {
        sprite->render();
    }
    setSpriteViewIndex(view);
    if (strip != nullptr) {
        strip->render();
    }
}

void UIBtlCutIn::render3D() {
    if (strip != nullptr) {
        strip->render3D();
    }
}

// ---- Building the pieces ----

void UIBtlCutIn::buildEyes() {
    // Picture n is paired with mask n, and the first one becomes the lower eye (mode 1).
    for (std::uint32_t n = 0; n < images.count() && n < masks.count() && n < 2; ++n) {
        auto* eye = new UIBtlCutIn_Eye(table, ui, imageTexture(n), maskTexture(n), n == 0 ? 1 : 0);
        if (eye == nullptr || eyes.pushBack(eye) != Zizuz::ZE_RESULT_NO_ERROR) {
            delete eye;
            return;
        }
    }
    if (eyes.count() == 2) {
        // Both eyes travel by the first one's height. At a height of 300 the lower eye rises from
        // 1680 to 1080 and the upper one drops from -600 to 0, each turning 20 degrees to level
        // from opposite sides.
        const float h = eyes[0]->pictureHeight();
        // The call with duration 0 jumps to the start and the timed call after it eases from
        // there; swapped, the jump would cancel the entrance. The other pairs here work alike.
        eyes[0]->moveTo(0.0f, 1080.0f + 2.0f * h, 0.0f, 0);
        eyes[0]->moveTo(0.0f, 1080.0f, 0.15f, 2);
        eyes[0]->rotateTo(-20.0f, 0.0f, 0);
        eyes[0]->rotateTo(0.0f, 0.15f, 2);
        eyes[0]->scaleTo(1.0f, 1.0f, 0.0f, 0);
        eyes[1]->moveTo(0.0f, -2.0f * h, 0.0f, 0);
        eyes[1]->moveTo(0.0f, 0.0f, 0.15f, 2);
        eyes[1]->rotateTo(20.0f, 0.0f, 0);
        eyes[1]->rotateTo(0.0f, 0.15f, 2);
        eyes[1]->scaleTo(1.0f, 1.0f, 0.0f, 0);
    }
    setNegativeScene(true);
}

void UIBtlCutIn::buildRush() {
    const std::uint32_t count = images.count() < kRushMost ? images.count() : kRushMost;
    // Panel kinds by picture: two pictures take 0 and 1, three take 0, 2 and 3, so the second
    // picture's shape depends on the count.
    static constexpr std::int32_t kTwo[] = {0, 1};
    static constexpr std::int32_t kThree[] = {0, 2, 3};
    for (std::uint32_t n = 0; n < count; ++n) {
        auto* panel = new UIBtlCutIn_Rush;
        if (panel == nullptr) {
            return;
        }
        if (!panel->build(table, ui, imageTexture(n), count < 3 ? kTwo[n & 1] : kThree[n]) ||
            panels.pushBack(panel) != Zizuz::ZE_RESULT_NO_ERROR) {
            // A panel that never reached the array is not covered by releaseAll and has to be
            // deleted here.
            delete panel;
            return;
        }
        const Vector2 size = panel->getSize();
        const float w = size.getX();
        // The first panel stands 0.6 of its width in from the left edge, the others as far in from
        // the right: at a width of 1000 that is 600 and 1320. A third panel shares the second
        // one's x, 464 lower.
        const float x = n == 0 ? 0.6f * w : 1920.0f - 0.6f * w;
        panel->moveTo(x, n == 2 ? 464.0f : 0.0f, 0.0f, 0);
        panel->scaleTo(0.0f, 1.0f, 0.0f, 0);
        panel->scaleTo(1.0f, 1.0f, 0.25f, 0);
        panel->fadeTo(1.0f, 0.25f, 0);
    }
}

void UIBtlCutIn::buildBurst() {
    // The request asks for at least three names, and pictures beyond the fourth get no panel.
    const std::uint32_t count = images.count() < kBurstMost ? images.count() : kBurstMost;
    // Panel kinds in picture order for three and for four pictures; the second of four, for
    // example, gets kind 6.
    static constexpr std::int32_t kThree[] = {9, 8, 10};
    static constexpr std::int32_t kFour[] = {4, 6, 5, 7};
    for (std::uint32_t n = 0; n < count; ++n) {
        auto* panel = new UIBtlCutIn_Burst;
        if (panel == nullptr) {
            return;
        }
        if (!panel->build(table, ui, imageTexture(n), count == 3 ? kThree[n] : kFour[n]) ||
            panels.pushBack(panel) != Zizuz::ZE_RESULT_NO_ERROR) {
            delete panel;
            return;
        }
    }
    if (count == 3) {
        buildBurstStrips();
    } else {
        buildBurstCentre();
    }
}

// Narrows the panels to zero width at full height, in 0.25 s for the rush and 0.125 s for the
// burst, whose loose sprites fold along in the same time.
void UIBtlCutIn::foldPanels(bool withSprites) {
    const float time = withSprites ? 0.125f : 0.25f;
    for (UIItem* panel : panels) {
        panel->scaleTo(0.0f, 1.0f, time, 0);
    }
    if (!withSprites) {
        return;
    }
    for (UIItem_Sprite* sprite : sprites) {
        // Only the width is folded; the sprite's current height scale is passed back in so that it
        // does not jump.
        sprite->scaleTo(0.0f, sprite->getScale3D().getY(), time, 0);
    }
}

bool UIBtlCutIn::buildStrip() {
    BattleCharWork* character = stripChar;
    // Cleared before anything can fail, so a failed strip is not tried again and each request
    // needs its own setStripChar.
    stripChar = nullptr;
    BattleProc::RenderTarget* target = battle != nullptr ? battle->getBustshotTarget() : nullptr;
    if (target == nullptr) {
        // Both targets are out (the battle has said so): no strip.
        return false;
    }
    auto* item = new UIBtlCutIn_3DChar;
    // When build fails no strip holds the target, so it is given back to the battle here. A target
    // was obtained, hence battle is not null at this point.
    if (item == nullptr || !item->build(battle, character != nullptr ? character->chara : nullptr, target)) {
        delete item;
        releaseBustshotTarget(*battle, target, false);
        return false;
    }
    strip = item;
    // The strip slides in from just beyond the right edge and stops at 1536, which is 1920 minus
    // its width of 384.
    strip->moveTo(1920.0f, 0.0f, 0.0f, 0);
    strip->moveTo(1536.0f, 0.0f, 0.25f, 0);
    strip->zoom = 2.0f;
    strip->view.setCameraOffset(0.0f, -0.2f, 0.0f);
    return true;
}

void UIBtlCutIn::buildRage() {
    // Drawn once for the whole cut-in: all wedges turn by the same angle and keep fitting
    // together. A draw of 0 gives -10 degrees, one of 2147483648 gives 0.
    const std::uint32_t u = randomUint();
    // Uniform in [-10, 10): 2^-31 steps of 20 degrees.
    const float offset = static_cast<float>(u) / 4294967296.0f * 20.0f - 10.0f;
    const std::int32_t count = static_cast<std::int32_t>(images.count());
    for (std::int32_t n = 0; n < count; ++n) {
        auto* panel = new UIBtlCutIn_VRage;
        if (panel == nullptr) {
            return;
        }
        if (!panel->build(imageTexture(static_cast<std::uint32_t>(n)), maskTexture(0), maskTexture(1), n, count,
                          offset) ||
            panels.pushBack(panel) != Zizuz::ZE_RESULT_NO_ERROR) {
            delete panel;
            return;
        }
        panel->moveTo3D(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
        panel->fadeTo(1.0f, 0.25f, 5);
        // The colours are copied to the panel at this moment; a later setColors on the widget only
        // reaches wedges built afterwards.
        panel->setColors(panelColour, panelAddColour);
        buildRageEdge(panel, n);
    }
}

void UIBtlCutIn::flyOut() {
    for (UIItem* item : panels) {
        // The cast relies on panels holding nothing but rush, burst and valiant-rage panels, which
        // share this base. Any other item added to the array would break it.
        auto* panel = static_cast<UIBtlCutIn_RushBase*>(item);
        const Vector4 d = panel->getFlyDirection();
        // The wedge ends 216 units from the origin along its direction if that has length 1: (0.6,
        // 0.8, 0) leads to (129.6, 172.8, 0).
        panel->moveTo3D(Vector3(216.0f * d.getX(), 216.0f * d.getY(), 216.0f * d.getZ()), 0.5f, 1);
        panel->fadeTo(0.0f, 0.5f, 1);
    }
    for (UIItem_Sprite* sprite : sprites) {
        // The sprites are stretched to 1.2 in height at once and then close in 0.25 s, half the
        // panels' time, so they are gone before the panels come to rest and the pieces are
        // deleted.
        sprite->scaleTo(1.0f, 1.2f, 0.0f, 0);
        sprite->scaleTo(0.0f, 1.2f, 0.25f, 1);
    }
}
