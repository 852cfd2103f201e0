// The model kit as the pixel tests draw it: no skin, animation or levels of
// detail, node colours in one pass, the cube fixture's draw programs, and a
// white texture and diffuse colour so each mesh shows its node colour. The
// texture joins the fixture's list, which releases it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/material.h"
#include "tools/cluster/model_kit.h"
#include "engine/d3d11/device_context_lock.h"
#include "tools/cluster/draw_fixture.h"

namespace ObjectTest {

// Check HasFatalFailure() after the call. The material's texture parameter
// and game material id as the draw fixture's options give them.
inline void buildWhiteModelKit(Zizuz::PCluster& source, ZizuzTools::ModelKit& kit,
                               ZizuzTools::DrawFixturePrograms& programs,
                               std::vector<Zizuz::PRendering::PTexture2D*>& textures, const char* passName,
                               const char* textureName = "DiffuseTexture", float gameMaterialId = 0.0f) {
    ZizuzTools::ModelKitOptions options;
    options.m_skinned = false;
    options.m_animation = false;
    options.m_lod = false;
    options.m_effect.m_passName = passName;
    options.m_effect.m_nodeColour = true;
    options.m_effect.m_textureName = textureName;
    options.m_effect.m_gameMaterialId = gameMaterialId;
    ASSERT_TRUE(ZizuzTools::buildModelKit(source, kit, options));
    ASSERT_TRUE(ZizuzTools::attachDrawPrograms(kit.m_fixture, programs, 0));
    std::uint8_t texels[4 * 4 * 4];
    std::memset(texels, 255, sizeof texels);
    {
        Zizuz::PDeviceContextLockGuard lock;
        ASSERT_EQ(kit.m_fixture.m_texture->create(texels, true, false, false), Zizuz::ZE_RESULT_NO_ERROR);
    }
    textures.push_back(kit.m_fixture.m_texture);
    kit.m_fixture.m_material->setParameterVector4("DiffuseColour",
                                                  Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f));
}

}  // namespace ObjectTest
