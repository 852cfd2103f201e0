// The damage and status popups as the controller uses them: a popup of a
// kind (3 HP gained, 4 EP, 6 CP, 7 CP lost, 15 a status text, ...) with its
// value over a fighter, shown for a second. Their numbers, sprites and
// motion come with the battle result panels.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleCharWork;

class BattlePopup : public UIItem {
public:
    static constexpr std::uint32_t kCapacity = 16;
    static constexpr float kShownSeconds = 1.0f;
    struct Entry {
        BattleCharWork* character = nullptr;
        std::int32_t kind = 0;
        std::int32_t value = 0;
        std::int32_t second = 0;
        float timeLeft = 0.0f;
    };

    ~BattlePopup() override = default;

    // The widget's own show stays callable beside the popup's.
    using UIItem::show;
    // A full list drops its oldest popup.
    void show(BattleCharWork* character, std::int32_t kind, std::int32_t value, std::int32_t second);
    void clear(const BattleCharWork* character);
    void clearAll() { m_count = 0; }
    // The popups count down while the widget is shown.
    bool update(float dt) override;
    std::uint32_t count() const { return m_count; }
    const Entry& entry(std::uint32_t n) const { return m_entries[n]; }

private:
    Entry m_entries[kCapacity];
    std::uint32_t m_count = 0;
};
