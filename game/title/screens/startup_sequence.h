// The start-up sequence of the boot map "tlogo": the logo movie, the system
// data read through the save menu, the DLC check, then the title map.
#pragma once

#include <cstdint>

#include "game/title/field_screens.h"

class FieldMap;

class StartupSequence : public FieldScreenBase {
public:
    static constexpr std::int32_t kFinished = 0;
    static constexpr std::int32_t kBegin = 1;
    static constexpr std::int32_t kPlayLogo = 2;
    static constexpr std::int32_t kLoadSystemData = 3;
    static constexpr std::int32_t kWaitSaveMenu = 4;
    static constexpr std::int32_t kStartDlcCheck = 7;
    static constexpr std::int32_t kWaitDlcCheck = 8;
    // The state flag word's bit while the title or the start-up runs.
    static constexpr std::uint32_t kTitleRunningFlag = 0x20000;

    explicit StartupSequence(FieldMap* field) : m_field(field) {}

    void start() override;
    void update(float dt) override;
    void requestTitleMap();
    std::int32_t getState() const { return m_state; }
    Progress getProgress() const override { return {m_state, 0, 0, 0}; }

private:
    FieldMap* m_field;
    std::int32_t m_state = kFinished;
};

// Runs a hook of the field's map script for one resume (character -1);
// nothing when the script lacks it.
void runTitleHook(FieldMap* field, const char* name);
