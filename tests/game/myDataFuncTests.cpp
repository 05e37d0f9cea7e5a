// The save file handler at scene start: creating, reading, deleting, writing, and starting
// cleanly from a file that cannot be used, without losing it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "devtools/headlessRace.h"
#include "engine/core/GameObject.h"
#include "game/myDataFunc.h"
#include "game/playerManager.h"
#include "saveFolderTest.h"
#include "scenes/sceneCatalog.h"

using kestrel::myData;
using kestrel::myDataFunc;

namespace {

// Starts the save file handler with the save in different states: missing, good, damaged,
// unreadable, not a regular file, or in a folder that cannot be written. A test prepares the file,
// makes the handler, then steps a frame, which runs the handler's start; after that it compares
// the record in memory, the file on disk, the numbered copy set aside and the log. The profile
// texts here have the exact form the game writes, since many checks compare whole files.
const std::string kDefault = kestrel::sceneCatalog::kNewPlayerProfile;
const std::string kSaved =
    R"({"mainLevel":7,"money":30,"allMoney":900,"privacy":false,"characterModelLevel":1,)"
    R"("bikeUpgradeLevel":4,"bikeSkinLevel":2,"surfUpgradeLevel":1,"surfSkinLevel":0,)"
    R"("gliderUpgradeLevel":0,"gliderSkinLevel":0,"bikeSkinAvailable":[0,2],)"
    R"("surfSkinAvailable":[0],"gliderSkinAvailable":[0]})";

class myDataFuncTest : public saveFolderTest {
  protected:
    // A scene's file handler; its start runs on the next frame.
    myDataFunc* MakeHandler(bool deleteFileOnStart = false) {
        auto* handler = eng::GameObject::Create("Data")->AddComponent<myDataFunc>();
        // Filled after AddComponent, which is in time only because the start waits for the next
        // frame; callers add to the start-up list in the same gap.
        handler->defaultData = kDefault;
        handler->deleteFileOnStart = deleteFileOnStart;
        return handler;
    }
    myData DefaultProfile() const { return *myData::FromJson(kDefault, myData{}, "default"); }
    // Starts a handler and checks that it went on from the new player's profile, start-up
    // list and all.
    myDataFunc* ExpectCleanStart() {
        auto* handler = MakeHandler();
        // Cleared first because one test calls this several times, and a start-up list that ran
        // earlier must not count for the next start.
        ranStartUp = false;
        handler->StartIntitialization.push_back([this] { ranStartUp = true; });
        Frame();
        EXPECT_TRUE(ranStartUp);
        EXPECT_EQ(handler->readMyData, DefaultProfile());
        return handler;
    }
    bool ranStartUp = false;
    // A level scene started on the saved profile: its handler and its filled profile.
    kestrel::playerManager* StartLevelScene() {
        // The order matters: the save must lie on disk before the frame that starts the handler,
        // and SetValues fills the profile from what that start has read.
        WriteSave(kSaved);
        MakeHandler();
        auto* profile = eng::GameObject::Create("Player")->AddComponent<kestrel::playerManager>();
        Frame();
        profile->SetValues();
        return profile;
    }
};

TEST_F(myDataFuncTest, MissingFileIsCreatedFromDefaultDataBeforeTheStartUpList) {
    auto* handler = MakeHandler();
    std::string seenOnDisk;
    // The file is read inside the start-up list itself, which shows that it was already written
    // when the list ran; a check after the frame could not tell.
    handler->StartIntitialization.push_back([&] { seenOnDisk = ReadSave(); });
    Frame();
    EXPECT_EQ(myDataFunc::Instance, handler);
    EXPECT_EQ(handler->filePath, SavePath());
    EXPECT_EQ(seenOnDisk, kDefault);
    EXPECT_EQ(handler->readMyData, DefaultProfile());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(myDataFuncTest, ExistingFileIsReadAndLeftAsItWas) {
    WriteSave(kSaved);
    auto* handler = MakeHandler();
    Frame();
    EXPECT_EQ(handler->dataFromJson, kSaved);
    EXPECT_EQ(handler->readMyData.mainLevel, 7);
    EXPECT_EQ(handler->readMyData.bikeSkinAvailable, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(ReadSave(), kSaved);
}

TEST_F(myDataFuncTest, DeleteFileOnStartBeginsEveryStartFromDefaultData) {
    for (int start = 0; start < 2; ++start) {
        // The save is put back each round, as the first start has replaced it with the defaults.
        // The handler is destroyed and a frame stepped so that the old one is gone before the next
        // is made.
        WriteSave(kSaved);
        auto* handler = MakeHandler(/*deleteFileOnStart=*/true);
        Frame();
        EXPECT_EQ(handler->readMyData, DefaultProfile());
        EXPECT_EQ(ReadSave(), kDefault);
        eng::Destroy(&handler->gameObject());
        Frame();
    }
}

TEST_F(myDataFuncTest, WritePrivacyToJsonWritesTheStartUpRecordOnly) {
    auto* profile = StartLevelScene();
    profile->money = 5000;  // a later change is not part of this write
    myDataFunc::Instance->WritePrivacyToJson(true);
    const std::string expected = Replaced(kSaved, "\"privacy\":false", "\"privacy\":true");
    EXPECT_EQ(ReadSave(), expected);
    EXPECT_EQ(myDataFunc::Instance->dataToJson, expected);
}

TEST_F(myDataFuncTest, WriteToJsonSavesThePlayerManagerProfile) {
    auto* profile = StartLevelScene();
    // These changes are made in the level's profile and not in the handler's start-up record, so
    // the write has to take its values from the profile.
    profile->mainLevel = 8;
    profile->surfSkinAvailable = {0, 3};
    myDataFunc::Instance->WriteToJson();
    const std::string expected =
        Replaced(Replaced(kSaved, "\"mainLevel\":7", "\"mainLevel\":8"),
                 "\"surfSkinAvailable\":[0]", "\"surfSkinAvailable\":[0,3]");
    EXPECT_EQ(ReadSave(), expected);
    EXPECT_FALSE(std::filesystem::exists(folder / "myData.json.tmp"));
}

TEST_F(myDataFuncTest, DamagedValuesAreRepairedAtLoadAndTheOriginalIsKeptAside) {
    const std::string damaged = Replaced(Replaced(kSaved, "\"money\":30", "\"money\":-30"),
                                         "\"bikeSkinLevel\":2", "\"bikeSkinLevel\":40");
    WriteSave(damaged);
    auto* handler = MakeHandler();
    Frame();
    // Each field is mended by itself: -30 becomes 0 and skin 40 falls back to 0, while allMoney
    // keeps its 900.
    EXPECT_EQ(handler->readMyData.money, 0);
    EXPECT_EQ(handler->readMyData.bikeSkinLevel, 0);
    EXPECT_EQ(handler->readMyData.allMoney, 900);
    EXPECT_TRUE(log.Contains("money is negative"));
    EXPECT_TRUE(log.Contains("bikeSkinLevel 40 is past its table"));
    EXPECT_EQ(eng::Files::ReadAll(folder / "myData.json.bad-1"), damaged);
    EXPECT_EQ(ReadSave(), handler->readMyData.ToJson());
}

struct DamagedSave {
    const char* name;
    std::string text;   // readable, but not as the game writes it
    int32_t mainLevel;  // as read
    int32_t money;
};
void PrintTo(const DamagedSave& d, std::ostream* os) { *os << d.name; }

class damagedSave : public myDataFuncTest, public ::testing::WithParamInterface<DamagedSave> {};

TEST_P(damagedSave, GoesOnFromWhatCouldBeReadAndKeepsTheOriginalAside) {
    WriteSave(GetParam().text);
    auto* handler = MakeHandler();
    Frame();
    EXPECT_EQ(handler->readMyData.mainLevel, GetParam().mainLevel);
    EXPECT_EQ(handler->readMyData.money, GetParam().money);
    EXPECT_EQ(handler->readMyData.allMoney, 900);
    EXPECT_EQ(eng::Files::ReadAll(folder / "myData.json.bad-1"), GetParam().text);
    EXPECT_TRUE(log.Contains("kept it as myData.json.bad-1"));
    EXPECT_EQ(ReadSave(), handler->readMyData.ToJson());

    // The next scene reads the mended file as it is: no second copy.
    const myData mended = handler->readMyData;
    eng::Destroy(&handler->gameObject());
    Frame();
    auto* next = MakeHandler();
    Frame();
    EXPECT_EQ(next->readMyData, mended);
    EXPECT_FALSE(std::filesystem::exists(folder / "myData.json.bad-2"));
}

// A value that cannot be taken falls back to 0 by itself: the text "120" is not turned into a
// number, and a mistyped key loses the level but not the money. In the float, exponent, unknown
// key and spaced rows nothing is lost, yet the file is still set aside, because its text is not
// what the game would write.
INSTANTIATE_TEST_SUITE_P(
    Files, damagedSave,
    ::testing::Values(
        DamagedSave{"wholeFloat", Replaced(kSaved, "\"mainLevel\":7", "\"mainLevel\":7.0"), 7, 30},
        DamagedSave{"exponent", Replaced(kSaved, "\"mainLevel\":7", "\"mainLevel\":7e0"), 7, 30},
        DamagedSave{"numberAsText", Replaced(kSaved, "\"money\":30", "\"money\":\"120\""), 7, 0},
        DamagedSave{"keyTypo", Replaced(kSaved, "\"mainLevel\":7", "\"mainLevle\":7"), 0, 30},
        DamagedSave{"missingKey", Replaced(kSaved, "\"money\":30,", ""), 7, 0},
        DamagedSave{"unknownKey", Replaced(kSaved, "{", "{\"coins\":5,"), 7, 30},
        DamagedSave{"spaced", Replaced(kSaved, ",", ", "), 7, 30}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(myDataFuncTest, ChoosingALevelGoesThroughTheSameRecovery) {
    const std::string bad = kSaved.substr(0, 40);
    WriteSave(bad);
    ASSERT_TRUE(kestrel::headlessRace::ChooseLevel("Level 3"));
    EXPECT_EQ(eng::Files::ReadAll(folder / "myData.json.bad-1"), bad);
    myData expected = DefaultProfile();
    // "Level 3" is stored as 2, so mainLevel counts from 0. Choosing a level also sets privacy to
    // true.
    expected.mainLevel = 2;
    expected.privacy = true;
    EXPECT_EQ(ReadSave(), expected.ToJson()) << "the new player's profile, skin lists and all";
}

struct BadFile {
    const char* name;
    std::string contents;
};
void PrintTo(const BadFile& f, std::ostream* os) { *os << f.name; }

class unreadableSave : public myDataFuncTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(unreadableSave, StartsCleanFromDefaultDataAndKeepsTheBadFile) {
    const std::string bad = GetParam().contents;
    WriteSave(bad);
    auto* handler = ExpectCleanStart();
    EXPECT_EQ(ReadSave(), kDefault);
    EXPECT_EQ(eng::Files::ReadAll(folder / "myData.json.bad-1"), bad);
    EXPECT_TRUE(log.Contains("kept it as myData.json.bad-1"));

    // A second bad start keeps its own copy beside the first.
    eng::Destroy(&handler->gameObject());
    Frame();
    // The new copy takes the next free number, so the first bad file is not overwritten.
    WriteSave("{");
    MakeHandler();
    Frame();
    EXPECT_EQ(eng::Files::ReadAll(folder / "myData.json.bad-1"), bad);
    EXPECT_EQ(eng::Files::ReadAll(folder / "myData.json.bad-2"), "{");
    EXPECT_EQ(ReadSave(), kDefault);
}

// The garbage text is given its length of 6 because it holds a zero byte, at which a plain C
// string would end after one character. [0,1,2] is valid JSON but no profile.
INSTANTIATE_TEST_SUITE_P(Files, unreadableSave,
                         ::testing::Values(BadFile{"empty", ""},
                                           BadFile{"truncated", kSaved.substr(0, 57)},
                                           BadFile{"garbage", std::string("\x7f\x00\xffPK\x03", 6)},
                                           BadFile{"notAnObject", "[0,1,2]"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(myDataFuncTest, WhatIsNoRegularFileOfASaveSizeIsKeptAsideWithoutBeingRead) {
    // The kind and size have to be checked before reading: /dev/zero never ends, and opening a
    // fifo for reading waits for a writer.
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* problem;
    } cases[] = {
        {"link to a device", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "is not a regular file"},
        {"fifo", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "is not a regular file"},
        {"huge",
         [](const auto& p) {
             // Leading spaces are legal JSON and a good save follows them, so only the size can be
             // the reason for refusing this file.
             std::ofstream(p) << std::string(myDataFunc::kMaxSaveBytes + 1, ' ') << kSaved;
         },
         "is larger than 1048576 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Pending writes must land first, or one could put a file back into the folder after it
        // was emptied for the next case.
        eng::Files::DrainWrites();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        c.make(SavePath());
        auto* handler = ExpectCleanStart();
        EXPECT_TRUE(log.Contains(c.problem));
        EXPECT_TRUE(
            std::filesystem::exists(std::filesystem::symlink_status(folder / "myData.json.bad-1")));
        EXPECT_EQ(ReadSave(), kDefault);
        eng::Destroy(&handler->gameObject());
        Frame();
    }
}

TEST_F(myDataFuncTest, DataFolderThatCannotBeWrittenStillStartsFromDefaultData) {
    WriteSave(kSaved);
    // A path below a regular file cannot be created or opened, so reading and writing both fail
    // here. The save itself keeps its old text.
    eng::Files::SetDataFolder(SavePath() / "inside-a-file");
    ExpectCleanStart();
    EXPECT_TRUE(log.Contains("cannot be opened"));
    EXPECT_TRUE(log.Contains("started from the default profile"));
    EXPECT_EQ(ReadSave(), kSaved);
}

TEST_F(myDataFuncTest, UnusableDefaultDataFallsBackToAnEmptyProfile) {
    auto* handler = MakeHandler();
    handler->defaultData = "{oops";
    Frame();
    // With no save and no usable default the record is that of an empty myData, and that is
    // written out as the save.
    EXPECT_EQ(handler->readMyData, myData{});
    EXPECT_EQ(ReadSave(), myData{}.ToJson());
    EXPECT_TRUE(log.Contains("defaultData is not a profile"));
}

}  // namespace
