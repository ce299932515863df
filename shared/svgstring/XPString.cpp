/*
 * Carries out the edits, searches and comparisons of a byte string whose copies share one counted
 * heap block. An edit checks positions and the new length first, calls _Grow to get a private
 * block with enough room, moves bytes inside it and ends with _Eos, which records the length and
 * writes the NUL. Blocks are allocated in _Copy and released when their last owner lets go. Source
 * text that may lie in the string's own block is first held by a second string, since growing or
 * shifting would disturb it. Because null and empty differ, several paths call reserve(1) to give
 * a null string a block of length 0. Searches and comparisons only read and go through a few
 * shared loops.
 */
#include "XPString.h"

#include <cstring>
#include <functional>
#include <utility>

#include "XPMemory.h"

namespace {

// Two below npos, so a length can never be mistaken for npos and length + 1 does not wrap.
const XPString::size_type kMaxSize = 0xFFFFFFFDu;
// Every block holds at least this many bytes, so short appends reuse it.
const XPString::size_type kMinimumCapacityMask = 31;

// A null text measures 0, so callers that must tell null from "" test the pointer themselves.
XPString::size_type measure(const char* text)
{
    return text ? static_cast<XPString::size_type>(std::strlen(text)) : 0;
}

XPString::size_type smaller(XPString::size_type a, XPString::size_type b)
{
    return a < b ? a : b;
}

} // namespace

// ---------------------------------------------------------------------------
// Block handling

// Blocks from svg_malloc are 4-byte aligned, all the header needs.
static_assert(sizeof(XPString::size_type) == 4, "32-bit header words");

// c_str() hands out this one byte for null strings, so it must stay a NUL.
const char XPString::s_nullstr = '\0';

// Expects a block with no other owner left; giveUpBlock checks the count before it comes here.
void XPString::freeBlock(Header* header)
{
    // The check sits inside a member because Header is private to the class.
    static_assert(sizeof(Header) == 12 && alignof(Header) == 4, "three 32-bit header words");
    svg_free(header);
}

// With built false the pointer is only forgotten and no owner count changes; with true this
// string's share is given up first. Either way the string ends up null.
void XPString::_Tidy(bool built)
{
    if (built && m_ptr)
        giveUpBlock(m_ptr);
    m_ptr = nullptr;
}

// Needs a private block with n at most its capacity. The block has capacity + 1 character bytes,
// so the NUL fits even when n equals the capacity.
void XPString::_Eos(size_type n)
{
    header()->length = n;
    m_ptr[n] = '\0';
}

// Moves this string to a new private block for at least n bytes, keeping as much of the old text
// as fits. The capacity is n with its low five bits set: 5 gives 31, 40 gives 63.
void XPString::_Copy(size_type n)
{
    size_type c = n | kMinimumCapacityMask;
    // Setting the low bits of a size near the limit can pass kMaxSize; the exact size is used
    // then.
    if (c > kMaxSize)
        c = n;
    void* block = svg_malloc(static_cast<std::size_t>(c) + sizeof(Header) + 1);
    // If the rounded size cannot be had, the exact size gets one more try before a range error is
    // thrown. The string still holds its old block at that point, so a failure here leaves it
    // unchanged.
    if (!block) {
        c = n;
        block = svg_malloc(static_cast<std::size_t>(c) + sizeof(Header) + 1);
        if (!block)
            _Xran();
    }
    // Only the kept text and the NUL after it are ever read, so the rest of
    // the block is left as it comes: clearing it would cost as much as the
    // copy itself.
    char* characters = static_cast<char*>(block) + sizeof(Header);
    size_type kept = 0;
    if (m_ptr) {
        kept = smaller(length(), c);
        std::memcpy(characters, m_ptr, kept);
    }
    // The old block is given up only after its text was copied: if this was the last owner, the
    // memory is freed here.
    _Tidy(true);
    m_ptr = characters;
    Header* h = header();
    h->extraOwners = 0;
    h->capacity = c;
    _Eos(kept);
}

// Gets the string ready to hold n bytes. True means the block is private and has room, and the
// caller writes its bytes and calls _Eos; false means n was 0 and there is nothing to write. With
// trim, used by the assignments, the old text need not survive and an oversized block is replaced;
// without it the text is kept.
bool XPString::_Grow(size_type n, bool trim)
{
    if (n > kMaxSize)
        _Xlen();
    if (m_ptr && header()->extraOwners > 0) {
        // Going to length 0 needs no copy of a shared block: this string drops its share and
        // becomes null. Callers that want an empty string that is not null must split first or
        // reserve afterwards.
        if (n == 0) {
            --header()->extraOwners;
            m_ptr = nullptr;
            return false;
        }
        _Copy(n);
        return true;
    }
    // A private block is released under trim, which leaves null, and otherwise kept with length 0.
    if (n == 0) {
        if (trim)
            _Tidy(true);
        else if (m_ptr)
            _Eos(0);
        return false;
    }
    if (trim) {
        // Only a smallest-size block is reused under trim. Assigning 5 bytes to a string of
        // capacity 95 frees that block and takes one of 31, so a once long string does not hold on
        // to its memory.
        if (capacity() > kMinimumCapacityMask || capacity() < n) {
            // Dropping the old block first spares _Copy from copying text that is about to be
            // overwritten.
            _Tidy(true);
            _Copy(n);
        }
    } else if (capacity() < n) {
        _Copy(n);
    }
    return true;
}

XPString::size_type XPString::roomFor(size_type n) const
{
    // A private block that must grow gains half its capacity at least, so
    // a text built by many appends is copied a logarithmic number of times.
    // A shared block is copied at the size asked: its copy may never grow.
    if (!m_ptr || header()->extraOwners > 0 || capacity() >= n)
        return n;
    const size_type c = capacity();
    // The comparison is written so that c + c / 2 is computed only when it cannot wrap. Capacity
    // 31 asks for 46, which _Copy rounds to 63; the next step asks for 94 and gets 95.
    const size_type grown = c > kMaxSize - c / 2 ? kMaxSize : c + c / 2;
    return grown > n ? grown : n;
}

// Makes a shared block private before a byte is handed out for writing. A shared empty string
// would turn null here, so callers first make sure the length is above 0.
void XPString::_Freeze()
{
    if (m_ptr && header()->extraOwners > 0)
        _Grow(length(), false);
}

// Unlike _Freeze, this keeps a shared empty string present: it gets an empty block of its own
// instead of becoming null.
void XPString::_Split()
{
    if (m_ptr && header()->extraOwners > 0)
        _Copy(length());  // copies the text, then gives up this string's count
}

void XPString::_Xlen()
{
    throw XPStringException(XPStringException::kLengthError);
}

void XPString::_Xran()
{
    throw XPStringException(XPStringException::kRangeError);
}

// Keeps null as null, so no offset is ever added to a missing block.
char* XPString::_Psum(char* p, size_type n)
{
    return p ? p + n : nullptr;
}

XPString::size_type XPString::_Pdif(const char* p, const char* base)
{
    return p ? static_cast<size_type>(p - base) : 0;
}

// Source and destination often overlap within one block, hence memmove. The test for 0 keeps null
// pointers away from it.
void XPString::_move(char* destination, const char* source, size_type n)
{
    if (n > 0)
        std::memmove(destination, source, n);
}

void XPString::_assign(char* destination, size_type n, char c)
{
    if (n > 0)
        std::memset(destination, static_cast<unsigned char>(c), n);
}

// Answers null for n = 0, which is what ends the loop in find when no start positions are left.
const char* XPString::_find(const char* text, size_type n, char c)
{
    return n > 0 ? static_cast<const char*>(std::memchr(text, c, n)) : nullptr;
}

// Tells whether text lies in this string's own block, the end position included. std::less_equal
// gives a defined order even for pointers into unrelated memory, which a plain <= does not.
bool XPString::pointsInto(const char* text) const
{
    if (!m_ptr || !text)
        return false;
    std::less_equal<const char*> le;
    return le(m_ptr, text) && le(text, m_ptr + capacity());
}

// ---------------------------------------------------------------------------
// Construction

XPString::XPString(const XPString& other, size_type pos, size_type n) : m_ptr(nullptr)
{
    assign(other, pos, n);
}

XPString::XPString(const char* text, size_type n) : m_ptr(nullptr)
{
    // A new string owns nothing yet: the bytes go straight into a fresh
    // block, without the overlap and sharing checks an assignment needs.
    if (!text)
        return;
    // A present text of no bytes must not become null, so it still gets a block.
    if (n == 0) {
        reserve(1);
        return;
    }
    if (n > kMaxSize)
        _Xlen();
    _Copy(n);
    std::memcpy(m_ptr, text, n);
    _Eos(n);
}

XPString::XPString(const char* text) : m_ptr(nullptr)
{
    if (text)
        assign(text);
}

// A count of 0 gives a null string, not an empty one.
XPString::XPString(size_type n, char c) : m_ptr(nullptr)
{
    assign(n, c);
}

XPString XPString::emptyNonNullXPString()
{
    // One block serves every caller: the copy shares it, and a copy that is
    // written to first takes a block of its own.
    static const XPString s_empty = [] {
        XPString s;
        s.reserve(1);
        return s;
    }();
    return s_empty;
}

// ---------------------------------------------------------------------------
// Assignment

XPString& XPString::operator=(const char* text)
{
    return assign(text);
}

XPString& XPString::operator=(char c)
{
    return assign(1, c);
}

XPString& XPString::assign(const XPString& other)
{
    return assign(other, 0, npos);
}

// Three outcomes: a whole non-empty source is shared, a part of it is copied, and an empty range
// gives an empty string, or null when the source is null.
XPString& XPString::assign(const XPString& other, size_type spos, size_type sn)
{
    const size_type sourceLength = other.length();
    if (spos > sourceLength)
        _Xran();
    sn = smaller(sn, sourceLength - spos);
    if (this == &other) {
        // The end is cut first, because erasing the front would shift the positions. For "hello"
        // with spos 1 and sn 3, erase(4) leaves "hell" and erase(0, 1) leaves "ell".
        erase(spos + sn);
        erase(0, spos);
    } else if (sn > 0 && sn == sourceLength) {
        // Whole-string assignment shares instead of copying.
        char* shared = other.m_ptr;
        // If both strings already share this block, the count goes up here and down again in
        // _Tidy, and nothing else changes.
        ++headerOf(shared)->extraOwners;
        _Tidy(true);
        m_ptr = shared;
    } else if (_Grow(sn, true)) {
        _move(m_ptr, other.m_ptr + spos, sn);
        _Eos(sn);
    } else if (sn == 0 && other.m_ptr) {
        // _Grow has just made this string null; an empty but present source must leave it present
        // too.
        reserve(1);
    }
    return *this;
}

XPString& XPString::assign(const char* text, size_type n)
{
    if (!text)
        n = 0;
    // The inner call gets text from the piece's block, which this string does not own, so it does
    // not come back here.
    if (n > 0 && pointsInto(text)) {
        // Growing may free the block the text lies in.
        XPString piece(text, n);
        return assign(piece.c_str(), n);
    }
    if (_Grow(n, true)) {
        _move(m_ptr, text, n);
        _Eos(n);
    } else if (n == 0 && text) {
        reserve(1);
    }
    return *this;
}

XPString& XPString::assign(const char* text)
{
    return assign(text, measure(text));
}

// A count of 0 leaves the string null, while assigning the text "" leaves it empty but present.
XPString& XPString::assign(size_type n, char c)
{
    if (n == npos)
        _Xlen();
    if (_Grow(n, true)) {
        _assign(m_ptr, n, c);
        _Eos(n);
    }
    return *this;
}

// ---------------------------------------------------------------------------
// Append, insert, erase, replace

XPString& XPString::append(const XPString& other)
{
    return append(other, 0, npos);
}

XPString& XPString::append(const XPString& other, size_type spos, size_type sn)
{
    const size_type sourceLength = other.length();
    if (spos > sourceLength)
        _Xran();
    sn = smaller(sn, sourceLength - spos);
    const size_type len = length();
    // Tests the sum without computing it, since len + sn could wrap. Anything that passes but
    // still exceeds kMaxSize is refused in _Grow.
    if (sn >= npos - len)
        _Xlen();
    if (sn == 0) {
        // Appending an empty string turns a null string into an empty one; appending a null string
        // changes nothing.
        if (other.m_ptr)
            reserve(1);
        return *this;
    }
    if (_Grow(roomFor(len + sn), false)) {
        // Read the source only after growing: when it is this string, its
        // text has moved to the new block.
        _move(m_ptr + len, other.m_ptr + spos, sn);
        _Eos(len + sn);
    }
    return *this;
}

XPString& XPString::append(const char* text, size_type n)
{
    if (!text)
        n = 0;
    else if (n == npos)
        n = measure(text);
    // Growing can free the block that text points into, so the bytes are held by a piece of their
    // own first.
    if (n > 0 && pointsInto(text)) {
        XPString piece(text, n);
        return append(piece);
    }
    const size_type len = length();
    if (n >= npos - len)
        _Xlen();
    if (n == 0) {
        if (text)
            reserve(1);
        return *this;
    }
    if (_Grow(roomFor(len + n), false)) {
        _move(m_ptr + len, text, n);
        _Eos(len + n);
    }
    return *this;
}

XPString& XPString::append(const char* text)
{
    return append(text, measure(text));
}

// A count of 0 does nothing at all, so a null string stays null.
XPString& XPString::append(size_type n, char c)
{
    const size_type len = length();
    if (n >= npos - len)
        _Xlen();
    if (n > 0 && _Grow(roomFor(len + n), false)) {
        _assign(m_ptr + len, n, c);
        _Eos(len + n);
    }
    return *this;
}

XPString& XPString::operator+=(const XPString& other)
{
    return append(other);
}

XPString& XPString::operator+=(const char* text)
{
    return append(text);
}

XPString& XPString::operator+=(char c)
{
    return append(1, c);
}

XPString& XPString::insert(size_type pos, const XPString& other)
{
    return insert(pos, other, 0, npos);
}

// Both ranges are checked before anything changes; sn is then cut to what the source holds.
XPString& XPString::insert(size_type pos, const XPString& other, size_type spos, size_type sn)
{
    const size_type len = length();
    const size_type sourceLength = other.length();
    if (pos > len || spos > sourceLength)
        _Xran();
    sn = smaller(sn, sourceLength - spos);
    if (this == &other && sn > 0) {
        // Opening the gap would shift the very bytes to be inserted. When the piece covers the
        // whole string it shares the block, so _Grow copies this string elsewhere and the piece
        // keeps the old text.
        XPString piece(other, spos, sn);
        return insertBytes(pos, piece.m_ptr, sn, '\0');
    }
    return insertBytes(pos, _Psum(other.m_ptr, spos), sn, '\0');
}

XPString& XPString::insert(size_type pos, const char* text, size_type n)
{
    if (pos > length())
        _Xran();
    if (!text)
        n = 0;
    if (n > 0 && pointsInto(text)) {
        XPString piece(text, n);
        return insertBytes(pos, piece.m_ptr, n, '\0');
    }
    return insertBytes(pos, text, n, '\0');
}

XPString& XPString::insert(size_type pos, const char* text)
{
    return insert(pos, text, measure(text));
}

XPString& XPString::insert(size_type pos, size_type n, char c)
{
    if (pos > length())
        _Xran();
    return insertBytes(pos, nullptr, n, c);
}

// The common end of all inserts; pos must already be checked. A null source with n above 0 means n
// times fill. Inserting nothing returns early, so unlike append it leaves a null string null.
XPString& XPString::insertBytes(size_type pos, const char* source, size_type n, char fill)
{
    const size_type len = length();
    if (n >= npos - len)
        _Xlen();
    if (n == 0)
        return *this;
    if (_Grow(roomFor(len + n), false)) {
        // Opens a gap of n bytes. Inserting 2 bytes at 1 in "abcd" moves "bcd" from index 1 to
        // index 3, then fills indexes 1 and 2.
        _move(m_ptr + pos + n, m_ptr + pos, len - pos);
        if (source)
            _move(m_ptr + pos, source, n);
        else
            _assign(m_ptr + pos, n, fill);
        _Eos(len + n);
    }
    return *this;
}

XPString& XPString::erase(size_type pos, size_type n)
{
    const size_type len = length();
    if (pos > len)
        _Xran();
    // Splitting first matters when everything is erased: on a shared block _Grow(0) would make the
    // string null, on a private one it leaves it empty. It also keeps the move below away from the
    // other owners' text.
    _Split();
    n = smaller(n, len - pos);
    if (n == 0)
        return *this;
    _move(m_ptr + pos, m_ptr + pos + n, len - pos - n);
    // For a remaining length of 0, _Grow has already ended the text and answers false.
    if (_Grow(len - n, false))
        _Eos(len - n);
    return *this;
}

XPString& XPString::replace(size_type pos, size_type n, const XPString& other)
{
    return replace(pos, n, other, 0, npos);
}

XPString& XPString::replace(size_type pos, size_type n, const XPString& other, size_type spos,
                            size_type sn)
{
    if (pos > length() || spos > other.length())
        _Xran();
    sn = smaller(sn, other.length() - spos);
    // The replacement would be overwritten while the tail moves, so a string replacing part of
    // itself works from a separate piece.
    if (this == &other && sn > 0) {
        XPString piece(other, spos, sn);
        return replaceBytes(pos, n, piece.m_ptr, sn, '\0');
    }
    return replaceBytes(pos, n, _Psum(other.m_ptr, spos), sn, '\0');
}

XPString& XPString::replace(size_type pos, size_type n, const char* text, size_type sn)
{
    if (pos > length())
        _Xran();
    if (!text)
        sn = 0;
    if (sn > 0 && pointsInto(text)) {
        XPString piece(text, sn);
        return replaceBytes(pos, n, piece.m_ptr, sn, '\0');
    }
    return replaceBytes(pos, n, text, sn, '\0');
}

XPString& XPString::replace(size_type pos, size_type n, const char* text)
{
    return replace(pos, n, text, measure(text));
}

XPString& XPString::replace(size_type pos, size_type n, size_type count, char c)
{
    if (pos > length())
        _Xran();
    return replaceBytes(pos, n, nullptr, count, c);
}

// The common end of all replaces; pos must be checked and source must lie outside this string's
// private block. The tail behind the replaced range moves before or after growing, depending on
// whether the text shrinks or lengthens.
XPString& XPString::replaceBytes(size_type pos, size_type n, const char* source, size_type sn,
                                 char fill)
{
    const size_type len = length();
    n = smaller(n, len - pos);
    // Compared this way round because len - n + sn could wrap.
    if (len - n >= npos - sn)
        _Xlen();
    _Split();
    const size_type tail = len - pos - n;
    // A shorter text closes up first. Replacing 3 bytes at 1 in "abcdef" by "X" moves the tail
    // "ef" from index 4 to 2, giving "aXef" of length 4.
    if (sn < n)
        _move(m_ptr + pos + sn, m_ptr + pos + n, tail);
    // Also returns when the result is empty: _Grow has then already set the length to 0.
    if ((n == 0 && sn == 0) || !_Grow(roomFor(len + sn - n), false))
        return *this;
    // A longer text needs the room first, so the tail moves after _Grow. Replacing 1 byte at 1 in
    // "abc" by "XYZ" moves "c" from index 2 to 4.
    if (n < sn)
        _move(m_ptr + pos + sn, m_ptr + pos + n, tail);
    if (source)
        _move(m_ptr + pos, source, sn);
    else
        _assign(m_ptr + pos, sn, fill);
    _Eos(len + sn - n);
    return *this;
}

// ---------------------------------------------------------------------------
// Access and size

char& XPString::at(size_type pos)
{
    if (pos >= length())
        _Xran();
    _Freeze();
    return m_ptr[pos];
}

const char& XPString::at(size_type pos) const
{
    if (pos >= length())
        _Xran();
    return m_ptr[pos];
}

char& XPString::operator[](size_type pos)
{
    // Writes through the reference for a null string or a position past the
    // end land in a scratch byte, never in the shared static empty text.
    static char s_scratch;
    if (m_ptr && pos < length()) {
        _Freeze();
        if (m_ptr)
            return m_ptr[pos];
    }
    // Cleared on each such call, so an earlier stray write is not read back.
    s_scratch = '\0';
    return s_scratch;
}

XPString::size_type XPString::max_size() const
{
    return kMaxSize;
}

// Shortening goes through erase, so a string cut to 0 stays present; a null string resized to 0
// stays null.
void XPString::resize(size_type n, char c)
{
    if (n <= length())
        erase(n);
    else
        append(n - length(), c);
}

void XPString::resize(size_type n)
{
    resize(n, '\0');
}

// Never shrinks, and leaves a shared block shared when it is large enough. On a null string any n
// above 0 creates an empty block, while 0 leaves it null.
void XPString::reserve(size_type n)
{
    if (m_ptr && capacity() >= n)
        return;
    _Grow(n, false);
}

XPString::size_type XPString::copy(char* destination, size_type n, size_type pos) const
{
    if (pos > length())
        _Xran();
    n = smaller(n, length() - pos);
    _move(destination, c_str() + pos, n);
    return n;
}

// Only the pointers change places, so no owner count changes and nothing is allocated.
void XPString::swap(XPString& other)
{
    std::swap(m_ptr, other.m_ptr);
}

XPString XPString::substr(size_type pos, size_type n) const
{
    return XPString(*this, pos, n);
}

// ---------------------------------------------------------------------------
// Searching

XPString::size_type XPString::find(const char* pattern, size_type pos, size_type n) const
{
    const size_type len = length();
    if (n == 0)
        return pos <= len ? pos : npos;
    if (!pattern || pos >= len || len - pos < n)
        return npos;
    const char* start = m_ptr + pos;
    // The number of positions where the pattern still fits; the test above keeps it from wrapping.
    // Length 10, n 3 and pos 2 give 6 starts, indexes 2 to 7.
    size_type starts = len - n - pos + 1;
    while (const char* hit = _find(start, starts, pattern[0])) {
        // strncmp stops at a NUL common to both sides, so pattern bytes behind a NUL do not count.
        if (std::strncmp(hit, pattern, n) == 0)
            return _Pdif(hit, m_ptr);
        // Takes off the skipped starts and the failed one. With 6 starts from index 2, a hit at 4
        // leaves 3: indexes 5, 6 and 7.
        starts -= _Pdif(hit, start) + 1;
        start = hit + 1;
    }
    return npos;
}

XPString::size_type XPString::find(const XPString& pattern, size_type pos) const
{
    return find(pattern.c_str(), pos, pattern.length());
}

XPString::size_type XPString::find(const char* pattern, size_type pos) const
{
    return find(pattern, pos, measure(pattern));
}

XPString::size_type XPString::find(char c, size_type pos) const
{
    return find(&c, pos, 1);
}

XPString::size_type XPString::rfind(const char* pattern, size_type pos, size_type n) const
{
    const size_type len = length();
    if (n == 0)
        return smaller(pos, len);
    if (!pattern || len < n)
        return npos;
    // Counts down with an unsigned index: i starts one too high and is lowered after the test, so
    // index 0 is tried and the loop then ends. The minimum is taken before adding 1, so pos = npos
    // does not wrap.
    for (size_type i = smaller(pos, len - n) + 1; i-- > 0;) {
        if (m_ptr[i] == pattern[0] && std::strncmp(m_ptr + i, pattern, n) == 0)
            return i;
    }
    return npos;
}

XPString::size_type XPString::rfind(const XPString& pattern, size_type pos) const
{
    return rfind(pattern.c_str(), pos, pattern.length());
}

XPString::size_type XPString::rfind(const char* pattern, size_type pos) const
{
    return rfind(pattern, pos, measure(pattern));
}

XPString::size_type XPString::rfind(char c, size_type pos) const
{
    return rfind(&c, pos, 1);
}

// Finds the first byte from pos on whose membership in the set equals wanted. The set is one of
// bytes, not characters, so a multi-byte UTF-8 character in it matches by each of its bytes. A
// null or empty set contains nothing, so with wanted false the byte at pos itself is the answer.
XPString::size_type XPString::findIn(const char* set, size_type pos, size_type n,
                                     bool wanted) const
{
    const size_type len = length();
    if (pos >= len)
        return npos;
    for (size_type i = pos; i < len; ++i) {
        const bool inSet = n > 0 && set && std::memchr(set, m_ptr[i], n) != nullptr;
        if (inSet == wanted)
            return i;
    }
    return npos;
}

XPString::size_type XPString::findLastIn(const char* set, size_type pos, size_type n,
                                         bool wanted) const
{
    const size_type len = length();
    // Without this, len - 1 would wrap to npos.
    if (len == 0)
        return npos;
    for (size_type i = smaller(pos, len - 1) + 1; i-- > 0;) {
        const bool inSet = n > 0 && set && std::memchr(set, m_ptr[i], n) != nullptr;
        if (inSet == wanted)
            return i;
    }
    return npos;
}

XPString::size_type XPString::find_first_of(const char* set, size_type pos, size_type n) const
{
    return n == 0 ? npos : findIn(set, pos, n, true);
}

XPString::size_type XPString::find_first_of(const XPString& set, size_type pos) const
{
    return find_first_of(set.c_str(), pos, set.length());
}

XPString::size_type XPString::find_first_of(const char* set, size_type pos) const
{
    return find_first_of(set, pos, measure(set));
}

XPString::size_type XPString::find_first_of(char c, size_type pos) const
{
    return find(c, pos);
}

XPString::size_type XPString::find_last_of(const char* set, size_type pos, size_type n) const
{
    return n == 0 ? npos : findLastIn(set, pos, n, true);
}

XPString::size_type XPString::find_last_of(const XPString& set, size_type pos) const
{
    return find_last_of(set.c_str(), pos, set.length());
}

XPString::size_type XPString::find_last_of(const char* set, size_type pos) const
{
    return find_last_of(set, pos, measure(set));
}

XPString::size_type XPString::find_last_of(char c, size_type pos) const
{
    return rfind(c, pos);
}

XPString::size_type XPString::find_first_not_of(const char* set, size_type pos,
                                                size_type n) const
{
    return findIn(set, pos, n, false);
}

XPString::size_type XPString::find_first_not_of(const XPString& set, size_type pos) const
{
    return find_first_not_of(set.c_str(), pos, set.length());
}

XPString::size_type XPString::find_first_not_of(const char* set, size_type pos) const
{
    return find_first_not_of(set, pos, measure(set));
}

XPString::size_type XPString::find_first_not_of(char c, size_type pos) const
{
    return find_first_not_of(&c, pos, 1);
}

XPString::size_type XPString::find_last_not_of(const char* set, size_type pos,
                                               size_type n) const
{
    return findLastIn(set, pos, n, false);
}

XPString::size_type XPString::find_last_not_of(const XPString& set, size_type pos) const
{
    return find_last_not_of(set.c_str(), pos, set.length());
}

XPString::size_type XPString::find_last_not_of(const char* set, size_type pos) const
{
    return find_last_not_of(set, pos, measure(set));
}

XPString::size_type XPString::find_last_not_of(char c, size_type pos) const
{
    return find_last_not_of(&c, pos, 1);
}

// ---------------------------------------------------------------------------
// Comparing

int XPString::compareWith(size_type pos, size_type n, const char* text, size_type sn) const
{
    const size_type len = length();
    if (pos > len)
        _Xran();
    n = smaller(n, len - pos);
    if (!text)
        sn = 0;
    const unsigned char* a = reinterpret_cast<const unsigned char*>(c_str() + pos);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(text);
    const size_type common = smaller(n, sn);
    for (size_type i = 0; i < common; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
        if (a[i] == 0)
            break;  // a NUL ends the byte comparison; the lengths still decide
    }
    if (n < sn)
        return -1;
    return n > sn ? 1 : 0;
}

int XPString::compare(const XPString& other) const
{
    // Settles strings that share a block, and two null strings, without reading a byte.
    if (m_ptr == other.m_ptr)
        return 0;
    return compareWith(0, length(), other.c_str(), other.length());
}

int XPString::compare(size_type pos, size_type n, const XPString& other) const
{
    return compareWith(pos, n, other.c_str(), other.length());
}

int XPString::compare(size_type pos, size_type n, const XPString& other, size_type spos,
                      size_type sn) const
{
    if (spos > other.length())
        _Xran();
    sn = smaller(sn, other.length() - spos);
    return compareWith(pos, n, other.c_str() + spos, sn);
}

int XPString::compare(const char* text) const
{
    return compareWith(0, length(), text, measure(text));
}

int XPString::compare(size_type pos, size_type n, const char* text) const
{
    return compareWith(pos, n, text, measure(text));
}

int XPString::compare(size_type pos, size_type n, const char* text, size_type sn) const
{
    return compareWith(pos, n, text, sn);
}

// ---------------------------------------------------------------------------
// Free operators

XPString operator+(const XPString& left, const XPString& right)
{
    XPString result(left);
    result.append(right);
    return result;
}

void swap(XPString& left, XPString& right)
{
    left.swap(right);
}
