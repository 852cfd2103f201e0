// The model objects of effect model nodes: an object whose world matrix is
// that of the node instance using it, pooled by model name in the manager's
// model entries and listed by the manager while a node instance uses it.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/list_element.h"
#include "engine/core/memory_base.h"
#include "game/objects/object_base.h"

class KX3EffectData;
class KX3EffectMgr;
class KX3EffectObject;

// Every object of one model; the entry's model is its first object's. An
// entry without objects is free.
struct EffectModelEntry : Zizuz::PMemoryBase {
    EffectModelEntry() = default;
    ~EffectModelEntry();
    EffectModelEntry(const EffectModelEntry&) = delete;
    EffectModelEntry& operator=(const EffectModelEntry&) = delete;

    bool holdsModel(const char* modelName) const;
    // Deletes every object; the entry is free again.
    void clear();

    Zizuz::PArray<KX3EffectObject*> objects;
    std::uint32_t useCount = 0;
};

class KX3EffectObject : public ObjectBase, public Zizuz::PSimpleListElement<KX3EffectObject> {
public:
    static constexpr std::int32_t kKindEffect = 3;
    static constexpr std::uint32_t kNameCopy = 25;

    // Loads the model through the manager's asset loader and appends the
    // object to the entry; null, logged at level 6, when it cannot.
    static KX3EffectObject* create(KX3EffectMgr& manager, EffectModelEntry& entry, const char* modelName,
                                   const KX3EffectData* effect);

    KX3EffectObject(KX3EffectMgr& manager);
    ~KX3EffectObject() override;

    Zizuz::Math::Matrix4& getWorldMatrix(Zizuz::Math::Matrix4& out) const override;

    bool isInUse() const { return m_followed != nullptr; }
    void follow(const Zizuz::Math::Matrix4* matrix) { m_followed = matrix; }
    std::uint32_t getAssetGroup() const { return m_assetGroup; }

private:
    KX3EffectMgr& m_manager;
    const Zizuz::Math::Matrix4* m_followed = nullptr;
    std::uint32_t m_assetGroup = 0;
};
