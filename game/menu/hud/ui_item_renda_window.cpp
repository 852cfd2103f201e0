/*
 * Runs and draws a timing game in which rings close on two buttons and a press is judged by the
 * ring's scale at that moment. The UI script holds a screen item, whose update copies the window's
 * alpha and calls the window's step, and whose render calls the window's render. Step starts
 * rings, finds misses, judges presses and then updates the rings, in that order. Each judgement
 * moves the level in m_count, which in turn sets how soon the next ring comes and how full the
 * gauge is drawn. A ring manager goes from idle through closing, judged, label rising and label
 * fading back to idle, and can be used again only then.
 */
#include "game/menu/hud/ui_item_renda_window.h"

#include <algorithm>

#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/texture_entry.h"
#include "game/draw/texture_mgr.h"
#include "game/menu/hud/hud_images.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_script.h"
#include "game/ui/ui_sprite.h"

namespace {

constexpr const char* kRendaImage = "I_SWIM_RENDA";
constexpr const char* kRendaEffects[2] = {"minigame/mini01_0.eff", "minigame/mini01_1.eff"};
constexpr float kRingHalf = 110.0f;
constexpr float kLabelHalfWidth = 134.0f;
constexpr float kLabelHalfHeight = 46.0f;
constexpr float kLabelTop = 225.0f;
constexpr float kLabelRow = 92.0f;
constexpr float kRingStartScale = 2.75f;
constexpr float kRingEndScale = 0.7f;
constexpr float kRingTime = 0.75f;
// kFadeBelow is the larger of the two, so a closing ring begins to fade before its scale alone
// makes it a miss.
constexpr float kMissBelow = 0.85f;
constexpr float kFadeBelow = 0.95f;
constexpr float kLevelEase = 0.2f;
constexpr float kMaxLevel = 10.0f;

struct JudgementRule {
    float levelChange;
    std::uint16_t sound;
};
// Indexed by the judgement, as are the label rows in the image. The level change is added before
// clamping to 0 to kMaxLevel.
constexpr JudgementRule kJudgements[3] = {{2.0f, 12101}, {1.5f, 12103}, {-3.0f, 12102}};

}  // namespace

// The window's screen in the UI script: its alpha follows the window's
// fade; its step runs the rings.
class UIItem_RendaScreen : public UIItem {
public:
    // Keeps a reference, so the window must outlive its screen; the window's destructor deletes
    // the screen itself.
    explicit UIItem_RendaScreen(UIItem_RendaWindowView& window) : m_window(window) {}
    // The alpha is copied with no duration before the base update, so the screen follows the
    // window's fade without a lag of its own. When the base update returns false the game does not
    // step.
    bool update(float dt) override {
        fadeTo(m_window.getAlpha(), 0.0f, 0);
        if (!UIItem::update(dt)) {
            return false;
        }
        m_window.step(dt);
        return true;
    }
    void render() override { m_window.render(); }

private:
    UIItem_RendaWindowView& m_window;
};

UIItem_Renda_RingMgr::~UIItem_Renda_RingMgr() {
    delete ring;
    ring = nullptr;
    delete label;
    label = nullptr;
}

// Must run before update or render, which use ring and label without a check. Both quads are
// centred on this item, so moving the item to a button moves them along. The label starts on the
// first judgement row and is given its real one when the ring is judged.
void UIItem_Renda_RingMgr::build(Zizuz::PRendering::PTexture2D* image) {
    texture = image;
    ring = UIItem_Sprite::create(this, -kRingHalf, -kRingHalf, kRingHalf, kRingHalf, 440.0f, 0.0f, 660.0f, 220.0f,
                                 0.0f, 0.0f, image, 0.0f);
    label = UIItem_Sprite::create(this, -kLabelHalfWidth, -kLabelHalfHeight, kLabelHalfWidth, kLabelHalfHeight, 0.0f,
                                  kLabelTop, 268.0f, kLabelTop + kLabelRow, 0.0f, 0.0f, image, 0.0f);
}

float UIItem_Renda_RingMgr::ringScale() const { return ring != nullptr ? ring->getScale3D().getX() : 0.0f; }

// Returns false when a closing ring has faded out without a judgement, which step counts as a
// miss. A base update that returns false gives true here, so a ring that is not running costs
// nothing.
bool UIItem_Renda_RingMgr::update(float dt) {
    if (!UIItem::update(dt)) {
        return true;
    }
    bool alive = true;
    switch (state) {
        case kClosing:
            // isFading makes the fade start once; without it the fade would be started anew on
            // each update and the alpha test below could not be reached.
            if (isFading == 0 && ringScale() < kFadeBelow) {
                isFading = 1;
                ring->fadeTo(0.0f, 0.15f, 0);
            } else if (isFading != 0 && ring->getWorldAlpha(true) == 0.0f) {
                alive = false;
            }
            break;
        // Lasts a single update: it sets up the label and moves on. Judgement 2 takes the texels
        // from 225 + 2 * 92 = 409 down to 501.
        case kJudged: {
            ring->fadeTo(0.0f, 0.1f, 0);
            const float top = kLabelTop + kLabelRow * static_cast<float>(judgement);
            if (label->sprite != nullptr) {
                (void)setQuadInt(label->sprite, static_cast<std::int32_t>(-kLabelHalfWidth),
                                 static_cast<std::int32_t>(-kLabelHalfHeight), static_cast<std::int32_t>(kLabelHalfWidth),
                                 static_cast<std::int32_t>(kLabelHalfHeight), 0.0f, top, 268.0f, top + kLabelRow,
                                 texture);
            }
            // The calls with no duration set the starting place and alpha, and the ones after them
            // animate from there, so the order within each pair matters.
            label->moveTo(0.0f, -105.0f, 0.0f, 0);
            label->moveTo(0.0f, -150.0f, 1.0f, 0);
            label->fadeTo(0.0f, 0.0f, 0);
            label->fadeTo(1.0f, 0.2f, 0);
            state = kLabelRising;
            break;
        }
        case kLabelRising:
            // The label rises from -105 to -150 and starts to fade at -135, two thirds of the way,
            // so it is still moving as it goes.
            if (label->getPosition().getY() <= -135.0f) {
                label->fadeTo(0.0f, 0.2f, 0);
                state = kLabelFading;
            }
            break;
        case kLabelFading:
            if (label->getWorldAlpha(true) == 0.0f) {
                state = kIdle;
            }
            break;
        default:
            break;
    }
    (void)ring->update(dt);
    (void)label->update(dt);
    return alive;
}

void UIItem_Renda_RingMgr::render() {
    // An idle manager keeps its old sprites from the last round, so they are skipped here.
    if (state == kIdle) {
        return;
    }
    ring->render();
    label->render();
}

// The screen and the rings are made even without an app or image, so step can use them unchecked.
// Each ring is given its parent before its sprites are built.
UIItem_RendaWindowView::UIItem_RendaWindowView(UIScript* script) : m_script(script) {
    KX3App* app = getApp();
    Zizuz::PRendering::PTexture2D* image = nullptr;
    if (app != nullptr) {
        texture = app->getTextureMgr().loadTexture(kRendaImage, nullptr, 0, -1);
        image = texture != nullptr ? texture->texture : nullptr;
        for (std::uint32_t n = 0; n < 2; ++n) {
            (void)app->getEffectMgr().loadEffectFile(&effects[n], kRendaEffects[n], true);
        }
    }
    m_screen = new UIItem_RendaScreen(*this);
    for (UIItem_Renda_RingMgr*& ring : rings) {
        ring = new UIItem_Renda_RingMgr();
        ring->setParent(m_screen);
        ring->build(image);
    }
    shownLevel.set(0.0f, 0.0f, 0);
    if (m_script != nullptr) {
        (void)m_script->setItem(kScriptItem, m_screen, -1, -1);
    }
}

// The script lets go of the screen before it is deleted, and only if the slot still holds it. The
// rings go before the screen that is their parent, and the texture last, after the sprites that
// were built with it.
UIItem_RendaWindowView::~UIItem_RendaWindowView() {
    if (m_script != nullptr && m_script->getItem(kScriptItem) == m_screen) {
        (void)m_script->releaseItem(kScriptItem);
    }
    for (UIItem_Renda_RingMgr*& ring : rings) {
        delete ring;
        ring = nullptr;
    }
    delete m_screen;
    m_screen = nullptr;
    KX3App* app = getApp();
    if (app != nullptr) {
        for (KX3EffectData*& effect : effects) {
            if (effect != nullptr) {
                app->getEffectMgr().releaseEffectFile(effect, true);
                effect = nullptr;
            }
        }
        if (texture != nullptr) {
            app->getTextureMgr().releaseTexture(texture);
            texture = nullptr;
        }
    }
}

UIItem* UIItem_RendaWindowView::getScreen() const { return m_screen; }

// The rings do not move here; they are stepped from the screen's update.
void UIItem_RendaWindowView::update(float dt) { UIItem_RendaWindow::update(dt); }

// Seconds between rings, shorter as the level rises. The first row whose bound lies above the
// level wins, so the rows must stay in rising order: level 2 skips the first two and gives 0.85,
// and from level 9 on it is 0.6.
float UIItem_RendaWindowView::spawnInterval(float level) {
    struct Step {
        float below;
        float interval;
    };
    constexpr Step kSteps[] = {{1.0f, 1.0f}, {2.0f, 0.9f}, {3.0f, 0.85f}, {5.0f, 0.8f},
                               {6.0f, 0.75f}, {8.0f, 0.7f}, {9.0f, 0.65f}};
    for (const Step& step : kSteps) {
        if (level < step.below) {
            return step.interval;
        }
    }
    return 0.6f;
}

// The ring shrinks from 2.75 to 0.7, so a larger scale is an earlier press. At 1.7 and above the
// result is -1, which judgeRing ignores, so the ring goes on closing. A press at 1.3 is good, at
// 1.0 perfect, at 0.93 good again and at 0.88 a miss.
std::int32_t UIItem_RendaWindowView::judgePress(float scale) {
    if (scale >= 1.7f) {
        return -1;
    }
    if (scale >= 1.5f) {
        return UIItem_Renda_RingMgr::kMiss;
    }
    if (scale >= 1.1f) {
        return UIItem_Renda_RingMgr::kGood;
    }
    if (scale >= 0.97f) {
        return UIItem_Renda_RingMgr::kPerfect;
    }
    if (scale >= 0.9f) {
        return UIItem_Renda_RingMgr::kGood;
    }
    return UIItem_Renda_RingMgr::kMiss;
}

// The judgement is used as an index unchecked, so callers must pass 0 to 2. m_count holds the
// level: 9 plus 2 stops at 10, and 1.5 minus 3 stops at 0. shownLevel is sent after it over
// kLevelEase, so the gauge glides instead of jumping.
void UIItem_RendaWindowView::applyJudgement(UIItem_Renda_RingMgr* ring, std::int32_t judgement) {
    const JudgementRule& rule = kJudgements[judgement];
    m_count = std::clamp(m_count + rule.levelChange, 0.0f, kMaxLevel);
    ring->state = UIItem_Renda_RingMgr::kJudged;
    ring->judgement = static_cast<std::uint16_t>(judgement);
    if (KX3App* app = getApp()) {
        (void)app->playSe(rule.sound, 1.0f);
    }
    shownLevel.set(m_count, kLevelEase, 0);
    m_finished = 1;
}

// Adds the range check and the hit effect to applyJudgement. The effect plays at the ring's place
// on the screen, and a miss has none.
void UIItem_RendaWindowView::judgeRing(UIItem_Renda_RingMgr* ring, std::int32_t judgement) {
    if (ring == nullptr || judgement < 0 || judgement > 2) {
        return;
    }
    applyJudgement(ring, judgement);
    KX3App* app = getApp();
    if (judgement != UIItem_Renda_RingMgr::kMiss && app != nullptr) {
        KX3EffectData* effect = effects[judgement == UIItem_Renda_RingMgr::kPerfect ? 1 : 0];
        const Zizuz::Math::Vector2 at = ring->getWorldPosition(true, true);
        if (effect != nullptr) {
            (void)app->getEffectMgr().playEffect2D(nullptr, at.getX(), at.getY(), 0.0f, 1.0f, effect, 0, 0);
        }
    }
}

void UIItem_RendaWindowView::step(float dt) {
    // Without input everything stands still: the spawn timer, the rings in flight and the gauge.
    if (m_input == 0) {
        return;
    }
    spawnTimer += dt;
    // The timer is reset only when a free ring is found. With all rings busy it stays past the
    // interval, and the next step tries again.
    if (spawnTimer >= spawnInterval(m_count)) {
        for (UIItem_Renda_RingMgr* ring : rings) {
            if (ring->state != UIItem_Renda_RingMgr::kIdle) {
                continue;
            }
            ring->state = UIItem_Renda_RingMgr::kClosing;
            ring->side = nextSide;
            ring->isFading = 0;
            ring->moveTo(nextSide == 0 ? kLeftX : kRightX, kButtonY, 0.0f, 0);
            ring->ring->scaleTo(kRingStartScale, kRingStartScale, 0.0f, 0);
            ring->ring->scaleTo(kRingEndScale, kRingEndScale, kRingTime, 0);
            ring->ring->fadeTo(0.0f, 0.0f, 0);
            ring->ring->fadeTo(1.0f, kRingTime, 0);
            // Flips between 0 and 1, so the rings come left and right in turn.
            nextSide = static_cast<std::uint16_t>(nextSide ^ 1u);
            spawnTimer = 0.0f;
            break;
        }
    }
    // One candidate for each side, the closing ring with the larger scale. The same side comes up
    // again after two intervals, at least 1.2 s, while a ring closes in 0.75 s.
    UIItem_Renda_RingMgr* taken[2] = {};
    for (UIItem_Renda_RingMgr* ring : rings) {
        if (ring->state == UIItem_Renda_RingMgr::kClosing && ring->side < 2 &&
            (taken[ring->side] == nullptr || ring->ringScale() > taken[ring->side]->ringScale())) {
            taken[ring->side] = ring;
        }
    }
    // A miss on either side uses up this step, so a press in the same step is not judged against
    // the other ring.
    bool missed = false;
    for (UIItem_Renda_RingMgr* ring : taken) {
        if (ring != nullptr && ring->ringScale() < kMissBelow) {
            judgeRing(ring, UIItem_Renda_RingMgr::kMiss);
            missed = true;
        }
    }
    KX3App* app = getApp();
    UIItem_Renda_RingMgr* pressed = nullptr;
    if (app != nullptr) {
        // Left is asked first, so if both are pressed in one step the left ring is judged. A press
        // on a side without a closing ring has no cost.
        if (taken[0] != nullptr && app->isPadAction(kLeftAction, 1, false)) {
            pressed = taken[0];
        } else if (taken[1] != nullptr && app->isPadAction(kRightAction, 1, false)) {
            pressed = taken[1];
        }
    }
    if (!missed && pressed != nullptr && pressed->state == UIItem_Renda_RingMgr::kClosing) {
        judgeRing(pressed, judgePress(pressed->ringScale()));
    }
    for (UIItem_Renda_RingMgr* ring : rings) {
        if (!ring->update(dt)) {
            // Faded out unjudged: a miss.
            applyJudgement(ring, UIItem_Renda_RingMgr::kMiss);
        }
    }
    (void)shownLevel.update(dt);
}

void UIItem_RendaWindowView::render() {
    KX3App* app = getApp();
    if (app == nullptr || m_screen == nullptr) {
        return;
    }
    Zizuz::PRendering::PTexture2D* image = texture != nullptr ? texture->texture : nullptr;
    if (image == nullptr) {
        image = HudImages::get(*app, 0).texture;
    }
    // Sizes of at least 1 keep the division from texels to texture coordinates valid.
    const float w = std::max(1.0f, UIDraw::textureWidth(image));
    const float h = std::max(1.0f, UIDraw::textureHeight(image));
    const UIItem::Vector4 world = m_screen->getWorldColor(true);
    const UIItem::Vector4 add = m_screen->getWorldAddColor();
    const float colour[4] = {world.getX(), world.getY(), world.getZ(), world.getW()};
    const float addColour[4] = {add.getX(), add.getY(), add.getZ(), add.getW()};
    auto quad = [&](float cx, float cy, float width, float height, float u0, float v0, float u1, float v1) {
        (void)drawTextureRect(image, cx - width / 2.0f, cy - height / 2.0f, cx + width / 2.0f, cy + height / 2.0f,
                              u0 / w, v0 / h, u1 / w, v1 / h, 0.0f, colour, addColour, nullptr, 0);
    };
    quad(kLeftX, kButtonY, 220.0f, 220.0f, 220.0f, 0.0f, 440.0f, 220.0f);
    quad(kRightX, kButtonY, 220.0f, 220.0f, 0.0f, 0.0f, 220.0f, 220.0f);
    for (UIItem_Renda_RingMgr* ring : rings) {
        ring->render();
    }
    quad(1310.0f, 570.0f, 182.0f, 374.0f, 660.0f, 0.0f, 842.0f, 374.0f);
    // The gauge is filled from the bottom without stretching. Level 5 gives 152: the quad runs
    // from 692 - 152 = 540 to 757 and the texels from 309 - 152 = 157 to 374, both 217 high. At
    // level 0 the lowest 65 are still drawn.
    const float fill = shownLevel.current / kMaxLevel * 304.0f;
    (void)drawTextureRect(image, 1310.0f - 91.0f, 570.0f + 122.0f - fill, 1310.0f + 91.0f, 570.0f + 187.0f, 842.0f / w,
                          (309.0f - fill) / h, 1024.0f / w, 374.0f / h, 0.0f, colour, addColour, nullptr, 0);
}

namespace {

UIItem_RendaWindow* makeRendaWindow(FieldScene*, UIScript* script) { return new UIItem_RendaWindowView(script); }

}  // namespace

// Only hands over the maker; a window is made, and enters itself in the script, when the maker is
// called.
void installRendaWindow() { setRendaWindowMaker(&makeRendaWindow); }
