// The notebook's and the help menu's part of the demo: two help topics and
// one story synopsis for the help menu's pages, a notice the meadow's look
// point shows in the event-book reader (read to its end before it closes),
// and the pictures the notebook, the help menu and the pause menu draw:
// flat colours, one a rectangle, so a screen's picture shows what landed
// where.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/demo_data.h"
#include "tools/demo/demo_images.h"
#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

// The help menu's first page: one group of two topics.
constexpr const char* kDemoHelpGroup = "Basics";
constexpr const char* kDemoHelpTopics[2] = {"Walking", "Camp"};
// The second page: one synopsis, shown once its item was obtained (the
// treasure box's).
constexpr const char* kDemoSynopsisGroup = "Story";
constexpr const char* kDemoSynopsisTitle = "Prologue";

// The notice of the meadow's look point in its front-left corner, where no
// other road of the demo goes: a book script of three pages, must-finish,
// read in the reader with the look point's second name.
constexpr const char* kDemoNoticeLookPoint = "LP_notice";
constexpr float kDemoNoticePosition[3] = {-7.2f, 0.0f, 11.4f};
constexpr const char* kDemoNoticeBook = "bk_notice";
constexpr const char* kDemoNoticeTitle = "Village notice";
constexpr std::uint16_t kDemoNoticePages = 3;
constexpr const char* kDemoNoticeTexts[kDemoNoticePages] = {
    "To all travellers:\\nthe bridge is closed.", "Take the path\\nby the orchard.", "Signed,\\nthe village elder."};
constexpr const char* kDemoBookFolder = "data/scripts/book/dat/";

TblTool::Table noteHelpTable();
TblTool::Table noteSynopsisTable();
// The look point's line of the meadow's description and its function of
// the map's script (the reader opened, then waited for).
std::string noticeLookPoint();
std::string noticeSource();

// The pictures of the notebook, help and pause screens that belong to the
// system package ("I_NOTETEX2", "I_NOTETEX3", "I_TXRHOMBUS", "I_WHEEL2");
// whether name is one of them.
bool isNotebookSystemImage(const std::string& name);
Picture notebookSystemPicture(const std::string& name);
// The notice's book script, the tab icons' package "I_NOTE_ICONS" and the
// three covers, a package each.
bool buildDemoNotebook(std::vector<DemoFile>& files, std::string* problem);

}  // namespace DemoTool
