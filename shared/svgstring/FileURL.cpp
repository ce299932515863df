#include "FileURL.h"

#include "XPMemory.h"

#include <cstring>

namespace {

const char kFileScheme[] = "file://";
const char kHexDigits[] = "0123456789ABCDEF";

bool isAsciiAlphanumeric(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Bytes a URL path segment may carry unescaped: the unreserved characters,
// the sub-delimiters, ":" and "@", and "/" between segments. Everything
// else in a file name ("%", "#", "?", spaces, bytes of non-ASCII
// characters) must be escaped or the URL would mean another file.
bool isPathSafe(unsigned char c)
{
    return isAsciiAlphanumeric(c) || (c != 0 && std::strchr("-._~!$&'()*+,;=:@/", c) != nullptr);
}

template <typename Out>
void appendPercentEscape(unsigned char c, Out& out)
{
    out += '%';
    out += kHexDigits[c >> 4];
    out += kHexDigits[c & 0x0F];
}

// Escaped bytes take three output bytes; the URL is reserved at its full
// size in one step.
template <typename Out>
void appendPathBytes(const unsigned char* bytes, std::size_t n, Out& out)
{
    if (n == 0 || bytes[0] != '/')
        out += '/';
    for (std::size_t i = 0; i < n; ++i) {
        if (isPathSafe(bytes[i]))
            out += static_cast<char>(bytes[i]);
        else
            appendPercentEscape(bytes[i], out);
    }
}

// Appends the UTF-8 form of UTF-16 text, pairing surrogates; a lone
// surrogate becomes U+FFFD so the URL stays valid UTF-8.
void appendUTF8(const unsigned short* units, XPString& out)
{
    for (std::size_t i = 0; units[i] != 0; ++i) {
        unsigned long cp = units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
}

} // namespace

unsigned long pathToCanonicalURL(const char* path, unsigned long length, XPString& url)
{
    if (!path) {
        url = XPString();
        return 0;
    }
    if (length == 0)
        length = std::strlen(path);
    url.assign(kFileScheme);
    url.reserve(static_cast<XPString::size_type>(sizeof kFileScheme + 1 + 3 * length));
    appendPathBytes(reinterpret_cast<const unsigned char*>(path), length, url);
    return length;
}

void appendURLPunctuation(char c, XPString& url)
{
    if (c != 0 && std::strchr("@!#$%&'()*+,-./:;=?\\_|~", c))
        url += c;
    else
        appendPercentEscape(static_cast<unsigned char>(c), url);
}

bool encodeURL(const XPString& text, XPString& url)
{
    url = XPString();
    if (text.empty())
        return false;
    url.reserve(3 * text.length());
    const char* bytes = text.c_str();
    for (XPString::size_type i = 0; i < text.length(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == ' ')
            url += "%20";
        else if (isAsciiAlphanumeric(c))
            url += static_cast<char>(c);
        else if (c > 0x20 && c < 0x7F)
            appendURLPunctuation(static_cast<char>(c), url);
        else
            appendPercentEscape(c, url);
    }
    return true;
}

bool pathToPlatformURL(const XPString& path, XPUString& url)
{
    url.erase();
    unsigned short* units = XPUString::platformToUnicode(path.c_str(), false, static_cast<int>(path.length()));
    if (!units)
        return false;
    XPString utf8;
    appendUTF8(units, utf8);
    svg_free(units);
    // A path the locale cannot decode comes back empty; a URL of the root
    // folder in its place would name the wrong file.
    if (utf8.empty() && !path.empty())
        return false;

    XPString out(kFileScheme);
    out.reserve(out.length() + 1 + 3 * utf8.length());
    appendPathBytes(reinterpret_cast<const unsigned char*>(utf8.c_str()), utf8.length(), out);
    url.setData(out.c_str(), static_cast<long>(out.length()));
    return true;
}
