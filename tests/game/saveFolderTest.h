#pragma once
// A fresh data folder per test (removed afterwards), the game's own assets, a world to run
// scene components in, and a quiet capture of the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "tests/common/TestFolder.h"

// text with the first occurrence of from replaced by to.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class saveFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = TestFolder(std::string("game-") +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        eng::Files::DrainWrites();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        eng::Files::SetDataFolder(folder);
        eng::Assets::SetRoot(KESTREL_SOURCE_DIR "/assets");
    }
    void TearDown() override {
        // A save still on its way would land in the next test's folder of the same name.
        eng::Files::DrainWrites();
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path SavePath() const { return folder / "myData.json"; }
    std::string ReadSave() const { return eng::Files::ReadAll(SavePath()).value_or("<missing>"); }
    // The file as someone else writes it, once the game's own writes have landed.
    void WriteSave(const std::string& text) const {
        eng::Files::DrainWrites();
        std::ofstream(SavePath(), std::ios::binary) << text;
    }
    void Frame() { world.Step(1.f / 60.f); }

    std::filesystem::path folder;
    eng::World world;
    eng::LogCapture log;
};
