// The window family as the field map holds it: the talk message window, the
// speech popups, the list and button menus, the character popups (their
// pool and draw layers) and the screen fade. Each is constructed in place
// with the field and destroyed with it.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/core/vector_math.h"
#include "framework/core/lerped_value.h"
#include "game/draw/popups/popup_pool.h"
#include "game/draw/screen_fade.h"
#include "game/draw/windows/button_menu.h"
#include "game/draw/windows/list_menu.h"
#include "game/draw/windows/popup_msg_window.h"
#include "game/draw/windows/text_window.h"
#include "game/draw/windows/window.h"

