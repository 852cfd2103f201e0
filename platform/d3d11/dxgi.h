// The DXGI interfaces the back end calls: factory, adapter, output and swap
// chain with its description, the result codes and the factory creation.
#pragma once

#include "platform/d3d11/dxgi_format.h"

// Declares the part of DXGI that the back end compiles against: result codes, flag values, the
// swap chain description and abstract interfaces with their identifiers. Control starts at
// CreateDXGIFactory1; the factory hands out adapters, adapters hand out outputs, and
// CreateSwapChain joins a device to a window as a filled description asks. Frames then go out
// through the swap chain's Present. Objects come back through out parameters, while the sign of
// the HRESULT tells success from failure.
constexpr HRESULT DXGI_STATUS_OCCLUDED = 0x087A0001;
// The cast is needed because 0x887A0001 is above the largest signed 32-bit value; the result is
// negative, which is what FAILED tests. DXGI_STATUS_OCCLUDED has its top bit clear, so SUCCEEDED
// accepts it and a caller must compare for it by name.
constexpr HRESULT DXGI_ERROR_INVALID_CALL = static_cast<HRESULT>(0x887A0001u);
constexpr HRESULT DXGI_ERROR_NOT_FOUND = static_cast<HRESULT>(0x887A0002u);
constexpr HRESULT DXGI_ERROR_MORE_DATA = static_cast<HRESULT>(0x887A0003u);
constexpr HRESULT DXGI_ERROR_UNSUPPORTED = static_cast<HRESULT>(0x887A0004u);
constexpr HRESULT DXGI_ERROR_DEVICE_REMOVED = static_cast<HRESULT>(0x887A0005u);
constexpr HRESULT DXGI_ERROR_DEVICE_HUNG = static_cast<HRESULT>(0x887A0006u);
constexpr HRESULT DXGI_ERROR_DEVICE_RESET = static_cast<HRESULT>(0x887A0007u);
constexpr HRESULT DXGI_ERROR_WAS_STILL_DRAWING = static_cast<HRESULT>(0x887A000Au);
constexpr HRESULT DXGI_ERROR_DRIVER_INTERNAL_ERROR = static_cast<HRESULT>(0x887A0020u);
constexpr HRESULT DXGI_ERROR_NOT_CURRENTLY_AVAILABLE = static_cast<HRESULT>(0x887A0022u);
constexpr HRESULT DXGI_ERROR_SDK_COMPONENT_MISSING = static_cast<HRESULT>(0x887A002Du);

using DXGI_USAGE = UINT;
// Usages are single bits, so several fit in one BufferUsage with a bitwise or: shader input with
// render target output is 0x10 | 0x20 = 0x30.
constexpr DXGI_USAGE DXGI_USAGE_SHADER_INPUT = 0x10;
constexpr DXGI_USAGE DXGI_USAGE_RENDER_TARGET_OUTPUT = 0x20;
constexpr DXGI_USAGE DXGI_USAGE_BACK_BUFFER = 0x40;
constexpr DXGI_USAGE DXGI_USAGE_SHARED = 0x80;
constexpr DXGI_USAGE DXGI_USAGE_READ_ONLY = 0x100;
constexpr DXGI_USAGE DXGI_USAGE_DISCARD_ON_PRESENT = 0x200;
constexpr DXGI_USAGE DXGI_USAGE_UNORDERED_ACCESS = 0x400;

// These are alternatives, not bits, and the values skip 2. The fixed int type keeps SwapEffect at
// the four bytes that the layout checks below count on.
enum DXGI_SWAP_EFFECT : int {
    DXGI_SWAP_EFFECT_DISCARD = 0,
    DXGI_SWAP_EFFECT_SEQUENTIAL = 1,
    DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL = 3,
    DXGI_SWAP_EFFECT_FLIP_DISCARD = 4,
};

enum DXGI_SWAP_CHAIN_FLAG : int {
    DXGI_SWAP_CHAIN_FLAG_NONPREROTATED = 1,
    DXGI_SWAP_CHAIN_FLAG_ALLOW_MODE_SWITCH = 2,
    DXGI_SWAP_CHAIN_FLAG_GDI_COMPATIBLE = 4,
};

constexpr UINT DXGI_MWA_NO_WINDOW_CHANGES = 1;
constexpr UINT DXGI_MWA_NO_ALT_ENTER = 2;
constexpr UINT DXGI_MWA_NO_PRINT_SCREEN = 4;

constexpr UINT DXGI_ENUM_MODES_INTERLACED = 1;
constexpr UINT DXGI_ENUM_MODES_SCALING = 2;

constexpr UINT DXGI_PRESENT_TEST = 0x1;
constexpr UINT DXGI_PRESENT_DO_NOT_SEQUENCE = 0x2;
constexpr UINT DXGI_PRESENT_RESTART = 0x4;

constexpr UINT DXGI_MAX_SWAP_CHAIN_BUFFERS = 16;

struct DXGI_SWAP_CHAIN_DESC {
    DXGI_MODE_DESC BufferDesc;
    DXGI_SAMPLE_DESC SampleDesc;
    DXGI_USAGE BufferUsage;
    UINT BufferCount;
    HWND OutputWindow;
    BOOL Windowed;
    DXGI_SWAP_EFFECT SwapEffect;
    UINT Flags;
};
// The 28-byte mode, the 8-byte sample description and two UINTs end at 44; the window handle needs
// an 8-byte boundary, so 4 bytes of padding put it at 48. Flags ends at 68, and tail padding
// rounds the size up to 72. These numbers hold only with 64-bit pointers.
static_assert(sizeof(DXGI_SWAP_CHAIN_DESC) == 72);
static_assert(offsetof(DXGI_SWAP_CHAIN_DESC, OutputWindow) == 48);
static_assert(offsetof(DXGI_SWAP_CHAIN_DESC, Flags) == 64);

class IDXGIObject : public IUnknown {
public:
    virtual HRESULT SetPrivateData(REFGUID name, UINT dataSize, const void* data) = 0;
    virtual HRESULT GetPrivateData(REFGUID name, UINT* dataSize, void* data) = 0;
    virtual HRESULT GetParent(REFIID riid, void** parent) = 0;

protected:
    // Protected and not virtual, here and in the interfaces below, so outside code cannot delete
    // through an interface pointer and has to give the object up with Release.
    ~IDXGIObject() = default;
};

class IDXGIDeviceSubObject : public IDXGIObject {
public:
    virtual HRESULT GetDevice(REFIID riid, void** device) = 0;

protected:
    ~IDXGIDeviceSubObject() = default;
};

class IDXGIOutput : public IDXGIObject {
public:
    // With modes null, *modeCount receives the number of modes; otherwise up
    // to *modeCount modes are copied (DXGI_ERROR_MORE_DATA when more exist).
    virtual HRESULT GetDisplayModeList(DXGI_FORMAT format, UINT flags, UINT* modeCount, DXGI_MODE_DESC* modes) = 0;

protected:
    ~IDXGIOutput() = default;
};

class IDXGIAdapter : public IDXGIObject {
public:
    virtual HRESULT EnumOutputs(UINT output, IDXGIOutput** outputObject) = 0;

protected:
    ~IDXGIAdapter() = default;
};

// Adds no methods; the separate type gives EnumAdapters1 its own result, which still passes
// wherever an IDXGIAdapter is expected.
class IDXGIAdapter1 : public IDXGIAdapter {
protected:
    ~IDXGIAdapter1() = default;
};

class IDXGISwapChain : public IDXGIDeviceSubObject {
public:
    virtual HRESULT Present(UINT syncInterval, UINT flags) = 0;
    virtual HRESULT GetBuffer(UINT buffer, REFIID riid, void** surface) = 0;
    virtual HRESULT SetFullscreenState(BOOL fullscreen, IDXGIOutput* target) = 0;
    virtual HRESULT GetFullscreenState(BOOL* fullscreen, IDXGIOutput** target) = 0;
    virtual HRESULT GetDesc(DXGI_SWAP_CHAIN_DESC* desc) = 0;
    virtual HRESULT ResizeBuffers(UINT bufferCount, UINT width, UINT height, DXGI_FORMAT newFormat, UINT swapChainFlags) = 0;

protected:
    ~IDXGISwapChain() = default;
};

class IDXGIFactory : public IDXGIObject {
public:
    virtual HRESULT EnumAdapters(UINT adapter, IDXGIAdapter** adapterObject) = 0;
    virtual HRESULT MakeWindowAssociation(HWND window, UINT flags) = 0;
    // Taking the device as IUnknown keeps Direct3D device types out of this signature.
    virtual HRESULT CreateSwapChain(IUnknown* device, DXGI_SWAP_CHAIN_DESC* desc, IDXGISwapChain** swapChain) = 0;

protected:
    ~IDXGIFactory() = default;
};

class IDXGIFactory1 : public IDXGIFactory {
public:
    virtual HRESULT EnumAdapters1(UINT adapter, IDXGIAdapter1** adapterObject) = 0;

protected:
    ~IDXGIFactory1() = default;
};

inline constexpr IID IID_IDXGIObject = {0xaec22fb8, 0x76f3, 0x4639, {0x9b, 0xe0, 0x28, 0xeb, 0x43, 0xa6, 0x7a, 0x2e}};
inline constexpr IID IID_IDXGIFactory = {0x7b7166ec, 0x21c7, 0x44ae, {0xb2, 0x1a, 0xc9, 0xae, 0x32, 0x1a, 0xe3, 0x69}};
inline constexpr IID IID_IDXGIFactory1 = {0x770aae78, 0xf26f, 0x4dba, {0xa8, 0x29, 0x25, 0x3c, 0x83, 0xd1, 0xb3, 0x87}};
inline constexpr IID IID_IDXGIAdapter = {0x2411e7e1, 0x12ac, 0x4ccf, {0xbd, 0x14, 0x97, 0x98, 0xe8, 0x53, 0x4d, 0xc0}};
inline constexpr IID IID_IDXGIAdapter1 = {0x29038f61, 0x3839, 0x4626, {0x91, 0xfd, 0x08, 0x68, 0x79, 0x01, 0x1a, 0x05}};
inline constexpr IID IID_IDXGIOutput = {0xae02eedb, 0xc735, 0x4690, {0x8d, 0x52, 0x5a, 0x8d, 0xc2, 0x02, 0x13, 0xaa}};
inline constexpr IID IID_IDXGISwapChain = {0x310d36a0, 0xd2e7, 0x4c0a, {0xaa, 0x04, 0x6a, 0x9d, 0x23, 0xb8, 0x88, 0x6a}};

// Creates a factory answering IID_IDXGIFactory or IID_IDXGIFactory1.
HRESULT CreateDXGIFactory1(REFIID riid, void** factory);
