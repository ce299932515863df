/*
 * Keeps the entries in a plain list searched from the front, so file order survives a load and
 * save, and a duplicate key is reached only through its first entry.
 */
#include "PrefsFileSection.h"

KeyValuePair* PrefsFileSection::findKeyValuePairByKey(const std::string& key)
{
    for (KeyValuePair& pair : m_entries) {
        if (pair.key == key)
            return &pair;
    }
    return nullptr;
}

KeyValuePair& PrefsFileSection::findOrAddKeyValuePairByKey(const std::string& key)
{
    if (KeyValuePair* pair = findKeyValuePairByKey(key))
        return *pair;
    // Growing the list may move its entries, so pointers and references handed out earlier must
    // not be used afterwards.
    m_entries.push_back(KeyValuePair{key, std::string()});
    return m_entries.back();
}

void PrefsFileSection::removeKeyValuePair(const std::string& key)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->key == key) {
            m_entries.erase(it);
            return;
        }
    }
}

void PrefsFileSection::absorb(PrefsFileSection& other)
{
    m_name = std::move(other.m_name);
    m_entries = std::move(other.m_entries);
    // A moved-from string may still hold text, so emptiness is made certain here.
    other.m_name.clear();
    other.m_entries.clear();
}

bool PrefsFileSection::writeToFile(std::FILE* file) const
{
    if (std::fprintf(file, "[%s]\n", m_name.c_str()) < 0)
        return false;
    for (const KeyValuePair& pair : m_entries) {
        if (std::fprintf(file, "%s=%s\n", pair.key.c_str(), pair.value.c_str()) < 0)
            return false;
    }
    return std::fputs("\n", file) >= 0;
}
