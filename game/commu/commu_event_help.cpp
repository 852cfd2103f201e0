// The communication event's help page: an image with its button guide on a
// panel in front of the camera, opened by the script and closed by a button.
#include "game/app/kx3_app.h"
#include "game/commu/commu_event_manager.h"
#include "game/commu/commu_support.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/texture_mgr.h"
#include "game/ui/ui_sprite.h"

using Help = CommuEventManager::Help;
using Zizuz::Math::Vector2;
using Zizuz::Math::Vector4;

namespace {

constexpr const char* kHelpImage = "I_VIS_3204";
constexpr const char* kHelpImageAlternate = "I_VIS_3204_X";
constexpr float kFadeTime = 0.3f;
constexpr float kSpriteFade = 0.2f;

}  // namespace

// Indexed by the State enum, so the order must stay idle, opening, waiting, closing.
const CommuStateRecord<Help, 4>::Handler Help::kHandlers[4] = {
    &Help::stateIdle,
    &Help::stateOpening,
    &Help::stateWaiting,
    &Help::stateClosing,
};

Help::Help() = default;

// The sprite goes first because it was created with the texture that is released after it.
Help::~Help() {
    delete m_sprite;
    m_sprite = nullptr;
    if (m_imageEntry != nullptr) {
        if (KX3App* application = CommuSupport::app()) {
            application->getTextureMgr().releaseTexture(m_imageEntry);
        }
        m_imageEntry = nullptr;
    }
}

// A missing image makes this return false, but the sprite exists either way, so the state handlers
// can still use it.
bool Help::build() {
    KX3App* application = CommuSupport::app();
    if (application != nullptr) {
        const char* name = application->isAlternateButtonLayout() ? kHelpImageAlternate : kHelpImage;
        m_imageEntry = application->getTextureMgr().loadTexture(name, nullptr, 0, -1);
        m_image = m_imageEntry != nullptr ? m_imageEntry->texture : nullptr;
    }
    m_sprite = UIItem_Sprite::create(this, 0, 0, 2048, 1024, 0, 0, 2048, 1024, 0, 0, m_image, 1.0f);
    // Zero duration: the page starts fully transparent, ready for stateOpening to fade it in.
    m_sprite->fadeTo(0.0f, 0.0f, 0);
    // Must agree with the flat position set next, since update() moves the page only when this
    // flag differs from the current mode.
    m_vrLayout = 0;
    moveTo(370.0f, 75.0f, 0.0f, 0);
    return m_image != nullptr;
}

// Clearing the states first lets a call during any state start the opening again. Nothing in the
// class resets m_shown, so after closing it is the sprite's zero alpha that hides the page.
void Help::open() {
    m_shown = 1;
    m_states.clear();
    m_states.request(kOpening);
}

void Help::setVrLayout(bool vr) {
    m_vrLayout = vr ? 1 : 0;
    if (vr) {
        moveTo(40.0f, 160.0f, 0.0f, 0);
    } else {
        moveTo(370.0f, 75.0f, 0.0f, 0);
    }
}

void Help::stateOpening(float) {
    KX3App* application = CommuSupport::app();
    if (m_states.entering()) {
        if (application != nullptr && CommuSupport::isVr()) {
            application->fadeOut(kFadeChannel, 0, kFadeTime, 1.0f);
        }
        m_sprite->fadeTo(1.0f, kSpriteFade, 0);
        // The end test below waits for a later step, once the fades have been started.
        return;
    }
    // Both fades are checked because in VR the 0.3 second screen fade can outlast the 0.2 second
    // sprite fade.
    if (!UIItem::isAnimating(m_sprite) && (application == nullptr || !application->isFadeState(kFadeChannel, 1))) {
        CommuSupport::playSe(kOpenSound);
        m_states.request(kWaiting);
    }
}

// Only this state reads the buttons, so a press while the page is still opening does not close it.
void Help::stateWaiting(float) {
    if (CommuSupport::pressed(CommuEventManager::kConfirmAction) ||
        CommuSupport::pressed(CommuEventManager::kCancelAction)) {
        CommuSupport::playSe(kCloseSound);
        m_states.request(kClosing);
    }
}

void Help::stateClosing(float) {
    KX3App* application = CommuSupport::app();
    if (m_states.entering()) {
        // Not tied to VR, unlike the fade-out on opening, so the screen also comes back if VR mode
        // ended while the page was open.
        if (application != nullptr) {
            application->fadeIn(kFadeChannel, 0, kFadeTime, 1.0f);
        }
        m_sprite->fadeTo(0.0f, kSpriteFade, 0);
        return;
    }
    if (!UIItem::isAnimating(m_sprite) && (application == nullptr || !application->isFadeState(kFadeChannel, 2))) {
        m_states.request(kIdle);
    }
}

bool Help::update(float dt) {
    const bool vr = CommuSupport::isVr();
    if ((m_vrLayout != 0) != vr) {
        setVrLayout(vr);
    }
    // Stepping the states before the sprite lets a fade requested here advance in the same frame.
    m_states.step(*this, dt);
    (void)UIItem::update(dt);
    (void)m_sprite->update(dt);
    return true;
}

void Help::renderIn3D(const float* matrix) {
    if (m_shown == 0 || m_sprite == nullptr) {
        return;
    }
    // The sprite and the guide's icons both draw through the placement;
    // the sprite camera is put back for whatever draws next.
    SpriteCameraGuard guard;
    setSpriteCamera(matrix);
    m_sprite->worldMatrix = matrix;
    m_sprite->render();
    const Vector2 at = m_sprite->getWorldPosition(true, true);
    const Vector4 colour = m_sprite->getWorldColor(true);
    // The guide takes the sprite's colour and alpha, so it fades in and out together with the
    // image.
    const float tint[4] = {colour.getX(), colour.getY(), colour.getZ(), colour.getW()};
    if (KX3App* application = CommuSupport::app()) {
        (void)application->drawButtonGuide(kHelpImage, at.getX(), at.getY(), tint);
    }
    // The matrix belongs to the caller's stack frame (see CommuEventManager::render), so the
    // pointer must not outlive this call.
    m_sprite->worldMatrix = nullptr;
}
