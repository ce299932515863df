// One section of the preferences file: its name and its key-value pairs in
// the order the file lists them. Texts are UTF-8; a key or value that does
// not exist is an absent text, which is not the same as an empty one.
#ifndef PREFS_FILE_SECTION_H
#define PREFS_FILE_SECTION_H

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

using PrefsText = std::optional<std::string>;

struct KeyValuePair {
    std::string key;
    std::string value;
};

class PrefsFileSection {
public:
    explicit PrefsFileSection(std::string name) : m_name(std::move(name)) {}

    const std::string& name() const { return m_name; }
    int count() const { return static_cast<int>(m_entries.size()); }
    const KeyValuePair& entry(int index) const { return m_entries[static_cast<size_t>(index)]; }

    // The first entry with the key, or null.
    KeyValuePair* findKeyValuePairByKey(const std::string& key);
    // The entry with the key, appended after the others when new.
    KeyValuePair& findOrAddKeyValuePairByKey(const std::string& key);
    // Removes the first entry with the key; later entries move up.
    void removeKeyValuePair(const std::string& key);
    // Takes over the other section's name and entries, leaving it empty.
    void absorb(PrefsFileSection& other);
    // The section line, one line per entry and an empty line; false when
    // the stream refuses them.
    bool writeToFile(std::FILE* file) const;

private:
    std::string m_name;
    std::vector<KeyValuePair> m_entries;
};

#endif // PREFS_FILE_SECTION_H
