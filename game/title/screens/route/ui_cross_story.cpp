/*
 * Ties a looping effect and a button icon to one route flag, which update and render each look up
 * afresh. update loads the effect file on first need and starts, resumes or stops the effect;
 * render draws the result, with the icon only while the effect plays. The holder runs init in its
 * constructor, so the effect object is created before the first update.
 */
#include "game/title/screens/route/ui_cross_story.h"

#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/field/field_screen_effects.h"
#include "game/ui/ui_effect.h"

namespace {

constexpr std::uint32_t kCrossRouteWork = 92;
constexpr std::uint32_t kFirstStart = 0x1000000;
constexpr std::uint32_t kResumedStart = 0x1020000;
// Bit 1 of the field-state byte, which also suspends field control.
constexpr std::uint32_t kFieldSuspended = 0x2;
constexpr std::int32_t kRouteShortcut = 13;

}  // namespace

UIItem_CrossStory::~UIItem_CrossStory() {
    delete effect;
    effect = nullptr;
}

// Values other than 1, 2 and 4 give 0, which both callers test before checkFlag and treat as no
// marker.
std::uint16_t UIItem_CrossStory::routeFlagOf(std::int32_t route) {
    switch (route) {
        case 1: return 938;
        case 2: return 937;
        case 4: return 939;
        default: return 0;
    }
}

void UIItem_CrossStory::init() {
    // A repeated init keeps the effect object and resets only its placement and the two state
    // bytes.
    if (effect == nullptr) {
        effect = UIItem_Effect::create(nullptr);
    }
    if (effect != nullptr) {
        // The file is read the first time a route flag asks for the marker.
        effect->moveTo(260.0f, 964.0f, 0.0f, 0);
        effect->scaleTo(0.48f, 0.48f, 0.0f, 0);
    }
    shownBefore = 0;
    loadTried = 0;
}

bool UIItem_CrossStory::update(float dt) {
    KX3App* app = getApp();
    if (app == nullptr || effect == nullptr) {
        return true;
    }
    const std::uint16_t flag = routeFlagOf(app->getWork(kCrossRouteWork));
    if (flag == 0 || !app->checkFlag(flag)) {
        // Clearing shownBefore here makes the next start a first start again, without the skip and
        // fade.
        effect->stop();
        shownBefore = 0;
    } else {
        if (effect->getEffectFile() == nullptr && loadTried == 0) {
            loadTried = 1;
            (void)effect->loadEffect("system/ui_crossstory.eff");
        }
        if (effect->getEffectFile() == nullptr) {
            (void)effect->update(dt);
            return true;
        }
        const bool fieldFree = (app->getStateFlags() & kFieldSuspended) == 0;
        const bool screenEffects = field != nullptr && isScreenEffectPlaying(field->getScreenEffects(), -1);
        // These conditions gate only the start: an effect already playing runs on when the field
        // is suspended or a screen effect begins.
        if (fieldFree && !screenEffects && app->isNotFadeState(0, 0) == false && !effect->isPlaying()) {
            effect->playScreen(-1, nullptr, shownBefore != 0 ? kResumedStart : kFirstStart);
            if (shownBefore != 0) {
                effect->advance(1.0f);
                // The zero-length fade sets alpha to 0 at once, giving the 0.1 s fade its starting
                // point; swapped, the marker would end invisible.
                effect->fadeTo(0.0f, 0.0f, 0);
                effect->fadeTo(1.0f, 0.1f, 0);
            }
            shownBefore = 1;
        }
    }
    (void)effect->update(dt);
    return true;
}

void UIItem_CrossStory::render() {
    KX3App* app = getApp();
    // Riding state 2 hides the marker only here; update keeps the effect running meanwhile.
    if (app == nullptr || effect == nullptr || (field != nullptr && field->m_playerControl.m_ridingState == 2)) {
        return;
    }
    const std::uint16_t flag = routeFlagOf(app->getWork(kCrossRouteWork));
    if (flag == 0 || !app->checkFlag(flag)) {
        return;
    }
    effect->render();
    // The icon takes the effect's alpha so that both fade in together on a resume.
    const float alpha = effect->getWorldAlpha(true);
    if (effect->isPlaying()) {
        float colour[4] = {1.0f, 1.0f, 1.0f, alpha};
        (void)app->drawIcon(app->getButtonIcon(kRouteShortcut, 0), 117.0f, 946.0f, 39.0f, 39.0f, colour, 1.0f);
    }
}

void UIItem_CrossStory::releaseEffect() {
    if (effect != nullptr) {
        effect->releaseEffect();
    }
}

CrossStoryHolder::CrossStoryHolder(FieldMap* owner) {
    marker.field = owner;
    marker.init();
}

// The scene must really be a FieldMap, as static_cast checks nothing at run time. The new holder
// passes to the caller.
CrossStoryBase* makeCrossStoryMarker(FieldScene* scene) { return new CrossStoryHolder(static_cast<FieldMap*>(scene)); }
