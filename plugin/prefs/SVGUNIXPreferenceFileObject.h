// The preferences file in memory: parsed whole when the object is made,
// changed by section and key, and written back whole when the object goes
// if anything changed.
//
// The file is plain text: "[section]" lines, each followed by "key=value"
// lines. Lines before the first section have no section to go into and are
// dropped. A name or value that could not be read back as written (a line
// break anywhere, "]" in a section, "=" in a key) is refused.
#ifndef SVG_UNIX_PREFERENCE_FILE_OBJECT_H
#define SVG_UNIX_PREFERENCE_FILE_OBJECT_H

#include <string>
#include <vector>

#include "PrefsFileSection.h"

class SVGUNIXPreferenceFileObject {
public:
    // Parses `fileName`; an empty name stands for no file at all (nothing
    // is read and nothing will be written).
    explicit SVGUNIXPreferenceFileObject(std::string fileName);
    // Writes the file back when something changed.
    ~SVGUNIXPreferenceFileObject();
    SVGUNIXPreferenceFileObject(const SVGUNIXPreferenceFileObject&) = delete;
    SVGUNIXPreferenceFileObject& operator=(const SVGUNIXPreferenceFileObject&) = delete;

    // The preferences file of the user: $HOME/.derizedi/preferences.txt, or
    // an empty name when HOME is unset or empty.
    static std::string defaultFileName();

    const PrefsText& getSection() const { return m_section; }
    // Makes a section current (it need not exist yet).
    void setSection(const PrefsText& section) { m_section = section; }
    // Makes a section current and adds it when it does not exist yet.
    void setPreExistingSection(const std::string& section);
    const std::string& getFileName() const { return m_fileName; }
    bool isModified() const { return m_modified; }

    // The key's value in the current section; absent when the section or
    // the key does not exist.
    PrefsText getString(const std::string& key) const;
    // Stores a value in the current section (added when new); false, and
    // nothing changed, when no section is current or a text is refused.
    bool setString(const std::string& key, const std::string& value);
    // Removes the key from the current section when that exists.
    void clearEntry(const std::string& key);
    // Writes the file when modified; false when it could not be saved.
    bool flushOutput();

    // Whether the texts can be written and read back as they are.
    static bool isWritableSection(const std::string& section);
    static bool isWritableKey(const std::string& key);
    static bool isWritableValue(const std::string& value);

private:
    void parseFile();
    void parseLine(const char* line);
    PrefsFileSection* findSection(const std::string& name);
    PrefsFileSection& findOrAddSection(const std::string& name);

    std::string m_fileName;
    PrefsText m_section;
    std::vector<PrefsFileSection> m_sections;
    bool m_modified = false;
};

#endif // SVG_UNIX_PREFERENCE_FILE_OBJECT_H
