// A model a character wears at a node of its own (a weapon, an accessory, a
// costume part): made by the field map from a loaded asset, held in the
// character's equipment array in attachment order and following its
// attach point, the handle on the character's node tree.
#pragma once

#include <cstdint>

#include "framework/animation/dae_controller.h"
#include "game/objects/object_base.h"

class FAsset;

class EquipObject : public ObjectBase {
public:
    static constexpr std::int32_t kKindEquipment = 4;
    static constexpr std::size_t kAssetNameLength = 25;
    static constexpr std::size_t kPointNameLength = 63;
    // Slot kind 250 names every kind in removals; it is never stored.
    static constexpr std::uint16_t kAnySlotKind = 250;

    EquipObject();
    ~EquipObject() override;
    // The base release, then the attach point is forgotten (the carrier
    // removes it from its tree first).
    void release() override;
    // The model advances by dt when there is one.
    void update(float dt, std::int32_t phase) override;
    const char* getName() const override { return "EquipObject"; }

    const char* getAssetName() const { return m_assetName; }
    const char* getAttachPointName() const { return m_attachPointName; }
    FDaeController::NodeHandle* getAttachPoint() const { return m_attachPoint; }

    char m_assetName[kAssetNameLength + 1] = {};
    char m_attachPointName[kPointNameLength + 1] = {};
    FDaeController::NodeHandle* m_attachPoint = nullptr;
    FAsset* m_assetNode = nullptr;
    std::uint16_t m_itemId = 0;
    std::uint16_t m_slotKind = 0;
    std::uint16_t m_option = 0;
    // The model variant it was made with (the caller's variant + 1).
    std::int32_t m_variant = 0;
    // Hidden by the carrier's show and hide by node name or kind.
    std::uint8_t m_hiddenByName = 0;
    // Its colour is its own: the carrier's colour step leaves it.
    std::uint8_t m_ownColour = 0;
};
