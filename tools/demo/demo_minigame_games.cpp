/*
 * Supplies the tables, texts, scripts and effect files of game 113 and of the quiz, game 115. The
 * table functions split in two: dialGameTable and quizTable return a fresh table, while the add
 * functions append rows to a table the caller owns. buildDemoMinigameGames assembles the two
 * script sources held here as text and appends the results, with the effect files, to the caller's
 * list. The level names are shared by the question texts and the stage titles, so level and stage
 * numbers must keep the same order.
 */
#include "tools/demo/demo_minigame_games.h"

#include "tools/demo/demo_effects.h"
#include "tools/eff/eff_writer.h"
#include "tools/script/script_assembler.h"

namespace DemoTool {

namespace {

using N = std::int64_t;
using S = std::string;

// Indexed by the quiz level and, for the result titles, by the stage. Rows 6000 to 6003 of
// quizTable and texts 1466 to 1468 spell the same names by hand, so a renamed or reordered level
// has to be changed there too.
constexpr const char* kQuizLevels[4] = {"Fields", "Rivers", "Peaks", "Stars"};

std::string dialScriptSource() {
    // The player's start puts both players' eyewear on; the result holds a
    // second while the pair poses; the other turn hooks return at once; the
    // retry offer answers "no" (work 246 is 0), so a game ends after its
    // result.
    std::string source = ".script mg13\n.function \"Mg13_PlayerStart\" @start\n";
    // These five hooks share the one label "done". It is named here before its definition further
    // down the source, as are the other labels.
    for (const char* name : {"Mg13_PlayerAfterInput1", "Mg13_PlayerAfterInput2", "Mg13_PartnerStart",
                             "Mg13_PartnerAfterInput1", "Mg13_PartnerAfterInput2"}) {
        source += ".function \"" + std::string(name) + "\" @done\n";
    }
    source += ".function \"Mg13_Result\" @result\n.function \"Mg13_RetryMenu\" @retry\n";
    source += "start:\n  minigame_cmd 90\n  return\nresult:\n  wait 1000\n  return\n";
    source += "done:\n  return\nretry:\n  set_work 246 [ 0 ]\n  return\n";
    return source;
}

// An effect of short flashes of the spark texture, one node of each id,
// each ending after its life: the dial's and the ring's result effects (10
// the centre or the ring's best, 20 a side or near, 30 a miss, 40 too
// strong, 50 too weak) and the result screen's rank effects (10 for rank 10
// down to 50 for rank 6), which their widgets play by node id.
EffTool::EffectModel flashesEffect(float life) {
    // The sprite effect serves as a template: its first node is copied once for each result id,
    // and only name, id and life differ between the copies.
    EffTool::EffectModel effect = EffTool::spriteEffect(kDemoEffectTexture);
    // Taken by value because clear() destroys the node that front() refers to. The template must
    // have at least one node.
    const EffTool::NodeModel flash = effect.nodes.front();
    effect.nodes.clear();
    // Gives five nodes, "flash10" to "flash50", in the order of the id list.
    for (const std::uint32_t id : kDialResultNodes) {
        EffTool::NodeModel node = flash;
        node.name = "flash" + std::to_string(id);
        node.id = id;
        node.life = life;
        effect.nodes.push_back(node);
    }
    return effect;
}

// The one hook of the quiz returns at once, so a first win adds nothing of its own.
std::string quizScriptSource() { return ".script mg15\n.function \"Mg15_FirstWin\" @win\nwin:\n  return\n"; }

}  // namespace

// Holds one parameter row, seven scoring rows and one character row. The character row is three
// 16-bit values written in order, here 6, 0 and 5560, so their order and width are the layout
// itself.
TblTool::Table dialGameTable() {
    TblTool::Table table;
    table.rows.push_back(TblTool::schemaRow(
        "GameParam", {{"needleSpeed", 2.0}, {"centerAngle", 20.0}, {"sideAngle", 90.0}, {"ringSpeed", 0.6},
                      {"ringPower", 1.5}, {"ringLimitA", 1.6}, {"ringLimitB", 1.2}, {"ringLimitC", 0.9},
                      {"ringLimitD", 0.7}, {"ringScaleEnd", 0.5}, {"ringScaleStart", 2.0}}));
    // Each of the eight low bits occurs in exactly one rule: 0x06 joins the bits 0x02 and 0x04,
    // the other masks are single bits. Bit 0x08 has a row of its own although it is worth 0
    // points.
    const std::pair<N, N> rules[] = {{0x01, 50}, {0x06, 20}, {0x20, 10}, {0x40, 30}, {0x10, 5}, {0x80, 5}, {0x08, 0}};
    for (const auto& rule : rules) {
        table.rows.push_back(TblTool::schemaRow("ScoreParam", {{"mask", rule.first}, {"points", rule.second}}));
    }
    // The character row's kind name is the viewer's too: written as bytes.
    table.rows.push_back(
        {"CharaParam", TblTool::RowBuilder().i16(kDemoDialPartner).i16(0).i16(kDemoDialClearFlag).bytes(), -1});
    return table;
}

// Makes 120 question rows and then the spoken lines. An id is the level times 1000 plus the
// question's index, so level 2, index 5 gives id 2005, "Peaks question 6?" with answer 1, where
// choice1 reads "Second 6". Ids stay unique while a level has at most 1000 questions.
TblTool::Table quizTable() {
    TblTool::Table table;
    for (N level = 0; level < 4; ++level) {
        for (N i = 0; i < 30; ++i) {
            // The shown number counts from 1, while id and answer use the index from 0.
            const S n = std::to_string(i + 1);
            table.rows.push_back(TblTool::schemaRow(
                "QuizData", {{"id", level * 1000 + i},
                             {"question", S{kQuizLevels[level]} + " question " + n + "?"},
                             {"answer", i % 4},
                             {"choice0", "First " + n},
                             {"choice1", "Second " + n},
                             {"choice2", "Third " + n},
                             {"choice3", "Fourth " + n},
                             {"comment", "Right, " + n + "!"}}));
        }
    }
    // Ids 6000 to 6003 follow the order of the level names.
    const std::pair<N, const char*> lines[] = {
        {4011, "Ready? Here we go."}, {4012, "Let the quiz begin!"}, {4034, "Not quite."},
        {4035, "Wrong, sorry."},      {4036, "That is not it."},     {4042, "Well played."},
        {4043, "A fine run."},        {4044, "A perfect run!"},      {4045, "Better luck next time."},
        {4046, "Time is up!"},        {4060, "Come back soon."},     {4061, "See you around."},
        {6000, "Fields"},             {6001, "Rivers"},              {6002, "Peaks"},
        {6003, "Stars"},              {6005, "Leave"},               {6100, "Try again"},
        {6101, "Back to the title"},  {6102, "Quit"},                {6200, "Play again"},
        {6201, "Back to the title"},  {6202, "Quit"}};
    for (const auto& line : lines) {
        table.rows.push_back(TblTool::schemaRow("TalkData", {{"id", line.first}, {"text", S{line.second}}}));
    }
    return table;
}

void addMinigameResultRows(TblTool::Table& table) {
    // Captures the table by reference, so that the rows land in the caller's table and not in a
    // copy.
    const auto rank = [&table](N game, N stage, N value, N minScore, N itemSet) {
        table.rows.push_back(TblTool::schemaRow(
            "MGRank", {{"gameId", game}, {"stage", stage}, {"rank", value}, {"minScore", minScore}, {"itemSetId", itemSet}}));
    };
    // Ranks go from best to lowest with falling minimum scores: 150, 100, 60 and 20. There is no
    // row for rank 9.
    rank(113, 0, 10, 150, 0);
    rank(113, 0, 8, 100, 0);
    rank(113, 0, 7, 60, 0);
    rank(113, 0, 6, 20, 0);
    // The stage is also the index into the level names, so this bound must not exceed their count.
    // The four stages share the same three limits, and ranks 9 and 7 have no row here.
    for (N stage = 0; stage < 4; ++stage) {
        rank(115, stage, 10, 600, 0);
        rank(115, stage, 8, 450, 0);
        rank(115, stage, 6, 300, 0);
        table.rows.push_back(TblTool::schemaRow(
            "MGStage", {{"gameId", N{115}}, {"stage", stage}, {"title", S{kQuizLevels[stage]}}}));
    }
    // Game 113 has stage 0 alone, matching the stage of its rank rows above.
    table.rows.push_back(TblTool::schemaRow("MGStage", {{"gameId", N{113}}, {"stage", N{0}}, {"title", S{"Dial"}}}));
    // Text 16 carries a "%s" for a name to be filled in; keep exactly one when rewording it.
    const std::pair<N, const char*> texts[] = {{1, "S"},     {2, "A"},         {3, "B"},      {4, "C"},
                                               {5, "D"},     {9, "-"},         {11, "Best"},  {12, "Rank"},
                                               {13, "Score"}, {14, "Reward"},  {16, "You got %s."},
                                               {15000, "Right answers"},       {15001, "Time bonus"}};
    for (const auto& text : texts) {
        table.rows.push_back(TblTool::schemaRow("MGText", {{"id", text.first}, {"text", S{text.second}}}));
    }
}

void addMinigameTexts(TblTool::Table& table) {
    // Texts 647 to 650 each hold one "%s". The last three name the first three levels, since the
    // first level has none before it to clear.
    const std::pair<N, const char*> texts[] = {
        {647, "%s: centre"},      {648, "%s: left"},        {649, "%s: right"},       {650, "%s: missed"},
        {651, "Good"},            {652, "Great"},           {653, "Too strong"},      {654, "Too weak"},
        {655, "No swing"},        {1429, "You"},            {1430, "Partner"},        {1431, "Stop the needle"},
        {1432, "Stop the ring"},  {1466, "Clear Fields first."}, {1467, "Clear Rivers first."},
        {1468, "Clear Peaks first."}};
    for (const auto& text : texts) {
        table.rows.push_back(TblTool::schemaRow("TextTableData", {{"id", text.first}, {"text", S{text.second}}}));
    }
}

// Both scripts are assembled before anything is appended, so a script error leaves the file list
// as it was. If the dial's script fails, the quiz's is not tried.
bool buildDemoMinigameGames(std::vector<DemoFile>& files, std::string* problem) {
    Bytes dial;
    Bytes quiz;
    if (!ScriptTool::assemble(dialScriptSource(), dial, problem) ||
        !ScriptTool::assemble(quizScriptSource(), quiz, problem)) {
        return false;
    }
    files.push_back({"data/scripts/minigame/dat/mg13.dat", std::move(dial)});
    files.push_back({"data/scripts/minigame/dat/mg15.dat", std::move(quiz)});
    files.push_back({"data/effects/minigame/mini13_02.eff", EffTool::writeEffect(flashesEffect(kDialResultLife), {})});
    files.push_back({"data/effects/minigame/minirt_rank.eff", EffTool::writeEffect(flashesEffect(1.0f), {})});
    // Written once and copied into the seven files below, which therefore have identical contents;
    // it must not be moved from inside the loop.
    const Bytes sprite = EffTool::writeEffect(EffTool::spriteEffect(kDemoEffectTexture), {});
    for (const char* name : {"mini15_titleback", "mini15_titlelogo", "mini15_question",
                             "mini15_timeup", "mini15_clear", "mini15_correct", "mini15_incorrect"}) {
        files.push_back({std::string("data/effects/minigame/") + name + ".eff", sprite});
    }
    return true;
}

}  // namespace DemoTool
