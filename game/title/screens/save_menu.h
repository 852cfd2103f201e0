// The save menu: the one modal screen through which the game saves, loads
// and deletes its slots and reads and writes the system data, by operation
// kind, over the application's save-data manager. It lives with the field
// map's scene; its owners (the title, the start-up, the camp and the script
// save point) open it with a kind and a completion, step it while it is
// active and get one result when its closing fade ends. A game save goes on
// as a system save, and an accepted game load as a system-data load,
// without closing: the completion sees the end of the chain.
#pragma once

#include <cstdint>

#include "game/title/field_screens.h"
#include "game/title/save_seal.h"
#include "game/title/screens/save_slot_list.h"

class FieldMap;
class FSaveDataManager;
class KX3App;
class UIScript;

class SaveMenu : public FieldScreenBase {
public:
    // Operation kinds.
    static constexpr std::int32_t kSaveGame = 0;
    static constexpr std::int32_t kSaveClearGame = 1;
    static constexpr std::int32_t kLoadGame = 2;
    static constexpr std::int32_t kLoadAnyGame = 3;
    static constexpr std::int32_t kSaveSystem = 5;
    static constexpr std::int32_t kLoadSystem = 6;
    static constexpr std::int32_t kDeleteGame = 11;
    // States.
    static constexpr std::int32_t kClosed = 0;
    static constexpr std::int32_t kOpening = 1;
    static constexpr std::int32_t kAppearing = 2;
    static constexpr std::int32_t kBusy = 3;
    static constexpr std::int32_t kResult = 4;
    static constexpr std::int32_t kFinalMessage = 5;
    static constexpr std::int32_t kSystemMessage = 6;
    static constexpr std::int32_t kVersionMessage = 7;
    static constexpr std::int32_t kAfterSystemLoad = 8;
    static constexpr std::int32_t kKeepQuestion = 9;
    static constexpr std::int32_t kClosing = 10;
    static constexpr float kFadeTime = 0.2f;

    using Completion = void (*)(bool result, void* user);

    explicit SaveMenu(FieldMap* field);
    ~SaveMenu() override;
    SaveMenu(const SaveMenu&) = delete;
    SaveMenu& operator=(const SaveMenu&) = delete;

    // Builds the backdrop and the slot list and takes the manager from the
    // application; 0, or 13 when a script cannot be made.
    int init();
    int setup() override { return init(); }
    // Opens the kind (false, with nothing changed, while the application's
    // save overlay holds an image or the menu is open already).
    bool open(std::int32_t kind, Completion completion, void* user);
    bool isActive() const { return m_state != kClosed; }
    void update(float dt) override;
    void render() override;
    void renderBackdrop();
    void renderList();
    // Reads "sdslot.dat" again.
    int reloadSlotTable();
    // The field's exit: a job of the menu is given up and waited for, then
    // backdrop, list and buffer go.
    int close() override;
    void release();
    Progress getProgress() const override { return {m_state, m_kind, m_result ? 1 : 0, m_pendingCheck}; }

    std::int32_t getState() const { return m_state; }
    std::int32_t getKind() const { return m_kind; }
    bool getResult() const { return m_result; }
    bool isGameLoaded() const { return m_gameLoaded; }
    float getTimer() const { return m_timer; }
    SaveSlotList& getSlotList() { return m_list; }
    UIScript* getBackdrop() const { return m_backdrop; }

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
    // The image buffer (null between operations).
    std::uint8_t* getImageBuffer() const { return m_buffer; }
    // The DLC check of the game image just taken: false, with its text shown
    // and a log line, when the image names a DLC that is not available (a
    // DLC 1 or 3 standing in for the other is repaired instead).
    bool checkSavedataDlc();
    // Allocates an image buffer in place of the one held, zero-filled from
    // the byte given (the caller writes every byte before it).
    bool allocateImageBuffer(std::uint32_t zeroFrom = 0);
    void freeImageBuffer();

    // The manager's callbacks: the job ended, and one file operation ended.
    static void onManagerDone(bool result, void* user);
    static void onManagerResult(bool result, void* user);

private:
    KX3App* app() const;
    FSaveDataManager* manager() const;
    // State 1's work: hands the kind's operation to the manager; false when
    // the manager refused it (state 1 tries again next update).
    bool startOperation();
    // Starts the chained kind at once.
    void chain(std::int32_t kind);
    void finishOperation();
    void resultStep();
    void gameLoadResult();
    void systemLoadResult();
    void updateMessageStates();
    bool messageDismissed();
    void showText(std::int32_t id);
    void beginClose();
    void endClose();
    bool listShown() const;

    FieldMap* m_field;
    std::int32_t m_state = kClosed;
    float m_timer = 0.0f;
    std::int32_t m_kind = 0;
    bool m_result = false;
    bool m_gameLoaded = false;
    SaveSeal::CheckResult m_check;
    Completion m_completion = nullptr;
    void* m_user = nullptr;
    FSaveDataManager* m_manager = nullptr;
    UIScript* m_backdrop = nullptr;
    SaveSlotList m_list;
    std::uint8_t* m_buffer = nullptr;
    std::int32_t m_pendingCheck = SaveSeal::kCheckNone;
};
