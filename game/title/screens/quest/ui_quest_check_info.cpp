/*
 * Draws a quest's details at fixed offsets from the panel's world position, with title, client and
 * reward on rows 32 pixels apart and the step lines below them. The quest, step and lines are
 * borrowed pointers, read afresh on each render and not freed here. Without an application, quest
 * or step nothing is drawn, while missing lines drop just the step text. Fixed wording comes from
 * the text table by id, and a failed lookup gives an empty string rather than null.
 */
#include "game/title/screens/quest/ui_quest_check_info.h"

#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_draw.h"

namespace {

constexpr std::uint32_t kCheckInfoBlue = 0xFF0043C6u;
constexpr std::uint32_t kCheckInfoBlack = 0xFF000000u;
constexpr float kCheckInfoSize = 29.0f;

const char* checkInfoText(std::int32_t id) {
    const KX3App* app = getApp();
    const TextTable* texts = app != nullptr ? app->getTables().text : nullptr;
    const char* text = texts != nullptr ? texts->find(id) : nullptr;
    return text != nullptr ? text : "";
}

}  // namespace

void UIItem_QuestCheckInfo::render() {
    KX3App* app = getApp();
    if (app == nullptr || quest == nullptr || step == nullptr) {
        return;
    }
    const float alpha = getWorldAlpha(true);
    if (alpha <= 0.0f) {
        return;
    }
    const Vector2 at = getWorldPosition(true, true);
    const float x = at.getX();
    const float y = at.getY();
    UIDraw::text(x + 396.0f, y + 40.0f, quest->title.text(), kCheckInfoBlue, alpha, kCheckInfoSize, 1.0f);
    if ((quest->flags & 2) != 0) {
        const float w = UIDraw::textWidth(quest->title.text(), kCheckInfoSize);
        UIDraw::text(x + 396.0f + w, y + 40.0f, checkInfoText(540), kCheckInfoBlue, alpha, kCheckInfoSize, 1.0f);
    }
    UIDraw::text(x + 396.0f, y + 72.0f, quest->client.text(), kCheckInfoBlue, alpha, kCheckInfoSize, 1.0f);
    char reward[96];
    if (quest->rewardMoney != 0) {
        (void)std::snprintf(reward, sizeof reward, "%d%s", static_cast<int>(quest->rewardMoney), checkInfoText(567));
    } else {
        (void)std::snprintf(reward, sizeof reward, "%s", checkInfoText(568));
    }
    UIDraw::text(x + 396.0f, y + 104.0f, reward, kCheckInfoBlue, alpha, kCheckInfoSize, 1.0f);
    // The first match wins. A state with bit 2, 4 or 8 gives text 572 without looking at the
    // flags; state 1 masked with 0x0E is 0, so param3 is tested next and altRewardFlag last. A
    // flag number of 0 means no condition.
    std::int32_t status = 571;
    if ((state & 0x0E) != 0) {
        status = 572;
    } else if (quest->param3 != 0 && !app->checkFlag(quest->param3)) {
        status = 569;
    } else if (quest->altRewardFlag != 0 && !app->checkFlag(quest->altRewardFlag)) {
        status = 570;
    }
    UIDraw::text(x + 656.0f, y + 104.0f, checkInfoText(status), kCheckInfoBlue, alpha, kCheckInfoSize, 1.0f);
    if (lines == nullptr) {
        return;
    }
    for (std::uint32_t n = 0; n < lines->count(); ++n) {
        UIDraw::text(x + 311.0f, y + 136.0f + 32.0f * static_cast<float>(n), (*lines)[n].text(), kCheckInfoBlack, alpha,
                     kCheckInfoSize, 1.0f);
    }
}
