// The field windows the field map holds: the minimap's work object, the
// animated-scene players and the map-jump object. Their drawing and their
// screens come with the field windows themselves.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/core/memory_base.h"
#include "game/missions/map_jump.h"
#include "game/missions/maya_scene.h"

// What the scripts and the field set on the minimap besides its work
// object: the map scale, zoom and view values, the two heights, the
// rotation flag and the node settings by name. The window item that draws
// the minimap is UIMinimap (game/missions/minimap).
class FieldMinimapSettings : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kMeshCount = 11;
    virtual ~FieldMinimapSettings() = default;
    void show() { m_visible = true; }
    // Shows the minimap with its fade-in.
    void startFadeIn() {
        m_visible = true;
        ++m_fadeIns;
    }
    // The scale and the rotation flag that the scripts set.
    float m_scale = 1.0f;
    bool m_rotationFlag = false;
    std::uint32_t m_fadeIns = 0;
    void hide() { m_visible = false; }
    bool isVisible() const { return m_visible; }
    void setZoom(float zoom, float low, float high) {
        m_zoom = zoom;
        m_limits[0] = low;
        m_limits[1] = high;
    }
    void setHeights(float first, float second) {
        m_heights[0] = first;
        m_heights[1] = second;
    }
    void releaseMapData() { ++m_mapReleases; }
    void update(float) { ++m_updates; }
    // The minimap's mode: 0 the corner map, 2 the full map over the field.
    // Asking for the mode it has goes back to the corner map.
    static constexpr std::int32_t kFullMapMode = 2;
    void changeMode(std::int32_t mode) { m_mode = m_mode == mode ? 0 : mode; }
    std::int32_t getMode() const { return m_mode; }
    std::int32_t m_mode = 0;

    float m_viewValues[4] = {45.0f, 1.3f, 1.3f, 1.0f};
    std::int32_t m_limit = 100;
    float m_zoom = 1.0f;
    float m_limits[2] = {1.0f, 1.0f};
    float m_heights[2] = {3.0f, 8.0f};
    std::uint32_t m_mapReleases = 0;
    std::uint32_t m_updates = 0;

    // What the scripts set on the minimap's model nodes, by node name (31
    // characters): a mesh shown or hidden and the node flag bits, kept until
    // the minimap's models apply them; false when the table is full.
    struct NodeSetting {
        char name[32] = {};
        bool hidden = false;
        std::uint8_t flags = 0;
    };
    static constexpr std::uint32_t kNodeSettingCount = 16;
    bool setMeshVisible(const char* name, bool show) {
        NodeSetting* setting = findNodeSetting(name, true);
        if (setting != nullptr) {
            setting->hidden = !show;
        }
        return setting != nullptr;
    }
    bool setNodeFlag(const char* name, std::uint8_t bits) {
        NodeSetting* setting = findNodeSetting(name, true);
        if (setting != nullptr) {
            setting->flags |= bits;
        }
        return setting != nullptr;
    }
    void resetNodeFlag(const char* name, std::uint8_t bits) {
        if (NodeSetting* setting = findNodeSetting(name, false)) {
            setting->flags &= static_cast<std::uint8_t>(~bits);
        }
    }
    const NodeSetting* getNodeSetting(const char* name) const {
        return const_cast<FieldMinimapSettings*>(this)->findNodeSetting(name, false);
    }

private:
    NodeSetting* findNodeSetting(const char* name, bool add) {
        if (name == nullptr) {
            name = "";
        }
        for (std::uint32_t n = 0; n < m_nodeSettingCount; ++n) {
            if (std::strncmp(m_nodeSettings[n].name, name, sizeof m_nodeSettings[n].name - 1) == 0) {
                return &m_nodeSettings[n];
            }
        }
        if (!add || m_nodeSettingCount == kNodeSettingCount) {
            return nullptr;
        }
        NodeSetting& setting = m_nodeSettings[m_nodeSettingCount++];
        std::strncpy(setting.name, name, sizeof setting.name - 1);
        return &setting;
    }
    NodeSetting m_nodeSettings[kNodeSettingCount];
    std::uint32_t m_nodeSettingCount = 0;
    bool m_visible = false;
};



// The field's counter window: the scenario work it counts and its caption
// (31 characters) while open. Its drawing comes with the field windows.
class FieldCounterWindow {
public:
    static constexpr std::uint32_t kNoWork = 0xFFFFFFFF;
    void open(std::uint32_t work, const char* caption) {
        m_work = work;
        std::strncpy(m_caption, caption != nullptr ? caption : "", sizeof m_caption - 1);
        m_caption[sizeof m_caption - 1] = '\0';
        m_open = true;
    }
    void close() {
        m_work = kNoWork;
        m_open = false;
    }
    bool isOpen() const { return m_open; }
    std::uint32_t getWork() const { return m_work; }
    const char* getCaption() const { return m_caption; }

private:
    std::uint32_t m_work = kNoWork;
    char m_caption[32] = {};
    bool m_open = false;
};
