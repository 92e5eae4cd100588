// The System Info command over an in-memory registry.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "app/SysInfo.h"
#include "tests/support/FakeSystem.h"
#include "tests/support/FakeToolkit.h"
#include "tests/support/RegistryRead.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// The key looked in first; its PATH value names the program itself. The MSINFO value of
// kLocationKey, looked in second, names only the folder that holds it.
const std::string kMsinfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const std::string kLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
const std::string kTool = "C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo\\msinfo32.exe";
const std::string kFolder = "C:\\Windows\\System32";
const Box kUnavailable{"msg", "System Information Is Unavailable At This Time", std::nullopt, ""};

// Registry text may be stored with or without its closing zero, and the cases use both. The zero
// is added as a char, since adding the literal "\0" would append nothing.
std::string Text(const std::string& s, bool withZero) { return withZero ? s + '\0' : s; }

class StartSysInfoTest : public testing::Test {
protected:
    FakeSystem system;
    FakeToolkit toolkit;

    // Each run of the command goes through here, so the two checks after it hold for every case:
    // no key stays open, whatever way the command ended, and no key is asked for with more than
    // read access.
    void Run() {
        StartSysInfo(system, toolkit);
        EXPECT_TRUE(system.openKeys.empty()) << "a registry key was left open";
        for (std::uint32_t access : system.accessAsked) EXPECT_EQ(access, kKeyRead);
    }
    void ExpectUnavailable() { EXPECT_EQ(toolkit.boxes, std::vector<Box>{kUnavailable}); }
};

// What the registry holds, which files are ordinary and which start; what the command then does.
struct SysInfoCase {
    const char* name;
    // With nullopt nothing is put in the registry for this value, which is how a case says that it
    // is missing.
    std::optional<FakeSystem::Value> path;      // MSINFO's PATH
    std::optional<FakeSystem::Value> location;  // Shared Tools Location's MSINFO
    std::set<std::string> ordinaryFiles, startable;
    bool started;  // else "Unavailable"
    // Attempts count whether or not the start succeeds. The keys are in the order they were tried,
    // a key that is not there included, so a list with kMsinfoKey alone proves that the second
    // place was not looked at.
    std::vector<std::string> startAttempts, opened;
};

void PrintTo(const SysInfoCase& c, std::ostream* out) { *out << c.name; }

// WithParamInterface adds the parameter to the existing fixture. TestWithParam would not do,
// because it derives from testing::Test itself and the class would then have that base twice.
class StartSysInfoCases : public StartSysInfoTest, public testing::WithParamInterface<SysInfoCase> {};

TEST_P(StartSysInfoCases, StartTheToolOrSayItIsUnavailable) {
    const SysInfoCase& c = GetParam();
    if (c.path) system.Put(kMsinfoKey, "PATH", *c.path);
    if (c.location) system.Put(kLocationKey, "MSINFO", *c.location);
    system.ordinaryFiles = c.ordinaryFiles;
    system.startable = c.startable;
    Run();
    if (c.started) {
        EXPECT_TRUE(toolkit.boxes.empty());
    } else {
        ExpectUnavailable();
    }
    EXPECT_EQ(system.startAttempts, c.startAttempts);
    EXPECT_EQ(system.opened, c.opened);
}

// The command adds the file name in capitals to the folder, and the fake is given the same
// spelling. This differs from kTool, which comes whole from the registry.
const std::string kFolderTool = kFolder + "\\MSINFO32.EXE";

// The two values are treated differently. The first is started as it stands: FirstValueFound lists
// no ordinary file and still starts. The second is a folder, and the tool in it is tried only if
// it is an ordinary file. Once the first value is found there is no way back to the second, even
// when the start fails, as in FirstValueNamesNothingThatStarts.
INSTANTIATE_TEST_SUITE_P(Registry, StartSysInfoCases,
                         testing::Values(
                             // The first value found is started, and the second not read.
                             SysInfoCase{"FirstValueFound",
                                         FakeSystem::Value{kRegSz, Text(kTool, true)},
                                         FakeSystem::Value{kRegSz, Text(kFolder, true)},
                                         {},
                                         {kTool},
                                         true,
                                         {kTool},
                                         {kMsinfoKey}},
                             SysInfoCase{"NeitherValue", {}, {}, {}, {}, false, {}, {kMsinfoKey, kLocationKey}},
                             SysInfoCase{"FirstValueNamesNothingThatStarts",
                                         FakeSystem::Value{kRegSz, Text("C:\\nothing.exe", true)},
                                         FakeSystem::Value{kRegSz, Text(kFolder, true)},
                                         {},
                                         {},
                                         false,
                                         {"C:\\nothing.exe"},
                                         {kMsinfoKey}},
                             SysInfoCase{"SecondValueWithTheToolInItsFolder",
                                         {},
                                         FakeSystem::Value{kRegSz, Text(kFolder, false)},
                                         {kFolderTool},
                                         {kFolderTool},
                                         true,
                                         {kFolderTool},
                                         {kMsinfoKey, kLocationKey}},
                             // A folder, a hidden or a system file of that name is not an ordinary file.
                             SysInfoCase{"SecondValueWithoutAnOrdinaryToolFile",
                                         {},
                                         FakeSystem::Value{kRegSz, Text(kFolder, true)},
                                         {},
                                         {kFolderTool},
                                         false,
                                         {},
                                         {kMsinfoKey, kLocationKey}},
                             // A first value of another type than text starts an empty command.
                             SysInfoCase{"FirstValueOfAnotherType",
                                         FakeSystem::Value{2 /* expandable text */, Text(kTool, true)},
                                         FakeSystem::Value{kRegSz, Text(kFolder, true)},
                                         {kFolderTool},
                                         {kFolderTool, kTool},
                                         false,
                                         {""},
                                         {kMsinfoKey}},
                             // A value with no data is a failure, not a miss: the second value is never tried.
                             SysInfoCase{"FirstValueWithNoData",
                                         FakeSystem::Value{kRegSz, ""},
                                         FakeSystem::Value{kRegSz, Text(kFolder, true)},
                                         {kFolderTool},
                                         {kFolderTool},
                                         false,
                                         {},
                                         {kMsinfoKey}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever goes wrong, a start that throws included, ends in the one message and not in a crash.
TEST_F(StartSysInfoTest, AStartThatThrowsEndsInTheOneMessage) {
    system.Put(kMsinfoKey, "PATH", {kRegSz, Text(kTool, true)});
    // The fake throws from the start itself, yet the attempt is on record below, so the command
    // did get that far. An exception that left StartSysInfo would fail the test at Run.
    system.startThrows = true;
    Run();
    ExpectUnavailable();
    EXPECT_EQ(system.startAttempts, std::vector<std::string>{kTool});
}

TEST_F(StartSysInfoTest, EachClickStartsAfresh) {
    // The registry is still empty, so this click shows the message and attempts no start. The
    // value put in next must be seen by the second click, which fails if the first result is
    // remembered.
    Run();
    system.Put(kMsinfoKey, "PATH", {kRegSz, Text(kTool, true)});
    system.startable = {kTool};
    Run();
    ExpectUnavailable();  // only from the first click
    EXPECT_EQ(system.startAttempts, std::vector<std::string>{kTool});
}

struct ValueCase {
    const char* name;
    // The type and the raw bytes as the registry holds them, a closing zero included if there is
    // one.
    FakeSystem::Value stored;
    bool read;
    std::string text;
};

void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.name; }

class GetKeyValueCases : public testing::TestWithParam<ValueCase> {};

TEST_P(GetKeyValueCases, ReadsTextAndNumbers) {
    const ValueCase& c = GetParam();
    FakeSystem system;
    system.Put("K", "V", c.stored);
    // A starting text that no case stores tells "left alone" from "emptied": an unreadable value
    // must end as "", while a value of another type keeps these words.
    std::string value = "as passed";
    EXPECT_EQ(WasRead(GetKeyValue(system, RegistryRoot::LocalMachine, "K", "V", value)), c.read);
    EXPECT_EQ(value, c.text);
    EXPECT_TRUE(system.openKeys.empty());
}

// The lengths are spelled out because the literals hold zeros: "C:\tool" is 7 bytes and its zero
// the eighth. Text may fill the 1024 bytes of the buffer, and one byte more is refused. Numbers
// are four bytes, lowest first, and signed: 1a 01 00 00 is 0x11a, or 282, and four ff bytes are
// -1. The other type counts as read although the text was not touched.
INSTANTIATE_TEST_SUITE_P(
    Values, GetKeyValueCases,
    testing::Values(ValueCase{"TextLosesItsZero", {kRegSz, std::string("C:\\tool\0", 8)}, true, "C:\\tool"},
                    ValueCase{"TextWithoutZeroKeepsAllBytes", {kRegSz, "C:\\tool"}, true, "C:\\tool"},
                    ValueCase{"TextOfExactlyTheBuffer", {kRegSz, std::string(1024, 'a')}, true, std::string(1024, 'a')},
                    ValueCase{"TextOverTheBufferIsUnreadable", {kRegSz, std::string(1025, 'a')}, false, ""},
                    ValueCase{"Number", {kRegDword, std::string("\x1a\x01\x00\x00", 4)}, true, "282"},
                    ValueCase{"NegativeNumber", {kRegDword, std::string("\xff\xff\xff\xff", 4)}, true, "-1"},
                    ValueCase{"OtherTypeLeavesTheText", {2, std::string("%SystemRoot%\0", 13)}, true, "as passed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GetKeyValue, MissingKeyOrValueEmptiesTheText) {
    FakeSystem system;
    system.Put("K", "V", {kRegSz, "x"});
    std::string value = "as passed";
    EXPECT_FALSE(WasRead(GetKeyValue(system, RegistryRoot::LocalMachine, "other", "V", value)));
    EXPECT_EQ(value, "");
    // Set again because the first miss emptied it; without this the second check would pass on the
    // old empty text.
    value = "as passed";
    EXPECT_FALSE(WasRead(GetKeyValue(system, RegistryRoot::LocalMachine, "K", "W", value)));
    EXPECT_EQ(value, "");
    // The second lookup found key "K" and only missed the value, so there was a key to close on
    // that way out as well.
    EXPECT_TRUE(system.openKeys.empty());
}

TEST(GetKeyValue, ValueWithNoDataFailsAndClosesTheKey) {
    FakeSystem system;
    system.Put("K", "V", {kRegSz, ""});
    std::string value;
    // A stored value with no data has to come back as a failure, so that the command stops there,
    // as in the case FirstValueWithNoData, and does not go on to its second value.
    EXPECT_FALSE(GetKeyValue(system, RegistryRoot::LocalMachine, "K", "V", value).Ok());
    EXPECT_TRUE(system.openKeys.empty());
}

}  // namespace
