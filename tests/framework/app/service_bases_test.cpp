/*
 * Checks that services run between initialize and terminate, that the save folder is cut to its
 * buffer, and that deleting the registered platform services clears the registration.
 */
#include "framework/app/service_bases.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ServiceBases, StartStopAndTheSaveFolder) {
    FSaveDataManager saves;
    EXPECT_EQ(saves.initialize(), 0);
    EXPECT_TRUE(saves.isRunning());
    saves.setFolder(std::string(300, 'f').c_str());
    // Of 300 characters 259 remain, leaving room for the terminating null in 260.
    EXPECT_EQ(std::string(saves.folder()).size(), 259u) << "cut to the folder buffer";
    saves.setFolder(nullptr);
    EXPECT_STREQ(saves.folder(), "");
    EXPECT_EQ(saves.terminate(), 0);
    EXPECT_FALSE(saves.isRunning());
}

TEST(ServiceBases, ThePlatformServicesInstanceLeavesWithIt) {
    auto* services = new FNet();
    setPlatformServices(services);
    EXPECT_EQ(services->initialize(), 0);
    EXPECT_EQ(getPlatformServices(), services);
    EXPECT_EQ(services->terminate(), 0);
    delete services;
    EXPECT_EQ(getPlatformServices(), nullptr);
}

}  // namespace
