/*
 * Draws the character viewer's three overlay widgets: the help picture, the key guide and the
 * photo indicator. Each is built once, with its textures taken from the app or its loader, and is
 * then updated and rendered every frame. The help runs on its own state stack: open() starts it,
 * the states wait for the fades and for a closing press, and it ends idle. The help and the key
 * guide compare the field's VR mode with their current layout on each update and rearrange
 * themselves when it changes. They draw either flat or on a plane given as a matrix.
 */
#include "game/title/viewer/viewer_widgets.h"

#include <cmath>

#include "engine/d3d11/texture_d3d11.h"
#include "framework/core/asset_loader.h"
#include "framework/core/cluster_objects.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/draw/sprite_renderer.h"
#include "game/title/viewer/viewer_math.h"
#include "game/title/viewer/viewer_menu.h"
#include "game/draw/custom_sprite.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"

namespace CharaViewer {

namespace {

constexpr std::int32_t kHelpConfirm = 1000;
constexpr std::int32_t kHelpCancel = 1001;
constexpr std::uint32_t kHelpPad = 10;
constexpr std::uint16_t kHelpSeClose = 35003;
constexpr std::int32_t kKeyGuideText = 1314;
// Both guide sizes serve twice, for measuring the bars in build() and for the text's font size in
// layout(). Changing one in a single place would leave a bar that no longer fits its text.
constexpr float kGuideSize = 32.0f;
constexpr float kVrGuideSize = 48.0f;
// The bar's cell of the system sheet.
constexpr float kBarU = 802.0f;
constexpr float kBarV = 482.0f;
constexpr float kHelpFadeTime = 0.3f;
// The system sheet the indicator's strip and ring are cut from.
constexpr std::uint32_t kIndicatorSheet = 3;

KX3App* widgetApp() { return getApp(); }

// Without an app or a field this answers false, so a true result also proves that the app pointer
// is not null.
bool widgetVr() {
    KX3App* a = widgetApp();
    const FieldScene* field = a != nullptr ? a->getFieldMap() : nullptr;
    return field != nullptr && field->isVrMode();
}

}  // namespace

// The item's own world position is turned into a place on the plane, so several parts keep their
// arrangement there. The matrix is taken off again after drawing, otherwise a later flat render
// would still use it.
void renderOnPlane(UIItem* item, const float plane[16]) {
    if (item == nullptr) {
        return;
    }
    const UIItem::Vector2 at = item->getWorldPosition(true, true);
    float placed[16];
    placeOnPlane(plane, at.getX(), at.getY(), 1.0f, placed);
    item->setWorldMatrix(placed);
    item->render();
    item->setWorldMatrix(nullptr);
}

// Unlike the general overload, this one gives the sprite the plane matrix as it is. The compiler
// chooses between them by the pointer's declared type.
void renderOnPlane(UIItem_Sprite* sprite, const float plane[16]) {
    if (sprite == nullptr) {
        return;
    }
    sprite->setWorldMatrix(plane);
    sprite->render();
    sprite->setWorldMatrix(nullptr);
}

// ---- Help ----

const Help::Stack::Handler Help::kHandlers[kStateCount] = {&Help::stateIdle, &Help::stateOpen, &Help::stateShown,
                                                           &Help::stateClose};

// Idle is requested at once, so the stack has a valid handler to run before the first open().
Help::Help() { m_stack.reset(kIdle); }

// The picture goes before its asset is unloaded, because it draws with a texture found in that
// asset. A handle of 0 means nothing was loaded.
Help::~Help() {
    delete m_picture;
    m_picture = nullptr;
    if (m_handle != 0 && widgetApp() != nullptr && widgetApp()->getAssetLoader() != nullptr) {
        (void)widgetApp()->getAssetLoader()->unload(m_handle, 0);
    }
}

// The handle is kept only when load() returns 0. If the load or the texture lookup fails, the
// sprite is still created, with whatever m_texture already held.
void Help::build() {
    KX3App* a = widgetApp();
    m_pictureName = a != nullptr && a->isAlternateButtonLayout() ? kAlternatePicture : kPicture;
    FAssetLoader* loader = a != nullptr ? a->getAssetLoader() : nullptr;
    if (loader != nullptr) {
        std::uint32_t handle = 0;
        if (loader->load(m_pictureName, &handle, nullptr, nullptr) == 0) {
            m_handle = handle;
            if (auto* texture = findAssetObject<Zizuz::PRendering::PTexture2D>(loader, m_pictureName)) {
                m_texture = texture;
            }
        }
    }
    m_picture = UIItem_Sprite::create(this, 0, 0, 2048, 1024, 0, 0, 2048, 1024, 0, 0, m_texture, 0.0f);
    moveTo(370.0f, 75.0f, 0.0f, 0);
    m_vrLayout = false;
}

// The flat position repeats the one set in build(), so both must change together. Recording the
// mode here stops update() from laying out again each frame.
void Help::layout(bool vr) {
    moveTo(vr ? 40.0f : 370.0f, vr ? 100.0f : 75.0f, 0.0f, 0);
    m_vrLayout = vr;
}

// The menu is borrowed, not owned, and is used again while closing, so it must live until then.
// The reset makes the opening state start from its first frame even when the help was still
// closing.
void Help::open(Menu* menu) {
    m_active = true;
    m_menu = menu;
    m_stack.reset(kOpen);
}

bool Help::update(float dt) {
    if (widgetVr() != m_vrLayout) {
        layout(widgetVr());
    }
    // When the base update returns false the state stack stands still too, so neither a wait nor a
    // key press advances.
    if (!UIItem::update(dt)) {
        return false;
    }
    m_stack.run(dt);
    if (m_picture != nullptr) {
        (void)m_picture->update(dt);
    }
    return true;
}

void Help::stateIdle(float) {}

// The first frame starts the fades and returns; later frames wait until they are done. In VR an
// open menu is closed first and remembered, so that stateClose() can bring it back. The app
// pointer is used only when vr is true, which guarantees it exists.
void Help::stateOpen(float) {
    KX3App* a = widgetApp();
    const bool vr = widgetVr();
    if (m_stack.isFirstFrame()) {
        if (vr && m_menu != nullptr) {
            m_menuWasOpen = m_menu->isShown();
            if (m_menuWasOpen) {
                m_menu->close();
            }
            a->fadeOut(4, 0, kHelpFadeTime, 1.0f);
        }
        if (m_picture != nullptr) {
            m_picture->fadeTo(1.0f, 0.2f, 0);
        }
        return;
    }
    if ((m_picture != nullptr && UIItem::isAnimating(m_picture)) || (vr && a->isFadeState(4, 1))) {
        return;
    }
    m_stack.replace(kShown);
}

// Input is read only in this state, so a press made while the picture is still fading in does not
// close the help.
void Help::stateShown(float) {
    KX3App* a = widgetApp();
    if (a->isPadAction(kHelpPad, 1, false) || a->checkAction(kHelpConfirm, 1) || a->checkAction(kHelpCancel, 1)) {
        (void)a->playSe(kHelpSeClose, 1.0f);
        m_stack.replace(kClose);
    }
}

void Help::stateClose(float) {
    KX3App* a = widgetApp();
    if (m_stack.isFirstFrame()) {
        // Only a menu that stateOpen() closed is reopened. Clearing the flag keeps the next
        // closing from opening it again.
        if (m_menuWasOpen && m_menu != nullptr) {
            m_menu->open();
            m_menuWasOpen = false;
        }
        a->fadeIn(4, 0, kHelpFadeTime, 1.0f);
        if (m_picture != nullptr) {
            m_picture->fadeTo(0.0f, 0.2f, 0);
        }
        return;
    }
    if ((m_picture != nullptr && UIItem::isAnimating(m_picture)) || a->isFadeState(4, 2)) {
        return;
    }
    m_stack.replace(kIdle);
}

void Help::render() {
    if (!m_active || m_picture == nullptr) {
        return;
    }
    m_picture->render();
    // The picture is still handed to the renderer when idle, but the button icons are left out.
    if (getState() == kIdle) {
        return;
    }
    KX3App* a = widgetApp();
    const Vector2 at = getWorldPosition(true, true);
    // The icons take the picture's current colour, alpha included, so they fade together with it.
    const Vector4 colour = m_picture->getWorldColor(true);
    const float c[4] = {colour.getX(), colour.getY(), colour.getZ(), colour.getW()};
    // The icon places are those of the base picture's rows in both layouts.
    (void)a->drawButtonGuide(kPicture, at.getX(), at.getY(), c);
}

void Help::render3D(const float plane[16]) {
    if (!m_active || m_picture == nullptr) {
        return;
    }
    renderOnPlane(m_picture, plane);
    if (getState() == kIdle) {
        return;
    }
    // The icons at the help's world place, on the plane.
    const SpriteCameraGuard camera;
    // The picture carried the plane as its own world matrix. The icons are drawn by the app
    // without an item to hold one, so they get the plane through the sprite camera.
    setSpriteCamera(plane);
    KX3App* a = widgetApp();
    const Vector2 at = getWorldPosition(true, true);
    const Vector4 colour = m_picture->getWorldColor(true);
    const float c[4] = {colour.getX(), colour.getY(), colour.getZ(), colour.getW()};
    (void)a->drawButtonGuide(kPicture, at.getX(), at.getY(), c);
}

// ---- Key guide ----

KeyHelp::~KeyHelp() {
    delete m_text;
    m_text = nullptr;
    delete m_bar;
    m_bar = nullptr;
    delete m_vrBar;
    m_vrBar = nullptr;
}

void KeyHelp::build() {
    KX3App* a = widgetApp();
    const char* text = getSystemText(kKeyGuideText);
    const char* shown = text != nullptr ? text : "";
    // The bars behind the text, as wide as it is at each size and a little more.
    Zizuz::PRendering::PTexture2D* sheet = a != nullptr ? a->getSystemTexture(kIndicatorSheet) : nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (a != nullptr) {
        (void)a->getFontMgr().measureTextUtf8(shown, kGuideSize, &width, &height, nullptr, 1.0f);
    }
    // The bar is one font size wider than the text and moved left by half of that, leaving an
    // equal margin on both sides. A text 300 wide gets a bar of 332 starting at -16, so it ends at
    // 316. The VR bar does the same with 48 and -24.
    m_bar = UIItem_Line::create(this, static_cast<float>(width) + kGuideSize, 28.0f, kBarU, kBarV, 32, 4, 32, sheet);
    if (m_bar != nullptr) {
        m_bar->moveTo(-16.0f, 0.0f, 0.0f, 0);
    }
    // Cleared so that the flat width is not carried into the VR bar when there is no app to
    // measure with.
    width = 0;
    if (a != nullptr) {
        (void)a->getFontMgr().measureTextUtf8(shown, kVrGuideSize, &width, &height, nullptr, 1.0f);
    }
    m_vrBar = UIItem_Line::create(this, static_cast<float>(width) + kVrGuideSize, 48.0f, kBarU, kBarV, 32, 4, 32, sheet);
    if (m_vrBar != nullptr) {
        m_vrBar->scaleTo(1.0f, 1.6f, 0.0f, 0);
        m_vrBar->moveTo(-24.0f, 0.0f, 0.0f, 0);
    }
    m_text = UIItem_Text::create(this, shown, kGuideSize, true, false, 0.0f, 0.0f, 1.0f);
    // Must follow the creation of the text and both bars, since it shows one bar and hides the
    // other.
    layout(false);
    moveTo(100.0f, 950.0f, 0.0f, 0);
}

// One text item serves both modes by changing its font size, while the bars are separate because
// their widths were measured per size. If either bar is missing, neither is switched.
void KeyHelp::layout(bool vr) {
    if (m_text != nullptr) {
        m_text->moveTo(0.0f, 0.0f, 0.0f, 0);
        m_text->fontSize = vr ? kVrGuideSize : kGuideSize;
        m_text->show();
    }
    if (m_bar != nullptr && m_vrBar != nullptr) {
        vr ? m_bar->hide() : m_bar->show();
        vr ? m_vrBar->show() : m_vrBar->hide();
    }
    m_vrLayout = vr;
}

bool KeyHelp::update(float dt) {
    if (widgetVr() != m_vrLayout) {
        layout(widgetVr());
    }
    if (!UIItem::update(dt)) {
        return false;
    }
    for (UIItem* part : {static_cast<UIItem*>(m_text), static_cast<UIItem*>(m_bar), static_cast<UIItem*>(m_vrBar)}) {
        if (part != nullptr) {
            (void)part->update(dt);
        }
    }
    return true;
}

void KeyHelp::render() {
    if (!m_visible) {
        return;
    }
    // The text comes last so that it lies over the bar.
    for (UIItem* part : {static_cast<UIItem*>(m_bar), static_cast<UIItem*>(m_vrBar), static_cast<UIItem*>(m_text)}) {
        if (part != nullptr) {
            part->render();
        }
    }
}

void KeyHelp::render3D(const float plane[16]) {
    if (!m_visible) {
        return;
    }
    renderOnPlane(m_bar, plane);
    renderOnPlane(m_vrBar, plane);
    renderOnPlane(m_text, plane);
}

// ---- Photo indicator ----

SaveIcon::~SaveIcon() {
    delete m_strip;
    m_strip = nullptr;
    delete m_ring;
    m_ring = nullptr;
}

void SaveIcon::build() {
    KX3App* a = widgetApp();
    Zizuz::PRendering::PTexture2D* sheet = a != nullptr ? a->getSystemTexture(kIndicatorSheet) : nullptr;
    m_strip = UIItem_Sprite::create(this, 0, 0, 80, 20, 0, 174, 80, 194, 0, 12, sheet, 1.0f);
    m_ring = UIItem_Sprite::create(this, -22, -22, 22, 22, 104, 0, 148, 44, 102, 22, sheet, 1.0f);
    moveTo(96.0f, 70.0f, 0.0f, 0);
    // The indicator starts fully transparent, and update() and render() treat that as hidden until
    // something fades it in.
    fadeTo(0.0f, 0.0f, 0);
}

std::int32_t SaveIcon::getStripFrame() const {
    return static_cast<std::int32_t>(m_stripTime / kStripFrame);
}

bool SaveIcon::update(float dt) {
    // The base update still runs while the indicator is invisible, otherwise a requested fade-in
    // could not raise the alpha. The ring and strip stand still meanwhile and go on from where
    // they stopped.
    if (getWorldAlpha(true) <= 0.0f) {
        (void)UIItem::update(dt);
        return false;
    }
    if (!UIItem::update(dt)) {
        return false;
    }
    // One turn takes one second of dt. The angle is wrapped below 360 and applied in reverse:
    // after 0.25 the stored angle is 90 and the ring is set to 270.
    m_ringAngle = std::fmod(m_ringAngle + 360.0f * dt, 360.0f);
    if (m_ring != nullptr) {
        m_ring->rotateTo(360.0f - m_ringAngle, 0.0f, 0);
    }
    m_stripTime = std::fmod(m_stripTime + dt, kStripCycle);
    // Holds the index at 3, the last of the four frames, should the division give 4 or more.
    const std::int32_t frame = getStripFrame() < 4 ? getStripFrame() : 3;
    if (m_strip != nullptr && m_strip->sprite != nullptr) {
        // The strip's frames lie one under the other, 20 texels apart.
        KX3App* a = widgetApp();
        Zizuz::PRendering::PTexture2D* sheet = a != nullptr ? a->getSystemTexture(kIndicatorSheet) : nullptr;
        const float height = sheet != nullptr ? UIDraw::textureHeight(sheet) : 0.0f;
        // The frame's texel offset becomes a fraction of the sheet's height: frame 2 on a sheet
        // 400 high gives 40 / 400 = 0.1. With no sheet the height is 0 and the offset stays 0
        // instead of dividing by it.
        m_strip->sprite->setUV(1.0f, 1.0f, 0.0f, height > 0.0f ? static_cast<float>(frame * 20) / height : 0.0f);
    }
    if (m_strip != nullptr) {
        (void)m_strip->update(dt);
    }
    if (m_ring != nullptr) {
        (void)m_ring->update(dt);
    }
    return true;
}

void SaveIcon::render() {
    if (getWorldAlpha(true) <= 0.0f) {
        return;
    }
    if (m_strip != nullptr) {
        m_strip->render();
    }
    if (m_ring != nullptr) {
        m_ring->render();
    }
}

}  // namespace CharaViewer
