/*
 * Generates what the character viewer needs from the small constant lists at the top: table rows,
 * script text, two pictures and the packages of the extra figures. The functions that take a table
 * append rows to it, the source functions return script text for their caller to place, and
 * buildDemoCharaViewer appends finished files to the list it is given. Two flags tie the script
 * pieces together: the sign raises the running flag before it jumps to the run, the run lowers it
 * unless a map change was asked for, and the "Init" lines start the run again while it is raised.
 * The help picture and its button rows are worked out from the same list and constants, so they
 * move together.
 */
#include "tools/demo/demo_chara_viewer.h"

#include <array>
#include <initializer_list>
#include <utility>

#include "tools/common/problem.h"
#include "tools/demo/demo_characters.h"
#include "tools/demo/demo_figures.h"
#include "tools/demo/demo_fishing.h"
#include "tools/demo/demo_icons.h"
#include "tools/demo/demo_lettering.h"
#include "tools/demo/demo_maps.h"
#include "tools/script/script_assembler.h"

namespace DemoTool {

namespace {

using N = std::int64_t;
using S = std::string;

struct ViewerText {
    std::int32_t id;
    const char* text;
};
// Rows for the shared text table. The ids are chosen by hand and addCharaViewerTexts appends them
// without looking for a clash, so a new id has to be free in the whole table.
constexpr ViewerText kViewerTexts[] = {
    {378, "It cannot be worn with what she wears."},
    {1312, "Leave"},
    {1313, "Leave the viewer?"},
    {1314, "Tab Take a photo   T Show the help   Space Leave"},
    {1315, "This action moves a lot. Play it anyway?"},
    {1316, "Play it"},
    {1317, "Not now"},
    {1326, "Usual clothes"},
};

// Cass: a copper bob, a plum tunic, slender; her costume a festival coat of
// gold and white.
constexpr DemoCharacter kViewerGuide = {
    kDemoViewerGuide, kDemoViewerGuideModel, {0.6f, 0.3f, 0.5f}, 1.6f, 0.48f,
    {0xFFF2D0B4u, 0xFFB05A2Au, 0xFF4A6A3Au, 0xFF7A3A78u, 0xFF3A3450u, 0xFF4A3020u, 0xFFE0B048u, HairCut::kShort,
     FaceShape::kOval, FigureBuild::kTall, false},
    FigureKind::kPerson};
// Keeps the guide's id, height, build, hair cut and face shape and changes the model and the
// colours. The props are sized once for her figure, so a costume of another build would need props
// of its own.
constexpr DemoCharacter kViewerCostume = {
    kDemoViewerGuide, kDemoViewerCostumeModel, {0.9f, 0.8f, 0.3f}, 1.6f, 0.48f,
    {0xFFF2D0B4u, 0xFFB05A2Au, 0xFF4A6A3Au, kDemoViewerCoatColour, 0xFFF4F0E8u, 0xFF8A2A2Au, 0xFFC83232u, HairCut::kShort,
     FaceShape::kOval, FigureBuild::kTall, true},
    FigureKind::kPerson};

struct ViewerStage {
    const char* map;
    const char* name;
};
// Each entry becomes a MapParam row; the distances and the blur are the same for both and are set
// in charaViewerTable.
constexpr ViewerStage kViewerStages[] = {{kDemoFieldMap, "Meadow"}, {kDemoSecondFieldMap, "Orchard"}};

struct ViewerAction {
    // The id of a character that charaViewerTable also writes a row for: 29 is Cass, 0 is Tovin.
    // Merel, id 1, has no action here.
    std::uint16_t chara;
    // 1 makes the viewer ask before it plays the action in VR, 0 plays it at once.
    std::uint8_t vrWarning;
    const char* function;
    const char* name;
};
// Her cheer, her swing (which asks first in VR) and her wave; Tovin's cheer.
constexpr ViewerAction kViewerActions[] = {
    {kDemoViewerGuide, 0, "AniVictory", "Cheer"},
    {kDemoViewerGuide, 1, "AniFieldAttack", "Swing"},
    {kDemoViewerGuide, 0, "AniTalk", "Chat"},
    {0, 0, "AniVictory", "Cheer"},
};

// The help picture's lines: the input whose icon stands left of each.
struct HelpLine {
    // Goes into the "action" column of the ButtonIcon row, while the text is drawn only into the
    // picture.
    std::int16_t input;
    const char* text;
};
// The order here is the order down the picture, not that of the input numbers. The first line
// stands at 120 and the tenth at 120 + 9 * 76 = 804.
constexpr HelpLine kHelpLines[] = {
    {0, "Take a photo"},     {3, "Play the action"},    {4, "Come closer"},   {5, "Step back"},
    {6, "Focus further"},    {7, "Focus nearer"},       {8, "Look at the camera"}, {11, "Hold to raise or lower"},
    {10, "Close this help"}, {9, "Leave the viewer"},
};
constexpr std::int32_t kHelpLineTop = 120;
// Each icon plate is 64 high, so this leaves 12 rows between two plates.
constexpr std::int32_t kHelpLinePitch = 76;
constexpr std::int32_t kHelpIconX = 60;
constexpr std::int32_t kHelpTextX = 150;
constexpr std::int32_t kHelpWidth = 1180;
// The last plate runs from 796 to 860, which leaves 70 rows below it. One more line would end at
// 936 and run over this edge, so the height has to grow with the list.
constexpr std::int32_t kHelpHeight = 930;

// The attach rows' slot kind that serves each of the slots 6, 7 and 8.
constexpr N kAnyAttachmentSlot = 67;

// A prop's boxes about its root (the node it is worn at: the head joint
// of a person's figure at its neck's top, the hips joint), in the sizes
// of Cass's figure.
struct PropBox {
    // The box's middle; half holds its reach to each side, so a box is twice as large as the
    // numbers in half.
    float at[3];
    float half[3];
    // A palette slot, not a colour: propPalette decides what the tunic, trim and trousers slots
    // look like on each prop.
    FigureColour colour;
};

// Builds a one-joint figure, so that a prop goes through the same figureModelPackage as a whole
// person. The boxes are given about that joint, and top is the prop's height above it, which the
// caller works out from its highest box.
FigureRig propRig(std::initializer_list<PropBox> boxes, float top) {
    FigureRig rig;
    rig.kind = FigureKind::kProp;
    rig.joints.push_back({"Root", -1, {0.0f, 0.0f, 0.0f}});
    for (const PropBox& box : boxes) {
        FigureBox made{0, {}, {}, box.colour};
        for (int axis = 0; axis < 3; ++axis) {
            // The cap's brim, for example, has its middle at 0.232 and a half height of 0.012, so
            // it spans 0.22 to 0.244 of the scaled height. It starts just under the top of her
            // hair at 0.19 + 0.035 = 0.225 and leaves no gap.
            made.min[axis] = box.at[axis] - box.half[axis];
            made.max[axis] = box.at[axis] + box.half[axis];
        }
        rig.boxes.push_back(made);
    }
    rig.height = top;
    // A prop has no neck or head of its own, so these marks all share its middle height.
    rig.centre = rig.neck = rig.head = 0.5f * top;
    rig.emotion = top;
    return rig;
}

// Her head joint's box reaches 0.19 of the standard height above it, her
// hair 0.035 more; a tall build is 0.88 as wide.
constexpr float kGuideScale = 1.6f / 1.64f;
// About 0.859, used for sizes along x only; heights and depths take kGuideScale, about 0.976.
// Swapping the two would make a prop too wide or too shallow for her slim build.
constexpr float kGuideWide = 0.88f * kGuideScale;

// The band's half width of 0.104 is a little more than the 0.1 of the crown it circles, and its
// depth likewise; without that it would vanish inside the cloth. The feather ends at 0.33 + 0.08 =
// 0.41, which is the height passed on.
FigureRig capRig() {
    const float h = kGuideScale;
    const float w = kGuideWide;
    return propRig({{{0.0f, 0.232f * h, 0.02f * h}, {0.125f * w, 0.012f * h, 0.135f * h}, kFigureTunic},
                    {{0.0f, 0.265f * h, -0.01f * h}, {0.1f * w, 0.04f * h, 0.105f * h}, kFigureTunic},
                    {{0.0f, 0.25f * h, -0.01f * h}, {0.104f * w, 0.01f * h, 0.109f * h}, kFigureTrim},
                    {{0.1f * w, 0.33f * h, -0.04f * h}, {0.012f * w, 0.08f * h, 0.025f * h}, kFigureTrousers}},
                   0.41f * h);
}

FigureRig crownRig() {
    const float h = kGuideScale;
    const float w = kGuideWide;
    // A ring of blossoms about the crown of her head.
    return propRig({{{0.0f, 0.23f * h, 0.11f * h}, {0.11f * w, 0.02f * h, 0.015f * h}, kFigureTunic},
                    {{0.0f, 0.23f * h, -0.11f * h}, {0.11f * w, 0.02f * h, 0.015f * h}, kFigureTunic},
                    {{0.11f * w, 0.23f * h, 0.0f}, {0.015f * w, 0.02f * h, 0.11f * h}, kFigureTunic},
                    {{-0.11f * w, 0.23f * h, 0.0f}, {0.015f * w, 0.02f * h, 0.11f * h}, kFigureTunic},
                    {{0.06f * w, 0.255f * h, 0.115f * h}, {0.025f * w, 0.025f * h, 0.012f * h}, kFigureTrim},
                    {{-0.06f * w, 0.255f * h, 0.115f * h}, {0.025f * w, 0.025f * h, 0.012f * h}, kFigureTrim}},
                   0.28f * h);
}

// Hangs from the hips joint, so the boxes lie about height 0 and reach below it, down to -0.02 -
// 0.09 = -0.11.
FigureRig bagRig() {
    const float h = kGuideScale;
    const float w = kGuideWide;
    // At her left hip, its flap over the top.
    return propRig({{{0.17f * w, -0.02f * h, 0.02f * h}, {0.035f * w, 0.09f * h, 0.1f * h}, kFigureTunic},
                    {{0.17f * w, 0.05f * h, 0.02f * h}, {0.04f * w, 0.025f * h, 0.105f * h}, kFigureTrim}},
                   0.1f * h);
}

// Each prop's colours: its cloth, its band or blossoms, a feather.
void propPalette(std::uint32_t cloth, std::uint32_t trim, std::uint32_t extra,
                 std::uint32_t (&out)[kFigureColourCount]) {
    // Every slot gets the cloth first, so none stays unset or keeps a colour of the figure built
    // before; the two special slots are then written over it.
    for (std::uint32_t& colour : out) {
        colour = cloth;
    }
    out[kFigureTrim] = trim;
    out[kFigureTrousers] = extra;
}

// Fills a rectangle with a rim three pixels wide inside its bounds. What lies past the picture's
// right or bottom edge is dropped, and the rim is not moved inwards to make up for it.
void viewerPanel(Picture& picture, std::uint32_t left, std::uint32_t top, std::uint32_t width, std::uint32_t height,
              std::uint32_t colour, std::uint32_t rim) {
    for (std::uint32_t y = top; y < top + height && y < picture.height; ++y) {
        for (std::uint32_t x = left; x < left + width && x < picture.width; ++x) {
            // x and y never fall below left and top, so the unsigned differences cannot wrap. With
            // left 0 and width 560 the rim takes columns 0 to 2 and 557 to 559.
            const bool edge = x - left < 3 || y - top < 3 || left + width - x <= 3 || top + height - y <= 3;
            picture.set(x, y, edge ? rim : colour);
        }
    }
}

}  // namespace

// One table carries rows of three schemas: the characters, the maps and the actions. The ids in
// the action rows refer to the character rows added here.
TblTool::Table charaViewerTable() {
    TblTool::Table table;
    const auto chara = [&](N id, const S& name, const S& altName) {
        table.rows.push_back(TblTool::schemaRow("CharaParam", {{"id", id},
                                                               {"name", name},
                                                               {"altName", altName},
                                                               {"cameraHigh", 1.8},
                                                               {"cameraLow", 0.6},
                                                               {"vrRadius", 0.45},
                                                               {"unlockFlag", N{0}},
                                                               {"altNameFlag", N{0}}}));
    };
    // Cass comes first because she is the character the viewer shows first.
    chara(kDemoViewerGuide, "Cass", "Cass of the Orchard");
    chara(0, "Tovin", "Tovin");
    chara(1, "Merel", "Merel");
    for (const ViewerStage& stage : kViewerStages) {
        table.rows.push_back(TblTool::schemaRow("MapParam", {{"mapName", S(stage.map)},
                                                             {"displayName", S(stage.name)},
                                                             {"maxDistance", 6.0},
                                                             {"focusDistance", 3.5},
                                                             {"blurLevel", N{2}},
                                                             {"blurStrength", 0.6},
                                                             {"unlockFlag", N{0}}}));
    }
    for (const ViewerAction& action : kViewerActions) {
        table.rows.push_back(TblTool::schemaRow("ActionParam", {{"charaId", N{action.chara}},
                                                                {"vrWarning", N{action.vrWarning}},
                                                                {"aniFunction", S(action.function)},
                                                                {"displayName", S(action.name)},
                                                                {"unlockFlag", N{0}}}));
    }
    return table;
}

void addCharaViewerAttachRows(TblTool::Table& table) {
    // Writes the model's name to textB and the node it is worn at to textC; the other columns are
    // the same for all her rows.
    const auto row = [&](N slotKind, N item, const S& asset, const S& point) {
        table.rows.push_back(TblTool::schemaRow("AttachTableData", {{"chrId", N{kDemoViewerGuide}},
                                                                    {"slotKind", slotKind},
                                                                    {"itemId", item},
                                                                    {"condFlag", N{0}},
                                                                    {"flags", N{0}},
                                                                    {"wornFlag", N{0}},
                                                                    {"attachParam", N{0}},
                                                                    {"textA", S("")},
                                                                    {"textB", asset},
                                                                    {"textC", point}}));
    };
    // Picks the costume by its position, so the Festival Coat has to stay the first entry of
    // kDemoViewerItems. The dye gets no row, as it brings no model.
    row(5, kDemoViewerItems[0].id, kDemoViewerCostumeModel, "");
    for (const DemoViewerProp& prop : kDemoViewerProps) {
        row(kAnyAttachmentSlot, prop.item, prop.model, prop.node);
    }
}

std::string charaViewerAniScriptSource() {
    // Her own update of what she wears (the field's command world runs it).
    std::vector<const char*> names(std::begin(kDemoFisherFunctions), std::end(kDemoFisherFunctions));
    // The function has to be named here as well as defined in the text appended below; the two
    // spellings must agree.
    names.push_back("OnChangeAttach");
    return aniScriptSource(kViewerGuide.model, kDemoAniFunctions, names,
                           fisherAniFunctionsSource() + "OnChangeAttach:\n  field_ctrl 11 0xFFFE\n  end\n");
}

void addCharaViewerTexts(TblTool::Table& texts) {
    for (const ViewerText& text : kViewerTexts) {
        texts.rows.push_back(TblTool::schemaRow("TextTableData", {{"id", N{text.id}}, {"text", S(text.text)}}));
    }
}

void addCharaViewerItems(TblTool::Table& items) {
    for (const DemoViewerItem& item : kDemoViewerItems) {
        items.rows.push_back(TblTool::schemaRow("item", {{"id", N{item.id}},
                                                         {"ownerId", N{0xFFFF}},
                                                         {"stackMax", N{1}},
                                                         {"category", N{item.category}},
                                                         {"element", N{item.element}},
                                                         // The element bits the equipment rules read.
                                                         {"area", N{item.element}},
                                                         {"icon", N{kDemoItemIcon}},
                                                         {"name", S(item.name)},
                                                         {"help", S("Something to wear in the viewer.")}}));
    }
}

void addCharaViewerButtonRows(TblTool::Table& guide) {
    for (std::size_t n = 0; n < std::size(kHelpLines); ++n) {
        // The same sum as in charaViewerHelpPicture. The third line gives 120 + 2 * 76 = 272, and
        // its plate is drawn from 264, eight pixels above and to the left of the icon's place.
        const N y = kHelpLineTop + static_cast<N>(n) * kHelpLinePitch;
        guide.rows.push_back(TblTool::schemaRow("ButtonIcon", {{"group", S("I_CHARAVIEWER_HELP")},
                                                               {"action", N{kHelpLines[n].input}},
                                                               {"x", N{kHelpIconX}},
                                                               {"y", y},
                                                               {"condition", N{0}}}));
    }
}

// In these scripts an "if" goes on to the next line when its condition holds and jumps to the
// label when it does not. On the first visit the items flag is down, so control jumps to the give
// part, raises the flag, hands out the items and falls through into the run part. On later visits
// the flag is up and the plain jump skips the giving.
std::string charaViewerSignSource() {
    // The items once (the first visit), then the viewer.
    std::string source = std::string(kDemoViewerSign) + ":\n  if [ flag:" + std::to_string(kDemoViewerItemsFlag) +
                         " ] @LP_viewer_give\n  jump @LP_viewer_run\nLP_viewer_give:\n  set_flag " +
                         std::to_string(kDemoViewerItemsFlag) + "\n";
    for (const DemoViewerItem& item : kDemoViewerItems) {
        source += "  item 0 " + std::to_string(item.id) + " 1\n";
    }
    // The running flag goes up before the jump, because the run may end in a map change and the
    // next map's "Init" looks at this flag.
    source += "LP_viewer_run:\n  set_flag " + std::to_string(kDemoViewerFlag) + "\n  jump @" + kDemoViewerRun + "\n";
    return source;
}

std::string charaViewerRunSource() {
    // A finish that asks for a map leaves the flag raised: the map's "Init"
    // comes back here.
    const std::string run = kDemoViewerRun;
    // The three commands start the viewer, wait for it and finish it, in that order. When the last
    // one holds, the viewer was simply left and the flag is lowered; otherwise control goes to the
    // "_away" label, which returns with the flag still up.
    return run + ":\n  chara_viewer 0\n  chara_viewer 1\n  if [ cmd{ chara_viewer 2 } ] @" + run +
           "_away\n  reset_flag " + std::to_string(kDemoViewerFlag) + "\n  return\n" + run + "_away:\n  return\n";
}

std::string charaViewerInitLines() {
    // With the flag down control jumps past the "execute" line, so a usual map start does nothing
    // here. The text ends on a bare label without a return, so the script it is put into has to
    // carry on from there.
    return "  if [ flag:" + std::to_string(kDemoViewerFlag) + " ] @Init_no_viewer\n  execute 0xFFFF 0 \"" +
           kDemoViewerRun + "\" 11 ( )\nInit_no_viewer:\n";
}

std::string charaViewerTutorialDeclaration() { return ".function \"TU_CharaViewer\" @TU_CharaViewer\n"; }

std::string charaViewerTutorialSource() {
    return "TU_CharaViewer:\n  msg_show 0xFFFF \"Turn the camera with the mouse or the right stick. T shows every "
           "button.\"\n  message_wait\n  msg_close 0\n  return\n";
}

Picture charaViewerPicture() {
    Picture picture(1024, 1024);
    picture.fill(0x00000000u);
    // The panel behind the nine rows, a band for each row's place.
    viewerPanel(picture, 0, 0, 560, 809, 0xD0182238u, 0xFF6A86B8u);
    // The gaps are uneven, from 66 to 90 rows, so the places are listed and not computed. The last
    // band ends at 709 + 60 = 769, inside the panel's 809.
    constexpr std::uint32_t kRowTops[] = {64, 153, 242, 308, 375, 465, 547, 628, 709};
    for (const std::uint32_t top : kRowTops) {
        viewerPanel(picture, 24, top, 512, 60, 0x60304A78u, 0x90506A98u);
    }
    // The cursor bar.
    viewerPanel(picture, 0, 814, 480, 71, 0xB0E0A030u, 0xFFFFE090u);
    return picture;
}

Picture charaViewerHelpPicture() {
    Picture picture(2048, 1024);
    picture.fill(0x00000000u);
    viewerPanel(picture, 0, 0, kHelpWidth, kHelpHeight, 0xE0101828u, 0xFF8FA0D8u);
    LetterStyle title;
    title.size = 48;
    (void)drawLetters(picture, {0, 24, kHelpWidth, 96}, "The character viewer", title);
    LetterStyle line;
    line.size = 36;
    line.align = LetterAlign::kLeft;
    for (std::size_t n = 0; n < std::size(kHelpLines); ++n) {
        // Must stay equal to the y of addCharaViewerButtonRows, or the icons drawn over the
        // picture would miss their plates.
        const std::int32_t top = kHelpLineTop + static_cast<std::int32_t>(n) * kHelpLinePitch;
        viewerPanel(picture, static_cast<std::uint32_t>(kHelpIconX - 8), static_cast<std::uint32_t>(top - 8), 80, 64,
                 0x80304A78u, 0xFF506A98u);
        (void)drawLetters(picture, {kHelpTextX, top, kHelpWidth - 40, top + 52}, kHelpLines[n].text, line);
    }
    return picture;
}

// Appends to files as it goes and stops at the first failure, so after a false return the list may
// hold part of the set.
bool buildDemoCharaViewer(std::vector<DemoFile>& files, std::string* problem) {
    // Has to come first: it adds her ani script file, which the loop further down looks up by path
    // and overwrites.
    if (!buildDemoCharacter(kViewerGuide, files, problem)) {
        return false;
    }
    // The costume is a figure of her build in other colours: its model and
    // settings; her ani script and motions stay.
    std::vector<std::string> problems;
    const FigureRig rig = demoFigureRig(kViewerCostume);
    std::uint32_t palette[kFigureColourCount];
    lookPalette(kViewerCostume.look, palette);
    Bytes figure = figureModelPackage(kViewerCostume.model, rig, palette, &problems);
    // An empty package and a reported problem both count as failure. The problems list is
    // therefore still empty whenever a later step begins, and one list serves the figure and the
    // props.
    if (figure.empty() || !problems.empty()) {
        return ZizuzTools::fail(problem, std::string("the figure ") + kViewerCostume.model);
    }
    files.push_back({std::string(kDemoAssetFolder) + kViewerCostume.model + ".pkg", std::move(figure)});
    const std::string settings = figureSettings(rig);
    files.push_back({figureSettingsPath(kViewerCostume.model), Bytes(settings.begin(), settings.end())});
    // Her ani script with its attachment update in place of the plain one.
    const std::string aniPath = std::string(kDemoAniScriptFolder) + kViewerGuide.model + ".dat";
    // Assembles into the bytes of the file already listed, so the path stays in the list once and
    // no second copy is added.
    for (DemoFile& file : files) {
        if (file.path == aniPath && !ScriptTool::assemble(charaViewerAniScriptSource(), file.bytes, problem)) {
            return false;
        }
    }
    // The props: a green cap with a red band and a white feather, a crown
    // of pink blossoms with yellow hearts, a brown satchel.
    const std::pair<FigureRig, std::array<std::uint32_t, 3>> props[] = {
        {capRig(), {kDemoViewerCapColour, 0xFFC83232u, 0xFFF4F4F0u}},
        {crownRig(), {0xFFF08AB8u, 0xFFF8D848u, 0xFFF08AB8u}},
        {bagRig(), {0xFF7A4A24u, 0xFF4A2A14u, 0xFF7A4A24u}}};
    // The props pair up with kDemoViewerProps by position: cap, crown, satchel. A new prop has to
    // be put at the same place in both lists, or a model name would get another prop's shape.
    for (std::size_t n = 0; n < std::size(props); ++n) {
        propPalette(props[n].second[0], props[n].second[1], props[n].second[2], palette);
        Bytes prop = figureModelPackage(kDemoViewerProps[n].model, props[n].first, palette, &problems);
        if (prop.empty() || !problems.empty()) {
            return ZizuzTools::fail(problem, std::string("the prop ") + kDemoViewerProps[n].model);
        }
        // A prop gets a package only; the settings file written for the costume has no counterpart
        // here.
        files.push_back({std::string(kDemoAssetFolder) + kDemoViewerProps[n].model + ".pkg", std::move(prop)});
    }
    return addPicturePackage("I_CHARAVIEWER", charaViewerPicture(), files, problem) &&
           addPicturePackage("I_CHARAVIEWER_HELP", charaViewerHelpPicture(), files, problem);
}

}  // namespace DemoTool
