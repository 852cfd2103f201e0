#include "game/ui/ui_option_mgr.h"

#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/app/system_save_data.h"

UIItem_OptionMgr* UIItem_OptionMgr::create(UIItem* parent, float x, float y) {
    auto* item = new UIItem_OptionMgr();
    item->setParent(parent);
    item->moveTo(x, y, 0.0f, 0);
    item->fadeTo(1.0f, 0.0f, 0);
    return item;
}

void UIItem_OptionMgr::returnToFirst() {
    tab = 0;
    entry = 0;
}

void UIItem_OptionMgr::resetValues(std::int32_t) {
    const KX3App* app = getApp();
    for (std::uint32_t n = 0; n < kTabs * kEntriesPerTab; ++n) {
        values[n] = app != nullptr ? app->getSystemSetting(n) : 0;
    }
}

std::int32_t UIItem_OptionMgr::back() { return 1; }

std::int32_t UIItem_OptionMgr::decide() { return 0; }

void UIItem_OptionMgr::write(std::uint16_t value) {
    values[settingWord()] = value;
    if (KX3App* app = getApp()) {
        app->getSystemSaveData().setSetting(settingWord(), value);
    }
}

void UIItem_OptionMgr::left() {
    const std::uint16_t value = values[settingWord()];
    write(value > 0 ? static_cast<std::uint16_t>(value - 1) : 0);
}

void UIItem_OptionMgr::right() {
    const std::uint16_t value = values[settingWord()];
    write(value < kMaxValue ? static_cast<std::uint16_t>(value + 1) : kMaxValue);
}

void UIItem_OptionMgr::up() { entry = (entry + kEntriesPerTab - 1) % kEntriesPerTab; }

void UIItem_OptionMgr::down() { entry = (entry + 1) % kEntriesPerTab; }

std::int32_t UIItem_OptionMgr::previousTab() {
    if (tab == 0) {
        return 0;
    }
    --tab;
    entry = 0;
    return 1;
}

std::int32_t UIItem_OptionMgr::nextTab() {
    if (tab + 1 >= kTabs) {
        return 0;
    }
    ++tab;
    entry = 0;
    return 1;
}

void UIItem_OptionMgr::resetPageDefaults() {
    SystemSaveData defaults;
    defaults.setDefaultSettings();
    const std::int32_t saved = entry;
    for (entry = 0; entry < kEntriesPerTab; ++entry) {
        write(defaults.getSetting(settingWord()));
    }
    entry = saved;
}

UIItem::Vector2 UIItem_OptionMgr::getCursorPosition() const {
    const Vector2 at = getTargetWorldPosition(true, true);
    return Vector2(at.getX(), at.getY() + kRowHeight * static_cast<float>(entry) + kRowHeight * 0.5f);
}

void UIItem_OptionMgr::render() {
    KX3App* app = getApp();
    if (app == nullptr || isUIItemHidden(this)) {
        return;
    }
    const float alpha = getWorldAlpha(true);
    const Vector2 at = getWorldPosition(true, true);
    for (std::int32_t n = 0; n < kEntriesPerTab; ++n) {
        const std::uint32_t word = static_cast<std::uint32_t>(tab * kEntriesPerTab + n);
        char line[64];
        std::snprintf(line, sizeof line, "%s  %u", getSystemText(kFirstHelpText + static_cast<std::int32_t>(word)),
                      static_cast<unsigned>(values[word]));
        app->drawText(at.getX(), at.getY() + kRowHeight * static_cast<float>(n), line,
                      n == entry ? 0xFFFFE080u : 0xFFFFFFFFu, 0.0f, alpha, 36.0f, 1.0f, 0xFF000000u, 1.0f, 0, false,
                      false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1.0f, 3);
    }
}
