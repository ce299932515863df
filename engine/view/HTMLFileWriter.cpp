/*
 * Builds each call's output in m_pending and sends it to the file with one fwrite. The first call
 * fixes the encoding through start, which also takes the byte-order mark off the input and writes
 * the page head. The encoding, an odd byte left over and the newline flag last from call to call,
 * so one writer serves one source, fed in order.
 */
#include "HTMLFileWriter.h"

namespace {

const char kNarrowHead[] = "<HTML><HEAD><META http-equiv=\"content-type\" "
                           "content=\"text/html;charset=ISO-8859-1\"></HEAD><BODY><PRE>";
const char kUTF8Head[] = "<HTML><HEAD><META http-equiv=\"content-type\" "
                         "content=\"text/html;charset=UTF-8\"></HEAD><BODY><PRE>";
const char kWideHead[] = "<HTML><HEAD><META http-equiv=\"content-type\" "
                         "content=\"text/html;charset=ISO-10646-UCS-2\"></HEAD><BODY><PRE>";
const char kFoot[] = "</PRE></BODY></HTML>";

} // namespace

HTMLFileWriter::HTMLFileWriter(FILE* output, bool pageFrame, bool utf8Head)
    : m_output(output), m_pageFrame(pageFrame), m_utf8Head(utf8Head)
{
}

bool HTMLFileWriter::decode(const char* data, int length, bool last)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
    if (!bytes || length < 0)
        length = 0;
    m_pending.clear();
    // m_calls rises only after start succeeds, so a refused first call leaves the next one to
    // start again.
    if (m_calls == 0 && !start(bytes, length))
        return false;
    ++m_calls;
    if (m_wide)
        appendWide(bytes, length);
    else
        appendNarrow(bytes, length);
    if (last && m_pageFrame)
        put(kFoot);
    if (m_pending.empty())
        return true;
    return m_output && std::fwrite(m_pending.data(), 1, m_pending.size(), m_output) == m_pending.size();
}

bool HTMLFileWriter::start(const unsigned char*& data, int& length)
{
    if (length <= 1)
        return false;
    if ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF)) {
        m_wide = true;
        m_littleEndian = data[0] == 0xFF;
        data += 2;
        length -= 2;
        // Appended as raw bytes, since putUnit would widen each into two. The mark is the same for
        // both input orders because putUnit writes the low byte first.
        m_pending += "\xFF\xFE";
        if (m_pageFrame)
            put(kWideHead);
        return true;
    }
    if (m_pageFrame)
        put(m_utf8Head ? kUTF8Head : kNarrowHead);
    return true;
}

// Goes straight to putUnit so that the page's own tags and the entities are not escaped.
void HTMLFileWriter::put(const char* text)
{
    for (; *text; ++text)
        putUnit(static_cast<unsigned char>(*text));
}

void HTMLFileWriter::putUnit(unsigned unit)
{
    m_pending += static_cast<char>(unit & 0xFF);
    if (m_wide)
        m_pending += static_cast<char>((unit >> 8) & 0xFF);
}

void HTMLFileWriter::putSourceCharacter(unsigned character)
{
    if (character == '\r' || character == '\n') {
        // The flag is a member, so a CR ending one call and an LF starting the next still give one
        // line feed: "a\r\n\nb" becomes "a\nb".
        if (!m_lastWasNewline)
            putUnit('\n');
        m_lastWasNewline = true;
        return;
    }
    m_lastWasNewline = false;
    if (character == '<')
        put("&lt;");
    else if (character == '&')
        put("&amp;");
    else
        putUnit(character);
}

void HTMLFileWriter::appendNarrow(const unsigned char* data, int length)
{
    for (int i = 0; i < length; ++i)
        putSourceCharacter(data[i]);
}

// Units may be split between calls. With 3 bytes, the first two form a unit and the third is
// carried, to be joined with the next call's first byte.
void HTMLFileWriter::appendWide(const unsigned char* data, int length)
{
    int i = 0;
    if (m_hasCarriedByte && length > 0) {
        const unsigned char pair[2] = {m_carriedByte, data[0]};
        m_hasCarriedByte = false;
        i = 1;
        putSourceCharacter(m_littleEndian ? pair[0] | (pair[1] << 8) : (pair[0] << 8) | pair[1]);
    }
    for (; i + 1 < length; i += 2) {
        const unsigned first = data[i];
        const unsigned second = data[i + 1];
        // The bytes 41 00 give 0x0041 in little-endian order, and 00 41 gives the same in
        // big-endian.
        putSourceCharacter(m_littleEndian ? first | (second << 8) : (first << 8) | second);
    }
    if (i < length) {
        m_carriedByte = data[i];
        m_hasCarriedByte = true;
    }
}
