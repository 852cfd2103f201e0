// The pause menu's widgets, its opening and closing, and the hand-over of an
// accepted load to the map change.
#include "game/menu/pause/pause_menu.h"

#include <cstring>

#include "framework/sound/sound_base.h"
#include "game/app/kx3_app.h"
#include "game/app/save/save_image_layout.h"
#include "game/app/services/save_progress_overlay.h"
#include "game/field/field_map.h"
#include "game/menu/pause/pause_menu_options.h"
#include "game/title/now_loading_renderer.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_wave.h"

using Zizuz::PRendering::PTexture2D;

namespace {

constexpr std::uint32_t kWindow1Image = 3;
constexpr std::uint32_t kRhombusImage = 13;
constexpr std::uint32_t kWheelImage = 15;
constexpr std::uint16_t kOpenSound = 35001;
constexpr std::uint32_t kSaveBarredFlag = 848;
constexpr std::uint32_t kLoadBarredFlag = 849;
constexpr std::uint32_t kPauseBarredFlag = 926;
constexpr float kOpenTime = 0.2f;
constexpr float kCloseTime = 0.1f;
constexpr float kRisingHeight = 280.0f;
constexpr float kLoadFadeTime = 0.2f;
// The fade state finishLoad waits for before it goes on.
constexpr std::int32_t kFadedOut = 3;

// The wheel cut-outs: turning speed (radians a second) and the cut-out's
// image place, size, scale, origin and the hub it turns about.
struct TrimShape {
    float speed;
    float values[10];
};
// The last five rows repeat the speeds and sizes of the first five but start at the wheel's left
// edge in the image. The first five start at its middle: in row 0 the wheel's left edge is 45 and
// its half width 83, so the cut-out begins at 45 + 83 = 128, while row 5 begins at 45. Keep the
// two halves in step when a wheel is changed.
constexpr TrimShape kTrims[PauseMenuScreen::kTrimCount] = {
    {1.0833079f, {128, 45, 83, 166, 1, 0, 0, 45, 45, 83}},
    {0.5711987f, {256, 641, 127, 254, 1, 0, 0, 129, 641, 127}},
    {0.20943952f, {767, 76, 175, 350, 1, 0, 0, 592, 76, 175}},
    {0.07853982f, {767.5f, 530, 238.5f, 477, 1, 0, 0, 529, 530, 238.5f}},
    {-0.83775806f, {384, 309, 76, 152, 1, 0, 0, 308, 309, 76}},
    {1.0833079f, {45, 45, 83, 166, 1, 0, 0, 45, 45, 83}},
    {0.5711987f, {129, 641, 127, 254, 1, 0, 0, 129, 641, 127}},
    {0.20943952f, {592, 76, 175, 350, 1, 0, 0, 592, 76, 175}},
    {0.07853982f, {529, 530, 238.5f, 477, 1, 0, 0, 529, 530, 238.5f}},
    {-0.83775806f, {308, 309, 76, 152, 1, 0, 0, 308, 309, 76}},
};

// A missing overlay counts as not busy.
bool saveBusy(KX3App& app) {
    const SaveProgressOverlay* overlay = app.getSaveOverlay();
    return overlay != nullptr && overlay->isActive();
}

}  // namespace

PauseMenuScreen::~PauseMenuScreen() { destroy(); }

// Makes the widgets that last until destroy; the wheel cut-outs are left to open. Without an app
// the widgets are still made, with null textures.
int PauseMenuScreen::build() {
    KX3App* app = getApp();
    PTexture2D* window1 = app != nullptr ? app->getSystemTexture(kWindow1Image) : nullptr;
    PTexture2D* rhombus = app != nullptr ? app->getSystemTexture(kRhombusImage) : nullptr;
    root = UIItem::createNode(nullptr, kRootX, 0.0f, 0.0f);
    cursor = UIItem_WaveSprite::create(nullptr, 0, 0, 96, 64, 0, 384, 96, 448, 0, 0, window1, 1.0f);
    if (cursor != nullptr) {
        cursor->setWave(12.0f, 0.0f, 0.65f, true, 3);
    }
    // The width runs from the root's x to the panel's right edge: 1269.5 - 650.5 = 619, the width
    // render gives the panel body.
    pattern = UIItem_Sprite2::create(nullptr, 0, 0, 1269.5f - kRootX, 1080, 0, 0, 128, 128, kRootX, 0, rhombus,
                                     0.065f);
    options = new PauseMenuOptions();
    options->build();
    return 0;
}

void PauseMenuScreen::destroy() {
    deleteTrims();
    deleteItem(root);
    deleteItem(cursor);
    deleteItem(pattern);
    // The sub-screen must release its own parts while the object still exists, so this comes
    // before its deletion.
    if (options != nullptr) {
        options->destroy();
    }
    deleteItem(options);
}

int PauseMenuScreen::close() {
    destroy();
    // With the state closed, render returns before it touches a widget.
    state = kClosed;
    m_open = false;
    return 0;
}

void PauseMenuScreen::createTrims() {
    // closeMenu leaves the cut-outs in place for the fade, so a set from an earlier opening is
    // released before its slots are filled again.
    deleteTrims();
    KX3App* app = getApp();
    PTexture2D* wheel = app != nullptr ? app->getSystemTexture(kWheelImage) : nullptr;
    for (std::uint32_t n = 0; n < kTrimCount; ++n) {
        const float* v = kTrims[n].values;
        trims[n] = new UIItem_WheelTrim();
        trims[n]->setDataCentred(nullptr, wheel, kTrims[n].speed, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8],
                                 v[9]);
    }
}

void PauseMenuScreen::deleteTrims() {
    for (UIItem_WheelTrim*& trim : trims) {
        deleteItem(trim);
    }
}

void PauseMenuScreen::refreshSaveEntries() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const bool busy = saveBusy(*app);
    // The condition groups as (flag || busy) ? 1 : 0, so either reason alone bars the entry.
    disabled[kSaveEntry] = app->checkFlag(kSaveBarredFlag) || busy ? 1 : 0;
    disabled[kLoadEntry] = app->checkFlag(kLoadBarredFlag) || busy ? 1 : 0;
}

void PauseMenuScreen::placeCursor(float time) {
    if (cursor == nullptr || root == nullptr) {
        return;
    }
    const float x = root->getPosition().getX() + 141.5f - 72.0f;
    cursor->moveTo(x, 358.0f + 106.0f * static_cast<float>(cursorIndex), time, 2);
}

// The menu's state sits in the low byte and the options' sub-state, plus one, from bit 8 up. The
// one keeps an open sub-screen in sub-state 0 apart from a closed one: an open menu gives 1 alone,
// and 1 | 1 << 8 = 257 with the options open.
std::uint32_t PauseMenuScreen::getRecordedState() const {
    std::uint32_t recorded = static_cast<std::uint32_t>(state);
    if (options != nullptr && options->openFlag != 0) {
        recorded |= (1u + static_cast<std::uint32_t>(options->subState)) << 8;
    }
    return recorded;
}

// A refusal returns before anything is changed, so the state and the field stay as they were.
bool PauseMenuScreen::open() {
    KX3App* app = getApp();
    if (app == nullptr || root == nullptr || app->checkFlag(kPauseBarredFlag)) {
        return false;
    }
    app->getNowLoadingRenderer().setMode(0);
    (void)app->playSe(kOpenSound, 1.0f);
    // The press that opened the menu does nothing in it.
    app->latchInput();
    // Each pair first sets the starting value in no time, then runs to the final one: alpha 0 to 1
    // and height 280 to 0, both over 0.2 seconds. Swapping a pair would lose the animation.
    root->fadeTo(0.0f, 0.0f, 0);
    root->fadeTo(1.0f, kOpenTime, 2);
    root->moveTo(kRootX, kRisingHeight, 0.0f, 0);
    root->moveTo(kRootX, 0.0f, kOpenTime, 2);
    clearSavedState();
    if (auto* field = static_cast<FieldMap*>(app->getFieldMap()); field != nullptr) {
        field->beginMenu(*this);
    }
    refreshSaveEntries();
    HelpMenu* help = nullptr;
    if (auto* field = static_cast<FieldMap*>(app->getFieldMap()); field != nullptr) {
        help = field->getHeapMembers().helpMenu;
    }
    // A help entry is barred when there is no help menu or its page has no entries.
    disabled[kHelpEntry0] = help == nullptr || !help->hasEntries(0) ? 1 : 0;
    disabled[kHelpEntry1] = help == nullptr || !help->hasEntries(1) ? 1 : 0;
    disabled[kOptionsEntry] = 0;
    cursorIndex = 0;
    loadRequested = 0;
    // Reads cursorIndex, so it has to follow the reset to the first entry.
    placeCursor(0.0f);
    (void)cursor->update(0.0f);
    // A thumbnail already held is kept.
    if (app->getSaveThumbnail() == nullptr) {
        (void)app->captureSaveThumbnail();
    }
    createTrims();
    state = kOpen;
    m_open = true;
    m_closeRequested = false;
    return true;
}

// Enters the closing state, not the closed one, so that render keeps drawing while the panel fades
// out over 0.1 seconds. The widgets therefore have to outlive this call.
void PauseMenuScreen::closeMenu() {
    KX3App* app = getApp();
    state = kClosing;
    if (app != nullptr) {
        (void)app->applySystemSettings();
        if (auto* field = static_cast<FieldMap*>(app->getFieldMap()); field != nullptr) {
            field->endMenu(*this);
        }
    }
    root->fadeTo(0.0f, kCloseTime, 2);
}

// The menu pointer arrives untyped and must have been passed as a PauseMenuScreen pointer. A
// refused load changes nothing; an accepted one marks the request and starts the fade that
// finishLoad waits on.
void PauseMenuScreen::onLoadFinished(bool accepted, void* menu) {
    KX3App* app = getApp();
    if (!accepted || app == nullptr || menu == nullptr) {
        return;
    }
    static_cast<PauseMenuScreen*>(menu)->loadRequested = 1;
    for (std::int32_t stream = 0; stream < 2; ++stream) {
        (void)app->stopBgm(1.0f, stream, 0);
    }
    if (FSoundBase* sound = app->getSoundManager()) {
        (void)sound->stopAllSe(kLoadFadeTime, 0);
    }
    app->fadeOut(2, 0, kLoadFadeTime, 1.0f);
}

// Meant to be called repeatedly: it returns with the request still set until the fade has ended,
// then does the hand-over in one go.
void PauseMenuScreen::finishLoad() {
    KX3App* app = getApp();
    if (app == nullptr || !app->isFadeState(2, kFadedOut)) {
        return;
    }
    // Fade 2 is lifted and fade 0 closed in the same step, both in no time, so the screen stays
    // covered.
    app->fadeIn(2, 0, 0.0f, 1.0f);
    app->fadeOut(0, 0, 0.0f, 1.0f);
    closeMenu();
    deleteTrims();
    // Has to come after closeMenu, whose 0.1 second fade it replaces with an immediate one.
    root->fadeTo(0.0f, 0.0f, 0);
    auto* field = static_cast<FieldMap*>(app->getFieldMap());
    if (field != nullptr) {
        field->m_restoreFromSave = 1;
    }
    // The extra zeroed byte ends the string even when the name fills its whole field in the save
    // image.
    char stored[SaveImage::kMapName.size + 1] = {};
    if (const std::uint8_t* image = app->getSaveImage()) {
        std::memcpy(stored, image + SaveImage::kMapName.offset, SaveImage::kMapName.size);
    }
    (void)app->requestMapChange(stored, nullptr, 0, true, true);
    loadRequested = 0;
}
