// The field's menus as the field map creates, sets up, steps and deletes
// them: each knows whether it is open and counts its steps. Their screens
// come with the camp menus and the field menu screens.
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/camp/camp_char_stage.h"
#include "game/camp/camp_menu_base.h"
#include "game/camp/field_menu_base.h"

class CharWork;
class FieldMap;
class FieldMenuHost;

class CampMenu;
class CampMenuCharImage;
class CampMenuExpDropItemMgr;
class ScriptScnThread;
class UIItem;
class UIItem_CampButton;
class UIItem_CampCharImage;
class UIItem_CharStatus;
class UIItem_Effect;
class UIItem_Line;
class UIItem_Num;
class UIItem_OptionMgr;
class UIItem_Sprite;
class UIItem_SpriteCharaImage;
class UIItem_SupportList;
class UIItem_Text;
namespace Zizuz::PRendering {
class PTexture2D;
}

// The camp menu's behaviour, which the camp menu's library (game/camp/menu)
// installs at start-up: without it the field's camp menu is a plain one that
// opens, stays open until asked to close and draws nothing.
class CampMenuPages {
public:
    virtual ~CampMenuPages() = default;
    virtual int create(CampMenu& menu) = 0;
    virtual void open(CampMenu& menu, std::int32_t kind, std::uint32_t flags) = 0;
    virtual void update(CampMenu& menu, float dt) = 0;
    virtual void render(CampMenu& menu) = 0;
    virtual void render3D(CampMenu& menu) = 0;
    virtual int releaseResources(CampMenu& menu) = 0;
};

// The party's camp menu: one per field map, made with the scene (setup is
// its create), closed (page -1) until the field or a script opens it, and
// released at the scene's exit (the field's close is its releaseResources).
class CampMenu : public CampMenuBase {
public:
    // Pages.
    static constexpr std::int32_t kClosed = -1;
    static constexpr std::int32_t kMainPage = 0;
    static constexpr std::int32_t kEquipPage = 1;
    static constexpr std::int32_t kLumicorePage = 2;
    static constexpr std::int32_t kItemPage = 3;
    static constexpr std::int32_t kCraftsPage = 4;
    static constexpr std::int32_t kTacticsPage = 5;
    static constexpr std::int32_t kLinkPage = 6;
    static constexpr std::int32_t kCostumePage = 7;
    static constexpr std::int32_t kSystemPage = 8;
    static constexpr std::int32_t kOptionsPage = 11;
    static constexpr std::int32_t kHelpBookPage0 = 12;
    static constexpr std::int32_t kHelpBookPage1 = 13;
    static constexpr std::int32_t kMainEntries = 8;
    static constexpr std::int32_t kSystemEntries = 7;
    static constexpr std::uint32_t kPanelCount = 133;
    static constexpr std::uint32_t kRowPanels = 55;
    static constexpr std::uint32_t kBattleFaces = 55;
    // Open flags.
    static constexpr std::int32_t kSaveDisabled = 0x80;
    static constexpr std::uint32_t kRestricted = 0x40;
    static constexpr std::uint32_t kFromItemShortcut = 0x1000;
    static constexpr std::uint32_t kFromLumicoreShortcut = 0x2000;
    static constexpr std::uint32_t kNoCapture = 0x8000;
    static constexpr std::uint32_t kFromPartySelect = 0x10000;
    static constexpr std::uint32_t kPartySelectLumicore = 0x20000;
    static constexpr std::uint32_t kPartySelectEquip = 0x40000;
    static constexpr std::int32_t kAskBeforeQuit = 0x10000000;
    static constexpr std::uint32_t kFromScript = 0x20000000;

    CampMenu();
    ~CampMenu() override;
    // Null takes the behaviour away.
    static void setPages(CampMenuPages* pages);
    // Draws a face layout (chr_face.h) of the character at (x, y), or centred
    // on it, with the colours and the quad's draw flags; nothing without a
    // face texture, and id -1 is logged.
    static void renderChrFace(std::int16_t id, float x, float y, const float* colour, const float* addColour,
                              std::uint32_t layout, float scaleX, float scaleY, bool centred, std::uint32_t flags);

    // The field's hooks.
    using FieldMenuBase::open;
    int setup() override;
    int close() override;
    void update(float dt) override;
    void open(std::int32_t kind, std::int32_t flags);
    void render();
    void render3D();

    // What the camp menu's library defines.
    int create();
    void buildUI();
    void openMenu(std::int32_t kind, std::uint32_t flags);
    // The open menu closes and gives the field back.
    void closeMenu();
    int releaseResources();
    void updateFrame(float dt);
    void renderFrame();
    void renderFrame3D();
    void updatePulse(float dt);
    void setCursorTarget(UIItem* target);
    // The page handlers.
    bool updateMainPage(float dt);
    bool updateSystemPage(float dt);
    void updateSystemEntryColours();
    void updateOptionsPage(float dt);
    bool updateItemPage(float dt);
    // The use and discard rows of m_selectedItem at the list's cursor; false,
    // and nothing opens, when neither is available.
    bool openItemCommands();
    // The command list slides away: to state 2 (one frame) or 0.
    void closeItemCommands(bool toClosing, bool instant);
    // The target list slides away, back to the command list.
    void hideTargetList(bool instant);
    // The chosen command on m_selectedItem.
    void useOrDiscardItem(bool discard);
    // m_selectedItem on the member (or the party): its texts queued, one
    // used up unless it had no effect.
    void useItemOnTarget(std::uint16_t target);
    // The pack tab: a confirm on pack number runs the checks and asks; the
    // answer's step gives the items once (receivePack: the notice category
    // of the first new kind of item, -128 none); one notice after.
    void confirmPack(std::int32_t number);
    std::int32_t receivePack(std::int32_t number);
    void updatePackQuestion();
    void showPackNotice();
    bool updateCraftsPage(float dt);
    // The crafts page's two columns: the character shown before slides
    // away, the new one comes in (nothing for the one shown).
    void showCraftsCharacter(std::int16_t id);
    void fillCraftsColumns(std::int16_t before, std::int16_t id);
    // A column's three lists (0 left, 1 right): special crafts, crafts and
    // brave orders.
    void fillCraftLists(std::uint32_t column, std::int16_t id);
    void slideCraftsColumns(bool next);
    // The crafts page's entry for the selected character.
    void prepareCraftsPage();
    // The item page's list for its current tab, unless that tab's rows are
    // shown already and no rebuild is forced (a forced one on tabs 2-5 drops
    // the cached inventory first). keepPosition restores the top row and
    // cursor; unless noFocus the stage cursor goes to the list.
    void buildItemList(bool forceRebuild, bool keepPosition, bool noFocus);
    // The link status page: the leaving column takes the character shown
    // before (keeping the ability cursor below its link level), the current
    // one the new character; the columns slide.
    void showLinkCharacter(std::int16_t id);
    void slideLinkColumns(bool backward);
    void prepareLinkPage();
    // The tactics page's entry: the members spread on the board, the
    // ability panels empty, links only between front members.
    void prepareTacticsPage();
    bool updateTacticsPage(float dt);
    bool updateLinkStatusPage(float dt);
    // Changes the page: the old page leaves, the new one enters.
    void setPage(std::int32_t page);
    void enterPage(std::int32_t page, bool argument);
    void showPageBar();
    void hidePageBar(bool mainPage);
    void dropImageTextures();
    void showPanelRoot();
    void layoutMainMenu(float time);
    void placeMainIcons();
    void placeNamePlates();
    void setNameMode(bool on);
    void setLeader(std::int16_t id);
    void renderGroupFrames();
    // The leave sequence after a load or the return to the title, once the
    // screen has faded out: false when the menu closes.
    bool updateLeaveSequence();
    // The member row.
    void buildMemberList(Zizuz::PArray<std::uint16_t>& out, std::uint32_t flags);
    void rebuildMemberLists();
    void commitPartyLists();
    void layoutMemberRow(bool dimExtra, float time, std::int32_t scroll, bool skipHeaders);
    void markMember(std::int32_t mode, std::int32_t member, bool release);
    void dimOtherTeams(bool on);
    bool updateMemberSwap();
    void addSupportMember(std::uint16_t id);
    void removeSupportMember(std::uint16_t id);
    // 0 a front member that may lead, 1 one that may not be moved, 2 not a
    // front member, 3 the leader already.
    std::int32_t getMemberMoveState(std::uint16_t id) const;
    // After the page's step: the list order's indicator on the pages with a
    // sortable list, and the help line and button guide of the page.
    void updateSortIndicator();
    void updateHelp();
    Zizuz::PRendering::PTexture2D* loadBattleFace(std::int16_t id);
    void unloadBattleFaces();

    // Mode and pages.
    std::uint32_t m_openFlags = 0;
    std::int32_t m_page = kClosed;
    std::int32_t m_lastSubPage = -1;
    std::int32_t m_pageState = -1;
    std::int32_t m_swapState = -1;
    std::uint8_t m_spareRequest = 0;
    std::uint8_t m_loadRequest = 0;
    std::uint8_t m_titleRequest = 0;
    std::int32_t m_mainCursor = 0;
    std::int32_t m_memberCursor = 0;
    std::int32_t m_memberScroll = 0;
    std::int32_t m_itemTab = -1;
    std::int32_t m_pageValues[3] = {};
    std::uint16_t m_selectedItem = 0;
    float m_pulseTime = 0.0f;
    float m_pulse = 0.0f;
    UIItem* m_cursorTarget = nullptr;
    CampMenuCharImage* m_charImage = nullptr;
    CampMenuExpDropItemMgr* m_expDropItemMgr = nullptr;

    // The character stage and the member swap.
    CampCharStage m_stage;
    std::int32_t m_swapHover = -1;
    std::int32_t m_swapFirst = -1;
    std::int32_t m_swapSecond = 0;
    float m_groupBarX[3] = {};
    struct BattleFace {
        std::int32_t package = 0;
        Zizuz::PRendering::PTexture2D* texture = nullptr;
        std::int16_t character = -1;
    };
    BattleFace m_battleFaces[kBattleFaces];
    std::int32_t m_linkRefresh = 0;
    float m_linkPos[4] = {};
    std::int32_t m_systemWork = -1;
    std::int16_t m_shownChar = -1;
    std::uint8_t m_uiBusy = 0;
    std::uint8_t m_stagePageActive = 0;
    std::uint8_t m_fadeCursorIn = 0;
    Zizuz::PArray<char*> m_itemTextLines;
    std::uint16_t m_itemTextLine = 0;
    std::int8_t m_dlcNoticeCategory = -128;
    float m_portraitSpacing = 0.0f;
    // The menu's own scene-script thread (made by create).
    ScriptScnThread* m_script = nullptr;
    // Set by the scripts' camp command 3: close checks every equipment slot.
    std::uint8_t m_scriptSwitch = 0;

    // Widgets (null until buildUI; deleted by releaseResources).
    UIItem* m_uiRoot = nullptr;
    UIItem* m_uiCharRoot = nullptr;
    UIItem* m_uiPanelRoot = nullptr;
    UIItem* m_uiCursor = nullptr;
    UIItem_Sprite* m_uiBack = nullptr;
    UIItem_Effect* m_uiEffect = nullptr;
    UIItem_Sprite* m_uiHeader = nullptr;
    UIItem_Sprite* m_uiFooter = nullptr;
    UIItem_Sprite* m_uiDecoration[2][3] = {};
    UIItem_Sprite* m_uiHelpBar = nullptr;
    UIItem_Text* m_uiHelp = nullptr;
    UIItem_Text* m_uiCaption = nullptr;
    UIItem_Line* m_uiTitleLine = nullptr;
    UIItem_Text* m_uiTitleText = nullptr;
    UIItem_Sprite* m_uiTitlePlate = nullptr;
    UIItem_Sprite* m_uiPageTitle = nullptr;
    UIItem_Sprite* m_uiVariantBase = nullptr;
    UIItem_Sprite* m_uiVariant[4] = {};
    UIItem_Line* m_uiCounterLine[3] = {};
    UIItem_Sprite* m_uiCounterIcon = nullptr;
    UIItem_Sprite* m_uiItemIcon = nullptr;
    UIItem_Sprite* m_uiSmallIcon = nullptr;
    UIItem_Num* m_uiCounter[3] = {};
    UIItem_Sprite* m_uiPageBar = nullptr;
    UIItem_Sprite* m_uiClockIcon = nullptr;
    UIItem_Num* m_uiPlayTime = nullptr;
    UIItem_CampCharImage* m_uiCharImageSW_A = nullptr;
    UIItem_CampCharImage* m_uiCharImageSelect = nullptr;
    UIItem_CharStatus* m_uiPortraitStatus[2] = {};
    UIItem* m_uiTabPanel[3] = {};
    UIItem_Sprite* m_uiTabSprite[3] = {};
    UIItem_Line* m_uiTabLine[3] = {};
    UIItem_SupportList* m_uiSupportList[2] = {};
    UIItem* m_uiStageRoot = nullptr;
    UIItem* m_uiPanels[kPanelCount] = {};
    UIItem* m_uiSystemEntries[kSystemEntries] = {};
    UIItem_OptionMgr* m_optionPanel = nullptr;

    // Arrays.
    Zizuz::PArray<UIItem_CampButton*> m_uiMainIcons;
    Zizuz::PArray<UIItem_CampButton*> m_uiMainButtons;
    Zizuz::PArray<UIItem_SpriteCharaImage*> m_uiCharImages;
    Zizuz::PArray<UIItem*> m_uiCharImageNames;
    Zizuz::PArray<Zizuz::PRendering::PTexture2D*> m_textures;
    Zizuz::PArray<UIItem*> m_charImageUsers;
    Zizuz::PArray<std::uint16_t> m_membersShown;
    Zizuz::PArray<std::uint16_t> m_membersFront;
    Zizuz::PArray<std::uint16_t> m_membersReserve;
    Zizuz::PArray<std::uint16_t> m_membersSpecial;
    // The chatter kinds 24-26 the pages recorded for after the close, and
    // the three lists of speakers for them; the field asks the kind and
    // empties the lists once the menu has closed.
    Zizuz::PArray<std::uint16_t> m_reactionMembers[3];
    std::int32_t m_reactionKind = 0;
    std::uint32_t m_panelOrder[kRowPanels] = {};
    std::uint32_t m_panelOfMember[kRowPanels] = {};
    float m_wheelX[kMainEntries] = {};
    float m_wheelY[kMainEntries] = {};
    float m_wheelAngle[kMainEntries] = {};
    float m_wheelBottom[2] = {};
    // The blink of the swap cursor: a clock eased from 0 to 1 and back.
    float m_swapBlink = 0.0f;
    // The characters registered on the stage (its draw list).
    Zizuz::PArray<CharWork*> m_figures;

    // Set between the open's beginMenu and the close's endMenu.
    bool m_fieldTaken = false;
    bool m_leaving = false;
};
// The help and note menus hand over to the card game's deck menu: a page
// of theirs asks for it, the field opens it in its edit mode once fade
// channel 2 is free (fading channel 2 in over 0.2 s) and the menu waits
// until it has closed.
struct DeckMenuHandOff {
    static constexpr std::uint8_t kNone = 0;
    static constexpr std::uint8_t kAsked = 1;
    static constexpr std::uint8_t kWaiting = 2;
    void request() { step = kAsked; }
    bool isBusy() const { return step != kNone; }
    std::uint8_t step = kNone;
};
// The field's pause menu. The pause screens install the real one through
// the maker at start-up; without it the field gets this plain one, which
// opens, stays open until asked to close and draws nothing.
class PauseMenu : public FieldMenuBase {
public:
    using Maker = PauseMenu* (*)();
    // Null takes the plain one back.
    static void setMaker(Maker maker);
    static PauseMenu* make();
    // False when the pause is refused.
    virtual bool open() {
        FieldMenuBase::open();
        return true;
    }
    // The field's 2D pass.
    virtual void render() {}
    // What the frames' record keeps of the open pause: its state (with the
    // options sub-screen's above bit 8) and the entry under the cursor.
    virtual std::uint32_t getRecordedState() const { return m_open ? 1u : 0u; }
    virtual std::uint32_t getRecordedCursor() const { return 0; }
};
// A menu that shows one of its pages, -1 while closed, and remembers
// whether the camp menu opened it (then the field state is the camp's).
// Closing, or an update that finds it closed, leaves the page at -1.
class PagedFieldMenu : public FieldMenuBase {
public:
    static constexpr std::int16_t kClosedPage = -1;

    void update(float dt) override {
        FieldMenuBase::update(dt);
        if (!m_open) {
            m_page = kClosedPage;
        }
    }
    int close() override {
        m_page = kClosedPage;
        return FieldMenuBase::close();
    }
    // The field's 2D pass.
    virtual void render() {}

    bool fromCamp = false;
    // The page shown, -1 closed.
    std::int16_t m_page = kClosedPage;
};
// The notebook: seven pages (story, quests, enemies, characters, recipes,
// fish, books) and, on page 10, the reader of the books scene scripts open.
// The note screens install the real one through the maker at start-up;
// without it the field gets this plain one, which opens on the page asked
// for (-1 the first), stays open until asked to close and draws nothing.
// It draws after the pause menu; the reader's page 10 leaves the field
// running.
class NoteMenu : public PagedFieldMenu {
public:
    static constexpr std::int16_t kReaderPage = 10;
    // The longest book script name the reader takes.
    static constexpr std::uint32_t kBookNameLength = 31;
    using Maker = NoteMenu* (*)();
    // Null takes the plain one back.
    static void setMaker(Maker maker);
    static NoteMenu* make();

    using FieldMenuBase::open;
    // Opened from the camp menu the field state is the camp's; page -1
    // opens the page shown last. False when nothing can be shown.
    virtual bool open(bool fromCampMenu, std::int16_t page) {
        fromCamp = fromCampMenu;
        m_page = page < 0 ? 0 : page;
        FieldMenuBase::open();
        return true;
    }
    // After open (true, 6): page 6 on the book of the held book item.
    virtual bool selectBook(std::uint16_t itemId) {
        (void)itemId;
        return false;
    }
    // What the frames' record keeps of the open notebook besides its page:
    // the focus state of the page shown and the recipe page's cooking.
    virtual std::int32_t getPageFocus() const { return 0; }
    virtual std::int32_t getCookState() const { return 0; }
    // The reader on the book script scriptName (its second name and value
    // go to the page that lays the book out); a must-finish book closes
    // only once read to its end. False, and nothing opens, when the book
    // cannot be had: a name cut at kBookNameLength or one that leaves the
    // book folder counts as missing.
    virtual bool openEventBook(const char* scriptName, const char* secondName, bool mustFinish, std::uint16_t value) {
        if (!keepBookNames(scriptName, secondName)) {
            return false;
        }
        m_mustFinish = mustFinish;
        m_bookValue = value;
        m_page = kReaderPage;
        FieldMenuBase::open();
        return true;
    }

    char m_bookScript[kBookNameLength + 1] = {};
    char m_bookSecondName[kBookNameLength + 1] = {};
    bool m_mustFinish = false;
    std::uint16_t m_bookValue = 0;
    DeckMenuHandOff m_deckMenu;

protected:
    // Bounded copies of the two names, false (both cleared, a line in the
    // log) for a script name that is cut, empty or holds '/', '\' or "..".
    bool keepBookNames(const char* scriptName, const char* secondName);
    void clearBookNames() {
        m_bookScript[0] = '\0';
        m_bookSecondName[0] = '\0';
    }
};
// The help menu: one of three reference pages (0 help topics, 1 the
// story synopsis, 2 the card game's cards) that whoever opens it chooses.
// The note screens install the real one through the maker at start-up;
// without it the field gets this plain one, which opens the pages 0-2,
// has no entries and stays open until asked to close. It draws after the
// notebook.
class HelpMenu : public PagedFieldMenu {
public:
    static constexpr std::int16_t kLastPage = 2;
    using Maker = HelpMenu* (*)();
    // Null takes the plain one back.
    static void setMaker(Maker maker);
    static HelpMenu* make();

    using FieldMenuBase::open;
    // Opened from the camp menu (or as if from it) the field state is
    // neither saved nor restored; false when the page cannot open.
    virtual bool open(bool fromCampMenu, std::int16_t page) {
        if (page < 0 || page > kLastPage) {
            return false;
        }
        fromCamp = fromCampMenu;
        m_page = page;
        FieldMenuBase::open();
        return true;
    }
    // Whether the page lists anything (false above page 2).
    virtual bool hasEntries(std::int16_t page) {
        (void)page;
        return false;
    }

    // The card page's hand-over to the deck menu, which the field steps:
    // 0 none, 1 waiting for the fade-out, 2 the deck menu is open.
    DeckMenuHandOff m_deckMenu;
};
// The field's shop screen. The shop screens install the real one through
// the maker at start-up; without it the field gets this plain one, which
// opens, stays open until asked to close and draws nothing.
class ShopMenu : public CampMenuBase {
public:
    using Maker = ShopMenu* (*)();
    // Null takes the plain one back.
    static void setMaker(Maker maker);
    static ShopMenu* make();

    using FieldMenuBase::open;
    // The shop the scripts open: its id, the place id its header names and
    // the fade time of its opening.
    virtual void open(std::uint16_t shopId, std::int32_t kind, float value) {
        m_shopId = shopId;
        m_kind = kind;
        m_value = value;
        FieldMenuBase::open();
    }
    // The field's 2D and model passes.
    virtual void render() {}
    virtual void render3D() {}
    // The field's scene exit: the screen's widgets and textures go.
    virtual int release() { return 0; }
    // What the frames' record keeps of the open shop.
    struct Progress {
        std::int32_t state = -1;
        std::uint32_t step = 0;
        std::uint32_t commandCursor = 0;
        std::uint32_t quantity = 0;
        // The party's money and a hash of the goods it holds.
        std::uint32_t money = 0;
        std::uint32_t goodsHeld = 0;
    };
    virtual Progress getProgress() const { return {m_open ? 0 : -1, 0, 0, 0, 0, 0}; }
    Zizuz::PArray<CharWork*> m_figures;
    std::uint16_t m_shopId = 0;
    std::int32_t m_kind = 0;
    float m_value = 0.0f;
    // The cursor pulse the open shop lends to its lists' current tabs.
    float m_pulse = 0.0f;
};
// Until the horse menu's screens come it opens as the other menus do; the
// bike paint it applies is kept on the bike character.
class HorseMenu : public FieldMenuBase {
public:
    using FieldMenuBase::open;
    void open(std::uint32_t value) {
        m_value = value;
        FieldMenuBase::open();
    }
    std::uint32_t m_value = 0;
    // A character the menu lets ride and the seats it may take: bit 0 the
    // driver's, bit 1 the second, bit 2 a bike's rear seat.
    struct RiderInfo {
        std::uint16_t id = 0xFFFF;
        std::uint32_t flags = 0;
    };
    static void SetBikePaint(CharWork* bike, std::int32_t paintItem, std::int32_t option);
    // The vehicles' look again from the riding settings: each bike's paint.
    static void refreshVehicleLook(FieldMap& field);
    // Until the menu's own lists come, every party member may take any seat;
    // the count written (at most the capacity).
    static std::uint32_t BuildBikeRiderInfo(const std::uint16_t* party, std::uint32_t count, RiderInfo* out,
                                            std::uint32_t capacity);
    static std::uint32_t BuildHorseRiderInfo(const std::uint16_t* party, std::uint32_t count, RiderInfo* out,
                                             std::uint32_t capacity);
    // The characters the open menu shows in a portrait (the vehicle and
    // its riders), at most five; the count written.
    static constexpr std::uint32_t kPreviewCapacity = 5;
    std::uint32_t fillPreviewCharacters(CharWork** out, std::uint32_t capacity) const {
        std::uint32_t count = 0;
        for (std::uint32_t n = 0; n < m_previewCount && n < kPreviewCapacity && count < capacity; ++n) {
            if (m_previewCharacters[n] != nullptr) {
                out[count++] = m_previewCharacters[n];
            }
        }
        return count;
    }
    CharWork* m_previewCharacters[kPreviewCapacity] = {};
    std::uint32_t m_previewCount = 0;
    // The assignments the scripts hand the menu (two ids and a flag), kept
    // in order until its seat lists take them; false when full.
    struct Assignment {
        std::uint16_t a = 0;
        std::uint16_t b = 0;
        bool flag = false;
    };
    static constexpr std::uint32_t kAssignmentCapacity = 16;
    bool addAssignment(std::uint16_t a, std::uint16_t b, bool flag) {
        if (m_assignmentCount >= kAssignmentCapacity) {
            return false;
        }
        m_assignments[m_assignmentCount++] = Assignment{a, b, flag};
        return true;
    }
    Assignment m_assignments[kAssignmentCapacity];
    std::uint32_t m_assignmentCount = 0;
};
// The party selection menu as the field map holds it: made by the maker the
// party screens install at start-up (without one this plain object opens,
// stays open until asked to close and draws nothing), opened by the party
// command with its two bytes, stepped while open and drawn in the field's
// pass (layer 0) and the camp menu's (layer 1). The scripts' lists and
// marks are kept here, where the command sets them before an open.
class PartySelectMenu : public FieldMenuBase {
public:
    using Maker = PartySelectMenu* (*)();
    // Null takes the plain one back.
    static void setMaker(Maker maker);
    static PartySelectMenu* make();

    static constexpr std::uint32_t kRowCount = 8;
    static constexpr std::uint32_t kTeamLimit = 14;

    using FieldMenuBase::open;
    // Whether the menu opened with rows to edit.
    virtual bool open(std::uint8_t captureBackground, std::uint8_t openOptions) {
        m_captureBackground = captureBackground;
        m_openOptions = openOptions;
        FieldMenuBase::open();
        return true;
    }
    virtual void startClose() { requestClose(); }
    virtual bool isClosing() const { return false; }
    virtual void render(std::int32_t layer) { (void)layer; }
    // The field's scene exit: the widgets and images go.
    virtual void releaseUi() {}
    // Where the menu stands, as replays record it: its state, the cursor
    // (row << 8 | slot), the held character and a hash of the rows.
    struct Progress {
        std::int32_t state = 0;
        std::int32_t cursor = 0;
        std::int32_t heldId = -1;
        std::uint32_t rowsHash = 0;
    };
    virtual Progress getProgress() const { return {m_open ? 2 : 0, 0, -1, 0}; }
    // The camp menu opened from the party menu takes its look from the row
    // under the cursor (0-3).
    virtual std::int32_t getCampVariant() const { return 0; }

    // The scripts' formation commands, run on the game's team lists before
    // an open (the plain menu has none).
    virtual void splitRosterTeam(std::uint8_t rosterTeamIndex) { (void)rosterTeamIndex; }
    virtual void splitRosterTeamWithSpares(std::uint8_t rosterTeamIndex) { (void)rosterTeamIndex; }
    virtual void restorePartyTeams() {}
    virtual void formThreeParties(std::uint8_t skip, const std::uint8_t (&teams)[4]) {
        (void)skip;
        (void)teams;
    }

    // The teams the script keeps out (bit t: team t's members and support
    // slots may not be placed).
    void markScriptRow(std::uint32_t n) { m_scriptRowMask |= 1u << (n & 31u); }
    void clearScriptRows() { m_scriptRowMask = 0; }
    // The teams the rows are written into, up to the first above 14.
    void setRowTargets(const std::uint8_t (&teams)[kRowCount]) {
        m_rowTargetCount = 0;
        for (const std::uint8_t team : teams) {
            if (team > kTeamLimit) {
                break;
            }
            m_rowTargetTeam[m_rowTargetCount++] = team;
        }
    }
    // The merge: the target, then its sources up to the first above 14
    // (seven at most).
    void setMergeTeams(const std::uint8_t (&bytes)[kRowCount]) {
        m_mergeTargetTeam = bytes[0];
        m_mergeSourceCount = 0;
        for (std::uint32_t n = 1; n < kRowCount && bytes[n] <= kTeamLimit; ++n) {
            m_mergeSourceTeams[m_mergeSourceCount++] = bytes[n];
        }
        for (std::uint32_t n = m_mergeSourceCount; n < kRowCount; ++n) {
            m_mergeSourceTeams[n] = -1;
        }
    }
    void clearTargets() {
        for (std::uint32_t n = 0; n < kRowCount; ++n) {
            m_rowTargetTeam[n] = 0;
            m_mergeSourceTeams[n] = 0;
        }
        m_rowTargetCount = 0;
        m_mergeSourceCount = 0;
        m_mergeTargetTeam = -1;
    }

    std::uint8_t m_captureBackground = 0;
    std::uint8_t m_openOptions = 0;
    std::uint32_t m_scriptRowMask = 0;
    std::int32_t m_rowTargetTeam[kRowCount] = {};
    std::int32_t m_rowTargetCount = 0;
    std::int32_t m_mergeTargetTeam = -1;
    std::int32_t m_mergeSourceTeams[kRowCount] = {};
    std::int32_t m_mergeSourceCount = 0;
};
// The giant-robot party menu as the field holds it: made by the maker the
// giant-robot screens install at start-up (without one this plain object
// opens and stays open until asked to close), set up with the scene,
// opened by a script with its two bytes, stepped and drawn while open and
// closed at the scene's exit.
class VardanPartyMenu : public FieldMenuBase {
public:
    using FieldMenuBase::open;
    virtual void open(std::uint8_t a, std::uint8_t b) {
        m_openA = a;
        m_openB = b;
        FieldMenuBase::open();
    }
    // The field's 2D pass while the menu is open.
    virtual void render() {}
    // Where the menu stands, as replays record it: its state, the cursor
    // (column << 8 | row) and the mark mode.
    struct Progress {
        std::int32_t state = 0;
        std::int32_t cursor = 0;
        std::int32_t mark = 0;
    };
    virtual Progress getProgress() const { return {m_open ? 2 : 0, 0, 0}; }
    std::uint8_t m_openA = 0;
    std::uint8_t m_openB = 0;
};
using VardanPartyMenuMaker = VardanPartyMenu* (*)();
// Null takes the plain one back.
void setVardanPartyMenuMaker(VardanPartyMenuMaker maker);
VardanPartyMenu* makeVardanPartyMenu();
// The field's party-switch object, which also keeps the player setting the
// party-select command stores and applies: the player character and where
// it stood.
class PartySwitchObject : public Zizuz::PMemoryBase {
public:
    void storePlayer(std::uint16_t id, const float position[3]) {
        m_playerId = id;
        for (std::uint32_t n = 0; n < 3; ++n) {
            m_position[n] = position[n];
        }
        m_stored = true;
    }
    // The field's team setting, from its button: 0 while it already runs or
    // scenario flag 936 bars it; else its hook starts on the event thread
    // and 1 is returned.
    std::int32_t openFieldTeamSetting(FieldMenuHost& host);
    // Stepped while the setting runs; it is over once its hook has ended.
    void update(bool hookRuns);
    // 1 while the field team setting runs.
    std::int32_t m_state = 0;
    bool m_stored = false;
    std::uint16_t m_playerId = 0xFFFF;
    float m_position[3] = {};
};
// The mission screen as the extra set holds it: made above the field by the
// maker the start-up installs (game/missions/screen), opened with its two
// flags, stepped while open, drawn in the field's 2D pass.
class MissionScreenBase : public FieldMenuBase {
public:
    virtual bool openScreen(bool withWipe, bool fromMenu) = 0;
    virtual bool isScreenOpen() const = 0;
    virtual void drawScreen() = 0;
    // Where the screen stands, as replays record it: its state and the
    // list under the cursor.
    virtual std::int32_t getScreenState() const = 0;
    virtual std::int32_t getCurrentList() const = 0;
};
using MissionScreenMaker = MissionScreenBase* (*)();
// Null removes it.
void setMissionScreenMaker(MissionScreenMaker maker);

// The lottery (kind 1), the trial list (kind 2) and the Infinity reward
// menu (kind 3) as the extra set holds them: each made above the camp
// screens by the maker its library installs. The queries the scripts wait
// on are the screen's own; a kind answers only the ones that are its.
class ExtraScreenBase : public Zizuz::PMemoryBase {
public:
    virtual ~ExtraScreenBase() = default;
    // flagA: the lottery's no-list flag; the others take none.
    virtual void openScreen(bool flagA) = 0;
    virtual void update(float dt) = 0;
    virtual void render() {}
    virtual void closeScreen() {}
    // With countClosing a screen still closing counts.
    virtual bool isScreenOpen(bool countClosing) const = 0;
    // The lottery: its state number (4, 7 and 8 busy), the chosen count,
    // the episode reveal of a key and whether the reveal is idle.
    virtual std::int32_t getGachaState() const { return 0; }
    virtual std::int32_t getGachaResult() const { return 0; }
    virtual void setGachaValue(std::int32_t key) { (void)key; }
    virtual bool isRevealIdle() const { return true; }
    // The trial list: whether trials are held (state 2).
    virtual bool hasHeldTrials() const { return false; }
    // The reward menu's presentation: true while the result is being shown,
    // then while it is closing.
    virtual bool waitResultShown() { return false; }
    virtual bool waitResultClosed() { return false; }
    // Where the screen stands, as replays record it (the giant-robot
    // equipment screen: its state, its slot and list cursor).
    virtual std::int32_t getScreenState() const { return 0; }
    virtual std::int32_t getScreenCursor() const { return 0; }
};
using ExtraScreenMaker = ExtraScreenBase* (*)(std::uint32_t kind);
// The maker of kind 0-3 screens (0 the giant-robot equipment screen); null
// removes it.
void setExtraScreenMaker(std::uint32_t kind, ExtraScreenMaker maker);

// The five extra field screens. The mission screen (kind 4) and the
// screens of kinds 1-3 are made through their makers (without one the
// screen is not opened, so a script's wait for it ends); kind 0 is made
// through its maker too, and without one it opens, stays open until the
// player leaves it, then closes on the following update.
class ExtraMenuSet : public FieldMenuBase {
public:
    static constexpr std::uint32_t kScreenCount = 5;
    static constexpr std::uint32_t kAnyScreen = 5;
    static constexpr std::uint32_t kMissionScreen = 4;
    static constexpr std::uint32_t kGachaScreen = 1;
    static constexpr std::uint32_t kTrialScreen = 2;
    static constexpr std::uint32_t kRewardScreen = 3;
    ~ExtraMenuSet() override {
        closeMissionScreen();
        for (std::uint32_t kind = 0; kind <= kRewardScreen; ++kind) {
            closeExtraScreen(kind);
        }
    }
    // The screen of kind 0-3 while it exists, else null.
    ExtraScreenBase* getExtraScreen(std::uint32_t kind) const {
        return kind <= kRewardScreen ? m_extraScreens[kind] : nullptr;
    }
    // Kind 4 makes the mission screen and opens it: with deleteWhenClosed
    // (the field's action menu) it begins the field menu with its wipe and
    // is deleted the frame after it closed; fromMenu opens it to receive
    // everything. False when it could not be made or opened.
    bool open(std::uint32_t kind, bool deleteWhenClosed, bool fromMenu);
    void openScreen(std::uint32_t kind) { (void)open(kind, false, false); }
    // The screen starts closing (as when the player leaves it); the mission
    // screen is torn down.
    void closeScreen(std::uint32_t kind) {
        if (kind == kMissionScreen) {
            closeMissionScreen();
        } else if (getExtraScreen(kind) != nullptr) {
            closeExtraScreen(kind);
        } else if (kind < kScreenCount && m_screens[kind] == kOpenState) {
            m_screens[kind] = kClosingState;
        }
    }
    // Kind 5 asks for any screen; with countClosing a closing one counts.
    bool isOpen(std::uint32_t kind, bool countClosing) const {
        if ((kind == kMissionScreen || kind == kAnyScreen) && m_missionScreen != nullptr &&
            m_missionScreen->isScreenOpen()) {
            return true;
        }
        for (std::uint32_t n = 0; n <= kRewardScreen; ++n) {
            if ((kind == kAnyScreen || kind == n) && m_extraScreens[n] != nullptr &&
                m_extraScreens[n]->isScreenOpen(countClosing)) {
                return true;
            }
        }
        for (std::uint32_t n = 0; n < kScreenCount; ++n) {
            if ((kind == kAnyScreen || kind == n) &&
                (m_screens[n] == kOpenState || (countClosing && m_screens[n] == kClosingState))) {
                return true;
            }
        }
        return false;
    }
    bool isOpen() const { return isOpen(kAnyScreen, false); }
    MissionScreenBase* getMissionScreen() const { return m_missionScreen; }
    void update(float dt) override;
    void render() {
        for (ExtraScreenBase* screen : m_extraScreens) {
            if (screen != nullptr) {
                screen->render();
            }
        }
        if (m_missionScreen != nullptr) {
            m_missionScreen->drawScreen();
        }
    }
    int close() override {
        for (std::uint8_t& state : m_screens) {
            state = kClosedState;
        }
        closeMissionScreen();
        for (std::uint32_t kind = 0; kind <= kRewardScreen; ++kind) {
            closeExtraScreen(kind);
        }
        return FieldMenuBase::close();
    }

private:
    void closeMissionScreen();
    void closeExtraScreen(std::uint32_t kind);
    static constexpr std::uint8_t kClosedState = 0;
    static constexpr std::uint8_t kOpenState = 1;
    static constexpr std::uint8_t kClosingState = 2;
    std::uint8_t m_screens[kScreenCount] = {};
    MissionScreenBase* m_missionScreen = nullptr;
    // Kinds 0-3 by kind.
    ExtraScreenBase* m_extraScreens[kRewardScreen + 1] = {};
    bool m_deleteWhenClosed = false;
};
