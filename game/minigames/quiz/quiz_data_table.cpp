/*
 * Loads the quiz's questions and host lines into two record arrays and looks them up by id. load
 * sizes both arrays from the table's row counts, then fills them in one walk over the rows, and a
 * record counts as used only after its whole row was read. The lookups pass over unused records,
 * so they need load to have run and otherwise find nothing.
 */
#include "game/minigames/quiz/quiz_data_table.h"

#include "framework/core/text_helpers.h"

namespace {

template <class T>
T* nextQuizRow(Zizuz::PArray<T>& rows, std::uint32_t& next) {
    T* row = takeRecord(rows, next);
    if (row == nullptr) {
        frameworkLog(1, "t_mg15:構造体件数をオーバーした。");
    }
    return row;
}

}  // namespace

bool QuizDataTable::load() {
    if (!LoadTableData("t_mg15")) {
        return false;
    }
    resizeRecords(questions, kindRows(*this, "QuizData"));
    resizeRecords(talks, kindRows(*this, "TalkData"));
    std::uint32_t nextQuestion = 0;
    std::uint32_t nextTalk = 0;
    TableRowReader rows(*this, "QuizDataTable");
    while (rows.next()) {
        const char* kind = rows.kind();
        if (tableKindMatches(kind, "QuizData")) {
            QuizData* r = nextQuizRow(questions, nextQuestion);
            if (r == nullptr) {
                // With more rows than records the row is dropped and the walk goes on.
                continue;
            }
            // Each read moves on to the next column, so these calls must keep the table's column
            // order.
            r->id = rows.i32();
            r->question = rows.view();
            r->answer = rows.i32();
            for (const char*& choice : r->choices) {
                choice = rows.view();
            }
            r->comment = rows.view();
            if (rows.isCutShort()) {
                // A row that runs past its file ends the walk there.
                frameworkLog(6, "t_mg15: QuizData row %u is cut short; the walk stops there\n", rows.rowIndex());
                *r = QuizData{};
                break;
            }
            r->used = true;
        } else if (tableKindMatches(kind, "TalkData")) {
            QuizTalk* r = nextQuizRow(talks, nextTalk);
            if (r == nullptr) {
                continue;
            }
            r->id = rows.i32();
            r->text = rows.view();
            if (rows.isCutShort()) {
                frameworkLog(6, "t_mg15: TalkData row %u is cut short; the walk stops there\n", rows.rowIndex());
                *r = QuizTalk{};
                break;
            }
            r->used = true;
        }
    }
    return true;
}

const QuizData* QuizDataTable::findQuestion(std::int32_t id) const {
    // The used test matters for id 0: an empty record also has id 0 and would otherwise pass for
    // level 0's first question.
    return findRecord(questions, [id](const QuizData& r) { return r.used && r.id == id; });
}

const char* QuizDataTable::choiceText(std::int32_t id, std::int32_t index) const {
    const QuizData* q = findQuestion(id);
    return q != nullptr && index >= 0 && index < 4 ? q->choices[index] : nullptr;
}

const char* QuizDataTable::talkText(std::int32_t id) const {
    const QuizTalk* t = findRecord(talks, [id](const QuizTalk& r) { return r.used && r.id == id; });
    return t != nullptr ? t->text : nullptr;
}

// With choiceOrder {2, 0, 3, 1} and answer 3 the match is at slot 2.
std::int32_t QuizDataTable::slotOfAnswer(std::int32_t id, const std::int32_t choiceOrder[4]) const {
    const QuizData* q = findQuestion(id);
    const std::int32_t answer = q != nullptr ? q->answer : 0;
    for (std::int32_t slot = 0; slot < 4; ++slot) {
        if (choiceOrder[slot] == answer) {
            return slot;
        }
    }
    return 0;
}
