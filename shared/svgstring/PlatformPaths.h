// The folders the engine keeps its files in, from the process environment.
// Each answer ends with "/" so a file name can be appended directly. The
// integer arguments are accepted for callers on other platforms and ignored.
#ifndef PLATFORM_PATHS_H
#define PLATFORM_PATHS_H

#include "XPString.h"

// $TMPDIR, or /tmp when it is unset or empty.
void GetTempPath(XPString& path, int unused, int* unusedOut);
// $HOME, or / when it is unset.
void GetUserLocalPath(XPString& path, int unused, int* unusedOut);
// The per-user data folder inside the home folder.
void GetAppDataPath(XPString& path, int unused, int* unusedOut);
// Where a user style sheet would live.
void GetUserStyleSheet(XPString& path);
void GetSystemPath(XPString& path, int unused, int* unusedOut);

#endif // PLATFORM_PATHS_H
