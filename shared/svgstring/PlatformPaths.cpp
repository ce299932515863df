/*
 * Builds each path from an environment variable or a fixed fallback. The home folder's answer is
 * the base to which the data folder and style sheet names are appended.
 */
#include "PlatformPaths.h"

#include <cstdlib>

namespace {
const char kAppDataFolder[] = ".derizedi/";
const char kUserStyleSheet[] = ".derizedi/user.css";
} // namespace

void GetTempPath(XPString& path, int, int*)
{
    // An empty TMPDIR would put temporary files in the root folder.
    const char* dir = std::getenv("TMPDIR");
    path.assign(dir && *dir ? dir : "/tmp");
    path.append("/");
}

void GetUserLocalPath(XPString& path, int, int*)
{
    const char* home = std::getenv("HOME");
    path.assign(home ? home : "/");
    // Appended whatever the text ends with, so an unset HOME gives "//".
    path.append("/");
}

void GetAppDataPath(XPString& path, int, int*)
{
    GetUserLocalPath(path, 0, nullptr);
    path.append(kAppDataFolder);
}

void GetUserStyleSheet(XPString& path)
{
    GetUserLocalPath(path, 0, nullptr);
    path.append(kUserStyleSheet);
}

void GetSystemPath(XPString& path, int, int*)
{
    path.assign("/");
}
