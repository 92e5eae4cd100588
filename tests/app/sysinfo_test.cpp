// The System Info command over an in-memory registry.
#include <gtest/gtest.h>

#include "FakeSystem.h"
#include "FakeToolkit.h"
#include "SysInfo.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

const std::string kMsinfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const std::string kLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
const std::string kTool = "C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo\\msinfo32.exe";
const std::string kFolder = "C:\\Windows\\System32";
const Box kUnavailable{"msg", "System Information Is Unavailable At This Time", std::nullopt, ""};

std::string Text(const std::string& s, bool withZero) { return withZero ? s + '\0' : s; }

class StartSysInfoTest : public testing::Test {
protected:
    FakeSystem system;
    FakeToolkit toolkit;

    void Run() {
        StartSysInfo(system, toolkit);
        EXPECT_TRUE(system.openKeys.empty()) << "a registry key was left open";
        for (std::uint32_t access : system.accessAsked) EXPECT_EQ(access, kKeyRead);
    }
    void ExpectUnavailable() { EXPECT_EQ(toolkit.boxes, std::vector<Box>{kUnavailable}); }
};

TEST_F(StartSysInfoTest, FirstValueFoundIsStartedAndTheSecondNotRead) {
    system.Put(kMsinfoKey, "PATH", {kRegSz, Text(kTool, true)});
    system.Put(kLocationKey, "MSINFO", {kRegSz, Text(kFolder, true)});
    system.startable = {kTool};
    Run();
    EXPECT_EQ(system.startAttempts, std::vector<std::string>{kTool});
    EXPECT_EQ(system.opened, std::vector<std::string>{kMsinfoKey});
    EXPECT_TRUE(toolkit.boxes.empty());
}

TEST_F(StartSysInfoTest, NeitherValuePresent) {
    Run();
    ExpectUnavailable();
    EXPECT_EQ(system.opened, (std::vector<std::string>{kMsinfoKey, kLocationKey}));
    EXPECT_TRUE(system.startAttempts.empty());
}

TEST_F(StartSysInfoTest, FirstValueNamesNothingThatStarts) {
    system.Put(kMsinfoKey, "PATH", {kRegSz, Text("C:\\nothing.exe", true)});
    system.Put(kLocationKey, "MSINFO", {kRegSz, Text(kFolder, true)});
    Run();
    ExpectUnavailable();
    EXPECT_EQ(system.startAttempts, std::vector<std::string>{"C:\\nothing.exe"});
    EXPECT_EQ(system.opened, std::vector<std::string>{kMsinfoKey});
}

TEST_F(StartSysInfoTest, SecondValueWithTheToolInItsFolder) {
    system.Put(kLocationKey, "MSINFO", {kRegSz, Text(kFolder, false)});
    system.ordinaryFiles = {kFolder + "\\MSINFO32.EXE"};
    system.startable = {kFolder + "\\MSINFO32.EXE"};
    Run();
    EXPECT_TRUE(toolkit.boxes.empty());
    EXPECT_EQ(system.startAttempts, std::vector<std::string>{kFolder + "\\MSINFO32.EXE"});
}

TEST_F(StartSysInfoTest, SecondValueWithoutAnOrdinaryToolFile) {
    // A folder, a hidden or a system file of that name is not an ordinary file.
    system.Put(kLocationKey, "MSINFO", {kRegSz, Text(kFolder, true)});
    system.startable = {kFolder + "\\MSINFO32.EXE"};
    Run();
    ExpectUnavailable();
    EXPECT_TRUE(system.startAttempts.empty());
}

TEST_F(StartSysInfoTest, FirstValueOfAnotherTypeStartsAnEmptyCommand) {
    system.Put(kMsinfoKey, "PATH", {2 /* expandable text */, Text(kTool, true)});
    system.Put(kLocationKey, "MSINFO", {kRegSz, Text(kFolder, true)});
    system.ordinaryFiles = {kFolder + "\\MSINFO32.EXE"};
    system.startable = {kFolder + "\\MSINFO32.EXE", kTool};
    Run();
    ExpectUnavailable();
    EXPECT_EQ(system.startAttempts, std::vector<std::string>{""});
    EXPECT_EQ(system.opened, std::vector<std::string>{kMsinfoKey});
}

TEST_F(StartSysInfoTest, ValueWithNoDataIsAFailureNotAMiss) {
    system.Put(kMsinfoKey, "PATH", {kRegSz, ""});
    system.Put(kLocationKey, "MSINFO", {kRegSz, Text(kFolder, true)});
    system.ordinaryFiles = {kFolder + "\\MSINFO32.EXE"};
    system.startable = {kFolder + "\\MSINFO32.EXE"};
    Run();
    ExpectUnavailable();
    EXPECT_EQ(system.opened, std::vector<std::string>{kMsinfoKey});  // the second value is never tried
}

TEST_F(StartSysInfoTest, EachClickStartsAfresh) {
    Run();
    system.Put(kMsinfoKey, "PATH", {kRegSz, Text(kTool, true)});
    system.startable = {kTool};
    Run();
    ExpectUnavailable();  // only from the first click
    EXPECT_EQ(system.startAttempts, std::vector<std::string>{kTool});
}

struct ValueCase {
    const char* name;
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
    std::string value = "as passed";
    EXPECT_EQ(GetKeyValue(system, RegistryRoot::LocalMachine, "K", "V", value), c.read);
    EXPECT_EQ(value, c.text);
    EXPECT_TRUE(system.openKeys.empty());
}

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
    EXPECT_FALSE(GetKeyValue(system, RegistryRoot::LocalMachine, "other", "V", value));
    EXPECT_EQ(value, "");
    value = "as passed";
    EXPECT_FALSE(GetKeyValue(system, RegistryRoot::LocalMachine, "K", "W", value));
    EXPECT_EQ(value, "");
    EXPECT_TRUE(system.openKeys.empty());
}

TEST(GetKeyValue, ValueWithNoDataThrowsAndClosesTheKey) {
    FakeSystem system;
    system.Put("K", "V", {kRegSz, ""});
    std::string value;
    EXPECT_THROW(GetKeyValue(system, RegistryRoot::LocalMachine, "K", "V", value), RegistryError);
    EXPECT_TRUE(system.openKeys.empty());
}

}  // namespace
