// The installed profiles, found once per start of the colour engine in
// the system's and the user's ICC folders: /usr/share/color/icc and
// $XDG_DATA_HOME/icc (~/.local/share/icc when that is not set). Each is
// known by its description and its identifier; a profile is read from its
// file again when it is asked for, and kept while the engine runs.
#ifndef PIM_PROFILE_DATABASE_H
#define PIM_PROFILE_DATABASE_H

#include "PimObjects.h"

#include <string>
#include <vector>

namespace pim {

class ProfileDatabase {
public:
    // Scans the folders, unless that was done since the last clear.
    void build();
    // Forgets the profiles and gives back those it held.
    void clear();

    // A new reference to the installed profile of that description or
    // identifier; null when there is none (an all-zero identifier matches
    // nothing) or its file no longer holds it.
    PimProfile* findByDescription(const std::string& description);
    PimProfile* findById(const ProfileId& id);

    // The folders scanned, the system's first.
    static std::vector<std::string> folders();

private:
    struct Entry {
        std::string path;
        ProfileFacts facts;
        PimProfile* loaded = nullptr;  // one reference, while loaded
    };

    void scanFolder(const std::string& folder);
    PimProfile* load(Entry& entry);

    std::vector<Entry> m_entries;
    bool m_built = false;
};

ProfileDatabase& installedProfiles();

// The bytes of a file that may be a profile, cut to the header's length;
// empty when the file cannot be read or cannot be one.
std::vector<uint8_t> readProfileFile(const std::string& path);

} // namespace pim

#endif // PIM_PROFILE_DATABASE_H
