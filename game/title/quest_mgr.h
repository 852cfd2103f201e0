// Side quests 0-256: one 64-byte progress record per quest, the changes scene
// scripts make to them, the rewards, the quest rank and point levels kept in
// work values, and the board and report screens that belong to the manager.
// Records 0-255 are the save image's quest section, so they are saved and
// restored with the game; record 256 is the manager's own.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "framework/core/lerped_value.h"
#include "game/tables/table_string.h"
#include "game/title/quest_report.h"

class QuestBoard;
class QuestMgr;
class QuestTable;

// What the quest manager asks of the game data; the application answers.
class QuestServices {
public:
    virtual ~QuestServices() = default;
    virtual std::int32_t getWork(std::uint32_t n) const = 0;
    virtual void setWork(std::uint32_t n, std::int32_t value) = 0;
    virtual bool checkFlag(std::uint16_t flag) const = 0;
    virtual void addVuve(std::uint32_t amount) = 0;
    // One item into the party inventory, sorted, reporting a missing item.
    virtual void addPartyItem(std::uint16_t item) = 0;
    virtual void setMissionCondition(std::uint32_t kind, std::int32_t value) = 0;
    virtual void unlockTrophy(std::uint32_t n) = 0;
    // The points of the completed missions not yet reported, in list order;
    // the number written (at most capacity).
    virtual std::uint32_t listReportableMissionPoints(std::uint32_t* points, std::uint32_t capacity) = 0;

    // What the board's input asks: a game action (1000 decide, 1001 cancel)
    // or a logical pad action (mode 1 pressed, 2 repeating) this frame, and
    // whether an event drives the screens.
    virtual bool isGameAction(std::int32_t action) {
        (void)action;
        return false;
    }
    virtual bool isPadAction(std::uint32_t action, std::uint32_t mode) {
        (void)action;
        (void)mode;
        return false;
    }
    virtual bool isEventBusy() const { return false; }
    virtual void playSe(std::int32_t id) { (void)id; }
    // The application's message window with a text of the text table.
    virtual void showMessage(std::int32_t text) { (void)text; }
    virtual bool isMessageOpen() const { return false; }
    virtual void closeMessage() {}
    // Whether a table text is UTF-8 (else Shift-JIS).
    virtual bool isUtf8Text(const char* text) const {
        (void)text;
        return true;
    }

    // What the report asks besides: the completed missions not yet reported
    // with their points (ids and points in list order, the number written),
    // a mission's flags and name, texts of the text table, a message of
    // ready text, the application's mode word, voices for a speaker, the
    // system script's functions, items and the report's two effects.
    virtual std::uint32_t listReportableMissions(std::uint16_t* ids, std::uint32_t* points, std::uint32_t capacity) {
        (void)ids;
        (void)points;
        (void)capacity;
        return 0;
    }
    virtual void setMissionFlag(std::uint16_t mission, std::uint32_t flag) {
        (void)mission;
        (void)flag;
    }
    virtual const char* getMissionName(std::uint16_t mission) const {
        (void)mission;
        return "";
    }
    virtual const char* findText(std::int32_t text) const {
        (void)text;
        return "";
    }
    virtual void showMessageText(const char* text) { (void)text; }
    virtual std::int32_t getModeWord() const { return 0; }
    virtual void setModeWord(std::int32_t value) { (void)value; }
    // False when the voice cannot be played.
    virtual bool playVoice(std::uint16_t speaker, std::uint16_t voice) {
        (void)speaker;
        (void)voice;
        return false;
    }
    virtual bool isVoicePlaying(std::uint16_t voice) {
        (void)voice;
        return false;
    }
    // Runs a function of the system script to its end.
    virtual void runSystemFunction(const char* name) { (void)name; }
    // The item's row exists; its name and icon number.
    virtual bool hasItem(std::uint16_t item) const {
        (void)item;
        return false;
    }
    virtual const char* getItemName(std::uint16_t item) const {
        (void)item;
        return "";
    }
    virtual std::int32_t getItemIcon(std::uint16_t item) const {
        (void)item;
        return 0;
    }
    virtual void raiseMasterQuartzLevel(std::uint16_t item, std::uint32_t level) {
        (void)item;
        (void)level;
    }
    // The report's effects: 0 "system/qsre0000.eff", 1 "system/qsre0001.eff".
    virtual void loadReportEffects() {}
    virtual void releaseReportEffects() {}
    virtual void playReportEffect(std::uint32_t n, float x, float y) {
        (void)n;
        (void)x;
        (void)y;
    }
    virtual bool isReportEffectPlaying() const { return false; }
};

// The drawing of the board and the report, installed by the title screens
// (their textures, texts and widgets live there).
class QuestScreenView {
public:
    virtual ~QuestScreenView() = default;
    virtual void openBoard(const QuestBoard& board) { (void)board; }
    virtual void closeBoard() {}
    virtual void renderBoard(const QuestBoard& board) { (void)board; }
    virtual void openReport(const QuestReport& report) { (void)report; }
    virtual void closeReport() {}
    virtual void renderReport(const QuestReport& report) { (void)report; }
};
// The title screens install the maker at start-up; the application makes
// its view with the quest manager's services and deletes it with them.
using QuestScreenViewMaker = QuestScreenView* (*)();
void setQuestScreenViewMaker(QuestScreenViewMaker maker);
// Null without a maker.
QuestScreenView* makeQuestScreenView();

// The notice board: up to seven quest names beside a detail panel. Opening a
// quest's detail makes it known; the board will not close while a listed
// quest was never looked at. The field steps it while it is open.
class QuestBoard {
public:
    static constexpr std::uint32_t kListSize = 7;
    static constexpr std::uint16_t kEmpty = 9999;
    static constexpr std::uint16_t kClosed = 0;
    static constexpr std::uint16_t kBrowsing = 1;
    static constexpr std::uint16_t kDetail = 2;
    static constexpr std::uint16_t kClosing = 3;
    static constexpr std::uint16_t kOpening = 4;

    void setOwner(QuestMgr* owner) { m_owner = owner; }
    // Variant and seven quest numbers (9999: an empty place; a number without
    // a quest row is logged and left out).
    void open(const QuestTable* table, std::uint8_t variant, const std::uint16_t* quests);
    void update(float frameTime);
    // The detail lines freed and the list emptied; closed.
    void close();
    void render();
    bool isActive() const { return m_state != kClosed; }
    std::uint16_t getState() const { return m_state; }
    std::uint8_t getVariant() const { return m_variant; }
    std::uint32_t getQuestCount() const { return m_count; }
    std::uint16_t getQuest(std::uint32_t n) const { return n < m_count ? m_quests[n] : kEmpty; }
    std::uint32_t getCursor() const { return m_cursor; }
    // The quest the detail panel shows (9999 none) and its lines.
    std::uint16_t getDetailQuest() const { return m_detailQuest; }
    const Zizuz::PArray<TableString>& getDetailLines() const { return m_lines; }
    float getListAlpha() const { return m_listAlpha.current; }
    float getPanelAlpha() const { return m_panelAlpha.current; }
    float getFrameAlpha() const { return m_frameAlpha.current; }

private:
    void updateBrowsing();
    void showDetail();
    QuestServices* services() const;

    QuestMgr* m_owner = nullptr;
    const QuestTable* m_table = nullptr;
    std::uint16_t m_state = kClosed;
    std::uint8_t m_variant = 0;
    std::uint16_t m_quests[kListSize] = {};
    std::uint32_t m_count = 0;
    std::uint32_t m_cursor = 0;
    std::uint16_t m_detailQuest = kEmpty;
    Zizuz::PArray<TableString> m_lines;
    float m_timer = 0.0f;
    LerpedValue<float> m_frameAlpha;
    LerpedValue<float> m_listAlpha;
    LerpedValue<float> m_panelAlpha;
};

class QuestMgr {
public:
    static constexpr std::uint32_t kQuestCount = 257;
    static constexpr std::uint32_t kSavedQuests = 256;
    static constexpr std::uint32_t kRecordBytes = 64;
    static constexpr std::uint32_t kSteps = 32;
    static constexpr std::uint8_t kNoStep = 255;
    static constexpr std::uint8_t kKnown = 1;
    static constexpr std::uint8_t kAccepted = 2;
    static constexpr std::uint8_t kReported = 4;
    static constexpr std::uint8_t kMissed = 8;
    static constexpr std::uint32_t kRankWork = 14;
    static constexpr std::uint32_t kRankPointsWork = 15;
    static constexpr std::uint32_t kReportWork = 16;
    static constexpr std::uint32_t kQuestPointsWork = 18;
    static constexpr std::uint32_t kPointLevelWork = 19;
    static constexpr std::uint32_t kAcceptedWork = 20;
    static constexpr std::uint32_t kAchievementCondition = 36;
    static constexpr std::uint32_t kQuestAchievement = 4;

    QuestMgr() = default;
    QuestMgr(const QuestMgr&) = delete;
    QuestMgr& operator=(const QuestMgr&) = delete;

    // The game data behind the manager and the save image's 256 records.
    void attach(QuestServices* services, std::uint8_t* savedRecords);
    QuestServices* getServices() const { return m_services; }
    // Stores the table and clears records 0-255.
    void reset(const QuestTable* table);
    void release();
    const QuestTable* getTable() const { return m_table; }
    QuestBoard& getBoard() { return m_board; }
    QuestReport& getReport() { return m_report; }
    // The drawing the title screens install (null: nothing is drawn).
    void setView(QuestScreenView* view) { m_view = view; }
    QuestScreenView* getView() const { return m_view; }
    // The rank row's reward item, or its alternative when allowed and the
    // row's flag is set; 3607 looked up raises that master quartz to level 9.
    std::uint16_t getRankRewardItem(std::uint32_t rank, bool allowAlternative);

    // The quest's record; null (with a log line) above 256.
    std::uint8_t* getQuestSave(std::uint32_t quest);
    void setState(std::uint32_t quest, std::uint8_t bits);
    void clearState(std::uint32_t quest, std::uint8_t bits);
    std::uint8_t getState(std::uint32_t quest);
    void markMissed(std::uint32_t quest);
    bool isStarted(std::uint32_t quest);
    bool isTaken(std::uint32_t quest);
    bool testState(std::uint32_t quest, std::uint8_t bits);
    // Bit n of the quest record's flag word; false without the record.
    bool testSaveFlag(std::uint32_t quest, std::uint32_t n) { return n < kSteps && hasStep(quest, n); }
    void addStep(std::uint32_t quest, std::uint32_t step);
    void removeStep(std::uint32_t quest, std::uint32_t step);
    bool hasStep(std::uint32_t quest, std::uint32_t step);
    std::uint32_t getStepCount(std::uint32_t quest);
    std::uint8_t getStepAt(std::uint32_t quest, std::uint32_t index);
    void addBonusPoints(std::uint32_t quest, std::uint32_t n);
    std::uint16_t getBonusPoints(std::uint32_t quest);
    std::int32_t giveVuveReward(std::uint32_t quest);
    std::uint16_t giveItemReward(std::uint32_t quest);
    bool hasOpenQuest(std::int32_t chapter);
    std::uint32_t countAcceptedQuests();
    void addQuestPoints(std::int32_t n);
    void setQuestPoints(std::int32_t n);
    void setPointLevel(std::int32_t level);
    void addPointLevels(std::int32_t n);
    std::int32_t getRankLimit() const;
    const char* getRankName(std::uint32_t rank) const;
    bool canRankUp(bool recompute);

private:
    bool computeRankUp();
    void checkAchievement();
    std::int32_t work(std::uint32_t n) const;
    void setWorkValue(std::uint32_t n, std::int32_t value);

    QuestServices* m_services = nullptr;
    std::uint8_t* m_saved = nullptr;
    const QuestTable* m_table = nullptr;
    QuestBoard m_board;
    QuestReport m_report;
    QuestScreenView* m_view = nullptr;
    // Record 256 and, until a save image is attached, records 0-255 too.
    std::uint8_t m_own[kQuestCount * kRecordBytes] = {};
    bool m_rankUpCache = false;
    std::uint16_t m_rankUpCalls = 0;
};
