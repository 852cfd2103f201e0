// How the field steps and draws its chains of UI scripts and makes its own.
// The widget library sits above the field, so it installs the step and the
// draw over one chain and the maker at start-up; until it does, the chains
// are left as they are and the field has no UI script of its own.
#pragma once

#include <cstdint>

class UIScript;

// Updates the chain's scripts from the first on, each with dt.
using UiScriptChainStep = void (*)(UIScript* first, float dt);
void setUiScriptChainStep(UiScriptChainStep step);
UiScriptChainStep getUiScriptChainStep();
// Draws the chain's scripts from the first on: their widgets' 3D pass
// (layer 1, into the widgets' own targets) or their 2D render (layer 0).
using UiScriptChainRender = void (*)(UIScript* first, bool pass3D);
void setUiScriptChainRender(UiScriptChainRender render);
UiScriptChainRender getUiScriptChainRender();
// The script's own link to the next of its chain, which the library
// installs with the step.
using UiScriptChainLink = UIScript** (*)(UIScript* script);
void setUiScriptChainLink(UiScriptChainLink link);
UiScriptChainLink getUiScriptChainLink();
// A UI script of the kind with the name, and its deletion.
using UiScriptMaker = UIScript* (*)(std::int32_t kind, const char* name);
using UiScriptReleaser = void (*)(UIScript* script);
void setUiScriptMaker(UiScriptMaker make, UiScriptReleaser release);
UiScriptMaker getUiScriptMaker();
UiScriptReleaser getUiScriptReleaser();
