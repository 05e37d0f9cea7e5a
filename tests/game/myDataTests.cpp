// The save record's text form: exact bytes out, tolerant reading in, repairs with warnings.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/Log.h"
#include "game/gameplaySettingsSO.h"
#include "game/myData.h"
#include "saveFolderTest.h"

using kestrel::myData;

namespace {

// Checks how a save record turns into text and back, using one sample profile and its exact text
// as the reference pair. The writing and reading tests compare against that pair directly, while
// each repair case damages one piece of the text and changes the profile to the result expected
// from it. Log lines are captured around most reads, so sound text must stay silent and damaged
// text must warn. The last test leaves text aside and checks equipped numbers against the sizes of
// the settings tables.
myData Sample() {
    myData d;
    d.mainLevel = 3;
    d.money = 120;
    d.allMoney = 450;
    d.privacy = true;
    d.bikeUpgradeLevel = 2;
    d.bikeSkinLevel = 1;
    d.gliderUpgradeLevel = 1;
    d.bikeSkinAvailable = {0, 1};
    d.surfSkinAvailable = {0};
    d.gliderSkinAvailable = {0};
    return d;
}

// Has to agree with Sample() field by field; the four levels Sample() leaves alone stand here as
// 0. Replace() searches for exact pieces of this text, so a change to a key or its spacing has to
// be repeated in the damaged texts below.
const std::string kSampleText =
    R"({"mainLevel":3,"money":120,"allMoney":450,"privacy":true,"characterModelLevel":0,)"
    R"("bikeUpgradeLevel":2,"bikeSkinLevel":1,"surfUpgradeLevel":0,"surfSkinLevel":0,)"
    R"("gliderUpgradeLevel":1,"gliderSkinLevel":0,"bikeSkinAvailable":[0,1],)"
    R"("surfSkinAvailable":[0],"gliderSkinAvailable":[0]})";

TEST(myDataText, WritesOneCompactObjectInFieldOrder) {
    EXPECT_EQ(Sample().ToJson(), kSampleText);
    EXPECT_EQ(myData{}.ToJson(),
              R"({"mainLevel":0,"money":0,"allMoney":0,"privacy":false,"characterModelLevel":0,)"
              R"("bikeUpgradeLevel":0,"bikeSkinLevel":0,"surfUpgradeLevel":0,"surfSkinLevel":0,)"
              R"("gliderUpgradeLevel":0,"gliderSkinLevel":0,"bikeSkinAvailable":[],)"
              R"("surfSkinAvailable":[],"gliderSkinAvailable":[]})");
}

// Whatever the text was written over, a profile reads back as itself, and the widest numbers
// keep every digit.
TEST(myDataText, WrittenOverAnyEarlierTextReadsBackAsTheSameProfile) {
    // The largest 32-bit signed number, a two-digit skin, a list out of order and an empty list
    // all have to survive the round trip. The silent log shows that an empty list counts as a
    // value, not as a missing one.
    myData widest = Sample();
    widest.money = 2147483647;
    widest.allMoney = 1000000000;
    widest.characterModelLevel = 9;
    widest.bikeSkinAvailable = {0, 7, 3, 12, 5, 11, 1};
    widest.gliderSkinAvailable = {};
    // Longer than any of the three records, and kept outside the loop so that each record is
    // written over the one before. Leftover characters after a shorter record would break the
    // comparison with ToJson().
    std::string text = std::string(600, 'x');
    for (const myData& d : {Sample(), myData{}, widest}) {
        d.WriteJson(text);
        EXPECT_EQ(text, d.ToJson());
        eng::LogCapture log;
        EXPECT_EQ(myData::FromJson(text, myData{}, "myData.json"), d) << text;
        EXPECT_TRUE(log.lines().empty()) << text;
    }
    // The buffer still holds the last profile of the loop, the widest one.
    EXPECT_NE(text.find(R"("money":2147483647,)"), std::string::npos) << text;
}

TEST(myDataText, ReadsKeysByNameWhateverTheirOrderAndSpacing) {
    const std::string handWritten = R"(
        {
          "gliderSkinAvailable" : [ 0 ],
          "privacy" : true,
          "surfSkinAvailable": [0],  "bikeSkinAvailable": [0,
                                                          1],
          "money": 120, "mainLevel": 3, "allMoney": 450,
          "gliderSkinLevel": 0, "gliderUpgradeLevel": 1,
          "surfSkinLevel": 0, "surfUpgradeLevel": 0,
          "bikeSkinLevel": 1, "bikeUpgradeLevel": 2,
          "characterModelLevel": 0
        }
    )";
    eng::LogCapture log;
    const auto read = myData::FromJson(handWritten, myData{}, "myData.json");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, Sample());
    EXPECT_TRUE(log.lines().empty());
    // Writing the record again drops the hand-made order and spacing and gives the compact form.
    EXPECT_EQ(read->ToJson(), kSampleText);
}

TEST(myDataText, TextThatIsNotOneObjectIsUnreadable) {
    // Covers nothing at all, an object cut off inside a key, a list, a bare number, stray bytes,
    // and a complete object with more text after it. Each gives no value instead of the fallback,
    // so a caller can tell unreadable text from a repaired record.
    for (const char* text : {"", "{\"mainLevel\":3,\"mon", "[1,2]", "42", "\x01\xfe garbage",
                             "{\"mainLevel\":1} trailing"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(myData::FromJson(text, myData{}, "myData.json").has_value());
    }
}

// Holds plain pointers to its texts, so the strings behind them must outlive the tests.
struct RepairCase {
    const char* name;
    const char* text;  // a save text with one damaged or missing field
    myData expected;
    const char* warning;  // part of the warning line, empty for none
};
// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as
// RepairCase; without it a failure would print the struct's raw bytes.
void PrintTo(const RepairCase& c, std::ostream* os) { *os << c.name; }

// Takes a plain function pointer, so the lambdas passed in cannot capture anything.
myData With(void (*change)(myData&)) {
    myData d = Sample();
    change(d);
    return d;
}

class myDataRepair : public ::testing::TestWithParam<RepairCase> {};

TEST_P(myDataRepair, RepairsOneFieldAndWarns) {
    // The fallback stands for the new player's profile.
    myData fallback;
    // Differs from both the sample's 120 and the default 0, so a result of 50 can only have come
    // from the fallback.
    fallback.money = 50;
    fallback.privacy = false;
    fallback.bikeSkinAvailable = {0};
    eng::LogCapture log;
    const auto read = myData::FromJson(GetParam().text, fallback, "myData.json");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, GetParam().expected);
    EXPECT_TRUE(log.Contains(GetParam().warning)) << GetParam().warning;
}

std::string Replace(const std::string& from, const std::string& to) {
    return Replaced(kSampleText, from, to);
}

// Kept at namespace scope because the cases below store their c_str() pointers. They are built in
// order of definition, so kSampleText must stay above them.
const std::string kMissingMoney = Replace("\"money\":120,", "");
const std::string kMissingPrivacy = Replace("\"privacy\":true,", "");
const std::string kMissingList = Replace(",\"bikeSkinAvailable\":[0,1]", "");
const std::string kTextMoney = Replace("\"money\":120", "\"money\":\"lots\"");
// Expected to become the fallback's 0, not 2 or 3 by rounding.
const std::string kFractionLevel = Replace("\"mainLevel\":3", "\"mainLevel\":2.5");
// This is 2^32 + 120: cut down to 32 bits it would become 120, the sample's own amount, and the
// damage would go unnoticed.
const std::string kHugeMoney = Replace("\"money\":120", "\"money\":4294967416");
// A negative amount becomes 0, not the fallback's 50, unlike a missing or mistyped one.
const std::string kNegativeMoney = Replace("\"money\":120", "\"money\":-40");
const std::string kNegativeUpgrade = Replace("\"bikeUpgradeLevel\":2", "\"bikeUpgradeLevel\":-1");
// Only the bad entries are dropped: [0,"x",-3,1] reads as {0, 1}, whereas taking the whole
// fallback list would give {0}.
const std::string kBadSkins =
    Replace("\"bikeSkinAvailable\":[0,1]", "\"bikeSkinAvailable\":[0,\"x\",-3,1]");
const std::string kListNotList = Replace("\"bikeSkinAvailable\":[0,1]", "\"bikeSkinAvailable\":7");
const std::string kPrivacyNumber = Replace("\"privacy\":true", "\"privacy\":1");

INSTANTIATE_TEST_SUITE_P(
    Fields, myDataRepair,
    ::testing::Values(
        RepairCase{"missingKey", kMissingMoney.c_str(), With([](myData& d) { d.money = 50; }),
                   "money is missing"},
        RepairCase{"missingBool", kMissingPrivacy.c_str(),
                   With([](myData& d) { d.privacy = false; }), "privacy is missing"},
        RepairCase{"missingList", kMissingList.c_str(),
                   With([](myData& d) { d.bikeSkinAvailable = {0}; }), "bikeSkinAvailable"},
        RepairCase{"wrongType", kTextMoney.c_str(), With([](myData& d) { d.money = 50; }),
                   "money is not a number"},
        RepairCase{"fraction", kFractionLevel.c_str(), With([](myData& d) { d.mainLevel = 0; }),
                   "mainLevel is not a whole number"},
        RepairCase{"outOfRange", kHugeMoney.c_str(), With([](myData& d) { d.money = 50; }),
                   "money is out of range"},
        RepairCase{"negativeCount", kNegativeMoney.c_str(), With([](myData& d) { d.money = 0; }),
                   "money is negative"},
        RepairCase{"negativeLevel", kNegativeUpgrade.c_str(),
                   With([](myData& d) { d.bikeUpgradeLevel = 0; }), "bikeUpgradeLevel"},
        RepairCase{"badSkinNumbers", kBadSkins.c_str(), With([](myData& d) {
                       d.bikeSkinAvailable = {0, 1};
                   }),
                   "bikeSkinAvailable"},
        RepairCase{"listNotList", kListNotList.c_str(),
                   With([](myData& d) { d.bikeSkinAvailable = {0}; }), "is not a list"},
        RepairCase{"boolAsNumber", kPrivacyNumber.c_str(),
                   With([](myData& d) { d.privacy = false; }), "privacy is not true or false"}),
    [](const auto& info) { return std::string(info.param.name); });

// A number fits while it is below its table's size. Character 4 of 4 takes the fallback's 0, surf
// skin 2 of 2 takes the fallback's 1, and glider skin 9 of 3 ends at 0.
TEST(myDataIndices, EquippedSkinOrCharacterPastItsTableIsRepaired) {
    kestrel::gameplaySettingsSO settings;
    settings.characterProgression.resize(4);
    settings.bikeSkins.resize(4);
    settings.surfSkins.resize(2);
    settings.gliderSkins.resize(3);
    myData fallback;
    fallback.surfSkinLevel = 1;
    fallback.gliderSkinLevel = 5;  // does not fit either: 0 then

    myData d = Sample();
    d.characterModelLevel = 4;
    d.bikeSkinLevel = 3;  // last row: fine
    d.surfSkinLevel = 2;
    d.gliderSkinLevel = 9;
    eng::LogCapture log;
    d.RepairIndices(settings, fallback, "myData.json");
    EXPECT_EQ(d.characterModelLevel, 0);
    EXPECT_EQ(d.bikeSkinLevel, 3);
    EXPECT_EQ(d.surfSkinLevel, 1);
    EXPECT_EQ(d.gliderSkinLevel, 0);
    // One line for each repaired field; the bike skin that fits adds none, nor does the glider
    // fallback that fails.
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.Contains("gliderSkinLevel 9 is past its table of 3"));
}

}  // namespace
