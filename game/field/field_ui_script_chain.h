// How the field steps its chains of UI scripts and makes its own. The widget
// library sits above the field, so it installs the step over one chain and
// the maker at start-up; until it does, the chains are left as they are and
// the field has no UI script of its own.
#pragma once

#include <cstdint>

class UIScript;

// Updates the chain's scripts from the first on, each with dt.
using UiScriptChainStep = void (*)(UIScript* first, float dt);
void setUiScriptChainStep(UiScriptChainStep step);
UiScriptChainStep getUiScriptChainStep();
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
