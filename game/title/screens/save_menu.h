// The save menu as the start-up sequence and the title open it: kind 6
// reads the system data (slot 319) through the save-data manager, kind 3
// loads a game into the application's save image and calls the completion.
// The slot list and the saving kinds come with the save menu's screens;
// until then kind 3 loads the slot set with setLoadSlot (none: it fails).
#pragma once

#include <cstdint>

#include "game/title/field_screens.h"

class FieldMap;
class KX3App;

class SaveMenu : public FieldScreenBase {
public:
    static constexpr std::int32_t kLoadAnyGame = 3;
    static constexpr std::int32_t kLoadSystem = 6;
    // success false: failed or cancelled; title: the slot entry's title.
    using Completion = void (*)(void* user, bool success, const char* title);

    explicit SaveMenu(FieldMap* field);
    ~SaveMenu() override;
    SaveMenu(const SaveMenu&) = delete;
    SaveMenu& operator=(const SaveMenu&) = delete;

    // False when the menu cannot open (no manager, or a job is running).
    bool open(std::int32_t kind, Completion completion, void* user);
    bool isActive() const { return m_active; }
    void update(float dt) override;
    // Reads "sdslot.dat" again.
    int reloadSlotTable();
    // The slot kind 3 loads (-1 none).
    void setLoadSlot(std::int32_t slot) { m_loadSlot = slot; }
    std::int32_t getKind() const { return m_kind; }
    int close() override;

private:
    void finish(bool success);
    KX3App* app() const;

    FieldMap* m_field;
    std::uint8_t* m_buffer = nullptr;
    Completion m_completion = nullptr;
    void* m_user = nullptr;
    std::int32_t m_kind = 0;
    std::int32_t m_loadSlot = -1;
    bool m_active = false;
    bool m_reading = false;
};
