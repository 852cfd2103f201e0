// The character stage behind the camp's character pages and the shop: one
// party character as a 3D model with its slot rows and the lists that fill
// them. It owns no widgets: its owner builds them and hands it the addresses
// of 63 widget members once, so a widget the owner replaces is seen at once.
// Its operations come with the camp menu (game/camp/menu).
#pragma once

#include <cstdint>

#include "engine/core/array.h"

class CampMenu;
class CharWork;
class ShopMenu;
class UIItem;
class UIItem_3DChar;
class UIItem_Lumicore;
class UIItem_List;
class UIItem_TgtList;
struct FAssetLoadRequest;

struct ItemData;

// An equipment item's priority for the automatic choice (index 0-3); 0,
// with a line, for an item of another category.
std::uint16_t getPriority(const ItemData& row, std::uint16_t item, std::uint32_t index);

class UIItem_List;

class CampCharStage {
public:
    static constexpr std::uint32_t kSlotCount = 63;
    static constexpr std::uint32_t kCharacters = 64;
    static constexpr std::uint32_t kEquipSlots = 10;
    static constexpr std::uint32_t kDrawCapacity = 64;
    static constexpr std::uint16_t kEmptySlot = 9999;
    // The widget table's entries the stage's operations reach.
    enum Slot : std::uint32_t {
        kCharList = 0,
        kModelA = 2,
        kModelB = 3,
        kItemList = 4,
        kStatusA = 7,
        kStatusB = 8,
        kCursor = 11,
        kEquipHighlightA = 12,
        kEquipHighlightB = 13,
        kCostumeHighlightA = 26,
        kCostumeHighlightB = 27,
        kBoardA = 46,
        kBoardB = 47,
        kMasterQuartz = 53,
        kHolderList = 59,
        kNoSlot = 61,
        kDim = 62,
    };
    // What a page drives the model view for.
    enum ViewKind : std::int32_t {
        kEquipView = 1,
        kLumicoreView = 2,
        kCostumeView = 7,
    };
    // getCampModel's flags.
    static constexpr std::uint32_t kFollowLink = 0x1;
    static constexpr std::uint32_t kCreate = 0x2;
    static constexpr std::uint32_t kAcceptRebuilding = 0x4;
    // The queued-record character once its model is on stage.
    static constexpr std::uint16_t kNoCharacter = 0xFFFF;
    // The character selector's value of the shop's special entry.
    static constexpr std::uint16_t kSpecialEntry = 0xFFF8;
    // The controls of one frame of the model view.
    struct ViewInput {
        float rightStick[2] = {};
        float leftStick[2] = {};
        bool reset = false;
        bool zoomIn = false;
        bool zoomOut = false;
        bool pan = false;
    };
    // A character's view on the stage.
    struct CharView {
        float pitch = 8.5f;
        float yaw = 17.0f;
        float distance = 1.65f;
        float offsetX = 0.0f;
        float offsetY = 0.0f;
        std::int32_t pose = 0;
        std::int32_t spare[2] = {};
    };
    // A camp model being made: its packages asked for after a few frames,
    // the model made once they are in, shown once it is ready.
    struct PendingModel {
        FAssetLoadRequest* requestA = nullptr;
        FAssetLoadRequest* requestB = nullptr;
        CharWork* model = nullptr;
        // Frames a ready model waited off stage (at most 100).
        std::int32_t age = 0;
        // Frames before the packages are asked for.
        std::int32_t delay = 0;
        std::uint16_t character = kNoCharacter;
        // The packages were asked for (a loaded one needs no request).
        bool requested = false;
    };
    // The auto-equip choice and its owners.
    struct AutoEquip {
        CampMenu* ownerCamp = nullptr;
        ShopMenu* ownerShop = nullptr;
    };

    CampCharStage();
    ~CampCharStage();
    CampCharStage(const CampCharStage&) = delete;
    CampCharStage& operator=(const CampCharStage&) = delete;

    // The owner hands its 63 handle addresses over once (the list is freed),
    // with its shown-character value and itself as the camp or shop owner.
    void init(Zizuz::PArray<UIItem**>& handles, std::int16_t* viewData, CampMenu* camp, ShopMenu* shop);
    // The widget of an entry (null when the entry or the widget is missing).
    UIItem* slot(std::uint32_t n) const { return n < kSlotCount && m_slots[n] != nullptr ? *m_slots[n] : nullptr; }
    UIItem** slotHandle(std::uint32_t n) const { return n < kSlotCount ? m_slots[n] : nullptr; }

    // The widget of an entry; null above 62 or for a missing one.
    UIItem* getSlotWidget(std::uint32_t n) const { return slot(n); }
    // The character the selector shows (0xFFFF when none; the shop's
    // special entry counts as none).
    std::uint16_t selectedCharacter() const;

    // The view of the kind back to its defaults, applied to the current
    // model (the board's takes effect with its next movement).
    void resetModelView(std::int32_t kind = kEquipView);
    // The view on a model item: the equipment kind stands it at x 600, the
    // costume kind at the view's offset + 500.
    void applyModelView(UIItem_3DChar* item, std::int32_t kind);
    // One frame of the sticks and buttons on the view of the kind; true when
    // it changed (and went to the current model or board).
    bool updateModelView(float dt, std::int32_t kind);
    // The same from given controls.
    bool stepModelView(const ViewInput& input, float dt, std::int32_t kind);
    // The board's pose: mode 0 the shop's, 1 the Lumicore page's (with set,
    // over 0.25 s when animate), then its turn from the view; other modes
    // change nothing.
    void applyLumicoreView(UIItem_Lumicore* board, std::int32_t mode, bool set, bool animate);
    // The item list and the holder list slide in or out (centred: they
    // stay in the middle and only fade).
    void showItemList(bool centred);
    void hideItemList(bool centred);
    void showHolderList(bool centred);
    void hideHolderList(bool centred);

    // The model view's defaults and the equipment as it stands, as an owner
    // opens; closeStage lets every camp model and the picture go.
    void openStage();
    void closeStage();
    // The application's equipment table into the snapshot (64 x 10 ids).
    void takeEquipmentSnapshot(const std::uint16_t* table);
    // Close's comparison against the snapshot: 0 nothing, 1 a character on
    // the field re-dressed, 2 a follower or a copy changed.
    std::int32_t refreshChangedEquipment(bool lookOnly);
    // A field character's attachments and model again; outside the party its
    // animation script restarts and it fades back in.
    void redressFieldChar(CharWork* character, bool runAniScript);
    // The player controller reset and the controlled character settled.
    void refreshPlayer();
    // Every camp model (-1) or those of one character go; a character's
    // pending record goes with it.
    void releaseCampChars(std::int16_t id);
    void removePendingModel(std::int16_t id);
    // A camp model out of the draw list and the camp models, unlinked from
    // the field and deleted.
    void releaseCampModel(CharWork* model);
    void showModelColumns(std::uint16_t shownBefore, std::uint16_t id, std::int32_t kind);
    // A model item showing the character (any for null) lets it go.
    void detachCharacter(CharWork* character);
    void releaseBoardTargets();
    void prepareModelItems();
    void prepareBoardItems();
    void setStatusPanelMode(std::int32_t mode);
    // The stage cursor onto a widget over the time (offset to its left).
    void placeCursorOn(UIItem* target, float time, float offsetX, float offsetY, std::int32_t curve, bool followAlpha);
    void placeCursorOnEquipSlot(std::int32_t row, float time, std::int32_t curve);
    void placeCursorOnCostumeSlot(std::int32_t row, float time, std::int32_t curve);
    // The character on stage for a page kind (1 equipment, 7 costume, 2
    // Lumicore): the one shown before slides away in the left column, the
    // new one in on the right. The same one again changes nothing unless
    // forced.
    void showCharacter(std::int16_t id, std::int32_t pageKind, bool force);
    // Both columns' models and rows.
    void showEquipColumns(std::uint16_t shownBefore, std::uint16_t id);
    void showCostumeColumns(std::uint16_t shownBefore, std::uint16_t id);
    // The Lumicore page's columns: each one's arts list, quartz panel and
    // board for its character, the row chosen on the right kept.
    void showLumicoreColumns(std::uint16_t shownBefore, std::uint16_t id);
    // A quartz-page list with the character's arts: those marked to come
    // first (0x20 in the magic row's flag byte), then the others.
    void fillArtsList(UIItem_List* list, std::int16_t id);
    // The slot rows of a column (0 left, 1 right) for the character.
    void setEquipItemText(std::uint32_t column, std::uint16_t id);
    void setCostumeItemText(std::uint32_t column, std::uint16_t id);
    // The columns slide: 1 the previous character came in, 2 and 3 the
    // shop's short compare slides, others the next character.
    void slideEquipColumns(std::int32_t kind);
    void slideCostumeColumns(std::int32_t kind);
    // After the selector moved on the equipment page (0 next, 1 previous;
    // 2-4 the shop's compare view): a character without a model is queued
    // and shown without one until it is made.
    void switchEquipCharacter(std::int32_t slideKind);
    // The registered camp model of the id, or null.
    CharWork* findCampModel(std::uint16_t id) const;
    // Find or make (kFollowLink, kCreate, kAcceptRebuilding): null without a
    // name-table row, while the id is queued (unless rebuilding models are
    // accepted) and when missing without kCreate.
    CharWork* getCampModel(std::uint16_t id, std::uint32_t flags);
    // Into the camp models and the draw list, its animation script loaded;
    // false (a full draw list logged) when refused.
    bool registerCampModel(CharWork* model);
    // False when the model is there; else the id is queued (again) and the
    // model is not ready yet.
    bool queueModelRebuild(std::uint16_t id);
    // The queue's frame on the equipment (1) or costume (7) page.
    void updatePendingModels(std::int32_t pageKind);
    // The costume pose (unless 0), then the model's hook for it runs.
    void playCostumeHook(CharWork* model, std::int32_t pose);
    // The registered models, one frame: the picture load finished, the
    // shown models animated, one model no longer shown released.
    void update(float dt);
    // The item list for a slot row (costume: slots 5-9): a remove row (not
    // on the weapon), then what the party holds that the slot takes.
    void fillEquipItemList(bool costume, std::int32_t cursor, std::uint16_t id);
    // The header and the right status panel for the character, comparing
    // the slot's item with the candidate (-2, -2: nothing compared); the
    // equipment kind writes the right column's rows again.
    void updateStatusPreview(std::uint16_t id, std::int32_t pageKind, std::int32_t current, std::int32_t candidate,
                             std::uint32_t slotNo);
    // A frame of the item list (state 1): 1 when it went back to the slots.
    std::int32_t updateSlotItemList(bool costume);
    // Confirm on an unlocked slot row: the item list comes in (state 1).
    void openSlotItemList(bool costume);
    // The equipment page's item tutorial: once the story asks for it and
    // until it has been seen, the camp menu's script thread runs it and the
    // page waits in kTutorialState. True when it started.
    static constexpr std::int32_t kTutorialState = 5;
    bool startItemTutorial();
    // Who wears the item and may give it up for the slot: a cancel row, then
    // one row a holder (its data the holder's id x 16 + its team).
    void fillHolderList(bool costume, std::uint16_t item, std::int32_t cursor, std::uint16_t id);
    // A frame of the holder list (1 when it went back to the item list) and
    // of the take-over question (1 when the item changed hands).
    std::int32_t updateHolderList(bool costume);
    // Up and down move a list's cursor a row, left and right a page; the
    // stage cursor follows it. True when one of them fired.
    bool moveListCursor(UIItem_List* list);
    // The same for a target list's cursor (its own four moves).
    bool moveTargetCursor(UIItem_TgtList* list);
    std::int32_t updateTakeOver(bool costume);
    // After a slot changed: the sound, the model's hooks and the slot rows.
    void afterSlotChange(bool costume, std::uint16_t id, std::uint32_t slotNo, std::uint16_t before, bool removing);
    // A camp model after a change of what it wears: its attachment hook, and
    // for the costume slot a new skin with its pose's hook.
    void refreshCampModel(CharWork* model, std::uint16_t id, bool costumeSlot);
    // The automatic choice window (false, refused, when all five slots are
    // locked), its answer once given (-1 waiting, -2 cancelled) carried
    // out, and what it does: kinds 1 upgrade, 2-5 fill by a priority.
    bool openAutoEquipChoice(std::uint16_t id);
    std::int32_t pollAutoEquipChoice(std::uint16_t id);
    void autoEquip(std::uint16_t id, std::int32_t kind);
    void removeAccessories(std::uint16_t id);
    // A logical action as the stage's pages read it (mode 1 pressed, 2
    // repeat): while the camp menu's widgets move, the buttons a busy menu
    // ignores are refused and their press is kept for later.
    bool checkInput(std::uint32_t action, std::uint32_t mode);
    // The costume view a character comes with: its record, or the defaults
    // for an id without one or a record that cannot be used.
    CharView storedView(std::uint16_t id) const;
    // The 64 view records to and from the game data's 2,048 bytes.
    void loadCharViews(const std::uint8_t* data);
    void storeCharViews(std::uint8_t* data) const;
    // After the selector moved on the costume page (0 next, 1 previous).
    void switchCostumeCharacter(std::int32_t slideKind);
    // The pages the stage drives; -1 when the page is done.
    std::int16_t updateEquipPage(float dt);
    std::int16_t updateCostumePage(float dt);
    std::int16_t updateLumicorePage(float dt);
    // The Lumicore page's parts: 1 when the character may cast the field art
    // now, 0 when not, -2 while the scenario bars every art.
    std::int32_t canUseArt(std::uint16_t character, std::uint16_t art) const;
    // The columns' panels come in or go (arts: the arts lists, else the
    // quartz-slot lists), with the status and attack-level panels.
    void moveLumicorePanels(bool arts, bool in);
    void enterArtsColumn();
    void leaveArtsColumn();
    void enterBoardColumn();
    void leaveBoardColumn();
    void showArtTargets();
    void hideArtTargets();
    // The leaving board column goes one way, the current one comes from the
    // other.
    void slideBoardColumns(bool backward);
    void focusLumicore(std::uint32_t entry);
    void openArtsColumn(bool quiet);
    void openBoardColumn(bool quiet);
    // Actions 4 and 5 on the Lumicore page: true when one fired.
    bool switchLumicoreCharacter();
    std::int16_t updateSlotChoice(float dt, bool busy);
    // The board column's lists and panels (the quartz list keeps its
    // position when asked to, restored the next time it shows).
    void showMasterList();
    void hideMasterList();
    void showQuartzList();
    void hideQuartzList(std::int16_t savedTop, std::int16_t savedCursor);
    void showCatalog();
    void hideCatalog();
    void showQuartzHolders();
    void hideQuartzHolders();
    // The quartz list for a slot (slots 0 and 1: the master-quartz list),
    // its rows' state the slot-locked state when they may be set.
    void fillQuartzList(std::int16_t slotNo, bool locked);
    // Who wears the quartz and could give it up for the slot: a cancel row,
    // then one row a holder (its value the holder's id x 16 + its team).
    void fillHolderList(std::uint16_t quartz, std::int16_t slotNo, bool locked);
    // A master quartz (9999 empties the slot) into a slot 0 or 1 of the
    // character; a holder gives it up and takes what the slot held.
    void moveMasterQuartz(std::uint16_t quartz, std::uint16_t character, std::int16_t slotNo, std::int16_t holder);
    // The game data's part of the move.
    void moveMasterQuartzRaw(std::uint16_t quartz, std::uint16_t character, std::uint32_t slotNo, std::int16_t holder);
    // The information panel on a master quartz (9999 none); its picture is
    // asked for and handed over once read.
    void showMasterQuartzInfo(std::uint16_t quartz, std::int16_t slotNo, bool reload);
    // The automatic quartz setting: the choice (refused, text 150, when all
    // seven quartz slots are locked), its answer once given (-1 waiting)
    // carried out, and what the answers do: 1 upgrade along the chains,
    // 2-5 fill the empty slots by a priority, 6 take every quartz off.
    bool openAutoQuartzChoice(std::uint16_t character, bool extraEntry);
    std::int32_t pollAutoQuartzChoice(std::uint16_t character);
    void autoSetQuartz(std::uint16_t character, std::int32_t kind, bool stopAtFirst);
    bool setBestQuartzInSlot(std::uint16_t character, std::uint32_t slotNo, std::int32_t priority, bool lineOnly);
    void removeAllQuartz(std::uint16_t character);
    // The board column's states past the slot choice.
    void openBoardSlot();
    void updateMasterList();
    void updateMasterAnswer();
    void updateQuartzList(float dt);
    void updateAutoQuartz();
    void updateQuartzHolders();
    void updateQuartzTakeOver();
    void toggleCatalog(bool closing);
    // After a quartz went into the slot or left it: the board, the marks,
    // the status and the way back to the slot choice.
    void afterQuartzChange(std::uint16_t character, std::uint16_t added, std::uint16_t removed);
    // The help line and the button guide of the stage's pages for the state
    // on screen; the item whose help is shown (9999 none).
    std::uint16_t updateEquipHelp();
    std::uint16_t updateLumicoreHelp();
    std::uint16_t updateCostumeHelp();
    void reset();

    // The draw list of registered camp models (the owner's figure list).
    Zizuz::PArray<CharWork*>* m_drawList = nullptr;

    CampMenu* m_ownerCamp = nullptr;
    ShopMenu* m_ownerShop = nullptr;
    std::int16_t* m_shownCharRef = nullptr;
    UIItem** m_slots[kSlotCount] = {};
    std::int32_t m_slotCursor = 0;
    std::int32_t m_stageState = 0;
    float m_viewZoomSpeed = 0.0f;
    float m_viewPitch = 8.5f;
    float m_viewYaw = 17.0f;
    float m_viewDistance = 2.0f;
    float m_viewOffsetX = 0.0f;
    float m_viewOffsetY = 0.0f;
    CharView m_charViews[kCharacters];
    std::int32_t m_costumePose = 1;
    Zizuz::PArray<char*> m_textLines;
    std::uint16_t m_textIndex = 0;
    // The stage's own models: it alone deletes them, once.
    Zizuz::PArray<CharWork*> m_campChars;
    std::uint8_t m_lumicoreDirect = 0;
    std::uint8_t m_lumicoreFromTeam = 0;
    std::uint16_t m_equipSnapshot[kCharacters][kEquipSlots];
    // The holder and the item of the take-over question.
    std::uint16_t m_takeOverHolder = kNoCharacter;
    std::uint16_t m_takeOverItem = kEmptySlot;
    // The board column: the slot being edited, the arts catalog shown, and
    // the master quartz being moved (its id, who gets it, who has it now).
    std::int16_t m_editSlot = 0;
    std::int32_t m_catalogShown = 0;
    std::uint16_t m_moveQuartz = kEmptySlot;
    std::uint16_t m_moveTarget = kNoCharacter;
    std::int16_t m_moveHolder = -1;
    // A refusal's text is read before the board column goes back to this
    // state (-1 none).
    std::int32_t m_returnState = -1;
    std::uint8_t m_listPosSaved = 0;
    std::int16_t m_listTop = 0;
    std::int16_t m_listCursor = 0;
    Zizuz::PArray<PendingModel> m_pendingModels;
    AutoEquip m_autoEquip;
    // The master-quartz picture and its request.
    std::int32_t m_pictureGroup = 0;
    void* m_pictureObject = nullptr;
    std::uint32_t m_pictureRequest = 0;
    char m_pictureName[2][32] = {};
};
