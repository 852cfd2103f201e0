// The battle area around the battle's centre (a circle, or a rectangle
// turned about the vertical axis) and the grid of 40 x 40 cells of 0.5
// units laid over the 20 x 20 units around the centre, never rotated: each
// cell's ground height, its state for the fighter about to move, the step
// counts from the centre and the clearance scores of the free-spot search.
// The routes over the grid are in battle_map_routes.cpp, the placing of
// groups and summons in battle_arrange.cpp.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"
#include "game/battle/battle_route.h"

class BattleCharWork;
class BattleProc;

// A cell of the grid.
struct GridCell {
    std::int32_t column = 0;
    std::int32_t row = 0;
};

// Cells in walking order; a descent never visits more cells than the grid has.
struct CellPath {
    static constexpr std::uint32_t kCapacity = 1601;
    std::uint32_t count = 0;
    GridCell cells[kCapacity];
};

class BattleMap {
public:
    static constexpr float kMaxRadius = 10.0f;
    static constexpr float kMaxExtent = 20.0f;
    static constexpr int kCircle = 0;
    static constexpr int kRectangle = 1;
    static constexpr std::int32_t kCells = 40;
    static constexpr std::uint32_t kCellCount = 1600;
    static constexpr float kCellSize = 0.5f;
    static constexpr float kNoGround = -10000.0f;
    // Cell states after buildCells.
    static constexpr std::int16_t kFree = 0;
    static constexpr std::int16_t kOccupied = -1;
    static constexpr std::int16_t kOutside = -2;
    static constexpr std::int16_t kBeyondMove = -3;
    static constexpr std::int16_t kRouteEnd = -5;
    // Collision groups of the battle geometry.
    static constexpr std::uint16_t kNoBattleGroundMask = 64;
    static constexpr std::uint16_t kGroundMask = 6146;
    static constexpr std::uint16_t kBlockingMask = 1672;

    explicit BattleMap(BattleProc* battle) : battle(battle) {}
    BattleMap(const BattleMap&) = delete;
    BattleMap& operator=(const BattleMap&) = delete;

    // The shape and its size, cut to the limits with a level-1 warning.
    void setCircle(float r);
    void setRectangle(float w, float d);
    // Twice the radius, the rectangle's diagonal, 20 for another shape.
    float extent() const;
    // A point relative to the centre, turned by -rotation, and back.
    Zizuz::Math::Vector3 toLocal(const Zizuz::Math::Vector3& point) const;
    Zizuz::Math::Vector3 toWorld(const Zizuz::Math::Vector3& local) const;

    // ---- The grid (battle_map_grid.cpp) ----
    // The cell holding the point (indexes truncated toward zero, so less
    // than a cell beyond the low edge is still index 0); with clamp each
    // index is held to 0..39, without it a point off the grid (or not a
    // number) fails.
    bool cellOf(const Zizuz::Math::Vector3& point, bool clamp, GridCell& out) const;
    // The cell's centre at the centre's height, or at its ground height
    // (-10000 for indexes off the grid).
    Zizuz::Math::Vector3 cellCentre(std::int32_t column, std::int32_t row, bool withHeight) const;
    float heightAt(std::int32_t column, std::int32_t row) const;
    std::int16_t stateAt(std::int32_t column, std::int32_t row) const;
    // The state of the point's cell (clamped) is 0 or more.
    bool isCellOpen(const Zizuz::Math::Vector3& point) const;
    void setCellState(std::int32_t column, std::int32_t row, std::int16_t value);
    // 1-8 by the step's main direction (same cell: 1).
    static std::int32_t directionCode(std::int32_t fromColumn, std::int32_t fromRow, std::int32_t toColumn,
                                      std::int32_t toRow);
    // Ground heights of every cell: -10000 where a corner has no ground or
    // a body or wall stands in the cell; all 0 after a warning when the
    // centre is not on the ground.
    void buildHeights();
    // The cell states for the fighter about to move (null: none); nothing
    // to do when it owns the grid already, unless forced.
    void buildCells(BattleCharWork* mover, bool skipRiders, bool force);
    // Step counts from the centre's cell over the cells free at the time.
    void buildCentreField();
    // buildHeights, buildCells without a fighter and the centre field.
    void prepare();
    void clearCells();
    // A new turn: the next build of the cell states runs again even for
    // the fighter that built them last (others may have moved since).
    void startTurn() { gridOwner = nullptr; }
    void clearCentreField();
    void clearClearance();
    // Map objects of flag 0x40000 within 10 units of the centre lose flag 0x1.
    void releaseNearbyObjects();
    // A fighter standing where no route leads to the centre is moved to the
    // nearest free cell from which one does.
    void pushOutOfBlockedCell(BattleCharWork* character);
    // True when the square of the cell overlaps the circle in the xz plane.
    bool cellTouchesCircle(std::int32_t column, std::int32_t row, float x, float z, float r) const;

    // ---- Routes (battle_map_routes.cpp) ----
    void floodFrom(std::int32_t column, std::int32_t row);
    // The descent from start to goal down the grid (cellState, or the centre
    // field): its length in cells, 0 when they meet, -1 when stuck.
    float traceRoute(const GridCell& goal, const GridCell& start, CellPath& path, bool useCentreField) const;
    bool isReachable(const GridCell& goal, const GridCell& start) const;
    bool makeRoute(BattleCharWork* mover, bool changeMove, bool checkOnly, Zizuz::Math::Vector3* out);
    std::uint32_t routeCandidatesNear(const BattleCharWork* target, float reach, float up, float down,
                                      GridCell* out) const;
    bool findStandableNear(BattleCharWork* character, const Zizuz::Math::Vector3& point, Zizuz::Math::Vector3& out,
                           const Zizuz::Math::Vector3* hint, bool forgetOwner);
    bool findFreeSpot(Zizuz::Math::Vector3& out);
    bool slideAgainstWalls(Zizuz::Math::Vector3& wanted, const Zizuz::Math::Vector3& current) const;
    // The giant robot's stick-driven move: the point pushed along the stick
    // as the camera looks (7.5 units a second at full tilt) and held inside
    // the area; false without stick input.
    bool freeMoveTarget(BattleCharWork* character, Zizuz::Math::Vector3& point, float dt) const;
    // The target point moved so, within MOV and along the walls, and a route
    // to it; true when the fighter has a route.
    bool freeMove(BattleCharWork* character, float dt);

    // ---- Placing (battle_arrange.cpp) ----
    // The ring search for a free place of a fighter around an origin:
    // rings 0.5 apart (up to 999), 16 directions from the fighter's facing;
    // a place is a free cell with a route to the centre where a sphere of
    // the fighter's radius plus the margin touches nothing. Logs the place.
    bool findStandPlace(BattleCharWork* character, const Zizuz::Math::Vector3& origin, float margin,
                        Zizuz::Math::Vector3& out) const;
    bool placeSummons(BattleCharWork* summoner, std::uint32_t keys, const Zizuz::Math::Vector3& point,
                      float distance);

    BattleCharWork* gridOwner = nullptr;
    std::int16_t centreField[kCellCount] = {};
    std::int16_t cellState[kCellCount] = {};
    float heights[kCellCount] = {};
    float clearance[kCellCount] = {};
    Zizuz::Math::Vector4 centre = Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    int shape = kCircle;
    float radius = kMaxRadius;
    float width = kMaxExtent;
    float depth = kMaxExtent;
    float rotation = 0.0f;
    float facing = 0.0f;
    BattleProc* battle = nullptr;

private:
    static std::uint32_t indexOf(std::int32_t column, std::int32_t row) {
        return static_cast<std::uint32_t>(row * kCells + column);
    }
    static bool onGrid(std::int32_t column, std::int32_t row) {
        return column >= 0 && column < kCells && row >= 0 && row < kCells;
    }
    // The route's points held inside the area with the mover's radius.
    Zizuz::Math::Vector3 holdRoutePoint(const Zizuz::Math::Vector3& point, float moverRadius) const;
    // Scratch paths of makeRoute and the searches (the grid is small, a
    // path of the whole grid is 12.8 kB).
    mutable CellPath m_path;
    mutable CellPath m_bestPath;
    BattleRoutePoint m_routePoints[BattleRoute::kCapacity];
};

// The ground under a point: a ray from 1.5 above to 1000 below; none when
// it meets a place without battle ground (mask 64) or no ground (mask
// 6146); otherwise the point moves onto the hit.
bool groundProbe(Zizuz::Math::Vector3& point);
