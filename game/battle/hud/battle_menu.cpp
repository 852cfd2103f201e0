#include "game/battle/hud/battle_menu.h"

#include <cstdio>

#include "game/app/kx3_app.h"

namespace {

constexpr std::uint32_t kMenuUp = 12;
constexpr std::uint32_t kMenuDown = 14;
constexpr std::int32_t kMenuConfirm = 1000;
constexpr std::int32_t kMenuCancel = 1001;
constexpr std::uint16_t kMenuCursorSe = 35700;
constexpr std::uint16_t kMenuRefuseSe = 35004;

}  // namespace

void BattleMenu::clear() {
    (void)entries.reset();
    tabCount = 0;
    cursor = 0;
    cursorMoved = 0;
    isOpen = 0;
    title[0] = '\0';
    helpText[0] = '\0';
}

void BattleMenu::addBattleMenuItem(const char* name, const char* cost, std::int32_t index, bool mark,
                                   std::int32_t icon, std::int32_t state, std::int32_t colorState) {
    Entry entry;
    std::snprintf(entry.name, sizeof entry.name, "%s", name != nullptr ? name : "");
    std::snprintf(entry.cost, sizeof entry.cost, "%s", cost != nullptr ? cost : "");
    entry.index = index;
    entry.mark = mark ? 1 : 0;
    entry.icon = icon;
    entry.state = state;
    entry.colorState = colorState;
    (void)entries.pushBack(entry);
}

void BattleMenu::addTab(std::int32_t id, const char* label) {
    if (tabCount >= kTabs) {
        return;
    }
    tabs[tabCount].id = id;
    std::snprintf(tabs[tabCount].label, sizeof tabs[tabCount].label, "%s", label != nullptr ? label : "");
    ++tabCount;
}

void BattleMenu::open(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t rows, std::int32_t kindOfList,
                      const char* text) {
    layout[0] = x;
    layout[1] = y;
    layout[2] = width;
    layout[3] = rows;
    listKind = kindOfList;
    std::snprintf(title, sizeof title, "%s", text != nullptr ? text : "");
    if (cursor < 0 || static_cast<std::uint32_t>(cursor) >= entries.count()) {
        cursor = 0;
    }
    isOpen = 1;
    hidden = 0;
}

std::int32_t BattleMenu::input(std::int32_t, std::uint32_t) {
    cursorMoved = 0;
    KX3App* app = getApp();
    if (app == nullptr || isOpen == 0) {
        return kNothing;
    }
    const std::int32_t count = static_cast<std::int32_t>(entries.count());
    if (app->checkAction(kMenuCancel, 1)) {
        return kCancelled;
    }
    if (count == 0) {
        return kNothing;
    }
    if (app->checkAction(kMenuConfirm, 1)) {
        if (entries[static_cast<std::uint32_t>(cursor)].state == kGreyed) {
            (void)app->playSe(kMenuRefuseSe, 1.0f);
            return kNothing;
        }
        return cursor;
    }
    const bool up = app->isPadAction(kMenuUp, 2, true);
    const bool down = !up && app->isPadAction(kMenuDown, 2, true);
    if (up || down) {
        cursor = up ? (cursor > 0 ? cursor - 1 : count - 1) : (cursor + 1 < count ? cursor + 1 : 0);
        cursorMoved = 1;
        (void)app->playSe(kMenuCursorSe, 1.0f);
    }
    return kNothing;
}

const BattleMenu::Entry* BattleMenu::highlighted() const {
    return cursor >= 0 && static_cast<std::uint32_t>(cursor) < entries.count() ? &entries[static_cast<std::uint32_t>(cursor)]
                                                                              : nullptr;
}

void BattleMenu::setHelpText(const char* text) {
    std::snprintf(helpText, sizeof helpText, "%s", text != nullptr ? text : "");
}

void BattleMenu::resetEfficacy() {
    for (std::int32_t& value : efficacy) {
        value = 100;
    }
}
