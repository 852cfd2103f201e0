// The tables of the input semantics, their static values and their listing,
// and the semantics' reflection types.
#include "engine/scene/input_semantic.h"

#include <array>
#include <cstddef>
#include <utility>

namespace Zizuz {
namespace PInputs {
namespace {

// Constant tables pair names with channel numbers, and from each table one static array of
// semantic objects is built on first use. Those arrays are then entered into the lists of their
// semantic classes, which happens during static initialization or at an earlier explicit request.
// A value is identified by its address and its position in the array, so table order carries
// meaning: the type lookups convert between position and PInputType, and the getEmpty methods take
// the first entry.
struct PSemanticName {
    const char* m_name;
    std::uint32_t m_channel;
};

// Axes use channels 1 to 10, just below the first button channel, 11. This table has no Empty
// entry, so it cannot be passed to joinWithoutEmpty, which drops the first row of its second and
// third tables.
constexpr std::array<PSemanticName, 10> kAxisNames{{
    {"XAxis_0", 1}, {"YAxis_0", 2}, {"ZAxis_0", 3}, {"XAxis_1", 4}, {"YAxis_1", 5},
    {"ZAxis_1", 6}, {"XAxis_2", 7}, {"YAxis_2", 8}, {"ZAxis_2", 9}, {"Gyro", 10},
}};

// A numbered name and the pad families' aliases share each channel.
constexpr std::array<PSemanticName, 44> kJoypadButtonNames{{
    {"Empty", 0},
    {"Button_0", 11},  {"Button_Square", 11},   {"Button_X", 11},
    {"Button_1", 12},  {"Button_Cross", 12},    {"Button_A", 12},
    {"Button_2", 13},  {"Button_Circle", 13},   {"Button_B", 13},
    {"Button_3", 14},  {"Button_Triangle", 14}, {"Button_Y", 14},
    {"Button_4", 15},  {"Button_L1", 15},       {"Button_LB", 15},
    {"Button_5", 16},  {"Button_R1", 16},       {"Button_RB", 16},
    {"Button_6", 17},  {"Button_L2", 17},       {"Button_LT", 17},
    {"Button_7", 18},  {"Button_R2", 18},       {"Button_RT", 18},
    {"Button_8", 19},  {"Button_Select", 19},   {"Button_Back", 19},
    {"Button_9", 20},  {"Button_Start", 20},
    {"Button_10", 21}, {"Button_L3", 21},       {"Button_LS", 21},
    {"Button_11", 22}, {"Button_R3", 22},       {"Button_RS", 22},
    {"Button_12", 23}, {"Button_Up", 23},
    {"Button_13", 24}, {"Button_Right", 24},
    {"Button_14", 25}, {"Button_Down", 25},
    {"Button_15", 26}, {"Button_Left", 26},
}};

// Channels 11 to 13 are also pad button channels, so a channel number identifies a button only
// together with the kind of device.
constexpr std::array<PSemanticName, 4> kMouseButtonNames{{
    {"Empty", 0}, {"Button_LeftMB", 11}, {"Button_MiddleMB", 12}, {"Button_RightMB", 13},
}};

// The shared buttons keep their pad channels, while 28 and 29 lie above the last named pad button,
// 26, and below the first key, 30. This table is not joined into kChannelNames, so its two Motion
// names have no channel value.
constexpr std::array<PSemanticName, 9> kMotionControllerButtonNames{{
    {"Empty", 0},           {"Button_Square", 11}, {"Button_Cross", 12},
    {"Button_Circle", 13},  {"Button_Triangle", 14}, {"Button_Select", 19},
    {"Button_Start", 20},   {"Button_MotionMain", 28}, {"Button_MotionTrigger", 29},
}};

// The keys in channel order from 30 on.
constexpr std::array<const char*, 96> kKeyNamesInChannelOrder{{
    "Key_A", "Key_B", "Key_C", "Key_D", "Key_E", "Key_F", "Key_G", "Key_H", "Key_I", "Key_J", "Key_K", "Key_L",
    "Key_M", "Key_N", "Key_O", "Key_P", "Key_Q", "Key_R", "Key_S", "Key_T", "Key_U", "Key_V", "Key_W", "Key_X",
    "Key_Y", "Key_Z",
    "Key_1", "Key_2", "Key_3", "Key_4", "Key_5", "Key_6", "Key_7", "Key_8", "Key_9", "Key_0",
    "Key_Escape",
    "Key_F1", "Key_F2", "Key_F3", "Key_F4", "Key_F5", "Key_F6", "Key_F7", "Key_F8", "Key_F9", "Key_F10", "Key_F11",
    "Key_F12",
    "Key_Enter", "Key_Backspace", "Key_Tab", "Key_Space", "Key_Minus", "Key_Equals", "Key_LeftBracket",
    "Key_RightBracket", "Key_Backslash", "Key_Semicolon", "Key_Apostrophe", "Key_Comma", "Key_Period", "Key_Slash",
    "Key_Left", "Key_Right", "Key_Up", "Key_Down", "Key_Home", "Key_End", "Key_PageUp", "Key_PageDown",
    "Key_Insert", "Key_Delete",
    "Key_Numpad_1", "Key_Numpad_2", "Key_Numpad_3", "Key_Numpad_4", "Key_Numpad_5", "Key_Numpad_6",
    "Key_Numpad_7", "Key_Numpad_8", "Key_Numpad_9", "Key_Numpad_0",
    "Key_Numpad_Slash", "Key_Numpad_Asterisk", "Key_Numpad_Minus", "Key_Numpad_Plus", "Key_Numpad_Enter",
    "Key_Numpad_Period",
    "Key_Left_Control", "Key_Left_Shift", "Key_Left_Alt", "Key_Right_Control", "Key_Right_Shift", "Key_Right_Alt",
    "Key_AccentGrave",
}};
// Ties the table's size to the channel range: 96 keys from 30 end at 125. It does not check the
// order, and a name inserted in the middle would shift the channel of every key after it.
static_assert(kKeyNamesInChannelOrder.size() == kLastKeyChannel - kFirstKeyChannel + 1);

constexpr std::array<PSemanticName, 97> makeKeyNames() {
    std::array<PSemanticName, 97> names{};
    names[0] = {"Empty", kChannelEmpty};
    for (std::uint32_t index = 0; index < kKeyNamesInChannelOrder.size(); ++index) {
        // Empty takes slot 0, so each key sits one slot after its index: Key_A, index 0, goes to
        // slot 1 with channel 30, and Key_1, index 26, to slot 27 with channel 56.
        names[index + 1] = {kKeyNamesInChannelOrder[index], kFirstKeyChannel + index};
    }
    return names;
}
constexpr std::array<PSemanticName, 97> kKeyNames = makeKeyNames();

// Empty, then every name but Empty of the pad buttons, the mouse buttons and the keys.
template <std::size_t A, std::size_t B, std::size_t C>
constexpr std::array<PSemanticName, A + B + C - 2> joinWithoutEmpty(const std::array<PSemanticName, A>& a,
                                                                    const std::array<PSemanticName, B>& b,
                                                                    const std::array<PSemanticName, C>& c) {
    // Three Empty rows become one, hence the 2 taken off the size: 44 + 4 + 97 - 2 = 143. Pad
    // buttons fill slots 0 to 43, mouse buttons 44 to 46 and keys 47 to 142.
    std::array<PSemanticName, A + B + C - 2> names{};
    std::size_t at = 0;
    names[at++] = a[0];
    // Starting at 1 relies on Empty being the first row of every joined table; the same holds for
    // the two loops below.
    for (std::size_t index = 1; index < A; ++index) {
        names[at++] = a[index];
    }
    for (std::size_t index = 1; index < B; ++index) {
        names[at++] = b[index];
    }
    for (std::size_t index = 1; index < C; ++index) {
        names[at++] = c[index];
    }
    return names;
}
constexpr auto kChannelNames = joinWithoutEmpty(kJoypadButtonNames, kMouseButtonNames, kKeyNames);
static_assert(kChannelNames.size() == 143);

// The position of a name is its PInputType value, because get and typeOf convert between the two
// without a search. A reordering here has to go with the same reordering of the enumeration.
constexpr std::array<const char*, static_cast<std::size_t>(PInputType::Count)> kTypeNames{{
    "JoypadAxis", "JoypadButton", "Key", "MotionAngularVelocityX", "MotionAngularVelocityY",
    "MotionAngularVelocityZ", "MotionControllerButton", "MotionLinearAccelerationX", "MotionLinearAccelerationY",
    "MotionLinearAccelerationZ", "MotionQuatW", "MotionQuatX", "MotionQuatY", "MotionQuatZ", "MouseButton",
    "MouseDeltaWheel", "MouseDeltaX", "MouseDeltaY", "TouchDragX", "TouchDragY", "TouchPinch", "TouchRotate",
    "TouchTwoFingerDragX", "TouchTwoFingerDragY", "CameraTrackerX", "CameraTrackerY", "CameraTrackerZ",
}};

// The values are built in place from their table; none is ever copied.
template <class T, std::size_t N, std::size_t... I>
std::array<T, N> makeValues(const std::array<PSemanticName, N>& table, std::index_sequence<I...>) {
    // The index pack expands to one constructor call per row, so value i always comes from row i.
    return {{T(table[I].m_name, table[I].m_channel)...}};
}
// Chosen for tables of plain names, whose values are constructed without a channel.
template <class T, std::size_t N, std::size_t... I>
std::array<T, N> makeValues(const std::array<const char*, N>& names, std::index_sequence<I...>) {
    return {{T(names[I])...}};
}

// The static array exists once per combination of T, N and Table, and the table argument is read
// only by the call that builds it. Two tables that agree in all three would therefore share the
// first one's values; here a different T keeps them apart. Building on first use also lets static
// initializers elsewhere ask for values before this file's own have run.
template <class T, std::size_t N, class Table>
std::array<T, N>& valuesOf(const Table& table) {
    static std::array<T, N> values = makeValues<T>(table, std::make_index_sequence<N>{});
    return values;
}

auto& typeValues() {
    return valuesOf<PInputTypeSemantic, kTypeNames.size()>(kTypeNames);
}
auto& axisValues() {
    return valuesOf<PInputAxisSemantic, kAxisNames.size()>(kAxisNames);
}
auto& joypadButtonValues() {
    return valuesOf<PInputJoypadButtonSemantic, kJoypadButtonNames.size()>(kJoypadButtonNames);
}
auto& keyValues() {
    return valuesOf<PInputKeySemantic, kKeyNames.size()>(kKeyNames);
}
auto& mouseButtonValues() {
    return valuesOf<PInputMouseButtonSemantic, kMouseButtonNames.size()>(kMouseButtonNames);
}
auto& motionControllerButtonValues() {
    return valuesOf<PInputMotionControllerButtonSemantic, kMotionControllerButtonNames.size()>(
        kMotionControllerButtonNames);
}
auto& channelValues() {
    return valuesOf<PInputChannelSemantic, kChannelNames.size()>(kChannelNames);
}

// Each value goes to the head of its list, so offering the table from its
// end leaves the list in table order.
template <class T, std::size_t N>
void listValues(std::array<T, N>& values) {
    // The test comes before the decrement, so the body sees N - 1 down to 0 and the unsigned index
    // never wraps inside it.
    for (std::size_t index = N; index-- > 0;) {
        PNamedSemantic<T>::registerValue(&values[index]);
    }
}

// Before the program's main code, as the lists are read-only afterwards.
const bool g_listedAtStart = (ensureInputSemanticsListed(), true);

}  // namespace

void ensureInputSemanticsListed() {
    // The initializer of a local static runs once, so later calls register nothing again. A second
    // registration would offer values that are already in their lists.
    static const bool listed = [] {
        listValues(typeValues());
        listValues(axisValues());
        listValues(joypadButtonValues());
        listValues(keyValues());
        listValues(mouseButtonValues());
        listValues(motionControllerButtonValues());
        listValues(channelValues());
        return true;
    }();
    (void)listed;
    (void)g_listedAtStart;
}

PInputTypeSemantic* PInputTypeSemantic::get(PInputType type) {
    auto& values = typeValues();
    auto index = static_cast<std::size_t>(type);
    // PInputType::Count and anything above it fall outside the array and give null.
    return index < values.size() ? &values[index] : nullptr;
}

PInputType PInputTypeSemantic::typeOf(const PInputTypeSemantic* value) {
    auto& values = typeValues();
    // The value may point outside the array, where subtracting or ordering raw pointers is not
    // defined, so the position is worked out on integers. The test against the first address also
    // keeps the unsigned subtraction from wrapping.
    auto address = reinterpret_cast<std::uintptr_t>(value);
    auto first = reinterpret_cast<std::uintptr_t>(values.data());
    if (value == nullptr || address < first) {
        return PInputType::Count;
    }
    std::uintptr_t index = (address - first) / sizeof(PInputTypeSemantic);
    // The division rounds down, so an address inside an element would pass the range test;
    // comparing with the element's own address rejects it. A value two elements from the start
    // gives index 2, the Key type.
    if (index >= values.size() || &values[index] != value) {
        return PInputType::Count;
    }
    return static_cast<PInputType>(index);
}

// Row 0 of the table is Empty, and the other getEmpty methods depend on the same placement in
// theirs.
PInputJoypadButtonSemantic* PInputJoypadButtonSemantic::getEmpty() {
    return &joypadButtonValues()[0];
}
PInputKeySemantic* PInputKeySemantic::getEmpty() {
    return &keyValues()[0];
}
PInputMouseButtonSemantic* PInputMouseButtonSemantic::getEmpty() {
    return &mouseButtonValues()[0];
}
PInputMotionControllerButtonSemantic* PInputMotionControllerButtonSemantic::getEmpty() {
    return &motionControllerButtonValues()[0];
}

// Each type is named after its class and built on first use.
#define ZIZUZ_INPUT_SEMANTIC_DESCRIPTOR(Type)                                         \
    PNamedSemanticDescriptor* Type::getNamedSemanticDescriptor() {                    \
        static PNamedSemanticDescriptorForType<Type> descriptor(#Type);               \
        return &descriptor;                                                           \
    }
// Each use defines one function with its own static descriptor, so repeated calls return the same
// address. A new semantic class needs a line here and, to enter the type tree, one in
// registerInputClasses.
ZIZUZ_INPUT_SEMANTIC_DESCRIPTOR(PInputTypeSemantic)
ZIZUZ_INPUT_SEMANTIC_DESCRIPTOR(PInputAxisSemantic)
ZIZUZ_INPUT_SEMANTIC_DESCRIPTOR(PInputJoypadButtonSemantic)
ZIZUZ_INPUT_SEMANTIC_DESCRIPTOR(PInputKeySemantic)
ZIZUZ_INPUT_SEMANTIC_DESCRIPTOR(PInputMouseButtonSemantic)
ZIZUZ_INPUT_SEMANTIC_DESCRIPTOR(PInputMotionControllerButtonSemantic)
ZIZUZ_INPUT_SEMANTIC_DESCRIPTOR(PInputChannelSemantic)
#undef ZIZUZ_INPUT_SEMANTIC_DESCRIPTOR

}  // namespace PInputs
}  // namespace Zizuz
