// The save menu as the start-up sequence and the title open it: kind 6
// reads the system data (slot 319) through the save-data manager, kind 3
// loads a game into the application's save image and calls the completion.
// The slot list and the saving kinds come with the save menu's screens;
// until then kind 3 loads the slot set with setLoadSlot (none: it fails).
#pragma once

#include <cstdint>

#include "game/title/field_screens.h"
#include "game/title/save_seal.h"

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

    // Seals the payload into a new zero-filled image buffer (the previous
    // one is freed); the bytes to write, payload length + 36, or 0 when the
    // payload does not fit the buffer or memory is short.
    std::uint32_t packImage(const std::uint8_t* payload, std::uint32_t length);
    // Checks the image buffer as a game (1) or system (4) image, sealed or
    // bare, and copies an accepted payload into the application's game
    // image or system data. Any other kind, or no buffer, does nothing.
    void checkImage(std::int32_t kind);
    bool isVersionAccepted() const { return m_check.versionAccepted; }
    bool isIntact() const { return m_check.intact; }
    // The image buffer (null between operations) and its size.
    std::uint8_t* getImageBuffer() const { return m_buffer; }
    // The DLC check of the game image just taken: false, with its text shown
    // and a log line, when the image names a DLC that is not available (a
    // DLC 1 or 3 standing in for the other is repaired instead).
    bool checkSavedataDlc();
    // Allocates a zero-filled image buffer in place of the one held.
    bool allocateImageBuffer();
    void freeImageBuffer();

private:
    void finish(bool success);
    KX3App* app() const;

    FieldMap* m_field;
    std::uint8_t* m_buffer = nullptr;
    SaveSeal::CheckResult m_check;
    Completion m_completion = nullptr;
    void* m_user = nullptr;
    std::int32_t m_kind = 0;
    std::int32_t m_loadSlot = -1;
    bool m_active = false;
    bool m_reading = false;
};
