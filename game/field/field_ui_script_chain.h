// How the field steps its chains of UI scripts. The widget library sits
// above the field, so it installs the step over one chain at start-up; until
// it does, the chains are left as they are.
#pragma once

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
