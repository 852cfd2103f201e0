#include "game/minigames/common/minigame_result.h"

#include <cstdio>

#include "framework/core/text_helpers.h"
#include "game/script/script_text.h"
#include "game/minigames/common/mg_result_reward_data_table.h"

MinigameResult::MinigameResult() {
    (void)setName("MinigameResult");
    hide();
}

MinigameResult::~MinigameResult() { MinigameResult::releaseItems(); }

void MinigameResult::releaseItems() {
    MiniGameUIMgrBase::releaseItems();
    delete table;
    table = nullptr;
}

void MinigameResult::build(std::int32_t id) {
    gameId = id;
    if (table == nullptr) {
        table = new MGResultRewardDataTable();
        if (table != nullptr) {
            (void)table->load();
        }
    }
    applyRank(-1);
    hide();
}

void MinigameResult::clearLines() { m_lineCount = 0; }

MinigameResult::Line* MinigameResult::newLine(std::int32_t lineId, LineKind kind) {
    if (m_lineCount >= kLineCapacity) {
        frameworkLog(1, "MinigameResult: line %d left out: %u lines already\n", static_cast<int>(lineId),
                     static_cast<unsigned>(kLineCapacity));
        return nullptr;
    }
    Line& line = m_lines[m_lineCount++];
    line = Line();
    line.lineId = lineId;
    line.kind = kind;
    line.valueX = valueColumnX;
    return &line;
}

const char* MinigameResult::tableText(std::int32_t textId) const {
    const char* text = table != nullptr ? table->getTextData(textId) : nullptr;
    return text != nullptr ? text : "";
}

bool MinigameResult::addScoreLine(std::int32_t lineId, std::int32_t textId, std::int32_t value) {
    return addLabelScoreLine(lineId, tableText(textId), value);
}

bool MinigameResult::addLabelScoreLine(std::int32_t lineId, const char* label, std::int32_t value) {
    Line* line = newLine(lineId, LineKind::Score);
    if (line == nullptr) {
        return false;
    }
    copyBounded(line->label, sizeof line->label, label);
    copyBounded(line->value, sizeof line->value, "0");
    line->targetValue = value;
    return true;
}

bool MinigameResult::addTextLine(std::int32_t lineId, std::int32_t textId, const char* value) {
    return addLabelTextLine(lineId, tableText(textId), value);
}

bool MinigameResult::addLabelTextLine(std::int32_t lineId, const char* label, const char* value) {
    Line* line = newLine(lineId, LineKind::Text);
    if (line == nullptr) {
        return false;
    }
    copyBounded(line->label, sizeof line->label, label);
    copyBounded(line->value, sizeof line->value, value);
    return true;
}

bool MinigameResult::addIconLine(std::int32_t lineId, const MinigameResultIcon& icon, const char* value) {
    Line* line = newLine(lineId, LineKind::Icon);
    if (line == nullptr) {
        return false;
    }
    line->icon = icon;
    copyBounded(line->value, sizeof line->value, value);
    return true;
}

bool MinigameResult::addSeparator(std::int32_t) { return false; }

const MinigameResult::Line* MinigameResult::findLine(std::int32_t lineId) const {
    for (std::uint32_t n = 0; n < m_lineCount; ++n) {
        if (m_lines[n].lineId == lineId) {
            return &m_lines[n];
        }
    }
    return nullptr;
}

void MinigameResult::applyRank(std::int32_t score) {
    rank = score >= 0 && table != nullptr ? table->rankForScore(gameId, stage, score) : 0;
}

void MinigameResult::open() {
    applyRank(-1);
    show();
    setState(kOpened);
}

void MinigameResult::close() { setState(kClosing); }

bool MinigameResult::update(float dt) {
    if (!MiniGameUIMgrBase::update(dt)) {
        return false;
    }
    if (state == kClosing) {
        setState(kIdle);
        hide();
    } else if (state != kIdle && state != kFinished) {
        // Every line shown at its final value, the total's rank decided.
        for (std::uint32_t n = 0; n < m_lineCount; ++n) {
            Line& line = m_lines[n];
            if (line.kind == LineKind::Score && line.targetValue >= 0) {
                (void)std::snprintf(line.value, sizeof line.value, "%d", static_cast<int>(line.targetValue));
            }
        }
        const Line* total = findLine(kTotalLine);
        applyRank(total != nullptr ? total->targetValue : -1);
        setState(kFinished);
    }
    return true;
}
