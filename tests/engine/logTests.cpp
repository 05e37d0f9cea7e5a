// Where log lines go (file, stderr, a capture) and the log file staying within its bound.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/LogFile.h"
#include "tests/common/TestFolder.h"

namespace {

namespace fs = std::filesystem;

// Writes log lines through the global functions or a LogFile, then reads the file back and
// compares the text without its time stamps. The log file, the verbose flag and the captures are
// shared by the whole process, so the fixture closes the file and restores the flag after a test.
// Lines are read while the log is still open, which means a line has to reach the file as soon as
// it is written.
std::vector<std::string> Lines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// A file line without its time stamp.
std::string Text(const std::string& fileLine) {
    // The stamp may be padded with spaces on the left. These are skipped first, then all up to the
    // space after the stamp is dropped: "  1.25 lap 2" gives "lap 2".
    const size_t stamp = fileLine.find_first_not_of(' ');
    return fileLine.substr(fileLine.find(' ', stamp) + 1);
}

class logFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // The file is closed before its folder is deleted. Verbose goes back to true because the flag
    // would otherwise carry over into later tests.
    void TearDown() override {
        eng::CloseLogFile();
        eng::SetLogVerbose(true);
        fs::remove_all(dir);
    }
    // Must stay above file, whose initial value is built from it.
    const fs::path dir = TestFolder("log");
    const fs::path file = dir / "game.log";
};

struct RouteCase {
    const char* name;
    bool warning;
    bool verbose;
    bool inFile;
    bool onStderr;
};

// Takes the folder from the fixture and adds the parameter through the interface, as TestWithParam
// would bring in a second Test base.
class logRoute : public logFolder, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(logRoute, SendsTheLineWhereItBelongs) {
    const RouteCase& c = GetParam();
    ASSERT_TRUE(eng::OpenLogFile(file));
    eng::SetLogVerbose(c.verbose);
    ::testing::internal::CaptureStderr();
    if (c.warning)
        eng::LogWarning("tyre pressure low");
    else
        eng::Log("lap 2");
    // Ends the capture before any check, so that a failure message is not swallowed by it.
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string expected = c.warning ? "warning: tyre pressure low" : "lap 2";
    // A line shows on stderr if it is a warning or the log is verbose, while the file gets it in
    // all four cases.
    EXPECT_EQ(err, c.onStderr ? expected + "\n" : "");
    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Text(lines[0]), expected);
}

INSTANTIATE_TEST_SUITE_P(cases, logRoute,
                         ::testing::Values(RouteCase{"debug", false, false, true, false},
                                           RouteCase{"warning", true, false, true, true},
                                           RouteCase{"verboseDebug", false, true, true, true},
                                           RouteCase{"verboseWarning", true, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A capture is quiet unless told otherwise and works until its scope ends. Of the three lines
// logged here only the one sent with SetQuiet(false) may reach the file.
TEST_F(logFolder, ACaptureStillSeesEveryLineAndAQuietOneKeepsThemFromTheFile) {
    ASSERT_TRUE(eng::OpenLogFile(file));
    eng::SetLogVerbose(false);
    {
        eng::LogCapture capture;
        eng::Log("captured");
        eng::LogWarning("captured too");
        EXPECT_EQ(capture.lines(), (std::vector<std::string>{"captured", "warning: captured too"}));
    }
    {
        eng::LogCapture capture;
        capture.SetQuiet(false);
        eng::Log("passed on");
        EXPECT_TRUE(capture.Contains("passed on"));
    }
    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Text(lines[0]), "passed on");
}

TEST_F(logFolder, ALineInPartsIsOneLineAndKeepsNothingOfALongerOneBefore) {
    ASSERT_TRUE(eng::OpenLogFile(file));
    eng::SetLogVerbose(false);
    // Goes first so that leftovers of a longer line would show at the end of the shorter ones
    // after it.
    eng::Log("a line far longer than the ones after it");
    // The empty part adds nothing and does not end the line early.
    eng::Log({"lap ", "2", std::string_view(), " of 3"});
    eng::LogWarning({"tyre", " low"});
    // No parts at all still make a line, with a stamp and an empty text.
    eng::Log({});
    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(Text(lines[1]), "lap 2 of 3");
    EXPECT_EQ(Text(lines[2]), "warning: tyre low");
    EXPECT_EQ(Text(lines[3]), "");
}

TEST_F(logFolder, TheFileRotatesIntoOneOlderFileAndStaysBounded) {
    constexpr std::uintmax_t kLimit = 1000;
    const fs::path older = dir / "game.log.1";
    auto bounded = [&] {
        EXPECT_LE(fs::file_size(file), kLimit);
        EXPECT_LE(fs::file_size(older), kLimit);
        // Counts the folder's entries: the current file and one older one, however often the log
        // has rotated.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
    };
    {
        eng::LogFile log(file, kLimit);
        ASSERT_TRUE(log.isOpen());
        // The texts alone come to about 2600 bytes, more than two files of 1000 can hold, so the
        // log rotates more than once and the oldest lines are dropped.
        for (int i = 0; i < 300; ++i) log.Write("line " + std::to_string(i));
        bounded();
        // Nothing lost at the seam: the older file ends where the newer one starts.
        const std::vector<std::string> newest = Lines(file);
        ASSERT_FALSE(newest.empty());
        EXPECT_EQ(Text(newest.back()), "line 299");
        // Skips the 5 characters of "line " to get the number. If the newer file starts at 280,
        // the older one must end at 279.
        const int first = std::stoi(Text(newest.front()).substr(5));
        EXPECT_EQ(Text(Lines(older).back()), "line " + std::to_string(first - 1));

        // One line longer than a whole file is cut to fit.
        log.Write(std::string(3 * kLimit, 'x'));
        log.Write("after the long one");
        bounded();
        // The cut line fills its file, so the short line after it forced a rotation and the long
        // one now ends the older file.
        EXPECT_EQ(Text(Lines(older).back()).substr(0, 3), "xxx");
    }
    // Reopened: appends, and a file already at its bound is rotated before the first line.
    {
        // The limit equals the present size, so the file counts as full and the first write moves
        // it aside.
        eng::LogFile log(file, fs::file_size(file));
        log.Write("next run");
    }
    const std::vector<std::string> reopened = Lines(file);
    ASSERT_EQ(reopened.size(), 1u);
    EXPECT_EQ(Text(reopened[0]), "next run");
    EXPECT_EQ(Text(Lines(older).back()), "after the long one");
}

TEST_F(logFolder, AFileThatCannotBeOpenedIsAWarningAndNoFile) {
    eng::LogCapture capture;
    // The parent folder does not exist and is not created, so opening fails.
    EXPECT_FALSE(eng::OpenLogFile(dir / "missing" / "game.log"));
    EXPECT_TRUE(capture.Contains("warning: cannot write the log file"));
}

}  // namespace
