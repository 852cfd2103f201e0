/*
 * Lays out an effect model as the bytes of an effect file in a chosen version, and can then damage
 * the result on purpose. writeEffect emits the header and the tables, and writeNode picks each
 * node's fields by version and content flags. Both append through Out, which also notes where the
 * counts went. Damage comes last, as it needs the final size and those offsets. The remaining
 * functions build models to feed in, many with counting byte patterns that make a misplaced field
 * easy to spot.
 */
#include "tools/eff/eff_writer.h"

#include <cstdio>
#include <cstring>
#include <map>

namespace EffTool {

namespace {

// Appends little-endian fields and remembers where the first field of each
// damage kind went.
class Out {
public:
    void u8(std::uint8_t value) { m_bytes.push_back(value); }
    // Low byte first, whatever the host's order: 901 is 0x0385 and is written as 85 03.
    void u16(std::uint16_t value) {
        u8(static_cast<std::uint8_t>(value));
        u8(static_cast<std::uint8_t>(value >> 8));
    }
    void u32(std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            u8(static_cast<std::uint8_t>(value >> shift));
        }
    }
    // The bits are copied to an integer so they can be shifted out like any word: 1.0 is
    // 0x3F800000 and is written as 00 00 80 3F.
    void f32(float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, 4);
        u32(bits);
    }
    // For blocks already held in file order. The size is part of the array's type, so no length is
    // written.
    template <std::size_t N>
    void raw(const std::array<std::uint8_t, N>& bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    }
    void zeros(std::size_t n) { m_bytes.insert(m_bytes.end(), n, 0); }
    // A fixed text field: the text's bytes, cut or zero-padded to the size.
    void text(const std::string& value, std::size_t size) {
        // "model" gives 5 letters and 11 zeros in a field of 16; a text as long as the field has
        // no closing zero.
        for (std::size_t n = 0; n < size; ++n) {
            u8(n < value.size() ? static_cast<std::uint8_t>(value[n]) : 0);
        }
    }
    void count(Damage kind, std::uint32_t value) {
        // Noted before the value is written, so the mark is the offset of the count's first byte.
        // Counts that must be damageable have to go through here, not through u32.
        m_marks.emplace(kind, m_bytes.size());
        u32(value);
    }

    std::vector<std::uint8_t> m_bytes;
    // A multimap, because some kinds occur many times: each node writes several key counts.
    std::multimap<Damage, std::size_t> m_marks;
};

// An empty list still writes its count of 0. Groups pass their own kind, so damage can tell a
// group's inner count from a track's.
void writeKeys(Out& out, const std::vector<Key>& keys, Damage kind = Damage::kKeyCount) {
    out.count(kind, static_cast<std::uint32_t>(keys.size()));
    for (const Key& key : keys) {
        out.raw(key);
    }
}

// The order of the statements is the file format. A field that a version lacks is skipped
// entirely, which shifts all that follows, so a new field needs both the right place and the right
// version test.
void writeNode(Out& out, const NodeModel& node, std::uint32_t version) {
    out.text(node.name, 16);
    out.text(node.textureName, 16);
    out.text(node.modelName, 16);
    // Files from 106 on have 16 more bytes here: two words and eight zeros.
    if (version >= 106) {
        out.u32(node.id);
        out.u32(node.contentFlags);
        out.zeros(8);
    }
    out.u32(node.modeFlags);
    out.u32(node.nodeFlags);
    out.u32(node.instanceFlags);
    for (std::uint8_t byte : node.bytes) {
        out.u8(byte);
    }
    out.u16(node.soundId);
    out.u16(node.shortParams[0]);
    out.u16(node.shortParams[1]);
    out.u32(node.scalarParam0);
    if (version >= 107) {
        out.f32(node.kindParams[0]);
        out.f32(node.kindParams[1]);
    }
    for (float value : node.uvRect) {
        out.f32(value);
    }
    out.f32(node.life);
    out.zeros(4);
    for (std::uint32_t word : node.paramBlockA) {
        out.u32(word);
    }
    // Older files have 12 bytes at this point, while the 8 bytes of kindParams above exist only
    // from 107 on.
    if (version < 107) {
        out.zeros(12);
    }
    out.f32(node.cameraOffset);
    out.zeros(4);
    out.f32(node.vibrationTime);
    out.f32(node.vibrationStrength);
    out.zeros(4);
    for (float value : node.pivotRotation) {
        out.f32(value);
    }
    out.u32(node.pivotRotationWord);
    // Another 16 bytes from 108 on: three floats and a word.
    if (version >= 108) {
        for (float value : node.pivotOffset) {
            out.f32(value);
        }
        out.u32(node.pivotOffsetWord);
    }
    for (float value : node.quadCorners) {
        out.f32(value);
    }
    // Slots 0 to 5 and slot 14 are written for any node. Slots 6, 7, 9 and 13 depend on a flag,
    // and keys put in 8, 10, 11 or 12 do not reach the file.
    for (std::uint32_t k = 0; k < 6; ++k) {
        writeKeys(out, node.keys[k]);
    }
    // Old files have no content flags at this point.
    const std::uint32_t flags = version >= 106 ? node.contentFlags : 0;
    // Pairs of content flag and key slot. The rows stand in file order, so a new row must go where
    // its keys belong in the file.
    static constexpr std::uint32_t kOptional[][2] = {{0x01000000, 6}, {0x04000000, 7}, {0x08000000, 9}, {0x20000000, 13}};
    for (const auto& optional : kOptional) {
        if ((flags & optional[0]) != 0) {
            writeKeys(out, node.keys[optional[1]]);
        }
    }
    // Nested counts: the number of groups, then for each group its own key count and keys. Groups
    // of 1, 2, 1 and 1 keys give a count of 4, four inner counts and five keys.
    if ((flags & 0x02000000) != 0) {
        out.count(Damage::kGroupCount, static_cast<std::uint32_t>(node.groups.size()));
        for (const std::vector<Key>& group : node.groups) {
            writeKeys(out, group, Damage::kGroupKeyCount);
        }
    }
    writeKeys(out, node.keys[14]);
    // From here old files read as if the flags were 3.
    const std::uint32_t blocks = version == 4 ? 3 : node.contentFlags;
    if (version == 4) {
        out.raw(node.oldTrailer);
    }
    // For version 4 this block and the layer below are written whatever the node's own flags say,
    // and the blocks for higher bits are left out.
    if ((blocks & 0x2) != 0) {
        out.raw(node.transformBlock);
    }
    if ((blocks & 0x1) != 0) {
        // Before 107 there is a single layer block without a count, taken from oldLayer; the
        // layers list is ignored.
        if (version < 107) {
            out.raw(node.oldLayer);
        } else {
            out.count(Damage::kLayerCount, static_cast<std::uint32_t>(node.layers.size()));
            for (const Layer& layer : node.layers) {
                out.raw(layer);
            }
        }
    }
    // This block comes before those of 0x4 and 0x8. The file order is not the bit order, so these
    // tests must not be sorted.
    if ((blocks & 0x10) != 0) {
        out.raw(node.paramBlockG);
    }
    if ((blocks & 0x4) != 0) {
        out.raw(node.extentBlock);
    }
    if ((blocks & 0x8) != 0) {
        out.raw(node.motionBlock);
    }
    // Depends on the version instead of a flag, so a node without conditions still writes a count
    // of 0.
    if (version >= 106) {
        out.count(Damage::kConditionCount, static_cast<std::uint32_t>(node.conditions.size()));
        for (const Condition& condition : node.conditions) {
            out.raw(condition);
        }
    }
    if ((blocks & 0x20) != 0) {
        out.raw(node.modelAnimBlock);
    }
    if ((blocks & 0x40) != 0) {
        out.raw(node.trailBlock);
    }
    if ((blocks & 0x80) != 0) {
        out.raw(node.blockD);
    }
    if ((blocks & 0x100) != 0) {
        out.raw(node.groundBlock);
    }
    if ((blocks & 0x200) != 0) {
        out.raw(node.soundBlock);
    }
}

}  // namespace

std::vector<std::uint8_t> writeEffect(const EffectModel& effect, const WriteOptions& options, bool* ok) {
    Out out;
    const std::uint32_t version = options.version;
    out.u32(version);
    out.zeros(4);
    // From 109 on the name has a length and no fixed size. Earlier files use a 16-byte field and
    // set no kNameLength mark, so that damage does not apply to them.
    if (version >= 109) {
        out.count(Damage::kNameLength, static_cast<std::uint32_t>(effect.name.size()));
        out.text(effect.name, effect.name.size());
    } else {
        out.text(effect.name, 16);
    }
    out.count(Damage::kTextureCount, static_cast<std::uint32_t>(effect.textures.size()));
    for (const std::string& texture : effect.textures) {
        // Each texture takes 20 bytes, the name and four zeros; a sub-effect below takes 36.
        out.text(texture, 16);
        out.zeros(4);
    }
    out.count(Damage::kSubEffectCount, static_cast<std::uint32_t>(effect.subEffects.size()));
    for (const std::string& subEffect : effect.subEffects) {
        out.text(subEffect, 32);
        out.zeros(4);
    }
    out.count(Damage::kNodeCount, static_cast<std::uint32_t>(effect.nodes.size()));
    for (const NodeModel& node : effect.nodes) {
        writeNode(out, node, version);
    }
    bool applied = true;
    std::vector<std::uint8_t>& bytes = out.m_bytes;
    switch (options.damage) {
    case Damage::kNone:
        break;
    case Damage::kCut:
        // A cut at exactly the file's size counts as applied though it removes nothing. With 100
        // bytes and a cut at 120, the file stays at 100 and applied is false. The min keeps resize
        // from growing the file.
        applied = options.cutAt <= bytes.size();
        bytes.resize(std::min<std::size_t>(options.cutAt, bytes.size()));
        break;
    case Damage::kPadTo:
        // The mirror case: padding to less than the current size leaves the bytes alone and
        // reports false.
        applied = options.padTo >= bytes.size();
        bytes.resize(std::max<std::size_t>(options.padTo, bytes.size()), 0);
        break;
    default: {
        // A kind has no mark when its count was not written, such as the layer count in version
        // 106; the bytes then stay undamaged.
        const auto mark = out.m_marks.find(options.damage);
        applied = mark != out.m_marks.end();
        if (applied) {
            // More records than the whole file could hold.
            const std::uint32_t past = static_cast<std::uint32_t>(bytes.size()) + 1;
            // Overwrites the four count bytes in place, so the file keeps its length: a file of
            // 500 bytes gets a count of 501.
            std::memcpy(bytes.data() + mark->second, &past, 4);
        }
        break;
    }
    }
    // The pointer is optional; when given, it is set on success as well as on failure.
    if (ok != nullptr) {
        *ok = applied;
    }
    return bytes;
}

// Bytes count up from the seed and wrap after 0xFF, so a value read back shows which offset it
// came from: with seed 0x10, byte 5 is 0x15.
Key patternKey(std::uint8_t seed) {
    Key key;
    for (std::size_t n = 0; n < key.size(); ++n) {
        key[n] = static_cast<std::uint8_t>(seed + n);
    }
    return key;
}

Layer patternLayer(std::uint8_t seed, const char* textureName) {
    Layer layer;
    for (std::size_t n = 0; n < layer.size(); ++n) {
        layer[n] = static_cast<std::uint8_t>(seed + n);
    }
    // Clears the name field after the pattern has filled it. At most 15 letters are then copied,
    // so a closing zero remains. From byte 16 on the pattern stands: with seed 0x20 that byte is
    // 0x30.
    std::memset(layer.data(), 0, 16);
    std::memcpy(layer.data(), textureName, std::min<std::size_t>(std::strlen(textureName), 15));
    return layer;
}

// Kind and value are stored low byte first, so value 42 becomes 2A 00. The remaining bytes run
// from 0xC4 upwards.
Condition patternCondition(std::uint16_t kind, std::uint16_t value) {
    Condition condition = {};
    condition[0] = static_cast<std::uint8_t>(kind);
    condition[1] = static_cast<std::uint8_t>(kind >> 8);
    condition[2] = static_cast<std::uint8_t>(value);
    condition[3] = static_cast<std::uint8_t>(value >> 8);
    for (std::size_t n = 4; n < condition.size(); ++n) {
        condition[n] = static_cast<std::uint8_t>(0xC0 + n);
    }
    return condition;
}

namespace {

// The caller names the size, and the assignment compiles only if it equals the field's. Long
// patterns wrap: 52 bytes from 0xD0 end in 0x03.
template <std::size_t N>
std::array<std::uint8_t, N> pattern(std::uint8_t seed) {
    std::array<std::uint8_t, N> bytes;
    for (std::size_t n = 0; n < N; ++n) {
        bytes[n] = static_cast<std::uint8_t>(seed + n);
    }
    return bytes;
}

// A node with a distinct value in nearly each field and content for each section that writeNode
// can emit, so one node exercises all its branches.
NodeModel fullNode() {
    NodeModel node;
    node.name = "full";
    node.textureName = "TEX_FLAME";
    node.modelName = "";
    node.id = 0x1234;
    // The low ten bits, 0x3FF, turn on the blocks from 0x1 to 0x200; 0x2F000000 turns on the four
    // optional tracks and the groups.
    node.contentFlags = 0x2F0003FF;
    node.modeFlags = 0x88;
    node.nodeFlags = 0xE1;
    node.instanceFlags = 0x40;
    node.bytes = {1, 7, 3, 4, 2, 5, 6, 8, 9, 10};
    node.soundId = 901;
    node.shortParams = {11, 12};
    node.scalarParam0 = 0xABCD;
    node.kindParams = {2.5f, -1.0f};
    node.uvRect = {0.25f, 0.0f, 0.75f, 0.5f};
    node.life = 2.5f;
    node.paramBlockA = {7, 0x3F800000, 0x40000000, 0x40400000, 0xC1200000, 0x3F000000};
    node.cameraOffset = 0.125f;
    node.vibrationTime = 0.5f;
    node.vibrationStrength = 0.75f;
    node.pivotRotation = {10.0f, 20.0f, 30.0f};
    node.pivotRotationWord = 0x40A00000;
    node.pivotOffset = {1.0f, 2.0f, 3.0f};
    node.pivotOffsetWord = 0x99;
    node.quadCorners = {-1.0f, 1.0f, 0.5f, 1.0f, 1.0f, -1.0f, 0.25f, 1.0f};
    for (std::uint32_t k = 0; k < 15; ++k) {
        // Leaves out the slots that writeNode has no place for. The others get k % 3 + 1 keys, so
        // slot 5 has three and slot 6 has one, with seeds k * 16 + n that differ between slots.
        if (k != 8 && (k < 10 || k > 12)) {
            for (std::uint32_t n = 0; n <= k % 3; ++n) {
                node.keys[k].push_back(patternKey(static_cast<std::uint8_t>(k * 16 + n)));
            }
        }
    }
    // Byte 1 of a spawn record is its index. The pattern would leave 0xE1 there; 2 points at the
    // third node of sampleEffect. It must follow the loop that creates the key.
    node.keys[14][0][1] = 2;
    node.groups = {{patternKey(0xA0)}, {patternKey(0xB0), patternKey(0xB1)}, {patternKey(0xC0)}, {patternKey(0xD0)}};
    // oldTrailer goes only into version 4 files and oldLayer only into those before 107; they are
    // filled so the same model serves each layout.
    node.oldTrailer = pattern<8>(0x50);
    node.transformBlock = pattern<64>(0x10);
    node.oldLayer = pattern<16>(0x60);
    node.layers = {patternLayer(0x20, "TEX_FLAME"), patternLayer(0x30, "TEX_SMOKE")};
    node.paramBlockG = pattern<16>(0x70);
    node.extentBlock = pattern<32>(0x80);
    node.motionBlock = pattern<96>(0x01);
    node.conditions = {patternCondition(1, 42), patternCondition(2, 7)};
    node.modelAnimBlock = pattern<24>(0x90);
    node.trailBlock = pattern<16>(0xA0);
    node.blockD = pattern<32>(0xB0);
    node.groundBlock = pattern<8>(0xC0);
    node.soundBlock = pattern<52>(0xD0);
    return node;
}

}  // namespace

EffectModel sampleEffect() {
    EffectModel effect;
    effect.name = "sample";
    effect.textures = {"TEX_FLAME", "TEX_SMOKE"};
    effect.subEffects = {"sub/spark.eff"};
    effect.nodes.push_back(fullNode());
    NodeModel model;
    model.name = "model";
    model.modelName = "M_EFF_RING";
    model.id = 2;
    model.bytes[4] = 9;
    model.contentFlags = 0x20;
    const char clip[] = "null";
    // sizeof counts the closing zero, so five bytes are copied.
    std::memcpy(model.modelAnimBlock.data(), clip, sizeof clip);
    const float frames = 45.0f;
    std::memcpy(model.modelAnimBlock.data() + 16, &frames, 4);
    effect.nodes.push_back(model);
    NodeModel sprite;
    sprite.name = "sprite";
    sprite.textureName = "TEX_SMOKE";
    sprite.id = 3;
    effect.nodes.push_back(sprite);
    return effect;
}

EffectModel spriteEffect(const std::string& textureName) {
    EffectModel effect;
    effect.name = "sprite";
    effect.textures = {textureName};
    NodeModel node;
    node.name = "sprite";
    node.textureName = textureName;
    node.contentFlags = 0x1;
    node.layers = {patternLayer(0, textureName.c_str())};
    // A plain additive layer over the whole texture.
    Layer& layer = node.layers[0];
    // patternLayer was used for its name field only; the pattern behind the first 16 bytes is
    // wiped before the real values go in.
    std::memset(layer.data() + 16, 0, layer.size() - 16);
    const float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    std::memcpy(layer.data() + 32, uv, sizeof uv);
    layer[68] = 2;
    // push_back copies the node, so the edits made through the layer reference have to come first.
    effect.nodes.push_back(node);
    return effect;
}

// Fills the 16-byte block: kind at 0, flags at 4, radius at 8, minStunTime at 12. The flag 0x10 is
// needed for writeNode to emit it. The block is cleared first, so bytes 2 and 3 are zero and
// earlier contents are gone.
void setHitSphere(NodeModel& node, std::uint16_t kind, std::uint32_t flags, float radius, float minStunTime) {
    node.contentFlags |= 0x10;
    node.paramBlockG = {};
    std::memcpy(node.paramBlockG.data(), &kind, sizeof kind);
    std::memcpy(node.paramBlockG.data() + 4, &flags, sizeof flags);
    std::memcpy(node.paramBlockG.data() + 8, &radius, sizeof radius);
    std::memcpy(node.paramBlockG.data() + 12, &minStunTime, sizeof minStunTime);
}

// Case matters: N is the node count, and k, the key count inside a group, differs from key. On an
// unknown text the target is left unchanged.
bool parseDamage(const std::string& text, Damage* damage) {
    static const std::pair<const char*, Damage> kNames[] = {
        {"none", Damage::kNone},          {"cut", Damage::kCut},
        {"T", Damage::kTextureCount},     {"S", Damage::kSubEffectCount},
        {"N", Damage::kNodeCount},        {"key", Damage::kKeyCount},
        {"L", Damage::kLayerCount},       {"C", Damage::kConditionCount},
        {"m", Damage::kGroupCount},       {"k", Damage::kGroupKeyCount},
        {"name", Damage::kNameLength},    {"pad", Damage::kPadTo},
    };
    for (const auto& [name, value] : kNames) {
        if (text == name) {
            *damage = value;
            return true;
        }
    }
    return false;
}

bool saveFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    // An empty vector skips fwrite, as its data() may be null, and counts as written, so saving no
    // bytes gives an empty file and true.
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands on the left so that it runs even after a failed write. It also flushes, so an
    // error such as a full disk may show up only here.
    return std::fclose(file) == 0 && written;
}

}  // namespace EffTool
