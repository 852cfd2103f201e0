// Writes effect files (.eff) of every layout the game reads, from one model
// of an effect whose nodes carry every field, and damages them on request
// so that the reader's refusals can be shown.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace EffTool {

using Key = std::array<std::uint8_t, 48>;
using Layer = std::array<std::uint8_t, 72>;
using Condition = std::array<std::uint8_t, 12>;

// One node in file order; what a version or the content flags leave out of
// the file is not written.
struct NodeModel {
    std::string name;
    std::string textureName;
    std::string modelName;
    std::uint32_t id = 0;
    std::uint32_t contentFlags = 0;
    std::uint32_t modeFlags = 8;
    std::uint32_t nodeFlags = 1;
    std::uint32_t instanceFlags = 0;
    // renderKind, drawPriority, meshParam0, meshParam1, nodeType,
    // layerParamA, drawList, layerParamB, byteParam0, screen mode.
    std::array<std::uint8_t, 10> bytes = {0, 0, 0, 0, 0, 2, 0, 0, 0, 0};
    std::uint16_t soundId = 0;
    std::array<std::uint16_t, 2> shortParams = {};
    std::uint32_t scalarParam0 = 0;
    std::array<float, 2> kindParams = {};
    std::array<float, 4> uvRect = {0.0f, 0.0f, 1.0f, 1.0f};
    float life = 1.0f;
    std::array<std::uint32_t, 6> paramBlockA = {};
    float cameraOffset = 0.0f;
    float vibrationTime = 0.0f;
    float vibrationStrength = 0.0f;
    std::array<float, 3> pivotRotation = {};
    std::uint32_t pivotRotationWord = 0;
    std::array<float, 3> pivotOffset = {};
    std::uint32_t pivotOffsetWord = 0;
    std::array<float, 8> quadCorners = {-0.5f, 0.5f, 0.0f, 1.0f, 0.5f, -0.5f, 0.0f, 1.0f};
    // Arrays 0 to 5, 6, 7, 9, 13 and 14; 8 and 10 to 12 are not written from here.
    std::array<std::vector<Key>, 15> keys;
    // Written under content bit 25 as groups: 0 to array 10, 1 to 11, 2 to
    // 12, the rest appended to 10.
    std::vector<std::vector<Key>> groups;
    std::array<std::uint8_t, 8> oldTrailer = {};
    std::array<std::uint8_t, 64> transformBlock = {};
    // The 16 layer bytes of files below 107, and the layers of later ones.
    std::array<std::uint8_t, 16> oldLayer = {};
    std::vector<Layer> layers;
    std::array<std::uint8_t, 16> paramBlockG = {};
    std::array<std::uint8_t, 32> extentBlock = {};
    std::array<std::uint8_t, 96> motionBlock = {};
    std::vector<Condition> conditions;
    std::array<std::uint8_t, 24> modelAnimBlock = {};
    std::array<std::uint8_t, 16> trailBlock = {};
    std::array<std::uint8_t, 32> blockD = {};
    std::array<std::uint8_t, 8> groundBlock = {};
    std::array<std::uint8_t, 52> soundBlock = {};
};

struct EffectModel {
    std::string name = "effect";
    std::vector<std::string> textures;
    std::vector<std::string> subEffects;
    std::vector<NodeModel> nodes;
};

// What a damaged file gets wrong. The count kinds set the first such field
// to a value past the end of the file.
enum class Damage {
    kNone,
    kCut,             // the file ends after cutAt bytes
    kTextureCount,    // T
    kSubEffectCount,  // S
    kNodeCount,       // N
    kKeyCount,        // the first key count
    kLayerCount,      // L
    kConditionCount,  // C
    kGroupCount,      // m
    kGroupKeyCount,   // k of the first group
    kNameLength,      // the name length of version 109 and above
    kPadTo,           // zeros up to padTo bytes
};

struct WriteOptions {
    std::uint32_t version = 109;
    Damage damage = Damage::kNone;
    std::uint32_t cutAt = 0;
    std::uint32_t padTo = 0;
};

// The file's bytes; a damage whose field the file does not have leaves the
// bytes as written and clears ok when given.
std::vector<std::uint8_t> writeEffect(const EffectModel& effect, const WriteOptions& options, bool* ok = nullptr);

// A key, layer or condition whose bytes count up from a seed, so that every
// byte of a listing says where it came from.
Key patternKey(std::uint8_t seed);
Layer patternLayer(std::uint8_t seed, const char* textureName);
Condition patternCondition(std::uint16_t kind, std::uint16_t value);

// Two textures, a sub-effect and three nodes: a node with every content
// flag, every key array, four groups, two layers, two conditions and every
// block; a model node; a plain sprite.
EffectModel sampleEffect();
// One sprite node showing the texture, as the system effects are.
EffectModel spriteEffect(const std::string& textureName);

// Gives the node the hit sphere the game plays it with: block G (content
// flag 0x10) with the kind, the hit flags (bit 0 enables the hit), the
// radius and the minimum stun time.
void setHitSphere(NodeModel& node, std::uint16_t kind, std::uint32_t flags, float radius, float minStunTime = 0.0f);

// Names of the damages for the command line.
bool parseDamage(const std::string& text, Damage* damage);

bool saveFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace EffTool
