// The detail panel filled for one mission, its reward lines flying in, and
// its per-frame fades.
#include "game/app/kx3_app.h"
#include "game/missions/mission_mgr.h"
#include "game/missions/screen/mission_screen_text.h"
#include "game/missions/screen/ui_mission_info.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"

namespace {

constexpr std::uint16_t kLandSound = 35010;
constexpr float kShowTime = 0.2f;
using MissionScreenText::kNoFit;
// Text and effect both travel 160 units to the left, 830 to 670 and 716 to 556, in the same time,
// so they keep their distance in flight.
constexpr float kLineX = 670.0f;
constexpr float kLineStartX = 830.0f;
constexpr float kEffectX = 556.0f;
constexpr float kEffectStartX = 716.0f;
using MissionScreenText::kScreenEffectFlag;

float lineY(std::uint32_t line) { return 487.0f + 42.0f * static_cast<float>(line); }
float effectY(std::uint32_t line) { return 712.0f + 42.0f * static_cast<float>(line); }

// The master missions counted as one step: shown done or not done.
bool singleStep(std::int32_t id) { return id >= 292 && id <= 295; }

void playLandSound() {
    if (KX3App* app = getApp(); app != nullptr) {
        (void)app->playSe(kLandSound, 1.0f);
    }
}

}  // namespace

// Stores the list kind and mission even when hiding, since render picks the faces from them.
// rewardCount, set here, tells animateRewards and update which lines hold a reward, so a mission
// is shown before its rewards are animated.
void UIItem_MissionInfo::show(std::int32_t listKind, bool visible, std::int32_t mission, bool receiving) {
    tab = listKind;
    missionNumber = mission;
    for (UIItem* part : {static_cast<UIItem*>(content), static_cast<UIItem*>(backdropRoot)}) {
        if (part != nullptr) {
            part->fadeTo(visible ? 1.0f : 0.0f, kShowTime, 2);
        }
    }
    KX3App* app = getApp();
    // Hiding stops here with the old texts in place, so the panel keeps its contents while it
    // fades out.
    if (!visible || app == nullptr) {
        return;
    }
    const MissionMgr& missions = app->getMissionTracker();
    const bool master = listKind == 1 || listKind == 3;
    const auto slot = static_cast<std::uint32_t>(mission);
    MissionMgr::Progress progress;
    Zizuz::PArray<MissionTableSet::ItemCount> rewards;
    char name[128];
    char line[512];
    if (master) {
        if (headingPlate != nullptr) {
            // Both images of the plate take the same part of the sheet; the limited plate lies 50
            // units above this one.
            for (std::int32_t image = 0; image < 2; ++image) {
                headingPlate->animateImageUv(image, 942, 515, 1242, 565, 0.0f, 0);
            }
        }
        missions.getMasterProgress(slot, &progress);
        missions.getMasterRewards(static_cast<std::int16_t>(mission), rewards);
        missions.getMasterTitle(static_cast<std::int16_t>(mission), name, sizeof name, 0);
        missions.getMasterDescription(static_cast<std::int16_t>(mission), line, sizeof line, 0);
    } else {
        if (headingPlate != nullptr) {
            for (std::int32_t image = 0; image < 2; ++image) {
                headingPlate->animateImageUv(image, 942, 465, 1242, 515, 0.0f, 0);
            }
        }
        missions.getLimitedProgress(slot, &progress);
        missions.getLimitedRewards(slot, rewards);
        missions.getLimitedTitle(slot, name, sizeof name, 0);
        missions.getLimitedDescription(slot, line, sizeof line, 0);
    }
    if (valueText3 != nullptr) {
        valueText3->setText(line, kNoFit);
    }
    std::int32_t current = progress.current;
    std::int32_t total = progress.target;
    if (master && singleStep(mission)) {
        // Progress is counted from the last step: with a target of 10, a current of 9 gives 0/1
        // and 10 gives 1/1; anything lower is held at 0.
        current = current - total + 1 < 0 ? 0 : current - total + 1;
        total = 1;
    }
    MissionScreenText::setProgress(gauge, valueText2, current, total, &m_missedText);
    const std::int32_t titleText1 = !receiving ? 1383 : master ? 1385 : 1384;
    MissionScreenText::ScreenText title;
    const TableTextArg titleArgs[] = {TableTextArg::of(name)};
    MissionScreenText::formatText(title, titleText1, titleArgs, 1, &m_missedText);
    if (titleText != nullptr) {
        titleText->setText(title.c_str(), kNoFit);
    }
    // The panel has three lines, so a fourth reward is neither counted nor shown.
    rewardCount = static_cast<std::int32_t>(rewards.count() < 3 ? rewards.count() : 3);
    for (std::uint32_t n = 0; n < 3; ++n) {
        if (rewardTexts[n] == nullptr) {
            continue;
        }
        if (static_cast<std::int32_t>(n) < rewardCount) {
            MissionScreenText::ScreenText reward;
            MissionScreenText::rewardLine(reward, rewards[n], &m_missedText);
            rewardTexts[n]->setText(reward.c_str(), kNoFit);
        } else {
            rewardTexts[n]->setText("", kNoFit);
        }
    }
    // No mission carries an extra count: the extra line stays hidden.
    extraShown = 0;
    if (valueText1 != nullptr) {
        valueText1->setText("", kNoFit);
    }
    for (UIItem* part : {static_cast<UIItem*>(headingPlate), static_cast<UIItem*>(headingBar)}) {
        if (part != nullptr) {
            if (receiving) {
                part->hide();
            } else {
                part->show();
            }
        }
    }
}

// Sets each line's text and effect either moving or at rest, and leaves the landing to update,
// which watches for kLineFlying. pendingSounds marks the lines whose sound is still to come, which
// anyLandingPending reports.
void UIItem_MissionInfo::animateRewards(bool reset) {
    for (std::uint32_t n = 0; n < 3; ++n) {
        UIItem_Text* text = rewardTexts[n];
        UIItem_Effect* effect = rewardEffects[n];
        if (reset) {
            if (text != nullptr) {
                text->moveTo(kLineX, lineY(n), 0.0f, 0);
                text->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
            }
            if (effect != nullptr) {
                effect->moveTo(kEffectX, effectY(n), 0.0f, 0);
                effect->fadeTo(1.0f, 0.0f, 0);
            }
            pendingSounds[n] = 0;
            // All three count as landed, whatever rewardCount says, so update leaves their alpha
            // alone; a line without a reward has had its text emptied by show.
            lineStates[n] = kLineLanded;
            continue;
        }
        // The lines start together but take longer one by one, 0.175, 0.35 and 0.525 seconds,
        // which makes them land in turn.
        const float delay = 0.175f * static_cast<float>(n + 1);
        if (static_cast<std::int32_t>(n) < rewardCount) {
            if (text != nullptr) {
                // The move of zero time sets the starting place and the timed one runs from there,
                // so the order of the two matters. The colour and the effect below use the same
                // pairing.
                text->moveTo(kLineStartX, lineY(n), 0.0f, 0);
                text->moveTo(kLineX, lineY(n), delay, 2);
                text->colorTo(0.45f, 0.45f, 0.45f, 0.0f, 0.0f, 0);
                text->colorTo(1.0f, 1.0f, 1.0f, 1.0f, delay, 1);
            }
            if (effect != nullptr) {
                effect->stop();
                effect->moveTo(kEffectStartX, effectY(n), 0.0f, 0);
                effect->moveTo(kEffectX, effectY(n), delay, 2);
                effect->fadeTo(0.0f, 0.0f, 0);
                effect->fadeTo(1.0f, delay, 2);
                effect->playScreen(-1, nullptr, kScreenEffectFlag);
            }
            pendingSounds[n] = 1;
            lineStates[n] = kLineFlying;
        } else {
            if (text != nullptr) {
                text->moveTo(kLineX, lineY(n), 0.0f, 0);
                text->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
            }
            if (effect != nullptr) {
                effect->moveTo(kEffectX, effectY(n), 0.0f, 0);
                effect->stop();
            }
            pendingSounds[n] = 0;
            // update gives a line in this state alpha 0, as its index is not below rewardCount.
            lineStates[n] = kNoLine;
        }
    }
    if (reset) {
        // One sound stands for all three lines, whose own sounds were dropped above.
        playLandSound();
    }
}

bool UIItem_MissionInfo::update(float dt) {
    const bool result = UIItem::update(dt);
    for (UIItem* root : {backdropRoot, pivot, content}) {
        if (root != nullptr) {
            (void)root->update(dt);
        }
    }
    forEachDrawn([dt](UIItem* widget) { (void)widget->update(dt); });
    // forEachDrawn leaves the heading text out, so it is updated by itself.
    if (headingText != nullptr) {
        (void)headingText->update(dt);
    }
    for (std::uint32_t n = 0; n < 3; ++n) {
        const UIItem_Text* text = rewardTexts[n];
        // A line has landed once its text stops animating, checked after the widgets' update above
        // so the landing is seen in the same frame. A line without a text widget lands at once,
        // which keeps anyLandingPending from staying true.
        if (lineStates[n] == kLineFlying && (text == nullptr || !UIItem::isAnimating(text))) {
            if (pendingSounds[n] != 0) {
                playLandSound();
                pendingSounds[n] = 0;
            }
            lineStates[n] = kLineLanded;
        }
    }
    // The children show through their roots' fades; the dark band stays
    // see-through.
    forEachDrawn([this](UIItem* widget) {
        // The reward texts are left out because animateRewards fades them in; setting alpha 1 here
        // each frame would cut that short.
        if (widget != rewardTexts[0] && widget != rewardTexts[1] && widget != rewardTexts[2]) {
            widget->fadeTo(1.0f, 0.0f, 0);
        }
    });
    if (backdrop != nullptr) {
        // Has to follow the loop above, which has just set the band to 1.
        backdrop->fadeTo(0.7f, 0.0f, 0);
    }
    // Lines that do not fly in show at once when they hold a reward.
    for (std::uint32_t n = 0; n < 3; ++n) {
        if (rewardTexts[n] != nullptr && lineStates[n] == kNoLine) {
            rewardTexts[n]->fadeTo(static_cast<std::int32_t>(n) < rewardCount ? 1.0f : 0.0f, 0.0f, 0);
        }
    }
    const auto caption = [](UIItem_Text* text, bool shown) {
        if (text == nullptr) {
            return;
        }
        // The colour carries the alpha too, replacing the 1 the loop above gave these two texts;
        // the badge below is put back to 0 for the same reason.
        text->colorTo(0.99f, 0.66f, 0.33f, shown ? 1.0f : 0.0f, 0.0f, 0);
    };
    caption(noteText, captionShown != 0);
    caption(valueText1, extraShown != 0);
    if (badge != nullptr) {
        badge->fadeTo(0.0f, 0.0f, 0);
    }
    return result;
}
