// The card game's deck menu: the field map creates it with its other menus,
// steps and draws it while it is open and deletes it with its scene; the
// help and note menus, the card game's title and the scripts open it in a
// mode. Its screens (the edit screen with the collection strip, filter and
// sub-menu, the select screen, automatic building, the widgets and their
// drawing) come with the card game, which sits above the field: its
// library installs them at start-up (setMg08SelectMenuScreens). Without
// them an opened menu has nothing to show and closes at its next update.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "framework/core/lerped_value.h"
#include "game/camp/field_menus.h"

class Mg08DataTable;
class Mg08Script;
struct TextureEntry;
class UIItem;
class UIItem_Frame;
class UIItem_List;
class UIItem_Mg08_Deck;
class UIItem_Mg08_DeckInfo;
class UIItem_Mg08_Hand;
class UIItem_Sprite;
class UIItem_WaveSprite;
struct Mg08CardData;

namespace Zizuz::PRendering {
class PTexture2D;
}

class Mg08SelectMenu;

// What the card game's library gives the menu: the whole of each entry
// point once the field has decided to call it.
struct Mg08SelectMenuScreens {
    void (*open)(Mg08SelectMenu& menu) = nullptr;
    void (*close)(Mg08SelectMenu& menu) = nullptr;
    void (*update)(Mg08SelectMenu& menu, float dt) = nullptr;
    void (*draw)(Mg08SelectMenu& menu) = nullptr;
};
// Kept by pointer; null takes them away.
void setMg08SelectMenuScreens(const Mg08SelectMenuScreens* screens);

// Mg08MenuMode.
enum class Mg08MenuMode : std::uint32_t { Edit = 0, Select = 1 };
// Mg08MenuArea: where the edit screen's cursor stands.
enum class Mg08MenuArea : std::int32_t { CardList = 0, DeckGrid = 1, LeaderSlot = 2, SubMenu = 3 };

class Mg08SelectMenu : public FieldMenuBase {
public:
    static constexpr std::uint32_t kEdit = static_cast<std::uint32_t>(Mg08MenuMode::Edit);
    static constexpr std::uint32_t kSelect = static_cast<std::uint32_t>(Mg08MenuMode::Select);
    static constexpr std::uint32_t kDecks = 3;
    static constexpr std::uint32_t kSlots = 20;
    static constexpr std::uint32_t kFilterTabs = 7;
    static constexpr std::uint32_t kVisibleCards = 5;
    // The card ids the menu knows, and those that count towards ownedTotal.
    static constexpr std::uint32_t kKnownCards = 48;
    static constexpr std::uint32_t kCountedCards = 38;
    // Copies of a card in the party's items: this plus the card id.
    static constexpr std::uint16_t kCardItemBase = 3400;
    // Scenario work values: the outcome (-1 open or cancelled, 1 a deck
    // confirmed) and the variant read at opening.
    static constexpr std::uint32_t kOutcomeWork = 32;
    static constexpr std::uint32_t kVariantWork = 34;

    Mg08SelectMenu();
    ~Mg08SelectMenu() override;

    // Opens in the mode set just before. A menu already open refuses with
    // a line (it would build its widgets a second time).
    void open();
    // The player leaves; a menu that is not open does nothing.
    int close() override;
    // The field's scene exit: closes an open menu; 0.
    int forceClose() {
        (void)close();
        return 0;
    }
    void update(float dt) override;
    void draw();

    // ---- Deck storage (defined with the screens) ----
    void saveDeck(std::uint8_t deck, std::uint8_t slot, std::uint8_t card);
    void resetDeck(std::uint8_t deck, std::uint8_t slot);
    bool setDeckSlot(std::uint8_t deck, std::uint8_t slot, std::uint8_t card);
    void sortDeck(std::uint8_t deck);
    std::uint16_t countInDeck(std::uint8_t card) const;
    std::int32_t countRemaining(std::uint8_t card) const;
    std::int32_t checkAddCard() const;
    // The deck's card in a slot and its leader, from the save block (99
    // without one).
    std::uint8_t deckSlot(std::uint8_t deck, std::uint8_t slot) const;
    std::uint8_t deckLeader(std::uint8_t deck) const;
    void setDeckLeader(std::uint8_t deck, std::uint8_t card);
    // Party copies of card id (item 3400 + id).
    static std::int32_t ownedCopies(std::uint8_t card);
    // Sum over ids 0-37 of min(owned, 3).
    static std::uint32_t countOwnedTotal();
    // The display-order key of a card id.
    static std::int32_t displayKey(std::uint8_t card);

    // ---- The screens (defined with the screens) ----
    void createWidgets();
    void releaseWidgets();
    void releaseCardWidgets();
    void buildEditScreen();
    void updateEditScreen();
    void updateSubMenu();
    void selectFilter(std::int32_t tab, std::int32_t stepBy);
    void layoutCardList();
    void showCardDetail(std::int32_t source, std::int32_t index, bool noCard, bool infoHeld);
    void refreshLeader();
    void leaveEditScreen();
    void buildSelectScreen();
    void updateSelectScreen();
    void leaveSelectScreen();
    void resetScreen();
    void buildDeck(std::int32_t choice);
    void pickCards(std::int32_t element, std::int32_t firstTarget, std::int32_t total);
    void drawSlotFrames();
    void drawDeckTabs();
    void drawFilterTabs();
    void drawScrollBar(std::int32_t top, std::int32_t last, float x, float y);
    void drawDeckCount();
    void drawButtonHints();
    // The card record of an id from the menu's table (null without one).
    const Mg08CardData* findCard(std::int32_t id) const;
    // The widgets the grouped update and draw walk.
    void addGroupedItem(UIItem* item);

    // ---- The object's fields ----
    Zizuz::PArray<UIItem*> items;
    std::int32_t savedModeWord = 0;
    Zizuz::PRendering::PTexture2D* cardTexture = nullptr;
    Zizuz::PRendering::PTexture2D* gameTexture = nullptr;
    TextureEntry* cardTextureHandle = nullptr;
    TextureEntry* gameTextureHandle = nullptr;
    UIItem* root = nullptr;
    UIItem* editPage = nullptr;
    UIItem* cardListAnchor = nullptr;
    UIItem* deckGridAnchor = nullptr;
    UIItem* detailAnchor = nullptr;
    UIItem* leaderAnchor = nullptr;
    UIItem* selectPage = nullptr;
    UIItem* selectDeckAnchor = nullptr;
    UIItem* selectLeaderAnchor = nullptr;
    UIItem_List* subMenu = nullptr;
    UIItem_Sprite* cursor = nullptr;
    UIItem_WaveSprite* cursorGlow = nullptr;
    UIItem_Sprite* background = nullptr;
    UIItem_Sprite* editTitle = nullptr;
    UIItem_Sprite* leaderLabel = nullptr;
    UIItem_Sprite* selectHeader = nullptr;
    UIItem_Frame* cardListFrame = nullptr;
    UIItem_Frame* deckFrame = nullptr;
    UIItem_Frame* leaderFrame = nullptr;
    UIItem_Sprite* selectOrnaments[2] = {};
    UIItem_Sprite* editEmblem = nullptr;
    UIItem_Sprite* selectExtra = nullptr;
    Zizuz::PArray<UIItem_Sprite*> confirmButton;
    Zizuz::PArray<UIItem_Mg08_Hand*> cardItems;
    Zizuz::PArray<UIItem_Mg08_Deck*> slotItems;
    Zizuz::PArray<UIItem_Mg08_Hand*> visibleCards;
    UIItem_Mg08_DeckInfo* detailPanel = nullptr;
    UIItem_Mg08_DeckInfo* leaderPanel = nullptr;
    Mg08DataTable* table = nullptr;
    Zizuz::PArray<const Mg08CardData*> unitPool;
    Zizuz::PArray<const Mg08CardData*> spellPool;
    Mg08Script* script = nullptr;
    std::uint32_t mode = kEdit;
    std::int32_t area = 0;
    std::int32_t savedArea = 0;
    std::int32_t subMenuState = 0;
    std::int32_t editState = 0;
    std::int32_t selectState = 0;
    std::int32_t filter = 0;
    std::int32_t shownDeck = 0;
    // The seven filter tabs' raise (0 to 1), then three spare eased values.
    LerpedValue<float> filterMarks[10];
    std::uint32_t placeCounter = 0;
    std::int32_t listCursor = 0;
    std::int32_t listScroll = 0;
    std::int32_t listIndex = 0;
    std::int32_t deckColumn = 0;
    std::int32_t deckRow = 0;
    // The filter index of the strip's last passing card (-1 none).
    std::int32_t lastListIndex = -1;
    std::uint8_t rebuildVisible = 0;
    std::uint8_t candidateCard = 99;
    std::uint8_t deckIndex = 0;
    std::int16_t workDeck[kSlots] = {};
    std::uint8_t returnToSelect = 0;
    std::uint8_t uiActive = 1;
    std::uint8_t selectReady = 0;
    std::uint8_t leaderCard = 99;
    // Decks 0-2 as the edit screen found them (for revert).
    std::uint8_t deckBackup[kDecks][kSlots];
    std::uint8_t noVisibleCard = 0;
    std::uint32_t ownedTotal = 0;
    std::uint32_t deckCapacity = 0;
    std::uint16_t filledSlots = 0;
    std::uint8_t presetSlot = 0;
    std::uint8_t presetId = 0;
    std::uint32_t selectVariant = 0;

    // The screens' open and close steps mark the menu.
    void markOpen() { m_open = true; }
    void markClosed() { m_open = false; }
    Mg08MenuArea menuArea() const { return static_cast<Mg08MenuArea>(area); }
    // The save block's current deck at or beyond 3 reads deck 0.
    static std::uint8_t readCurrentDeck();
    static void writeCurrentDeck(std::uint8_t deck);
};
