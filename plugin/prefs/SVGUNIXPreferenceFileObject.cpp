#include "SVGUNIXPreferenceFileObject.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Preferences are a few short lines; a bigger file is not ours to load
// whole, so only its beginning is read.
constexpr size_t kMaxFileBytes = 1 << 20;
// Lines are read in pieces of at most this many bytes, each piece taken
// as a line of its own.
constexpr size_t kLinePiece = 510;

bool isBlank(char c)
{
    return static_cast<unsigned char>(c) < '!';
}

bool holdsLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

} // namespace

SVGUNIXPreferenceFileObject::SVGUNIXPreferenceFileObject(std::string fileName) : m_fileName(std::move(fileName))
{
    parseFile();
}

SVGUNIXPreferenceFileObject::~SVGUNIXPreferenceFileObject()
{
    flushOutput();
}

std::string SVGUNIXPreferenceFileObject::defaultFileName()
{
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        return std::string();
    return std::string(home) + "/.derizedi/preferences.txt";
}

bool SVGUNIXPreferenceFileObject::isWritableSection(const std::string& section)
{
    return !holdsLineBreak(section) && section.find(']') == std::string::npos;
}

bool SVGUNIXPreferenceFileObject::isWritableKey(const std::string& key)
{
    return !holdsLineBreak(key) && key.find('=') == std::string::npos;
}

bool SVGUNIXPreferenceFileObject::isWritableValue(const std::string& value)
{
    return !holdsLineBreak(value);
}

void SVGUNIXPreferenceFileObject::setPreExistingSection(const std::string& section)
{
    m_section = section;
    findOrAddSection(section);
}

PrefsFileSection* SVGUNIXPreferenceFileObject::findSection(const std::string& name)
{
    for (PrefsFileSection& section : m_sections) {
        if (section.name() == name)
            return &section;
    }
    return nullptr;
}

PrefsFileSection& SVGUNIXPreferenceFileObject::findOrAddSection(const std::string& name)
{
    if (PrefsFileSection* section = findSection(name))
        return *section;
    m_sections.emplace_back(name);
    return m_sections.back();
}

PrefsText SVGUNIXPreferenceFileObject::getString(const std::string& key) const
{
    if (!m_section)
        return std::nullopt;
    auto* self = const_cast<SVGUNIXPreferenceFileObject*>(this);
    PrefsFileSection* section = self->findSection(*m_section);
    if (!section)
        return std::nullopt;
    const KeyValuePair* pair = section->findKeyValuePairByKey(key);
    if (!pair)
        return std::nullopt;
    return pair->value;
}

bool SVGUNIXPreferenceFileObject::setString(const std::string& key, const std::string& value)
{
    if (!m_section || !isWritableSection(*m_section) || !isWritableKey(key) || !isWritableValue(value))
        return false;
    findOrAddSection(*m_section).findOrAddKeyValuePairByKey(key).value = value;
    m_modified = true;
    return true;
}

void SVGUNIXPreferenceFileObject::clearEntry(const std::string& key)
{
    if (!m_section || !isWritableSection(*m_section) || !isWritableKey(key))
        return;
    PrefsFileSection* section = findSection(*m_section);
    if (!section)
        return;
    section->removeKeyValuePair(key);
    m_modified = true;
}

void SVGUNIXPreferenceFileObject::parseFile()
{
    if (m_fileName.empty())
        return;
    std::FILE* file = std::fopen(m_fileName.c_str(), "rb");
    if (!file)
        return;
    // Read in small blocks: every preference look-up parses the file
    // afresh, and a buffer of the largest size, cleared each time, cost the
    // host's start more than the file's few lines.
    std::string text;
    char block[4096];
    while (text.size() < kMaxFileBytes) {
        const size_t read = std::fread(block, 1, std::min(sizeof block, kMaxFileBytes - text.size()), file);
        if (read == 0)
            break;
        text.append(block, read);
    }
    std::fclose(file);

    const PrefsText remembered = m_section;
    m_section.reset();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        if (end - start > kLinePiece)
            end = start + kLinePiece;
        // A piece ends at a zero byte the way a C line buffer does.
        parseLine(std::string(text, start, end - start).c_str());
        start = end;
    }
    m_section = remembered;
}

void SVGUNIXPreferenceFileObject::parseLine(const char* line)
{
    while (*line && isBlank(*line))
        ++line;
    if (!*line)
        return;
    if (*line == '[') {
        ++line;
        const char* close = std::strchr(line, ']');
        size_t length = close ? static_cast<size_t>(close - line) : std::strlen(line);
        // Without "]" the name runs to the end of the line, not into its break.
        if (!close) {
            while (length && (line[length - 1] == '\n' || line[length - 1] == '\r'))
                --length;
        }
        setPreExistingSection(std::string(line, length));
        return;
    }
    const char* equals = std::strchr(line, '=');
    if (!equals || !m_section)
        return;
    const char* value = equals + 1;
    size_t valueLength = std::strlen(value);
    while (valueLength && isBlank(value[valueLength - 1]))
        --valueLength;
    findOrAddSection(*m_section)
        .findOrAddKeyValuePairByKey(std::string(line, static_cast<size_t>(equals - line)))
        .value.assign(value, valueLength);
}

bool SVGUNIXPreferenceFileObject::flushOutput()
{
    if (!m_modified || m_fileName.empty())
        return !m_modified;
    const size_t slash = m_fileName.rfind('/');
    if (slash != std::string::npos && slash > 0)
        ::mkdir(m_fileName.substr(0, slash).c_str(), 0700);

    // The new text goes to a file of its own that then replaces the old one,
    // so a failed or interrupted write never leaves a cut-off file.
    std::string temporary = m_fileName + ".XXXXXX";
    const int descriptor = ::mkstemp(&temporary[0]);
    std::FILE* file = descriptor >= 0 ? ::fdopen(descriptor, "w") : nullptr;
    if (!file) {
        if (descriptor >= 0) {
            ::close(descriptor);
            ::unlink(temporary.c_str());
        }
        std::fputs("Failed to save preferences!\n", stderr);
        return false;
    }
    bool written = true;
    for (const PrefsFileSection& section : m_sections) {
        if (!section.writeToFile(file)) {
            written = false;
            break;
        }
    }
    written = std::fflush(file) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temporary.c_str(), m_fileName.c_str()) != 0) {
        ::unlink(temporary.c_str());
        std::fputs(written ? "Failed to save preferences!\n" : "Failed to write preference file!\n", stderr);
        return false;
    }
    m_modified = false;
    return true;
}
