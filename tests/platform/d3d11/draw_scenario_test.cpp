// Draws and dispatches on both devices: judged by pixels on the Vulkan
// device (64 x 64 targets read back through staging textures) and by the
// command log on the null device. Every case runs with the HLSL test shaders
// (built to SPIR-V) and again with their compiled-container twins, which
// must give the same pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/d3d11/both_devices_fixture.h"
#include "tools/dxbc/dxbc_assembler.h"
#include "tools/dxbc/dxbc_writer.h"
#include "tools/dxbc/test_shader_twins.h"

namespace {

using D3D11Test::Ref;

// The target is this many pixels on a side, and at() uses it as the row width of an image. Many
// tests below hold numbers worked out from 64, such as the halves at 32 and the diagonal where x +
// y is 63, so a new size means going through those as well.
constexpr UINT kSize = 64;

// One vertex of the colour shaders, position in clip space. The fields must stay in step with the
// input elements in SetUp: two floats at byte 0, four floats at byte 8, 24 bytes from one vertex
// to the next.
struct ColourVertex {
    float x, y;
    float r, g, b, a;
};

// One vertex of the textured shaders, 16 bytes. bindTexturedQuad names byte 8 for the texture
// coordinate by hand, so moving u and v here means changing the element there.
struct TexturedVertex {
    float x, y;
    float u, v;
};

// A file that cannot be opened is not reported here: the result is an empty vector. SetUp checks
// the colour vertex shader for that before the first create call.
std::vector<std::uint8_t> spirVFile(const char* name) {
    std::ifstream in(std::string(ZIZUZ_D3D11_TEST_SHADER_DIR) + "/" + name + ".spv", std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fixture leaves a black 64 x 64 target bound, a viewport over the whole of it and the
// placement at (0, 0) with depth 0.5. A test changes what it needs, draws, and then branches on
// vulkan(): pixels there, logged commands or pipeline state on the null device. Googletest builds
// a new fixture object for each case, so state set by one test does not reach the next.
class Draws : public D3D11Test::BothDevices {
protected:
    // The test shader as SPIR-V, or its twin in the "_dxbc" variants.
    static std::vector<std::uint8_t> shaderFile(const char* name) {
        return dxbc() ? ZizuzTools::Dxbc::writeTestShaderTwin(name) : spirVFile(name);
    }
    // The parameter's name is the switch: "null_dxbc" and "vulkan_dxbc" contain the suffix, "null"
    // and "vulkan" do not. The names in the suite at the end of the file must keep this form.
    static bool dxbc() { return std::string(GetParam()).find("_dxbc") != std::string::npos; }

    void SetUp() override {
        BothDevices::SetUp();
        // An ASSERT in the base SetUp returns from that function alone, so control comes back here
        // even when it failed. Without this check the lines below would go on to use a device that
        // may not have been made.
        if (HasFatalFailure()) {
            return;
        }
        D3D11_TEXTURE2D_DESC desc = texture2D(kSize, kSize, DXGI_FORMAT_R8G8B8A8_UNORM, 1, 1, D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE);
        ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, m_target.put()), S_OK);
        ASSERT_EQ(m_device->CreateRenderTargetView(m_target.get(), nullptr, m_targetView.put()), S_OK);
        const std::vector<std::uint8_t> vs = shaderFile("colour_vs");
        const std::vector<std::uint8_t> ps = shaderFile("colour_ps");
        // Stops with a plain message when the shader could not be loaded, before zero bytes are
        // handed to the create call.
        ASSERT_FALSE(vs.empty());
        ASSERT_EQ(m_device->CreateVertexShader(vs.data(), vs.size(), nullptr, m_colourVs.put()), S_OK);
        ASSERT_EQ(m_device->CreatePixelShader(ps.data(), ps.size(), nullptr, m_colourPs.put()), S_OK);
        // The colour follows the position directly: D3D11_APPEND_ALIGNED_ELEMENT puts it at byte
        // 8, right after the two floats, as in ColourVertex.
        const D3D11_INPUT_ELEMENT_DESC elements[] = {
            {"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
            {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0},
        };
        // The layout is made against the vertex shader's own bytes, because D3D11 matches the
        // semantic names with the inputs that the shader declares.
        ASSERT_EQ(m_device->CreateInputLayout(elements, 2, vs.data(), vs.size(), m_colourLayout.put()), S_OK);
        // D3D11 wants constant buffers in multiples of 16 bytes, which is the four floats of
        // setPlacement. It is dynamic so that setPlacement can map it with discard between draws.
        D3D11_BUFFER_DESC constants = buffer(16, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER, D3D11_CPU_ACCESS_WRITE);
        ASSERT_EQ(m_device->CreateBuffer(&constants, nullptr, m_placement.put()), S_OK);
        setPlacement(0, 0, 0.5f);
        // Room for 64 vertices, 1536 bytes. drawColoured copies its whole list in without
        // comparing sizes, so a test with a longer list needs a larger buffer here.
        D3D11_BUFFER_DESC vertices = buffer(64 * sizeof(ColourVertex), D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER, D3D11_CPU_ACCESS_WRITE);
        ASSERT_EQ(m_device->CreateBuffer(&vertices, nullptr, m_vertices.put()), S_OK);

        ID3D11RenderTargetView* targets[] = {m_targetView.get()};
        m_context->OMSetRenderTargets(1, targets, nullptr);
        setViewport(0, 0, kSize, kSize);
        const FLOAT black[4] = {0, 0, 0, 1};
        // Alpha is 1 so that untouched pixels match kBlack in all four channels. No draw has
        // followed this clear when a test starts, and RenderingsAndClearsKeepTheOrderOfTheCalls
        // builds on that.
        m_context->ClearRenderTargetView(m_targetView.get(), black);
    }

    // In pixels from the top left corner of the target. The depth range is the full 0 to 1, so the
    // depth given to setPlacement arrives in the depth buffer unchanged, which the depth test
    // reads back.
    void setViewport(float x, float y, float width, float height) {
        const D3D11_VIEWPORT viewport{x, y, width, height, 0.0f, 1.0f};
        m_context->RSSetViewports(1, &viewport);
    }

    // The first two values shift the drawing in clip space and the third is its depth. A shift of
    // 0.5 in x is a quarter of the two units across, 16 of the 64 pixels. Discard gives up the old
    // contents, so all four floats are written, while draws already recorded keep the values they
    // were given.
    void setPlacement(float x, float y, float depth) {
        D3D11_MAPPED_SUBRESOURCE mapped{};
        ASSERT_EQ(m_context->Map(m_placement.get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), S_OK);
        const float values[4] = {x, y, depth, 0};
        std::memcpy(mapped.pData, values, sizeof values);
        m_context->Unmap(m_placement.get(), 0);
    }

    // Draws the vertices as a triangle list in the colour shaders.
    void drawColoured(const std::vector<ColourVertex>& vertices, D3D11_PRIMITIVE_TOPOLOGY topology = D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST) {
        // Discarding on each call gives this draw vertices of its own. Several coloured draws can
        // therefore be recorded one after another without the later list changing what the earlier
        // ones read.
        D3D11_MAPPED_SUBRESOURCE mapped{};
        ASSERT_EQ(m_context->Map(m_vertices.get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), S_OK);
        std::memcpy(mapped.pData, vertices.data(), vertices.size() * sizeof(ColourVertex));
        m_context->Unmap(m_vertices.get(), 0);
        ID3D11Buffer* buffers[] = {m_vertices.get()};
        const UINT strides[] = {sizeof(ColourVertex)};
        const UINT offsets[] = {0};
        // From here the input, both shaders and the vertex constants are bound anew, so the call
        // works after the textured shaders or ClearState have changed them. Outputs, viewport,
        // rasterizer, blend and depth state are left alone; tests set those before calling.
        m_context->IASetVertexBuffers(0, 1, buffers, strides, offsets);
        m_context->IASetInputLayout(m_colourLayout.get());
        m_context->IASetPrimitiveTopology(topology);
        m_context->VSSetShader(m_colourVs.get(), nullptr, 0);
        ID3D11Buffer* constants[] = {m_placement.get()};
        m_context->VSSetConstantBuffers(0, 1, constants);
        m_context->PSSetShader(m_colourPs.get(), nullptr, 0);
        // The bindings stay in place after the draw. TransformedGeometryIsMovedAndLit and the
        // pipeline test rely on this: they swap one shader or the layout and call Draw again on
        // the same vertices.
        m_context->Draw(static_cast<UINT>(vertices.size()), 0);
    }

    // A triangle covering the whole target.
    static std::vector<ColourVertex> wholeTarget(float r, float g, float b, float a) {
        // The long edge runs along x + y = 2 and touches the clip square only at its corner (1,
        // 1), so one triangle fills the target and no inner edge crosses it. The corners go
        // clockwise with y up, which is the front face by default, so back-face culling keeps it.
        return {{-1, -1, r, g, b, a}, {-1, 3, r, g, b, a}, {3, -1, r, g, b, a}};
    }

    // Reads the fixture's own target. A test that draws elsewhere has to resolve or sample into
    // m_target first, or call readBack on its own texture.
    std::vector<std::uint8_t> pixels() { return readBack(m_target.get(), 0); }
    // Takes rows packed without padding, four bytes to a texel: pixel (2, 1) is at byte (64 + 2) *
    // 4 = 264. It suits images kSize wide and does not check the range, so callers check the
    // image's size first where it could be short.
    static const std::uint8_t* at(const std::vector<std::uint8_t>& image, UINT x, UINT y) { return &image[(y * kSize + x) * 4]; }

    // Every pixel of the image for which inside says true has colour a, the others colour b (edges skipped where inside answers -1).
    template <class Inside>
    void expectImage(const std::vector<std::uint8_t>& image, Inside inside, const std::uint8_t a[4], const std::uint8_t b[4], int tolerance = 2) {
        // Checked before the loop because at() would otherwise index past the end of a short or
        // empty image.
        ASSERT_EQ(image.size(), kSize * kSize * 4u);
        for (UINT y = 0; y < kSize; ++y) {
            for (UINT x = 0; x < kSize; ++x) {
                // inside gets whole pixel numbers; the point that the rasterizer tests is the
                // pixel's centre, half a pixel further on in both directions. Lambdas that work on
                // a slanted edge add that half themselves.
                const int where = inside(x, y);
                if (where < 0) {
                    continue;
                }
                const std::uint8_t* expected = where != 0 ? a : b;
                for (int c = 0; c < 4; ++c) {
                    // The first wrong channel ends the comparison, which keeps one bad picture
                    // from printing thousands of lines. It returns from this helper only, so the
                    // calling test carries on. The default tolerance of 2 leaves room for
                    // rounding, such as 127.5 stored as 127 or 128.
                    ASSERT_NEAR(at(image, x, y)[c], expected[c], tolerance) << "pixel " << x << ", " << y << " channel " << c;
                }
            }
        }
    }

    // A raw buffer of 16 words that start with the given ones, bound as asked.
    static Ref<ID3D11Buffer> rawBuffer(ID3D11Device* device, UINT bind, const std::vector<UINT>& words) {
        D3D11_BUFFER_DESC desc = buffer(64, D3D11_USAGE_DEFAULT, bind);
        // D3D11 requires this flag on a buffer before a view of it may carry the raw flag, as
        // those of rawReadView and rawWriteView do.
        desc.MiscFlags = D3D11_RESOURCE_MISC_BUFFER_ALLOW_RAW_VIEWS;
        std::vector<UINT> contents = words;
        // Sixteen words exactly: a shorter list is filled up with zeros and a longer one would be
        // cut. The known zeros let tests prove that words past the end of a dispatch were not
        // written.
        contents.resize(16, 0);
        const D3D11_SUBRESOURCE_DATA data{contents.data(), 0, 0};
        Ref<ID3D11Buffer> created;
        // EXPECT rather than ASSERT, since ASSERT needs a function that returns void. After a
        // failure the caller still gets the Ref as it stands.
        EXPECT_EQ(device->CreateBuffer(&desc, &data, created.put()), S_OK);
        return created;
    }

    // Copies rather than casts, so the alignment of the bytes does not matter. Bytes beyond the
    // last whole word are dropped: seven bytes give one word.
    static std::vector<UINT> words(const std::vector<std::uint8_t>& bytes) {
        std::vector<UINT> out(bytes.size() / 4);
        std::memcpy(out.data(), bytes.data(), out.size() * 4);
        return out;
    }

    // Views over the 16 words of a raw buffer.
    Ref<ID3D11ShaderResourceView> rawReadView(ID3D11Buffer* raw) {
        // A raw view in D3D11 takes this set together: the typeless 32-bit format, the BUFFEREX
        // dimension and the raw flag. The count is in words, so 16 covers the 64 bytes from
        // rawBuffer.
        D3D11_SHADER_RESOURCE_VIEW_DESC desc{};
        desc.Format = DXGI_FORMAT_R32_TYPELESS;
        desc.ViewDimension = D3D11_SRV_DIMENSION_BUFFEREX;
        desc.BufferEx = {0, 16, D3D11_BUFFEREX_SRV_FLAG_RAW};
        Ref<ID3D11ShaderResourceView> view;
        EXPECT_EQ(m_device->CreateShaderResourceView(raw, &desc, view.put()), S_OK);
        return view;
    }
    // The writing side has no BUFFEREX dimension; the raw flag goes into the ordinary buffer
    // description. The buffer must have been made with D3D11_BIND_UNORDERED_ACCESS.
    Ref<ID3D11UnorderedAccessView> rawWriteView(ID3D11Buffer* raw) {
        D3D11_UNORDERED_ACCESS_VIEW_DESC desc{};
        desc.Format = DXGI_FORMAT_R32_TYPELESS;
        desc.ViewDimension = D3D11_UAV_DIMENSION_BUFFER;
        desc.Buffer = {0, 16, D3D11_BUFFER_UAV_FLAG_RAW};
        Ref<ID3D11UnorderedAccessView> view;
        EXPECT_EQ(m_device->CreateUnorderedAccessView(raw, &desc, view.put()), S_OK);
        return view;
    }

    // Binds the compute shader with one write view (its counter set to
    // start) and a constant buffer whose first word is base.
    void bindCompute(ID3D11ComputeShader* shader, ID3D11UnorderedAccessView* view, UINT base, UINT start = 0xFFFFFFFFu) {
        // The base is filled up to the 16 bytes that a constant buffer needs. Each call makes a
        // new immutable buffer, so a dispatch recorded earlier keeps its own base when the next
        // one is set up straight after it.
        const UINT values[4] = {base, 0, 0, 0};
        const D3D11_SUBRESOURCE_DATA data{values, 0, 0};
        D3D11_BUFFER_DESC desc = buffer(16, D3D11_USAGE_IMMUTABLE, D3D11_BIND_CONSTANT_BUFFER);
        ASSERT_EQ(m_device->CreateBuffer(&desc, &data, m_computeConstants.put()), S_OK);
        m_context->CSSetShader(shader, nullptr, 0);
        ID3D11UnorderedAccessView* views[] = {view};
        // The start matters for views with a counter, such as the append view. The default, all
        // bits set, is D3D11's -1: keep the counter as it is.
        const UINT starts[] = {start};
        m_context->CSSetUnorderedAccessViews(0, 1, views, starts);
        ID3D11Buffer* constants[] = {m_computeConstants.get()};
        m_context->CSSetConstantBuffers(0, 1, constants);
    }

    // 2 x 2 texels: red, green / blue, white.
    static constexpr std::uint8_t kQuadTexels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};

    // Binds the textured shaders over the 2 x 2 texture of kQuadTexels and
    // the six vertices as a triangle list; samplers are the caller's.
    void bindTexturedQuad(const std::vector<TexturedVertex>& quad) {
        // The row pitch is 8 bytes, two texels of four bytes each; the slice pitch has no meaning
        // for a 2D texture.
        const D3D11_SUBRESOURCE_DATA data{kQuadTexels, 8, 0};
        D3D11_TEXTURE2D_DESC desc = texture2D(2, 2, DXGI_FORMAT_R8G8B8A8_UNORM);
        ASSERT_EQ(m_device->CreateTexture2D(&desc, &data, m_picture.put()), S_OK);
        ASSERT_EQ(m_device->CreateShaderResourceView(m_picture.get(), nullptr, m_pictureView.put()), S_OK);
        const std::vector<std::uint8_t> vs = shaderFile("textured_vs");
        const std::vector<std::uint8_t> ps = shaderFile("textured_ps");
        ASSERT_EQ(m_device->CreateVertexShader(vs.data(), vs.size(), nullptr, m_texturedVs.put()), S_OK);
        ASSERT_EQ(m_device->CreatePixelShader(ps.data(), ps.size(), nullptr, m_texturedPs.put()), S_OK);
        const D3D11_INPUT_ELEMENT_DESC elements[] = {
            {"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
            {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 8, D3D11_INPUT_PER_VERTEX_DATA, 0},
        };
        ASSERT_EQ(m_device->CreateInputLayout(elements, 2, vs.data(), vs.size(), m_texturedLayout.put()), S_OK);
        const D3D11_SUBRESOURCE_DATA quadData{quad.data(), 0, 0};
        // Sized to the list and immutable, unlike m_vertices: each call makes a new buffer and
        // there is no fixed limit on the vertices.
        D3D11_BUFFER_DESC quadDesc = buffer(static_cast<UINT>(quad.size() * sizeof(TexturedVertex)), D3D11_USAGE_IMMUTABLE, D3D11_BIND_VERTEX_BUFFER);
        ASSERT_EQ(m_device->CreateBuffer(&quadDesc, &quadData, m_quad.put()), S_OK);
        ID3D11Buffer* buffers[] = {m_quad.get()};
        const UINT strides[] = {sizeof(TexturedVertex)};
        const UINT offsets[] = {0};
        // This is the same slot 0 that drawColoured uses, so whichever ran last decides what the
        // next Draw reads. SamplingWhatWasJustRenderedWaitsForIt has a coloured draw in between
        // and binds m_quad again by hand.
        m_context->IASetVertexBuffers(0, 1, buffers, strides, offsets);
        m_context->IASetInputLayout(m_texturedLayout.get());
        m_context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
        m_context->VSSetShader(m_texturedVs.get(), nullptr, 0);
        m_context->PSSetShader(m_texturedPs.get(), nullptr, 0);
        ID3D11ShaderResourceView* views[] = {m_pictureView.get()};
        // Slot 0 holds the 2 x 2 picture after this. A test that wants the quad to show another
        // texture has to bind its view after this call, not before.
        m_context->PSSetShaderResources(0, 1, views);
    }

    Ref<ID3D11Texture2D> m_target;
    Ref<ID3D11RenderTargetView> m_targetView;
    Ref<ID3D11VertexShader> m_colourVs;
    Ref<ID3D11PixelShader> m_colourPs;
    Ref<ID3D11InputLayout> m_colourLayout;
    // Bound afresh by each drawColoured, so a test may put another buffer here.
    // ARenderingGoesOnAcrossConstantsTimestampsAndTheSameOutputs does so with a default buffer;
    // setPlacement must not be called after that, because a default buffer cannot be mapped with
    // discard.
    Ref<ID3D11Buffer> m_placement;
    Ref<ID3D11Buffer> m_vertices;
    // Holds the constants of the latest bindCompute.
    Ref<ID3D11Buffer> m_computeConstants;
    // This and the members below stay empty until bindTexturedQuad fills them, and a second call
    // replaces them.
    Ref<ID3D11Texture2D> m_picture;
    Ref<ID3D11ShaderResourceView> m_pictureView;
    Ref<ID3D11VertexShader> m_texturedVs;
    Ref<ID3D11PixelShader> m_texturedPs;
    Ref<ID3D11InputLayout> m_texturedLayout;
    Ref<ID3D11Buffer> m_quad;
};

// The expected colours in the byte order of the R8G8B8A8 target, where a shader's 1.0 is stored as
// 255.
const std::uint8_t kBlack[4] = {0, 0, 0, 255};
const std::uint8_t kRed[4] = {255, 0, 0, 255};
const std::uint8_t kGreen[4] = {0, 255, 0, 255};
const std::uint8_t kBlue[4] = {0, 0, 255, 255};
const std::uint8_t kWhite[4] = {255, 255, 255, 255};

TEST_P(Draws, FlatTriangleCoversTheTopLeftHalf) {
    // Top-left, top-right and bottom-left corners: y points up in clip space, down in the image.
    drawColoured({{-1, 1, 1, 0, 0, 1}, {1, 1, 1, 0, 0, 1}, {-1, -1, 1, 0, 0, 1}});
    // The null device has no pixels to judge; its log must show a draw whose first argument is the
    // vertex count.
    if (!vulkan()) {
        const Platform::D3D11::NullCommand* draw = log()->last(Platform::D3D11::NullCommandKind::Draw);
        ASSERT_NE(draw, nullptr);
        EXPECT_EQ(draw->args[0], 3u);
        return;
    }
    expectImage(
        pixels(),
        [](UINT x, UINT y) {
            // The sum of the pixel centre's coordinates. The slanted edge lies where it is 64:
            // pixel (10, 20) gives 31 and is red, (40, 40) gives 81 and stays black, and (31, 32)
            // gives exactly 64. The sums are whole numbers, so the pixels skipped are just those
            // whose centre lies on the edge.
            const float sum = x + 0.5f + y + 0.5f;
            return sum < 63.5f ? 1 : sum > 64.5f ? 0 : -1;
        },
        kRed, kBlack);
}

// The same half of the target as in the test above, but with the second and third corners swapped,
// which turns the triangle counter-clockwise. With the default state that is a back face, so the
// target must stay black.
TEST_P(Draws, CounterClockwiseTrianglesAreCulledByDefault) {
    drawColoured({{-1, 1, 0, 1, 0, 1}, {-1, -1, 0, 1, 0, 1}, {1, 1, 0, 1, 0, 1}});
    if (!vulkan()) {
        return;
    }
    expectImage(pixels(), [](UINT, UINT) { return 0; }, kGreen, kBlack);

    // The description starts zeroed, and zero is no valid fill or cull mode in D3D11, so both are
    // named. The change against the default state is FrontCounterClockwise.
    D3D11_RASTERIZER_DESC front{};
    front.FillMode = D3D11_FILL_SOLID;
    front.CullMode = D3D11_CULL_BACK;
    front.FrontCounterClockwise = TRUE;
    front.DepthClipEnable = TRUE;
    Ref<ID3D11RasterizerState> state;
    ASSERT_EQ(m_device->CreateRasterizerState(&front, state.put()), S_OK);
    m_context->RSSetState(state.get());
    drawColoured({{-1, 1, 0, 1, 0, 1}, {-1, -1, 0, 1, 0, 1}, {1, 1, 0, 1, 0, 1}});
    const std::vector<std::uint8_t> image = pixels();
    // One pixel well inside the triangle and one well outside. The second shows that the new state
    // let this triangle through and did not fill the whole target.
    EXPECT_EQ(at(image, 2, 2)[1], 255);
    EXPECT_EQ(at(image, 60, 60)[1], 0);
}

// The triangle reaches past the clip square, so the picture also shows that nothing lands outside
// the viewport: 32 x 24 pixels starting at (16, 8) end before column 48 and row 32.
TEST_P(Draws, OffCentreViewportMovesTheDrawing) {
    setViewport(16, 8, 32, 24);
    drawColoured(wholeTarget(0, 1, 0, 1));
    if (!vulkan()) {
        EXPECT_EQ(pipeline()->viewports[0].TopLeftX, 16.0f);
        return;
    }
    expectImage(pixels(), [](UINT x, UINT y) { return x >= 16 && x < 48 && y >= 8 && y < 32 ? 1 : 0; }, kGreen, kBlack);
}

TEST_P(Draws, ScissorsCutOnlyWhenTheRasterizerEnablesThem) {
    // Right and bottom are exclusive, so the rectangle covers columns 10 to 29 and rows 20 to 49.
    // It is set before both draws: the red one must ignore it under the default rasterizer state,
    // and the green one must be cut by it.
    const D3D11_RECT rect{10, 20, 30, 50};
    m_context->RSSetScissorRects(1, &rect);
    drawColoured(wholeTarget(1, 0, 0, 1));
    D3D11_RASTERIZER_DESC scissored{};
    scissored.FillMode = D3D11_FILL_SOLID;
    scissored.CullMode = D3D11_CULL_NONE;
    scissored.DepthClipEnable = TRUE;
    scissored.ScissorEnable = TRUE;
    Ref<ID3D11RasterizerState> state;
    ASSERT_EQ(m_device->CreateRasterizerState(&scissored, state.put()), S_OK);
    m_context->RSSetState(state.get());
    drawColoured(wholeTarget(0, 1, 0, 1));
    if (!vulkan()) {
        EXPECT_EQ(log()->count(Platform::D3D11::NullCommandKind::Draw), 2u);
        return;
    }
    expectImage(pixels(), [](UINT x, UINT y) { return x >= 10 && x < 30 && y >= 20 && y < 50 ? 1 : 0; }, kGreen, kRed);
}

// No depth state is set, so D3D11's default applies: test on, less-than, writes on. The surface at
// 0.75 fails against the cleared 0.5, and the one at 0.25 passes.
TEST_P(Draws, DepthTestKeepsTheNearerSurface) {
    D3D11_TEXTURE2D_DESC desc = texture2D(kSize, kSize, DXGI_FORMAT_D24_UNORM_S8_UINT, 1, 1, D3D11_BIND_DEPTH_STENCIL);
    Ref<ID3D11Texture2D> depth;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, depth.put()), S_OK);
    Ref<ID3D11DepthStencilView> depthView;
    ASSERT_EQ(m_device->CreateDepthStencilView(depth.get(), nullptr, depthView.put()), S_OK);
    ID3D11RenderTargetView* targets[] = {m_targetView.get()};
    // Outputs are set as a whole, so the colour target is given again along with the depth view;
    // leaving it out would unbind it.
    m_context->OMSetRenderTargets(1, targets, depthView.get());
    m_context->ClearDepthStencilView(depthView.get(), D3D11_CLEAR_DEPTH, 0.5f, 0);
    // Behind the cleared depth: nothing; in front: drawn, and its depth kept.
    setPlacement(0, 0, 0.75f);
    drawColoured(wholeTarget(1, 0, 0, 1));
    setPlacement(0, 0, 0.25f);
    drawColoured({{-1, 1, 0, 1, 0, 1}, {1, 1, 0, 1, 0, 1}, {-1, -1, 0, 1, 0, 1}});
    if (!vulkan()) {
        return;
    }
    expectImage(
        pixels(),
        [](UINT x, UINT y) {
            const float sum = x + y + 1.0f;
            return sum < 63.5f ? 1 : sum > 64.5f ? 0 : -1;
        },
        kGreen, kBlack);
    m_context->OMSetRenderTargets(0, nullptr, nullptr);
    const std::vector<std::uint8_t> depths = readBack(depth.get(), 0);
    // Two samples on either side of the triangle's edge: (2, 2) was drawn at 0.25, and (60, 60)
    // still holds the cleared 0.5. The latter also shows that the rejected surface at 0.75 wrote
    // no depth.
    std::uint32_t nearTexel = 0;
    std::uint32_t farTexel = 0;
    std::memcpy(&nearTexel, &depths[(2 * kSize + 2) * 4], 4);
    std::memcpy(&farTexel, &depths[(60 * kSize + 60) * 4], 4);
    // In the 32-bit texel the low 24 bits are depth and the high 8 are stencil, hence the mask.
    // Dividing by 0xFFFFFF turns the stored integer back into 0 to 1; 0.25 is stored as about
    // 4194304.
    EXPECT_NEAR(static_cast<double>(nearTexel & 0xFFFFFF) / 0xFFFFFF, 0.25, 1e-4);
    EXPECT_NEAR(static_cast<double>(farTexel & 0xFFFFFF) / 0xFFFFFF, 0.5, 1e-4);
}

TEST_P(Draws, StencilPassesOnlyWhereItWasWritten) {
    D3D11_TEXTURE2D_DESC desc = texture2D(kSize, kSize, DXGI_FORMAT_D24_UNORM_S8_UINT, 1, 1, D3D11_BIND_DEPTH_STENCIL);
    Ref<ID3D11Texture2D> depth;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, depth.put()), S_OK);
    Ref<ID3D11DepthStencilView> depthView;
    ASSERT_EQ(m_device->CreateDepthStencilView(depth.get(), nullptr, depthView.put()), S_OK);
    ID3D11RenderTargetView* targets[] = {m_targetView.get()};
    m_context->OMSetRenderTargets(1, targets, depthView.get());
    // Stencil starts at 0, so a 5 can come only from the first draw.
    m_context->ClearDepthStencilView(depthView.get(), D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
    // DepthEnable stays FALSE from the zeroed description, which leaves the stencil test alone to
    // decide. DepthFunc is still given, because zero is no valid comparison.
    D3D11_DEPTH_STENCIL_DESC write{};
    write.StencilEnable = TRUE;
    write.StencilReadMask = 0xFF;
    write.StencilWriteMask = 0xFF;
    write.DepthFunc = D3D11_COMPARISON_ALWAYS;
    // In order: stencil fails, depth fails, both pass, comparison. The comparison always passes,
    // so each covered pixel takes the reference value through REPLACE.
    write.FrontFace = {D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_REPLACE, D3D11_COMPARISON_ALWAYS};
    write.BackFace = write.FrontFace;
    // The second state keeps the masks and changes the faces: it passes where the stored value
    // equals the reference, and KEEP leaves the stencil as it was.
    D3D11_DEPTH_STENCIL_DESC test = write;
    test.FrontFace = {D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_COMPARISON_EQUAL};
    test.BackFace = test.FrontFace;
    Ref<ID3D11DepthStencilState> writing, testing;
    ASSERT_EQ(m_device->CreateDepthStencilState(&write, writing.put()), S_OK);
    ASSERT_EQ(m_device->CreateDepthStencilState(&test, testing.put()), S_OK);
    // Stencil 5 under the top-left half (drawn black), then green where it is 5.
    m_context->OMSetDepthStencilState(writing.get(), 5);
    drawColoured({{-1, 1, 0, 0, 0, 1}, {1, 1, 0, 0, 0, 1}, {-1, -1, 0, 0, 0, 1}});
    // The reference belongs to the binding and not to the state object, so it is given again. With
    // another number here the green draw would pass nowhere.
    m_context->OMSetDepthStencilState(testing.get(), 5);
    drawColoured(wholeTarget(0, 1, 0, 1));
    if (!vulkan()) {
        EXPECT_EQ(pipeline()->stencilRef, 5u);
        return;
    }
    expectImage(
        pixels(),
        [](UINT x, UINT y) {
            const float sum = x + y + 1.0f;
            return sum < 63.5f ? 1 : sum > 64.5f ? 0 : -1;
        },
        kGreen, kBlack);
}

TEST_P(Draws, BlendingMixesWithTheTarget) {
    const FLOAT blue[4] = {0, 0, 1, 1};
    // Takes the place of the black from SetUp, so that the target brings a colour of its own to
    // the mix.
    m_context->ClearRenderTargetView(m_targetView.get(), blue);
    D3D11_BLEND_DESC desc{};
    // Colour is source * alpha + target * (1 - alpha), while alpha takes the source's value alone.
    // With half-transparent red over blue, red is 1 * 0.5, blue is 1 * 0.5 and alpha is 0.5, each
    // about 128.
    desc.RenderTarget[0] = {TRUE, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA, D3D11_BLEND_OP_ADD, D3D11_BLEND_ONE, D3D11_BLEND_ZERO,
                            D3D11_BLEND_OP_ADD, D3D11_COLOR_WRITE_ENABLE_ALL};
    Ref<ID3D11BlendState> blend;
    ASSERT_EQ(m_device->CreateBlendState(&desc, blend.put()), S_OK);
    // No blend factor is passed because neither equation uses one. The mask of all ones lets every
    // sample be written.
    m_context->OMSetBlendState(blend.get(), nullptr, 0xFFFFFFFF);
    drawColoured(wholeTarget(1, 0, 0, 0.5f));
    if (!vulkan()) {
        return;
    }
    const std::uint8_t mixed[4] = {128, 0, 128, 128};
    // The lambda always answers 1, so the second colour is never compared and repeats the first.
    expectImage(pixels(), [](UINT, UINT) { return 1; }, mixed, mixed);
}

TEST_P(Draws, IndirectDrawsReadTheirArgumentsFromTheBuffer) {
    // Written as a default buffer by the GPU's own copy, then drawn from.
    const UINT arguments[4] = {3, 1, 0, 0};
    D3D11_BUFFER_DESC desc = buffer(16, D3D11_USAGE_DEFAULT, 0);
    desc.MiscFlags = D3D11_RESOURCE_MISC_DRAWINDIRECT_ARGS;
    Ref<ID3D11Buffer> args;
    ASSERT_EQ(m_device->CreateBuffer(&desc, nullptr, args.put()), S_OK);
    m_context->UpdateSubresource(args.get(), 0, nullptr, arguments, 0, 0);
    // The steps of drawColoured are written out here because that helper ends in a Draw of its
    // own, which would turn the target green whether or not the indirect draw worked.
    const std::vector<ColourVertex> vertices = wholeTarget(0, 1, 0, 1);
    D3D11_MAPPED_SUBRESOURCE mapped{};
    ASSERT_EQ(m_context->Map(m_vertices.get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), S_OK);
    std::memcpy(mapped.pData, vertices.data(), vertices.size() * sizeof(ColourVertex));
    m_context->Unmap(m_vertices.get(), 0);
    ID3D11Buffer* buffers[] = {m_vertices.get()};
    const UINT strides[] = {sizeof(ColourVertex)};
    const UINT offsets[] = {0};
    m_context->IASetVertexBuffers(0, 1, buffers, strides, offsets);
    m_context->IASetInputLayout(m_colourLayout.get());
    m_context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    m_context->VSSetShader(m_colourVs.get(), nullptr, 0);
    ID3D11Buffer* constants[] = {m_placement.get()};
    m_context->VSSetConstantBuffers(0, 1, constants);
    m_context->PSSetShader(m_colourPs.get(), nullptr, 0);
    m_context->DrawInstancedIndirect(args.get(), 0);
    if (!vulkan()) {
        const Platform::D3D11::NullCommand* draw = log()->last(Platform::D3D11::NullCommandKind::DrawInstancedIndirect);
        ASSERT_NE(draw, nullptr);
        // The 3 appears only as the first word of the argument buffer, so the log shows that the
        // null device read the arguments from there.
        EXPECT_EQ(draw->args[1], 3u);
        return;
    }
    expectImage(pixels(), [](UINT, UINT) { return 1; }, kGreen, kGreen);
}

TEST_P(Draws, PointAndLinearSamplingOfATexture) {
    // Two clockwise triangles over the whole target. v grows downwards while clip-space y grows
    // upwards, so the corner (-1, 1) takes (0, 0) and the picture stands upright.
    bindTexturedQuad({{-1, 1, 0, 0}, {1, 1, 1, 0}, {-1, -1, 0, 1}, {1, 1, 1, 0}, {1, -1, 1, 1}, {-1, -1, 0, 1}});

    D3D11_SAMPLER_DESC point{};
    point.Filter = D3D11_FILTER_MIN_MAG_MIP_POINT;
    point.AddressU = point.AddressV = point.AddressW = D3D11_TEXTURE_ADDRESS_CLAMP;
    point.ComparisonFunc = D3D11_COMPARISON_NEVER;
    point.MaxLOD = 1000.0f;
    Ref<ID3D11SamplerState> pointSampler;
    ASSERT_EQ(m_device->CreateSamplerState(&point, pointSampler.put()), S_OK);
    ID3D11SamplerState* samplers[] = {pointSampler.get()};
    m_context->PSSetSamplers(0, 1, samplers);
    m_context->Draw(6, 0);
    if (!vulkan()) {
        return;
    }
    std::vector<std::uint8_t> image = pixels();
    for (UINT y = 0; y < kSize; ++y) {
        for (UINT x = 0; x < kSize; ++x) {
            // Two texels across 64 pixels give each of them a 32 x 32 square. Point sampling
            // returns texels unmixed, so the bytes are compared exactly.
            const std::uint8_t* expected = y < 32 ? (x < 32 ? kRed : kGreen) : (x < 32 ? kBlue : kWhite);
            ASSERT_EQ(std::memcmp(at(image, x, y), expected, 4), 0) << "pixel " << x << ", " << y;
        }
    }
    // A null sampler is the default sampler: linear, so the middle is the average of all four.
    ID3D11SamplerState* none[] = {nullptr};
    m_context->PSSetSamplers(0, 1, none);
    m_context->Draw(6, 0);
    image = pixels();
    // The centre of the target lies between pixels, so the two beside it on the diagonal are
    // averaged. They sample at 31.5 / 64 and 32.5 / 64, equally far from the middle, and each
    // channel should come to (255 + 255 + 0 + 0) / 4 = 127.5.
    const std::uint8_t* middle = at(image, 31, 31);
    const std::uint8_t* next = at(image, 32, 32);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR((middle[c] + next[c]) / 2.0, (kQuadTexels[c] + kQuadTexels[4 + c] + kQuadTexels[8 + c] + kQuadTexels[12 + c]) / 4.0, 6)
            << "channel " << c;
    }
    // The corner pixels sample further out than the centres of the outer texels, so clamping
    // leaves them pure. With wrapping they would mix in the opposite side.
    EXPECT_EQ(std::memcmp(at(image, 0, 0), kRed, 4), 0);
    EXPECT_EQ(std::memcmp(at(image, 63, 63), kWhite, 4), 0);
}

// A rendering goes on while its outputs stay bound, covers only its
// viewports, and takes a waiting clear as its load operation: the order of
// the work must stay what the calls said. A clear waiting when the first
// draw covers half the target still clears all of it; a draw outside the
// area begun renders all the same; a texture cleared or rendered into before
// a draw samples it is read as it was then; a clear of the bound target
// between two draws lands between them.
TEST_P(Draws, RenderingsAndClearsKeepTheOrderOfTheCalls) {
    // The clear from SetUp has had no draw after it yet, and this viewport covers only the left
    // half. The right half must still come out black.
    setViewport(0, 0, 32, kSize);
    drawColoured(wholeTarget(1, 0, 0, 1));
    ID3D11RenderTargetView* targets[] = {m_targetView.get()};
    // The same target again: this must neither lose the red half nor bring the clear back.
    m_context->OMSetRenderTargets(1, targets, nullptr);
    if (vulkan()) {
        expectImage(pixels(), [](UINT x, UINT) { return x < 32 ? 1 : 0; }, kRed, kBlack);
    }
    setViewport(32, 0, 32, kSize);
    drawColoured(wholeTarget(0, 1, 0, 1));
    if (vulkan()) {
        expectImage(pixels(), [](UINT x, UINT) { return x < 32 ? 1 : 0; }, kRed, kGreen);
    }

    // Another target: cleared blue, its top half drawn red, then sampled.
    D3D11_TEXTURE2D_DESC desc = texture2D(kSize, kSize, DXGI_FORMAT_R8G8B8A8_UNORM, 1, 1, D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE);
    Ref<ID3D11Texture2D> other;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, other.put()), S_OK);
    Ref<ID3D11RenderTargetView> otherTarget;
    Ref<ID3D11ShaderResourceView> otherRead;
    ASSERT_EQ(m_device->CreateRenderTargetView(other.get(), nullptr, otherTarget.put()), S_OK);
    ASSERT_EQ(m_device->CreateShaderResourceView(other.get(), nullptr, otherRead.put()), S_OK);
    const FLOAT blue[4] = {0, 0, 1, 1};
    m_context->ClearRenderTargetView(otherTarget.get(), blue);
    const std::vector<TexturedVertex> whole = {{-1, 1, 0, 0}, {1, 1, 1, 0}, {-1, -1, 0, 1}, {1, 1, 1, 0}, {1, -1, 1, 1}, {-1, -1, 0, 1}};
    // bindTexturedQuad binds its own picture in slot 0, so the view of the other texture comes
    // after it. No sampler is set, so the linear default applies; 64 texels over 64 pixels put
    // each sample on a texel's centre and the colours arrive unmixed.
    const auto sampleOther = [&] {
        setViewport(0, 0, kSize, kSize);
        bindTexturedQuad(whole);
        ID3D11ShaderResourceView* views[] = {otherRead.get()};
        m_context->PSSetShaderResources(0, 1, views);
        m_context->Draw(6, 0);
    };
    // At this point the other texture has been cleared but not drawn into, so the clear alone must
    // be visible to the sampling.
    sampleOther();
    if (vulkan()) {
        expectImage(pixels(), [](UINT, UINT) { return 1; }, kBlue, kBlack);
    }
    ID3D11RenderTargetView* otherTargets[] = {otherTarget.get()};
    m_context->OMSetRenderTargets(1, otherTargets, nullptr);
    setViewport(0, 0, kSize, 32);
    drawColoured(wholeTarget(1, 0, 0, 1));
    // The other texture leaves the outputs before it is sampled. D3D11 does not let a resource be
    // bound for output and for reading at once: the view bound for reading would become null.
    m_context->OMSetRenderTargets(1, targets, nullptr);
    sampleOther();
    if (vulkan()) {
        expectImage(pixels(), [](UINT, UINT y) { return y < 32 ? 1 : 0; }, kRed, kBlue);
    }

    // The bound target cleared between two draws of one rendering.
    drawColoured(wholeTarget(0, 1, 0, 1));
    const FLOAT white[4] = {1, 1, 1, 1};
    // Lands on top of the green just drawn. Were it carried out before that draw, the right half
    // would end up green and not white.
    m_context->ClearRenderTargetView(m_targetView.get(), white);
    setViewport(0, 0, 32, kSize);
    drawColoured(wholeTarget(1, 0, 0, 1));
    if (!vulkan()) {
        // Five calls of drawColoured and two of sampleOther.
        EXPECT_EQ(log()->count(Platform::D3D11::NullCommandKind::Draw), 7u);
        return;
    }
    expectImage(pixels(), [](UINT x, UINT) { return x < 32 ? 1 : 0; }, kRed, kWhite);
}

// Four stripes, each drawn with the constants replaced before it (a default
// constant buffer updated whole), the same outputs (and no unordered views)
// bound again and a timestamp between the draws: on the Vulkan device one rendering holds them
// all without a barrier, and each draw reads the constants it was given (a
// draw reading later constants would put its stripe over another). Binding
// other outputs ends the rendering.
TEST_P(Draws, ARenderingGoesOnAcrossConstantsTimestampsAndTheSameOutputs) {
    // Takes the place of the fixture's dynamic buffer because UpdateSubresource does not work on a
    // dynamic one. drawColoured binds whatever m_placement holds, so the draws pick it up without
    // further changes.
    D3D11_BUFFER_DESC desc = buffer(16, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER);
    ASSERT_EQ(m_device->CreateBuffer(&desc, nullptr, m_placement.put()), S_OK);
    const D3D11_QUERY_DESC stampDesc{D3D11_QUERY_TIMESTAMP, 0};
    Ref<ID3D11Query> stamp;
    ASSERT_EQ(m_device->CreateQuery(&stampDesc, stamp.put()), S_OK);
    const float colours[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
    Platform::D3D11::VulkanWorkCounts afterFirst{};
    ID3D11RenderTargetView* targets[] = {m_targetView.get()};
    for (int stripe = 0; stripe < 4; ++stripe) {
        // The quad drawn below spans x from -1 to -0.5, 16 pixels wide. Half a clip unit per
        // stripe moves it 16 pixels each time: stripe 3 is shifted by 1.5 and covers 0.5 to 1,
        // pixels 48 to 63.
        const float offset[4] = {0.5f * static_cast<float>(stripe), 0.0f, 0.5f, 0.0f};
        m_context->UpdateSubresource(m_placement.get(), 0, nullptr, offset, 0, 0);
        const float* c = colours[stripe];
        drawColoured({{-1, 1, c[0], c[1], c[2], 1}, {-0.5f, 1, c[0], c[1], c[2], 1}, {-1, -1, c[0], c[1], c[2], 1},
                      {-0.5f, 1, c[0], c[1], c[2], 1}, {-0.5f, -1, c[0], c[1], c[2], 1}, {-1, -1, c[0], c[1], c[2], 1}});
        // Takes turns between the two ways of setting outputs. Both name the target already bound,
        // and the second starts its unordered views at slot 1, after the one render target, with a
        // count of zero.
        if (stripe % 2 == 0) {
            m_context->OMSetRenderTargets(1, targets, nullptr);
        } else {
            m_context->OMSetRenderTargetsAndUnorderedAccessViews(1, targets, nullptr, 1, 0, nullptr, nullptr);
        }
        if (stripe == 1) {
            m_context->End(stamp.get());
        }
        if (stripe == 0) {
            // Counted after the first draw, because that draw has to begin the rendering. What the
            // later stripes add on top of it is what the test is about.
            afterFirst = Platform::D3D11::vulkanWorkCounts(m_device.get());
        }
    }
    // Taken before the other texture is created and bound, so that its work does not show up in
    // the stripes' numbers.
    const Platform::D3D11::VulkanWorkCounts afterStripes = Platform::D3D11::vulkanWorkCounts(m_device.get());

    D3D11_TEXTURE2D_DESC otherDesc = texture2D(kSize, kSize, DXGI_FORMAT_R8G8B8A8_UNORM, 1, 1, D3D11_BIND_RENDER_TARGET);
    Ref<ID3D11Texture2D> other;
    Ref<ID3D11RenderTargetView> otherTarget;
    ASSERT_EQ(m_device->CreateTexture2D(&otherDesc, nullptr, other.put()), S_OK);
    ASSERT_EQ(m_device->CreateRenderTargetView(other.get(), nullptr, otherTarget.put()), S_OK);
    ID3D11RenderTargetView* otherTargets[] = {otherTarget.get()};
    m_context->OMSetRenderTargets(1, otherTargets, nullptr);
    drawColoured(wholeTarget(1, 0, 0, 1));
    const Platform::D3D11::VulkanWorkCounts afterOther = Platform::D3D11::vulkanWorkCounts(m_device.get());
    if (!vulkan()) {
        EXPECT_EQ(log()->count(Platform::D3D11::NullCommandKind::Draw), 5u);
        return;
    }
    // Shows that the counters follow the draws, so that the two differences of zero below mean
    // something.
    EXPECT_EQ(afterStripes.draws - afterFirst.draws, 3u);
    EXPECT_EQ(afterStripes.renderings, afterFirst.renderings) << "the later stripes began renderings of their own";
    EXPECT_EQ(afterStripes.barriers, afterFirst.barriers) << "barriers between draws that share nothing but their outputs";
    EXPECT_EQ(afterOther.renderings, afterStripes.renderings + 1) << "other outputs, another rendering";
    const std::uint8_t* expected[4] = {kRed, kGreen, kBlue, kWhite};
    const std::vector<std::uint8_t> image = pixels();
    ASSERT_EQ(image.size(), kSize * kSize * 4u);
    for (UINT stripe = 0; stripe < 4; ++stripe) {
        for (UINT y = 0; y < kSize; y += 7) {
            // The middle column of the stripe: 8, 24, 40 and 56. Checking every seventh row is
            // enough, since each stripe has one colour from top to bottom.
            const UINT x = stripe * 16 + 8;
            for (int c = 0; c < 4; ++c) {
                ASSERT_NEAR(at(image, x, y)[c], expected[stripe][c], 2) << "stripe " << stripe << " row " << y << " channel " << c;
            }
        }
    }
}

// The same clear and draw twice: once the clear waits (over the bindings
// cleared and set again) and becomes the load operation of the draw's
// rendering, once it is recorded on its own (the flush between records it). The rendering covers only the viewport's
// quarter, but the clear reaches the whole target either way.
TEST_P(Draws, AClearTakenAsTheLoadOperationGivesTheExplicitClearsPixels) {
    const FLOAT colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    // Both runs begin by painting the whole target white, so pixels that the clear failed to reach
    // would stand out, and the second run does not profit from the picture of the first.
    const auto clearAndDraw = [&](bool flushBetween) {
        setViewport(0, 0, 64, 64);
        drawColoured(wholeTarget(1, 1, 1, 1));  // something to clear over
        m_context->ClearRenderTargetView(m_targetView.get(), colour);
        if (flushBetween) {
            m_context->Flush();
        }
        // Bindings cleared and set again leave the clear waiting.
        m_context->ClearState();
        // ClearState took away outputs, viewport and shaders. Target and viewport are restored
        // here, and drawColoured binds the rest.
        ID3D11RenderTargetView* targets[] = {m_targetView.get()};
        m_context->OMSetRenderTargets(1, targets, nullptr);
        setViewport(0, 0, 32, 32);
        drawColoured({{-1, 1, 0, 1, 0, 1}, {1, 1, 0, 1, 0, 1}, {-1, -1, 0, 1, 0, 1}});
        return pixels();
    };
    // Three readings around the two runs: the first run must add no rendering that exists only for
    // a clear, the second exactly one.
    const Platform::D3D11::VulkanWorkCounts before = Platform::D3D11::vulkanWorkCounts(m_device.get());
    const std::vector<std::uint8_t> folded = clearAndDraw(false);
    const Platform::D3D11::VulkanWorkCounts between = Platform::D3D11::vulkanWorkCounts(m_device.get());
    const std::vector<std::uint8_t> explicitly = clearAndDraw(true);
    const Platform::D3D11::VulkanWorkCounts after = Platform::D3D11::vulkanWorkCounts(m_device.get());
    if (!vulkan()) {
        EXPECT_EQ(log()->count(Platform::D3D11::NullCommandKind::Draw), 4u);
        EXPECT_EQ(folded, explicitly);
        return;
    }
    EXPECT_EQ(between.clearRenderings, before.clearRenderings) << "the clear was not folded into the load operation";
    EXPECT_EQ(after.clearRenderings, between.clearRenderings + 1) << "the flush records the waiting clear";
    // The clear colour in bytes: 0.25 * 255 = 63.75 is stored as 64, 127.5 as 128, 191.25 as 191.
    // In the 32-pixel viewport the triangle's edge runs along x + y = 31, so the pixels from 31 to
    // 33 are left out.
    const std::uint8_t kCleared[4] = {64, 128, 191, 255};
    // The triangle's top-left half of the top-left quarter is green, the rest the clear's colour.
    expectImage(folded, [](UINT x, UINT y) { return x + y < 31 ? 1 : (x + y <= 33 ? -1 : 0); }, kGreen, kCleared);
    // Compared byte for byte, without a tolerance: the two ways of clearing must not differ even
    // in rounding.
    EXPECT_EQ(folded, explicitly);
}

// Rendering into a texture and then sampling it in the next draw keeps the
// barrier between them (the sampling draw sees the rendered texels); drawing
// again from the same texture, which nothing has written since, needs none.
TEST_P(Draws, SamplingWhatWasJustRenderedWaitsForIt) {
    D3D11_TEXTURE2D_DESC desc = texture2D(kSize, kSize, DXGI_FORMAT_R8G8B8A8_UNORM, 1, 1, D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE);
    Ref<ID3D11Texture2D> rendered;
    Ref<ID3D11RenderTargetView> renderedTarget;
    Ref<ID3D11ShaderResourceView> renderedRead;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, rendered.put()), S_OK);
    ASSERT_EQ(m_device->CreateRenderTargetView(rendered.get(), nullptr, renderedTarget.put()), S_OK);
    ASSERT_EQ(m_device->CreateShaderResourceView(rendered.get(), nullptr, renderedRead.put()), S_OK);
    // The quad's resources first: their uploads end with barriers of their own.
    bindTexturedQuad({{-1, 1, 0, 0}, {1, 1, 1, 0}, {-1, -1, 0, 1}, {1, 1, 1, 0}, {1, -1, 1, 1}, {-1, -1, 0, 1}});
    ID3D11RenderTargetView* renderedTargets[] = {renderedTarget.get()};
    m_context->OMSetRenderTargets(1, renderedTargets, nullptr);
    drawColoured(wholeTarget(0, 0, 1, 1));
    ID3D11RenderTargetView* targets[] = {m_targetView.get()};
    m_context->OMSetRenderTargets(1, targets, nullptr);
    // The coloured draw replaced the quad's bindings. They are restored one by one, because a
    // second bindTexturedQuad would upload its resources again and put those barriers into the
    // count.
    ID3D11Buffer* buffers[] = {m_quad.get()};
    const UINT strides[] = {sizeof(TexturedVertex)};
    const UINT offsets[] = {0};
    m_context->IASetVertexBuffers(0, 1, buffers, strides, offsets);
    m_context->IASetInputLayout(m_texturedLayout.get());
    m_context->VSSetShader(m_texturedVs.get(), nullptr, 0);
    m_context->PSSetShader(m_texturedPs.get(), nullptr, 0);
    ID3D11ShaderResourceView* views[] = {renderedRead.get()};
    m_context->PSSetShaderResources(0, 1, views);
    // Read immediately before the sampling draw, so that the difference belongs to that draw and
    // not to the setup above.
    const Platform::D3D11::VulkanWorkCounts beforeSampling = Platform::D3D11::vulkanWorkCounts(m_device.get());
    m_context->Draw(6, 0);
    const Platform::D3D11::VulkanWorkCounts afterSampling = Platform::D3D11::vulkanWorkCounts(m_device.get());
    m_context->Draw(6, 0);
    const Platform::D3D11::VulkanWorkCounts afterAgain = Platform::D3D11::vulkanWorkCounts(m_device.get());
    if (!vulkan()) {
        EXPECT_EQ(log()->count(Platform::D3D11::NullCommandKind::Draw), 3u);
        return;
    }
    // At least one and not exactly one, which leaves room for further barriers that the same draw
    // may need.
    EXPECT_GE(afterSampling.barriers, beforeSampling.barriers + 1) << "no barrier between the rendering and the sampling";
    EXPECT_EQ(afterAgain.barriers, afterSampling.barriers);
    // The second sampling draw must also stay in the rendering that the first one began.
    EXPECT_EQ(afterAgain.renderings, afterSampling.renderings);
    expectImage(pixels(), [](UINT, UINT) { return 1; }, kBlue, kBlack);
}

// Timestamps around draws inside a disjoint query: in order, at the disjoint
// query's frequency (nanoseconds) and reliable; a timestamp ended again
// before it was read, and again after, still comes in order. On the Vulkan
// device a timestamp whose last value is in leaves the rendering going on.
TEST_P(Draws, TimestampsAroundDrawsComeInOrderAtTheDisjointFrequency) {
    const D3D11_QUERY_DESC disjointDesc{D3D11_QUERY_TIMESTAMP_DISJOINT, 0};
    const D3D11_QUERY_DESC stampDesc{D3D11_QUERY_TIMESTAMP, 0};
    Ref<ID3D11Query> disjoint;
    Ref<ID3D11Query> stamps[3];
    ASSERT_EQ(m_device->CreateQuery(&disjointDesc, disjoint.put()), S_OK);
    for (Ref<ID3D11Query>& stamp : stamps) {
        ASSERT_EQ(m_device->CreateQuery(&stampDesc, stamp.put()), S_OK);
    }
    // Polls up to 5000 times with a millisecond's sleep after each miss, so a result that never
    // comes ends as S_FALSE after some seconds instead of hanging the test. The flags are 0, which
    // lets GetData submit the recorded work that it waits for.
    const auto wait = [&](ID3D11Query* query, void* data, UINT size) {
        HRESULT hr = S_FALSE;
        for (int tries = 0; tries < 5000 && hr == S_FALSE; ++tries) {
            hr = m_context->GetData(query, data, size, 0);
            if (hr == S_FALSE) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return hr;
    };
    // Three timestamps around two draws; the middle one ended twice.
    const auto timeDraws = [&](UINT64 (&values)[3]) {
        // The disjoint query has a Begin and an End and must enclose the timestamps. A timestamp
        // has no Begin; its End marks the moment.
        m_context->Begin(disjoint.get());
        m_context->End(stamps[0].get());
        drawColoured(wholeTarget(1, 0, 0, 1));
        m_context->End(stamps[1].get());
        // Ended again with no draw in between and before its value was fetched. The value read
        // later must still lie between its neighbours.
        m_context->End(stamps[1].get());
        drawColoured(wholeTarget(0, 1, 0, 1));
        m_context->End(stamps[2].get());
        m_context->End(disjoint.get());
        D3D11_QUERY_DATA_TIMESTAMP_DISJOINT timing{};
        // Inside this lambda ASSERT leaves the lambda only. The values then stay zero, and the
        // test continues with the comparisons below.
        ASSERT_EQ(wait(disjoint.get(), &timing, sizeof timing), S_OK);
        EXPECT_EQ(timing.Disjoint, FALSE);
        if (vulkan()) {
            EXPECT_EQ(timing.Frequency, 1000000000u);
        }
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(wait(stamps[i].get(), &values[i], sizeof values[i]), S_OK) << i;
        }
    };
    UINT64 first[3] = {};
    UINT64 second[3] = {};
    timeDraws(first);
    // Every timestamp's value is in: the second round's are reset by the CPU.
    const Platform::D3D11::VulkanWorkCounts before = Platform::D3D11::vulkanWorkCounts(m_device.get());
    m_context->End(stamps[0].get());
    drawColoured(wholeTarget(0, 0, 1, 1));
    m_context->End(stamps[1].get());
    drawColoured(wholeTarget(0, 0, 1, 1));
    // Between the two readings are two draws with a timestamp between them. The first draw begins
    // a rendering, so one more is expected; two would mean that the timestamp in the middle had
    // ended it.
    const Platform::D3D11::VulkanWorkCounts after = Platform::D3D11::vulkanWorkCounts(m_device.get());
    m_context->Flush();
    timeDraws(second);
    // Equal values are allowed, since neighbouring timestamps may fall on the same tick. The third
    // line ties the two rounds together: the second may not start before the first has ended.
    EXPECT_LE(first[0], first[1]);
    EXPECT_LE(first[1], first[2]);
    EXPECT_LE(first[2], second[0]);
    EXPECT_LE(second[0], second[1]);
    EXPECT_LE(second[1], second[2]);
    if (vulkan()) {
        EXPECT_LT(first[0], first[2]) << "two draws took no time";
        EXPECT_EQ(after.renderings, before.renderings + 1) << "a timestamp ended the rendering";
    }
}

// Border addressing: texture coordinates from -0.5 to 1.5 put the texture in
// the middle half and the sampler's own colour around it.
TEST_P(Draws, BorderAddressingShowsTheBorderColourAroundTheTexture) {
    // The coordinates span two units over 64 pixels, 32 pixels to a unit. Pixel 15 samples at -0.5
    // + 15.5 / 32 = -0.016, just outside, and pixel 16 at +0.016, just inside; so the texture
    // fills pixels 16 to 47.
    bindTexturedQuad({{-1, 1, -0.5f, -0.5f}, {1, 1, 1.5f, -0.5f}, {-1, -1, -0.5f, 1.5f},
                      {1, 1, 1.5f, -0.5f}, {1, -1, 1.5f, 1.5f}, {-1, -1, -0.5f, 1.5f}});
    D3D11_SAMPLER_DESC border{};
    border.Filter = D3D11_FILTER_MIN_MAG_MIP_POINT;
    border.AddressU = border.AddressV = border.AddressW = D3D11_TEXTURE_ADDRESS_BORDER;
    border.ComparisonFunc = D3D11_COMPARISON_NEVER;
    border.MaxLOD = 1000.0f;
    // None of Vulkan's predefined border colours, which are black or white, so a sampler that fell
    // back to one of them would fail the comparison.
    const std::uint8_t kBorder[4] = {64, 128, 255, 255};
    for (int c = 0; c < 4; ++c) {
        border.BorderColor[c] = kBorder[c] / 255.0f;
    }
    Ref<ID3D11SamplerState> sampler;
    ASSERT_EQ(m_device->CreateSamplerState(&border, sampler.put()), S_OK);
    ID3D11SamplerState* samplers[] = {sampler.get()};
    m_context->PSSetSamplers(0, 1, samplers);
    m_context->Draw(6, 0);
    if (!vulkan()) {
        EXPECT_EQ(log()->count(Platform::D3D11::NullCommandKind::Draw), 1u);
        return;
    }
    const std::vector<std::uint8_t> image = pixels();
    for (UINT y = 0; y < kSize; ++y) {
        for (UINT x = 0; x < kSize; ++x) {
            const bool inside = x >= 16 && x < 48 && y >= 16 && y < 48;
            // The centre square of 32 pixels shows the 2 x 2 texels at 16 pixels each, so the
            // colours still change at 32.
            const std::uint8_t* expected = !inside ? kBorder : y < 32 ? (x < 32 ? kRed : kGreen) : (x < 32 ? kBlue : kWhite);
            const std::uint8_t* texel = at(image, x, y);
            for (int c = 0; c < 4; ++c) {
                ASSERT_NEAR(texel[c], expected[c], 1) << "pixel " << x << ", " << y << " channel " << c;
            }
        }
    }
}

TEST_P(Draws, MultisampledEdgesResolveBetweenTheColours) {
    D3D11_TEXTURE2D_DESC desc = texture2D(kSize, kSize, DXGI_FORMAT_R8G8B8A8_UNORM, 1, 1, D3D11_BIND_RENDER_TARGET);
    // Four samples per pixel. Such a texture cannot be read back directly, so the picture is taken
    // through a resolve into m_target.
    desc.SampleDesc.Count = 4;
    Ref<ID3D11Texture2D> multisampled;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, multisampled.put()), S_OK);
    Ref<ID3D11RenderTargetView> view;
    ASSERT_EQ(m_device->CreateRenderTargetView(multisampled.get(), nullptr, view.put()), S_OK);
    ID3D11RenderTargetView* targets[] = {view.get()};
    m_context->OMSetRenderTargets(1, targets, nullptr);
    const FLOAT black[4] = {0, 0, 0, 1};
    m_context->ClearRenderTargetView(view.get(), black);
    drawColoured({{-1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, {-1, -1, 1, 1, 1, 1}});
    m_context->OMSetRenderTargets(0, nullptr, nullptr);
    m_context->ResolveSubresource(m_target.get(), 0, multisampled.get(), 0, DXGI_FORMAT_R8G8B8A8_UNORM);
    if (!vulkan()) {
        return;
    }
    const std::vector<std::uint8_t> image = pixels();
    EXPECT_EQ(at(image, 5, 5)[0], 255);
    EXPECT_EQ(at(image, 60, 60)[0], 0);
    // On the diagonal some samples are covered and some are not.
    int between = 0;
    for (UINT x = 0; x < kSize; ++x) {
        // On this diagonal the triangle's edge passes through the pixel's centre, so a resolved
        // pixel is a mix: two samples of four covered would give about 128. Values within 4 of
        // black or white do not count as mixed.
        const std::uint8_t value = at(image, x, 63 - x)[0];
        between += value > 4 && value < 251 ? 1 : 0;
    }
    // More than half of the 64 diagonal pixels must be mixed. The bound is loose because how many
    // samples are hit depends on where the device places them.
    EXPECT_GT(between, 32);
}

TEST_P(Draws, OcclusionQueriesCountTheSamplesDrawn) {
    D3D11_QUERY_DESC desc{D3D11_QUERY_OCCLUSION, 0};
    Ref<ID3D11Query> query;
    ASSERT_EQ(m_device->CreateQuery(&desc, query.put()), S_OK);
    m_context->Begin(query.get());
    // Limits the draw to 16 x 8 pixels. wholeTarget is a single triangle and the target has one
    // sample per pixel, so the count must be exactly 128.
    setViewport(0, 0, 16, 8);
    drawColoured(wholeTarget(1, 1, 1, 1));
    m_context->End(query.get());
    UINT64 samples = 0;
    HRESULT hr = S_FALSE;
    for (int tries = 0; tries < 5000 && hr == S_FALSE; ++tries) {
        hr = m_context->GetData(query.get(), &samples, sizeof samples, 0);
        if (hr == S_FALSE) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ASSERT_EQ(hr, S_OK);
    // The null device rasterizes nothing, so its finished query reports zero.
    EXPECT_EQ(samples, vulkan() ? 16u * 8u : 0u);
}

TEST_P(Draws, ComputeWritesAndIndirectDispatches) {
    const std::vector<std::uint8_t> cs = shaderFile("fill_cs");
    Ref<ID3D11ComputeShader> fill;
    ASSERT_EQ(m_device->CreateComputeShader(cs.data(), cs.size(), nullptr, fill.put()), S_OK);
    // Starts out as zeros, which the check at the end needs to tell words that were not written.
    Ref<ID3D11Buffer> output = rawBuffer(m_device.get(), D3D11_BIND_UNORDERED_ACCESS, {});
    Ref<ID3D11UnorderedAccessView> view = rawWriteView(output.get());
    bindCompute(fill.get(), view.get(), 100);
    m_context->Dispatch(2, 1, 1);  // threads 0 to 7
    // Then threads 0 to 11 through arguments in a buffer.
    const UINT arguments[3] = {3, 1, 1};
    const D3D11_SUBRESOURCE_DATA argumentData{arguments, 0, 0};
    D3D11_BUFFER_DESC argumentDesc = buffer(12, D3D11_USAGE_DEFAULT, 0);
    argumentDesc.MiscFlags = D3D11_RESOURCE_MISC_DRAWINDIRECT_ARGS;
    Ref<ID3D11Buffer> argumentBuffer;
    ASSERT_EQ(m_device->CreateBuffer(&argumentDesc, &argumentData, argumentBuffer.put()), S_OK);
    m_context->DispatchIndirect(argumentBuffer.get(), 0);
    if (!vulkan()) {
        const Platform::D3D11::NullCommand* dispatch = log()->last(Platform::D3D11::NullCommandKind::DispatchIndirect);
        ASSERT_NE(dispatch, nullptr);
        // The group count 3 stands first in the argument buffer, so the null device must have read
        // it from there.
        EXPECT_EQ(dispatch->args[1], 3u);
        return;
    }
    const std::vector<std::uint8_t> bytes = readBack(output.get(), 0);
    ASSERT_EQ(bytes.size(), 64u);
    for (UINT word = 0; word < 16; ++word) {
        std::uint32_t value = 0;
        std::memcpy(&value, &bytes[word * 4], 4);
        // Thread n writes 100 + 3 * n, so word 11 holds 133. The first dispatch reaches words 0 to
        // 7; words 8 to 11 show that the indirect one ran with three groups, and words 12 to 15
        // that it went no further.
        EXPECT_EQ(value, word < 12 ? 100 + word * 3 : 0u) << "word " << word;
    }
}

// Pipelines live as long as their shaders and input layout: releasing one
// (as unloading a cluster does) drops every pipeline made with it, while the
// GPU may still be drawing with them.
TEST_P(Draws, ReleasedShadersAndLayoutsTakeTheirPipelinesWithThem) {
    if (!vulkan()) {
        GTEST_SKIP() << "the null device makes no pipelines";
    }
    // Makes sure that the pipeline of the fixture's own shaders and layout exists before the count
    // is taken, so the differences below come from the new objects alone.
    drawColoured(wholeTarget(1, 0, 0, 1));
    const std::size_t kept = Platform::D3D11::vulkanCachedPipelines(m_device.get());
    ASSERT_GE(kept, 1u);
    // The same bytes as the fixture's shaders, yet new objects. The counts below expect pipelines
    // to belong to the object and not to its code.
    const std::vector<std::uint8_t> ps = shaderFile("colour_ps");
    const std::vector<std::uint8_t> vs = shaderFile("colour_vs");
    Ref<ID3D11PixelShader> pixel;
    ASSERT_EQ(m_device->CreatePixelShader(ps.data(), ps.size(), nullptr, pixel.put()), S_OK);
    const D3D11_INPUT_ELEMENT_DESC elements[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0},
    };
    Ref<ID3D11InputLayout> layout;
    ASSERT_EQ(m_device->CreateInputLayout(elements, 2, vs.data(), vs.size(), layout.put()), S_OK);
    const std::vector<std::uint8_t> cs = shaderFile("fill_cs");
    Ref<ID3D11ComputeShader> compute;
    ASSERT_EQ(m_device->CreateComputeShader(cs.data(), cs.size(), nullptr, compute.put()), S_OK);

    // Two topologies with the new pixel shader, one with the new layout, one dispatch.
    drawColoured(wholeTarget(0, 0, 1, 1));
    m_context->PSSetShader(pixel.get(), nullptr, 0);
    m_context->Draw(3, 0);
    m_context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    m_context->Draw(3, 0);
    // Topology and pixel shader go back to the old ones, so the new layout is the only difference
    // in the next draw and adds exactly one pipeline. It also takes the new pixel shader off the
    // context.
    m_context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    m_context->PSSetShader(m_colourPs.get(), nullptr, 0);
    m_context->IASetInputLayout(layout.get());
    m_context->Draw(3, 0);
    Ref<ID3D11Buffer> output = rawBuffer(m_device.get(), D3D11_BIND_UNORDERED_ACCESS, {});
    Ref<ID3D11UnorderedAccessView> view = rawWriteView(output.get());
    bindCompute(compute.get(), view.get(), 100);
    m_context->Dispatch(1, 1, 1);
    // Four more: the new pixel shader with a list and with a strip, the new layout, and the
    // compute shader. The blue drawColoured before them used the pipeline already there.
    EXPECT_EQ(Platform::D3D11::vulkanCachedPipelines(m_device.get()), kept + 4);

    // Unbound and released before the work above has run.
    m_context->IASetInputLayout(m_colourLayout.get());
    // A bound object is kept alive by the context. The layout was replaced and the compute shader
    // is taken off here, so that the resets below drop the last references.
    m_context->CSSetShader(nullptr, nullptr, 0);
    pixel.reset();
    EXPECT_EQ(Platform::D3D11::vulkanCachedPipelines(m_device.get()), kept + 2) << "both pipelines of the pixel shader";
    layout.reset();
    compute.reset();
    EXPECT_EQ(Platform::D3D11::vulkanCachedPipelines(m_device.get()), kept);
    expectImage(pixels(), [](UINT, UINT) { return 1; }, kBlue, kBlack);
    // Word 3 is 100 + 3 * 3 = 109, the last thread of the single group.
    EXPECT_EQ(words(readBack(output.get(), 0))[3], 109u) << "the dispatch ran with its dropped pipeline";

    // The pipelines still in use stay cached.
    drawColoured(wholeTarget(0, 1, 0, 1));
    // Drawing with the fixture's objects must find their pipeline again and not make a second one.
    EXPECT_EQ(Platform::D3D11::vulkanCachedPipelines(m_device.get()), kept);
    expectImage(pixels(), [](UINT, UINT) { return 1; }, kGreen, kBlack);
}

TEST_P(Draws, BadShaderCodeIsRefused) {
    std::vector<std::uint8_t> code = shaderFile("colour_ps");
    Ref<ID3D11VertexShader> vertex;
    Ref<ID3D11PixelShader> pixel;
    if (dxbc()) {
        // A container names its stage: a pixel program is no vertex shader on either device.
        EXPECT_EQ(m_device->CreateVertexShader(code.data(), code.size(), nullptr, vertex.put()), E_INVALIDARG);
        std::vector<std::uint8_t> damaged = code;
        // Changes one bit and leaves the length alone, so nothing but the content can give the
        // damage away.
        damaged.back() ^= 1;
        EXPECT_EQ(m_device->CreatePixelShader(damaged.data(), damaged.size(), nullptr, pixel.put()), E_INVALIDARG)
            << "the checksum no longer matches";
        // A sound container around tokens that are no program: the translator refuses them.
        ZizuzTools::Dxbc::Container nonsense;
        nonsense.m_programType = ZizuzTools::Dxbc::kPixel;
        nonsense.m_tokens = {0x7FFFFFFFu, 0x12345678u, 0xFFFFFFFFu};
        const std::vector<std::uint8_t> bytes = ZizuzTools::Dxbc::writeContainer(nonsense);
        // The null device checks the container but does not translate the program inside, so it
        // accepts this one; the same split applies to the compute program below.
        EXPECT_EQ(m_device->CreatePixelShader(bytes.data(), bytes.size(), nullptr, pixel.put()), vulkan() ? E_INVALIDARG : S_OK);
        // A store into a view named without components fails one of the
        // translator's own assertions: refused, and the process goes on.
        ZizuzTools::Dxbc::Program store;
        store.dclUnorderedRaw(0);
        store.dclTemps(1);
        store.dclThreadGroup(1, 1, 1);
        store.storeRaw(ZizuzTools::Dxbc::u(0), ZizuzTools::Dxbc::r(0).swizzle("x"), ZizuzTools::Dxbc::r(0).swizzle("x"));
        store.ret();
        ZizuzTools::Dxbc::Container asserting;
        asserting.m_programType = ZizuzTools::Dxbc::kCompute;
        asserting.m_tokens = store.tokens();
        const std::vector<std::uint8_t> trips = ZizuzTools::Dxbc::writeContainer(asserting);
        Ref<ID3D11ComputeShader> compute;
        EXPECT_EQ(m_device->CreateComputeShader(trips.data(), trips.size(), nullptr, compute.put()), vulkan() ? E_INVALIDARG : S_OK);
        return;
    }
    // Pixel-shader SPIR-V as a vertex shader: the null device takes any
    // well-formed module; the Vulkan device checks the entry point's stage.
    EXPECT_EQ(m_device->CreateVertexShader(code.data(), code.size(), nullptr, vertex.put()), vulkan() ? E_INVALIDARG : S_OK);
    // A module whose instructions do not validate (the function's end removed).
    std::vector<std::uint8_t> broken = code;
    // A SPIR-V module starts with a header of five words, 20 bytes. The loop goes word by word
    // rather than by instruction, so an operand of the same value would be replaced as well; that
    // does no harm, since the module is meant to be broken.
    for (std::size_t at = 20; at + 4 <= broken.size(); at += 4) {
        std::uint32_t word = 0;
        std::memcpy(&word, &broken[at], 4);
        if (word == ((1u << 16) | 56u)) {  // OpFunctionEnd
            // In SPIR-V the high half of an instruction's first word is its length in words and
            // the low half its opcode. OpNop is one word long like the instruction it replaces, so
            // nothing after it moves.
            const std::uint32_t nop = (1u << 16) | 0u;
            std::memcpy(&broken[at], &nop, 4);
        }
    }
    EXPECT_EQ(m_device->CreatePixelShader(broken.data(), broken.size(), nullptr, pixel.put()), vulkan() ? E_INVALIDARG : S_OK);
    const std::uint8_t truncated[8] = {0x03, 0x02, 0x23, 0x07, 0, 0, 1, 0};
    // Eight bytes are shorter than the module header, so even the null device refuses them.
    EXPECT_EQ(m_device->CreatePixelShader(truncated, sizeof truncated, nullptr, pixel.put()), E_INVALIDARG);
}

TEST_P(Draws, TransformedGeometryIsMovedAndLit) {
    const std::vector<std::uint8_t> vs = shaderFile("transform_vs");
    Ref<ID3D11VertexShader> transform;
    ASSERT_EQ(m_device->CreateVertexShader(vs.data(), vs.size(), nullptr, transform.put()), S_OK);
    // Rows: x' = 0.5 x + 0.5, y' = 0.5 y - 0.5 (the bottom-right quarter), z' = 0.5, w' = 1.
    // Colour: (0.5, 1, 0.25, 1) tinted by (1, 0.5, 1, 1), lit by (1, 1, 2, 1), plus (0.25, 0, 0, 0).
    const float constants[28] = {0.5f, 0, 0, 0.5f, 0, 0.5f, 0, -0.5f, 0, 0, 0, 0.5f, 0, 0, 0, 1,
                                 1, 0.5f, 1, 1, 1, 1, 2, 1, 0.25f, 0, 0, 0};
    // 28 floats are 112 bytes, a multiple of 16 as a constant buffer needs: four rows of the
    // matrix, then tint, light and the added colour.
    const D3D11_SUBRESOURCE_DATA data{constants, 0, 0};
    D3D11_BUFFER_DESC desc = buffer(sizeof constants, D3D11_USAGE_IMMUTABLE, D3D11_BIND_CONSTANT_BUFFER);
    Ref<ID3D11Buffer> transformConstants;
    ASSERT_EQ(m_device->CreateBuffer(&desc, &data, transformConstants.put()), S_OK);
    // The whole clip square, as two triangles.
    const float r = 0.5f, g = 1.0f, b = 0.25f;
    // Run for its side effects: it fills the vertex buffer and leaves input and pixel shader
    // bound. Its picture is cleared away below before the draw that counts.
    drawColoured({{-1, 1, r, g, b, 1}, {1, 1, r, g, b, 1}, {-1, -1, r, g, b, 1}, {1, 1, r, g, b, 1}, {1, -1, r, g, b, 1}, {-1, -1, r, g, b, 1}});
    m_context->VSSetShader(transform.get(), nullptr, 0);
    ID3D11Buffer* constantBuffers[] = {transformConstants.get()};
    m_context->VSSetConstantBuffers(0, 1, constantBuffers);
    const FLOAT black[4] = {0, 0, 0, 1};
    m_context->ClearRenderTargetView(m_targetView.get(), black);
    m_context->Draw(6, 0);
    if (!vulkan()) {
        EXPECT_EQ(log()->count(Platform::D3D11::NullCommandKind::Draw), 2u);
        return;
    }
    // Colour times tint times light, plus the last row: red 0.5 * 1 * 1 + 0.25 = 0.75, green 1 *
    // 0.5 * 1 = 0.5, blue 0.25 * 1 * 2 = 0.5. In bytes that is 191, 128 and 128.
    const std::uint8_t lit[4] = {191, 128, 128, 255};
    expectImage(pixels(), [](UINT x, UINT y) { return x >= 32 && y >= 32 ? 1 : 0; }, lit, kBlack);
}

TEST_P(Draws, ComputeReadsRawBuffersAndWritesRawViews) {
    const std::vector<std::uint8_t> cs = shaderFile("copy_cs");
    Ref<ID3D11ComputeShader> copy;
    ASSERT_EQ(m_device->CreateComputeShader(cs.data(), cs.size(), nullptr, copy.put()), S_OK);
    // Eight words of data, and rawBuffer adds eight zeros. Two groups copy only the first eight.
    Ref<ID3D11Buffer> input = rawBuffer(m_device.get(), D3D11_BIND_SHADER_RESOURCE, {5, 6, 7, 8, 9, 10, 11, 12});
    Ref<ID3D11Buffer> output = rawBuffer(m_device.get(), D3D11_BIND_UNORDERED_ACCESS, {});
    Ref<ID3D11ShaderResourceView> readView = rawReadView(input.get());
    Ref<ID3D11UnorderedAccessView> writeView = rawWriteView(output.get());
    bindCompute(copy.get(), writeView.get(), 1000);
    ID3D11ShaderResourceView* reads[] = {readView.get()};
    m_context->CSSetShaderResources(0, 1, reads);
    m_context->Dispatch(2, 1, 1);
    if (!vulkan()) {
        EXPECT_EQ(log()->count(Platform::D3D11::NullCommandKind::Dispatch), 1u);
        return;
    }
    const std::vector<UINT> written = words(readBack(output.get(), 0));
    ASSERT_EQ(written.size(), 16u);
    for (UINT word = 0; word < 16; ++word) {
        // The shader writes the base plus twice the input: word 0 is 1000 + 2 * 5 = 1010 and word
        // 7 is 1024. Had it run on into the zeros of the input, the later words would hold 1000
        // and not 0.
        EXPECT_EQ(written[word], word < 8 ? 1000 + (5 + word) * 2 : 0u) << "word " << word;
    }
}

// A write-discard map renames a dynamic buffer the GPU still reads: the
// typed view bound to it must read the new bytes, not the old copy's.
TEST_P(Draws, ATypedViewOfADiscardedBufferReadsTheNewBytes) {
    const std::vector<std::uint8_t> cs = shaderFile("typed_copy_cs");
    Ref<ID3D11ComputeShader> copy;
    ASSERT_EQ(m_device->CreateComputeShader(cs.data(), cs.size(), nullptr, copy.put()), S_OK);
    D3D11_BUFFER_DESC inputDesc = buffer(64, D3D11_USAGE_DYNAMIC, D3D11_BIND_SHADER_RESOURCE, D3D11_CPU_ACCESS_WRITE);
    Ref<ID3D11Buffer> input;
    ASSERT_EQ(m_device->CreateBuffer(&inputDesc, nullptr, input.put()), S_OK);
    D3D11_SHADER_RESOURCE_VIEW_DESC viewDesc{};
    // The view is made once and stays the same object through all four fills. The buffer's storage
    // changes beneath it with the discards, and that is what the test is after.
    viewDesc.Format = DXGI_FORMAT_R32_UINT;
    viewDesc.ViewDimension = D3D11_SRV_DIMENSION_BUFFER;
    viewDesc.Buffer.FirstElement = 0;
    viewDesc.Buffer.NumElements = 16;
    Ref<ID3D11ShaderResourceView> readView;
    ASSERT_EQ(m_device->CreateShaderResourceView(input.get(), &viewDesc, readView.put()), S_OK);
    auto fill = [&](UINT value) {
        D3D11_MAPPED_SUBRESOURCE mapped{};
        ASSERT_EQ(m_context->Map(input.get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), S_OK);
        const std::vector<UINT> values(16, value);
        std::memcpy(mapped.pData, values.data(), 64);
        m_context->Unmap(input.get(), 0);
    };
    Ref<ID3D11Buffer> first = rawBuffer(m_device.get(), D3D11_BIND_UNORDERED_ACCESS, {});
    Ref<ID3D11Buffer> second = rawBuffer(m_device.get(), D3D11_BIND_UNORDERED_ACCESS, {});
    Ref<ID3D11UnorderedAccessView> firstView = rawWriteView(first.get());
    Ref<ID3D11UnorderedAccessView> secondView = rawWriteView(second.get());
    ID3D11ShaderResourceView* reads[] = {readView.get()};
    // Nothing waits between the dispatches: the second map finds the first
    // copy still in use and hands out another one.
    fill(111);
    bindCompute(copy.get(), firstView.get(), 1000);
    // Bound once for the whole test. None of the later fills binds the view again, so the device
    // itself has to carry the new storage into the next dispatch.
    m_context->CSSetShaderResources(0, 1, reads);
    m_context->Dispatch(2, 1, 1);
    fill(222);
    bindCompute(copy.get(), secondView.get(), 2000);
    m_context->Dispatch(2, 1, 1);
    if (!vulkan()) {
        EXPECT_EQ(log()->count(Platform::D3D11::NullCommandKind::Dispatch), 2u);
        // Without shaders to run, the null device can still show that the buffer holds the values
        // of the latest map.
        EXPECT_EQ(words(readBack(input.get(), 0)), std::vector<UINT>(16, 222u));
        return;
    }
    // The two outputs are read after both dispatches. The result is base plus input: 1000 + 111
    // proves that the first dispatch kept the old bytes, 2000 + 222 that the second saw the new
    // ones.
    const std::vector<UINT> before = words(readBack(first.get(), 0));
    const std::vector<UINT> after = words(readBack(second.get(), 0));
    ASSERT_EQ(before.size(), 16u);
    ASSERT_EQ(after.size(), 16u);
    for (UINT word = 0; word < 8; ++word) {
        EXPECT_EQ(before[word], 1111u) << "word " << word << " of the dispatch before the discard";
        EXPECT_EQ(after[word], 2222u) << "word " << word << " of the dispatch after the discard";
    }
    // Once the GPU is done with both copies: the current one is written in
    // place, and the next discard takes the old copy back from the pool.
    fill(333);
    bindCompute(copy.get(), firstView.get(), 3000);
    m_context->Dispatch(2, 1, 1);
    fill(444);
    bindCompute(copy.get(), secondView.get(), 4000);
    m_context->Dispatch(2, 1, 1);
    // Word 7 is the last that two groups write. Reading it is enough here, since the full range
    // was checked above.
    EXPECT_EQ(words(readBack(first.get(), 0))[7], 3333u);
    EXPECT_EQ(words(readBack(second.get(), 0))[7], 4444u);
}

TEST_P(Draws, AppendCountersStartWhereTheyWereSetAndCountTheAppends) {
    const std::vector<std::uint8_t> cs = shaderFile("append_cs");
    Ref<ID3D11ComputeShader> append;
    ASSERT_EQ(m_device->CreateComputeShader(cs.data(), cs.size(), nullptr, append.put()), S_OK);
    // An append view needs a structured buffer and the format UNKNOWN; the element size comes from
    // the stride of 4. The buffer is made without data, and the checks below expect elements that
    // were not appended to be zero.
    D3D11_BUFFER_DESC desc = buffer(64, D3D11_USAGE_DEFAULT, D3D11_BIND_UNORDERED_ACCESS);
    desc.MiscFlags = D3D11_RESOURCE_MISC_BUFFER_STRUCTURED;
    desc.StructureByteStride = 4;
    Ref<ID3D11Buffer> appended;
    ASSERT_EQ(m_device->CreateBuffer(&desc, nullptr, appended.put()), S_OK);
    D3D11_UNORDERED_ACCESS_VIEW_DESC viewDesc{};
    viewDesc.Format = DXGI_FORMAT_UNKNOWN;
    viewDesc.ViewDimension = D3D11_UAV_DIMENSION_BUFFER;
    viewDesc.Buffer = {0, 16, D3D11_BUFFER_UAV_FLAG_APPEND};
    Ref<ID3D11UnorderedAccessView> view;
    ASSERT_EQ(m_device->CreateUnorderedAccessView(appended.get(), &viewDesc, view.put()), S_OK);
    D3D11_BUFFER_DESC countDesc = buffer(16, D3D11_USAGE_DEFAULT, 0);
    Ref<ID3D11Buffer> count;
    ASSERT_EQ(m_device->CreateBuffer(&countDesc, nullptr, count.put()), S_OK);
    // Base 500, and the counter starts at 3, so the first append lands in element 3.
    bindCompute(append.get(), view.get(), 500, 3);
    m_context->Dispatch(2, 1, 1);
    // Rebinding with -1 keeps the counter where the appends left it.
    ID3D11UnorderedAccessView* views[] = {view.get()};
    const UINT keep[] = {0xFFFFFFFFu};
    m_context->CSSetUnorderedAccessViews(0, 1, views, keep);
    // The offset is in bytes: 4 puts the count into word 1, which is why counted[1] is read.
    m_context->CopyStructureCount(count.get(), 4, view.get());
    const std::vector<UINT> counted = words(readBack(count.get(), 0));
    if (!vulkan()) {
        // The null device runs no shader: the counter is the start.
        EXPECT_EQ(counted[1], 3u);
        return;
    }
    EXPECT_EQ(counted[1], 11u) << "three to start with and eight appends";
    std::vector<UINT> values = words(readBack(appended.get(), 0));
    ASSERT_EQ(values.size(), 16u);
    // Elements on both sides of the appended range: 0 to 2 lie before the start, 11 directly after
    // the last append, 15 at the end.
    for (UINT index : {0u, 1u, 2u, 11u, 15u}) {
        EXPECT_EQ(values[index], 0u) << "element " << index << " was not appended to";
    }
    // Elements 3 to 10, eight in all. Threads append in no fixed order, so the values are sorted
    // before they are compared.
    std::vector<UINT> appendedValues(values.begin() + 3, values.begin() + 11);
    std::sort(appendedValues.begin(), appendedValues.end());
    EXPECT_EQ(appendedValues, (std::vector<UINT>{500, 501, 502, 503, 504, 505, 506, 507})) << "each thread appended once, in any order";
}

TEST_P(Draws, EachCubeFaceTakesItsOwnDrawing) {
    constexpr UINT kFace = 8;
    // A cube is a texture array of six slices with the cube flag set below; the faces are drawn
    // through array views of one slice each.
    D3D11_TEXTURE2D_DESC desc = texture2D(kFace, kFace, DXGI_FORMAT_R8G8B8A8_UNORM, 1, 6, D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE);
    desc.MiscFlags = D3D11_RESOURCE_MISC_TEXTURECUBE;
    Ref<ID3D11Texture2D> cube;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, cube.put()), S_OK);
    setViewport(0, 0, kFace, kFace);
    for (UINT face = 0; face < 6; ++face) {
        D3D11_RENDER_TARGET_VIEW_DESC viewDesc{};
        viewDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
        viewDesc.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2DARRAY;
        // Mip 0, first slice, one slice. With a wrong first slice the colour would turn up on
        // another face.
        viewDesc.Texture2DArray = {0, face, 1};
        // The view goes out of scope at the end of each round while it is still bound, so the test
        // also relies on the context keeping bound views alive.
        Ref<ID3D11RenderTargetView> view;
        ASSERT_EQ(m_device->CreateRenderTargetView(cube.get(), &viewDesc, view.put()), S_OK);
        ID3D11RenderTargetView* targets[] = {view.get()};
        m_context->OMSetRenderTargets(1, targets, nullptr);
        // Face f: red f/5, green 1 - f/5; the left half only.
        const float red = static_cast<float>(face) / 5.0f;
        drawColoured({{-1, 1, red, 1 - red, 0, 1}, {0, 1, red, 1 - red, 0, 1}, {-1, -1, red, 1 - red, 0, 1},
                      {0, 1, red, 1 - red, 0, 1}, {0, -1, red, 1 - red, 0, 1}, {-1, -1, red, 1 - red, 0, 1}});
    }
    if (!vulkan()) {
        EXPECT_EQ(log()->count(Platform::D3D11::NullCommandKind::Draw), 6u);
        return;
    }
    for (UINT face = 0; face < 6; ++face) {
        // With one mip level the subresource number is the slice number, so the face can be passed
        // as it is.
        const std::vector<std::uint8_t> image = readBack(cube.get(), face);
        ASSERT_EQ(image.size(), kFace * kFace * 4u);
        const int red = static_cast<int>(std::lround(255.0 * face / 5.0));
        for (UINT y = 0; y < kFace; ++y) {
            for (UINT x = 0; x < kFace; ++x) {
                const std::uint8_t* texel = &image[(y * kFace + x) * 4];
                // Face 2 has red 0.4, stored as 102, and green 153. The faces are never cleared,
                // so the zeros expected in the right half are the contents that the new texture
                // started with.
                ASSERT_NEAR(texel[0], x < kFace / 2 ? red : 0, 1) << "face " << face << " texel " << x << ", " << y;
                ASSERT_NEAR(texel[1], x < kFace / 2 ? 255 - red : 0, 1) << "face " << face << " texel " << x << ", " << y;
            }
        }
    }
}

TEST_P(Draws, AVolumeSliceViewDrawsIntoItsSliceOnly) {
    D3D11_TEXTURE3D_DESC desc{};
    desc.Width = 8;
    desc.Height = 8;
    desc.Depth = 4;
    desc.MipLevels = 1;
    desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    desc.Usage = D3D11_USAGE_DEFAULT;
    desc.BindFlags = D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE;
    Ref<ID3D11Texture3D> volume;
    ASSERT_EQ(m_device->CreateTexture3D(&desc, nullptr, volume.put()), S_OK);
    D3D11_RENDER_TARGET_VIEW_DESC viewDesc{};
    viewDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    viewDesc.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE3D;
    // Mip 0, first depth slice 2, one slice.
    viewDesc.Texture3D = {0, 2, 1};
    Ref<ID3D11RenderTargetView> view;
    ASSERT_EQ(m_device->CreateRenderTargetView(volume.get(), &viewDesc, view.put()), S_OK);
    ID3D11RenderTargetView* targets[] = {view.get()};
    m_context->OMSetRenderTargets(1, targets, nullptr);
    setViewport(0, 0, 8, 8);
    // The top half of slice 2.
    drawColoured({{-1, 1, 0, 0, 1, 1}, {1, 1, 0, 0, 1, 1}, {-1, 0, 0, 0, 1, 1}, {1, 1, 0, 0, 1, 1}, {1, 0, 0, 0, 1, 1}, {-1, 0, 0, 0, 1, 1}});
    if (!vulkan()) {
        EXPECT_EQ(log()->count(Platform::D3D11::NullCommandKind::Draw), 1u);
        return;
    }
    // A volume is a single subresource, so one read gives the four slices one after another, 8 * 8
    // * 4 texels of four bytes.
    const std::vector<std::uint8_t> bytes = readBack(volume.get(), 0);
    ASSERT_EQ(bytes.size(), 8u * 8u * 4u * 4u);
    for (UINT z = 0; z < 4; ++z) {
        for (UINT y = 0; y < 8; ++y) {
            const std::uint8_t expected = z == 2 && y < 4 ? 255 : 0;
            // Looks at the blue byte of column 3 in each row: slice 2, row 1 is at ((2 * 8 + 1) *
            // 8 + 3) * 4 + 2 = 558. The volume is never cleared, so the zeros elsewhere are what
            // it started with.
            EXPECT_EQ(bytes[((z * 8 + y) * 8 + 3) * 4 + 2], expected) << "slice " << z << " row " << y;
        }
    }
}

// Runs each test above four times. The strings are more than labels: dxbc() searches them for the
// suffix to choose the kind of shader.
INSTANTIATE_TEST_SUITE_P(Devices, Draws, testing::Values("null", "vulkan", "null_dxbc", "vulkan_dxbc"), D3D11Test::deviceName);

}  // namespace
