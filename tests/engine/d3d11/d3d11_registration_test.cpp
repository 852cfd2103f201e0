// The reflection of the Direct3D 11 classes: members in order with their
// types, descriptor kinds, byte swapping of the state descriptions, the
// element array's own operations and script pointers of the wrong class.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/class_data_member.h"
#include "engine/core/class_data_member_array.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/object_model.h"
#include "engine/d3d11/d3d11_class_registration.h"
#include "engine/d3d11/d3d11_description_reflection.h"
#include "engine/d3d11/shader_pass_d3d11.h"
#include "engine/d3d11/shader_program_d3d11.h"
#include "engine/d3d11/stream_input_layout_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "tests/engine/core/scripting/script_test_context.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

// The back end's classes with the bases whose members come first.
PClassDescriptor* registered(PClassDescriptor* descriptor) {
    // The descriptor passed in plays no part in the registration and is handed back so that a call
    // can wrap it; nullptr will do when the registration is all that is wanted. The tests call
    // this again and again, so registering a second time has to succeed as well.
    PClassDescriptor* bases[] = {PShaderPassStateBase::getStaticClassDescriptor(),
                                 PShaderProgramBase::getStaticClassDescriptor()};
    initializeClasses(bases);
    EXPECT_EQ(registerRenderingClasses(), ZE_RESULT_NO_ERROR);
    return descriptor;
}

std::vector<std::string> memberNames(PClassDescriptor* descriptor) {
    std::vector<std::string> names;
    // Walks the descriptor's own list, so inherited members do not appear: the vertex program
    // gives m_inputLayout alone, although its base has four members.
    for (PClassMember* member = descriptor->m_dataMembers.first(); member != nullptr;
         member = descriptor->m_dataMembers.next(member)) {
        names.emplace_back(member->m_name);
    }
    return names;
}

PClassDataMember* member(PClassDescriptor* descriptor, const char* name) {
    PClassDataMember* found = PClassDescriptor::findDataMember(descriptor, name);
    // Records a failure but still returns the null pointer, as a function with a result cannot use
    // ASSERT. Callers that go on to use the member rely on the name being right or check it
    // themselves.
    EXPECT_NE(found, nullptr) << name;
    return found;
}

TEST(D3D11Registration, ClassesRegisterTheirMembersInOrder) {
    struct Case {
        PClassDescriptor* descriptor;
        std::vector<std::string> members;
    };
    // Names are compared in order, so a member that is moved fails just like a missing one. An
    // empty list says that the class adds no members to those of its base.
    const Case cases[] = {
        {PShaderProgramD3D11::getStaticClassDescriptor(),
         {"m_compiledCode", "m_constantBufferSize", "m_globalConstantBufferIndex", "m_shaderProfile"}},
        {PShaderVertexProgramD3D11::getStaticClassDescriptor(), {"m_inputLayout"}},
        {PShaderFragmentProgramD3D11::getStaticClassDescriptor(), {}},
        {PShaderComputeProgramD3D11::getStaticClassDescriptor(), {"m_dimX", "m_dimY", "m_dimZ"}},
        {PShaderDomainProgramD3D11::getStaticClassDescriptor(), {}},
        {PStreamInputLayoutD3D11::getStaticClassDescriptor(), {"m_streams"}},
        {PStreamInputDescD3D11::getStaticClassDescriptor(),
         {"m_semantic", "m_renderType", "m_semanticIndex", "m_d3dFormat", "m_inputSlot"}},
        {PShaderPassStateD3D11::getStaticClassDescriptor(), {"m_rasterDesc", "m_depthDesc", "m_blendDesc", "m_stencilRef"}},
        {PShaderPassD3D11::getStaticClassDescriptor(),
         {"m_state", "m_vertexParameterLocation", "m_fragmentParameterLocation", "m_geometryParameterLocation",
          "m_computeParameterLocation", "m_hullParameterLocation", "m_domainParameterLocation",
          "m_vertexTexParameterLocation", "m_fragmentTexParameterLocation", "m_geometryTexParameterLocation",
          "m_computeTexParameterLocation", "m_hullTexParameterLocation", "m_domainTexParameterLocation"}},
        {PTexture2DD3D11::getStaticClassDescriptor(), {}},
        {getRasterizerDescClassDescriptor(),
         {"FillMode", "CullMode", "FrontCounterClockwise", "DepthBias", "DepthBiasClamp", "SlopeScaledDepthBias",
          "DepthClipEnable", "ScissorEnable", "MultisampleEnable", "AntialiasedLineEnable"}},
        {getDepthStencilDescClassDescriptor(),
         {"DepthEnable", "DepthWriteMask", "DepthFunc", "StencilEnable", "StencilReadMask", "StencilWriteMask",
          "FrontFace", "BackFace"}},
        {getDepthStencilOpDescClassDescriptor(), {"StencilFailOp", "StencilDepthFailOp", "StencilPassOp", "StencilFunc"}},
        {getBlendDescClassDescriptor(), {"AlphaToCoverageEnable", "IndependentBlendEnable", "RenderTarget"}},
        {getRenderTargetBlendDescClassDescriptor(),
         {"BlendEnable", "SrcBlend", "DestBlend", "BlendOp", "SrcBlendAlpha", "DestBlendAlpha", "BlendOpAlpha",
          "RenderTargetWriteMask"}},
    };
    for (const Case& c : cases) {
        PClassDescriptor* descriptor = registered(c.descriptor);
        EXPECT_EQ(memberNames(descriptor), c.members) << descriptor->displayName();
    }
}

TEST(D3D11Registration, DescriptionMembersAreTheWrappedStructures) {
    PClassDescriptor* state = registered(PShaderPassStateD3D11::getStaticClassDescriptor());
    EXPECT_STREQ(member(state, "m_rasterDesc")->m_type->m_name, "CD3D11_RASTERIZER_DESC");
    EXPECT_STREQ(member(state, "m_depthDesc")->m_type->m_name, "CD3D11_DEPTH_STENCIL_DESC");
    EXPECT_STREQ(member(state, "m_blendDesc")->m_type->m_name, "CD3D11_BLEND_DESC");
    // A single byte, which is why the stencil reference is left as it is when a state is byte
    // swapped.
    EXPECT_EQ(member(state, "m_stencilRef")->m_type->m_size, 1u);
    PShaderPassStateD3D11 object;
    // addressIn expects the base pointer of the object, so the address is converted first; member
    // offsets count from there.
    EXPECT_EQ(member(state, "m_blendDesc")->addressIn(state->basePointerOf(&object)), &object.m_blendDesc)
        << "members sit where the structure has them";
    EXPECT_STREQ(member(getDepthStencilDescClassDescriptor(), "BackFace")->m_type->m_name, "D3D11_DEPTH_STENCILOP_DESC");
    PClassDataMemberArray* targets = member(getBlendDescClassDescriptor(), "RenderTarget")->asArray();
    // asArray gives null for a member that is no array, so this is checked before the kind and the
    // element type are read.
    ASSERT_NE(targets, nullptr);
    EXPECT_EQ(targets->m_arrayKind, PClassDataMemberArray::kKindFixedSize);
    EXPECT_STREQ(targets->getElementType()->m_name, "D3D11_RENDER_TARGET_BLEND_DESC");

    // Each enumeration carries the largest value of its Direct3D enumeration.
    struct Bound {
        PClassDescriptor* descriptor;
        const char* name;
        // The largest value, not the number of values: D3D11_FILL_MODE has just 2 and 3, and its
        // bound is 3. Likewise the blend factors end at D3D11_BLEND_INV_SRC1_ALPHA, which is 19.
        std::uint32_t bound;
    };
    const Bound bounds[] = {
        {getRasterizerDescClassDescriptor(), "FillMode", 3},
        {getRasterizerDescClassDescriptor(), "CullMode", 3},
        {getDepthStencilDescClassDescriptor(), "DepthWriteMask", 1},
        {getDepthStencilDescClassDescriptor(), "DepthFunc", 8},
        {getDepthStencilOpDescClassDescriptor(), "StencilFailOp", 8},
        {getDepthStencilOpDescClassDescriptor(), "StencilFunc", 8},
        {getRenderTargetBlendDescClassDescriptor(), "SrcBlend", 19},
        {getRenderTargetBlendDescClassDescriptor(), "DestBlendAlpha", 19},
        {getRenderTargetBlendDescClassDescriptor(), "BlendOp", 5},
        {getRenderTargetBlendDescClassDescriptor(), "BlendOpAlpha", 5},
    };
    for (const Bound& b : bounds) {
        PClassDataMember* found = member(b.descriptor, b.name);
        ASSERT_NE(found, nullptr);
        // The cast below is valid only for members with this flag, so the test stops here if it is
        // missing.
        ASSERT_NE(found->m_flags & PClassMember::kFlagEnumeration, 0u) << b.name;
        EXPECT_EQ(static_cast<PClassDataMemberEnum*>(found)->m_valueCount, b.bound) << b.name;
        // Direct3D enumerations take 4 bytes in the structures, and the reflected type must have
        // the same size for swapping and addressing to fit.
        EXPECT_EQ(found->m_type->m_size, 4u) << b.name;
    }
}

TEST(D3D11Registration, DescriptorKindsFollowWhatTheObjectModelMayCreate) {
    registered(nullptr);
    // Pass states, passes and textures are abstract to the object model, which therefore cannot
    // create them from their descriptors.
    for (PClassDescriptor* abstract :
         {PShaderPassStateD3D11::getStaticClassDescriptor(), PShaderPassD3D11::getStaticClassDescriptor(),
          PTexture2DD3D11::getStaticClassDescriptor(), PTextureCubeMapArrayD3D11::getStaticClassDescriptor()}) {
        EXPECT_TRUE(abstract->hasFlag(PClassDescriptor::kFlagAbstract)) << abstract->displayName();
    }
    // These are not abstract, but they are marked as having no default constructor. The two flags
    // are separate, so both are checked.
    for (PClassDescriptor* filled :
         {PShaderProgramD3D11::getStaticClassDescriptor(), PShaderVertexProgramD3D11::getStaticClassDescriptor(),
          PShaderComputeProgramD3D11::getStaticClassDescriptor(), PStreamInputLayoutD3D11::getStaticClassDescriptor()}) {
        EXPECT_TRUE(filled->hasFlag(PClassDescriptor::kFlagNoDefaultConstructor)) << filled->displayName();
        EXPECT_FALSE(filled->hasFlag(PClassDescriptor::kFlagAbstract)) << filled->displayName();
    }
    // The element carries neither flag: resizing the m_streams array has to make new elements by
    // default.
    PClassDescriptor* element = PStreamInputDescD3D11::getStaticClassDescriptor();
    EXPECT_FALSE(element->hasFlag(PClassDescriptor::kFlagAbstract));
    EXPECT_FALSE(element->hasFlag(PClassDescriptor::kFlagNoDefaultConstructor));
    // One side is a std::string so that the characters are compared; two plain pointers would be
    // compared by address.
    EXPECT_EQ(member(PStreamInputLayoutD3D11::getStaticClassDescriptor(), "m_streams")->m_type->m_name,
              std::string("PArray<PStreamInputDescD3D11>"));
}

// The expected values are worked out apart from the reflection code: 0x11223344 becomes
// 0x44332211, and 8 becomes 0x08000000.
std::uint32_t swapped(std::uint32_t value) { return __builtin_bswap32(value); }

TEST(D3D11Registration, PassStatesSwapEveryDescriptionFieldInPlace) {
    PClassDescriptor* descriptor = registered(PShaderPassStateD3D11::getStaticClassDescriptor());
    PShaderPassStateD3D11 state;
    // Belongs to a base class, so it changes only if the swap also goes through the members of the
    // bases.
    state.m_importantState = 0x01020304;
    state.m_rasterDesc.DepthBias = 0x11223344;
    state.m_rasterDesc.CullMode = D3D11_CULL_BACK;
    // A single byte has no order to reverse; together with the write mask and the stencil
    // reference it shows that a swap does not spill over to its neighbours.
    state.m_depthDesc.StencilReadMask = 0xAB;
    state.m_depthDesc.BackFace.StencilFunc = D3D11_COMPARISON_ALWAYS;
    // The last of the eight render targets, reached only when the swap goes through the whole
    // fixed-size array and into the structure of each element.
    state.m_blendDesc.RenderTarget[7].SrcBlend = D3D11_BLEND_INV_SRC1_ALPHA;
    state.m_blendDesc.RenderTarget[7].RenderTargetWriteMask = 0x0F;
    state.m_stencilRef = 0x7E;
    // The values are in native order here, hence true. The call with false further down starts
    // from swapped values and has to bring the native ones back.
    PClassDescriptor::endianSwapInstance(descriptor, descriptor->basePointerOf(&state), true);

    EXPECT_EQ(state.m_importantState, swapped(0x01020304)) << "the base's member too";
    EXPECT_EQ(static_cast<std::uint32_t>(state.m_rasterDesc.DepthBias), swapped(0x11223344));
    EXPECT_EQ(static_cast<std::uint32_t>(state.m_rasterDesc.CullMode), swapped(D3D11_CULL_BACK));
    // Not set by this test: the fill mode holds its default, solid, and is swapped like the
    // members that were set.
    EXPECT_EQ(static_cast<std::uint32_t>(state.m_rasterDesc.FillMode), swapped(D3D11_FILL_SOLID));
    EXPECT_EQ(static_cast<std::uint32_t>(state.m_depthDesc.BackFace.StencilFunc), swapped(D3D11_COMPARISON_ALWAYS));
    EXPECT_EQ(state.m_depthDesc.StencilReadMask, 0xABu) << "bytes stay";
    EXPECT_EQ(static_cast<std::uint32_t>(state.m_blendDesc.RenderTarget[7].SrcBlend), swapped(D3D11_BLEND_INV_SRC1_ALPHA))
        << "every element of the target array";
    EXPECT_EQ(state.m_blendDesc.RenderTarget[7].RenderTargetWriteMask, 0x0Fu);
    EXPECT_EQ(state.m_stencilRef, 0x7Eu);
    std::uint32_t clamp = 0;
    // The bits are copied out instead of reading a float, since a swapped float can be a different
    // number or none at all. The default clamp is 0.0, whose bits are all zero and stay so when
    // swapped.
    std::memcpy(&clamp, &state.m_rasterDesc.DepthBiasClamp, 4);
    EXPECT_EQ(clamp, 0u);

    // The way back: three fields at different depths, a plain one, one inside the target array and
    // one of the base, must have their first values again.
    PClassDescriptor::endianSwapInstance(descriptor, descriptor->basePointerOf(&state), false);
    EXPECT_EQ(state.m_rasterDesc.DepthBias, 0x11223344);
    EXPECT_EQ(state.m_blendDesc.RenderTarget[7].SrcBlend, D3D11_BLEND_INV_SRC1_ALPHA);
    EXPECT_EQ(state.m_importantState, 0x01020304u);
}

TEST(D3D11Registration, ComputeProgramsAndElementsSwapTheirWords) {
    PClassDescriptor* compute = registered(PShaderComputeProgramD3D11::getStaticClassDescriptor());
    PShaderComputeProgramD3D11 program;
    program.m_dimX = 8;
    // A value with its set bit away from the lowest byte: it becomes 0x00000100, so a swap of just
    // the outer bytes would be noticed.
    program.m_dimZ = 0x00010000;
    program.m_shaderProfile = 0x63733530;
    PClassDescriptor::endianSwapInstance(compute, compute->basePointerOf(&program), true);
    EXPECT_EQ(program.m_dimX, swapped(8));
    EXPECT_EQ(program.m_dimZ, swapped(0x00010000));
    // The member is declared by PShaderProgramD3D11, one step above the compute program.
    EXPECT_EQ(program.m_shaderProfile, swapped(0x63733530)) << "up the chain of bases";

    PClassDescriptor* element = PStreamInputDescD3D11::getStaticClassDescriptor();
    PStreamInputDescD3D11 desc;
    desc.m_semanticIndex = 2;
    desc.m_d3dFormat = DXGI_FORMAT_R32G32B32_FLOAT;
    desc.m_inputSlot = 1;
    // The element is swapped by itself here, outside an array, through its own descriptor.
    PClassDescriptor::endianSwapInstance(element, element->basePointerOf(&desc), true);
    EXPECT_EQ(desc.m_semanticIndex, swapped(2));
    EXPECT_EQ(desc.m_d3dFormat, swapped(DXGI_FORMAT_R32G32B32_FLOAT));
    EXPECT_EQ(desc.m_inputSlot, swapped(1));
}

TEST(D3D11Registration, TheElementArrayResizesWithItsTextsAndRefusesNegativeCounts) {
    PClassDescriptor* descriptor = registered(PStreamInputLayoutD3D11::getStaticClassDescriptor());
    PClassDataMemberArray* streams = member(descriptor, "m_streams")->asArray();
    ASSERT_NE(streams, nullptr);
    PStreamInputLayoutD3D11 layout;
    // The array member works on a base pointer and finds m_streams from it, so the calls below
    // change the layout object directly.
    void* base = descriptor->basePointerOf(&layout);
    ASSERT_EQ(streams->resize(base, 2), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(layout.m_streams.count(), 2u);
    ASSERT_EQ(PString::assign(layout.m_streams[0].m_string.m_buffer, "POSITION"), ZE_RESULT_NO_ERROR);
    layout.m_streams[0].m_d3dFormat = DXGI_FORMAT_R32G32B32_FLOAT;
    // Kept as an address to compare with. Resizing may free the text behind it, so it must not be
    // read afterwards.
    const char* before = layout.m_streams[0].getSemantic();

    // Growing from 2 to 3 must carry over both the text and the plain fields of element 0, while
    // element 2 is new and has a null text instead of an empty string.
    ASSERT_EQ(streams->resize(base, 3), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(layout.m_streams.count(), 3u);
    EXPECT_STREQ(layout.m_streams[0].getSemantic(), "POSITION");
    EXPECT_NE(layout.m_streams[0].getSemantic(), before) << "the kept element owns a copy of its text";
    EXPECT_EQ(layout.m_streams[0].m_d3dFormat, static_cast<std::uint32_t>(DXGI_FORMAT_R32G32B32_FLOAT));
    EXPECT_EQ(layout.m_streams[2].m_string.c_str(), nullptr) << "new elements are empty";
    EXPECT_EQ(streams->getElementCount(base), 3u);

    // Lives on the stack and belongs to the test, so the layout must never free it.
    PStreamInputDescD3D11 external[1];
    // The count is signed and must be checked before the old elements are given up; taken as
    // unsigned, -1 would become a huge number.
    EXPECT_EQ(streams->setElements(base, external, -1), ZE_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(layout.m_streams.count(), 3u) << "a negative count leaves the member unchanged";
    EXPECT_STREQ(layout.m_streams[0].getSemantic(), "POSITION");

    // Empties the member and frees the array it owns, so the borrowed array set next does not take
    // the place of an owned one.
    ASSERT_EQ(streams->resize(base, 0), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(layout.m_streams.count(), 0u);
    EXPECT_EQ(layout.m_streams.begin(), nullptr) << "resizing to 0 frees the array";

    // A borrowed array is referred to, not freed with the layout.
    ASSERT_EQ(streams->setElements(base, external, 1), ZE_RESULT_NO_ERROR);
    // The same address, so the elements were not copied: the member now points at the caller's
    // array.
    EXPECT_EQ(layout.m_streams.begin(), external);
    EXPECT_EQ(layout.m_streams.count(), 1u);
}

TEST(D3D11Registration, AssigningAnElementCopiesItsSemanticText) {
    PStreamInputDescD3D11 source;
    ASSERT_EQ(PString::assign(source.m_string.m_buffer, "TEXCOORD"), ZE_RESULT_NO_ERROR);
    source.m_semanticIndex = 1;
    PStreamInputDescD3D11 target;
    // The target already holds a text, so assign has to replace one and not merely fill an empty
    // string.
    ASSERT_EQ(PString::assign(target.m_string.m_buffer, "OLD"), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(target.assign(source), ZE_RESULT_NO_ERROR);
    EXPECT_STREQ(target.getSemantic(), "TEXCOORD");
    // Both texts are released separately at the end of the test. A shared pointer would be freed
    // twice there, and a change to one element would show in the other.
    EXPECT_NE(target.getSemantic(), source.getSemantic());
    EXPECT_EQ(target.m_semanticIndex, 1u);
    // Elements outside an array free their own texts.
    PString::release(source.m_string.m_buffer);
    PString::release(target.m_string.m_buffer);
}

// Script function that asks for a PShaderPassD3D11 as its argument and returns whether it got one.
// An argument of the wrong kind ends in a script error, whose text the tests get from run. The 1
// is the number of results left on the Lua stack.
int takePass(lua_State* context) {
    void* pass = nullptr;
    PShaderPassD3D11::getStaticClassDescriptor()->getPointerFromScriptContext(context, &pass);
    lua_pushboolean(context, pass != nullptr);
    return 1;
}

class D3D11Scripts : public ZizuzTest::ScriptTest {
protected:
    void SetUp() override {
        // The base fixture goes first, because the function is put into its m_context below.
        ZizuzTest::ScriptTest::SetUp();
        ASSERT_EQ(registerRenderingClasses(), ZE_RESULT_NO_ERROR);
        // Pushes the function, and lua_setglobal pops it again under its name, so the stack is
        // left as it was.
        lua_pushcclosure(m_context, &takePass, 0);
        lua_setglobal(m_context, "takePass");
    }
};

TEST_F(D3D11Scripts, ATextureWhereAPassIsExpectedIsTheWrongType) {
    PTexture2D texture;
    // The object goes in under its own class, PTexture2D. The error is expected to name that class
    // next to the one required.
    setObject("texture", &texture);
    EXPECT_NE(run("takePass(texture)")
                  .find("Object pointer obtained from script was of type \"PTexture2D\" when an object of type "
                        "\"PShaderPassD3D11\" was required."),
              std::string::npos);
    PShaderPass pass;
    setObject("pass", &pass);
    // An empty string means that the script ran without error; its return value is then on top of
    // the stack, where the next line reads it.
    EXPECT_EQ(run("return takePass(pass)"), "");
    EXPECT_TRUE(lua_toboolean(m_context, -1)) << "a derived pass will do";
    // Takes the result off again, so the next script starts with the stack it expects.
    lua_pop(m_context, 1);
    // A number is no object at all, so no class can be named and the message differs from the one
    // for a wrong class.
    EXPECT_NE(run("takePass(3)").find("Unable to obtain object pointer from script - found another type of data instead"),
              std::string::npos);
}

}  // namespace
