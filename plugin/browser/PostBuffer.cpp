/*
 * Lays out a post as one block of header, body and closing zero. A 5-byte body with the default
 * type gets a 44-byte header, so 49 bytes are to be sent and the buffer holds 50.
 */
#include "PostBuffer.h"

#include <cstdio>
#include <cstring>
#include <string>

bool holdsLineBreak(const char* text)
{
    return text && std::strpbrk(text, "\r\n") != nullptr;
}

bool makePostBuffer(bool bare, const void* body, uint32_t length, const char* contentType,
                    const char* contentEncoding, std::vector<char>& buffer)
{
    buffer.clear();
    if (length > 0 && !body)
        return false;
    std::string header;
    if (!bare) {
        char number[16];
        std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(length));
        header = std::string("Content-Length: ") + number + "\n";
        header += std::string("Content-Type: ") + (contentType ? contentType : "text/plain") + "\n";
        if (contentEncoding && *contentEncoding)
            header += std::string("Content-Encoding: ") + contentEncoding + "\n";
        header += "\n";
    }
    // Added in 64 bits, since a 32-bit sum could wrap to a small number and pass. The closing zero
    // is not counted, as it is not sent.
    if (static_cast<uint64_t>(header.size()) + length > UINT32_MAX)
        return false;
    buffer.reserve(header.size() + length + 1);
    buffer.assign(header.begin(), header.end());
    const char* bytes = static_cast<const char*>(body);
    buffer.insert(buffer.end(), bytes, bytes + length);
    buffer.push_back('\0');
    return true;
}
