/*
 * Turns pictures, shader effect names and finished scene clusters into the bytes of the demo's
 * .pkg files. A texture passes through a temporary PCluster: the object is created in it,
 * writeGraph serialises the object graph with the pixel data, and a DemoPackage wraps the result
 * and appends the asset index when written. A texture or scene that could not be made travels as
 * an empty Bytes value up to the package builders, which turn it into a named problem and false.
 * startDemoAssetWriting has to run before the first cluster is built.
 */
#include "tools/demo/demo_assets.h"

#include <cctype>

#include "engine/core/cluster.h"
#include "engine/core/object_model.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/shader_definitions.h"
#include "engine/rendering/texture_format.h"
#include "game/draw/generic_shader.h"
#include "tools/cluster/effect_fixture.h"
#include "tools/cluster/generic_shader_writer.h"
#include "tools/cluster/object_graph_writer.h"
#include "tools/cluster/post_effect_writer.h"
#include "tools/demo/demo_postfx.h"
#include "tools/demo/demo_video.h"
#include "tools/cluster/rendering_fixture.h"
#include "tools/common/problem.h"

namespace DemoTool {
namespace {

// Creates one T in the cluster from T's own class descriptor. The downcast from PBase is not
// checked at run time, so the descriptor and the cast must name the same class.
template <class T>
T* make(Zizuz::PCluster& cluster) {
    return static_cast<T*>(static_cast<Zizuz::PBase*>(cluster.create(1, T::getStaticClassDescriptor(), 0)));
}

// Serialises every object of the cluster in little-endian order. Problems reported by finish()
// give an empty result instead of a partial file, which is why callers test for empty; their text
// is dropped here.
Bytes writeGraph(Zizuz::PCluster& cluster, std::vector<Bytes> images = {}, ZizuzTools::ClusterLayout* layout = nullptr) {
    ZizuzTools::ClusterWriter writer;
    ZizuzTools::ObjectGraphWriter graph(writer);
    graph.addCluster(cluster);
    if (!graph.finish().empty()) {
        return {};
    }
    // The pixel data is not part of the object graph; it is handed to the writer separately and
    // must be there before write() runs.
    writer.m_textureImages = std::move(images);
    return writer.write(ZizuzTools::ByteOrder::kLittle, layout);
}

}  // namespace

void startDemoAssetWriting() {
    // The motion clips name their node class: a class reference needs the
    // object model's classes (already there when the engine has started).
    Zizuz::initializeObjectModelClasses();
    ZizuzTools::startRenderingForClusters();
}

Bytes textureCluster(const Picture& picture, ZizuzTools::ClusterLayout* layout) {
    Zizuz::PCluster cluster;
    auto* texture = make<Zizuz::PRendering::PTexture2D>(cluster);
    // Checks the object first, then the pixels, and only then sets the size, so a null texture is
    // never dereferenced.
    if (texture == nullptr || picture.rgba.empty() ||
        texture->setDimensions(picture.width, picture.height,
                               Zizuz::PRendering::findBuiltInTextureFormat("RGBA8"), 0) != Zizuz::ZE_RESULT_NO_ERROR) {
        return {};
    }
    return writeGraph(cluster, {picture.rgba}, layout);
}

namespace {

// Packs the top 5, 6 and 5 bits of red, green and blue into one value and ignores alpha: (200,
// 100, 50) gives 25, 25 and 6, which is 0xCB26.
std::uint16_t rgb565(const std::uint8_t* texel) {
    return static_cast<std::uint16_t>(((texel[0] >> 3) << 11) | ((texel[1] >> 2) << 5) | (texel[2] >> 3));
}

// One block: its two most frequent colours as the end points (the first
// the larger, so the block is in its four-colour mode), each texel the
// nearer of the two.
void encodeBlock(const Picture& picture, std::uint32_t bx, std::uint32_t by, std::uint8_t out[8]) {
    // Colours are compared after reduction to 16 bits, so texels that differ only in the dropped
    // low bits count as one colour.
    std::uint16_t colours[16];
    for (std::uint32_t n = 0; n < 16; ++n) {
        colours[n] = rgb565(picture.at(bx + n % 4, by + n / 4));
    }
    std::uint16_t first = colours[0];
    std::uint16_t second = colours[0];
    std::uint32_t firstCount = 0;
    std::uint32_t secondCount = 0;
    for (std::uint32_t n = 0; n < 16; ++n) {
        std::uint32_t count = 0;
        for (std::uint16_t c : colours) {
            count += c == colours[n] ? 1 : 0;
        }
        // A new leader pushes the old one down to second place. With counts of 4, 5 and 7 in order
        // of appearance, the second colour displaces the first, then the third displaces the
        // second, leaving 7 and 5. Later texels of a colour already held change nothing, because
        // both comparisons are strict.
        if (count > firstCount) {
            if (colours[n] != first) {
                second = first;
                secondCount = firstCount;
            }
            first = colours[n];
            firstCount = count;
        } else if (colours[n] != first && count > secondCount) {
            second = colours[n];
            secondCount = count;
        }
    }
    // DXT1 picks its mode from the order of the end points: the larger one first selects four
    // colours, while the other order would make index 3 transparent.
    std::uint16_t c0 = first > second ? first : second;
    std::uint16_t c1 = first > second ? second : first;
    std::uint32_t indices = 0;
    if (c0 == c1) {
        // One colour: both end points the same, every index 0.
        c1 = c0;
    } else {
        for (std::uint32_t n = 0; n < 16; ++n) {
            // Squared distance in raw field steps; a tie goes to c0. It matters for a third colour
            // in the block, which is replaced by the nearer end point.
            const auto distance = [](std::uint16_t a, std::uint16_t b) {
                const int dr = (a >> 11) - (b >> 11);
                const int dg = ((a >> 5) & 63) - ((b >> 5) & 63);
                const int db = (a & 31) - (b & 31);
                return dr * dr + dg * dg + db * db;
            };
            const std::uint32_t index = distance(colours[n], c0) <= distance(colours[n], c1) ? 0u : 1u;
            // Two bits per texel, the first texel lowest: texel 5 (column 1, row 1) uses bits 10
            // and 11, which land in out[5].
            indices |= index << (2 * n);
        }
    }
    out[0] = static_cast<std::uint8_t>(c0 & 0xFF);
    out[1] = static_cast<std::uint8_t>(c0 >> 8);
    out[2] = static_cast<std::uint8_t>(c1 & 0xFF);
    out[3] = static_cast<std::uint8_t>(c1 >> 8);
    for (std::uint32_t k = 0; k < 4; ++k) {
        out[4 + k] = static_cast<std::uint8_t>((indices >> (8 * k)) & 0xFF);
    }
}

}  // namespace

Bytes dxt1TextureCluster(const Picture& picture) {
    if (picture.width == 0 || picture.height == 0 || picture.width % 4 != 0 || picture.height % 4 != 0) {
        return {};
    }
    // Eight bytes per 4 x 4 block: 64 x 32 pixels make 16 x 8 blocks, 1024 bytes. Blocks are
    // stored row by row, matching the loops below.
    Bytes blocks(std::size_t{picture.width / 4} * (picture.height / 4) * 8);
    std::uint8_t* out = blocks.data();
    for (std::uint32_t by = 0; by < picture.height; by += 4) {
        for (std::uint32_t bx = 0; bx < picture.width; bx += 4) {
            encodeBlock(picture, bx, by, out);
            out += 8;
        }
    }
    Zizuz::PCluster cluster;
    auto* texture = make<Zizuz::PRendering::PTexture2D>(cluster);
    if (texture == nullptr ||
        texture->setDimensions(picture.width, picture.height, Zizuz::PRendering::findBuiltInTextureFormat("DXT1"), 0) !=
            Zizuz::ZE_RESULT_NO_ERROR) {
        return {};
    }
    return writeGraph(cluster, {std::move(blocks)}, nullptr);
}

const ZizuzTools::EffectFixtureTechnique& videoScreenTechnique() {
    // The movie's value, its two frame textures and their sampler.
    static const ZizuzTools::EffectFixtureTechnique video{
        "VideoScreen",
        {{"VideoParam", 65, 3, 16},
         {"VideoScreenTexture", 66, Zizuz::PRendering::kShaderDataTypeNone, 24},
         {"VideoScreenTexture2", 66, Zizuz::PRendering::kShaderDataTypeNone, 24},
         {"LinearClampSamplerState", 71, Zizuz::PRendering::kShaderDataTypeNone, 24}}};
    return video;
}

// An unlisted name is not refused: it falls through to the undamaged effect fixture, whatever the
// name was.
Bytes effectCluster(const std::string& effect) {
    if (effect == "FXAA_SHADER") {
        return ZizuzTools::writePostEffectCluster(ZizuzTools::ByteOrder::kLittle, ZizuzTools::fxaaEffectDescription());
    }
    if (effect == "POSTFX_SHADER") {
        return ZizuzTools::writePostEffectCluster(ZizuzTools::ByteOrder::kLittle, postFxEffectDescription());
    }
    if (effect == "VIDEO_SHADER") {
        return ZizuzTools::writePostEffectCluster(ZizuzTools::ByteOrder::kLittle, videoEffectDescription());
    }
    if (effect == "GENERIC_SHADER") {
        return ZizuzTools::writeGenericShaderCluster(ZizuzTools::ByteOrder::kLittle, kGenericTechniques,
                                                     kGenericTechniqueCount);
    }
    return ZizuzTools::writeEffectCluster(ZizuzTools::ByteOrder::kLittle, ZizuzTools::EffectFixtureDamage::kNone);
}

void DemoPackage::add(const std::string& asset, const std::string& fileName, const char* type, Bytes bytes,
                      PkgTool::Method method) {
    // The archive entry carries the bare file name while the index refers to it by its full asset
    // path; both come from fileName so that they agree.
    m_entries.push_back({fileName, std::move(bytes), method});
    m_assets.push_back({asset, {{"data/asset/D3D11/" + fileName, type}}});
}

Bytes DemoPackage::write() const {
    // Works on a copy, so the index never enters m_entries and a package can be extended and
    // written again.
    std::vector<PkgTool::Entry> entries = m_entries;
    entries.push_back(PkgTool::assetIndexEntry(m_assets, PkgTool::Method::Stored));
    return PkgTool::writePackage(entries);
}

bool addPicturePackages(std::vector<DemoFile>& files, std::span<const std::pair<const char*, Picture>> pictures,
                        TextureFormat format, std::string* problem) {
    // Stops at the first picture that fails; packages already appended to files stay there.
    for (const auto& [name, picture] : pictures) {
        Bytes cluster = format == TextureFormat::Dxt1 ? dxt1TextureCluster(picture) : textureCluster(picture);
        if (cluster.empty()) {
            return ZizuzTools::fail(problem, std::string("the texture ") + name);
        }
        DemoPackage package;
        package.add(name, std::string(name) + ".tex.clu", "p_texture", std::move(cluster), PkgTool::Method::Lz4);
        files.push_back({std::string(kDemoAssetFolder) + name + ".pkg", package.write()});
    }
    return true;
}

bool addScenePackage(std::vector<DemoFile>& files, const std::string& asset, const Bytes& cluster,
                     std::string* problem) {
    if (cluster.empty()) {
        return ZizuzTools::fail(problem, "the model " + asset);
    }
    std::string file = asset;
    for (char& c : file) {
        // tolower needs a value in the range of unsigned char, and a plain char may be negative.
        // Only the cluster's file name is lowered: "Abc" gives abc.scene.clu inside Abc.pkg.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    DemoPackage package;
    package.add(asset, file + ".scene.clu", "p_scene", cluster, PkgTool::Method::Zstd);
    files.push_back({std::string(kDemoAssetFolder) + asset + ".pkg", package.write()});
    return true;
}

}  // namespace DemoTool
