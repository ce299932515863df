/*
 * Formats printf-style lines into one owned file and turns raw bytes into text that fits on a
 * single line. Until open() has made a file, line() returns without writing, so callers can log
 * without checking.
 */
#include "CallLog.h"

#include <cstdarg>

CallLog::~CallLog()
{
    if (m_file)
        std::fclose(m_file);
}

bool CallLog::open(const std::string& path)
{
    if (path.empty())
        return true;
    m_file = std::fopen(path.c_str(), "w");
    return m_file != nullptr;
}

void CallLog::line(const char* format, ...)
{
    if (!m_file)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(m_file, format, arguments);
    va_end(arguments);
    std::fputc('\n', m_file);
    std::fflush(m_file);
}

std::string CallLog::escaped(const char* bytes, std::size_t length)
{
    std::string out;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\\': out += "\\\\"; break;
        default:
            // c is unsigned, so bytes from 0x80 up compare as large values, not negative ones.
            // 0xE9 becomes \xE9, whose four characters and terminator fill hex exactly.
            if (c < 0x20 || c >= 0x7F) {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                out += hex;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out;
}
