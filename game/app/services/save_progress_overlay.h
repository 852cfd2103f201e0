// The overlay of saves written from the field without the save menu (the
// auto-save, script saves and the system save): it builds what to write,
// hands it to the save-data manager, shows a label with a spinning icon for
// at least 2.5 s and, when a system or backup save fails, asks whether to
// try again.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class FSaveDataManagerBase;
class KX3App;

class SaveProgressOverlay : public Zizuz::PMemoryBase {
public:
    enum State : std::int32_t { kIdle = 0, kRunning = 1, kClosing = 2, kAsking = 3 };
    static constexpr std::int32_t kSystemSlot = 319;
    static constexpr std::int32_t kAutoSaveSlot = 250;
    static constexpr std::int32_t kFirstBackupSlot = 255;
    static constexpr std::int32_t kLastBackupSlot = 284;
    static constexpr float kDisplayTime = 2.5f;
    static constexpr float kCoolDown = 15.0f;

    explicit SaveProgressOverlay(KX3App& app);
    ~SaveProgressOverlay();
    SaveProgressOverlay(const SaveProgressOverlay&) = delete;
    SaveProgressOverlay& operator=(const SaveProgressOverlay&) = delete;

    bool bindSaveManager(FSaveDataManagerBase* manager);
    // False while a write runs or when the manager refuses the write.
    bool start(std::int32_t slot);
    // Hands the slot's data and texts to the manager; whether it took them.
    bool beginWrite(std::int32_t slot);
    void update(float step);
    // Returns once the write has finished: a display time left counts as
    // used up and an open question as declined.
    void waitUntilIdle();

    bool isActive() const { return m_state != kIdle; }
    bool isCoolingDown() const { return m_coolDown > 0.0f; }
    bool isDrawn() const { return m_alpha > 1.1920929e-6f; }

    State getState() const { return m_state; }
    std::int32_t getSlot() const { return m_slot; }
    bool hasSucceeded() const { return m_succeeded != 0; }
    float getDisplayTime() const { return m_displayTime; }
    float getCoolDown() const { return m_coolDown; }
    float getSpinAngle() const { return m_spinAngle; }
    float getAlpha() const { return m_alpha; }
    float getTargetAlpha() const { return m_targetAlpha; }
    float getFramePhase() const { return m_framePhase; }
    // The private copy of the save image the last write took (null when it
    // could not be had).
    const std::uint8_t* getImageCopy() const { return m_imageCopy; }

private:
    static bool isBackupSlot(std::int32_t slot) { return slot >= kFirstBackupSlot && slot <= kLastBackupSlot; }
    // The state steps of an update, with the clock advanced by step.
    void runStateSteps(float step);
    void enterRunning();
    // The retry question of a failed system or backup save.
    void askRetry(bool system);

    KX3App& m_app;
    FSaveDataManagerBase* m_manager = nullptr;
    std::uint8_t* m_imageCopy = nullptr;
    State m_state = kIdle;
    std::int32_t m_slot = 0;
    std::uint8_t m_succeeded = 0;
    float m_displayTime = 0.0f;
    float m_coolDown = 0.0f;
    float m_spinAngle = 0.0f;
    float m_alpha = 0.0f;
    float m_targetAlpha = 0.0f;
    float m_framePhase = 0.0f;
    char m_title[256] = {};
};
