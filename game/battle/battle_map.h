// The battle area around the battle's centre: a circle or a rectangle
// turned about the vertical axis, and the direction the battle faces. The
// grid of cells over it comes with the battle map's routes.
#pragma once

#include "engine/core/vector_math.h"

class BattleProc;

class BattleMap {
public:
    static constexpr float kMaxRadius = 10.0f;
    static constexpr float kMaxExtent = 20.0f;
    static constexpr int kCircle = 0;
    static constexpr int kRectangle = 1;

    explicit BattleMap(BattleProc* battle) : battle(battle) {}

    // The shape and its size, cut to the limits.
    void setCircle(float r);
    void setRectangle(float w, float d);
    // A point relative to the centre, turned by -rotation, and back.
    Zizuz::Math::Vector3 toLocal(const Zizuz::Math::Vector3& point) const;
    Zizuz::Math::Vector3 toWorld(const Zizuz::Math::Vector3& local) const;

    Zizuz::Math::Vector4 centre = Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    int shape = kCircle;
    float radius = kMaxRadius;
    float width = kMaxExtent;
    float depth = kMaxExtent;
    float rotation = 0.0f;
    float facing = 0.0f;
    BattleProc* battle = nullptr;
};
