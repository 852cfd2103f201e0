// What the battle's scene scripts keep on a fighter for themselves: the work
// values and extra values they store and read back, their id lists, the
// state bytes and robot values, the cursor over the action's targets, the
// safety point and the pull timer.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/vector_math.h"
#include "game/battle/route_points.h"

struct BattleScriptValues {
    static constexpr std::uint32_t kIdLists = 4;
    static constexpr std::uint32_t kExtraValues = 8;
    static constexpr std::uint32_t kIdCapacity = 64;

    // Work values 0 and 1 and the 16-bit work value 2.
    std::int32_t work[2] = {};
    std::uint16_t work16 = 0;
    std::int32_t extra[kExtraValues] = {};
    std::int32_t value32 = 0;
    std::uint16_t value16[3] = {};
    std::uint8_t stateBytes[2] = {};
    std::uint16_t robotValues[3] = {};
    // The first to fourth id lists.
    Zizuz::PArray<std::uint16_t> ids[kIdLists];
    // The cursor over the action's targets.
    std::uint32_t targetCursor = 0;
    Zizuz::Math::Vector3 safetyPoint = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    // The facing a script stored (radians).
    float storedFacing = 0.0f;
    // The time the last scripted turn takes.
    float turnTime = 0.0f;
    // A move a script started that the fighter finishes on its own.
    bool backgroundMove = false;
    // Seconds left of a pull, negative while none runs.
    float pullTimer = -1.0f;
    // The animation a script put aside: its clip (by name when it has one)
    // and where in it the fighter stood.
    struct SavedClip {
        std::int32_t clip = -1;
        char name[32] = {};
        float time = 0.0f;
    };
    SavedClip savedClip;
    // A walk along the planned route under way, and the index of the next
    // route point it walks to.
    bool walkingRoute = false;
    std::uint32_t routeIndex = 0;
    // The route-point record, made by the first point a script gives.
    bool hasRoutePoints = false;
    RoutePoints routePoints;

    bool hasId(std::uint32_t list, std::uint16_t id) const {
        if (list >= kIdLists) {
            return false;
        }
        for (std::uint16_t at : ids[list]) {
            if (at == id) {
                return true;
            }
        }
        return false;
    }
    // Appended unless there (or the list full).
    void addId(std::uint32_t list, std::uint16_t id) {
        if (list < kIdLists && !hasId(list, id) && ids[list].count() < kIdCapacity) {
            (void)ids[list].pushBack(id);
        }
    }
    void removeId(std::uint32_t list, std::uint16_t id) {
        if (list >= kIdLists || !hasId(list, id)) {
            return;
        }
        Zizuz::PArray<std::uint16_t> kept;
        bool removed = false;
        for (std::uint16_t at : ids[list]) {
            if (at == id && !removed) {
                removed = true;
            } else {
                (void)kept.pushBack(at);
            }
        }
        (void)ids[list].assign(kept);
    }
};
