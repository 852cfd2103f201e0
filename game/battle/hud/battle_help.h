// The battle's help bar: thirteen one-line key hints in a row on a
// three-slice strip, laid out left to right as they are shown; the link
// hint blinks towards red while an ally without a link partner acts.
#pragma once

#include <cstdint>

#include "framework/core/lerped_value.h"
#include "game/ui/ui_item.h"

class BattleProc;
class BattleTable;
class UIItem_Line;
class UIItem_Text;
class UIScript;

// One hint of the bar: a text, the system text's id it shows (0 when given
// directly) and its blink.
class UIBtlHelp : public UIItem {
public:
    static constexpr float kTextSize = 32.0f;
    static constexpr float kBlinkLeg = 0.75f;

    UIBtlHelp();
    ~UIBtlHelp() override;
    UIBtlHelp(const UIBtlHelp&) = delete;
    UIBtlHelp& operator=(const UIBtlHelp&) = delete;
    const char* getName() const override { return "UIBtlHelp"; }

    // A text shows as it is (the id becomes 0); without one the system
    // text of the id, unless the id is 0 or the one shown. The entry takes
    // the text's measured size. Returns the text used.
    const char* setText(const char* shown, std::int16_t id);
    bool update(float dt) override;
    void render() override;

    std::int16_t textId = 0;
    UIItem_Text* text = nullptr;
    bool shown = false;
    bool blinking = false;
    LerpedValue<float> blink;
    // 1 lit, 0.5 dimmed.
    float brightness = 1.0f;
};

class BattleHelp : public UIItem {
public:
    static constexpr std::uint32_t kEntries = 13;
    static constexpr std::int32_t kBarRow = 10370;
    // The hint that blinks by itself: the link hint.
    static constexpr std::uint32_t kBlinkEntry = 3;
    static constexpr float kGap = 16.0f;
    // Where the bar of the link and member-change layouts stands.
    static constexpr float kCentreX = 960.0f;
    static constexpr float kLayoutY = 972.0f;
    static constexpr std::int32_t kNoPadButton = 26;
    // The system texts of the entries (0: set by text only).
    static constexpr std::int16_t kTextIds[kEntries] = {1082, 1083, 1084, 1085, 1086, 1089, 0,
                                                        1090, 1091, 1092, 1093, 1094, 1095};

    // Without a table the bar has no strip; without a battle no hint blinks.
    explicit BattleHelp(BattleProc* battle = nullptr, const BattleTable* table = nullptr, UIScript* ui = nullptr);
    ~BattleHelp() override;
    BattleHelp(const BattleHelp&) = delete;
    BattleHelp& operator=(const BattleHelp&) = delete;
    const char* getName() const override { return "BattleHelp"; }

    // Shows the entry with its text, unless it shows already or its button
    // is not assigned (entries 1 and 2: game action 7, entry 7: action 8).
    void showEntry(std::uint32_t index);
    void hideEntry(std::uint32_t index);
    // Every entry hidden and the strip faded out.
    void hideAll();
    // 1 the link selection's hints, 2 the member change's, others the
    // normal bar; the same kind again changes nothing.
    void setLayout(std::int32_t kind);
    // The entry's text (see UIBtlHelp::setText); an index past the entries
    // returns the text unchanged.
    const char* setLineText(std::uint32_t index, const char* shown, std::int16_t id);
    // The shown entries placed left to right and the strip sized to them.
    void relayout();
    void setEntryDim(std::uint32_t index) { setBrightness(index, 0.5f); }
    void setEntryLit(std::uint32_t index) { setBrightness(index, 1.0f); }

    bool isEntryShown(std::uint32_t index) const { return index < kEntries && entries[index]->shown; }
    const char* entryText(std::uint32_t index) const;
    float entryBrightness(std::uint32_t index) const { return index < kEntries ? entries[index]->brightness : 0.0f; }

    bool update(float dt) override;
    void render() override;

    BattleProc* battle = nullptr;
    UIBtlHelp* entries[kEntries] = {};
    UIItem_Line* strip = nullptr;
    std::int32_t mode = 0;
    Vector2 home = Vector2(0.0f, 0.0f);
    // The button assigned to a game action (kNoPadButton: none).
    std::int32_t (*actionButton)(std::int32_t action) = nullptr;
    // Set while the guide runs a change of its own: the help pass leaves it.
    std::uint8_t busy = 0;

private:
    void setBrightness(std::uint32_t index, float value);
    bool linkHintBlinks() const;
};
