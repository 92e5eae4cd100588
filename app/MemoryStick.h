#pragma once
// Finding the PSP's memory stick among the mounted drives, so that Save to PSP can offer it. The
// system's drives are listed by the platform layer; the search itself is here, over any list.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Failure.h"

namespace kivo {

// A mounted file system or drive.
struct Mount {
    std::string answer;  // what Save to PSP takes for it: the drive letter on Windows, the mount folder elsewhere
    std::string root;    // its root folder as the folder listing takes it ("E:\", "/media/alice/STICK")
};

// The names of the folders in a folder. It may block (a network drive, an empty card reader), so
// it is called off the caller's thread and may outlive the search that called it: it owns all it uses.
using FolderLister = std::function<Result<std::vector<std::string>>(const std::string& folder)>;

struct Drives {
    std::function<std::vector<Mount>()> mounts;  // listed afresh at every search; none when empty
    FolderLister folders;
};

// A drive that has not answered by then is skipped.
inline constexpr std::chrono::milliseconds kDriveAnswerTime{200};

// The first mount, by its answer (the letter, or the path), whose root holds a PSP folder holding a
// GAME folder, both in any letter case; nothing when there is none. Every root is looked at on a
// thread of its own at the same time, and the search returns once each has answered or the wait is over.
// Pinned by Drives/MountTables and CommandLineProgram.SaveToPspOffersTheMountedStick.
std::optional<std::string> FindMemoryStick(const Drives& drives, std::chrono::milliseconds wait = kDriveAnswerTime);

// The folder of each part in turn, below `folder`, in the letter case it has there where it exists
// (the name as given where it is there too); the parts from the first missing one on as given.
// Pinned by PspPath.TheFoldersOnTheStickKeepTheirLetterCase.
std::vector<std::string> InExistingCase(const FolderLister& folders, const std::string& folder,
                                        const std::vector<std::string>& parts, char separator);

}  // namespace kivo
