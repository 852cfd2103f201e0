// The field's fast-travel object as the scripts drive it: the destinations
// of its table with their unlock and new-mark flags, the registered list and
// the bars, the selection the screen starts on, the screen's run state, the
// target mark and the extra map icons. The screen itself and the reader of
// its table come with the fast-travel screens; until then the table holds
// the rows its owner gives it.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"

class KX3App;

struct MapJumpRow {
    std::uint16_t id = 0;
    std::uint16_t region = 0;
    std::uint16_t area = 0;
    std::uint16_t episode = 0;
    // The first byte 0: a destination the scripts may unregister; the
    // second 0: unlocked by a visit of its map.
    std::uint8_t flags[2] = {};
    char map[32] = {};
    char entry[32] = {};
    // x = 99999 means no start position.
    float position[3] = {99999.0f, 0.0f, 0.0f};
    float yaw = 0.0f;
};

class MapJumpTable {
public:
    static constexpr std::uint32_t kCapacity = 750;
    // False when full or the id is taken.
    bool add(const MapJumpRow& row);
    const MapJumpRow* find(std::uint16_t id) const;
    std::uint32_t count() const { return m_rows.count(); }
    const MapJumpRow& row(std::uint32_t n) const { return m_rows[n]; }

private:
    Zizuz::PArray<MapJumpRow> m_rows;
};

class MapJump : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kDestinationCount = 750;
    static constexpr std::uint16_t kUnlockFlagFirst = 8960;
    static constexpr std::uint16_t kNewMarkFlagFirst = 9710;

    struct TargetMark {
        std::uint16_t kind = 0;  // 0: no mark
        std::uint16_t destination = 0;
        std::uint16_t region = 0;
        std::uint16_t x = 0;
        std::uint16_t y = 0;
    };
    struct MapIcon {
        std::uint16_t icon = 0;  // 1-based cell of the icon sheet
        std::uint16_t region = 0;
        std::uint16_t x = 0;
        std::uint16_t y = 0;
    };

    explicit MapJump(KX3App* app = nullptr) : m_app(app) {}
    virtual ~MapJump() = default;
    int setup() { return 0; }
    void update(float) {}

    MapJumpTable& table() { return m_table; }
    const MapJumpTable& table() const { return m_table; }

    void setArea(std::uint16_t area) { m_area = area; }
    void setRegion(std::uint16_t region) { m_region = region; }
    std::uint16_t getArea() const { return m_area; }
    std::uint16_t getRegion() const { return m_region; }
    // Registered when its unlock flag is set and the table has it.
    void addId(std::uint16_t id);
    // Only a destination the scripts may unregister (episode 99 or first flag byte 0).
    void subId(std::uint16_t id);
    bool isRegistered(std::uint16_t id) const { return id < kDestinationCount && m_registered[id]; }
    void clearIds();
    void setBan(std::uint16_t id);
    void resetBan(std::uint16_t id);
    bool isBan(std::uint16_t id) const;
    void clearBans();
    // Every destination of the area or region (key 0: none).
    void addArea(std::uint16_t area);
    void addRegion(std::uint16_t region);
    void subArea(std::uint16_t area);
    void subRegion(std::uint16_t region);
    void banArea(std::uint16_t area);
    void banRegion(std::uint16_t region);
    void unbanArea(std::uint16_t area);
    void unbanRegion(std::uint16_t region);
    // The region and area of the first destination on the map.
    void selectCurrentMap(const char* map);
    void visitMap(const char* map, bool force);
    // The map's first destination in the table is unlocked.
    bool isMapUnlocked(const char* map) const;
    void clearNewMarks(const char* map);
    void registerEpisode(std::uint16_t episode, bool on);
    std::uint32_t countUnlocked(std::uint16_t region) const;

    // The screen: refused while scenario flag 10491 is set; runs until it closes.
    void open(std::int32_t kind, bool skipHooks, std::uint8_t mode);
    void close() { m_screenState = 0; }
    // The player's confirm on the open screen; the destination it picks
    // comes with the screen's lists, so until then the confirms are counted.
    void confirm() { ++m_confirms; }
    std::uint32_t getConfirmCount() const { return m_confirms; }
    std::uint32_t getScreenState() const { return m_screenState; }
    std::uint8_t getOpenMode() const { return m_openMode; }

    // Destination 9999 is the one in work value 63 when stored.
    void setTargetMark(std::uint16_t kind, std::uint16_t destination, std::uint16_t region, std::uint16_t x,
                       std::uint16_t y);
    const TargetMark& getTargetMark() const { return m_mark; }
    void clearIcons() { m_icons.reset(); }
    void addIcon(const MapIcon& icon) { (void)m_icons.pushBack(icon); }
    std::uint32_t getIconCount() const { return m_icons.count(); }
    const MapIcon& getIcon(std::uint32_t n) const { return m_icons[n]; }

private:
    bool flag(std::uint32_t flag) const;
    void setFlag(std::uint32_t flag, bool on);
    template <typename Each>
    void forRows(Each each) const {
        for (std::uint32_t n = 0; n < m_table.count(); ++n) {
            each(m_table.row(n));
        }
    }

    KX3App* m_app;
    MapJumpTable m_table;
    bool m_registered[kDestinationCount] = {};
    bool m_banned[kDestinationCount] = {};
    std::uint16_t m_area = 0;
    std::uint16_t m_region = 0;
    std::uint32_t m_screenState = 0;
    std::uint8_t m_openMode = 0;
    std::uint32_t m_confirms = 0;
    TargetMark m_mark;
    Zizuz::PArray<MapIcon> m_icons;
};
