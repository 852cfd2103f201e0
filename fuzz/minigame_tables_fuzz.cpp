// Fuzz target of the mini-game tables: the input is registered as a memory
// file under each mini-game table's name ("t_mg07", "t_mg08", "t_fish",
// "t_mg_result", "t_mgcasino", "t_mg13", "t_mg15") and every table class of
// the mini-games is built from it. Mini-game 13's dial and ring values must
// come out finite, whatever the file holds.
// Each row that a table filled is then looked up by its own key and every
// text it holds is read to its end, so a row that points past the file or
// a text without its end shows. No kind's array may be sized by the
// header's count beyond the rows the file can hold (one byte each at least). The card game's deck bytes are read from the
// input too, as the match reads a save's: each slot's card looked up, a
// leader outside the leaders taken as the first. The blackjack dealer's
// trick mode is drawn from every weight row the casino table kept.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "framework/core/file_system.h"
#include "fuzz/fuzz_support.h"
#include "game/minigames/card/mg08_card_save.h"
#include "game/minigames/card/mg08_data_table.h"
#include "game/minigames/card/mg08_game_table.h"
#include "game/minigames/casino/blackjack_rules.h"
#include "game/minigames/casino/casino_data_table.h"
#include "game/minigames/common/mg_result_reward_data_table.h"
#include "game/minigames/game07/mg07_table_data.h"
#include "game/minigames/mg13/mg13_data_table.h"
#include "game/minigames/quiz/quiz_data_table.h"
#include "game/minigames/tables/fish_data_table.h"
#include "tools/tbl/tbl_writer.h"

namespace {

constexpr const char* kTableNames[] = {"t_mg07", "t_mg08", "t_fish", "t_mg_result", "t_mgcasino", "t_mg13", "t_mg15"};


std::size_t largest(std::initializer_list<std::size_t> counts) { return std::max(counts); }

// Reads the text to its end; the sanitizer sees a read past it.
std::size_t readText(const char* text) { return text != nullptr ? std::strlen(text) : 0; }

void fail(const char* what) { FuzzSupport::fail(std::string("minigame_tables_fuzz: ") + what); }

std::size_t walkCardGame(const std::uint8_t* data, std::size_t size) {
    std::size_t rows = 0;
    Mg08DataTable cards;
    rows = largest({cards.cards.count(), cards.texts.count(), cards.presetDecks.count(), cards.chrList.count()});
    for (const Mg08CardData& card : cards.cards) {
        if (!card.used) {
            continue;
        }
        const Mg08CardData* found = cards.findCard(card.id);
        if (found == nullptr || found->id != card.id) {
            fail("a kept card row is not found by its id");
        }
        (void)(readText(card.name.text()) + readText(card.rangeText.text()) + readText(card.hasteText.text()) +
               readText(card.skillName.text()) + readText(card.skillText.text()) +
               readText(card.passiveText.text()) + readText(card.spellText.text()));
    }
    for (const Mg08TextData& text : cards.texts) {
        if (!text.used) {
            continue;
        }
        if (cards.findText(text.id) == nullptr) {
            fail("a kept text row is not found by its id");
        }
        (void)readText(text.text.text());
    }
    Mg08GameTable match;
    rows = largest({rows, match.enemies.count(), match.titles.count(), match.messages.count()});
    for (const Mg08EnemyAiData& enemy : match.enemies) {
        if (!enemy.used) {
            continue;
        }
        const Mg08EnemyAiData* found = match.findEnemy(enemy.chrId, enemy.variant);
        if (found == nullptr || !Mg08Cards::isLeader(found->leader())) {
            fail("an opponent row is not found, or plays no leader");
        }
        for (std::uint32_t i = 0; i < Mg08Cards::kDeckCards; ++i) {
            (void)cards.findCard(found->deckCard(i));
        }
    }
    for (const Mg08TitleData& title : match.titles) {
        if (!title.used) {
            continue;
        }
        (void)match.findTitle(title.chrId);
        for (const TableString& motion : title.motions) {
            (void)readText(motion.text());
        }
    }
    for (const Mg08CharMsgData& message : match.messages) {
        if (!message.used) {
            continue;
        }
        const Mg08CharMsgData* found = match.findMessage(message.chrId, message.situation);
        if (found == nullptr) {
            fail("a message row is not found by its opponent and situation");
        }
        (void)readText(found->text.text());
    }
    // The input's first bytes as the save's card block.
    std::uint8_t block[Mg08CardSave::kSize] = {};
    std::memcpy(block, data, size < sizeof block ? size : sizeof block);
    Mg08CardSave save(block);
    const std::uint8_t deck = save.playedDeck();
    if (deck > 2) {
        fail("a deck outside 0-2 is played");
    }
    for (std::uint8_t slot = 0; slot < Mg08Cards::kDeckCards; ++slot) {
        (void)cards.findCard(save.getSlot(deck, slot));
    }
    if (!Mg08Cards::isLeader(Mg08Cards::validLeader(save.leader(deck)))) {
        fail("the player's leader is no leader");
    }
    return rows;
}

std::size_t walkOtherGames() {
    std::size_t rows = 0;
    MG07TableData puzzle;
    rows = largest({puzzle.texts.count(), puzzle.characters.count()});
    for (std::uint32_t n = 0; n < puzzle.texts.count(); ++n) {
        (void)readText(puzzle.getText(puzzle.texts[n].id));
    }
    FishDataTable fishing;
    rows = largest({rows, fishing.texts.count(), fishing.rods.count(), fishing.rodParts.count(), fishing.voices.count(),
                    fishing.characters.count()});
    for (std::uint32_t n = 0; n < fishing.texts.count(); ++n) {
        (void)readText(fishing.getText(fishing.texts[n].id));
    }
    MGResultRewardDataTable results;
    if (results.load()) {
        rows = largest({rows, results.ranks.count(), results.stages.count(), results.texts.count()});
        for (std::uint32_t n = 0; n < results.stages.count(); ++n) {
            const MGResultRewardDataTable::MGStage& stage = results.stages[n];
            (void)results.findStage(stage.gameId, stage.stage);
            (void)results.rankForScore(stage.gameId, stage.stage, 100);
        }
        for (std::uint32_t n = 0; n < results.texts.count(); ++n) {
            (void)readText(results.getTextData(results.texts[n].id));
        }
    }
    Mg13::DataTable dial;
    if (dial.load()) {
        rows = largest({rows, dial.scores.count(), dial.charas.count()});
        const float* values = &dial.game.needleSpeed;
        for (std::uint32_t n = 0; n < Mg13::DataTable::kGameParamSize / 4; ++n) {
            if (!std::isfinite(values[n])) {
                fail("a dial or ring value that is not finite was kept");
            }
        }
        for (const Mg13::DataTable::CharaParam& chara : dial.charas) {
            if (chara.used && dial.findChara(chara.charId) == nullptr) {
                fail("a kept character row is not found by its id");
            }
        }
        (void)dial.pointsOf(0xFF);
    }
    QuizDataTable quiz;
    if (quiz.load()) {
        rows = largest({rows, quiz.questions.count(), quiz.talks.count()});
        for (const QuizData& q : quiz.questions) {
            if (!q.used) {
                continue;
            }
            (void)(readText(q.question) + readText(q.comment));
            for (std::int32_t i = 0; i < 4; ++i) {
                (void)readText(quiz.choiceText(q.id, i));
            }
        }
        for (const QuizTalk& t : quiz.talks) {
            (void)readText(t.used ? quiz.talkText(t.id) : nullptr);
        }
    }
    return rows;
}

// Every line and hint of a casino table found by its keys and read.
std::size_t walkCasinoTexts(const CasinoDataTable& table) {
    for (const CasinoCharMsgData& message : table.charMsgs) {
        if (message.used && table.findLine(message.chrId, message.situation) == nullptr) {
            fail("a dealer line is not found by its dealer and situation");
        }
        (void)readText(message.text.text());
    }
    for (const CasinoTextData& hint : table.texts) {
        if (hint.used && table.findHint(hint.id) == nullptr) {
            fail("a hint row is not found by its id");
        }
        (void)readText(hint.text.text());
    }
    return largest({table.charMsgs.count(), table.texts.count()});
}

std::size_t walkCasino() {
    const Mg09DataTable blackjack;
    const Mg10DataTable poker;
    BlackjackRules rules;
    for (std::uint32_t level = 0; level <= blackjack.probs.count() && level < 64; ++level) {
        rules.winLevel = level;
        rules.chooseTrickMode(blackjack.probsFor(level));
        if (rules.trickMode < 0 || rules.trickMode >= BlackjackRules::kModes) {
            fail("a trick mode outside 0-6 was drawn");
        }
    }
    return largest({walkCasinoTexts(blackjack), walkCasinoTexts(poker), blackjack.probs.count()});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::DiscardingSink sink;
    static FuzzSupport::LinkedInputFolder folder("minigame_table_fuzz", kTableNames);
    static const bool started = (Zizuz::setTTYCallback(&sink), initFileSystem(), true);
    (void)started;
    if (size > 1u << 20) {
        return 0;
    }
    if (!TblTool::writeFileBytes(folder.input, TblTool::Bytes(data, data + size))) {
        return 0;
    }
    for (const char* name : kTableNames) {
        loadMemoryFile((folder.path / (std::string(name) + ".tbl")).string().c_str(), 0, 1);
    }
    const std::size_t cardRows = walkCardGame(data, size);
    const std::size_t otherRows = largest({walkOtherGames(), walkCasino()});
    // No kind's array is sized beyond the rows the file can hold.
    if (cardRows > size || otherRows > size) {
        fail("the header's counts gave more rows than the file has bytes");
    }
    for (const char* name : kTableNames) {
        releaseMemoryFile((std::string(name) + ".tbl").c_str());
    }
    return 0;
}
