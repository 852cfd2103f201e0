// What the deck menu's screens share: the application and field they run
// on, the inputs they read, the sounds they play, the menu's own texts, and
// the widget helpers.
#pragma once

#include <cstdint>

#include "game/minigames/mg08_select_menu.h"

class FieldMap;
class KX3App;

namespace Mg08Deck {

// Pad actions (FGameApplication::isPadAction) and their modes.
constexpr std::uint32_t kInfo = 0;
constexpr std::uint32_t kCloseA = 1;
constexpr std::uint32_t kCloseB = 2;
constexpr std::uint32_t kToEdit = 3;
constexpr std::uint32_t kFilterLeft = 4;
constexpr std::uint32_t kFilterRight = 5;
constexpr std::uint32_t kDeckLeft = 6;
constexpr std::uint32_t kDeckRight = 7;
constexpr std::uint32_t kMenuPad = 9;
constexpr std::uint32_t kUp = 12;
constexpr std::uint32_t kRight = 13;
constexpr std::uint32_t kDown = 14;
constexpr std::uint32_t kLeft = 15;
constexpr std::uint32_t kHeld = 0;
constexpr std::uint32_t kPressed = 1;
constexpr std::uint32_t kRepeat = 2;
// Game actions (KX3App::checkAction), pressed.
constexpr std::int32_t kConfirm = 1000;
constexpr std::int32_t kCancel = 1001;

constexpr std::int32_t kSeDecide = 35002;
constexpr std::int32_t kSeCancel = 35003;
constexpr std::int32_t kSeRefused = 35004;
constexpr std::int32_t kSeCursor = 35005;
constexpr std::int32_t kSeSwitch = 35006;
constexpr std::int32_t kSeArea = 35009;

constexpr std::uint8_t kBlank = 99;

KX3App* app();
FieldMap* field();
bool pad(std::uint32_t action, std::uint32_t mode);
bool gameAction(std::int32_t action);
void playSe(std::int32_t id);
bool messageOpen();
bool flag(std::uint16_t n);
void setFlag(std::uint16_t n);
// The menu table's text, "" without one.
const char* text(const Mg08SelectMenu& menu, std::int32_t id);
// Asks with the application's two-entry choice menu.
void ask(const Mg08SelectMenu& menu, std::int32_t id, bool quietYes);
// -1 while the question waits; 1 the first entry; else the other branch.
std::int32_t choice();
void closeDialog();
void showMessage(const Mg08SelectMenu& menu, std::int32_t id);

// Widget helpers; nothing for null.
void fade(UIItem* item, float alpha, float duration, std::int32_t curve);
void moveItem(UIItem* item, float x, float y);
void updateItem(UIItem* item, float dt);
void renderItem(UIItem* item);
// Steps of the next and previous deck.
inline std::uint8_t nextDeck(std::uint8_t deck) { return static_cast<std::uint8_t>((deck + 1) % 3); }
inline std::uint8_t previousDeck(std::uint8_t deck) { return static_cast<std::uint8_t>((deck + 2) % 3); }
// The deck shown switches: the index, the tabs and the save block together.
void switchDeck(Mg08SelectMenu& menu, std::uint8_t deck);
// The slot widgets of the deck shown under the page at its grid; counts
// filledSlots.
void placeSlots(Mg08SelectMenu& menu, UIItem* page);
// The slot widgets of the deck shown, made under the anchor (owned cards
// checked, the slots of cards no longer owned emptied).
void makeSlots(Mg08SelectMenu& menu, UIItem* anchor);

// The whole menu's draw (the widgets, quads and texts of its screen).
void drawDeckMenuScreen(Mg08SelectMenu& menu);

}  // namespace Mg08Deck
