/*
 * Looks up the mission screen's texts by id and builds its reward lines and progress label from
 * them. All the builders fetch their wording through text(), whose result is never null, and pass
 * on the caller's MissedText so that a missing id does not fill the log. A null MissedText turns
 * that logging off.
 */
#include "game/missions/screen/mission_screen_text.h"

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"

namespace MissionScreenText {

namespace {

constexpr std::int16_t kPointItem = 303;
constexpr float kGaugeWidth = 148.0f;

}  // namespace

const char* text(std::int32_t id, MissedText* missed) {
    KX3App* app = getApp();
    const TextTable* texts = app != nullptr ? app->getTables().text : nullptr;
    const char* found = texts != nullptr ? texts->find(id) : nullptr;
    if (found == nullptr && missed != nullptr && missed->record(id)) {
        frameworkLog(1, "MissionMenu: the text %d is missing\n", id);
    }
    return found != nullptr ? found : "";
}

// Returns true when the id is not among those kept, which is when text() logs it. Once kKept ids
// are held, each new one overwrites the last slot and count stays put.
bool MissedText::record(std::int32_t id) {
    for (std::uint32_t n = 0; n < count; ++n) {
        if (ids[n] == id) {
            return false;
        }
    }
    ids[count < kKept ? count++ : kKept - 1] = id;
    return true;
}

void formatText(BoundedTextBase& out, std::int32_t id, const TableTextArg* args, std::uint32_t count,
                MissedText* missed) {
    out.appendFormat(text(id, missed), args, count);
}

// Writes icon, name, text 1390 and count. The point item is shown by its icon alone, and an item
// without a table row gets icon 0 and no name.
void rewardLine(BoundedTextBase& out, const MissionTableSet::ItemCount& reward, MissedText* missed) {
    KX3App* app = getApp();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    const ItemData* row =
        items != nullptr && reward.item >= 0 ? items->getItemData(static_cast<std::uint16_t>(reward.item)) : nullptr;
    const std::uint16_t icon = row != nullptr ? items->getItemIconId(row->action.category, row) : 0;
    out.appendf("#%dI", icon);
    if (reward.item != kPointItem && row != nullptr) {
        out.append(row->action.name.text());
    }
    out.append(text(1390, missed));
    out.appendNumber(reward.count);
}

void rewardText(BoundedTextBase& out, const MissionTableSet::ItemCount* rewards, std::uint32_t count,
                MissedText* missed) {
    for (std::uint32_t n = 0; n < count; ++n) {
        // The separator goes before each reward but the first, so three rewards get two.
        if (n != 0) {
            out.append(text(1389, missed));
        }
        rewardLine(out, rewards[n], missed);
    }
}

void setProgress(UIItem_Sprite2* gauge, UIItem_Text* label, std::int32_t current, std::int32_t total,
                 MissedText* missed) {
    // Empty without a total; never past either end of the bar.
    const float ratio = total > 0 ? static_cast<float>(current) / static_cast<float>(total) : 0.0f;
    const float fraction = ratio < 0.0f ? 0.0f : ratio > 1.0f ? 1.0f : ratio;
    // With 3 of 4 done the fraction is 0.75 and the bar is 111 wide.
    const float width = kGaugeWidth * fraction;
    if (gauge != nullptr) {
        gauge->sizeTo(width, 20.0f, 0.0f, 0);
        gauge->setCursorRect(0.0f, 0.0f, width, 20.0f);
        for (std::int32_t image = 0; image < 2; ++image) {
            // The image's right edge follows the width, 486 for a bar of 111, so the picture is
            // cut off rather than squeezed.
            gauge->animateImageUv(image, 375.0f, 185.0f, 375.0f + width, 205.0f, 0.0f, 0);
        }
    }
    if (label != nullptr) {
        ScreenText line;
        const TableTextArg args[] = {TableTextArg::of(current), TableTextArg::of(total)};
        formatText(line, 1387, args, 2, missed);
        label->setText(line.c_str(), kNoFit);
    }
}

}  // namespace MissionScreenText
