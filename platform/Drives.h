#pragma once
// The system's mounted drives, for the memory stick search: on Windows the drive letters, on other
// systems the mounted file systems (the mount table, then the folders that desktops mount removable
// drives in).

#include <string>
#include <vector>

#include "app/MemoryStick.h"

namespace kivo {

// The drives of this system, listed afresh at each search, and its folder listing.
Drives SystemDrives();

// The names of the folders in a folder, links to folders among them; the system's reason when it
// cannot be listed. It may block on a drive that does not answer.
Result<std::vector<std::string>> FolderNames(const std::string& folder);

#ifndef _WIN32
// The mount points of the mount table in the file at `table` (the format of /proc/self/mounts) but
// for the system's own file systems (proc, sysfs, cgroups, automount points and the like) and what
// is mounted in /proc, /sys and /dev, then every folder inside each of `mediaFolders`; each once, in
// that order. A table that cannot be read adds none. Pinned by the Mounts tests (drives_posix_test).
std::vector<Mount> MountsIn(const std::string& table, const std::vector<std::string>& mediaFolders);
#endif

}  // namespace kivo
