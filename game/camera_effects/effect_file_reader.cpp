/*
 * Parses the bytes of an effect file into KX3EffectData: version, a skipped header, the texture
 * and sub-effect tables, then the nodes. One Cursor is passed by reference through all the steps,
 * so the order of the reads is the file layout and moving one shifts everything after it. Counts
 * are checked against the bytes left before arrays are sized from them. A failed read makes all
 * later ones fail, which lets a run of reads be tested once at its end. After a failure the data
 * can be partly filled.
 */
#include "game/camera_effects/effect_file_reader.h"

#include <bit>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/camera_effects/effect_data.h"

namespace EffectFile {

namespace {

// One read position over the bytes; every read is checked against what is
// left, and the first short read makes the cursor fail for good.
class Cursor {
public:
    Cursor(const std::uint8_t* bytes, std::uint32_t size) : m_bytes(bytes), m_left(size) {}

    bool ok() const { return m_ok; }
    std::uint32_t left() const { return m_left; }
    bool fail() {
        m_ok = false;
        return false;
    }
    // The product is formed in 64 bits: a count of 0x40000000 with 4 bytes each is 2^32, which 32
    // bits would wrap to 0 and accept. A refusal also marks the cursor as failed.
    bool fits(std::uint64_t count, std::uint32_t each) {
        if (m_ok && count * each <= m_left) {
            return true;
        }
        m_ok = false;
        return false;
    }
    bool read(void* out, std::uint32_t n) {
        if (!fits(n, 1)) {
            return false;
        }
        // Copying bytes avoids any alignment need in the file; values are taken in the machine's
        // own byte order. On a short read the destination keeps its old contents.
        std::memcpy(out, m_bytes, n);
        advance(n);
        return true;
    }
    // Returns a pointer into the caller's image, not a copy, so it is good only as long as that
    // buffer is. Null means too few bytes were left.
    const std::uint8_t* take(std::uint32_t n) {
        if (!fits(n, 1)) {
            return nullptr;
        }
        const std::uint8_t* at = m_bytes;
        advance(n);
        return at;
    }
    bool skip(std::uint32_t n) { return take(n) != nullptr; }
    bool u32(std::uint32_t& value) { return read(&value, sizeof value); }

private:
    void advance(std::uint32_t n) {
        m_bytes += n;
        m_left -= n;
    }
    const std::uint8_t* m_bytes;
    std::uint32_t m_left;
    bool m_ok = true;
};

// Fills the array with count records read as they stand, sized once; an
// allocation that fails leaves it empty while the position moves on.
template <class T>
bool readRecords(Cursor& in, Zizuz::PArray<T>& array, std::uint32_t count) {
    if (!in.fits(count, sizeof(T))) {
        return false;
    }
    // The check above bounds the product by the bytes left, so it cannot overflow 32 bits here.
    // The bytes are taken before the allocation is tried, which keeps the position right either
    // way.
    const std::uint8_t* source = in.take(count * static_cast<std::uint32_t>(sizeof(T)));
    // Emptying first means a count of 0 drops records from an earlier load. resize reports success
    // as 0.
    array.reset();
    if (count != 0 && array.resize(count) == 0) {
        std::memcpy(static_cast<void*>(array.m_els), source, count * sizeof(T));
    }
    return true;
}

template <class T>
bool readCountedRecords(Cursor& in, Zizuz::PArray<T>& array) {
    std::uint32_t count = 0;
    return in.u32(count) && readRecords(in, array, count);
}

// Replaces an owned block with a new one filled from the file. size must not exceed sizeof(T), as
// that many bytes are copied over the new object. The old block is deleted only once the bytes are
// known to be there, so a short file leaves it in place.
template <class T>
bool readBlock(Cursor& in, T*& block, std::uint32_t size) {
    static_assert(sizeof(T) >= 8);
    const std::uint8_t* source = in.take(size);
    if (source == nullptr) {
        return false;
    }
    delete block;
    block = new T();
    if (block != nullptr) {
        std::memcpy(static_cast<void*>(block), source, size);
    }
    return true;
}

// Step by step, one node record (the layout is the one the writer of
// tools/eff produces for each version).
class NodeReader {
public:
    NodeReader(Cursor& in, std::uint32_t version) : m_in(in), m_version(version) {}

    // Reads the fixed part without testing each step, then the counted arrays and optional blocks.
    // Fields missing from older versions are filled from others or given fixed values.
    bool read(EffectNode& node) {
        Cursor& in = m_in;
        const bool v106 = m_version >= 106;
        const bool v107 = m_version >= 107;
        const bool v108 = m_version >= 108;
        in.read(node.name, 16);
        in.read(node.textureName, 16);
        in.read(node.modelName, 16);
        // Names are used as texts: the last byte always ends them.
        node.name[15] = node.textureName[15] = node.modelName[15] = '\0';
        if (v106) {
            in.u32(node.id);
            in.u32(node.contentFlags);
            // Eight bytes the game does not read: reserved stays 0.
            in.skip(8);
        }
        in.u32(node.modeFlags);
        in.u32(node.nodeFlags);
        in.u32(node.instanceFlags);
        std::uint8_t bytes[10] = {};
        in.read(bytes, sizeof bytes);
        node.renderKind = bytes[0];
        node.drawPriority = bytes[1];
        node.meshParam0 = bytes[2];
        node.meshParam1 = bytes[3];
        node.nodeType = bytes[4];
        node.layerParamA = bytes[5];
        node.drawList = bytes[6];
        node.layerParamB = bytes[7];
        node.byteParam0 = bytes[8];
        node.screenMode = bytes[9];
        in.read(&node.soundId, 2);
        in.read(node.shortParams, 4);
        in.u32(node.scalarParam0);
        // Before version 107 the file holds no kind parameters, so a kind 1 node becomes kind 0
        // with 4 and 0; other kinds keep the values the node already has.
        if (v107) {
            in.read(node.kindParams, 8);
        } else if (node.renderKind == 1) {
            node.renderKind = 0;
            node.kindParams[0] = 4.0f;
            node.kindParams[1] = 0.0f;
        }
        in.read(node.uvRect, 16);
        in.read(&node.life, 4);
        in.skip(4);
        in.read(node.paramBlockA, 24);
        if (!v107) {
            in.skip(12);
        }
        in.read(&node.cameraOffset, 4);
        in.skip(4);
        in.read(&node.vibrationTime, 4);
        in.read(&node.vibrationStrength, 4);
        in.skip(4);
        in.read(node.pivotRotation, 12);
        in.u32(node.pivotRotationWord);
        // This has to follow the block read above, which would otherwise overwrite the zero.
        if (!v107) {
            node.paramBlockA[0] = 0;
        }
        if (v108) {
            in.read(node.pivotOffset, 12);
            in.u32(node.pivotOffsetWord);
        } else {
            // Before version 108 the word after the rotation holds the middle offset component.
            // Its bits are reinterpreted, not converted: 0x3F800000 becomes 1.0. The word is then
            // cleared so that it is not taken for a rotation word.
            node.pivotOffset[1] = std::bit_cast<float>(node.pivotRotationWord);
            node.pivotRotationWord = 0;
        }
        in.read(node.quadCorners, 32);
        // One test covers all the fixed reads above, because the first short one makes the rest
        // fail.
        if (!in.ok()) {
            return false;
        }
        for (std::uint32_t k = 0; k < 6; ++k) {
            if (!readCountedRecords(in, node.keys[k])) {
                return false;
            }
        }
        // The operands run from left to right, which is the file order: optional keys, spawn keys,
        // blocks.
        return readOptionalKeys(node) && readCountedRecords(in, node.keys[EffectNode::kSpawnKeys]) &&
               readBlocks(node);
    }

private:
    bool readOptionalKeys(EffectNode& node) {
        static constexpr struct {
            std::uint32_t bit;
            // The rows are in file order, so they must not be sorted or regrouped. An array whose
            // bit is clear is left as it was.
            std::uint32_t array;
        } kOptional[] = {{EffectNode::kHasKeys6, 6},
                         {EffectNode::kHasKeys7, 7},
                         {EffectNode::kHasKeys9, 9},
                         {EffectNode::kHasKeys13, 13}};
        for (const auto& optional : kOptional) {
            if ((node.contentFlags & optional.bit) != 0 && !readCountedRecords(m_in, node.keys[optional.array])) {
                return false;
            }
        }
        if ((node.contentFlags & EffectNode::kHasKeyGroups) == 0) {
            return true;
        }
        return readKeyGroups(node);
    }

    // Group 0 fills key array 10, groups 1 and 2 arrays 11 and 12, and every
    // later group joins array 10: a first pass over the counts sizes array
    // 10 once, however many groups there are.
    bool readKeyGroups(EffectNode& node) {
        std::uint32_t groups = 0;
        // Each group holds at least its count.
        if (!m_in.u32(groups) || !m_in.fits(groups, 4)) {
            return false;
        }
        // The copy moves on its own, so the counts can be walked while m_in stays at the first
        // group. A failure in the copy does not reach m_in, hence the explicit fail below.
        Cursor scan = m_in;
        std::uint64_t joined = 0;
        for (std::uint32_t g = 0; g < groups; ++g) {
            std::uint32_t count = 0;
            if (!scan.u32(count) || !scan.fits(count, sizeof(EffectKey))) {
                return m_in.fail();
            }
            scan.skip(count * static_cast<std::uint32_t>(sizeof(EffectKey)));
            if (g == 0 || g >= 3) {
                joined += count;
            }
        }
        Zizuz::PArray<EffectKey>& keys10 = node.keys[10];
        keys10.reset();
        // For five groups with 2, 3, 1, 4 and 5 keys, joined is 2 + 4 + 5 = 11. Array 10 gets them
        // at offsets 0, 2 and 6, while arrays 11 and 12 get 3 and 1. The sum is bounded by the
        // bytes left, so the cast loses nothing.
        const bool sized = joined != 0 && keys10.resize(static_cast<std::uint32_t>(joined)) == 0;
        std::uint32_t filled = 0;
        for (std::uint32_t g = 0; g < groups; ++g) {
            std::uint32_t count = 0;
            m_in.u32(count);
            if (g == 1 || g == 2) {
                readRecords(m_in, node.keys[10 + g], count);
                continue;
            }
            // The bytes are taken even when array 10 could not be sized, so that the next group's
            // count is read from the right place.
            const std::uint8_t* source = m_in.take(count * static_cast<std::uint32_t>(sizeof(EffectKey)));
            if (sized && source != nullptr && count != 0) {
                std::memcpy(static_cast<void*>(keys10.m_els + filled), source, count * sizeof(EffectKey));
                filled += count;
            }
        }
        return m_in.ok();
    }

    // From version 107 the layers are a counted list. Before that the node gets a single layer
    // built from its own fields, whether or not the layer flag is set.
    bool readLayers(EffectNode& node) {
        if (m_version >= 107) {
            return (node.contentFlags & EffectNode::kHasLayers) == 0 || readCountedRecords(m_in, node.textureLayers);
        }
        // Stays zero when the flag is clear, so the copy below then writes zeros.
        std::uint8_t old[16] = {};
        if ((node.contentFlags & EffectNode::kHasLayers) != 0 && !m_in.read(old, sizeof old)) {
            return false;
        }
        node.textureLayers.reset();
        // The old bytes are already consumed, so a failed allocation leaves the node without
        // layers but the file can still be read on.
        if (node.textureLayers.resize(1) != 0) {
            return true;
        }
        EffectTextureLayer& layer = node.textureLayers[0];
        std::memset(&layer, 0, sizeof layer);
        // Copies 15 bytes onto the zeroed layer, so the name stays terminated.
        std::memcpy(layer.name, node.textureName, 15);
        std::memcpy(&layer.param16, old, 16);
        std::memcpy(layer.uvRect, node.uvRect, sizeof layer.uvRect);
        // Keeps one bit: mode flags of 0x1C3 give 0x80. The two bytes below become the view
        // selector and the mode that the draw side reads from a layer.
        layer.flags = static_cast<std::uint16_t>(node.modeFlags & 0x80);
        layer.viewSelector = node.layerParamB;
        layer.mode = node.layerParamA;
        return true;
    }

    bool readBlocks(EffectNode& node) {
        Cursor& in = m_in;
        // Old files have their content flags replaced here, before the copy into flags that
        // decides which blocks follow. The optional keys were already handled with the earlier
        // value.
        if (m_version == kOldVersion) {
            in.skip(8);
            node.nodeFlags &= ~0xE0u;
            node.contentFlags = 3;
        }
        const std::uint32_t flags = node.contentFlags;
        if ((flags & EffectNode::kHasTransform) != 0) {
            in.read(node.transformBlock, 64);
        }
        if (!in.ok() || !readLayers(node)) {
            return false;
        }
        if ((flags & EffectNode::kHasParamBlockG) != 0) {
            in.read(node.paramBlockG, 16);
        }
        if ((flags & EffectNode::kHasExtent) != 0) {
            // The results of readBlock can be ignored, since a short read stays recorded in the
            // cursor and the final ok() reports it.
            readBlock(in, node.extentBlock, 32);
        }
        if ((flags & EffectNode::kHasMotion) != 0) {
            readBlock(in, node.motionBlock, 96);
        }
        // The conditions sit between the motion and model animation blocks and have no flag: from
        // version 106 their count is present even when it is 0.
        if (m_version >= 106 && (!in.ok() || !readCountedRecords(in, node.conditions))) {
            return false;
        }
        if ((flags & EffectNode::kHasModelAnim) != 0) {
            readBlock(in, node.modelAnimBlock, 24);
        }
        if ((flags & EffectNode::kHasTrail) != 0) {
            readBlock(in, node.trailBlock, 16);
        }
        if ((flags & EffectNode::kHasBlockD) != 0) {
            readBlock(in, node.blockD, 32);
        }
        if ((flags & EffectNode::kHasGround) != 0) {
            readBlock(in, node.groundBlock, 8);
        }
        if ((flags & EffectNode::kHasSound) != 0) {
            readBlock(in, node.soundBlock, 52);
        }
        // The trail block above still has to be read when flagged, to move past its bytes; here it
        // is replaced, so older nodes end up with a trail block even without the flag.
        if (m_version < 107) {
            // Old trails kept other values there: a zeroed block stands in.
            delete node.trailBlock;
            node.trailBlock = new EffectTrailBlock();
            if (node.trailBlock != nullptr) {
                std::memset(node.trailBlock->values, 0, sizeof node.trailBlock->values);
            }
        }
        return in.ok();
    }

    // Shared with the caller, so the next node starts where this one ended.
    Cursor& m_in;
    std::uint32_t m_version;
};

// The smallest node record of a version: a node count above what that many
// records could hold is refused before anything is sized from it.
std::uint32_t smallestNodeRecord(std::uint32_t version) {
    if (version == kOldVersion) {
        return 324;
    }
    // Version 108 has 236 fixed bytes and eight 4-byte counts (six key arrays, spawn keys,
    // conditions): 236 + 32 = 268. Version 107 lacks the 16 bytes of pivot offset, giving 252.
    // Version 106 also lacks 8 bytes of kind parameters but has 12 skipped ones, giving 256. A
    // change to the fixed reads must be carried over here.
    return version >= 108 ? 268 : version == 107 ? 252 : 256;
}

// The source must hold at least capacity - 1 bytes; its last byte is replaced by the terminator.
void copyName(char* destination, const std::uint8_t* source, std::uint32_t capacity) {
    std::memcpy(destination, source, capacity - 1);
    destination[capacity - 1] = '\0';
}

bool readTables(Cursor& in, KX3EffectData& data) {
    std::uint32_t textures = 0;
    if (!in.u32(textures) || !in.fits(textures, 20)) {
        return false;
    }
    data.textures.reset();
    const bool haveTextures = textures != 0 && data.textures.resize(textures) == 0;
    for (std::uint32_t t = 0; t < textures; ++t) {
        // Cannot be null, as the count was checked for 20 bytes each. Records are stepped over
        // even when the array could not be sized. Of the 20 bytes, the first 15 are kept as the
        // name.
        const std::uint8_t* record = in.take(20);
        if (haveTextures) {
            std::memset(&data.textures[t], 0, sizeof(EffectTextureRef));
            copyName(data.textures[t].name, record, 16);
        }
    }
    std::uint32_t subEffects = 0;
    if (!in.u32(subEffects) || !in.fits(subEffects, 36)) {
        return false;
    }
    data.subEffects.reset();
    const bool haveSubEffects = subEffects != 0 && data.subEffects.resize(subEffects) == 0;
    for (std::uint32_t s = 0; s < subEffects; ++s) {
        const std::uint8_t* record = in.take(36);
        if (haveSubEffects) {
            std::memset(&data.subEffects[s], 0, sizeof(EffectSubFileRef));
            copyName(data.subEffects[s].name, record, 32);
        }
    }
    return true;
}

// Needs data.version to be set already, as it selects the record layout. Existing nodes are
// destroyed only after the count has passed its check.
bool readNodes(Cursor& in, KX3EffectData& data) {
    std::uint32_t count = 0;
    if (!in.u32(count) || !in.fits(count, smallestNodeRecord(data.version))) {
        return false;
    }
    data.destroyNodes();
    // Without the array the nodes are still parsed and then deleted one by one, so the result
    // still tells whether the bytes were readable.
    const bool haveArray = count != 0 && data.nodes.resize(count) == 0;
    NodeReader reader(in, data.version);
    for (std::uint32_t n = 0; n < count; ++n) {
        EffectNode* node = new EffectNode();
        if (node == nullptr) {
            return false;
        }
        if (haveArray) {
            // Stored before it is read, so a node that fails halfway belongs to data and is not
            // lost.
            data.nodes[n] = node;
        }
        const bool ok = reader.read(*node);
        if (!haveArray) {
            delete node;
        }
        if (!ok) {
            return false;
        }
    }
    if (data.version == kOldVersion && haveArray) {
        // Old files carry no ids: nodes are numbered and spawn records name
        // them by the index byte.
        for (std::uint32_t n = 0; n < count; ++n) {
            data.nodes[n]->id = n;
            for (EffectKey& key : data.nodes[n]->keys[EffectNode::kSpawnKeys]) {
                key.setSpawnValue(key.spawnIndex());
            }
        }
    }
    return true;
}

}  // namespace

// There is no upper limit: a version above 109 is read with the newest layout known here.
bool isSupportedVersion(std::uint32_t version) { return version == kOldVersion || version >= kFirstVersion; }

bool readEffectImage(KX3EffectData& data, const std::uint8_t* bytes, std::uint32_t size, const char* path) {
    Cursor in(bytes, size);
    std::uint32_t version = 0;
    const bool haveVersion = in.u32(version);
    if (haveVersion) {
        // Stored before the version is judged, so a refused file still changes data.version.
        data.version = version;
        if (!isSupportedVersion(version)) {
            frameworkLog(1, "非対応のデータです: %s : FileVersion(%d)\n", path, static_cast<int>(version));
        }
    }
    bool ok = haveVersion && isSupportedVersion(version) && in.skip(4);
    if (ok) {
        // Up to version 108 the skipped name takes 16 bytes; from 109 its length comes first in
        // the file.
        std::uint32_t nameLength = 16;
        if (version >= 109) {
            ok = in.u32(nameLength);
        }
        ok = ok && in.skip(nameLength) && readTables(in, data) && readNodes(in, data);
    }
    // An unsupported version gets this line as well as the one above.
    if (!ok) {
        frameworkLog(1, "エフェクトデータが読めませんでした: %s\n", path);
    }
    return ok;
}

}  // namespace EffectFile
