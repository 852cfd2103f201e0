// The characters' like levels: points per like slot (32, kept by the save
// image), points granted by the scene script and not yet shown, the level
// and stage they give by the "LikeChara" and "LikeLevelExp" rows, the
// counting panel that moves the pending points over and flashes each level
// reached, and the point indicator with its count.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "framework/core/lerped_value.h"

// A "LikeChara" row as the like levels read it (slot, character, the
// scenario flags of its two stages, its mark and its activity, its highest
// level).
struct LikeCharaRow {
    std::uint16_t slot = 0;
    std::int16_t chrId = 0;
    std::int16_t stage1Flag = 0;
    std::int16_t stage2Flag = 0;
    std::int16_t markFlag = 0;
    std::int16_t activeFlag = 0;
    std::uint8_t maxLevel = 0;
};

class LikeLvMgr : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kSlots = 32;
    static constexpr std::uint8_t kTopLevel = 5;
    static constexpr std::uint16_t kNoCharacter = 0xFFFF;

    class LikeLvWindow : public Zizuz::PMemoryBase {
    public:
        explicit LikeLvWindow(LikeLvMgr* owner) : owner(owner) {}
        virtual ~LikeLvWindow() = default;

        LikeLvMgr* owner = nullptr;
        // 0 idle, 1 fading in, 2 counting, 3 message shown, 4 fading out.
        std::uint32_t state = 0;
        LerpedValue<float> alpha;
        bool hasRow = false;
        LikeCharaRow row;
        std::uint8_t startLevel = 0;
        std::uint8_t instant = 0;
        // A newly reached level's remaining flash; -1 not reached yet.
        float pipFlash[kTopLevel] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
        float tickTimer = 0.0f;
    };

    class PointInfo : public Zizuz::PMemoryBase {
    public:
        virtual ~PointInfo() = default;

        bool hasRow = false;
        LikeCharaRow row;
        LerpedValue<float> alpha;
        // 0 hidden, 1 fading in, 2 shown, 3 fading out.
        std::uint32_t state = 0;
        std::int32_t count = 0;
        std::uint8_t stageMode = 0;
        std::uint8_t variant = 0;
        float y = 0.0f;
    };

    LikeLvMgr();
    virtual ~LikeLvMgr();
    LikeLvMgr(const LikeLvMgr&) = delete;
    LikeLvMgr& operator=(const LikeLvMgr&) = delete;

    // ---- Points ----
    void clearPoints();
    // The points of a slot as the save image keeps them (0 past slot 31).
    std::uint32_t getSlotPoints(std::uint32_t slot) const { return slot < kSlots ? likePoints[slot] : 0; }
    void setSlotPoints(std::uint32_t slot, std::uint32_t points) {
        if (slot < kSlots) {
            likePoints[slot] = points;
        }
    }
    std::uint8_t getLikeLevel(std::uint16_t charId) const;
    std::uint32_t getLikePoints(std::uint16_t charId) const;
    std::uint8_t getMaxLikeLevel(std::uint16_t charId) const;
    std::uint32_t getPointsToMax(std::uint16_t charId) const;
    std::uint32_t getPendingLikePoints(std::uint16_t charId) const;
    void setLikePoints(std::uint16_t charId, std::uint32_t n);
    void setPendingLikePoints(std::uint16_t charId, std::uint32_t n);
    // The points of the level (the highest level at most).
    void setLikeLevel(std::uint16_t charId, std::uint32_t level);
    // Pending points that take the character n levels up (its highest at
    // most).
    void addPendingLevels(std::uint16_t charId, std::uint32_t n);

    // ---- Stages ----
    std::uint32_t getLikeStage(std::uint16_t charId) const;
    static std::uint32_t getLikeStageOfRow(const LikeCharaRow* row);
    bool hasLikeStages(std::uint16_t charId) const;
    static bool isStage2(const LikeCharaRow* row);
    static bool isMarked(const LikeCharaRow* row);
    // The first row (table order) whose activity flag is set; 0xffff none.
    std::uint16_t findActiveCharacter() const;

    // ---- The panels ----
    // The next character with pending points below its highest level is
    // shown (those at it take theirs at once); false when none is left.
    bool openWindow(bool instant);
    bool isWindowActive() const { return window != nullptr && window->state != 0; }
    bool isPointInfoActive() const { return pointInfo != nullptr && pointInfo->state != 0; }
    void showPointInfo(std::uint16_t charId, std::uint8_t stageMode, std::uint8_t variant);
    void hidePointInfo(bool immediately);
    void update(float dt);
    // The counting panel and the point indicator, when active, through the
    // link services' drawing.
    void renderWindow() const;
    void renderPointInfo() const;

    // The points from level - 1 to the level (0 without a row).
    static std::uint32_t likeLevelPoints(std::uint32_t level);
    // The row of a character, false when there is none (or its slot lies
    // past the points, refused with a line).
    bool findRow(std::uint16_t charId, LikeCharaRow& out) const;
    // The level the points give under the row's highest level.
    static std::uint8_t levelOf(const LikeCharaRow& row, std::uint32_t points);
    // The points of levels 0 to the level.
    static std::uint32_t pointsOfLevel(std::uint32_t level);

    LikeLvWindow* window = nullptr;
    PointInfo* pointInfo = nullptr;
    std::uint32_t likePoints[kSlots] = {};
    std::uint32_t pendingLikePoints[kSlots] = {};

private:
    void updateWindow(float dt);
    void countPoints(float dt);
    void startFadeOut();
};
