/*
 * Looks up named switches in an environment variable and turns their text into strings, truth
 * values or bounded whole numbers. The boolean and number readers both go through the one text
 * lookup with a small local buffer, and each picks a default that lets it handle an unset option.
 * The environment is read afresh on each lookup, except for the verbose flag, which is cached.
 */
#include "XPOptions.h"

#include <cstdlib>
#include <cstring>

namespace {

const char kOptionsVariable[] = "KELVO_SVG_OPTIONS";
const char kSeparators[] = " \t\n\r,;";

} // namespace

const char* getOptionValue(const char* name, const char* defaultValue, char* buffer, int bufferSize)
{
    const char* options = std::getenv(kOptionsVariable);
    if (options == nullptr || name == nullptr) {
        return defaultValue;
    }
    const std::size_t nameLength = std::strlen(name);
    // Items are walked in place: the environment must not be written to.
    for (const char* item = options + std::strspn(options, kSeparators); *item != '\0';
         item += std::strspn(item, kSeparators)) {
        const std::size_t itemLength = std::strcspn(item, kSeparators);
        // The length test comes first so that the byte after the name can be read within the item.
        // For "verbosely" and the name "verbose" that byte is 'l', so the search goes on.
        if (itemLength >= nameLength && std::strncmp(item, name, nameLength) == 0) {
            if (itemLength == nameLength) {
                return "";
            }
            if (item[nameLength] == '=') {
                if (buffer == nullptr || bufferSize < 1) {
                    return defaultValue;
                }
                const std::size_t valueLength = itemLength - nameLength - 1;
                const std::size_t room = static_cast<std::size_t>(bufferSize) - 1;
                const std::size_t kept = valueLength < room ? valueLength : room;
                std::memcpy(buffer, item + nameLength + 1, kept);
                buffer[kept] = '\0';
                return buffer;
            }
        }
        item += itemLength;
    }
    return defaultValue;
}

bool getBooleanOptionValue(const char* name, bool defaultValue)
{
    char buffer[16];
    const char* text = getOptionValue(name, defaultValue ? "Y" : "N", buffer, sizeof buffer);
    switch (text[0]) {
    case '0':
    case 'F':
    case 'N':
    case 'f':
    case 'n':
        return false;
    default:
        return true;
    }
}

long getWholeNumberOptionValue(const char* name, long defaultValue, long least, long most)
{
    char buffer[32];
    const char* text = getOptionValue(name, nullptr, buffer, sizeof buffer);
    if (text == nullptr || *text == '\0') {
        return defaultValue;
    }
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Text left over, as in "12ms", gives the default. On overflow strtol answers the largest
    // long, which the last line then holds to most.
    if (*end != '\0' || value < least) {
        return defaultValue;
    }
    return value > most ? most : value;
}

bool isVerboseOutput()
{
    static const bool s_verbose = getBooleanOptionValue("verbose", false);
    return s_verbose;
}
