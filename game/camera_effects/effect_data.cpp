/*
 * Reads and writes the raw bytes of effect keys, frees what nodes own and finds nodes in an
 * effect's table. Deleting an effect deletes its nodes, and each node frees its own blocks and
 * arrays. Lookups return the first match's index, or -1, and step over null entries.
 */
#include "game/camera_effects/effect_data.h"

#include <cstring>

std::int32_t EffectKey::spawnValue() const {
    std::int32_t value;
    std::memcpy(&value, bytes + 8, sizeof value);
    return value;
}

float EffectKey::floatAt(std::uint32_t offset) const {
    float value = 0.0f;
    // Offset 44 is the last that fits, as 44 + 4 = 48; from 45 on the result is 0. The copy avoids
    // any need for alignment.
    if (offset + sizeof value <= sizeof bytes) {
        std::memcpy(&value, bytes + offset, sizeof value);
    }
    return value;
}

void EffectKey::setSpawnValue(std::int32_t value) { std::memcpy(bytes + 8, &value, sizeof value); }

namespace {

template <class T>
void freeBlock(T*& block) {
    delete block;
    block = nullptr;
}

}  // namespace

void EffectNode::destroy() {
    freeBlock(extentBlock);
    freeBlock(motionBlock);
    freeBlock(modelAnimBlock);
    freeBlock(trailBlock);
    freeBlock(blockD);
    freeBlock(groundBlock);
    freeBlock(soundBlock);
    // A borrowed buffer stays with its owner: reset frees only owned ones.
    for (Zizuz::PArray<EffectKey>& array : keys) {
        array.reset();
    }
    textureLayers.reset();
    conditions.reset();
}

// Seven bytes: six letters and the terminator.
KX3EffectData::KX3EffectData() { std::memcpy(name, "effect", 7); }

KX3EffectData::~KX3EffectData() { destroyNodes(); }

void KX3EffectData::destroyNodes() {
    for (EffectNode*& node : nodes) {
        delete node;
        node = nullptr;
    }
    nodes.reset();
}

std::int32_t KX3EffectData::findNodeIndexByName(const char* nodeName) const {
    if (nodeName == nullptr) {
        return -1;
    }
    for (std::uint32_t n = 0; n < nodes.count(); ++n) {
        // strncmp stops after 16 bytes, so the length test rejects a longer name that merely
        // begins like a full field.
        if (nodes[n] != nullptr && std::strncmp(nodes[n]->name, nodeName, sizeof nodes[n]->name) == 0 &&
            std::strlen(nodeName) < sizeof nodes[n]->name) {
            return static_cast<std::int32_t>(n);
        }
    }
    return -1;
}

std::int32_t KX3EffectData::findNodeIndexById(std::uint32_t nodeId) const {
    for (std::uint32_t n = 0; n < nodes.count(); ++n) {
        if (nodes[n] != nullptr && nodes[n]->id == nodeId) {
            return static_cast<std::int32_t>(n);
        }
    }
    return -1;
}

std::int32_t KX3EffectData::findNodeIndexByPointer(const EffectNode* node) const {
    for (std::uint32_t n = 0; n < nodes.count(); ++n) {
        // A null argument must not match an empty table entry.
        if (node != nullptr && nodes[n] == node) {
            return static_cast<std::int32_t>(n);
        }
    }
    return -1;
}
