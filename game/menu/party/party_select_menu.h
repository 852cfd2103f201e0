// The party selection screen: the rows of the teams a formation edits, the
// pool rows that fill short teams, two extra slots per row, its option
// flags, the rules of who may stand where, the frame update, the commit
// into the game's team lists with the two worlds' snapshots, and its
// drawing.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "framework/core/lerped_value.h"
#include "game/camp/field_menus.h"
#include "game/script/script_thread.h"

// Names are enough here because the header uses these types only through pointers and references.
// Code that deletes such an item or casts it from UIItem needs the full class, which is why the
// source file includes the UI headers.
class BoundedTextBase;
class FieldMap;
class KX3App;
class UIItem;
class UIItem_CharStatusOverview;
class UIItem_Effect;
class UIItem_ExtraOrderInfo;
class UIItem_ExtraOrderList;
class UIItem_Frame;
class UIItem_Line;
class UIItem_SRaidInfo;
class UIItem_Sprite;
class UIItem_Text;
class UIItem_VScrollbar;
class UIItem_WaveSprite;
struct TextureEntry;
namespace Zizuz::PRendering {
class PTexture2D;
}

// A row slot: the character (0xFFFF empty) and its appear animation.
struct MemberSlot {
    // The empty mark is the unsigned 0xFFFF. Compared with a signed 16-bit -1 it is not equal,
    // since both widen to int first: 65535 against -1.
    std::uint16_t id = 0xFFFF;
    LerpedValue<float> appear;
};

// A row's two extra slots for supporting characters.
struct ExtraSlotPair {
    // The ids and enabled marks have no initial values of their own, so the constructor has to go
    // through reset() or they would hold garbage.
    ExtraSlotPair() { reset(); }
    void reset() {
        for (std::uint32_t n = 0; n < 2; ++n) {
            id[n] = 0xFFFF;
            enabled[n] = 1;
            // Duration 0 sets the value at once: an emptied slot stands at 1 and does not animate
            // in.
            appear[n].set(1.0f, 0.0f, 0);
        }
        count = 0;
    }
    std::uint16_t id[2];
    std::uint8_t enabled[2];
    LerpedValue<float> appear[2];
    std::int32_t count = 0;
};

using MemberRow = Zizuz::PArray<MemberSlot>;
using IdList = Zizuz::PArray<std::uint16_t>;

// One world's formation (0 the main story, 1 the endless dungeon) as the
// world switch keeps it.
struct WorldSnapshot {
    // The array sizes in this struct mirror those of the screen class: 8 rows, 15 saved teams, 64
    // characters. They are written as plain numbers because the class comes later, so a change
    // there has to be repeated here.
    static constexpr std::uint32_t kWorks = 11;
    static constexpr std::uint32_t kFlags = 11;
    std::int32_t works[kWorks] = {};
    std::uint8_t flags[kFlags] = {};
    IdList teams[8];
    IdList savedTeams[15];
    ExtraSlotPair extraSlots[8];
    // Starts at 0 and not at the empty id 0xFFFF, and clear() does not touch it, so it means
    // nothing until a save has filled it.
    std::uint16_t extraIdsAtOpen[8][2] = {};
    std::uint8_t hasExtraSlots = 0;
    MemberRow rows[8];
    MemberRow rowsAtOpen[8];
    Zizuz::PArray<std::int32_t> linkPartner[8];
    std::int32_t rowTeam[8] = {};
    std::int32_t rowCount = 0;
    std::int32_t rosterTeam = -1;
    std::uint32_t chrFlags[64] = {};
    std::int16_t leaderChrId = -1;
    std::int32_t leaderSlot = 0;
    std::int32_t rowTargetTeam[8] = {};
    std::int32_t rowTargetCount = 0;
    std::int32_t mergeTargetTeam = -1;
    std::int32_t mergeSourceTeams[8] = {};
    std::int32_t mergeSourceCount = 0;
    std::uint8_t dirty = 0;
    // The last thing clear() resets, and the one field that tells a kept formation from leftovers.
    std::uint8_t valid = 0;
    void clear();
};

class PartySelectMenuScreen : public PartySelectMenu {
public:
    // States.
    static constexpr std::int32_t kClosed = 0;
    static constexpr std::int32_t kCloseAtRender = 1;
    static constexpr std::int32_t kEditing = 2;
    static constexpr std::int32_t kSortDialog = 3;
    static constexpr std::int32_t kEndDialog = 4;
    static constexpr std::int32_t kActionList0 = 5;
    static constexpr std::int32_t kActionList1 = 6;
    static constexpr std::int32_t kCandidateList = 7;
    static constexpr std::int32_t kFadeOut = 8;
    // Set by startClose() while the panel slides out. The menu still counts as open until
    // closeMenu() sets kClosed.
    static constexpr std::int32_t kClosing = 9;
    static constexpr std::uint16_t kNone = 0xFFFF;
    static constexpr std::uint32_t kCharacters = 64;
    // Slots 0 to 20 as createUi() numbers them: eight row frames and thirteen single widgets. A
    // new widget needs this count raised, or it is written past the array.
    static constexpr std::uint32_t kWidgetCount = 21;
    static constexpr std::uint32_t kGuideEntries = 13;
    // chrFlags bits.
    static constexpr std::uint32_t kFixedBit = 0x1;
    static constexpr std::uint32_t kPlacedBit = 0x2;
    // Menu-character flags: may not lead; kept out of the formation.
    static constexpr std::uint32_t kMayNotLead = 0x80000000u;
    static constexpr std::uint32_t kExcluded = 0x1000000u;
    // Placement codes.
    static constexpr std::int32_t kPlaceable = 0;
    static constexpr std::int32_t kInTeamRow = 1;
    static constexpr std::int32_t kScriptRow = 2;
    static constexpr std::int32_t kRefused52 = 3;
    static constexpr std::int32_t kRefused53 = 4;
    static constexpr std::int32_t kOnly53 = 6;
    static constexpr std::int32_t kBadRow = 7;

    PartySelectMenuScreen();
    ~PartySelectMenuScreen() override;
    // The screen owns its widgets through raw pointers, so a copy would delete each of them a
    // second time.
    PartySelectMenuScreen(const PartySelectMenuScreen&) = delete;
    PartySelectMenuScreen& operator=(const PartySelectMenuScreen&) = delete;

    // ---- Life and top level ----
    int createUi();
    // For the end of the object's life on the field: widgets and images go, but the state and the
    // map's menu mark are not touched. An open menu has to be closed first.
    void releaseUi() override;
    bool open(std::uint8_t captureBackground, std::uint8_t openOptions) override;
    void startClose() override;
    // The field's exit closes an open menu (nothing while closed).
    int close() override;
    // close() calls this only for an open menu. A direct call runs the full teardown, endMenu()
    // included, without asking for the state.
    void closeMenu();
    // True through kCloseAtRender and kClosing as well, so it does not tell whether the menu is
    // still being edited.
    bool isMenuOpen() const { return m_state != kClosed; }
    bool isClosing() const override { return m_state == kClosing; }
    void update(float dt) override;
    void render(std::int32_t layer) override;
    Progress getProgress() const override;
    std::uint16_t getCursorChrId() const { return m_cursorChrId; }
    std::uint16_t getChosenChrId() const { return m_chosenChrId; }
    void setChosenChrId(std::uint16_t id) { m_chosenChrId = id; }
    void setSelectEnabled(bool on) { m_selectEnabled = on ? 1 : 0; }
    void refreshOverview();

    // ---- Options and script interface ----
    void checkOptionFlags();
    void splitRosterTeam(std::uint8_t rosterTeamIndex) override;
    void splitRosterTeamWithSpares(std::uint8_t rosterTeamIndex) override;
    void restorePartyTeams() override;
    // The array is taken by reference, so the compiler accepts exactly four entries and no bare
    // pointer.
    void formThreeParties(std::uint8_t skip, const std::uint8_t (&teams)[4]) override;

    // ---- Formation rules and queries ----
    std::int32_t getMenuFlagSet() const;
    bool hasMenuFlag(std::uint16_t id, std::uint32_t bits) const;
    bool isFixed(std::uint16_t id) const;
    bool isLocked(std::uint16_t id) const;
    bool hasMenuFlag16(std::uint16_t id) const;
    bool hasMenuFlag32(std::uint16_t id) const;
    bool isShown(std::uint16_t id) const;
    bool isCountedCaptionHidden() const;
    bool isPoolRow(std::int32_t row, bool excludeHead) const;
    bool isPoolHead(std::int32_t row) const;
    bool hasPool() const;
    std::int32_t findFirstPoolRow() const;
    bool crossesPool(std::int32_t rowA, std::int32_t rowB) const;
    std::int32_t checkPlacement(std::uint16_t id, std::int32_t row) const;
    bool isMoveRefused(std::int32_t targetRow, std::uint16_t targetId) const;
    bool isUnavailable(std::int32_t slot, std::int32_t row, std::uint16_t id, bool fallback) const;
    std::int32_t findEmptySlot(std::int32_t row) const;
    void compactRows();
    void markLockedSlots();
    std::int32_t countChosen() const;
    bool isChosenSlot(std::int32_t slot, std::int32_t row) const;
    std::int32_t getGroupTeam(std::int32_t group) const;
    std::int32_t getCurrentGroup() const;
    std::int32_t getCampVariant() const override;
    void collectMembers(IdList& list, bool front, bool reserve, bool fixed) const;
    void resetRows();
    void setExtraSlotId(ExtraSlotPair& pair, std::int32_t index, std::uint16_t id);
    void showCaption(bool show, bool instant);
    bool runShowCharInfo();
    std::int32_t canOpenCampScreen(std::int32_t page) const;
    bool openActionList();
    bool openCampScreen();
    void openEndDialog();
    void openSortDialog();
    // The key-help text of a kind (0-12) into out.
    const char* formatKeyText(BoundedTextBase& out, std::int32_t kind);
    void setItemRequirement(std::int32_t count, std::uint16_t itemId);
    std::uint16_t selectCharacter(std::uint16_t id);
    // The reserve slots a row's team counts (0-4).
    std::int32_t getReserveCount(std::int32_t row) const;

    // ---- Team rows build ----
    bool team_menu(bool slide, bool rebuild, bool instant);
    std::int32_t findLeaderRow() const;
    std::int32_t findLeaderSlot(std::int32_t row, std::int32_t from) const;
    bool isChrInParty(std::uint16_t id, std::int32_t groupTeam) const;
    void layoutRows(bool instant);
    void refreshCandidateMarks();
    void markPlacedCandidates();
    void refreshCandidateCodes();

    // ---- Frame update ----
    bool isInputAllowed() const;
    bool updateVisuals(float dt);
    bool updateSidePanels(float dt, bool inputOn);
    void updateCaption(float dt);
    void updateHelpLine();
    bool moveCursor();
    bool handleInput(float dt);
    bool handleHeldInput(float dt);
    bool updateSortDialog();
    bool updateEndDialog();
    bool updateCandidateList();
    void finishEditing(std::int32_t answer);
    bool isComplete() const;

    // ---- Commit and worlds ----
    void commitFormation();
    void commitBothWorlds();
    void writeTeams();
    void writeSplitTeams();
    void writeRosterOrder();
    void clearUnusedTeams();
    void saveWorld(WorldSnapshot& snapshot);
    void restoreWorld(const WorldSnapshot& snapshot);
    bool switchWorld(bool instant);

    // ---- Drawing ----
    struct CardRecord {
        float colour[4] = {1, 1, 1, 1};
        float addColour[4] = {};
        float rowColour[4] = {1, 1, 1, 1};
        float x = 0.0f, y = 0.0f;
        float blink = 0.0f;
        std::int32_t valueKind = 0;
        std::uint16_t id = 0xFFFF;
        std::uint8_t addHere = 0, emptySlot = 0, greyed = 0, target = 0, chosenFrame = 0, fixed = 0, locked = 0,
                     heldHere = 0, chosen = 0, dungeonMarkA = 0, dungeonMarkB = 0, inSupport = 0;
    };
    // The widths of a team row's size frame and reserve frame (0: none).
    struct SizeFrames {
        float mainWidth = 0.0f;
        float reserveWidth = 0.0f;
    };
    SizeFrames planSizeFrames(std::int32_t row) const;
    // The id is a full int here while the slots hold 16 bits, so an empty slot arrives as 65535
    // and not as -1.
    void drawFaceTile(float x, float y, std::int32_t id, bool greyed, const float* colour, const float* addColour);
    void drawMemberCard(const CardRecord& card);
    void drawStatPanel(float x, float y, std::uint16_t id, std::int32_t kind, const float* colour,
                       const float* addColour);
    void drawSizeFrame(float x, float y, float width, std::int32_t kind, bool dimmed, const float* colour,
                       const float* addColour);

    // ---- Members ----
    UIItem* m_rootItem = nullptr;
    UIItem* m_panelItem = nullptr;
    // Owns all the widgets under their base class. Which class stands in which slot is known only
    // from createUi() and the accessors.
    UIItem* m_widgets[kWidgetCount] = {};
    std::uint8_t m_titleDimmed = 0;
    std::int32_t m_frameCount = 0;
    std::int32_t m_state = kClosed;
    // The slot comes before the row in these pairs, while the fingerprint of getProgress() puts
    // the row in the high part. Mind the order when passing them on.
    std::int32_t m_cursorSlot = 0, m_cursorRow = 0;
    std::int32_t m_pickedSlot = 0, m_pickedRow = 0;
    std::uint16_t m_cursorChrId = kNone;
    // Signed, with -1 for nothing held, unlike m_cursorChrId, whose empty value is kNone.
    // Comparing this directly with kNone is never true, because -1 and 65535 differ as ints.
    std::int16_t m_pickedChrId = -1;
    std::int32_t m_extraRow = -1, m_extraSlot = 0;
    std::int16_t m_leaderChrId = -1;
    std::int32_t m_leaderSlot = 0;
    IdList m_savedTeams[15];
    // How many of the eight rows are in use. Closing sets it to 0, after which getProgress()
    // hashes no row and returns the bare start value.
    std::int32_t m_rowCount = 0;
    MemberRow m_rows[8];
    // The rows as they stood at the open, kept beside the edited ones and emptied with them on
    // close.
    MemberRow m_rowsAtOpen[8];
    std::uint16_t m_extraIdsAtOpen[8][2] = {};
    std::int32_t m_rowTeam[8] = {};
    // On closing, m_slideB runs from 0 to -48 in the same 0.2 seconds as the panel. m_fadeC starts
    // at 1, set in the constructor, and not at its default.
    LerpedValue<float> m_slideA, m_slideB, m_dialogFade, m_fadeC;
    UIItem_Sprite* m_backgroundSprite = nullptr;
    UIItem_Effect* m_effectA = nullptr;
    UIItem_Effect* m_effectB = nullptr;
    Zizuz::PArray<std::int32_t> m_linkPartner[8];
    // Indexed by the character id itself, so an id has to be below 64. kNone is 65535 and would
    // reach far outside the array; test for it first.
    std::uint32_t m_chrFlags[kCharacters] = {};
    std::int32_t m_chrState[kCharacters] = {};
    UIItem_VScrollbar* m_scrollBarA = nullptr;
    UIItem_VScrollbar* m_scrollBarB = nullptr;
    LerpedValue<float> m_poolScroll, m_rowScroll;
    float m_rowWidth = 1088.0f, m_rowAreaHeight = 0.0f, m_rowX = 0.0f;
    LerpedValue<float> m_addHereBlink;
    float m_rowPitch = 232.0f;
    std::int32_t m_scrollGroupSize = 0, m_visiblePoolRows = 0, m_scrollGroupFirst = -1;
    // Overlays the cards queue, drawn after every row.
    struct Overlay {
        float x = 0.0f, y = 0.0f, alpha = 0.0f;
    };
    // Emptied by both open() and closeMenu(), so an overlay queued in one opening is not drawn in
    // the next.
    Zizuz::PArray<Overlay> m_tempList;
    std::int32_t m_rosterTeam = -1;
    float m_wavePhase = 0.0f;
    std::int32_t m_fadeState = 0;
    std::int32_t m_itemEffectKind = 0;
    // Lives only as long as the opening: closeMenu() puts kNone back.
    std::uint16_t m_chosenChrId = kNone;
    std::uint16_t m_levelCap = 0;
    std::uint8_t m_levelCapActive = 0;
    std::uint8_t m_selectEnabled = 1;
    std::uint8_t m_otherWorldShown = 0;
    std::uint8_t m_dirty = 0;
    std::uint8_t m_hasExtraSlots = 0;
    std::uint8_t m_poolOverflow = 0;
    std::uint8_t m_lockedSlot[8][8] = {};
    // The answer to whether the system script has FC_TSMenu_ShowCharInfo, asked at the open. A
    // script swapped in later is not noticed before the next opening.
    std::uint8_t m_hasShowCharInfoHook = 0;
    // Made ready by open() and finished by closeMenu(), after the widgets' fade has been started.
    ScriptScnThread m_hookThread;
    IdList m_countedList;
    std::int32_t m_changesAtOpen = 0, m_changesLeft = 0;
    std::uint8_t m_changesCaptionShown = 0;
    ExtraSlotPair m_extraSlots[8];
    // Both are cleared on close, so a formation kept for the other world does not outlive the
    // opening.
    WorldSnapshot m_worldSnapshot[2];
    std::int32_t m_buttonGuide[kGuideEntries] = {};
    // Borrowed from the entries below and not released through these pointers. They have to become
    // null whenever the entries are given back, or drawing would use a freed texture.
    Zizuz::PRendering::PTexture2D* m_menuImage0 = nullptr;
    Zizuz::PRendering::PTexture2D* m_menuImage1 = nullptr;
    // Just 0 or 1: whether any menu image is held. It keeps closeMenu() and releaseUi() from both
    // releasing the entries.
    std::uint32_t m_menuImageGroup = 0;
    TextureEntry* m_menuEntries[2] = {};
    std::uint8_t m_fadeSaved = 0;
    // Fade channel 0 as it stood at the open.
    struct SavedFade {
        std::int32_t kind = 0;
        float elapsed = 0.0f, duration = 0.0f;
        std::int16_t state = 0, done = 0;
        float amount = 0.0f, start = 0.0f;
    };
    SavedFade m_savedFade;
    // The first table text missed (one line until another is missed).
    std::int32_t m_missingText = -1;

    // Widget access by role.
    UIItem_Frame* rowFrame(std::int32_t row) const;
    UIItem_WaveSprite* cursorSprite() const;
    UIItem_CharStatusOverview* overview() const;
    UIItem_ExtraOrderList* candidateList() const;
    UIItem_ExtraOrderInfo* candidateInfo() const;
    UIItem_SRaidInfo* raidInfo() const;
    UIItem_Text* captionText() const;
    UIItem_Text* helpText() const;
    UIItem_Text* titleText() const;

    // Not const because it remembers the missing id. The result points into the text table or at
    // an empty literal, so nobody may free it.
    const char* tableText(std::int32_t id);

private:
    KX3App* app() const;
    FieldMap* field() const;
    bool flag(std::uint32_t n) const;
    std::int32_t work(std::uint32_t n) const;
    void playSe(std::uint16_t id) const;
    bool infinityActive() const;
    bool teamHolds(std::uint32_t team, std::uint16_t id) const;
    std::int32_t rowSize(std::int32_t row) const;
    std::uint16_t slotId(std::int32_t row, std::int32_t slot) const;
    void placeCursor();
    void deleteWidgets();
    void restoreSavedFade();
    void stepSlotAnimations(float dt);
    void animateIn(bool slide, bool instant);
    void buildLinkPairs(std::int32_t row);
    void pinPartyMembers();
    void fillExtraSlots();
    void checkSplitPick();
    void setCaptionText();
    Zizuz::PRendering::PTexture2D* systemSheet() const;
};

// The start-up installs the maker of the party menu the field map creates
// with its scene; the plain menu again after uninstall.
void installPartySelectMenu();
void uninstallPartySelectMenu();
