// The game program's application until the game framework's takes its
// place: it reads its devices and steps the world every frame.
#pragma once

#include "engine/framework/application.h"

namespace Korvane {

class KorvaneApplication : public Zizuz::PFramework::PApplication {
public:
    KorvaneApplication();
    Zizuz::PResult initializeClasses() override;
    Zizuz::PResult initScene() override;
    Zizuz::PResult update() override;
    Zizuz::PResult exitApplication() override;
};

}  // namespace Korvane
