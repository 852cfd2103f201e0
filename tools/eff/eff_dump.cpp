/*
 * Turns an effect that the game's reader has loaded into indented text. dumpFile runs the job: it
 * hooks the TTY output, loads the file through KX3EffectMgr, and returns either listEffect's text
 * or the warnings caught meanwhile. listEffect prints the effect's tables and hands each node that
 * is present to listNode. Both write into one Listing, whose indent is shared state, so a raise
 * needs an equal lowering before the next sibling is printed.
 */
#include "tools/eff/eff_dump.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/core/log.h"
#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/effect_hit_block.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/sprite_renderer.h"

namespace EffTool {

namespace {

// Collects the listing in m_text. The indent is applied when a line is written, so changing it
// affects later lines only.
class Listing {
public:
    // The format attribute counts the hidden this as argument 1, which is why it says 2 and 3.
    // vsnprintf keeps at most 511 characters, so a longer line loses its end; a 96-byte block
    // needs 192 digits plus its label and fits.
    void line(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char buffer[512];
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(buffer, sizeof buffer, format, arguments);
        va_end(arguments);
        m_text.append(m_indent, ' ');
        m_text += buffer;
        m_text += '\n';
    }
    // Prints bytes in memory order, so on a little-endian machine a float 1.0 reads 0000803f.
    void hex(const char* label, const void* data, std::size_t size) {
        std::string text;
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        char pair[4];
        for (std::size_t n = 0; n < size; ++n) {
            std::snprintf(pair, sizeof pair, "%02x", bytes[n]);
            text += pair;
        }
        line("%s %s", label, text.c_str());
    }
    void floats(const char* label, const float* values, std::size_t count) {
        std::string text;
        char number[32];
        for (std::size_t n = 0; n < count; ++n) {
            // Nine significant digits tell any two floats apart: 0.1f prints as 0.100000001. The
            // first number has no leading space because line() puts one after the label.
            std::snprintf(number, sizeof number, n == 0 ? "%.9g" : " %.9g", static_cast<double>(values[n]));
            text += number;
        }
        line("%s %s", label, text.c_str());
    }
    // A null block gives the label and a dash, so the line is there either way. Otherwise
    // sizeof(T) raw bytes are dumped, so T should be plain data; a pointer inside it would print
    // an address that changes between runs.
    template <class T>
    void block(const char* label, const T* block) {
        if (block == nullptr) {
            line("%s -", label);
        } else {
            hex(label, block, sizeof(T));
        }
    }
    void indent(int step) { m_indent += step; }
    std::string m_text;

private:
    int m_indent = 0;
};

void listNode(Listing& out, const EffectNode& node) {
    // The precision stops printf after 16 characters, so a name that fills a 16-byte field without
    // a closing zero still prints correctly.
    out.line("name \"%.16s\" texture \"%.16s\" model \"%.16s\"", node.name, node.textureName, node.modelName);
    out.line("id %u contentFlags 0x%08x", node.id, node.contentFlags);
    out.line("modeFlags 0x%x nodeFlags 0x%x instanceFlags 0x%x", node.modeFlags, node.nodeFlags, node.instanceFlags);
    out.line("renderKind %u drawPriority %u meshParam0 %u meshParam1 %u nodeType %u", node.renderKind, node.drawPriority,
             node.meshParam0, node.meshParam1, node.nodeType);
    out.line("layerParamA %u drawList %u layerParamB %u byteParam0 %u screenMode %u", node.layerParamA, node.drawList,
             node.layerParamB, node.byteParam0, node.screenMode);
    out.line("soundId %u shortParams %u %u scalarParam0 0x%x", node.soundId, node.shortParams[0], node.shortParams[1],
             node.scalarParam0);
    out.floats("kindParams", node.kindParams, 2);
    out.floats("uvRect", node.uvRect, 4);
    out.floats("life", &node.life, 1);
    out.line("paramBlockA 0x%x 0x%x 0x%x 0x%x 0x%x 0x%x", node.paramBlockA[0], node.paramBlockA[1], node.paramBlockA[2],
             node.paramBlockA[3], node.paramBlockA[4], node.paramBlockA[5]);
    out.floats("cameraOffset", &node.cameraOffset, 1);
    // floats() reads consecutive values, so the two members are first gathered into an array.
    const float vibration[2] = {node.vibrationTime, node.vibrationStrength};
    out.floats("vibration", vibration, 2);
    out.floats("pivotRotation", node.pivotRotation, 3);
    out.line("pivotRotationWord 0x%x", node.pivotRotationWord);
    out.floats("pivotOffset", node.pivotOffset, 3);
    out.line("pivotOffsetWord 0x%x", node.pivotOffsetWord);
    out.floats("quadCorners", node.quadCorners, 8);
    // Empty key arrays are listed too, with count 0, so k in the listing matches the slot in the
    // node.
    for (std::uint32_t k = 0; k < EffectNode::kKeyArrayCount; ++k) {
        out.line("keys[%u] %u", k, node.keys[k].count());
        out.indent(2);
        for (std::uint32_t n = 0; n < node.keys[k].count(); ++n) {
            out.hex("key", node.keys[k][n].bytes, sizeof(EffectKey));
        }
        out.indent(-2);
    }
    out.hex("transformBlock", node.transformBlock, sizeof node.transformBlock);
    out.line("layers %u", node.textureLayers.count());
    out.indent(2);
    for (const EffectTextureLayer& layer : node.textureLayers) {
        out.line("layer \"%.16s\" param16 %u param8 %u %u flags 0x%x viewSelector %u mode %u reserved %u", layer.name,
                 layer.param16, layer.param8a, layer.param8b, layer.flags, layer.viewSelector, layer.mode,
                 layer.reserved);
        out.indent(2);
        out.hex("params", layer.params, sizeof layer.params);
        out.floats("uvRect", layer.uvRect, 4);
        out.hex("combine", layer.combine, sizeof layer.combine);
        out.indent(-2);
    }
    out.indent(-2);
    out.hex("paramBlockG", node.paramBlockG, sizeof node.paramBlockG);
    EffectHitBlock hit;
    // The decoded line appears only when the reader accepts the block; the raw bytes are in the
    // paramBlockG line above in both cases.
    if (readEffectHitBlock(node, hit)) {
        out.line("hit sphere kind %u flags 0x%x radius %g minStunTime %g", hit.kind, hit.flags,
                 static_cast<double>(hit.radius), static_cast<double>(hit.minStunTime));
    }
    out.block("extentBlock", node.extentBlock);
    out.block("motionBlock", node.motionBlock);
    out.line("conditions %u", node.conditions.count());
    out.indent(2);
    for (const EffectNodeCondition& condition : node.conditions) {
        out.line("condition kind %u value %u", condition.kind, condition.value);
    }
    out.indent(-2);
    out.block("modelAnimBlock", node.modelAnimBlock);
    out.block("trailBlock", node.trailBlock);
    out.block("blockD", node.blockD);
    out.block("groundBlock", node.groundBlock);
    out.block("soundBlock", node.soundBlock);
}

// Keeps the reader's lines for the listing of a refused file, but the
// opening line that names the path.
class WarningSink : public Zizuz::PTTYCallback {
public:
    // Registers itself and keeps the callback it replaced, which the destructor puts back, so
    // sinks must end in reverse order of creation. m_text is declared before m_previous and is
    // therefore already constructed when this is handed out.
    WarningSink() : m_previous(Zizuz::setTTYCallback(this)) {}
    ~WarningSink() override { Zizuz::setTTYCallback(m_previous); }
    bool isLevelEnabled(std::uint32_t) override { return true; }
    void output(std::uint32_t level, const char* text) override {
        // 29 is the length of the quoted prefix, so the comparison stops before the path. If the
        // reader's message or its level changes, this test must follow, or the path ends up in the
        // listing.
        if (level != 2 || std::strncmp(text, "KX3EffectMgr::loadEffectData(", 29) != 0) {
            m_text += text;
        }
    }
    std::string m_text;

private:
    Zizuz::PTTYCallback* m_previous;
};

}  // namespace

std::string listEffect(const KX3EffectData& data) {
    Listing out;
    out.line("version %u", data.version);
    out.line("textures %u", data.textures.count());
    for (const EffectTextureRef& texture : data.textures) {
        out.line("  texture \"%s\"", texture.name);
    }
    out.line("subEffects %u", data.subEffects.count());
    for (const EffectSubFileRef& subEffect : data.subEffects) {
        out.line("  subEffect \"%s\"", subEffect.name);
    }
    out.line("nodes %u", data.nodes.count());
    for (std::uint32_t n = 0; n < data.nodes.count(); ++n) {
        out.line("node %u", n);
        out.indent(2);
        // An empty slot still gets its "node N" line, so the numbers stay equal to the indices in
        // the node table.
        if (data.nodes[n] != nullptr) {
            listNode(out, *data.nodes[n]);
        }
        out.indent(-2);
    }
    return out.m_text;
}

std::string dumpFile(const char* path) {
    (void)allocateSpriteTemporaryBuffers();
    // The sink stands before the data and the manager are created, so text printed by their
    // constructors is caught as well, and it stays hooked until after both deletes.
    WarningSink sink;
    KX3EffectData* data = new KX3EffectData();
    KX3EffectMgr* manager = new KX3EffectMgr();
    std::string text;
    if (data != nullptr && manager != nullptr) {
        // Either branch copies its text into a string of its own, so the result does not depend on
        // the objects deleted below.
        text = manager->loadEffectData(*data, path, false) ? listEffect(*data) : sink.m_text;
    }
    delete manager;
    delete data;
    return text;
}

}  // namespace EffTool
