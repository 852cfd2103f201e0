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
        kStatusA = 7,
        kStatusB = 8,
        kCursor = 11,
        kBoardA = 46,
        kBoardB = 47,
        kMasterQuartz = 53,
        kNoSlot = 61,
        kDim = 62,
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
    // A camp model being rebuilt after a costume change.
    struct PendingModel {
        std::uint32_t requestA = 0;
        std::uint32_t requestB = 0;
        CharWork* model = nullptr;
        float age = 0.0f;
        float delay = 0.0f;
        std::int16_t character = -1;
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

    // Equipment-page defaults: zoom 0, pitch 8.5, yaw 17, distance 2, offsets 0.
    void resetModelView();
    // The model view applied to the model item of the entry at x.
    void applyModelView(std::uint32_t entry, float x);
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
    // The shown character's rows for a page kind.
    void showCharacter(std::int16_t id, std::int32_t pageKind, bool immediate);
    // The camp model of a character made for the stage (null when none).
    CharWork* getCampModel(std::int16_t id, std::int32_t purpose) const;
    void playCostumeHook(CharWork* model, std::int32_t pose);
    // The registered models, one frame: the picture load finished, the
    // shown models animated, one model no longer shown released.
    void update(float dt);
    // The pages the stage drives; -1 when the page is done.
    std::int16_t updateEquipPage(float dt);
    std::int16_t updateCostumePage(float dt);
    std::int16_t updateLumicorePage(float dt);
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
    Zizuz::PArray<CharWork*> m_campChars;
    std::uint8_t m_lumicoreDirect = 0;
    std::uint8_t m_lumicoreFromTeam = 0;
    std::uint16_t m_equipSnapshot[kCharacters][kEquipSlots];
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
