/*
 * Builds the trial post's script text and table rows, either returned or appended to the caller's
 * tables. kTrials is the common source: a trial's position n gives its key, kDemoFirstTrialKey +
 * n, in the script, the trial rows and the item rows alike. No state is kept between calls, so
 * they can come in any order, but the labels that trialLookPoint and trialDeclarations name must
 * be ones trialSource defines.
 */
#include "tools/demo/demo_trials.h"

#include <cstdio>

#include "tools/demo/demo_script.h"

namespace DemoTool {

namespace {

using N = std::int64_t;
using S = std::string;
constexpr N kNone = 0xFFFF;

// level goes to the row's boxKind, member to its first chr slot and wonFlag to order. Moving a row
// changes which key opens which trial, and whichever stands last gets no key from trialSource.
struct DemoTrial {
    const char* name;
    N level;
    N member;
    N wonFlag;
};

// In table order; the fifth's key is never given.
constexpr DemoTrial kTrials[kDemoTrialCount] = {
    {"Trial of Embers", 1, kDemoLeader, 1312},
    {"Trial of Tides", 99, kDemoLeader, 1313},
    {"Trial of Stone", 1, kDemoLeader, kDemoTrialWonFlag},
    {"Trial of Echoes", 1, 40, 1314},
    {"Trial of Ash", 1, kDemoLeader, 1315},
};

}  // namespace

std::string trialLookPoint() {
    char line[160];
    // The line comes to about 70 characters; snprintf would cut one too long for the buffer and
    // lose the newline that ends it.
    std::snprintf(line, sizeof line, "    LookPoint name=\"%s\" flag=0x1 pos=%.1f,%.1f,%.1f radius=1.0\n",
                  kDemoTrialLookPoint, static_cast<double>(kDemoTrialPosition[0]),
                  static_cast<double>(kDemoTrialPosition[1]), static_cast<double>(kDemoTrialPosition[2]));
    return line;
}

std::string trialDeclarations() {
    std::string out = S(".function \"") + kDemoTrialLookPoint + "\" @" + kDemoTrialLookPoint + "\n";
    for (const char* name : {"FC_TrialInfo", "FC_TrialInfoClose"}) {
        out += S(".function \"") + name + "\" @" + name + "\n";
    }
    return out;
}

// The keys and the won trial's flag once, and the leader entered in the
// roster the trials read (the demo's party is made without it).
std::string trialSource() {
    const S look = kDemoTrialLookPoint;
    const S given = std::to_string(kDemoTrialGivenFlag);
    // An "if" goes to its label when the condition fails: with the flag still clear the script
    // enters _give, otherwise the jump leads to _open. _give runs on into _open, so the first
    // visit shows the screen too. Further down, 9999 in work 23 likewise fails the test and skips
    // the announcement.
    S source = look + ":\n  if [ flag:" + given + " ] @" + look + "_give\n  jump @" + look + "_open\n" + look +
               "_give:\n  set_flag " + given + "\n  set_flag " + std::to_string(kDemoTrialWonFlag) +
               "\n  scp_menu_chr_flag_cmd 0 " + std::to_string(kDemoLeader) + " 0x20000000\n";
    // Stops one short: with five trials n runs from 0 to 3, which gives keys 3700 to 3703 and
    // leaves out 3704.
    for (N n = 0; n + 1 < static_cast<N>(kDemoTrialCount); ++n) {
        source += "  item 0 " + std::to_string(kDemoFirstTrialKey + n) + " 1\n";
    }
    // The list while it is open; a trial chosen (work 23 its key) replaces
    // the party and slides the plate in, then out again.
    source += look + "_open:\n  infinity 27\n  infinity 28\n  if [ work:23 9999 != ] @" + look + "_done\n" +
              "  infinity 23\n  trial_info 0 0 0.5 0.5\n  wait 2000\n  trial_info 1\n" + look + "_done:\n  return\n";
    const S count = std::to_string(kDemoTrialAnnounceWork);
    // A set_work expression starts from the work's present value: [ 1 + ] adds one to the count,
    // while [ 0 * work:23 + ] clears the old key first, so 3700 followed by key 3702 gives 3700 *
    // 0 + 3702 = 3702.
    const S last = std::to_string(kDemoTrialAnnounceWork + 1);
    source += "FC_TrialInfo:\n  set_work " + count + " [ 1 + ]\n  set_work " + last + " [ 0 * work:23 + ]\n  return\n";
    source += "FC_TrialInfoClose:\n  return\n";
    return source;
}

TblTool::Table trialTable() {
    TblTool::Table table;
    for (std::uint32_t n = 0; n < kDemoTrialCount; ++n) {
        const DemoTrial& trial = kTrials[n];
        TblTool::NamedValues values = {{"name", S(trial.name)},
                                       {"itemId", kDemoFirstTrialKey + n},
                                       {"boxKind", trial.level},
                                       {"order", trial.wonFlag}};
        // Just slot 0 names a member; the other slots, and the from and to of all four, hold
        // 0xFFFF for none.
        for (std::size_t slot = 0; slot < 4; ++slot) {
            values.push_back({"chr" + std::to_string(slot), slot == 0 ? trial.member : kNone});
            values.push_back({"from" + std::to_string(slot), kNone});
            values.push_back({"to" + std::to_string(slot), kNone});
        }
        table.rows.push_back(TblTool::schemaRow("SCraftLvBox", values));
    }
    return table;
}

void addTrialItems(TblTool::Table& items) {
    for (std::uint32_t n = 0; n < kDemoTrialCount; ++n) {
        items.rows.push_back(TblTool::schemaRow(
            "item", {{"id", kDemoFirstTrialKey + n}, {"stackMax", N{1}}, {"name", S(kTrials[n].name) + " Key"},
                     {"help", S("Opens a trial at the orchard's post.")}}));
    }
}

void addTrialTexts(TblTool::Table& texts) {
    const std::pair<N, const char*> rows[] = {{1347, "Trials"},
                                              {1348, "Take up this trial?"},
                                              {1349, "Take it up"},
                                              {1350, "Not yet"},
                                              {1351, "A member of this trial is not with you."},
                                              {1352, "A member of this trial is not strong enough."},
                                              {1353, "You hold no trial key."},
                                              {1354, "The trial begins"},
                                              {1355, "A trial is under way"},
                                              {1356, "The trial is won"}};
    for (const auto& [id, text] : rows) {
        texts.rows.push_back(TblTool::schemaRow("TextTableData", {{"id", id}, {"text", S(text)}}));
    }
}

}  // namespace DemoTool
