// The application the screens' picture tests draw through: made over the
// package fixture's asset loader (the application's and its texture
// manager's) with the window font loaded, and given back in the order the
// tests' teardowns need: the loader forgotten, the font and the tables gone.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "game/app/kx3_app.h"
#include "tests/game/draw/font_test_files.h"
#include "tests/game/draw/window_font.h"

namespace DrawTest {

// A fatal failure of the font's load is the caller's to test.
inline void makeAppOnLoader(std::unique_ptr<KX3App>& app, FAssetLoader* loader, const FontTest::Files& files,
                            std::int32_t runCount = 64) {
    app = std::make_unique<KX3App>();
    app->m_assetLoader = loader;
    app->getTextureMgr().setAssetLoader(loader);
    loadWindowFont(app->getFontMgr(), files, {}, runCount);
}

inline void releaseAppFonts(KX3App& app) {
    app.m_assetLoader = nullptr;
    app.getFontMgr().terminate(true);
    app.getTables().destroy();
}

}  // namespace DrawTest
