// What the camp menu's files share: the system sheets the widget tree is
// cut from, the application and field the menu is on, its sounds and the
// confirm and cancel presses with the busy rule.
#pragma once

#include <cstdint>

class CampMenu;
class CampMenuCharImage;
class CharWork;
class FieldMap;
class KX3App;
class ScriptScnThread;
class UIItem_Sprite;
class UIItem_SpriteCharaImage;
namespace Zizuz::PRendering {
class PTexture2D;
}

namespace CampMenuUi {

// Slots of the application's system images.
constexpr std::uint32_t kWhite = 0;
constexpr std::uint32_t kWindow1 = 3;
constexpr std::uint32_t kWindow2 = 4;
constexpr std::uint32_t kWindow4 = 6;
constexpr std::uint32_t kWindow5 = 7;
constexpr std::uint32_t kWindow6 = 8;
constexpr std::uint32_t kWindow7 = 9;
constexpr std::uint32_t kTxLine = 11;
constexpr std::uint32_t kShadow = 20;
constexpr std::uint32_t kBlack = 25;
constexpr std::uint32_t kLinkMenu = 28;
constexpr std::int32_t kCounterIcon = 475;
// The counters' digit cells on "I_WINDOW4": glyph g at (24g, 840), 24 x 32.
constexpr float kCounterDigitRow = 840.0f;

struct Sheets {
    Zizuz::PRendering::PTexture2D* a = nullptr;
    Zizuz::PRendering::PTexture2D* b = nullptr;
    Zizuz::PRendering::PTexture2D* d = nullptr;
    Zizuz::PRendering::PTexture2D* e = nullptr;
    Zizuz::PRendering::PTexture2D* f = nullptr;
    Zizuz::PRendering::PTexture2D* g = nullptr;
    Zizuz::PRendering::PTexture2D* white = nullptr;
    Zizuz::PRendering::PTexture2D* dim = nullptr;
    Zizuz::PRendering::PTexture2D* link = nullptr;
    Zizuz::PRendering::PTexture2D* icons = nullptr;
    Zizuz::PRendering::PTexture2D* backdrop = nullptr;
    float iconCell[4] = {};
};
Sheets sheets();
float textureWidth(const Zizuz::PRendering::PTexture2D* texture);
float textureHeight(const Zizuz::PRendering::PTexture2D* texture);
void buildPanels(CampMenu& menu, const Sheets& sheets);
void registerWidgets(CampMenu& menu);
CampMenuCharImage* makeCharImage();
// The stand image's strip: the area of its 2048-texel picture that is width
// texels wide about the middle, from row 96 down, drawn where that area lies
// on the whole picture (as the portraits draw it): 752 for a row of more
// than five, 680 otherwise.
constexpr std::uint32_t kNarrowStrip = 680;
constexpr std::uint32_t kWideStrip = 752;
void showStandStrip(UIItem_SpriteCharaImage* image, std::uint32_t width);
// The page-title band shows cell k: its texture moved down by 48 k texels
// from the first cell's place (its quad stays as made).
void showTitleCell(UIItem_Sprite* band, std::int32_t cell);

}  // namespace CampMenuUi

namespace CampMenuFlow {

constexpr std::uint16_t kSeOpen = 35000;
constexpr std::uint16_t kSeDecide = 35002;
constexpr std::uint16_t kSeCancel = 35003;
constexpr std::uint16_t kSeRefused = 35004;
constexpr std::uint16_t kSeCursor = 35005;
// A list's tab changed.
constexpr std::uint16_t kSeListTab = 35014;
// The item lists' tutorial: its scenario flag and its system3 function.
constexpr std::uint16_t kListTutorialFlag = 768;
constexpr const char* kListTutorialFunction = "TU_Camp_Item_showall";
constexpr std::uint32_t kPadConfirm = 3;
constexpr std::uint32_t kPadUp = 12;
constexpr std::uint32_t kPadRight = 13;
constexpr std::uint32_t kPadDown = 14;
constexpr std::uint32_t kPadLeft = 15;
// The member row's picture scales: fewer than 8 members, then 8 or more.
constexpr float kSmallScale = 0.64285713f;
constexpr float kLargeScale = 0.53571427f;
// The open flag bit of main-menu entry k (entry k leads to page k + 1).
constexpr std::uint32_t kEntryBits[8] = {0x1, 0x2, 0x4, 0x8, 0x20, 0x10, 0x100, 0x80};
// Menu-character flags the row reads.
constexpr std::uint32_t kFixedFlag = 0x10;
constexpr std::uint32_t kHiddenFlag = 0x1000000;
constexpr std::uint32_t kNoLeadFlag = 0x80000000u;

KX3App* app();
FieldMap* field();
// Whether the current map is one of Infinity mode's ("d800...").
bool onInfinityMap();
// The field's followers in one-person play: the (at most three) others of
// the alternative party who stand on the field, in party order; the count
// written.
constexpr std::uint32_t kFollowers = 3;
std::uint32_t fieldFollowers(CharWork* out[kFollowers]);
void playSe(std::uint16_t id);
// The text in the message window that waits for a button (nothing for an
// empty one).
void showText(const char* text);
// Whether a swap of the two (-1: none) would leave no counted member with
// HP: every member for a plain swap, for one that crosses the fixed
// members the two when fixed and the others when not.
bool isSwapBlocked(std::int32_t first, std::int32_t second);
// Whether the current map is of Infinity mode's area ('i' maps, "d8" maps
// but the entrance "d800", "be0000").
bool isInfinityAreaMap();
// The thread starts the function of the field's system3 script; false
// without a field or the function.
bool startSystem3(ScriptScnThread* thread, const char* name);
// The engine buttons a busy menu ignores: 0-3, 6-10, 24 and 25.
bool isMaskedButton(std::int32_t button);
// The press of the button of game action 1000 (confirm) or 1001 (cancel);
// while busy a masked button is left unconsumed.
bool confirmPressed(bool busy);
bool cancelPressed(bool busy);
bool padPressed(std::uint32_t action);
bool padRepeated(std::uint32_t action);
// A text of the text table as a format, empty (with a level-1 line) when
// missing; the arguments are the names the format takes.
void formatText(char* out, std::uint32_t size, std::int32_t id, const char* name);
// The character table's row values of a member (0 without a row): the
// row's vertical offset and its order value.
float rowOffset(std::uint16_t id, bool large);
float rowOrder(std::uint16_t id);
// The character's shown name.
const char* displayName(std::uint16_t id);
// How the tactics board's cursor moves this frame: with the left stick
// tilted past 0.1 by the stick (board axes, y down), else by the held
// directions (board direction 0 right, 1 up, 2 left, 3 down, 4-7 the
// diagonals up-right, up-left, down-left, down-right; -1 none).
struct BoardCursorStep {
    bool analog = false;
    float x = 0.0f;
    float y = 0.0f;
    std::int32_t direction = -1;
};
BoardCursorStep boardCursorStep(float stickX, float stickY, bool up, bool down, bool left, bool right);

}  // namespace CampMenuFlow
