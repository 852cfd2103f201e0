// Scene commands on the saved game data the story advances: quests and the
// quest screens. Operands are always read in full before anything acts.
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/script/command_support.h"
#include "game/script/script_world.h"
#include "game/tables/quest_tables.h"
#include "game/title/quest_mgr.h"

namespace ScriptCommands {

namespace {

constexpr std::uint32_t kEveryQuest = 9998;
constexpr std::uint32_t kNoQuest = 9997;
constexpr std::uint32_t kQuestScreenBit = 0x20000;

// The quests a set_quest number selects: one, none (256 and 9997), or every
// quest of the table among 0-255 in rising order (9998). Others are logged.
template <class Action>
void forSelectedQuests(std::uint32_t quest, Action action) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    QuestMgr& quests = app->getQuestManager();
    if (quest < QuestMgr::kSavedQuests) {
        action(quests, quest);
    } else if (quest == kEveryQuest) {
        const QuestTable* table = quests.getTable();
        for (std::uint32_t n = 0; table != nullptr && n < QuestMgr::kSavedQuests; ++n) {
            if (table->find(static_cast<std::uint16_t>(n), 1) != nullptr) {
                action(quests, n);
            }
        }
    } else if (quest != QuestMgr::kSavedQuests && quest != kNoQuest) {
        frameworkLog(1, "Error::set_quest() :QuestNo(%d) is invalid! \n", static_cast<int>(quest));
    }
}

int setQuestCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    std::uint32_t quest = thread.readCode<std::uint16_t>(pos);
    const std::uint8_t op = thread.readCode<std::uint8_t>(pos);
    std::uint32_t value = 0;
    switch (op) {
        case 1:
        case 2:
            value = thread.readCode<std::uint16_t>(pos);
            pos += 1;
            break;
        case 3:
        case 4:
            value = thread.readCode<std::uint8_t>(pos);
            pos += 1;
            break;
        case 6: value = thread.readCode<std::uint16_t>(pos); break;
        case 8:
        case 10: quest = static_cast<std::uint32_t>(typedInt(script, thread, pos)); break;
        case 11:
            quest = static_cast<std::uint32_t>(typedInt(script, thread, pos));
            value = thread.readCode<std::uint8_t>(pos);
            pos += 1;
            break;
        default: break;
    }
    // The skipped byte is part of the command: it must lie inside the image.
    if (!thread.codeAvailable(pos, 0)) {
        thread.m_codeFault = true;
    }
    if (thread.m_codeFault || op == 0 || op > 11) {
        return next(thread, pos);
    }
    ScriptFieldMap* field = getFieldMap();
    forSelectedQuests(quest, [&](QuestMgr& quests, std::uint32_t n) {
        switch (op) {
            case 1: quests.addStep(n, value); break;
            case 2: quests.removeStep(n, value); break;
            case 3:
            case 11: quests.setState(n, static_cast<std::uint8_t>(value)); break;
            case 4: quests.clearState(n, static_cast<std::uint8_t>(value)); break;
            case 5: quests.markMissed(n); break;
            case 6: quests.addBonusPoints(n, value); break;
            case 7:
            case 8: script.m_intResult = quests.giveVuveReward(n); break;
            default: {
                const std::uint16_t item = quests.giveItemReward(n);
                script.m_intResult = item;
                if (field != nullptr) {
                    field->setLastQuestRewardItem(item);
                }
                break;
            }
        }
    });
    return next(thread, pos);
}

int questBoardCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t op = thread.readCode<std::uint8_t>(pos);
    std::uint8_t variant = 0;
    std::uint16_t quests[QuestBoard::kListSize] = {};
    if (op == 0) {
        variant = thread.readCode<std::uint8_t>(pos);
        for (std::uint16_t& quest : quests) {
            quest = thread.readCode<std::uint16_t>(pos);
        }
    }
    KX3App* app = getApp();
    if (thread.m_codeFault || app == nullptr) {
        return next(thread, pos);
    }
    QuestMgr& manager = app->getQuestManager();
    if (op == 0) {
        app->setStateFlags(app->getStateFlags() | kQuestScreenBit);
        ScriptEventControl* events = getEventControl();
        if (events == nullptr || !events->isBusy()) {
            manager.getBoard().open(manager.getTable(), variant, quests);
        }
    } else if (op == 1) {
        if (manager.getBoard().isActive()) {
            return 0;
        }
        if (script.m_eventMode != 0) {
            app->setStateFlags(app->getStateFlags() & ~kQuestScreenBit);
        }
    } else if (op == 2) {
        script.m_intResult = manager.canRankUp(true) ? 1 : 0;
    }
    return next(thread, pos);
}

int questReportCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t op = thread.readCode<std::uint8_t>(pos);
    std::uint8_t mode = 0;
    std::uint16_t valueA = 0;
    std::uint16_t chapter = 0;
    std::int32_t valueB = 0;
    if (op == 0) {
        mode = thread.readCode<std::uint8_t>(pos);
        valueA = thread.readCode<std::uint16_t>(pos);
        chapter = thread.readCode<std::uint16_t>(pos);
        valueB = thread.readCode<std::int32_t>(pos);
    } else if (op == 2) {
        chapter = thread.readCode<std::uint16_t>(pos);
    }
    KX3App* app = getApp();
    if (thread.m_codeFault || app == nullptr) {
        return next(thread, pos);
    }
    QuestMgr& manager = app->getQuestManager();
    QuestReport& report = manager.getReport();
    const std::int32_t chapterKey = chapter == 0xFFFF ? -1 : static_cast<std::int16_t>(chapter);
    switch (op) {
        case 0: report.open(mode, valueA, chapterKey, valueB); break;
        case 1:
            if (report.isActive()) {
                return 0;
            }
            break;
        case 2: script.m_intResult = manager.hasOpenQuest(chapterKey) ? 1 : 0; break;
        case 3: script.m_intResult = report.getSpeaker(); break;
        case 4: script.m_intResult = static_cast<std::int32_t>(report.getGrade()); break;
        default: break;
    }
    return next(thread, pos);
}

}  // namespace

void registerQuestStatusCommands(ScriptCommand* scene) {
    scene[114] = setQuestCommand;
    scene[124] = questBoardCommand;
    scene[156] = questReportCommand;
}

}  // namespace ScriptCommands
