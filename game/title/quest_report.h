// The quest report: finished quests and missions handed in and scored. Mode
// 0, the daily report, reports every accepted quest of the chapter and every
// completed mission, counts their points into the rank points and raises the
// quest rank, handing out each new rank's reward; mode 1, the chapter review,
// lists the chapter's reported quests and grades their points 0 to 3. Voice
// lines, chosen by the system script's hook, accompany each step through a
// small queue. The field steps it while it is open; the drawing is the
// installed view's (QuestScreenView).
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "framework/core/lerped_value.h"

class QuestMgr;
class QuestTable;

class QuestReport {
public:
    static constexpr std::uint32_t kVoiceSlots = 8;
    static constexpr std::uint32_t kRanks = 10;
    // Rows shown at once before the list scrolls.
    static constexpr std::uint32_t kVisibleRows = 14;
    static constexpr std::uint16_t kNoVoice = 0xFFFF;

    // One listed quest or mission; its row's place and alpha ease.
    struct Entry {
        std::int32_t quest = -1;
        std::int32_t mission = -1;
        std::uint16_t points = 0;
        std::uint16_t bonus = 0;
        bool missed = false;
        bool shown = false;
        LerpedValue<float> x;
        LerpedValue<float> y;
        LerpedValue<float> alpha;
    };
    struct Voice {
        std::uint16_t speaker = 0;
        std::uint16_t voice = 0;
        std::uint32_t state = 0;
        float delay = 0.0f;
    };

    void setOwner(QuestMgr* owner) { m_owner = owner; }
    void open(std::uint8_t mode, std::uint16_t speaker, std::int32_t chapter, std::int32_t endVoice);
    void update(float frameTime);
    // Through the installed view; nothing while closed or fully transparent.
    void render();
    void close();
    void release() { close(); }
    bool isActive() const { return m_state != 0; }

    void queueVoice(std::uint16_t voice, bool atOnce);
    // Works 246 and 83 and the hook "FC_GetQuestReportVoice": the voice it
    // chose plays for the speaker; with wait the steps hold until it ends.
    void playHookVoice(std::int32_t situation, bool wait);
    // 3 from the third threshold on, 2 from the second, 1 from the first.
    std::uint32_t getGrade() const;
    // Lays the rows out: kind 0 at once (opening), 1 easing the shown rows
    // after a scroll of `step` rows.
    void layoutEntries(std::uint32_t kind, std::int32_t step);

    std::uint16_t getState() const { return m_state; }
    std::uint8_t getMode() const { return m_mode; }
    std::uint16_t getSpeaker() const { return m_speaker; }
    std::int32_t getChapter() const { return m_chapter; }
    const Zizuz::PArray<Entry>& getEntries() const { return m_entries; }
    std::uint32_t getScrollOffset() const { return m_scroll; }
    std::uint16_t getEarnedPoints() const { return m_earned; }
    std::uint16_t getCountingDisplay() const { return m_counting; }
    std::int32_t getRankAtOpening() const { return m_rankAtOpening; }
    std::int32_t getRankPointsAtOpening() const { return m_rankPointsAtOpening; }
    const Zizuz::PArray<std::int32_t>& getRankUps() const { return m_rankUps; }
    float getRankHighlight(std::uint32_t rank) const { return rank < kRanks ? m_highlights[rank].current : 0.0f; }
    std::uint32_t getGradeResult() const { return m_grade; }
    float getRootAlpha() const { return m_root.current; }
    float getPromptAlpha() const { return m_prompt.current * m_promptPulse; }
    float getScrollBarAlpha() const { return m_scrollBar.current; }
    float getEntryAlpha(const Entry& entry) const;
    // The badge animation's start (false until requested) and its time.
    bool isBadgeAnimating() const { return m_badgeStarted; }
    float getBadgeTime() const { return m_badgeTime; }
    bool isGradeShown() const { return m_gradeShown; }
    float getGradeTime() const { return m_gradeTime; }
    std::uint32_t getQueuedVoices() const { return (m_voiceWrite + kVoiceSlots - m_voiceRead) % kVoiceSlots; }
    std::uint16_t getCurrentVoice() const { return m_currentVoice; }

private:
    void runStep();
    void showEntries();
    void rankResult();
    void rankMessage();
    void rankReward();
    void showGrade();
    void waitForEnd();
    void scrollBy(std::int32_t rows);
    void updateVoices(float dt);
    void addEntryPoints(const Entry& entry);
    void formatMessage(std::int32_t text, const char* a, const char* b);

    QuestMgr* m_owner = nullptr;
    Zizuz::PArray<Entry> m_entries;
    std::uint8_t m_mode = 0;
    std::uint16_t m_state = 0;
    bool m_badgeRequested = false;
    bool m_badgeStarted = false;
    float m_badgeTime = 0.0f;
    bool m_gradeShown = false;
    float m_gradeTime = 0.0f;
    float m_stepTimer = 0.0f;
    float m_messageTimer = 0.0f;
    float m_pulsePhase = 0.0f;
    float m_promptPulse = 1.0f;
    std::uint32_t m_scroll = 0;
    std::uint32_t m_index = 0;
    bool m_scrolledOnce = false;
    std::uint16_t m_earned = 0;
    std::uint16_t m_counting = 0;
    std::int32_t m_rankAtOpening = 0;
    std::int32_t m_rankPointsAtOpening = 0;
    LerpedValue<float> m_highlights[kRanks];
    Zizuz::PArray<std::int32_t> m_rankUps;
    std::uint16_t m_thresholds[3] = {};
    std::uint32_t m_grade = 0;
    std::int32_t m_savedModeWord = 0;
    std::int32_t m_chapter = -1;
    std::uint16_t m_speaker = 0;
    std::int32_t m_endVoice = 0;
    std::uint16_t m_currentVoice = kNoVoice;
    bool m_waitForVoice = false;
    bool m_rewardGiven = false;
    Voice m_voices[kVoiceSlots];
    std::uint32_t m_voiceRead = 0;
    std::uint32_t m_voiceWrite = 0;
    LerpedValue<float> m_root;
    LerpedValue<float> m_prompt;
    LerpedValue<float> m_scrollBar;
};
