// A placed map object as the map description creates, re-applies and
// releases it: its names, flag word, placement and material values. The
// model, its nodes and collision come with the field objects themselves;
// here hiding them and switching collision off are recorded on the object.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class ObjectBase : public Zizuz::PMemoryBase {
public:
    virtual ~ObjectBase() = default;

    void setFlags(std::uint32_t bits) { m_flags |= bits; }
    void clearFlags(std::uint32_t bits) { m_flags &= ~bits; }
    std::uint32_t getFlags() const { return m_flags; }
    void disableCollision() { m_collisionEnabled = false; }
    void enableCollision() { m_collisionEnabled = true; }
    bool isCollisionEnabled() const { return m_collisionEnabled; }

    std::uint32_t m_flags = 0;

protected:
    bool m_collisionEnabled = true;
};

class ObjectWork : public ObjectBase {
public:
    static constexpr std::uint32_t kAssetNameLength = 25;
    static constexpr std::uint32_t kNameLength = 31;

    // Keeps at most 25 characters of the asset name and 31 of the name.
    ObjectWork(const char* asset, const char* name, std::uint32_t flags);

    const char* getAssetName() const { return m_assetName; }
    const char* getName() const { return m_name; }
    // The map's main model: an asset name beginning with "M_" or the name "map".
    bool isMainModel() const { return m_mainModel; }

    void setPlacement(const float position[3], const float rotation[3], const float scale[3]);
    // The model matrix from position, rotation (radians) and scale; counted.
    void rebuildModelMatrix();
    // Every node hidden (cleared by the next load of the model).
    void hideAllNodes() { m_nodesHidden = true; }
    bool areNodesHidden() const { return m_nodesHidden; }
    void requestAsset() { m_assetRequested = true; }
    bool isAssetRequested() const { return m_assetRequested; }
    void markMaterialDirty() { ++m_materialUpdates; }

    float m_position[3] = {};
    float m_rotation[3] = {};
    float m_scale[3] = {1.0f, 1.0f, 1.0f};
    float m_modelMatrix[16] = {};
    std::int32_t m_clipGroup = 0;
    float m_clipFarDistance = -1.0f;
    float m_skyboxFactor = 0.0f;
    float m_materialDiffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_materialEmission[3] = {};
    // Three consecutive break ids of a breakable object (-1 none).
    std::int32_t m_breakIds[3] = {-1, -1, -1};
    std::uint32_t m_materialUpdates = 0;
    std::uint32_t m_matrixBuilds = 0;

private:
    char m_assetName[kAssetNameLength + 1] = {};
    char m_name[kNameLength + 1] = {};
    bool m_mainModel = false;
    bool m_nodesHidden = false;
    bool m_assetRequested = false;
};
