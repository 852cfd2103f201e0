// The field HUD as the field, the scripts and the application call it: the
// root of the HUD widgets (the party status panel, calendar, to-do list,
// notice log and action menu) behind FieldHudRoot, and the charge gauge.
// The widgets themselves sit above the field and the widget library
// (game/menu/hud), which installs their maker at start-up; without one the
// field keeps only what it records here and the action menu's input.
#pragma once

#include <cstdint>

#include "game/camp/active_act_menu.h"
#include "game/camp/field_prompt_pair.h"

class FieldScene;
class FieldChargeGauge;
class UIScript;

// What the field and the application ask of the HUD root widget.
class FieldHudRoot {
public:
    // The groups of the HUD that showParts and hideParts fade by bit; the
    // charge gauge's bit is the field's own.
    static constexpr std::uint32_t kStatusPanel = 0x01;
    static constexpr std::uint32_t kActionMenu = 0x02;
    static constexpr std::uint32_t kCalendar = 0x04;
    static constexpr std::uint32_t kTodo = 0x08;
    static constexpr std::uint32_t kNoticeLog = 0x10;
    static constexpr std::uint32_t kChargeGauge = 0x20;
    // The party panel's status windows.
    static constexpr std::uint32_t kPanelWindows = 7;

    virtual ~FieldHudRoot() = default;
    virtual void showParts(float duration, std::uint32_t flags) = 0;
    virtual void hideParts(float duration, std::uint32_t flags) = 0;
    virtual void layoutStatusWindows() = 0;
    // 0xFFFF: every window.
    virtual void clearStatusWindows(std::uint16_t characterId) = 0;
    virtual void refreshStatusWindows(bool force) = 0;
    virtual void flashStatusMeters(std::uint16_t characterId, std::int32_t meterKind, std::uint32_t flags) = 0;
    // The factor every HUD part multiplies into its alpha.
    virtual float getHudAlpha() const = 0;
    // What a frame's record keeps of the HUD: the root's own alpha as the
    // widgets see it, and the character each party window shows (0xFFFF
    // none or past the last window).
    virtual float getShownAlpha() const = 0;
    virtual std::uint16_t getWindowCharacter(std::uint32_t window) const = 0;
};

// The HUD's two items of the field's UI script (index 2 the root, index 4
// the gauge); the maker places them there when the script exists.
struct FieldHudParts {
    FieldHudRoot* root = nullptr;
    FieldChargeGauge* gauge = nullptr;
};
using FieldHudMaker = FieldHudParts (*)(FieldScene* field, UIScript* script);
// Takes the parts out of the script (when there) and deletes them.
using FieldHudReleaser = void (*)(UIScript* script, FieldHudParts parts);
void setFieldHudMaker(FieldHudMaker maker, FieldHudReleaser releaser);
FieldHudMaker getFieldHudMaker();
FieldHudReleaser getFieldHudReleaser();

// The field's HUD member: what it asked of the HUD (kept for the field's
// own checks), the root when the HUD was made, and the action menu's input.
class FieldHud {
public:
    void fadeIn(float time, std::uint32_t parts) {
        m_fadeTime = time;
        m_shownParts |= parts;
        ++m_fadeIns;
        if (m_root != nullptr) {
            m_root->showParts(time, parts & ~FieldHudRoot::kChargeGauge);
        }
    }
    void fadeOut(float time, std::uint32_t parts) {
        m_fadeTime = time;
        m_shownParts &= ~parts;
        if (m_root != nullptr) {
            m_root->hideParts(time, parts & ~FieldHudRoot::kChargeGauge);
        }
    }
    std::uint32_t getShownParts() const { return m_shownParts; }
    float getFadeTime() const { return m_fadeTime; }
    std::uint32_t getFadeInCount() const { return m_fadeIns; }
    // The party panel laid out again, or one character's windows cleared.
    void refresh() {
        ++m_refreshes;
        if (m_root != nullptr) {
            m_root->layoutStatusWindows();
        }
    }
    void forgetCharacter(std::uint16_t id) {
        m_lastForgotten = id;
        ++m_forgets;
        if (m_root != nullptr) {
            m_root->clearStatusWindows(id);
        }
    }
    std::uint32_t getRefreshCount() const { return m_refreshes; }
    std::uint32_t getForgetCount() const { return m_forgets; }
    std::uint16_t getLastForgotten() const { return m_lastForgotten; }
    // The quick action menu under pad action 6; while it is open the field
    // keeps its own menu buttons to itself.
    UIItem_ActiveActMenu& getActMenu() { return m_actMenu; }
    const UIItem_ActiveActMenu& getActMenu() const { return m_actMenu; }
    bool isBusy() const { return m_actMenu.isOpen(); }
    // The prompt pair; a menu opening over the field clears it.
    FieldPromptPair& getPromptPair() { return m_promptPair; }
    // The field's frame: the action menu, and the status windows' meters
    // read again unless an event holds them.
    void update(float dt) {
        m_actMenu.update(dt);
        if (m_root != nullptr) {
            m_root->refreshStatusWindows(false);
        }
    }
    FieldHudRoot* getRoot() const { return m_root; }
    void setRoot(FieldHudRoot* root) { m_root = root; }
    // The gauge the maker made with the root (the field's gauge may be
    // another's while tests lend one).
    FieldChargeGauge* getMadeGauge() const { return m_madeGauge; }
    void setMadeGauge(FieldChargeGauge* gauge) { m_madeGauge = gauge; }

private:
    std::uint32_t m_shownParts = 0;
    float m_fadeTime = 0.0f;
    std::uint32_t m_fadeIns = 0;
    std::uint32_t m_refreshes = 0;
    std::uint32_t m_forgets = 0;
    std::uint16_t m_lastForgotten = 0xFFFF;
    FieldHudRoot* m_root = nullptr;
    FieldChargeGauge* m_madeGauge = nullptr;
    UIItem_ActiveActMenu m_actMenu;
    FieldPromptPair m_promptPair;
};
