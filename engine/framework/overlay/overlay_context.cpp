// The overlay context and its window-system hooks.
#include "engine/framework/overlay/overlay_context.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>

#include "platform/window/window.h"

namespace Zizuz {
namespace PFramework {
namespace PImGuiInternal {

namespace {

// The clipboard's text as the library last asked for it; longer texts are cut.
constexpr std::uint32_t kClipboardCapacity = 16384;
// The text is handed out by pointer, so the buffer is static and holds it until the next read
// overwrites it.
char s_clipboard[kClipboardCapacity];

const char* getClipboard(void*) {
    if (!Platform::getClipboardText(s_clipboard, kClipboardCapacity)) {
        // A failed read yields an empty string, not the text left by an earlier call.
        s_clipboard[0] = '\0';
    }
    return s_clipboard;
}

void setClipboard(void*, const char* text) { Platform::setClipboardText(text); }

void setInputMethodPosition(int x, int y) { Platform::setTextInputPosition(x, y); }

class OverlayContext {
public:
    // The library makes a new context current when there is none, so the GetIO call below reaches
    // this one.
    OverlayContext() : m_context(ImGui::CreateContext()) {
        ImGuiIO& io = ImGui::GetIO();
        io.GetClipboardTextFn = &getClipboard;
        io.SetClipboardTextFn = &setClipboard;
        io.ImeSetInputScreenPosFn = &setInputMethodPosition;
    }
    ~OverlayContext() { ImGui::DestroyContext(m_context); }
    OverlayContext(const OverlayContext&) = delete;
    OverlayContext& operator=(const OverlayContext&) = delete;

    ImGuiContext* m_context;
};

OverlayContext s_overlay;

}  // namespace

ImGuiContext* getOverlayContext() { return s_overlay.m_context; }

// The null test must come first, because GetIO needs a current context.
bool overlayWantsMouse() { return ImGui::GetCurrentContext() != nullptr && ImGui::GetIO().WantCaptureMouse; }

bool overlayWantsTextInput() { return ImGui::GetCurrentContext() != nullptr && ImGui::GetIO().WantTextInput; }

bool isOverlayFrameOpen() {
    const ImGuiContext* context = ImGui::GetCurrentContext();
    // The library sets this flag in NewFrame and clears it in EndFrame, so it is false between
    // frames.
    return context != nullptr && context->WithinFrameScope;
}

}  // namespace PImGuiInternal
}  // namespace PFramework
}  // namespace Zizuz
