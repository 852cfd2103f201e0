/*
 * Turns constant lists of quests, ranks and texts into table rows, voice tones and script source.
 * The quest table is built whole and returned, while the add functions append to a table or file
 * list that the caller owns. Voice rows and voice files run over the same id range and share one
 * naming function, so a row and its tone agree without further checks. The script text is put
 * together from the header's quest id arrays, and those ids have to match the quests listed here.
 */
#include "tools/demo/demo_quests.h"

#include "tools/demo/demo_fishing.h"
#include "tools/demo/demo_sound.h"
#include "tools/demo/demo_tables.h"
#include "tools/sound/sound_writer.h"

namespace DemoTool {
namespace {

using N = std::int64_t;

// One quest, which questTable spreads over three rows: a QSTitle row with the numbers and names,
// and two QSText rows.
struct DemoQuest {
    N id;
    // Ends up in the QSTitle column called param2, not in one called points.
    N points;
    N money;
    N item;
    const char* name;
    const char* client;
    // The detail text of step 31: two lines.
    const char* detail;
};

// The ids have to cover those in kDemoBoardQuests, kDemoKnownQuests and kDemoTakenQuests. Quests 1
// and 2 are the ones handed in, and their 6 + 8 = 14 points lie between rank 2 (12) and rank 3
// (20), so a change of points can move the rank reached. The doubled backslash stores a backslash
// and the letter n as two characters in the text, not a real line break.
constexpr DemoQuest kDemoQuests[] = {
    {1, 6, 120, 9999, "Lost Lantern", "The orchard keeper", "A lantern went missing in the orchard.\\nIt was last seen by the trees."},
    {2, 8, 0, kDemoBoxItem.id, "Bitter Harvest", "A farmer", "The apples taste of ash this year.\\nFind out why."},
    {3, 5, 60, 9999, "Fence Mending", "The orchard keeper", "The fence by the meadow is down.\\nMend it before the sheep roam."},
    {4, 7, 200, 9999, "Night Watch", "The watch", "Someone walks the rows at night.\\nKeep watch till dawn."},
};

// One QSRank row. The unit's row shares this layout: its name holds the unit's text and its points
// stay 0.
struct DemoRank {
    N rank;
    N points;
    N item;
    const char* name;
};

// Ranks 1 and 2 need 5 and 12 points: the first two quests (6 and 8) reach
// both at once. The unit's row is rank 20.
constexpr DemoRank kDemoRanks[] = {
    {1, 5, kDemoBoxItem.id, "Helper"},    {2, 12, kDemoBaitItem.id, "Runner"}, {3, 20, 9999, "Scout"},
    {4, 30, 9999, "Ranger"},              {5, 45, 9999, "Warden"},            {6, 60, 9999, "Guardian"},
    {7, 80, 9999, "Captain"},             {8, 100, 9999, "Champion"},         {9, 130, 9999, "Legend"},
    {20, 0, 9999, "pts"},
};

struct DemoQuestText {
    std::int32_t id;
    const char* text;
};

// The %s marks belong to the stored text and are not filled in here; 914 has one and 916 has two,
// so a new wording should keep their number. The leading spaces of 540 and 567 are stored as well.
constexpr DemoQuestText kDemoQuestTexts[] = {
    {466, "Read every notice on the board first."},
    {540, " (new)"},
    {567, " vuve"},
    {568, "No reward"},
    {569, "Not yet"},
    {570, "Open (reward later)"},
    {571, "Open"},
    {572, "Taken"},
    {914, "Quest rank: %s!"},
    {916, "Received #%sI%s."},
    {918, "Confirm"},
};

// Writes one set_quest line per quest, with the same trailing arguments for each. Quests 3 and 4
// with "3 1 0" give "set_quest 3 3 1 0" and "set_quest 4 3 1 0", each indented and ended by a
// newline; a count of 0 gives an empty string.
std::string questList(const std::uint16_t* quests, std::size_t count, const std::string& line) {
    std::string source;
    for (std::size_t n = 0; n < count; ++n) {
        source += "  set_quest " + std::to_string(quests[n]) + " " + line + "\n";
    }
    return source;
}

}  // namespace

// Rows go in by kind: the chapter, then three rows for each quest, then the ranks. With four
// quests and ten rank entries that makes 1 + 12 + 10 = 23 rows.
TblTool::Table questTable() {
    TblTool::Table table;
    table.rows.push_back(TblTool::schemaRow(
        "QSChapterGrade", {{"id", N{0}}, {"name", std::string("The Orchard")}, {"t1", N{5}}, {"t2", N{10}}, {"t3", N{20}}}));
    for (const DemoQuest& q : kDemoQuests) {
        // Chapter 0 is the id of the QSChapterGrade row above, so the two values have to change
        // together.
        table.rows.push_back(TblTool::schemaRow("QSTitle", {{"id", q.id},
                                                            {"flags", N{0}},
                                                            {"title", std::string(q.name)},
                                                            {"client", std::string(q.client)},
                                                            {"chapter", N{0}},
                                                            {"param2", q.points},
                                                            {"rewardMoney", q.money},
                                                            {"rewardItem", q.item},
                                                            {"altRewardItem", N{9999}},
                                                            {"altRewardFlag", N{0}}}));
        table.rows.push_back(
            TblTool::schemaRow("QSText", {{"questId", q.id}, {"step", N{31}}, {"text", std::string(q.detail)}}));
        table.rows.push_back(TblTool::schemaRow(
            "QSText", {{"questId", q.id}, {"step", N{0}}, {"text", std::string("Ask ") + q.client + "."}}));
    }
    for (const DemoRank& r : kDemoRanks) {
        table.rows.push_back(TblTool::schemaRow("QSRank", {{"rank", r.rank},
                                                           {"name", std::string(r.name)},
                                                           {"points", r.points},
                                                           {"rewardItem", r.item},
                                                           {"altRewardItem", N{9999}},
                                                           {"altRewardFlag", N{0}}}));
    }
    return table;
}

// Appends without looking for an id the table already holds, so these ids have to stay apart from
// the caller's own.
void addQuestTexts(TblTool::Table& texts) {
    for (const DemoQuestText& text : kDemoQuestTexts) {
        texts.rows.push_back(
            TblTool::schemaRow("TextTableData", {{"id", std::int64_t{text.id}}, {"text", std::string(text.text)}}));
    }
}

// Gives the bare name, such as "vo_quest_26899". The table row stores it like this, and
// addQuestVoiceFiles puts the folder and ".wav" around it.
std::string demoQuestVoiceFile(std::uint16_t id) { return "vo_quest_" + std::to_string(id); }

void addQuestVoiceRows(TblTool::Table& voices) {
    for (std::uint16_t n = 0; n < kDemoQuestVoiceCount; ++n) {
        // The sum is computed as int, hence the cast back; the highest id, 26899 + 8 = 26907, fits
        // in 16 bits.
        const auto id = static_cast<std::uint16_t>(kDemoQuestFirstVoice + n);
        voices.rows.push_back(TblTool::schemaRow(
            "voice", {{"id", std::int64_t{id}}, {"label", "quest_" + std::to_string(id)},
                      {"fileName", demoQuestVoiceFile(id)}, {"flags", std::int64_t{0}}, {"volumeScale", 1.0},
                      {"defaultValue", 1.0}, {"value", std::int64_t{0}}, {"timeValue", std::int64_t{0}},
                      {"distance", 0.0}, {"extraText", std::string()}}));
    }
}

void addQuestVoiceFiles(std::vector<DemoFile>& files) {
    // A quarter of a second each, a whole tone apart from 247 Hz.
    double hertz = 246.94;
    for (std::uint16_t n = 0; n < kDemoQuestVoiceCount; ++n) {
        SoundTool::WavSpec wav;
        wav.channels = 1;
        wav.rate = 44100;
        wav.samples = SoundTool::tone(hertz, wav.rate, 11025, 1, 0.4);
        // Nothing is put between folder and name, so the folder constant has to end with its own
        // separator.
        files.push_back({std::string(kDemoVoiceFolder) + demoQuestVoiceFile(static_cast<std::uint16_t>(kDemoQuestFirstVoice + n)) +
                             ".wav",
                         SoundTool::writeWav(wav)});
        // Raised only after the file is stored, so the first voice keeps 246.94 Hz and the ninth,
        // eight steps up, comes to about 622 Hz.
        hertz *= 1.122462;
    }
}

// Builds the function in the order it runs: mark the known quests, open the board, take the read
// quests on, open the report, return. The known quests have to be set before the board opens, or
// it would wait for them too.
std::string noticeBoardSource() {
    std::string source = std::string(kDemoBoardLookPoint) + ":\n";
    // Heard of before: known, so the board only waits for the other two.
    source += questList(kDemoKnownQuests, std::size(kDemoKnownQuests), "3 1 0");
    source += "  quest_manager_screen 0 0";
    // All seven numbers are written, the 9999 of the empty places included, because the position
    // in the list is the place on the board.
    for (const std::uint16_t quest : kDemoBoardQuests) {
        source += " " + std::to_string(quest);
    }
    source += "\n  quest_manager_screen 1\n";
    // The clerk takes the two read quests on, and the day's report hands
    // them in at once.
    source += questList(kDemoTakenQuests, std::size(kDemoTakenQuests), "3 2 0");
    source += "  quest_report_screen 0 0 " + std::to_string(kDemoQuestSpeaker) + " 65535 0\n  quest_report_screen 1\n  return\n";
    return source;
}

// The name after the @ has to equal the label that questReportVoiceSource writes.
std::string questReportVoiceDeclaration() {
    return ".function \"FC_GetQuestReportVoice\" @FC_GetQuestReportVoice\n";
}

// The condition is in postfix form and jumps to the label when it fails. With work 83 at 0 the
// code falls through and leaves 26899 in work 246; any other value ends at the second label with
// 65535.
std::string questReportVoiceSource() {
    // The report's closing line (situation 0) is the first voice; the grade
    // (situation 1) has none.
    return "FC_GetQuestReportVoice:\n  if [ work:83 0 == ] @FC_GetQuestReportVoice_none\n  set_work 246 [ " +
           std::to_string(kDemoQuestFirstVoice) +
           " ]\n  return\nFC_GetQuestReportVoice_none:\n  set_work 246 [ 65535 ]\n  return\n";
}

}  // namespace DemoTool
