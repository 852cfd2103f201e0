// ObjectWork: a field map's object (scenery, props, collision-only and
// breakable objects), an ObjectBase with its name, its map-object flag word
// and the values the map description gives it.
#pragma once

#include <cstdint>

#include "game/objects/object_base.h"

class ObjectWork : public ObjectBase {
public:
    static constexpr std::uint32_t kAssetNameLength = 25;
    static constexpr std::uint32_t kNameLength = 31;
    static constexpr std::uint32_t kObjectNameCapacity = 63;

    // Map-object flag bits.
    static constexpr std::uint32_t kFlagActive = 0x1;
    static constexpr std::uint32_t kFlagCollision = 0x2;
    static constexpr std::uint32_t kFlagHidden = 0x4;

    // Keeps at most 25 characters of the asset name and 31 of the name.
    ObjectWork(const char* asset, const char* name, std::uint32_t flags);

    const char* getName() const override { return m_name; }
    const char* getAssetName() const { return m_modelName; }
    // The map's main model: an asset name beginning with "M_" or the name "map".
    bool isMainModel() const { return m_role == kRoleMapModel; }

    // The map-object flag word; these change the bits alone.
    std::uint32_t getFlags() const { return m_stateBits; }
    void setFlags(std::uint32_t bits) { m_stateBits |= bits; }
    void clearFlags(std::uint32_t bits) { m_stateBits &= ~bits; }
    void assignFlags(std::uint32_t flags) { m_stateBits = flags; }

    void setPlacement(const float position[3], const float rotation[3], const float scale[3]);
    // The model's root from position, rotation (radians) and scale.
    void rebuildModelMatrix() { updateModelMatrix(0); }
    // Every mesh hidden (objects without a model remember it for their load).
    void hideAllNodes();
    bool areNodesHidden() const { return m_nodesHidden; }
    void requestAsset() { m_assetRequested = true; }
    bool isAssetRequested() const { return m_assetRequested; }
    void markMaterialDirty() { m_drawParametersDirty = 1; }

    std::int32_t m_clipGroup = 0;
    float m_clipFarDistance = -1.0f;
    float m_skyboxFactor = 0.0f;
    float m_materialDiffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_materialEmission[3] = {};
    // Three consecutive break ids of a breakable object (-1 none).
    std::int32_t m_breakIds[3] = {-1, -1, -1};

private:
    char m_name[kObjectNameCapacity + 1] = {};
    bool m_nodesHidden = false;
    bool m_assetRequested = false;
};
