// The field camera manager as far as the field's set-up, entry, leaving and
// map reading drive it: its control flags, mode value, current parameter
// set, the map's cameras, the per-frame snapshot, and the view that objects
// and effects test against (its world transform, eye and frustum planes).
// Following, sweeping, shaking and the view build come with the camera
// itself; until then the field hands its own camera's view in.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"
#include "game/camera_effects/camera_param.h"

// One camera of the map description, owned by the manager's list.
struct MapCamera : Zizuz::PMemoryBase {
    char name[16] = {};
    CameraParam paramsAlt;
    CameraParam paramsSmall;
};

class KX3CameraMngr {
public:
    static constexpr std::uint32_t kDuctFlag = 0x80;

    KX3CameraMngr();
    ~KX3CameraMngr();
    KX3CameraMngr(const KX3CameraMngr&) = delete;
    KX3CameraMngr& operator=(const KX3CameraMngr&) = delete;

    // Flags 0, distance 10, factors 1 (the argument is kept for the camera's
    // own use).
    void reset(std::int32_t kind);
    void requestSnap() { m_snapRequested = true; }
    bool isSnapRequested() const { return m_snapRequested; }
    void takeSnapshot();
    void setFlags(std::uint32_t bits) { m_flags |= bits; }
    void clearFlags(std::uint32_t bits) { m_flags &= ~bits; }
    std::uint32_t getFlags() const { return m_flags; }
    void setMode(std::int32_t mode) { m_mode = mode; }
    std::int32_t getMode() const { return m_mode; }
    void setDistanceFactor(float factor) { m_distanceFactor = factor; }
    float getDistanceFactor() const { return m_distanceFactor; }
    void setNearClip(float distance) { m_param.nearClip = distance; }
    void setFarClip(float distance) { m_param.farClip = distance; }
    void setTargetPosition(const float point[3]);

    CameraParam& getParam() { return m_param; }
    const CameraParam& getParam() const { return m_param; }

    // The map's cameras; the list owns them. False (camera deleted) when the
    // list cannot grow.
    bool addMapCamera(MapCamera* camera);
    std::uint32_t getMapCameraCount() const { return m_mapCameras.count(); }
    const MapCamera* getMapCamera(std::uint32_t n) const { return n < m_mapCameras.count() ? m_mapCameras[n] : nullptr; }
    // Frees the map's cameras.
    void releaseMapData();

    std::uint32_t getResetCount() const { return m_resets; }

    // ---- The view ----
    // The world transform (its translation is the eye) and the six frustum
    // planes of the view-projection matrix: r3 - r0, r3 + r0, r3 - r1,
    // r3 + r1, r3 - r2, r3 + r2 of its rows, each divided by the length of
    // its normal.
    void setView(const Zizuz::Math::Matrix4& worldTransform, const Zizuz::Math::Matrix4& viewProjection);
    bool hasView() const { return m_hasView; }
    const Zizuz::Math::Matrix4& getWorldTransform() const { return m_worldTransform; }
    Zizuz::Math::Vector3 getEye() const { return m_worldTransform.getTranslation(); }
    const Zizuz::Math::Vector4& getFrustumPlane(std::uint32_t n) const { return m_planes[n < 6 ? n : 0]; }
    // In front of every plane by at least -radius; everything is in view
    // before a view was set.
    bool isSphereVisible(const Zizuz::Math::Vector3& centre, float radius) const;

private:
    CameraParam m_param;
    Zizuz::PArray<MapCamera*> m_mapCameras;
    float m_snapshot[6] = {};
    float m_distanceFactor = 1.0f;
    float m_speedFactor = 1.0f;
    std::uint32_t m_flags = 0;
    std::int32_t m_mode = 0;
    std::uint32_t m_resets = 0;
    bool m_snapRequested = false;
    bool m_hasView = false;
    Zizuz::Math::Matrix4 m_worldTransform = Zizuz::Math::Matrix4::identity();
    Zizuz::Math::Vector4 m_planes[6] = {};
};
