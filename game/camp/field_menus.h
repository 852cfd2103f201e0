// The field's menus as the field map creates, sets up, steps and deletes
// them: each knows whether it is open and counts its steps. Their screens
// come with the camp menus and the field menu screens.
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"

class CharWork;
class FieldMenuHost;

class FieldMenuBase : public Zizuz::PMemoryBase {
public:
    virtual ~FieldMenuBase() = default;
    virtual int setup() { return 0; }
    virtual int close() {
        m_open = false;
        return 0;
    }
    virtual void update(float) {
        ++m_updates;
        if (m_closeRequested) {
            m_closeRequested = false;
            m_open = false;
        }
    }
    bool isOpen() const { return m_open; }
    void open() { m_open = true; }
    // The menu closes on its next update, as when the player leaves it.
    void requestClose() { m_closeRequested = m_open; }
    std::uint32_t getUpdateCount() const { return m_updates; }

    // The field state a menu opened straight from the field changes and
    // gives back: the saved words forgotten (right before beginMenu); the
    // field paused, the HUD's prompts and popups closed, the input latched
    // (beginMenu); what beginMenu saved put back (endMenu). A field that
    // was paused before the menu stays paused after it.
    void clearSavedState();
    void beginMenu(FieldMenuHost& host);
    void endMenu(FieldMenuHost& host);
    std::uint32_t getSavedStateFlags() const { return m_savedStateFlags; }
    std::int32_t getSavedModeWord() const { return m_savedModeWord; }
    bool isPausedByMenu() const { return m_pausedByMenu[0] != 0; }

protected:
    std::uint32_t m_savedStateFlags = 0;
    std::int32_t m_savedModeWord = 0;
    std::uint8_t m_pausedByMenu[2] = {};
    bool m_open = false;
    bool m_closeRequested = false;
    std::uint32_t m_updates = 0;
};

class CampMenu;
class UIItem;
class UIItem_OptionMgr;

// The camp menu's frame and page handlers, which the camp screens
// (game/camp/screens) install: one frame of the open menu, false when it
// closes. Without them an open camp menu stays open until asked to close.
class CampMenuPages {
public:
    virtual ~CampMenuPages() = default;
    // The menu opens: it takes the field over.
    virtual void begin(CampMenu& menu) = 0;
    virtual bool update(CampMenu& menu, float dt) = 0;
    // The menu closes: what its pages made goes and the field is given back.
    virtual void release(CampMenu& menu) = 0;
};

class CampMenu : public FieldMenuBase {
public:
    // Pages.
    static constexpr std::int32_t kMainPage = 0;
    static constexpr std::int32_t kSystemPage = 8;
    static constexpr std::int32_t kOptionsPage = 11;
    static constexpr std::int32_t kHelpBookPage0 = 12;
    static constexpr std::int32_t kHelpBookPage1 = 13;
    static constexpr std::int32_t kMainEntries = 8;
    static constexpr std::int32_t kSystemEntries = 7;
    // Open flags.
    static constexpr std::int32_t kSaveDisabled = 0x80;
    static constexpr std::int32_t kAskBeforeQuit = 0x10000000;

    using FieldMenuBase::open;
    // Null takes the handlers away.
    static void setPages(CampMenuPages* pages);
    // Draws a face layout (chr_face.h) of the character at (x, y), or centred
    // on it, with the colours and the quad's draw flags; nothing without a
    // face texture, and id -1 is logged.
    static void renderChrFace(std::int16_t id, float x, float y, const float* colour, const float* addColour,
                              std::uint32_t layout, float scaleX, float scaleY, bool centred, std::uint32_t flags);
    // Closing gives back the faces loaded on demand while the menu was open.
    int close() override;
    void update(float dt) override;
    // Opened on a page with its open flags (the scripts add 0x20000000).
    void open(std::int32_t page, std::int32_t flags);

    // The page handlers (the camp screens define them).
    bool updateMainPage(float dt);
    bool updateSystemPage(float dt);
    void updateSystemEntryColours();
    void updateOptionsPage(float dt);
    // Changes the page; its state starts at 0.
    void setPage(std::int32_t page);
    // The leave sequence after a load or the return to the title, once the
    // screen has faded out: false when the menu closes.
    bool updateLeaveSequence();

    // Set by the scripts' camp command 3.
    std::uint8_t m_scriptSwitch = 0;
    // The page the menu shows and the one it showed before.
    std::int32_t m_page = 0;
    std::int32_t m_lastSubPage = 0;
    std::int32_t m_pageState = 0;
    // The main page's entry (0-7), or the system page's (0-6).
    std::int32_t m_mainCursor = 0;
    std::int32_t m_openFlags = 0;
    std::uint8_t m_loadRequest = 0;
    std::uint8_t m_titleRequest = 0;
    // The system page's entry items and the options panel (null until the
    // menu's widget tree makes them).
    UIItem* m_uiSystemEntries[kSystemEntries] = {};
    UIItem_OptionMgr* m_optionPanel = nullptr;
    // The active-voice kind the menu recorded (24-26), 0 none, and the three
    // lists of speakers for those kinds; the field asks the kind and empties
    // the lists once the menu has closed.
    std::int32_t m_activeVoiceKind = 0;
    Zizuz::PArray<std::uint16_t> m_pendingLists[3];
    // The characters the menu shows (owned by the menu's screens).
    Zizuz::PArray<CharWork*> m_figures;

    // Set between the open's beginMenu and the close's endMenu.
    bool m_fieldTaken = false;

private:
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
class PauseMenu : public FieldMenuBase {};
class NoteMenu : public FieldMenuBase {
public:
    // A book on a page (the book's script comes with the note screens).
    void openBook(const char* book, const char* page, std::uint8_t mode, std::uint16_t value) {
        std::snprintf(m_book, sizeof m_book, "%s", book);
        std::snprintf(m_bookPage, sizeof m_bookPage, "%s", page);
        m_bookMode = mode;
        m_bookValue = value;
        open();
    }
    char m_book[32] = {};
    char m_bookPage[32] = {};
    std::uint8_t m_bookMode = 0;
    std::uint16_t m_bookValue = 0;
    DeckMenuHandOff m_deckMenu;
    // The page shown; page 10 leaves the field running.
    std::int32_t m_page = 0;
    std::int32_t m_option = 0;
};
class HelpMenu;
// The help menu's page handlers, which the camp screens install: one frame
// of the open menu. Without them an open help menu stays open until asked
// to close.
class HelpMenuPages {
public:
    virtual ~HelpMenuPages() = default;
    virtual void update(HelpMenu& menu, float dt) = 0;
};
class HelpMenu : public FieldMenuBase {
public:
    using FieldMenuBase::open;
    // Null takes the handlers away.
    static void setPages(HelpMenuPages* pages);
    // The base's step, then the page's frame while the menu is open.
    void update(float dt) override;
    // Opened in a mode pair.
    void open(std::int32_t a, std::int32_t b) {
        m_modes[0] = a;
        m_modes[1] = b;
        FieldMenuBase::open();
    }
    std::int32_t m_modes[2] = {};
    // The page counts of the two help books the camp's system page opens;
    // the help screens fill them when they load the books (a book without
    // pages is refused).
    std::int32_t m_bookPages[2] = {};
    DeckMenuHandOff m_deckMenu;
};
class ShopMenu : public FieldMenuBase {
public:
    using FieldMenuBase::open;
    // The shop the scripts open: its id, kind and value.
    void open(std::uint16_t shopId, std::int32_t kind, float value) {
        m_shopId = shopId;
        m_kind = kind;
        m_value = value;
        FieldMenuBase::open();
    }
    Zizuz::PArray<CharWork*> m_figures;
    std::uint16_t m_shopId = 0;
    std::int32_t m_kind = 0;
    float m_value = 0.0f;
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
// The party-select menu the scripts open, edit and mark: closed and empty
// until a script opens it.
class PartySelectMenu : public FieldMenuBase {
public:
    static constexpr std::uint32_t kSlotCount = 8;
    using FieldMenuBase::open;
    void open(std::uint8_t a, std::uint8_t b) {
        m_openA = a;
        m_openB = b;
        FieldMenuBase::open();
    }
    void beginEdit(std::uint8_t team) {
        m_editing = true;
        m_editTeam = team;
    }
    void endEdit() { m_editing = false; }
    void selectTeam(std::uint8_t team) { m_selectedTeam = team; }
    void setSlots(std::uint32_t set, const std::uint8_t (&bytes)[kSlotCount]) {
        for (std::uint32_t n = 0; n < kSlotCount; ++n) {
            m_slots[set & 1][n] = bytes[n];
        }
        m_slotSetUsed[set & 1] = true;
    }
    void clearSlots() {
        for (std::uint32_t set = 0; set < 2; ++set) {
            for (std::uint8_t& slot : m_slots[set]) {
                slot = 0xFF;
            }
            m_slotSetUsed[set] = false;
        }
    }
    void setRange(const std::uint8_t (&bytes)[4]) {
        for (std::uint32_t n = 0; n < 4; ++n) {
            m_range[n] = bytes[n];
        }
    }

    std::uint8_t m_openA = 0;
    std::uint8_t m_openB = 0;
    bool m_editing = false;
    std::uint8_t m_editTeam = 0;
    std::uint8_t m_selectedTeam = 0;
    std::uint32_t m_markWord = 0;
    std::uint8_t m_slots[2][kSlotCount] = {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                                           {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
    bool m_slotSetUsed[2] = {};
    std::uint8_t m_range[4] = {};
};
class VardanPartyMenu : public FieldMenuBase {
public:
    using FieldMenuBase::open;
    void open(std::uint8_t a, std::uint8_t b) {
        m_openA = a;
        m_openB = b;
        FieldMenuBase::open();
    }
    std::uint8_t m_openA = 0;
    std::uint8_t m_openB = 0;
};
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
};
using ExtraScreenMaker = ExtraScreenBase* (*)(std::uint32_t kind);
// The maker of kind 1-3 screens; null removes it.
void setExtraScreenMaker(std::uint32_t kind, ExtraScreenMaker maker);

// The five extra field screens. The mission screen (kind 4) and the
// screens of kinds 1-3 are made through their makers (without one the
// screen is not opened, so a script's wait for it ends); kind 0 opens,
// stays open until the player leaves it, then closes on the following
// update.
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
        for (std::uint32_t kind = kGachaScreen; kind <= kRewardScreen; ++kind) {
            closeExtraScreen(kind);
        }
    }
    // The screen of kind 1-3 while it exists, else null.
    ExtraScreenBase* getExtraScreen(std::uint32_t kind) const {
        return kind >= kGachaScreen && kind <= kRewardScreen ? m_extraScreens[kind] : nullptr;
    }
    // Kind 4 makes the mission screen and opens it: with deleteWhenClosed
    // (the field's action menu) it begins the field menu with its wipe and
    // is deleted the frame after it closed; fromMenu opens it to receive
    // everything. False when it could not be made or opened.
    bool open(std::uint32_t kind, bool deleteWhenClosed, bool fromMenu);
    void openScreen(std::uint32_t kind) {
        if (kind != 0) {
            (void)open(kind, false, false);
        } else {
            m_screens[kind] = kOpenState;
            m_open = true;
        }
    }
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
        for (std::uint32_t n = kGachaScreen; n <= kRewardScreen; ++n) {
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
        for (std::uint32_t kind = kGachaScreen; kind <= kRewardScreen; ++kind) {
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
    // Kinds 1-3 by kind (slot 0 unused).
    ExtraScreenBase* m_extraScreens[kRewardScreen + 1] = {};
    bool m_deleteWhenClosed = false;
};
