// The character viewer in the demo: the viewer's table (Cass, character 29,
// and the two party members on the meadow and the orchard, three actions of
// hers, one asking first in VR), the dressing items (a costume that puts her
// in another figure, three attachments, two of which share an element, and a
// colour variation), the viewer's sheet "I_CHARAVIEWER" and help picture
// "I_CHARAVIEWER_HELP" with its button places, its texts, the tutorial
// "TU_CharaViewer" of the system script, and the viewer sign in the orchard's
// front half, past the notice board. Its look point hands out the items once and runs the
// viewer; a map chosen in the viewer keeps a flag raised, and the next map's
// "Init" starts the viewer again on the event thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/demo_data.h"
#include "tools/demo/demo_images.h"
#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

// The sign's look point, away from the paths the other sessions walk; its
// prompt stands over it (a mark position is a place in the world).
constexpr const char* kDemoViewerSign = "LP_viewer";
constexpr const char* kDemoViewerSignLookPoint =
    "    LookPoint name=\"LP_viewer\" flag=0x1 pos=3.5,0.0,5.6 markPos=3.5,1.4,5.6 radius=1.0\n";
// The function that starts, waits for and finishes the viewer.
constexpr const char* kDemoViewerRun = "CV_Run";
// Raised while the viewer runs, so that a map change starts it again.
constexpr std::uint16_t kDemoViewerFlag = 1420;
// Raised once the sign has handed out the dressing items.
constexpr std::uint16_t kDemoViewerItemsFlag = 1421;
// The character shown first.
constexpr std::uint16_t kDemoViewerGuide = 29;
constexpr const char* kDemoViewerGuideModel = "chr029";
// The costume's figure.
constexpr const char* kDemoViewerCostumeModel = "chr029c";

struct DemoViewerItem {
    std::uint16_t id;
    std::uint8_t category;  // 193 costume, 194 attachment, 195 colour
    std::uint8_t element;   // attachments sharing a bit clash
    const char* name;
};
constexpr DemoViewerItem kDemoViewerItems[] = {
    {4720, 193, 0, "Festival Coat"}, {4721, 194, 1, "Feather Cap"}, {4722, 194, 1, "Flower Crown"},
    {4723, 194, 2, "Satchel"},       {4724, 195, 0, "Dusk Dye"},
};

// The festival coat's gold and the feather cap's green cloth (0xAARRGGBB).
constexpr std::uint32_t kDemoViewerCoatColour = 0xFFE8B830u;
constexpr std::uint32_t kDemoViewerCapColour = 0xFF2E7A3Au;

// The attachments' props, each worn at a node of Cass's figure (and of
// the costume's, which has the same skeleton) in any of the three
// attachment slots (the attach rows' slot kind 67).
struct DemoViewerProp {
    std::uint16_t item;
    const char* model;
    const char* node;
};
constexpr DemoViewerProp kDemoViewerProps[] = {
    {4721, "chr029_cap", "Head"}, {4722, "chr029_crown", "Head"}, {4723, "chr029_bag", "Hips"}};

// "t_charaviewer".
TblTool::Table charaViewerTable();
// Rows of "t_attach": the costume's figure for Cass and the props of her
// three attachments.
void addCharaViewerAttachRows(TblTool::Table& attach);
// Cass's ani script: the demo character's, with "OnChangeAttach", which
// puts on the props of what her attachment slots hold.
std::string charaViewerAniScriptSource();
void addCharaViewerTexts(TblTool::Table& texts);
void addCharaViewerItems(TblTool::Table& items);
// The help picture's button places ("I_CHARAVIEWER_HELP").
void addCharaViewerButtonRows(TblTool::Table& guide);

// The sign's look-point function and the run of the viewer, for the
// orchard's script; the lines every walkable map's "Init" ends with.
std::string charaViewerSignSource();
std::string charaViewerRunSource();
std::string charaViewerInitLines();
// The system script's "TU_CharaViewer": its declaration and its body.
std::string charaViewerTutorialDeclaration();
std::string charaViewerTutorialSource();

// "I_CHARAVIEWER" (1024 x 1024): the menu's panel (560 x 809) and its
// cursor bar (480 x 71 from row 814).
Picture charaViewerPicture();
// "I_CHARAVIEWER_HELP" (2048 x 1024): what each button does, an icon's
// place left of each line.
Picture charaViewerHelpPicture();

// Cass's figure and the costume's, the props, the two pictures.
bool buildDemoCharaViewer(std::vector<DemoFile>& files, std::string* problem);

}  // namespace DemoTool
