// Files, designer assets, templates and command-line flags.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/app/App.h"
#include "engine/assets/Assets.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/JsonReader.h"
#include "engine/assets/Templates.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "tests/common/TestFolder.h"

namespace {

namespace fs = std::filesystem;

// Checks the data side of the engine against real files in a folder of each test's own, and
// against JSON parsed in memory. Small record types with a Read method stand in for designer
// assets: the reader asks them for fields by name, and the tests look at the values, at the
// defaults left behind and at the problems reported. Further tests cover atomic writes, enum
// names, templates, command-line flags and random numbers. Several of these go through static
// calls such as SetRoot, Seed and Parse, so each test sets what it relies on before using it.
class TempFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = TestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that was cut short may have left, since TearDown did not run then.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before the next line reads it.
    void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
    fs::path dir;
};

using AtomicWrite = TempFolder;

TEST_F(AtomicWrite, ReplacesTheWholeFile) {
    const fs::path file = dir / "save.json";
    // Longer than the new text, so that writing over it in place without cutting it would leave a
    // visible tail.
    Write(file, "old contents that are longer");
    ASSERT_TRUE(eng::Files::WriteAtomic(file, "new"));
    EXPECT_EQ(eng::Files::ReadAll(file), "new");
    EXPECT_FALSE(fs::exists(dir / "save.json.tmp"));
}

TEST_F(AtomicWrite, FailureLeavesTheOldFileIntact) {
    const fs::path file = dir / "save.json";
    Write(file, "precious");
    // A disk that fills up in the middle of the write: no file may grow past 4 bytes.
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    // Lowers the soft limit alone. The hard limit stays as it was, so the process may raise the
    // soft one again without special rights.
    rlimit full = before;
    full.rlim_cur = 4;
    // A write past the limit raises SIGXFSZ, which ends the process by default. Once it is
    // ignored, the write fails with an error that WriteAtomic can report.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &full);
    eng::LogCapture log;
    // The new text has 11 bytes and cannot fit in 4. The limit holds for the whole process, so it
    // is lifted before the checks, whose own output may go to a file.
    const bool written = eng::Files::WriteAtomic(file, "replacement");
    ::setrlimit(RLIMIT_FSIZE, &before);
    // Put back only after the limit is lifted, so no write can meet the limit while the signal
    // would still end the process.
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_FALSE(written);
    EXPECT_EQ(eng::Files::ReadAll(file), "precious");
    EXPECT_TRUE(log.Contains("save.json"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
        << "the temporary file is gone";
}

TEST_F(AtomicWrite, ReadingAMissingFileGivesNothing) {
    EXPECT_FALSE(eng::Files::ReadAll(dir / "absent.json").has_value());
}

// The initial values are the defaults: Get leaves a field as it is when the JSON lacks it or holds
// something it refuses.
struct Row {
    int level = 1;
    std::string name = "none";
    void Read(eng::JsonReader& r) {
        r.Get("level", level);
        r.Get("name", name);
    }
};

// Mixes a number, a flag, a list of nested records and a vector, so one load passes through each
// of these forms. The vector is written in JSON as a list of three numbers.
struct Settings {
    float speed = 4.f;
    bool bot = false;
    std::vector<Row> rows;
    glm::vec3 offset{0.f};
    void Read(eng::JsonReader& r) {
        r.Get("speed", speed);
        r.Get("bot", bot);
        r.Get("rows", rows);
        r.Get("offset", offset);
    }
};

using AssetFiles = TempFolder;

TEST_F(AssetFiles, ReadFieldsByNameAndKeepDefaultsForMissingOnes) {
    eng::Assets::SetRoot(dir);
    Write(dir / "Good.json",
          R"({"speed": 7.5, "rows": [{"level": 3, "name": "b"}, {"name": "c"}],
              "offset": [1, 2, 3], "unknown": 1})");
    eng::LogCapture log;
    auto s = eng::Assets::Load<Settings>("Good");
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(s->speed, 7.5f);
    EXPECT_FALSE(s->bot);
    // The second row gives only a name, so its level must be the default 1 and not the 3 of the
    // row before it.
    ASSERT_EQ(s->rows.size(), 2u);
    EXPECT_EQ(s->rows[0].level, 3);
    EXPECT_EQ(s->rows[1].level, 1);
    EXPECT_EQ(s->offset, glm::vec3(1, 2, 3));
    // Neither the absent "bot" nor the extra "unknown" is worth a message.
    EXPECT_TRUE(log.lines().empty());
    // Compares pointers, not contents: while s is held, a second load must give the same record.
    EXPECT_EQ(eng::Assets::Load<Settings>("Good"), s) << "cached while held";
}

TEST_F(AssetFiles, TheCacheKeepsRecordsApartByNameAndTypeAndFindsThemByAnyViewOfTheName) {
    // Reads the same "speed" field as Settings, so loading "Good" as both types shows that the
    // type is part of what the cache looks up.
    struct Other {
        float speed = 0.f;
        void Read(eng::JsonReader& r) { r.Get("speed", speed); }
    };
    eng::Assets::SetRoot(dir);
    Write(dir / "Good.json", R"({"speed": 1})");
    Write(dir / "Goodness.json", R"({"speed": 2})");
    Write(dir / "Goo.json", R"({"speed": 3})");
    eng::LogCapture log;
    const auto good = eng::Assets::Load<Settings>("Good");
    const auto goodness = eng::Assets::Load<Settings>("Goodness");
    const auto goo = eng::Assets::Load<Settings>("Goo");
    const auto other = eng::Assets::Load<Other>("Good");
    ASSERT_TRUE(good && goodness && goo && other);
    EXPECT_FLOAT_EQ(good->speed, 1.f);
    EXPECT_FLOAT_EQ(goodness->speed, 2.f);
    EXPECT_FLOAT_EQ(goo->speed, 3.f);
    EXPECT_FLOAT_EQ(other->speed, 1.f);
    // A view into a longer text, not ending where the name does.
    const std::string_view names = "GoodnessGood";
    // The four characters are "Good", but the text goes on with "ness". A lookup that ran on to
    // the terminating zero would look for "GoodnessGood" instead of respecting the view's length.
    EXPECT_EQ(eng::Assets::Load<Settings>(names.substr(0, 4)), good);
    EXPECT_EQ(eng::Assets::Load<Settings>(names.substr(0, 8)), goodness);
    EXPECT_EQ(eng::Assets::Load<Settings>(names.substr(8)), good);
    EXPECT_EQ(eng::Assets::Load<Other>(names.substr(8)), other);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AssetFiles, WrongFieldsAreNamedAndMissingFilesAreWarnings) {
    eng::Assets::SetRoot(dir);
    Write(dir / "Bad.json", R"({"speed": "fast", "rows": [{"level": 2.5}], "offset": [1, 2]})");
    Write(dir / "Broken.json", R"({"speed": )");
    eng::LogCapture log;
    // A wrong field does not spoil the record: it comes back with defaults and a message for each
    // bad field. Only text that does not parse, or a missing file, gives null.
    auto s = eng::Assets::Load<Settings>("Bad");
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(s->speed, 4.f);
    EXPECT_TRUE(log.Contains("Bad.json: speed"));
    EXPECT_TRUE(log.Contains("Bad.json: rows[0].level"));
    EXPECT_TRUE(log.Contains("Bad.json: offset"));
    EXPECT_EQ(eng::Assets::Load<Settings>("Broken"), nullptr);
    EXPECT_TRUE(log.Contains("Broken"));
    EXPECT_EQ(eng::Assets::Load<Settings>("Missing"), nullptr);
    EXPECT_TRUE(log.Contains("'Missing' not found"));
}

TEST(JsonProblems, CollectedInOrderWithNestedPathsAndLeftToTheCaller) {
    const auto json = nlohmann::json::parse(
        R"({"speed": "fast", "rows": [{"level": 2.5}, {"name": 3}], "offset": [1, 2]})");
    eng::LogCapture log;
    // Used directly, the reader only gathers problems. That lets a caller add its own with Warn
    // and choose whether to log them.
    eng::JsonReader reader(json, "Bad.json");
    Settings read;
    read.Read(reader);
    reader.Warn("", "is a record the caller refuses");
    // The order is that in which Read asks for the fields, with the rows' problems in between. An
    // index in the path is the row's place in the JSON list, and an empty field name means the
    // record as a whole.
    const std::vector<eng::JsonProblem> expected = {
        {"Bad.json", "speed", "is not a number"},
        {"Bad.json", "rows[0].level", "is not a whole number"},
        {"Bad.json", "rows[1].name", "is not text"},
        {"Bad.json", "offset", "has the wrong form"},
        {"Bad.json", "", "is a record the caller refuses"},
    };
    EXPECT_EQ(reader.problems(), expected);
    EXPECT_FALSE(reader.ok());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(expected[1].Text(), "Bad.json: rows[0].level is not a whole number");
    // Only this call writes to the log, one line for each problem, made of "warning: " and the
    // problem's Text.
    eng::LogProblems(reader.problems());
    ASSERT_EQ(log.lines().size(), expected.size());
    EXPECT_EQ(log.lines()[2], "warning: Bad.json: rows[1].name is not text");
}

TEST_F(AssetFiles, WholeNumbersOutsideTheFieldsRangeAreWrongNotWrapped) {
    eng::Assets::SetRoot(dir);
    Write(dir / "Huge.json",
          R"({"rows": [{"level": 3000000000}, {"level": 4294967301}, {"level": -2147483648}]})");
    eng::LogCapture log;
    auto s = eng::Assets::Load<Settings>("Huge");
    ASSERT_TRUE(s);
    // The two rows with a level out of range are dropped, so the third row of the file becomes row
    // 0 here, while the messages keep the file's own numbering. 4294967301 is 2^32 + 5 and would
    // pass as a plausible 5 if it were cut to 32 bits.
    ASSERT_EQ(s->rows.size(), 1u);
    EXPECT_EQ(s->rows[0].level, -2147483648);
    EXPECT_TRUE(log.Contains("Huge.json: rows[0].level is out of range"));
    EXPECT_TRUE(log.Contains("Huge.json: rows[1].level is out of range"));
}

// Kind gets a name table and Bare gets none, to compare the two: a field of type Bare can be read
// from a number but not from a name.
enum class Kind : int32_t { a, b, c };
enum class Bare : int32_t { x, y };
}  // namespace

// The unnamed namespace is closed around this because a specialization of a template in eng must
// stand in a namespace that encloses eng. It must also come before the first use of the names of
// Kind.
template <>
struct eng::EnumNames<Kind> {
    static constexpr std::pair<std::string_view, Kind> kNames[] = {
        {"a", Kind::a}, {"b", Kind::b}, {"c", Kind::c}};
};

namespace {

// One number field of each sort, read from a one-field object.
struct Numbers {
    // The defaults differ from the value any readable case gives the same field, so a value that
    // was silently ignored shows up as a mismatch.
    int32_t whole = -1;
    uint32_t count = 9;
    float length = -1.f;
    Kind kind = Kind::a;
    Bare bare = Bare::x;
    glm::vec3 offset{-1.f};
    void Read(eng::JsonReader& r) {
        r.Get("whole", whole);
        r.Get("count", count);
        r.Get("length", length);
        r.Get("kind", kind);
        r.Get("bare", bare);
        r.Get("offset", offset);
    }
};

TEST(EnumNames, NameAValueBackAndNothingForAnUnnamedOne) {
    EXPECT_EQ(eng::EnumName(Kind::a), "a");
    EXPECT_EQ(eng::EnumName(Kind::c), "c");
    // An enum can hold a number that no enumerator has; the answer is then empty text.
    EXPECT_EQ(eng::EnumName(static_cast<Kind>(7)), "");
    static_assert(eng::EnumName(Kind::b) == "b", "usable in constant expressions");
}

TEST(JsonNumbers, WholeFloatsFitAndNothingElseSlipsThrough) {
    // The expected record is compared field by field, so a case also proves that the fields it
    // does not mention were left alone. For a refused value it is {}, the plain defaults.
    struct Case {
        const char* json;
        bool readable;
        Numbers expected;
    };
    // Starts from the defaults and changes one field. The parameter is a plain function pointer,
    // so the lambdas passed in cannot capture anything.
    auto with = [](void (*change)(Numbers&)) {
        Numbers n;
        change(n);
        return n;
    };
    // Many cases sit on either side of a limit: -2147483648 is the lowest int32_t and is read,
    // while 2147483648 is one above the highest and is refused. A float ends near 3.4e38, so 1e38
    // fits and 1e39 does not. Names must match in case, and a fraction is never rounded to a whole
    // number or an enumerator.
    const Case cases[] = {
        {R"({"whole": 7.0})", true, with([](Numbers& n) { n.whole = 7; })},
        {R"({"whole": 7e0})", true, with([](Numbers& n) { n.whole = 7; })},
        {R"({"whole": -2147483648.0})", true, with([](Numbers& n) { n.whole = INT32_MIN; })},
        {R"({"whole": 2147483648.0})", false, {}},
        {R"({"whole": 2.5})", false, {}},
        {R"({"whole": 1e300})", false, {}},
        {R"({"count": 4294967295.0})", true, with([](Numbers& n) { n.count = UINT32_MAX; })},
        {R"({"count": -1.0})", false, {}},
        {R"({"length": 1e38})", true, with([](Numbers& n) { n.length = 1e38f; })},
        {R"({"length": 1e39})", false, {}},
        {R"({"length": -1e39})", false, {}},
        {R"({"kind": 2})", true, with([](Numbers& n) { n.kind = Kind::c; })},
        {R"({"kind": 2.0})", true, with([](Numbers& n) { n.kind = Kind::c; })},
        {R"({"kind": 2.9})", false, {}},
        {R"({"kind": 1e20})", false, {}},
        {R"({"kind": "c"})", true, with([](Numbers& n) { n.kind = Kind::c; })},
        {R"({"kind": "C"})", false, {}},
        {R"({"kind": ""})", false, {}},
        {R"({"bare": 1})", true, with([](Numbers& n) { n.bare = Bare::y; })},
        {R"({"bare": "y"})", false, {}},
        {R"({"offset": [1, 2e38, 3]})", true, with([](Numbers& n) {
             // All three components arrive together. In the next case the middle one is too large,
             // and the first and last must keep -1 as well.
             n.offset = {1.f, 2e38f, 3.f};
         })},
        {R"({"offset": [1, 1e39, 3]})", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        eng::LogCapture log;
        Numbers read;
        const auto json = nlohmann::json::parse(c.json);
        eng::JsonReader reader(json, "numbers.json");
        read.Read(reader);
        EXPECT_EQ(reader.ok(), c.readable);
        EXPECT_TRUE(log.lines().empty()) << "the caller decides what to log";
        // A refused value keeps the default.
        EXPECT_EQ(read.whole, c.expected.whole);
        EXPECT_EQ(read.count, c.expected.count);
        EXPECT_EQ(read.length, c.expected.length);
        EXPECT_EQ(read.kind, c.expected.kind);
        EXPECT_EQ(read.bare, c.expected.bare);
        EXPECT_EQ(read.offset, c.expected.offset);
        if (!c.readable) {
            // One problem, naming the file and the one field of the case.
            ASSERT_EQ(reader.problems().size(), 1u);
            EXPECT_EQ(reader.problems()[0].file, "numbers.json");
            // Each case's object has a single key, so the first key is the field that must be
            // named.
            EXPECT_EQ(reader.problems()[0].field, json.begin().key());
        }
    }
}

// The builder sets value only after AddComponent has returned, yet Awake must already see 42. That
// holds only if Instantiate puts off Awake until the builder is done; run at once, it would record
// 0, and -1 would mean it never ran.
TEST(Templates, InstantiateBuildsTheWholeTreeBeforeAwake) {
    eng::World world;
    struct Probe : eng::Behaviour {
        int valueAtAwake = -1;
        int value = 0;
        void Awake() override { valueAtAwake = value; }
    };
    eng::Templates::Register("test-probe", [](eng::Transform* parent) {
        auto* go = eng::GameObject::Create("probe", parent);
        go->AddComponent<Probe>()->value = 42;
        return go;
    });
    auto* go = eng::Templates::Instantiate("test-probe");
    ASSERT_TRUE(go);
    EXPECT_EQ(go->GetComponent<Probe>()->valueAtAwake, 42);
    eng::LogCapture log;
    EXPECT_EQ(eng::Templates::Instantiate("no-such-template"), nullptr);
    EXPECT_TRUE(log.Contains("no-such-template"));
}

TEST(AppFlags, KnownFlagsParseAndUnknownOnesStop) {
    // An empty exit means the program goes on; otherwise it is the code to stop with, 0 after help
    // and 2 for a flag that is unknown or lacks a proper value.
    struct Case {
        std::vector<const char*> args;
        std::optional<int> exit;
    } cases[] = {
        {{"game", "--headless", "--seed", "7"}, std::nullopt},
        {{"game", "--help"}, 0},
        {{"game", "--bogus"}, 2},
        {{"game", "--seed"}, 2},
        {{"game", "--seed", "seven"}, 2},
    };
    const fs::path data = TestFolder("flags");
    for (const auto& c : cases) {
        // The data folder is added to a copy of each case. For the lone "--seed" this puts
        // "--data-dir" where its value should be, which must be refused like any other text that
        // is no number.
        std::vector<const char*> args = c.args;
        args.push_back("--data-dir");
        // The pointer belongs to data, which therefore has to outlive the calls to Parse.
        args.push_back(data.c_str());
        // Keeps the help and error text out of the test output. Each capture must be ended before
        // the next round, as only one may be open for a stream.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(eng::App::Parse(static_cast<int>(args.size()), args.data()), c.exit) << c.args[1];
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
    }
    const char* ok[] = {"game", "--headless", "--seed", "7", "--data-dir", data.c_str()};
    // An empty result is success. The parsed flags are then asked for through static calls, so
    // this run comes after the loop and sets them afresh.
    ASSERT_FALSE(eng::App::Parse(6, ok));
    EXPECT_TRUE(eng::App::IsHeadless());
    EXPECT_FALSE(eng::App::IsEditor());
    EXPECT_EQ(eng::Files::DataFolder(), data);
    EXPECT_NE(eng::App::Usage().find("--data-dir DIR"), std::string::npos);
    fs::remove_all(data);
}

TEST(Random, SameSeedSameSequenceAndRangesHoldTheirEnds) {
    eng::Random::Seed(99);
    std::vector<float> first;
    for (int i = 0; i < 5; ++i) first.push_back(eng::Random::Range(0.f, 1.f));
    eng::Random::Seed(99);
    // Compares for exact equality, since the same seed must give the very same numbers and not
    // merely close ones.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(eng::Random::Range(0.f, 1.f), first[i]);
    bool sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        // Whole numbers leave out the upper end, so 2 is the highest of this range, while the
        // float range below may reach its end. The seed set above makes the 2000 draws the same in
        // each run, so the check for a 2 does not depend on luck.
        const int v = eng::Random::Range(0, 3);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);
        sawMax = sawMax || v == 2;
        const float f = eng::Random::Range(-2.f, 2.f);
        EXPECT_GE(f, -2.f);
        EXPECT_LE(f, 2.f);
        EXPECT_LE(glm::length(eng::Random::InsideUnitSphere()), 1.f);
    }
    EXPECT_TRUE(sawMax);
    // A range with nothing in it gives its lower end.
    EXPECT_EQ(eng::Random::Range(5, 5), 5);
}

}  // namespace
