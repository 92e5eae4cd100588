// The recovery file under %LOCALAPPDATA%\KIVO of an editor killed as the task manager kills it: a
// copy of this test program keeps a level there and is ended with TerminateProcess; while it
// runs its file is its own, and once it is gone the level is offered and comes back.
#include <aclapi.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <optional>

#include "app/Recovery.h"
#include "platform/NativePathStyle.h"
#include "platform/RecoveryFolder.h"
#include "platform/SmallFileReader.h"
#include "tests/support/FakeToolkit.h"
#include "tests/support/MemoryFiles.h"
#include "tests/support/MemoryReader.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextOf.h"
#include "tests/support/WindowsTools.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

constexpr const wchar_t* kReadyFile = L"KIVO_RECOVERY_READY_FILE";

// A level in C:\levels\lvl.x after a few clicks, and the services it was made with.
struct Clicked {
    Clicked() {
        reader.files["C:\\levels\\lvl.x"] = TextOf(LevelGrid{});
        EXPECT_TRUE(level.OpenFile("C:\\levels\\lvl.x"));
        level.Editor().Select(4);
        level.Editor().PlaceAt({3, 5});
        level.Editor().PlaceAt({4, 5});
        level.Editor().Select(11);
        level.Editor().PlaceAt({6, 7});
    }
    FakeToolkit toolkit;
    MemoryFiles files;
    MemoryReader reader;
    EditedLevel level{{toolkit, files, reader, kNativePathStyle}};
};

TEST(WindowsRecovery, AKilledEditorsLevelIsOfferedAndComesBack) {
    if (const auto ready = ReportFile(kReadyFile)) {  // the copy, started below: an editor that is killed
        RecoveryFolder files(StateFolder());
        KeptRecovery kept(files, [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
        kept.Keep(Clicked().level);
        WriteBytes(*ready, "ready");
        Sleep(INFINITE);
    }
    TempFolder folder;
    const std::wstring local = (folder.Path() / L"Local \u00fc").wstring();
    std::filesystem::create_directories(local);
    _wputenv_s(L"LOCALAPPDATA", local.c_str());  // the copy inherits it too
    const auto ready = folder.Path() / L"ready";
    SetEnvironmentVariableW(kReadyFile, ready.c_str());

    std::vector<wchar_t> self(32768);
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    std::wstring commandLine = L"\"" + std::wstring(self.begin(), self.end()) + L"\" --gtest_filter=WindowsRecovery.*";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(self.data(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process));
    SetEnvironmentVariableW(kReadyFile, nullptr);
    const bool wasReady = WaitForFile(ready);

    RecoveryFolder files(StateFolder());
    ASSERT_TRUE(wasReady);
    for (const LeftBehind& file : files.LeftBehindFiles()) EXPECT_FALSE(files.Take(file)) << "the running editor's own";
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    FakeToolkit toolkit;
    toolkit.askAnswers = {Answer::Yes};
    KeptRecovery kept(files, [](const std::string& line) { ADD_FAILURE() << line; });
    SmallFileReader reader;
    MemoryFiles levelFiles;
    EditedLevel level({toolkit, levelFiles, reader, kNativePathStyle});
    EXPECT_TRUE(OfferLeftBehind(level, kept));
    ASSERT_EQ(toolkit.boxes.size(), 1u);
    EXPECT_EQ(toolkit.boxes[0].title, std::optional<std::string>(kRestoreTitle));
    EXPECT_TRUE(toolkit.boxes[0].prompt.starts_with(
        "The level last saved as C:\\levels\\lvl.x was not saved when KIVO ended, last changed "))
        << toolkit.boxes[0].prompt;
    EXPECT_EQ(level.Editor().Grid(), Clicked().level.Editor().Grid());
    EXPECT_EQ(level.Path(), "C:\\levels\\lvl.x");
    EXPECT_TRUE(level.Editor().Modified());
    ASSERT_TRUE(files.OwnPath());
    EXPECT_TRUE(files.OwnPath()->starts_with(Utf8(local) + "\\KIVO\\level-")) << *files.OwnPath();
    kept.Remove();
}

// Sets LOCALAPPDATA, or unsets it with nullptr, until the end of the scope.
class LocalAppData {
public:
    explicit LocalAppData(const wchar_t* value) {
        if (const wchar_t* old = _wgetenv(L"LOCALAPPDATA")) old_ = old;
        _wputenv_s(L"LOCALAPPDATA", value != nullptr ? value : L"");
    }
    ~LocalAppData() { _wputenv_s(L"LOCALAPPDATA", old_ ? old_->c_str() : L""); }

private:
    std::optional<std::wstring> old_;
};

TEST(WindowsRecovery, TheStateFolderIsKivoInLocalAppData) {
    {
        const LocalAppData local(L"C:\\Users\\Me \u00fc\\AppData\\Local");
        const Result<std::string> found = StateFolder();
        ASSERT_TRUE(found) << found.Error().reason;
        EXPECT_EQ(*found, "C:\\Users\\Me \xc3\xbc\\AppData\\Local\\KIVO");
    }
    const LocalAppData none(nullptr);
    EXPECT_FALSE(StateFolder());
}

// Grants everyone the right to add files to the folder, as a folder shared with all would.
bool LetEveryoneWrite(const std::filesystem::path& folder) {
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    if (!AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone)) return false;
    PACL old = nullptr, grown = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    bool done = GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &old,
                                      nullptr, &descriptor) == ERROR_SUCCESS;
    EXPLICIT_ACCESSW grant{};
    grant.grfAccessPermissions = FILE_ADD_FILE | FILE_LIST_DIRECTORY;
    grant.grfAccessMode = GRANT_ACCESS;
    grant.grfInheritance = NO_INHERITANCE;
    grant.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    grant.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    grant.Trustee.ptstrName = static_cast<LPWSTR>(everyone);
    done = done && SetEntriesInAclW(1, &grant, old, &grown) == ERROR_SUCCESS;
    std::wstring name = folder.wstring();
    done = done && SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                         grown, nullptr) == ERROR_SUCCESS;
    LocalFree(grown);
    LocalFree(descriptor);
    FreeSid(everyone);
    return done;
}

// A folder that the editor makes is the user's own and is used; one that everyone may write to
// is not, and nothing is written or looked for there.
TEST(WindowsRecovery, AFolderOthersMayWriteIsNotUsed) {
    TempFolder folder;
    RecoveryFolder made((folder.Path() / L"made" / L"KIVO").string());
    const Result<> written = made.Write("level");
    ASSERT_TRUE(written) << written.Error().reason;
    made.Remove();

    const auto shared = folder.Path() / L"shared";
    std::filesystem::create_directories(shared);
    if (!LetEveryoneWrite(shared)) GTEST_SKIP() << "the folder's access list cannot be changed here";
    WriteBytes(shared / "level-7.recovery", "KIVO recovery 1\nfile 0 \n");
    RecoveryFolder files(shared.string());
    EXPECT_EQ(files.LeftBehindFiles().size(), 0u);
    const Result<> refused = files.Write("level");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Error().reason, "the folder can be written by other users");
    EXPECT_FALSE(files.OwnPath());
}

// A link at the folder's name is not followed, nor one at the recovery file's name.
TEST(WindowsRecovery, NoLinkIsFollowed) {
    TempFolder folder;
    const auto real = folder.Path() / L"real", link = folder.Path() / L"KIVO";
    std::filesystem::create_directories(real);
    // Wine reports success and makes nothing; Windows without the right to make links refuses.
    const auto isLink = [](const std::filesystem::path& path) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    };
    if (!CreateSymbolicLinkW(link.c_str(), real.c_str(),
                             SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) ||
        !isLink(link))
        GTEST_SKIP() << "no symbolic link can be made here";
    RecoveryFolder throughLink(link.string());
    const Result<> refused = throughLink.Write("level");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Error().reason, "the folder is a link, not a folder of the user's own");
    EXPECT_TRUE(std::filesystem::is_empty(real));

    const auto level = folder.Path() / L"lvl.x";
    WriteBytes(level, "level={}");
    const auto own = real / ("level-" + std::to_string(GetCurrentProcessId()) + ".recovery");
    ASSERT_TRUE(CreateSymbolicLinkW(own.c_str(), level.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE));
    ASSERT_TRUE(isLink(own));
    {
        RecoveryFolder files(real.string());
        const Result<> written = files.Write("recovery text");
        ASSERT_TRUE(written) << written.Error().reason;
        EXPECT_EQ(ReadBytes(std::filesystem::u8path(*files.OwnPath())), "recovery text");
        files.Remove();
    }
    EXPECT_EQ(ReadBytes(level), "level={}");
}

}  // namespace
