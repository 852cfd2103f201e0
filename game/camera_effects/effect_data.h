// One loaded effect file: its texture and sub-effect tables and its nodes
// with their parameters, key arrays, texture layers, conditions and the
// blocks a node carries only when its content flags ask for them.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"

class KX3EffectData;
struct EffectMeshEntry;

// A key of a node's key arrays, kept as read; key array 14 holds spawn
// records of the same size, whose byte 1 is the index of what to spawn and
// whose 32-bit value at 8 is the node id.
struct EffectKey {
    // Key flags.
    static constexpr std::uint16_t kRelative = 0x1;
    static constexpr std::uint16_t kUniform = 0x2;
    static constexpr std::uint16_t kRandom = 0x4;
    static constexpr std::uint16_t kLoopMark = 0x10;
    static constexpr std::uint16_t kLoopBack = 0x20;

    std::uint8_t bytes[48];

    std::int8_t spawnIndex() const { return static_cast<std::int8_t>(bytes[1]); }
    std::int32_t spawnValue() const;
    void setSpawnValue(std::int32_t value);

    // As a track key: value, random bound, time, flags, target source and
    // the curve of the segment it starts.
    float valueAt(std::uint32_t component) const { return floatAt(component * 4); }
    float boundAt(std::uint32_t component) const { return floatAt(16 + component * 4); }
    float time() const { return floatAt(32); }
    std::uint16_t flags() const { return static_cast<std::uint16_t>(bytes[36] | bytes[37] << 8); }
    std::uint16_t targetSource() const { return static_cast<std::uint16_t>(bytes[38] | bytes[39] << 8); }
    std::uint8_t curve() const { return bytes[40]; }

    // As a spawn record: what (0 node, 1 sub-effect), fires, instances per
    // fire, trigger, placement, the node name, start, interval and its random.
    std::uint8_t spawnWhat() const { return bytes[0]; }
    std::uint8_t spawnFires() const { return bytes[2]; }
    std::uint8_t spawnPerFire() const { return bytes[3]; }
    std::uint8_t spawnTrigger() const { return bytes[4]; }
    std::uint8_t spawnPlacement() const { return bytes[5]; }
    const char* spawnNodeName() const { return reinterpret_cast<const char*>(bytes + 16); }
    float spawnStart() const { return floatAt(32); }
    float spawnInterval() const { return floatAt(36); }
    float spawnIntervalRandom() const { return floatAt(40); }

    float floatAt(std::uint32_t offset) const;
};
static_assert(sizeof(EffectKey) == 48);

struct EffectTextureLayer {
    char name[16];
    std::uint16_t param16;
    std::uint8_t param8a;
    std::uint8_t param8b;
    float params[3];
    float uvRect[4];
    // The first two floats are the layer's combine parameters.
    float combine[4];
    // Bit 0x80 UV mode, bit 0x200 screen UV.
    std::uint16_t flags;
    std::uint16_t viewSelector;
    // 1 blend, 2 add, 3 multiply, 4 subtract; 5 to 7 combine modes only.
    std::uint16_t mode;
    std::uint16_t reserved;
};
static_assert(sizeof(EffectTextureLayer) == 72);

struct EffectNodeCondition {
    std::uint16_t kind;
    std::uint16_t value;
    std::uint8_t reserved[8];
};
static_assert(sizeof(EffectNodeCondition) == 12);

struct EffectTextureRef {
    char name[16];
    std::uint8_t reserved[8];
};
static_assert(sizeof(EffectTextureRef) == 24);

struct EffectSubFileRef {
    char name[32];
    KX3EffectData* data;
};

struct EffectExtentBlock : Zizuz::PMemoryBase {
    std::uint16_t word0 = 0;
    // The tag a play work is found by.
    std::uint16_t tag = 0;
    float scale = 1.0f;
    std::uint8_t rest[24] = {};
};
static_assert(sizeof(EffectExtentBlock) == 32);

struct EffectModelAnimBlock : Zizuz::PMemoryBase {
    // "null" (any case) plays clip 0.
    char clipName[16] = {};
    float frames = 0.0f;
    std::uint32_t reserved = 0;
};
static_assert(sizeof(EffectModelAnimBlock) == 24);

struct EffectTrailBlock : Zizuz::PMemoryBase {
    float values[4] = {0.0f, 0.5f, 0.0f, 0.0f};
};

struct EffectSoundBlock : Zizuz::PMemoryBase {
    char name[32] = {};
    std::uint32_t values[5] = {1065353216u, 0, 0, 0, 0};
};
static_assert(sizeof(EffectSoundBlock) == 52);

template <std::uint32_t Size>
struct EffectRawBlock : Zizuz::PMemoryBase {
    std::uint8_t bytes[Size] = {};

    // The float at a byte offset; 0 past the block.
    float floatAt(std::uint32_t offset) const {
        float value = 0.0f;
        if (offset + sizeof value <= Size) {
            __builtin_memcpy(&value, bytes + offset, sizeof value);
        }
        return value;
    }
};

class EffectNode : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kKeyArrayCount = 15;
    static constexpr std::uint32_t kSpawnKeys = 14;

    // Content flag bits.
    static constexpr std::uint32_t kHasLayers = 0x1;
    static constexpr std::uint32_t kHasTransform = 0x2;
    static constexpr std::uint32_t kHasExtent = 0x4;
    static constexpr std::uint32_t kHasMotion = 0x8;
    static constexpr std::uint32_t kHasParamBlockG = 0x10;
    static constexpr std::uint32_t kHasModelAnim = 0x20;
    static constexpr std::uint32_t kHasTrail = 0x40;
    static constexpr std::uint32_t kHasBlockD = 0x80;
    static constexpr std::uint32_t kHasGround = 0x100;
    static constexpr std::uint32_t kHasSound = 0x200;
    static constexpr std::uint32_t kHasKeys6 = 0x01000000;
    static constexpr std::uint32_t kHasKeyGroups = 0x02000000;
    static constexpr std::uint32_t kHasKeys7 = 0x04000000;
    static constexpr std::uint32_t kHasKeys9 = 0x08000000;
    static constexpr std::uint32_t kHasKeys13 = 0x20000000;

    EffectNode() = default;
    ~EffectNode() { destroy(); }
    EffectNode(const EffectNode&) = delete;
    EffectNode& operator=(const EffectNode&) = delete;

    // Frees every block and every owned array buffer; a borrowed buffer is
    // left alone.
    void destroy();

    char name[16] = {};
    char textureName[16] = {};
    char modelName[16] = {};
    std::uint32_t id = 0;
    std::uint32_t contentFlags = 0;
    std::uint8_t reserved0[8] = {};
    std::uint32_t modeFlags = 8;
    // Bit 0: enabled.
    std::uint32_t nodeFlags = 1;
    std::uint32_t instanceFlags = 0;
    std::uint8_t renderKind = 0;
    std::uint8_t drawPriority = 0;
    std::uint8_t meshParam0 = 0;
    std::uint8_t meshParam1 = 0;
    // 9 is a model node.
    std::uint8_t nodeType = 0;
    std::uint8_t layerParamA = 2;
    std::uint8_t drawList = 0;
    std::uint8_t layerParamB = 0;
    std::uint8_t byteParam0 = 0;
    std::uint8_t screenMode = 0;
    std::uint16_t soundId = 0;
    std::uint16_t shortParams[2] = {};
    std::uint32_t scalarParam0 = 0;
    std::uint8_t paramBlockG[16] = {};
    float kindParams[2] = {};
    float uvRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float life = 1.0f;
    std::uint32_t reserved1 = 0;
    // Word 0, then glow strength, jump speed min and max, gravity, bounce.
    std::uint32_t paramBlockA[6] = {};
    float cameraOffset = 0.0f;
    EffectMeshEntry* meshEntry = nullptr;
    float vibrationTime = 0.0f;
    float vibrationStrength = 0.0f;
    std::uint32_t reserved2 = 0;
    float pivotRotation[3] = {};
    std::uint32_t pivotRotationWord = 0;
    float pivotOffset[3] = {};
    std::uint32_t pivotOffsetWord = 0;
    float quadCorners[8] = {-0.5f, 0.5f, 0.0f, 1.0f, 0.5f, -0.5f, 0.0f, 1.0f};
    Zizuz::PArray<EffectKey> keys[kKeyArrayCount];
    std::uint8_t transformBlock[64] = {};
    Zizuz::PArray<EffectTextureLayer> textureLayers;
    EffectExtentBlock* extentBlock = nullptr;
    EffectRawBlock<96>* motionBlock = nullptr;
    Zizuz::PArray<EffectNodeCondition> conditions;
    EffectModelAnimBlock* modelAnimBlock = nullptr;
    EffectTrailBlock* trailBlock = nullptr;
    EffectRawBlock<32>* blockD = nullptr;
    EffectRawBlock<8>* groundBlock = nullptr;
    EffectSoundBlock* soundBlock = nullptr;
};

class KX3EffectData : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kNameCapacity = 32;

    KX3EffectData();
    ~KX3EffectData();
    KX3EffectData(const KX3EffectData&) = delete;
    KX3EffectData& operator=(const KX3EffectData&) = delete;

    // The first node of that name (byte for byte) or id; -1 when none.
    std::int32_t findNodeIndexByName(const char* nodeName) const;
    std::int32_t findNodeIndexById(std::uint32_t nodeId) const;
    // The node's place in the node table; -1 when it is not this effect's.
    std::int32_t findNodeIndexByPointer(const EffectNode* node) const;
    // Deletes every node and empties the node array.
    void destroyNodes();

    char name[kNameCapacity] = {};
    Zizuz::PArray<EffectTextureRef> textures;
    Zizuz::PArray<EffectSubFileRef> subEffects;
    Zizuz::PArray<EffectNode*> nodes;
    std::uint32_t refCount = 0;
    std::uint32_t version = 109;
};
