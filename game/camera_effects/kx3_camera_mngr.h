// The field camera manager as far as the field's set-up, entry, leaving and
// map reading drive it: its control flags, mode value, current parameter
// set, the map's cameras and the per-frame snapshot. Following, sweeping and
// shaking come with the camera itself.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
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
};
