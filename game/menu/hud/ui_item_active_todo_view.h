// The field HUD's to-do list at the right: up to three objectives of the
// field's to-do entries, each on a plate with an icon, sliding in one after
// the other (0.2 s apart) and fading out together; the first priority
// objective reads white and every entry after it grey.
#pragma once

#include <cstdint>

#include "framework/core/lerped_value.h"
#include "game/camp/active_todo.h"
#include "game/ui/ui_item.h"

class KX3App;
class UIItem_Line;

class UIItem_ActiveTodoView : public UIItem {
public:
    static constexpr std::uint32_t kEntries = UIItem_ActiveTodo::kCapacity;
    static constexpr float kPlateX = 1464.0f;
    static constexpr float kFirstY = 368.0f;
    static constexpr float kStepY = 42.0f;
    static constexpr float kEnterTime = 0.4f;
    static constexpr float kLeaveTime = 0.2f;
    static constexpr float kEntryDelay = 0.2f;
    // The system settings word of the to-do display: 1 hides the list.
    static constexpr std::uint32_t kDisplayWord = 20;
    enum State : std::int32_t { kIdle = 0, kWaiting = 1, kShown = 2, kLeaving = 3 };

    // How entry n is drawn: the icon's left texel in "I_WINDOW1" and
    // whether its text is grey.
    struct EntryLook {
        float iconLeft = 384.0f;
        bool grey = false;
    };

    ~UIItem_ActiveTodoView() override;
    // The three plates, children of the list; the list faded to 0.
    void build();
    // The entries the list shows (the field's).
    void setEntries(UIItem_ActiveTodo* entries) { m_entries = entries; }
    UIItem_ActiveTodo* getEntries() const { return m_entries; }
    // After a refresh of the entries: the listed ones wait 0.2 s apart and
    // enter; the others go idle.
    void restart();
    // Every listed entry leaves at once.
    void leave();
    bool update(float dt) override;
    void render() override;
    // The looks of the listed entries by their rows' flags.
    static void describe(const KX3App& app, const UIItem_ActiveTodo& entries, EntryLook out[kEntries]);

    LerpedValue<float> entryAlpha[kEntries];
    UIItem_Line* plates[kEntries] = {};
    float timer[kEntries] = {};
    std::int32_t state[kEntries] = {};

private:
    UIItem_ActiveTodo* m_entries = nullptr;
};
