// Files that are not what they seem, writes of two processes, and the background writer.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "engine/io/BackgroundWriter.h"
#include "engine/io/Files.h"
#include "engine/io/FolderLock.h"
#include "tests/common/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using Status = eng::Files::ReadResult::Status;

// Exercises file reading, atomic and background writing and folder locks against a real folder
// that each test gets empty. Reads are tried on things that are not plain files, and background
// writes are checked in two ways: through Files, which must give the newest text at once, and
// straight from the disk after the queue is drained. Some checks use a child process, to show that
// a lock holds between processes and that an exit does not lose queued writes.
class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = TestFolder(std::string("files-") +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // Waits for queued writes before the folder is removed; otherwise a late one could still
        // be working in it while it is deleted.
        eng::Files::DrainWrites();
        fs::remove_all(dir);
    }
    void Write(const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    fs::path dir;
};

TEST_F(FilesTest, OnlyRegularFilesUpToTheLimitAreRead) {
    // The limit itself is allowed: 64 bytes are read and 65 are too many.
    constexpr std::uintmax_t kLimit = 64;
    Write(dir / "small", "fits");
    Write(dir / "exact", std::string(kLimit, 'x'));
    Write(dir / "large", std::string(kLimit + 1, 'x'));
    // Opening a fifo for reading normally waits until someone writes to it. Nobody does here, so a
    // read that did not look at the kind of file first would hang the test.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    // This device gives zeros without end and has no useful size to check, so it must be refused
    // by its kind. The refusal is not for being a link, since linkToSmall is read.
    fs::create_symlink("/dev/zero", dir / "zeros");
    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "small", dir / "linkToSmall");
    const struct {
        const char* name;
        Status status;
        const char* problem;
    } cases[] = {
        {"small", Status::ok, ""},
        {"exact", Status::ok, ""},
        {"linkToSmall", Status::ok, ""},
        {"large", Status::tooLarge, "is larger than 64 bytes"},
        {"fifo", Status::notRegular, "is not a regular file"},
        {"zeros", Status::notRegular, "is not a regular file"},
        {"folder", Status::notRegular, "is not a regular file"},
        {"absent", Status::missing, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const eng::Files::ReadResult read = eng::Files::Read(dir / c.name, kLimit);
        EXPECT_EQ(read.status, c.status);
        if (c.status == Status::ok) {
            EXPECT_EQ(read.text, eng::Files::ReadAll(dir / c.name).value_or("<unread>"));
        } else if (*c.problem) {
            // A missing file has no problem text in the table, so only its status is checked.
            EXPECT_EQ(read.problem, c.problem);
        }
    }
}

TEST_F(FilesTest, EveryWriteHasItsOwnTemporaryAndLeftoversAreRemoved) {
    const fs::path file = dir / "save.json";
    // A killed writer's temporary of the old fixed name is in the way of nothing.
    fs::create_directory(dir / "save.json.tmp");
    ASSERT_TRUE(eng::Files::WriteAtomic(file, "first"));
    ASSERT_TRUE(eng::Files::WriteAtomic(file, "second"));
    EXPECT_EQ(eng::Files::ReadAll(file), "second");
    // Frees the name, which the loop below needs for an ordinary file.
    fs::remove(dir / "save.json.tmp");

    for (const char* leftover : {"save.json.tmp", "save.json.tmp-812-3", "other.json.tmp-1-1"})
        Write(dir / leftover, "half a save");
    // These names come close to a temporary's but do not end in ".tmp" or in ".tmp-" with two
    // numbers, so the cleaning must leave them.
    for (const char* kept : {"save.json.tmp-notes", "save.json.bad-1", "other.json"})
        Write(dir / kept, "keep me");
    eng::Files::RemoveLeftoverTemporaries(dir);
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir)) left.insert(entry.path().filename());
    EXPECT_EQ(left, (std::set<std::string>{"save.json", "save.json.tmp-notes", "save.json.bad-1",
                                           "other.json"}));
}

TEST_F(FilesTest, AFolderIsLockedForOneHolderAtATime) {
    {
        auto first = eng::FolderLock::Take(dir);
        ASSERT_TRUE(first.has_value());
        // Tested apart from the other process because some system locks, such as those of fcntl,
        // do not conflict within a single process. The child below exits with 3 when it is refused
        // the lock.
        EXPECT_FALSE(eng::FolderLock::Take(dir).has_value()) << "a second lock in this process";
#if GTEST_HAS_DEATH_TEST  // no child processes in the browser build
        // And from another process.
        EXPECT_EXIT(::_exit(eng::FolderLock::Take(dir) ? 0 : 3), ::testing::ExitedWithCode(3), "");
#endif
        // The optional named first still holds a moved-from lock, so from here on the folder must
        // be held by moved alone. Both end with this block, which the check after it relies on.
        auto moved = std::move(*first);
        EXPECT_FALSE(eng::FolderLock::Take(dir).has_value()) << "moving keeps the lock";
    }
    EXPECT_TRUE(eng::FolderLock::Take(dir).has_value()) << "released with its holder";
    EXPECT_FALSE(eng::FolderLock::Take(dir / "absent").has_value());
}

TEST_F(FilesTest, BackgroundWritesAreSeenAtOnceAndLandAsTheNewestWholeState) {
    const fs::path file = dir / "save.json";
    Write(file, "old");
    for (int i = 0; i <= 200; ++i) {
        eng::Files::WriteInBackground(file, "state " + std::to_string(i));
        // Whatever has reached the disk, a read gives the newest state asked for.
        EXPECT_EQ(eng::Files::ReadAll(file), "state " + std::to_string(i));
    }
    eng::Files::DrainWrites();
    // Reads through a plain stream because Files may answer with text that is still waiting to be
    // written.
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "state 200");
    // The saved file alone is left, so none of the 201 writes has left a temporary behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    EXPECT_FALSE(eng::Files::TakeWriteFailure(file).has_value());
}

TEST_F(FilesTest, BackgroundWritesOfEveryLengthLandWholeOnTheirOwnFiles) {
    // Each path's kept room is reused: a shorter text after a longer one, a text far above
    // what is kept, and two files taking turns must each land exactly.
    const std::string big(eng::BackgroundWriter::kKeptBytes * 2, 'b');
    // Where drain is false the write may still be waiting when the next one is asked for, so "b"
    // and "short" can be queued together for different files.
    const struct {
        const char* file;
        std::string text;
        bool drain;
    } writes[] = {
        {"a.json", std::string(300, 'a'), true},
        {"b.json", "b", false},
        {"a.json", "short", true},
        {"b.json", big, true},
        {"b.json", "after big", false},
        {"a.json", big + "a", true},
        {"a.json", "", true},
    };
    // Holds the last text asked for each file. All of them are checked after each write, so a text
    // landing in the other file or disturbing it is noticed.
    std::map<std::string, std::string> expected;
    for (const auto& w : writes) {
        eng::Files::WriteInBackground(dir / w.file, w.text);
        expected[w.file] = w.text;
        if (w.drain) eng::Files::DrainWrites();
        for (const auto& [file, text] : expected) {
            std::ifstream in(dir / file, std::ios::binary);
            const std::string onDisk(std::istreambuf_iterator<char>(in), {});
            // Without a drain the disk may hold either the old or the new text, so only the answer
            // from ReadAll is certain then.
            if (w.drain) {
                EXPECT_EQ(onDisk, text) << file << " after writing " << w.file;
            }
            EXPECT_EQ(eng::Files::ReadAll(dir / file), text) << file;
        }
    }
}

TEST_F(FilesTest, AFailedBackgroundWriteIsReportedOnceForItsFile) {
    // The folder "gone" is never made, so the write has nowhere to land and must fail.
    const fs::path file = dir / "gone" / "save.json";
    eng::Files::WriteInBackground(file, "lost");
    eng::Files::DrainWrites();
    // Asking about another file gives nothing and must not use up the failure, which the next line
    // still expects to find.
    EXPECT_FALSE(eng::Files::TakeWriteFailure(dir / "other.json").has_value());
    const auto failure = eng::Files::TakeWriteFailure(file);
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->find("save.json"), std::string::npos) << *failure;
    // Taking the failure above also cleared it, so a caller that asks repeatedly reports it once.
    EXPECT_FALSE(eng::Files::TakeWriteFailure(file).has_value());
}

#if GTEST_HAS_DEATH_TEST
TEST_F(FilesTest, AProcessThatExitsRightAfterAskingLosesNothing) {
    // A fresh process, so its writer thread is its own; it learns the file from its
    // environment, its own test folder carrying its own process id.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child's own folder is another one, so it writes to the path from the environment. It
    // removes its folder itself, because std::exit skips TearDown. It never drains the queue, so
    // the writes still waiting must be finished during the exit.
    const fs::path file = dir / "save.json";
    // Set once by this process; the child runs this line again and must keep it.
    ::setenv("KESTREL_EXIT_TEST_FILE", file.c_str(), /*overwrite=*/0);
    EXPECT_EXIT(
        {
            fs::remove_all(dir);
            const fs::path target = std::getenv("KESTREL_EXIT_TEST_FILE");
            for (int i = 0; i <= 50; ++i)
                eng::Files::WriteInBackground(target, "state " + std::to_string(i));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    ::unsetenv("KESTREL_EXIT_TEST_FILE");
    // The child has ended by now, so the file must hold the last of its 51 states, whole, with no
    // further waiting.
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "state 50");
}
#endif

}  // namespace
