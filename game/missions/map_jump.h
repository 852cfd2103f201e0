// The field's fast-travel object: which destinations the game offers and
// bars, the current region and group, the script-set markers, the group
// lists and navigation icons the screen shows, and the tables behind them.
// Unlocks and new-marks are scenario flags (saved with the game); offering,
// bars and markers live only here and scripts set them up after each scene
// start. The screen itself (lists, pictures, overview) sits above the field
// and the widgets and installs its maker at start-up; without it the field
// gets this plain object, whose screen never opens.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/camp/field_menus.h"

class FieldScene;
class KX3App;
class FrameStateWriter;
class MapJumpTable;
class NaviIconTable;
struct MapJumpData;

// The region tab bar: the regions that hold an offered destination, the one
// under the cursor and the switching between them.
struct MapJumpRegionTabs {
    static constexpr std::uint32_t kRegionCount = 14;

    std::uint8_t present[kRegionCount] = {};
    std::uint16_t currentRegion = 0;
    std::uint16_t tabs[kRegionCount] = {};
    std::uint16_t tabCount = 0;
    std::uint16_t cursor = 0;
    float offsets[kRegionCount] = {};
    bool offsetsSet = false;
    std::uint8_t inputLock = 0;

    // The tab list for a fresh open (region orders from the table).
    void build(std::uint16_t region, const MapJumpTable* table, const KX3App* app);
    bool canSwitch(const KX3App* app) const;
    // Pad action 5 (repeat) to the next tab, else 4 to the previous one,
    // wrapping; true when the current region changed.
    bool updateSwitching(KX3App* app);
};

class MapJump : public FieldMenuBase {
public:
    static constexpr std::uint32_t kDestinationCount = 750;
    static constexpr std::uint16_t kUnlockFlagFirst = 8960;
    static constexpr std::uint16_t kNewMarkFlagFirst = 9710;
    static constexpr std::uint32_t kGroupCapacity = 40;
    static constexpr std::uint32_t kEntryCapacity = 40;
    static constexpr std::uint32_t kIconSlotCount = 40;
    static constexpr std::uint16_t kNoCursor = 0xFFFF;

    struct HereMarker {
        std::uint16_t kind = 0;  // 0: hidden
        std::uint16_t group = 0;
        std::uint16_t region = 0;
        std::uint16_t x = 0;
        std::uint16_t y = 0;
    };
    struct RegionMarker {
        std::uint16_t id = 0;  // cell id + 1 of the marker sheet
        std::uint16_t region = 0;
        std::uint16_t x = 0;
        std::uint16_t y = 0;
    };
    struct GroupEntry {
        std::uint16_t destination = 0;
        std::uint16_t enabled = 0;
        std::uint8_t markA = 0;
        std::uint8_t markB = 0;
    };
    struct GroupRecord {
        std::uint16_t groupId = 0;
        std::uint16_t headerId = 0;
        std::uint8_t entryCount = 0;
        std::uint8_t selfDestination = 0;
        std::uint8_t enabled = 0;
        std::uint8_t barred = 0;
        std::uint8_t markA = 0;
        std::uint8_t markB = 0;
        GroupEntry entries[kEntryCapacity];
    };
    struct NaviIconSlot {
        std::uint16_t x = 0;
        std::uint16_t y = 0;
        std::uint16_t destination = 0;
        std::uint16_t group = 0;
        std::uint16_t kind = 0;
        std::uint16_t spreadCount = 0;
        std::uint16_t active = 0;
        std::uint16_t slotIndex = 0;
        std::uint16_t needFlag = 0;
        std::uint16_t clearFlag = 0;
        std::uint16_t needFlag2 = 0;
        std::uint16_t hideFlag = 0;
        std::uint16_t tableX = 0;
        std::uint16_t tableY = 0;
        std::uint16_t stateFlagA = 0;
        std::uint16_t stateFlagB = 0;
        std::uint16_t options = 0;

        // 0 none; 1 flag B clear; 3 (work 10 is 0) or 2 flag A clear.
        std::uint32_t getBadgeState(const KX3App* app) const;
    };
    // Bit (row modulo 32) marks a row: rows 32-39 share rows 0-7's bits.
    struct MarkMasks {
        std::uint32_t newMark = 0;
        std::uint32_t markA = 0;
        std::uint32_t markB = 0;
    };

    explicit MapJump(KX3App* app = nullptr);
    ~MapJump() override;
    MapJump(const MapJump&) = delete;
    MapJump& operator=(const MapJump&) = delete;

    // Scene start: fresh tables, everything cleared.
    virtual void init();
    // Scene end: the tables go, then whatever the screen holds.
    virtual void release();

    // ---- The screen (the installed one overrides these) ----
    // A fresh open or, with reopen, the rebuild of a region change.
    virtual void open(bool reopen, bool skipHooks, std::uint8_t displayMode);
    void update(float dt) override { (void)dt; }
    virtual void render() {}
    int close() override;
    virtual void closeMenus() {}
    virtual bool isOverviewOpen() const { return false; }
    // The overview's own state for the frame record while it is open (its
    // step, zoom, pitch, distance and target); nothing on the plain object.
    virtual void writeOverviewState(FrameStateWriter& /*out*/) const {}
    bool isNormalDisplay() const { return displayMode == 0; }

    // ---- Per destination (ids of 750 and more are refused) ----
    void addId(std::uint16_t id);
    void subId(std::uint16_t id);
    void setBan(std::uint16_t id);
    void resetBan(std::uint16_t id);
    bool isBan(std::uint16_t id) const;
    bool isOffered(std::uint16_t id) const { return id < kDestinationCount && offered[id] != 0; }

    // ---- By group or region (key 0 does nothing) ----
    void addGroup(std::uint16_t group);
    void addRegion(std::uint16_t region);
    void subGroup(std::uint16_t group);
    void subRegion(std::uint16_t region);
    void setBanGroup(std::uint16_t group);
    void setBanRegion(std::uint16_t region);
    void resetBanGroup(std::uint16_t group);
    void resetBanRegion(std::uint16_t region);

    // ---- Whole state ----
    void clearBans();
    void clearIds();
    void setGroup(std::uint16_t value) { group = value; }
    void setRegion(std::uint16_t value) { region = shownImage = value; }
    void setGroupFromCurrentMap();
    // A group of 9999 takes work value 63.
    void setHereMarker(std::uint16_t kind, std::uint16_t markerGroup, std::uint16_t markerRegion, std::uint16_t x,
                       std::uint16_t y);
    void clearRegionMarkers() { regionMarkers.reset(); }
    void addRegionMarker(const RegionMarker& marker) { (void)regionMarkers.pushBack(marker); }

    // ---- Unlocking ----
    void unlockMap(const char* map, bool force);
    bool isMapUnlocked(const char* map) const;
    void clearNewMarksOfMap(const char* map);
    void setEpisodeUnlocked(std::uint16_t episode, bool on);
    std::uint32_t countUnlockedInRegion(std::uint16_t region) const;
    // Asks for the change to the destination's map at once (the script
    // jump) and gives its row back, null when there is none; the caller
    // hands the field the row's arrival (arrivalOf).
    const MapJumpData* jumpNow(std::uint16_t id);
    // The arrival position and heading (radians) of a row; false for a row
    // that arrives at its map's entry point.
    static bool arrivalOf(const MapJumpData& row, float position[3], float rotation[3]);

    // ---- Group lists ----
    bool isFlatList() const;
    bool buildGroupList(bool reopen);
    // The listed group of openGroup, else the first; null when none.
    const GroupRecord* findOpenGroup() const;
    std::uint32_t getGroupCount() const { return groupCount; }
    const GroupRecord* getListedGroup(std::uint32_t n) const { return n < groupCount ? groupList[n] : nullptr; }
    // The first list's cursor start of a fresh open (scroll top and row of 16).
    void findCursorStart(std::uint32_t& scrollTop, std::uint32_t& cursorRow) const;
    // Both lists' masks; firstCursor is the first list's cursor index.
    void computeMarkMasks(std::uint32_t firstCursor, MarkMasks& first, MarkMasks& second) const;

    // ---- Navigation icons ----
    void clearNaviIcons();
    // Every row of the icon table, in table order, after clearing the slots.
    void placeNaviIcons();
    void addNaviIcon(std::uint16_t kind, std::uint16_t destination, std::uint16_t x, std::uint16_t y,
                     std::uint16_t needFlag, std::uint16_t clearFlag, std::uint16_t needFlag2, std::uint16_t hideFlag,
                     std::uint16_t stateFlagA, std::uint16_t stateFlagB, std::uint16_t options);
    // Positions from the table and the spreading of icons on one spot among
    // the icons of cursorGroup.
    void layoutNaviIcons(std::uint16_t cursorGroup);
    const NaviIconSlot& getNaviIcon(std::uint32_t n) const { return naviIcons[n]; }

    KX3App* getApp() const { return m_app; }
    FieldScene* getField() const;
    const MapJumpTable* getTable() const { return m_table; }
    const NaviIconTable* getNaviIconTable() const { return m_naviIconTable; }
    bool flag(std::uint32_t number) const;

    // Scripts read chosenDestination, region, chosenEpisode and group as
    // system values 6, 10, 11 and 17 and write 6 and 11.
    std::uint16_t chosenDestination = 0;
    std::uint16_t state = 0;
    std::uint16_t region = 0;
    std::uint16_t shownImage = 0;
    std::uint16_t openRegion = 0;
    std::uint16_t chosenEpisode = 0;
    std::uint16_t group = 0;
    std::uint16_t openGroup = 0;
    std::uint16_t cursorGroup = 0;
    std::uint16_t prevCursorGroup = kNoCursor;
    std::uint16_t groupEnabled = 0;
    std::uint16_t cursorDestination = 0;
    std::uint16_t prevCursorDestination = kNoCursor;
    std::uint16_t destinationEnabled = 0;
    std::uint16_t secondListOpen = 0;
    HereMarker hereMarker;
    std::uint8_t bans[94] = {};
    std::uint16_t offered[kDestinationCount] = {};
    NaviIconSlot naviIcons[kIconSlotCount];
    MapJumpRegionTabs regionTabs;
    Zizuz::PArray<RegionMarker> regionMarkers;
    std::uint8_t displayMode = 0;
    std::uint8_t overviewOpen = 0;
    std::uint8_t confirmOpen = 0;
    std::uint8_t frontPicture = 0;

protected:
    void setFlag(std::uint32_t number, bool on);
    // Every row with a non-zero id whose group (or region) is the key.
    template <typename Each>
    void forRowsOf(std::uint16_t key, bool byGroup, Each each) const;
    std::int32_t findListIndex(std::uint16_t groupId) const;

    KX3App* m_app;
    MapJumpTable* m_table = nullptr;
    NaviIconTable* m_naviIconTable = nullptr;
    GroupRecord m_groups[kGroupCapacity];
    GroupRecord* groupList[kGroupCapacity] = {};
    std::uint16_t groupCount = 0;
};

// The field's maker of the installed screen (null: the plain object).
using MapJumpMaker = MapJump* (*)(KX3App* app);
void setMapJumpMaker(MapJumpMaker maker);
MapJump* makeMapJump(KX3App* app);
