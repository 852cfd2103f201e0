// The quiz's table "t_mg15": the questions (a question, the index of the
// right one of four choices, the four choices and the host's comment) and
// the host's lines and menu labels, kinds matched by containment. Texts
// point into the loaded file.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/data_table_base.h"

struct QuizData {
    std::int32_t id = 0;
    const char* question = "";
    std::int32_t answer = 0;
    const char* choices[4] = {"", "", "", ""};
    const char* comment = "";
    bool used = false;
};

struct QuizTalk {
    std::int32_t id = 0;
    const char* text = "";
    bool used = false;
};

class QuizDataTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    // False when "t_mg15" cannot be read (the table stays empty).
    bool load();
    const QuizData* findQuestion(std::int32_t id) const;
    // The choice text of the question, or null.
    const char* choiceText(std::int32_t id, std::int32_t index) const;
    const char* talkText(std::int32_t id) const;
    // The displayed slot whose choice is the question's answer; 0 when none
    // matches (an unknown question's answer counts as 0).
    std::int32_t slotOfAnswer(std::int32_t id, const std::int32_t choiceOrder[4]) const;

    Zizuz::PArray<QuizData> questions;
    Zizuz::PArray<QuizTalk> talks;
};
