/*
 * Builds small effect models by name, ready for writeEffect to turn into bytes. presetEffect
 * starts most of its work from node(), which gives a textured node with one layer, then adds
 * flags, blocks and keys packed by trackKey and spawnRecord. A content flag must be set for each
 * optional block that is filled, because the writer leaves out blocks without one. Spawn records
 * name nodes by index, so the order of the push_back calls matters.
 */
#include "tools/eff/eff_presets.h"

#include <cstring>

namespace EffTool {

namespace {

// Copies instead of casting the pointer, so the position needs no float alignment. The bytes go in
// host order.
void putFloat(std::uint8_t* at, float value) { std::memcpy(at, &value, sizeof value); }

// A plain alpha-blended layer over the whole texture.
Layer blendLayer(const std::string& textureName) {
    Layer layer = {};
    // A short name leaves zeros behind it: I_SPARK fills 7 bytes of 16. A name of 16 or more fills
    // the field with no closing zero.
    std::memcpy(layer.data(), textureName.data(), textureName.size() < 16 ? textureName.size() : 16);
    const float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    std::memcpy(layer.data() + 32, uv, sizeof uv);
    // 1 selects alpha blending here; spriteEffect puts 2 in the same byte for its additive layer.
    layer[68] = 1;
    return layer;
}

NodeModel node(const std::string& name, std::uint8_t nodeType, float life) {
    NodeModel model;
    model.name = name;
    model.textureName = "I_SPARK";
    // Without this bit writeNode would skip the layer list set below.
    model.contentFlags = 0x1;
    model.layers = {blendLayer("I_SPARK")};
    model.bytes[4] = nodeType;
    model.life = life;
    return model;
}

// Stores the float's bits in an integer word, which the writer emits unchanged: 4.0 becomes
// 0x40800000.
void setParam(NodeModel& model, std::uint32_t n, float value) { std::memcpy(&model.paramBlockA[n], &value, 4); }

}  // namespace

// Layout of a track key: value in bytes 0 to 15, bound in 16 to 31, time at 32, flags at 36 with
// the low byte first, curve at 40. What is not set stays zero.
Key trackKey(float time, const std::array<float, 4>& value, std::uint16_t flags, std::uint8_t curve,
             const std::array<float, 4>& bound) {
    Key key = {};
    for (std::uint32_t c = 0; c < 4; ++c) {
        putFloat(key.data() + c * 4, value[c]);
        putFloat(key.data() + 16 + c * 4, bound[c]);
    }
    putFloat(key.data() + 32, time);
    key[36] = static_cast<std::uint8_t>(flags);
    key[37] = static_cast<std::uint8_t>(flags >> 8);
    key[40] = curve;
    return key;
}

// Uses the same Key storage with another layout: six single bytes, then start at 32 and interval
// at 36. Such records belong in slot 14, not in a track.
Key spawnRecord(std::uint8_t what, std::int8_t index, std::uint8_t fires, std::uint8_t perFire, std::uint8_t trigger,
                std::uint8_t placement, float start, float interval) {
    Key key = {};
    key[0] = what;
    // A negative index is kept as two's complement, so -1 is stored as 0xFF.
    key[1] = static_cast<std::uint8_t>(index);
    key[2] = fires;
    key[3] = perFire;
    key[4] = trigger;
    key[5] = placement;
    putFloat(key.data() + 32, start);
    putFloat(key.data() + 36, interval);
    return key;
}

// The list must match the branches of presetEffect, since the seeds command asks for each name in
// it.
const std::vector<std::string>& presetNames() {
    static const std::vector<std::string> names = {"sprite", "trail", "lightning", "spawn", "homing"};
    return names;
}

// Works on a local model and assigns it at the end, so out is unchanged when the name is unknown.
bool presetEffect(const std::string& name, EffectModel& out) {
    EffectModel effect;
    effect.name = name;
    effect.textures = {"I_SPARK"};
    if (name == "sprite") {
        NodeModel sprite = node("flash", 0, 1.0f);
        sprite.nodeFlags = 0x5;
        sprite.keys[4] = {trackKey(0.0f, {1, 0, 0, 1}), trackKey(1.0f, {0, 0, 1, 1})};
        effect.nodes.push_back(sprite);
    } else if (name == "trail") {
        NodeModel trail = node("trail", 20, 1.0f);
        // Added with |= so that the layer bit from node() survives; 0x40 is what gets trailBlock
        // written.
        trail.contentFlags |= 0x40;
        putFloat(trail.trailBlock.data(), 0.2f);
        putFloat(trail.trailBlock.data() + 4, 0.5f);
        trail.keys[0] = {trackKey(0.0f, {-1, 0, 0, 0}), trackKey(1.0f, {1, 0, 0, 0})};
        trail.keys[4] = {trackKey(0.0f, {0, 1, 0, 1})};
        effect.nodes.push_back(trail);
    } else if (name == "lightning") {
        NodeModel root = node("anchor", 0, 0.0f);
        root.modeFlags |= 0x1;
        // Index 1 is the bolt, the second node pushed below; the record fires once with one
        // instance.
        root.keys[14] = {spawnRecord(0, 1, 1, 1, 0, 0, 0.0f, 0.0f)};
        NodeModel bolt = node("bolt", 15, 1.0f);
        bolt.keys[0] = {trackKey(0.0f, {0, 3, 0, 0})};
        bolt.keys[2] = {trackKey(0.0f, {0.3f, 1, 1, 0})};
        // Jitter 0.1 every 0.05 s, both ends fading in.
        bolt.quadCorners = {-0.5f, 0.5f, 0.1f, -2.0f, 0.5f, -0.5f, 0.05f, -2.0f};
        effect.nodes.push_back(root);
        effect.nodes.push_back(bolt);
    } else if (name == "spawn") {
        NodeModel emitter = node("emitter", 0, 2.0f);
        emitter.modeFlags |= 0x1;
        // The first record points at node 1, spark, with two instances per fire and 0.1 between
        // fires; the second at node 2, burst, with four instances in a single fire.
        emitter.keys[14] = {spawnRecord(0, 1, 255, 2, 0, 0, 0.0f, 0.1f), spawnRecord(0, 2, 1, 4, 2, 0, 0.0f, 0.0f)};
        NodeModel spark = node("spark", 0, 0.5f);
        spark.nodeFlags = 0x25;
        spark.contentFlags |= 0x8;
        // Random velocity in a cone upward, falling back with gravity.
        const float velocity[6] = {-1.0f, 2.0f, -1.0f, 1.0f, 3.0f, 1.0f};
        // The lower bounds go to bytes 0 to 11 and the upper ones to 16 to 27, so the second
        // component ranges from 2 to 3. The fourth float of each row is left alone.
        for (int c = 0; c < 3; ++c) {
            putFloat(spark.motionBlock.data() + c * 4, velocity[c]);
            putFloat(spark.motionBlock.data() + 16 + c * 4, velocity[3 + c]);
        }
        // The last key's time equals the spark's life of 0.5, so the fade spans its whole life.
        spark.keys[4] = {trackKey(0.0f, {1, 0.8f, 0.2f, 1}), trackKey(0.5f, {1, 0.2f, 0, 0})};
        spark.keys[2] = {trackKey(0.0f, {0.2f, 0, 0, 0}, 0x2)};
        setParam(spark, 4, 4.0f);
        NodeModel burst = node("burst", 0, 0.3f);
        burst.keys[2] = {trackKey(0.0f, {0.5f, 0, 0, 0}, 0x2), trackKey(0.3f, {1.5f, 0, 0, 0}, 0x2)};
        effect.nodes.push_back(emitter);
        effect.nodes.push_back(spark);
        effect.nodes.push_back(burst);
    } else if (name == "homing") {
        NodeModel shot = node("shot", 0, 2.0f);
        shot.nodeFlags = 0x5;
        shot.instanceFlags = 0x8;
        shot.contentFlags |= 0x8;
        // Speed 6 along the aim, mode 1: aims once.
        putFloat(shot.motionBlock.data() + 8, 6.0f);
        putFloat(shot.motionBlock.data() + 44, 1.0f);
        effect.nodes.push_back(shot);
    } else {
        return false;
    }
    out = effect;
    return true;
}

}  // namespace EffTool
