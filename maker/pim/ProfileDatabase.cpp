#include "ProfileDatabase.h"

#include "PimState.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace pim {

namespace {

namespace fs = std::filesystem;

// Profiles sit in the folders or a few levels of subfolders (one per
// vendor or tool); deeper trees and folder links are not followed.
constexpr int kMaxDepth = 3;

bool isAbsolute(const char* path)
{
    return path && path[0] == '/';
}

} // namespace

ProfileDatabase& installedProfiles()
{
    return pimState().installed;
}

std::vector<std::string> ProfileDatabase::folders()
{
    std::vector<std::string> result{"/usr/share/color/icc"};
    if (const char* data = std::getenv("XDG_DATA_HOME"); isAbsolute(data))
        result.push_back(std::string(data) + "/icc");
    else if (const char* home = std::getenv("HOME"); isAbsolute(home))
        result.push_back(std::string(home) + "/.local/share/icc");
    return result;
}

std::vector<uint8_t> readProfileFile(const std::string& path)
{
    std::error_code error;
    const uintmax_t size = fs::file_size(path, error);
    if (error || size < kMinProfileLength)
        return {};
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes(kMinProfileLength);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), kMinProfileLength))
        return {};
    const std::optional<uint32_t> length = profileLength(bytes.data(), std::min<uintmax_t>(size, kMaxProfileLength));
    if (!length)
        return {};
    bytes.resize(*length);
    if (!file.read(reinterpret_cast<char*>(bytes.data()) + kMinProfileLength, *length - kMinProfileLength))
        return {};
    return bytes;
}

void ProfileDatabase::build()
{
    if (m_built)
        return;
    m_built = true;
    for (const std::string& folder : folders())
        scanFolder(folder);
}

void ProfileDatabase::scanFolder(const std::string& folder)
{
    std::error_code error;
    std::vector<std::string> paths;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it.depth() >= kMaxDepth)
            it.disable_recursion_pending();
        std::error_code typeError;
        if (it->is_regular_file(typeError))
            paths.push_back(it->path().string());
    }
    // Directory order is the file system's; sorted, the first of two
    // profiles with one description is always the same.
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) {
        const std::vector<uint8_t> bytes = readProfileFile(path);
        if (bytes.empty())
            continue;
        if (std::optional<ProfileFacts> facts = readProfileFacts(bytes.data(), static_cast<uint32_t>(bytes.size())))
            m_entries.push_back(Entry{path, std::move(*facts)});
    }
}

void ProfileDatabase::clear()
{
    for (Entry& entry : m_entries)
        liveProfiles().unreference(entry.loaded);
    // Swapped out rather than cleared, so that the memory goes too: the
    // database itself is never destroyed.
    std::vector<Entry>().swap(m_entries);
    m_built = false;
}

PimProfile* ProfileDatabase::findByDescription(const std::string& description)
{
    for (Entry& entry : m_entries) {
        if (entry.facts.description == description)
            return load(entry);
    }
    return nullptr;
}

PimProfile* ProfileDatabase::findById(const ProfileId& id)
{
    if (isZero(id))
        return nullptr;
    for (Entry& entry : m_entries) {
        if (entry.facts.id == id)
            return load(entry);
    }
    return nullptr;
}

PimProfile* ProfileDatabase::load(Entry& entry)
{
    if (!entry.loaded) {
        PimProfile* profile = newProfile(readProfileFile(entry.path));
        if (!profile)
            return nullptr;
        // The file changed since the scan: it no longer holds the profile
        // that was found.
        if (profile->facts.id != entry.facts.id || profile->facts.description != entry.facts.description) {
            liveProfiles().unreference(profile);
            return nullptr;
        }
        entry.loaded = profile;
    }
    liveProfiles().reference(entry.loaded);
    return entry.loaded;
}

} // namespace pim
