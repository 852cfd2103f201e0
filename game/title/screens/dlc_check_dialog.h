// The DLC check dialog: started by the start-up sequence once the system
// data is read, it runs the DLC loader on "CheckDlcThread" behind a dimmed
// backdrop and a cycling progress message, and calls its completion once
// the thread has ended and the message has closed. States: 0 idle, 2
// loading, 5 closing.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/thread.h"
#include "game/title/field_screens.h"
#include "game/title/screens/dlc_loader.h"

class FieldMap;
class KX3App;
class UIScript;

class DlcCheckDialog : public FieldScreenBase {
public:
    static constexpr std::int32_t kIdle = 0;
    static constexpr std::int32_t kLoading = 2;
    static constexpr std::int32_t kClosing = 5;
    static constexpr std::int32_t kDlcLoading = 0;
    using Completion = void (*)(bool result, void* user);

    explicit DlcCheckDialog(FieldMap* field);
    ~DlcCheckDialog() override;
    DlcCheckDialog(const DlcCheckDialog&) = delete;
    DlcCheckDialog& operator=(const DlcCheckDialog&) = delete;

    // Builds the "dlcwin" script and its backdrop; 13 when the script
    // cannot be made.
    int setup() override;
    using FieldScreenBase::start;
    // Kind 0 starts the loader; false, with nothing changed, when the thread
    // cannot be started or the kind is another.
    bool start(std::int32_t kind, Completion completion, void* user);
    std::int32_t getState() const { return m_state; }
    void update(float dt) override;
    void render() override;
    // Releases the script after waiting for a running loader.
    int close() override;
    void waitForThread();
    bool isLoaderRunning() const { return m_running.load(std::memory_order_acquire); }
    Progress getProgress() const override { return {m_state, m_kind, 0, 0}; }

private:
    KX3App* app() const;
    void joinLoader();

    FieldMap* m_field;
    std::int32_t m_kind = kDlcLoading;
    std::int32_t m_state = kIdle;
    Completion m_completion = nullptr;
    void* m_user = nullptr;
    bool m_result = false;
    UIScript* m_script = nullptr;
    Zizuz::PThread m_thread;
    bool m_threadStarted = false;
    std::atomic<bool> m_running{false};
    DlcLoadTargets m_targets;
};
