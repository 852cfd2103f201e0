#include "game/missions/screen/mission_screen_text.h"

#include <cstdio>
#include <cstring>

#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_exchange_window.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"

namespace MissionScreenText {

namespace {

constexpr std::int16_t kPointItem = 303;
constexpr float kGaugeWidth = 148.0f;

// Appends src to out within size.
void append(char* out, std::uint32_t size, const char* src) {
    const std::size_t used = std::strlen(out);
    if (used + 1 < size) {
        (void)std::snprintf(out + used, size - used, "%s", src);
    }
}

}  // namespace

const char* text(std::int32_t id) {
    KX3App* app = getApp();
    const TextTable* texts = app != nullptr ? app->getTables().text : nullptr;
    const char* found = texts != nullptr ? texts->find(id) : nullptr;
    return found != nullptr ? found : "";
}

void formatString(char* out, std::uint32_t size, const char* format, const char* value) {
    if (size == 0) {
        return;
    }
    std::uint32_t n = 0;
    bool used = false;
    const auto put = [&](char c) {
        if (n + 1 < size) {
            out[n++] = c;
        }
    };
    for (const char* p = format != nullptr ? format : ""; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == '%') {
            put('%');
            ++p;
        } else if (p[0] == '%' && p[1] == 's' && !used) {
            for (const char* v = value != nullptr ? value : ""; *v != '\0'; ++v) {
                put(*v);
            }
            used = true;
            ++p;
        } else {
            put(*p);
        }
    }
    out[n] = '\0';
}

void rewardLine(char* out, std::uint32_t size, const MissionTableSet::ItemCount& reward) {
    if (size == 0) {
        return;
    }
    out[0] = '\0';
    KX3App* app = getApp();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    const ItemData* row =
        items != nullptr && reward.item >= 0 ? items->getItemData(static_cast<std::uint16_t>(reward.item)) : nullptr;
    char piece[64];
    const std::uint16_t icon = row != nullptr ? items->getItemIconId(row->action.category, row) : 0;
    (void)std::snprintf(piece, sizeof piece, "#%dI", icon);
    append(out, size, piece);
    if (reward.item != kPointItem && row != nullptr) {
        append(out, size, row->action.name.text());
    }
    append(out, size, text(1390));
    (void)std::snprintf(piece, sizeof piece, "%d", reward.count);
    append(out, size, piece);
}

void rewardText(char* out, std::uint32_t size, const MissionTableSet::ItemCount* rewards, std::uint32_t count) {
    if (size == 0) {
        return;
    }
    out[0] = '\0';
    char line[256];
    for (std::uint32_t n = 0; n < count; ++n) {
        if (n != 0) {
            append(out, size, text(1389));
        }
        rewardLine(line, sizeof line, rewards[n]);
        append(out, size, line);
    }
}

void setProgress(UIItem_Sprite2* gauge, UIItem_Text* label, std::int32_t current, std::int32_t total) {
    // Empty without a total; never past either end of the bar.
    const float ratio = total > 0 ? static_cast<float>(current) / static_cast<float>(total) : 0.0f;
    const float fraction = ratio < 0.0f ? 0.0f : ratio > 1.0f ? 1.0f : ratio;
    const float width = kGaugeWidth * fraction;
    if (gauge != nullptr) {
        gauge->sizeTo(width, 20.0f, 0.0f, 0);
        gauge->setCursorRect(0.0f, 0.0f, width, 20.0f);
        for (std::int32_t image = 0; image < 2; ++image) {
            gauge->animateImageUv(image, 375.0f, 185.0f, 375.0f + width, 205.0f, 0.0f, 0);
        }
    }
    if (label != nullptr) {
        char line[64];
        const std::int32_t values[2] = {current, total};
        formatIntegers(line, sizeof line, text(1387), values, 2);
        label->setText(line, kNoFit);
    }
}

}  // namespace MissionScreenText
