// Whole-surface clears on the null device are kept pending until something
// reads them: every sequence of clears, updates, copies, maps and draws must
// read back exactly the bytes of a texel-by-texel model of the same calls,
// and a present must show the picture of its moment whatever follows it.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "tests/platform/d3d11/null_device_fixture.h"

namespace {

using D3D11Test::NullDeviceTest;
using D3D11Test::Ref;
using D3D11Test::repeated;
using Texel = std::array<std::uint8_t, 4>;

// Drives scripted calls against two 4 x 4 surfaces and, beside them, an in-memory byte model, then
// compares the two. A step carries both the arguments for the device and the bytes the call should
// leave, so one switch in run feeds both sides from the same data. makeSurfaces has to come first,
// because it creates the views and records whether the pair is colour or depth, and run picks its
// calls by that. Where a sequence places its checks matters: a read in the middle and a read only
// at the end exercise different states of a clear. A separate test covers mip generation, resolves
// and volume slices with hand-written expectations.
constexpr UINT kSide = 4;
// 64 bytes. Both formats used by the sequences take 4 bytes a texel, so one size and one row pitch
// of 16 serve colour and depth alike.
constexpr std::size_t kBytes = kSide * kSide * 4;

enum class Op {
    ClearColour,   // the surface's view to colour (texel: its encoding)
    ClearDepth,    // flags, depth, stencil (texel: the bits written, keep: the bits kept)
    Update,        // the surface's box (or all of it) from bytes seed, seed + 1, ...
    CopyRegion,    // the box of the other surface onto the surface at x, y (a whole copy for depth)
    CopyWhole,     // the other surface onto the surface with CopyResource
    EditMapped,    // a round trip through a staging copy, mapped for reading and writing, texel 0 set to texel
    Draw,          // the surface bound as the output of a draw, which writes nothing on the null device
    Check,         // the surface reads back as the model says
};

// The helpers below fill op, on and texel by position, so these three have to stay first and in
// this order. Fields that an operation does not use keep their defaults.
struct Step {
    Op op;
    int on;  // 0 the surface under test, 1 the other one (the copies' source is the one not named)
    Texel texel{};
    // A bit mask: a set bit keeps the surface's old bit, a clear bit takes the one from texel. The
    // zero default therefore means that a clear overwrites the full texel.
    Texel keep{};
    float colour[4]{};
    UINT flags = 0;
    float depth = 0;
    std::uint8_t stencil = 0;
    bool boxed = false;
    D3D11_BOX box{};
    UINT x = 0, y = 0;
};

// The caller passes the encoded bytes next to the floats, so the expectation does not come out of
// the conversion under test.
Step clearColour(int on, float r, float g, float b, float a, Texel texel) {
    Step step{Op::ClearColour, on, texel};
    const float colour[4] = {r, g, b, a};
    std::memcpy(step.colour, colour, sizeof colour);
    return step;
}
// D24S8: depth in the low three bytes, stencil in the top one.
Step clearDepth(int on, UINT flags, float depth, std::uint8_t stencil) {
    // The model needs the result as bytes and a mask. Clearing only the stencil to 0x5a gives
    // texel {0, 0, 0, 0x5a} and keep {0xff, 0xff, 0xff, 0}, so the three depth bytes survive.
    Step step{Op::ClearDepth, on};
    step.flags = flags;
    step.depth = depth;
    step.stencil = stencil;
    // Holds only for the depths 0 and 1, whose 24-bit codes repeat a single byte (0x000000 and
    // 0xffffff). A depth in between would be modelled as 0, so the sequences use just these two.
    const std::uint8_t depthByte = depth >= 1.0f ? 0xff : 0x00;
    const bool writesDepth = (flags & D3D11_CLEAR_DEPTH) != 0;
    const bool writesStencil = (flags & D3D11_CLEAR_STENCIL) != 0;
    for (int i = 0; i < 3; ++i) {
        // A part whose flag is absent gets zero in texel and ones in keep; the depth or stencil
        // argument passed with it must have no effect.
        step.texel[i] = writesDepth ? depthByte : 0;
        step.keep[i] = writesDepth ? 0 : 0xff;
    }
    step.texel[3] = writesStencil ? stencil : 0;
    step.keep[3] = writesStencil ? 0 : 0xff;
    return step;
}
// Only the seed is stored; run expands it to 64 rising bytes that wrap at 256. Seed 200 ends in
// 263 - 256 = 7.
Step update(int on, std::uint8_t seed) {
    Step step{Op::Update, on};
    step.texel = {seed, 0, 0, 0};
    return step;
}
// For colour sequences only: the depth path of run uploads the full surface whatever the box says.
// The box takes its rows from the start of the generated bytes at a pitch of 16, so with seed 7
// and kMiddle texel (1, 1) gets 7 to 10 and texel (1, 2) gets 23 to 26.
Step updateBox(int on, std::uint8_t seed, D3D11_BOX box) {
    Step step = update(on, seed);
    step.boxed = true;
    step.box = box;
    return step;
}
// The box is in the source's coordinates, x and y in the destination's. Depth sequences pass an
// empty box, since run ignores all three for them.
Step copyRegion(int on, D3D11_BOX box, UINT x, UINT y) {
    Step step{Op::CopyRegion, on};
    step.boxed = true;
    step.box = box;
    step.x = x;
    step.y = y;
    return step;
}
Step copyWhole(int on) { return Step{Op::CopyWhole, on}; }
Step editMapped(int on, Texel texel) { return Step{Op::EditMapped, on, texel}; }
Step draw(int on) { return Step{Op::Draw, on}; }
Step check(int on) { return Step{Op::Check, on}; }

struct Sequence {
    // Becomes the test's name through the generator at the end of the instantiation, so it has to
    // be unique and made of characters GoogleTest accepts there.
    const char* name;
    bool depth;  // D24S8 surfaces with depth-stencil views, else RGBA8 with render-target views
    std::vector<Step> steps;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of a raw byte
// dump of the structure.
void PrintTo(const Sequence& sequence, std::ostream* out) { *out << sequence.name; }

// The texel-by-texel model: what each call writes, byte for byte.
class Model {
public:
    void fill(int on, const Texel& texel, const Texel& keep) {
        for (std::size_t i = 0; i < kBytes; ++i) {
            // Merges bit by bit, with i % 4 choosing the channel. A stencil byte 0x5a under keep
            // 0xff stays 0x5a; under keep 0 with texel 0x33 it becomes 0x33.
            m_bytes[on][i] = static_cast<std::uint8_t>((m_bytes[on][i] & keep[i % 4]) | (texel[i % 4] & ~keep[i % 4]));
        }
    }
    // rows points at the box's first texel, not at the surface's origin. Right and bottom are
    // exclusive and nothing is clipped, so the box has to lie inside the surface. For kMiddle the
    // first row lands at byte (1 * 4 + 1) * 4 = 20 and is 8 bytes long.
    void write(int on, const D3D11_BOX& box, const std::uint8_t* rows, std::size_t rowPitch) {
        for (UINT y = box.top; y < box.bottom; ++y) {
            std::memcpy(&m_bytes[on][(y * kSide + box.left) * 4], rows + (y - box.top) * rowPitch, (box.right - box.left) * 4);
        }
    }
    void copy(int on, const D3D11_BOX& box, UINT x, UINT y) {
        const std::vector<std::uint8_t> from = m_bytes[1 - on];
        // The destination box is the source box's size moved to x, y: kMiddle copied to (2, 0)
        // fills {2, 0} to {4, 2}. The source pointer starts at the box's corner and advances by a
        // full surface row.
        write(on, D3D11_BOX{x, y, 0, x + box.right - box.left, y + box.bottom - box.top, 1}, &from[(box.top * kSide + box.left) * 4],
              kSide * 4);
    }
    void copyWhole(int on) { m_bytes[on] = m_bytes[1 - on]; }
    // Texel 0 is the one that EditMapped overwrites through the mapped pointer.
    void setTexel(int on, const Texel& texel) { std::memcpy(m_bytes[on].data(), texel.data(), 4); }
    const std::vector<std::uint8_t>& bytes(int on) const { return m_bytes[on]; }

private:
    // Starts at zero, so a sequence that touches only part of a new surface expects zeros in the
    // rest: a depth-only clear must read back with stencil 0.
    std::vector<std::uint8_t> m_bytes[2] = {std::vector<std::uint8_t>(kBytes), std::vector<std::uint8_t>(kBytes)};
};

// Just one of the two view arrays is filled, the one that matches m_depth.
class DeferredClears : public NullDeviceTest, public testing::WithParamInterface<Sequence> {
protected:
    // Returns void because GoogleTest's ASSERT macros can only be used in functions that do.
    void makeSurfaces(bool depth) {
        for (int on = 0; on < 2; ++on) {
            D3D11_TEXTURE2D_DESC desc = depth ? texture2D(kSide, kSide, DXGI_FORMAT_R24G8_TYPELESS, 1, 1, D3D11_BIND_DEPTH_STENCIL)
                                              : texture2D(kSide, kSide, DXGI_FORMAT_R8G8B8A8_UNORM, 1, 1,
                                                          D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE);
            ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, m_surfaces[on].put()), S_OK);
            if (depth) {
                D3D11_DEPTH_STENCIL_VIEW_DESC viewDesc{};
                // The texture is typeless, so the view cannot inherit a format and has to name
                // one. The colour texture is fully typed, which is why its view below gets by
                // without a description.
                viewDesc.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
                viewDesc.ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2D;
                ASSERT_EQ(m_device->CreateDepthStencilView(m_surfaces[on].get(), &viewDesc, m_depthViews[on].put()), S_OK);
            } else {
                ASSERT_EQ(m_device->CreateRenderTargetView(m_surfaces[on].get(), nullptr, m_colourViews[on].put()), S_OK);
            }
        }
        // run and its helpers branch on this, so it has to agree with the kind of views just
        // created.
        m_depth = depth;
    }

    // Depth-stencil surfaces take varied contents only whole: through a staging texture of the same shape.
    void writeWhole(int on, const std::uint8_t* bytes) {
        const D3D11_TEXTURE2D_DESC stagingDesc = D3D11Test::stagingTwin(m_surfaces[on].get(), D3D11_CPU_ACCESS_WRITE);
        // The staging texture is created with its contents, so no map is needed before the copy.
        const D3D11_SUBRESOURCE_DATA data{bytes, kSide * 4, 0};
        Ref<ID3D11Texture2D> staging;
        ASSERT_EQ(m_device->CreateTexture2D(&stagingDesc, &data, staging.put()), S_OK);
        // A full-resource copy replaces anything still pending on the surface, stencil included.
        m_context->CopyResource(m_surfaces[on].get(), staging.get());
    }

    // Each case issues the device call and makes the matching change in the model. A new operation
    // has to do both, or later checks compare against stale bytes.
    void run(const Step& step, Model& model) {
        ID3D11Texture2D* surface = m_surfaces[step.on].get();
        // With two surfaces, 1 - on names the partner; copies read from it and write to the step's
        // surface.
        ID3D11Texture2D* other = m_surfaces[1 - step.on].get();
        const D3D11_BOX whole{0, 0, 0, kSide, kSide, 1};
        switch (step.op) {
            case Op::ClearColour:
                m_context->ClearRenderTargetView(m_colourViews[step.on].get(), step.colour);
                // An empty keep mask: a colour clear leaves no old bits.
                model.fill(step.on, step.texel, Texel{});
                break;
            case Op::ClearDepth:
                m_context->ClearDepthStencilView(m_depthViews[step.on].get(), step.flags, step.depth, step.stencil);
                model.fill(step.on, step.texel, step.keep);
                break;
            case Op::Update: {
                std::vector<std::uint8_t> rows(kBytes);
                for (std::size_t i = 0; i < rows.size(); ++i) {
                    // Neighbouring bytes differ, so a shifted row, a swapped channel or a wrong
                    // pitch shows up in the comparison.
                    rows[i] = static_cast<std::uint8_t>(step.texel[0] + i);
                }
                if (m_depth) {
                    writeWhole(step.on, rows.data());
                } else {
                    m_context->UpdateSubresource(surface, 0, step.boxed ? &step.box : nullptr, rows.data(), kSide * 4, 0);
                }
                // The same buffer and pitch go to the device and to the model, so both read
                // identical bytes for the box.
                model.write(step.on, step.boxed ? step.box : whole, rows.data(), kSide * 4);
                break;
            }
            case Op::CopyRegion:
                if (m_depth) {
                    // Direct3D 11 lets depth-stencil resources be copied only as full
                    // subresources, hence the null box and the zero offset.
                    m_context->CopySubresourceRegion(surface, 0, 0, 0, 0, other, 0, nullptr);
                    model.copy(step.on, whole, 0, 0);
                } else {
                    m_context->CopySubresourceRegion(surface, 0, step.x, step.y, 0, other, 0, &step.box);
                    model.copy(step.on, step.box, step.x, step.y);
                }
                break;
            case Op::CopyWhole:
                // Source and destination were made from the same description, as CopyResource
                // requires.
                m_context->CopyResource(surface, other);
                model.copyWhole(step.on);
                break;
            case Op::EditMapped: {
                const D3D11_TEXTURE2D_DESC stagingDesc = D3D11Test::stagingTwin(surface, D3D11_CPU_ACCESS_READ | D3D11_CPU_ACCESS_WRITE);
                Ref<ID3D11Texture2D> staging;
                ASSERT_EQ(m_device->CreateTexture2D(&stagingDesc, nullptr, staging.put()), S_OK);
                // This copy reads the surface, so a clear that is still pending has to show up in
                // the staging texture as real texels.
                m_context->CopyResource(staging.get(), surface);
                D3D11_MAPPED_SUBRESOURCE mapped{};
                ASSERT_EQ(m_context->Map(staging.get(), 0, D3D11_MAP_READ_WRITE, 0, &mapped), S_OK);
                // Takes 64 consecutive bytes from the mapped pointer, which relies on a row pitch
                // of exactly 16.
                EXPECT_EQ(std::vector<std::uint8_t>(static_cast<std::uint8_t*>(mapped.pData), static_cast<std::uint8_t*>(mapped.pData) + kBytes),
                          model.bytes(step.on))
                    << "mapped";
                // Only the first texel changes. The other 60 bytes travel back as they were read,
                // so after the copy the surface holds mixed contents that no single clear colour
                // describes.
                std::memcpy(mapped.pData, step.texel.data(), 4);
                // The staging texture has to be unmapped before it can serve as a copy source.
                m_context->Unmap(staging.get(), 0);
                m_context->CopyResource(surface, staging.get());
                model.setTexel(step.on, step.texel);
                break;
            }
            case Op::Draw:
                if (m_depth) {
                    m_context->OMSetRenderTargets(0, nullptr, m_depthViews[step.on].get());
                } else {
                    ID3D11RenderTargetView* target = m_colourViews[step.on].get();
                    m_context->OMSetRenderTargets(1, &target, nullptr);
                }
                // The model stays untouched: binding the surface as an output may force a pending
                // clear to be carried out, but must not change its bytes.
                m_context->Draw(3, 0);
                // Unbinds the surface so that the steps after it do not act on a bound output.
                m_context->OMSetRenderTargets(0, nullptr, nullptr);
                break;
            case Op::Check:
                EXPECT_EQ(readBack(surface, 0), model.bytes(step.on));
                break;
        }
    }

    Ref<ID3D11Texture2D> m_surfaces[2];
    Ref<ID3D11RenderTargetView> m_colourViews[2];
    Ref<ID3D11DepthStencilView> m_depthViews[2];
    bool m_depth = false;
};

TEST_P(DeferredClears, ReadBackTheBytesOfEveryTexelWrittenInTurn) {
    const Sequence& sequence = GetParam();
    makeSurfaces(sequence.depth);
    Model model;
    for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
        // Adds the step's index to a failure message; the name of the sequence alone would not
        // tell which check failed.
        SCOPED_TRACE("step " + std::to_string(i));
        run(sequence.steps[i], model);
    }
    // Both surfaces at the end, whatever the sequence checked on the way.
    run(check(0), model);
    // The second surface matters after copies: a clear of the source following a copy must change
    // the source and leave the destination alone, and reading both shows each half.
    run(check(1), model);
}

const Texel kBlueBytes = {0x00, 0x00, 0xff, 0xff};
// 0.2 * 255 = 51 = 0x33 and 0.8 * 255 = 204 = 0xcc, both whole numbers, so the comparison can be
// exact.
const Texel kGreyBytes = {0x33, 0x33, 0x33, 0xcc};
// The 2 x 2 texels in the centre. It touches no edge, so a partial write has to preserve cleared
// texels on all four sides.
constexpr D3D11_BOX kMiddle{1, 1, 0, 3, 3, 1};
constexpr D3D11_BOX kTopRow{0, 0, 0, 4, 1, 1};

Step blue(int on) { return clearColour(on, 0, 0, 1, 1, kBlueBytes); }
Step grey(int on) { return clearColour(on, 0.2f, 0.2f, 0.2f, 0.8f, kGreyBytes); }

// Sequences ending in a clear leave it for the final reads of the test. PartsOverAWholeClear in
// numbers: the texel starts as ff ff ff 5a, the depth clear makes it 00 00 00 5a, the stencil
// clear 00 00 00 33, and the last depth clear ff ff ff 33. Every part has to be merged with what
// the earlier ones left.
INSTANTIATE_TEST_SUITE_P(
    Sequences, DeferredClears,
    testing::Values(
        Sequence{"ClearRead", false, {blue(0), check(0)}},
        Sequence{"ClearOverClear", false, {blue(0), grey(0), check(0), blue(0)}},
        Sequence{"ClearThenBox", false, {blue(0), updateBox(0, 7, kMiddle), check(0)}},
        Sequence{"BoxThenClear", false, {updateBox(0, 7, kMiddle), blue(0)}},
        Sequence{"ClearReadBoxReadClear", false, {blue(0), check(0), updateBox(0, 9, kTopRow), check(0), grey(0), updateBox(0, 1, kMiddle)}},
        Sequence{"WholeUpdateOverClear", false, {blue(0), update(0, 40), check(0), grey(0)}},
        Sequence{"ClearedCopyStaysAfterTheSourceIsClearedAgain", false, {blue(1), copyWhole(0), grey(1), check(0), updateBox(0, 3, kMiddle)}},
        Sequence{"CopyOfAClearThenOneOverIt", false, {blue(1), grey(0), copyWhole(0), blue(0), check(1), grey(1), copyWhole(0)}},
        Sequence{"RegionOfAClearOntoContents", false, {update(0, 90), grey(1), copyRegion(0, kMiddle, 0, 2)}},
        Sequence{"RegionOfContentsOntoAClear", false, {blue(0), update(1, 20), copyRegion(0, kTopRow, 0, 3), check(1)}},
        Sequence{"RegionOfAClearOntoAClear", false, {blue(0), grey(1), copyRegion(0, kMiddle, 2, 0), grey(1)}},
        Sequence{"DrawsLeaveTheClear", false, {blue(0), draw(0), check(0), draw(0), grey(0), draw(0)}},
        Sequence{"MappedEditOfAClear", false, {grey(0), editMapped(0, {1, 2, 3, 4}), check(0), blue(1), copyWhole(0), editMapped(0, {5, 6, 7, 8})}},
        Sequence{"DepthOnlyOnAFreshSurface", true, {clearDepth(0, D3D11_CLEAR_DEPTH, 1.0f, 0)}},
        Sequence{"StencilOnlyOnAFreshSurface", true, {clearDepth(0, D3D11_CLEAR_STENCIL, 0, 0x5a), check(0), draw(0)}},
        Sequence{"PartsOverAWholeClear", true,
                 {clearDepth(0, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0x5a), clearDepth(0, D3D11_CLEAR_DEPTH, 0, 0), check(0),
                  clearDepth(0, D3D11_CLEAR_STENCIL, 0, 0x33), draw(0), clearDepth(0, D3D11_CLEAR_DEPTH, 1.0f, 0)}},
        Sequence{"PartsOverContents", true,
                 {update(0, 11), clearDepth(0, D3D11_CLEAR_DEPTH, 1.0f, 0), check(0), clearDepth(0, D3D11_CLEAR_STENCIL, 0, 0x77)}},
        Sequence{"PartsOverACopiedClear", true,
                 {clearDepth(1, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0x12), copyWhole(0), clearDepth(0, D3D11_CLEAR_STENCIL, 0, 0x34),
                  clearDepth(1, D3D11_CLEAR_DEPTH, 0, 0)}},
        Sequence{"PartsOverACopiedContents", true,
                 {update(1, 200), copyRegion(0, {}, 0, 0), clearDepth(0, D3D11_CLEAR_DEPTH, 0, 0), clearDepth(1, D3D11_CLEAR_STENCIL, 0, 9)}},
        Sequence{"MappedEditOfADepthClear", true,
                 {clearDepth(0, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0x5a), editMapped(0, {1, 2, 3, 4}),
                  clearDepth(0, D3D11_CLEAR_STENCIL, 0, 0x66)}}),
    [](const testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });

using DeferredClearReaders = NullDeviceTest;

// The other ways a clear is read: mip generation from it, a resolve of it,
// a clear of part of a volume over a whole one.
TEST_F(DeferredClearReaders, MipsResolvesAndPartialClearsStartFromTheClearedTexels) {
    const float blue[4] = {0, 0, 1, 1};
    const float red[4] = {1, 0, 0, 1};
    {
        // Three levels: 4 x 4, 2 x 2 and 1 x 1.
        D3D11_TEXTURE2D_DESC desc = texture2D(4, 4, DXGI_FORMAT_R8G8B8A8_UNORM, 3, 1, D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE);
        desc.MiscFlags = D3D11_RESOURCE_MISC_GENERATE_MIPS;
        Ref<ID3D11Texture2D> texture;
        ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, texture.put()), S_OK);
        // Fills level 1 with a value that is neither zero nor blue, so the check below fails if
        // the generation skips that level.
        const std::vector<std::uint8_t> junk(2 * 2 * 4, 0x5c);
        m_context->UpdateSubresource(texture.get(), 1, nullptr, junk.data(), 8, 0);
        // The zeroed mip slice limits the view to level 0; the clear itself must not reach the
        // levels below.
        D3D11_RENDER_TARGET_VIEW_DESC topDesc{};
        topDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
        topDesc.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2D;
        Ref<ID3D11RenderTargetView> top;
        ASSERT_EQ(m_device->CreateRenderTargetView(texture.get(), &topDesc, top.put()), S_OK);
        m_context->ClearRenderTargetView(top.get(), blue);
        Ref<ID3D11ShaderResourceView> all;
        ASSERT_EQ(m_device->CreateShaderResourceView(texture.get(), nullptr, all.put()), S_OK);
        m_context->GenerateMips(all.get());
        EXPECT_EQ(readBack(texture.get(), 1), repeated({0x00, 0x00, 0xff, 0xff}, 4)) << "mip 1 from the cleared top";
        EXPECT_EQ(readBack(texture.get(), 2), repeated({0x00, 0x00, 0xff, 0xff}, 1));
        // Generating the chain reads level 0 and must leave its 16 texels as cleared.
        EXPECT_EQ(readBack(texture.get(), 0), repeated({0x00, 0x00, 0xff, 0xff}, 16));
    }
    {
        D3D11_TEXTURE2D_DESC desc = texture2D(4, 2, DXGI_FORMAT_R8G8B8A8_UNORM, 1, 1, D3D11_BIND_RENDER_TARGET);
        desc.SampleDesc.Count = 4;
        Ref<ID3D11Texture2D> multisampled;
        ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, multisampled.put()), S_OK);
        Ref<ID3D11RenderTargetView> target;
        ASSERT_EQ(m_device->CreateRenderTargetView(multisampled.get(), nullptr, target.put()), S_OK);
        D3D11_TEXTURE2D_DESC resolvedDesc = texture2D(4, 2, DXGI_FORMAT_R8G8B8A8_UNORM);
        Ref<ID3D11Texture2D> resolved;
        ASSERT_EQ(m_device->CreateTexture2D(&resolvedDesc, nullptr, resolved.put()), S_OK);
        m_context->ClearRenderTargetView(target.get(), red);
        m_context->ResolveSubresource(resolved.get(), 0, multisampled.get(), 0, DXGI_FORMAT_R8G8B8A8_UNORM);
        // Clears the source again after the resolve. The destination must have taken the red at
        // the time of the call, not a reference to whatever the source holds later.
        m_context->ClearRenderTargetView(target.get(), blue);
        const D3D11_BOX corner{0, 0, 0, 1, 1, 1};
        const std::uint8_t white[4] = {0xff, 0xff, 0xff, 0xff};
        // Overwrites one texel of the resolved image, so the other seven have to be kept as red
        // around it.
        m_context->UpdateSubresource(resolved.get(), 0, &corner, white, 4, 0);
        std::vector<std::uint8_t> expected = repeated({0xff, 0x00, 0x00, 0xff}, 8);
        std::memset(expected.data(), 0xff, 4);
        EXPECT_EQ(readBack(resolved.get(), 0), expected) << "the red resolved, not the later blue";
    }
    {
        // 2 x 1 x 4 texels of one byte: 2 bytes a slice, 8 in all.
        D3D11_TEXTURE3D_DESC desc{2, 1, 4, 1, DXGI_FORMAT_R8_UNORM, D3D11_USAGE_DEFAULT, D3D11_BIND_RENDER_TARGET, 0, 0};
        Ref<ID3D11Texture3D> volume;
        ASSERT_EQ(m_device->CreateTexture3D(&desc, nullptr, volume.put()), S_OK);
        Ref<ID3D11RenderTargetView> whole;
        ASSERT_EQ(m_device->CreateRenderTargetView(volume.get(), nullptr, whole.put()), S_OK);
        D3D11_RENDER_TARGET_VIEW_DESC middleDesc{};
        middleDesc.Format = DXGI_FORMAT_R8_UNORM;
        middleDesc.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE3D;
        // Mip 0, first slice 1, two slices: the view covers slices 1 and 2 of the four.
        middleDesc.Texture3D = {0, 1, 2};
        Ref<ID3D11RenderTargetView> middle;
        ASSERT_EQ(m_device->CreateRenderTargetView(volume.get(), &middleDesc, middle.put()), S_OK);
        const float grey[4] = {0.2f, 0, 0, 0};
        m_context->ClearRenderTargetView(whole.get(), grey);
        m_context->ClearRenderTargetView(middle.get(), red);
        // Slices 0 and 3 keep 0.2 * 255 = 0x33 from the clear of the volume, slices 1 and 2 hold
        // the later red's 0xff.
        EXPECT_EQ(readBack(volume.get(), 0), (std::vector<std::uint8_t>{0x33, 0x33, 0xff, 0xff, 0xff, 0xff, 0x33, 0x33}));
    }
}

}  // namespace
