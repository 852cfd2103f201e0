// The field's quick action menu as the player sees it: the panel that
// slides up from the lower right while pad action 6 is held, the four
// entry plates growing out of the button diamond (the left two leftwards),
// their labels, the button icons and the mark of a completed mission on the
// trial entry. What is offered and chosen is the field's action menu
// (game/camp/active_act_menu.h); this widget only shows it.
#pragma once

#include <cstdint>

#include "game/camp/active_act_menu.h"
#include "game/ui/ui_item.h"

class KX3App;
class MissionMgr;
class UIItem_Text;

class UIItem_ActMenuView : public UIItem {
public:
    static constexpr std::uint32_t kEntries = UIItem_ActiveActMenu::kEntryCount;
    static constexpr float kLabelSize = 26.0f;
    static constexpr float kLabelWidth = 126.0f;
    // The mark drawn after the trial entry's label.
    static constexpr std::int32_t kCompletedMark = 207;

    ~UIItem_ActMenuView() override;
    // The four labels (empty, size 26, tagged; the left two right-aligned).
    void build();
    // The menu shown (the field's).
    void setMenu(const UIItem_ActiveActMenu* menu) { m_menu = menu; }
    const UIItem_ActiveActMenu* getMenu() const { return m_menu; }
    UIItem_Text* label(std::uint32_t entry) const { return entry < kEntries ? m_labels[entry] : nullptr; }
    // Lays the labels out on their plates as the menu's slide stands.
    bool update(float dt) override;
    void render() override;
    // A limited or master mission is completed and not yet received.
    static bool hasCompletedMission(const MissionMgr& missions);

private:
    bool shown() const { return m_menu != nullptr && m_menu->isOpen() && m_menu->getOpenLevel() > 0.0f; }

    const UIItem_ActiveActMenu* m_menu = nullptr;
    UIItem_Text* m_labels[kEntries] = {};
};
