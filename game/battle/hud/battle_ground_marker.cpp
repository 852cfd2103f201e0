/*
 * Keeps the eased placement and colours of one marker and turns the placement into a world matrix.
 * update only advances the eases, so updateWorldMatrix has to run after it before worldMatrix
 * shows the new values. release deletes the meshes and ends in reset, which also gives a new
 * marker its starting values.
 */
#include "game/battle/hud/battle_ground_marker.h"

#include <cmath>

#include "game/draw/custom_sprite.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

// out = a then b, for row vectors on the left.
void multiplyRows(float out[16], const float a[16], const float b[16]) {
    // The product is built in a local array because callers pass the same matrix as out and a.
    float r[16];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r[i * 4 + j] = a[i * 4] * b[j] + a[i * 4 + 1] * b[4 + j] + a[i * 4 + 2] * b[8 + j] + a[i * 4 + 3] * b[12 + j];
        }
    }
    for (int n = 0; n < 16; ++n) {
        out[n] = r[n];
    }
}

void identityMatrix(float m[16]) {
    for (int n = 0; n < 16; ++n) {
        m[n] = n % 5 == 0 ? 1.0f : 0.0f;
    }
}

}  // namespace

BattleGroundMarker::BattleGroundMarker() { reset(); }

BattleGroundMarker::~BattleGroundMarker() {
    release();
    (void)extra.reset();
}

// The mesh pointers are simply dropped, so a marker that still has meshes must go through release
// instead, or they are lost undeleted.
void BattleGroundMarker::reset() {
    meshA = nullptr;
    instanceA = nullptr;
    meshB = nullptr;
    instanceB = nullptr;
    texture = nullptr;
    pivot[0] = pivot[1] = pivot[2] = 0.0f;
    position.set(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
    rotation.set(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
    scale.set(Vector3(1.0f, 1.0f, 1.0f), 0.0f, 0);
    // Both colours start with alpha 0, so a reset marker stays invisible until its user sets a
    // colour.
    colour.set(Vector4(0.0f, 0.0f, 0.0f, 0.0f), 0.0f, 0);
    colour2.set(Vector4(0.0f, 0.0f, 0.0f, 0.0f), 0.0f, 0);
    identityMatrix(worldMatrix);
    textureRect[0] = textureRect[1] = 0.0f;
    textureRect[2] = textureRect[3] = 1.0f;
    age = 0.0f;
    state = kFree;
    owner = nullptr;
    drawMode = kPlainDraw;
    shape = -1;
    (void)extra.reset();
    resetTransform();
}

// Leaves state, colours, pivot and worldMatrix as they are; the matrix keeps the old placement
// until it is rebuilt.
void BattleGroundMarker::resetTransform() {
    owner = nullptr;
    position.set(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
    rotation.set(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
    scale.set(Vector3(1.0f, 1.0f, 1.0f), 0.0f, 0);
    for (int n = 0; n < 3; ++n) {
        spareA[n] = 0.0f;
        spareB[n] = 0.0f;
        spareC[n] = 1.0f;
    }
}

void BattleGroundMarker::release() {
    // One half of a pair is enough, so a mesh left without its instance is still handed over for
    // deletion.
    if (meshA != nullptr || instanceA != nullptr) {
        destroySpriteMesh(meshA, instanceA);
    }
    if (meshB != nullptr || instanceB != nullptr) {
        destroySpriteMesh(meshB, instanceB);
    }
    reset();
}

void BattleGroundMarker::update(float dt) {
    (void)position.update(dt);
    (void)rotation.update(dt);
    (void)scale.update(dt);
    (void)colour.update(dt);
    (void)colour2.update(dt);
    age += dt;
}

// The order is pivot to origin, scale, turns about x, y and z in radians, then position. The pivot
// is not added back, so the pivot point itself lands on position: with pivot x 1, scale 2, no turn
// and position x 5, a point at x 1 goes to 5 and one at x 2 goes to 7.
void BattleGroundMarker::updateWorldMatrix() {
    float m[16];
    identityMatrix(m);
    m[12] = -pivot[0];
    m[13] = -pivot[1];
    m[14] = -pivot[2];
    float s[16];
    identityMatrix(s);
    s[0] = scale.current.getX();
    s[5] = scale.current.getY();
    s[10] = scale.current.getZ();
    multiplyRows(m, m, s);
    const float ax = rotation.current.getX();
    const float ay = rotation.current.getY();
    const float az = rotation.current.getZ();
    float rx[16];
    identityMatrix(rx);
    rx[5] = std::cos(ax);
    rx[6] = std::sin(ax);
    rx[9] = -std::sin(ax);
    rx[10] = std::cos(ax);
    float ry[16];
    identityMatrix(ry);
    ry[0] = std::cos(ay);
    ry[2] = -std::sin(ay);
    ry[8] = std::sin(ay);
    ry[10] = std::cos(ay);
    float rz[16];
    identityMatrix(rz);
    rz[0] = std::cos(az);
    rz[1] = std::sin(az);
    rz[4] = -std::sin(az);
    rz[5] = std::cos(az);
    multiplyRows(m, m, rx);
    multiplyRows(m, m, ry);
    multiplyRows(m, m, rz);
    m[12] += position.current.getX();
    m[13] += position.current.getY();
    m[14] += position.current.getZ();
    for (int n = 0; n < 16; ++n) {
        worldMatrix[n] = m[n];
    }
}
