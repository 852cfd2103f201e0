#include "tools/demo/demo_assets.h"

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

namespace DemoTool {
namespace {

template <class T>
T* make(Zizuz::PCluster& cluster) {
    return static_cast<T*>(static_cast<Zizuz::PBase*>(cluster.create(1, T::getStaticClassDescriptor(), 0)));
}

Bytes writeGraph(Zizuz::PCluster& cluster, std::vector<Bytes> images = {}, ZizuzTools::ClusterLayout* layout = nullptr) {
    ZizuzTools::ClusterWriter writer;
    ZizuzTools::ObjectGraphWriter graph(writer);
    graph.addCluster(cluster);
    if (!graph.finish().empty()) {
        return {};
    }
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
    if (texture == nullptr || picture.rgba.empty() ||
        texture->setDimensions(picture.width, picture.height,
                               Zizuz::PRendering::findBuiltInTextureFormat("RGBA8"), 0) != Zizuz::ZE_RESULT_NO_ERROR) {
        return {};
    }
    return writeGraph(cluster, {picture.rgba}, layout);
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
    m_entries.push_back({fileName, std::move(bytes), method});
    m_assets.push_back({asset, {{"data/asset/D3D11/" + fileName, type}}});
}

Bytes DemoPackage::write() const {
    std::vector<PkgTool::Entry> entries = m_entries;
    entries.push_back(PkgTool::assetIndexEntry(m_assets, PkgTool::Method::Stored));
    return PkgTool::writePackage(entries);
}

}  // namespace DemoTool
