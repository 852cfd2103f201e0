// Scene commands that keep the player's records: the school grade and its
// points, quest queries, and the character-note, enemy, fish and mark bits
// of the notebook.
#include <algorithm>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/minigames/fishing/fishing_counts.h"
#include "game/missions/mission_mgr.h"
#include "game/missions/mons_data_info_manager.h"
#include "game/camp/active_notice_log.h"
#include "game/script/command_support.h"
#include "game/script/script_world.h"
#include "game/tables/notebook_collection_tables.h"
#include "game/tables/quest_tables.h"
#include "game/title/quest_mgr.h"

namespace ScriptCommands {

namespace {

// Commands decode their operands by sub-code, check the fault mark and the application, and then
// hand the work to the quest manager, the application's saved records, the enemy data or the
// mission tracker. Queries answer through script.m_intResult, which keeps its old value when a
// command returns early. No command here waits: every path ends in next. Grade changes take two
// routes, sub-codes 0 and 1 through QuestMgr and 2 and 3 through applyGradePoints, which writes
// the two work values named below.
constexpr std::uint32_t kGradeWork = QuestMgr::kQuestPointsWork;
// Go by the use and not by the QuestMgr names: applyGradePoints keeps the grade itself in
// kGradeWork and the points in kGradePointsWork.
constexpr std::uint32_t kGradePointsWork = QuestMgr::kPointLevelWork;
constexpr std::uint32_t kPartyGroupWork = 92;
// Counter numbers 0 to 47 are accepted.
constexpr std::uint32_t kFishCounters = 48;
// This value selects all entries at once. It skips the counter range check, and it also serves as
// the character id for all characters in the note reveal and the note totals.
constexpr std::uint16_t kAllCounters = 0xFFFF;
constexpr std::uint8_t kFullAnalysis = 0x7F;
// The size of the buffer in revealNotes. The notice loop there relies on the returned count not
// exceeding this capacity.
constexpr std::uint32_t kNewBitCapacity = 64;

// The points, capped at the last grade's, raise the grade to theirs (it
// never falls) and become the grade points. The sum is taken wide so that a
// large addition cannot wrap below the cap.
void applyGradePoints(KX3App& app, std::int64_t points) {
    const QuestTable* table = app.getQuestManager().getTable();
    // Without a table there is no grade cap and the grade counts as 0, so the points are still
    // stored but a grade above 0 is not touched.
    if (table != nullptr) {
        points = std::min<std::int64_t>(points, table->getMaxGradePoints());
    }
    // Work values are signed 32-bit, so the points are brought into that range before they are
    // narrowed.
    points = std::clamp<std::int64_t>(points, 0, INT32_MAX);
    const std::int32_t grade = table != nullptr ? table->getGradeForPoints(static_cast<std::uint32_t>(points)) : 0;
    // For example, if 500 points belong to grade 3 and the stored grade is 5, the grade stays 5
    // while the points become 500.
    if (app.getWork(kGradeWork) < grade) {
        app.setWork(kGradeWork, grade);
    }
    app.setWork(kGradePointsWork, static_cast<std::int32_t>(points));
}

// One word follows every sub-code. Sub-codes 0 and 1 pass it on as signed, so 0xFFFFFFFF means -1.
// Sub-codes 2 and 3 take it as unsigned, so the same word is a very large amount that ends at the
// cap.
int schoolGradeCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    const auto n = thread.readCode<std::uint32_t>(pos);
    KX3App* app = getApp();
    if (thread.m_codeFault || app == nullptr) {
        return next(thread, pos);
    }
    QuestMgr& quests = app->getQuestManager();
    switch (sub) {
    case 0: quests.addQuestPoints(static_cast<std::int32_t>(n)); break;
    case 1: quests.setQuestPoints(static_cast<std::int32_t>(n)); break;
    case 2: applyGradePoints(*app, n); break;
    case 3: applyGradePoints(*app, static_cast<std::int64_t>(app->getWork(kGradePointsWork)) + n); break;
    default: break;
    }
    return next(thread, pos);
}

// Sub-code 1 tests a save flag, 0 and 2 test a state, and 3 and 4 fetch the quest's param.
// Sub-codes 2 and 4 are the forms whose quest number comes from a typed operand.
int questQueryCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    auto quest = thread.readCode<std::uint16_t>(pos);
    const auto sub = thread.readCode<std::uint8_t>(pos);
    // The plain quest number has already been read and is replaced here. It must still be
    // consumed, because it is present in every form of the command.
    if (sub == 2 || sub == 4) {
        quest = static_cast<std::uint16_t>(typedInt(script, thread, pos));
    }
    std::uint16_t bit = 0;
    std::uint8_t mode = 0;
    if (sub == 1) {
        bit = thread.readCode<std::uint16_t>(pos);
        mode = thread.readCode<std::uint8_t>(pos);
    } else if (sub == 0 || sub == 2) {
        // The state forms store the bit in one byte, the save flag form in two. Reading the wrong
        // width would shift everything after it.
        bit = thread.readCode<std::uint8_t>(pos);
        mode = thread.readCode<std::uint8_t>(pos);
    }
    KX3App* app = getApp();
    if (thread.m_codeFault || app == nullptr) {
        return next(thread, pos);
    }
    QuestMgr& quests = app->getQuestManager();
    switch (sub) {
    case 1:
        // Only mode 2 gives an answer; with other modes m_intResult stays as it was.
        if (mode == 2) {
            script.m_intResult = quests.testSaveFlag(quest, bit) ? 1 : 0;
        }
        break;
    case 0:
    case 2:
        if (mode == 2) {
            script.m_intResult = quests.testState(quest, static_cast<std::uint8_t>(bit)) ? 1 : 0;
        }
        break;
    case 3:
    case 4: {
        const QuestTable* table = quests.getTable();
        const QuestTable::QuestTitleData* row = table != nullptr ? table->find(quest, 1) : nullptr;
        // The value is taken as signed 16-bit, so 0xFFFF gives -1. A missing table or row gives 0,
        // which a script cannot tell from a stored 0.
        script.m_intResult = row != nullptr ? static_cast<std::int16_t>(row->param) : 0;
        break;
    }
    default:
        break;
    }
    return next(thread, pos);
}

// The fish counter bit of the active party group: tested 2, 1, then 4.
std::int32_t partyGroupBit(const KX3App& app, std::uint32_t counter) {
    const std::uint32_t mask = app.expandWorkMask(static_cast<std::uint32_t>(app.getWork(kPartyGroupWork)));
    const std::uint32_t value = app.getCounter(counter);
    // The first matching mask bit wins. With mask 3 the bit is 0x100, so a counter of 0x200
    // answers 0. A mask with none of the three bits also answers 0.
    const std::uint32_t bit = (mask & 2) != 0 ? 0x100 : (mask & 1) != 0 ? 0x200 : (mask & 4) != 0 ? 0x400 : 0;
    return (value & bit) != 0 ? 1 : 0;
}

// New pieces of one character's pages become HUD notices.
void revealNotes(KX3App& app, std::uint16_t id, std::uint32_t bits) {
    std::uint16_t found[kNewBitCapacity];
    const std::uint32_t n = app.revealCharaNotes(id, bits, found, kNewBitCapacity);
    ScriptFieldMap* field = getFieldMap();
    UIItem_ActiveNoticeLog* notices = field != nullptr ? field->getNoticeLog() : nullptr;
    // The reveal above has already been saved at this point, so only the notices are dropped. The
    // all-characters id names no single character to put in one.
    if (id == kAllCounters || notices == nullptr) {
        return;
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        (void)notices->addNotice(0, id, found[i]);
    }
}

// Sub-codes 0 and 1 reveal and clear character notes, 2 sets enemy analysis, 5 and 6 set and query
// fish counters, and 10 and 11 set and clear monster notes. Apart from sub-code 0, the note calls
// keep just the low 16 bits, so 0x12345 becomes 0x2345.
int charaNoteCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    std::uint16_t id = 0;
    std::uint32_t bits = 0;
    const char* enemy = "";
    switch (sub) {
    case 0:
    case 1:
    case 5:
    case 10:
    case 11:
        id = thread.readCode<std::uint16_t>(pos);
        bits = thread.readCode<std::uint32_t>(pos);
        break;
    case 2:
        enemy = thread.readCodeString(pos);
        bits = thread.readCode<std::uint8_t>(pos);
        break;
    case 6:
        id = thread.readCode<std::uint16_t>(pos);
        break;
    default:
        break;
    }
    KX3App* app = getApp();
    if (thread.m_codeFault || app == nullptr) {
        return next(thread, pos);
    }
    switch (sub) {
    case 0: revealNotes(*app, id, bits); break;
    case 1: app->clearCharacterNoteBits(id, static_cast<std::uint16_t>(bits)); break;
    case 2:
        // A byte of 0 asks for the full analysis: 0x7F is passed with the last argument true. A
        // byte of 3 is passed as 3 with false.
        if (MonsDataInfoManager* enemies = app->getMonsDataInfoManager(); enemies != nullptr) {
            (void)enemies->setAnalyzeBits(enemy, bits == 0 ? kFullAnalysis : static_cast<std::uint8_t>(bits), bits == 0);
        }
        break;
    case 5:
        if (id == kAllCounters || id < kFishCounters) {
            app->setCounterBits(id, bits);
        }
        break;
    case 6: script.m_intResult = id < kFishCounters ? partyGroupBit(*app, id) : 0; break;
    case 10: app->setMonsterNoteBits(id, static_cast<std::uint16_t>(bits)); break;
    case 11: app->clearMonsterNoteBits(id, static_cast<std::uint16_t>(bits)); break;
    default: break;
    }
    return next(thread, pos);
}

// The fish kinds of the notebook caught by the party group in play.
std::uint32_t countCaughtFish(const KX3App& app) { return static_cast<std::uint32_t>(countCaughtFishKinds(app, false)); }

int noteCountCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto kind = thread.readCode<std::uint8_t>(pos);
    KX3App* app = getApp();
    if (thread.m_codeFault || app == nullptr) {
        return next(thread, pos);
    }
    // Cleared first, so an unknown kind or missing enemy data answers 0 and not the result of an
    // earlier command.
    script.m_intResult = 0;
    switch (kind) {
    case 0:
        if (const MonsDataInfoManager* enemies = app->getMonsDataInfoManager(); enemies != nullptr) {
            script.m_intResult = static_cast<std::int32_t>(enemies->countKnown(false));
        }
        break;
    case 10: script.m_intResult = static_cast<std::int32_t>(app->getCharaNoteTotals(kAllCounters).revealed); break;
    case 20: script.m_intResult = static_cast<std::int32_t>(app->countLearnedRecipes()); break;
    case 30: script.m_intResult = static_cast<std::int32_t>(app->countOwnedBooks()); break;
    case 40: script.m_intResult = static_cast<std::int32_t>(countCaughtFish(*app)); break;
    default: break;
    }
    return next(thread, pos);
}

}  // namespace

namespace {

// The limited missions: created and cleared by scripts, the tracker does the work.
int limitedMissionCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    std::uint16_t mission = 0;
    std::uint8_t level = 0;
    std::uint16_t target = 0;
    // Sub-code 3 has no value operand and creates the mission with -1. Sub-code 2 reads one as
    // signed 16-bit, so 0xFFFF there gives the same -1.
    std::int32_t value = -1;
    if (sub == 2 || sub == 3) {
        mission = thread.readCode<std::uint16_t>(pos);
        level = thread.readCode<std::uint8_t>(pos);
        target = thread.readCode<std::uint16_t>(pos);
        if (sub == 2) {
            value = static_cast<std::int16_t>(thread.readCode<std::uint16_t>(pos));
        }
    }
    KX3App* app = getApp();
    if (thread.m_codeFault || app == nullptr) {
        return next(thread, pos);
    }
    MissionMgr& missions = app->getMissionTracker();
    switch (sub) {
    case 0: missions.clearLimitedSlots(true, true); break;
    case 1: missions.refreshLimitedMissions(false, true); break;
    case 2:
    case 3:
        (void)missions.createLimitedMission(static_cast<std::int16_t>(mission), level,
                                            static_cast<std::int16_t>(target), value);
        break;
    case 4: script.m_intResult = missions.anyLimitedCompleted() ? 1 : 0; break;
    case 5: script.m_intResult = missions.anyMasterCleared() ? 1 : 0; break;
    default: break;
    }
    return next(thread, pos);
}

}  // namespace

// The highest index is 227, so the scene table must be at least that long.
void registerQuestNoteCommands(ScriptCommand* scene) {
    scene[115] = questQueryCommand;
    scene[135] = schoolGradeCommand;
    scene[145] = charaNoteCommand;
    scene[169] = noteCountCommand;
    scene[227] = limitedMissionCommand;
}

}  // namespace ScriptCommands
