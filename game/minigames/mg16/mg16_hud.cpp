#include "game/minigames/mg16/mg16_hud.h"

#include <algorithm>


#include "game/minigames/mg16/mg16_chr.h"
#include "game/minigames/mg16/mg16_data_table.h"
#include "game/minigames/mg16/mg16_play_state.h"
#include "game/minigames/mg16/mg16_world.h"

namespace Mg16 {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

void UIItem_barGuage::disappear(float time) {
    colour.set(Vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 0);
    colour.set(Vector4(0.0f, 0.0f, 0.0f, 0.0f), time, 1);
    scale.set(Vector3(1.0f, 1.0f, 1.0f), 0.0f, 0);
    scale.set(Vector3(0.0f, 1.0f, 1.0f), time, 0);
    for (LerpedValue<Vector4>& mark : marks) {
        mark.set(Vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 0);
        mark.set(Vector4(0.0f, 0.0f, 0.0f, 0.0f), time * 0.1f, 1);
    }
}

void UIItem_barGuage::appear(float time, float markTime, float step) {
    (void)markTime;
    (void)step;
    shown = true;
    appearTime = time;
    colour.set(Vector4(1.0f, 1.0f, 1.0f, 1.0f), time, 0);
    scale.set(Vector3(1.0f, 1.0f, 1.0f), time, 0);
}

void UIItem_assistGuage::setAssist(const MG16Assist* assist) {
    row = assist;
    if (row != nullptr) {
        maxCharge = maxRunning = row->gaugeAmount;
    }
}

void UIMgr::resetAssistSlots(PlayState& play, std::int32_t slot) {
    assistTime = assistStartTime = 0.0f;
    play.assistEffectRow = kNoAssist;
    runningAssistSlot = 0;
    assistUse.shown = false;
    slotSlideX.set(1.2f, 0.0f, 0);
    useSlideX.set(0.0f, 0.0f, 0);
    const auto refill = [](UIItem_assistGuage& gauge) {
        gauge.setValue(0.0f);
        if (gauge.row != nullptr) {
            gauge.maxCharge = gauge.maxRunning = gauge.row->gaugeAmount;
        }
    };
    if (slot >= 0 && slot < static_cast<std::int32_t>(kAssistSlots)) {
        slotSlideX.set(0.0f, 0.5f, 2);
        useSlideX.set(1.0f, 0.2f, 2);
        refill(assistSlots[slot]);
    } else {
        for (std::int32_t k = 0; k < play.assistCount && k < static_cast<std::int32_t>(kAssistSlots); ++k) {
            refill(assistSlots[k]);
            assistSlots[k].activeMarks[0] = assistSlots[k].activeMarks[1] = false;
        }
        slotSlideX.set(0.0f, 0.0f, 0);
        useSlideX.set(1.0f, 0.0f, 0);
        useSlideY.set(0.0f, 0.0f, 0);
    }
    showAssistSlots(play);
    assistEffectB.shown = false;
    if (assistStartEffect.playing) {
        assistStartEffect.finishing = true;
    }
    assistEffectA.shown = false;
    assistEffectA.playing = false;
}

bool UIMgr::isAssistReady(std::int32_t index) const {
    if (index < 0 || index > 1) {
        return false;
    }
    const UIItem_assistGuage& slot = assistSlots[index];
    return slot.shown && slot.charge >= slot.maxCharge;
}

void UIMgr::playAssistCutIn(std::int32_t index) {
    static constexpr const char* kParts[6] = {"PIM", "DESSA", "INKA", "GARROW", "TOVI", "TALVO"};
    if (index < 0 || index > 5) {
        return;
    }
    assistEffectA.shown = true;
    assistEffectA.playing = true;
    assistEffectA.finishing = false;
    assistEffectA.part = kParts[index];
}

void UIMgr::showAssistSlots(const PlayState& play) {
    for (std::uint32_t k = 0; k < kAssistSlots; ++k) {
        UIItem_assistGuage& gauge = assistSlots[k];
        gauge.shown = static_cast<std::int32_t>(k) < play.assistCount;
        if (gauge.shown) {
            gauge.colour = Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f);
        }
    }
}

HpBar* UIMgr::findEnemyBar(const Chr& chr) {
    for (HpBar& bar : enemyBars) {
        if (bar.owner == &chr) {
            return &bar;
        }
    }
    return nullptr;
}

void UIMgr::setHpBar(const Chr& chr, const PlayState& play, bool updateBar) {
    (void)updateBar;
    HpBar* bar = nullptr;
    if (chr.isPartyKind()) {
        for (std::uint32_t k = 0; k < kPartySlots; ++k) {
            if (play.party[k] == &chr) {
                bar = &partyBars[k];
            }
        }
    } else if (chr.charaKind() == MG16Chara::kBoss) {
        bar = &bossBar.bar;
    } else {
        bar = findEnemyBar(chr);
        for (std::uint32_t n = 0; bar == nullptr && n < kEnemyBars; ++n) {
            if (enemyBars[n].owner == nullptr) {
                bar = &enemyBars[n];
            }
        }
    }
    if (bar == nullptr) {
        return;
    }
    bar->owner = &chr;
    bar->maxValue = chr.maxHp;
    bar->value = chr.hp;
    bar->hidden = false;
    bar->scale = 1.0f;
}

void UIMgr::removeHpBar(const Chr& chr) {
    if (chr.isPartyKind()) {
        return;
    }
    if (chr.charaKind() == MG16Chara::kBoss) {
        bossBar.bar.refilling = false;
        bossBar.colour.set(Vector4(1.0f, 1.0f, 1.0f, 0.0f), 0.0f, 0);
        return;
    }
    if (HpBar* bar = findEnemyBar(chr)) {
        bar->scale = 0.0f;
        bar->refilling = false;
        bar->owner = nullptr;
        bar->hidden = true;
    }
}

bool UIItem_bombGuage::setValue(float v, float time) {
    if (v >= kFull) {
        v = kMax;
    }
    v = std::clamp(v, 0.0f, kMax);
    const float old = value;
    value = v;
    ease.set(v, time, 0);
    if (static_cast<std::int32_t>(old) == static_cast<std::int32_t>(v) || v < kFull) {
        return v >= kFull;
    }
    if (!hidden && time > 0.0f) {
        playSound(14036);
        setFlag(28016, true);
    }
    return false;
}

void UIMgr::resetForPlay() {
    request = 0;
    assistTime = assistStartTime = 0.0f;
    for (HpBar& bar : enemyBars) {
        bar.owner = nullptr;
    }
    bombGauge.set(0.0f, 0.0f);
}

void PauseMenu::begin(bool withFades) {
    begun = true;
    fadedVolumes = withFades;
}

void PauseMenu::end() {
    begun = false;
    fadedVolumes = false;
}

void UIMgrFront::openMenu(std::int32_t kind, std::uint16_t hintFlag) {
    menuKind = kind;
    if (kind == kHint) {
        pauseMenu.begin(true);
        openHelp(hintFlag == 28015 ? 3 : hintFlag == 28046 ? 2 : 1);
        return;
    }
    if (kind == kFreeze) {
        pauseMenu.begin(false);
        return;
    }
    frontEffectShown = true;
    if (kind == kPause) {
        frontEffectPart = "PAUSE";
        pauseMenu.begin(true);
    } else {
        frontEffectPart = "GAMEOVER";
    }
    menuWindow.open = true;
    menuWindow.decided = -1;
}

void UIMgrFront::closeMenu() {
    if (menuKind == kHint) {
        hidePictures();
        pageAlpha = 0.0f;
        helpWindow.open = false;
    } else if (menuKind != kFreeze) {
        frontEffectShown = false;
        frontEffectPart = "";
    }
    menuWindow.open = false;
    if (menuKind == kPause || menuKind == kFreeze || menuKind == kHint) {
        pauseMenu.end();
    }
}

void UIMgrFront::buildMenu(bool withRetry, bool withReturnAndHelp) {
    menuHasRetry = withRetry;
    menuHasReturnAndHelp = withReturnAndHelp;
    menuWindow.open = true;
    menuWindow.decided = -1;
}

void UIMgrFront::showQuestion(std::int32_t textId) {
    questionOpen = true;
    questionText = textId;
}

void UIMgrFront::showYesNo() {
    yesNoOpen = true;
    yesNo = 0;
}

void UIMgrFront::openHelp(std::int32_t page) {
    helpWindow.open = true;
    helpWindow.decided = -1;
    helpWindow.focus = -1;
    helpPage = page;
    showPictures();
    pageAlpha = 1.0f;
}

}  // namespace Mg16
