/*
 * Exercises the dictionary through its static calls and the loader: single lines, whole files in
 * three encodings, and file errors. The tests share one process-wide table that outlives each of
 * them, so each keeps to its own key area, /Line, /File or /Load.
 */
#include "Dictionary.h"

#include "FileDataStream.h"
#include "FileTestDirectory.h"
#include "ZString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string lookUp(const char* key)
{
    const UnicodeRun run = Dictionary::Lookup(key, 0);
    return std::u16string(reinterpret_cast<const char16_t*>(run.Units()), run.Length());
}

void add(const std::u16string& line)
{
    Dictionary::AddEntry(reinterpret_cast<const unsigned short*>(line.c_str()));
}

TEST(Dictionary, LinesDefineEntriesThatOverrideDefaults)
{
    EXPECT_EQ(lookUp("$$$/Line/Bare=default"), u"default");
    add(u"$$$/Line/Bare=from the dictionary");
    EXPECT_EQ(lookUp("$$$/Line/Bare=default"), u"from the dictionary");
    // An entry is found without "=" too, since the key then runs up to the NUL.
    EXPECT_EQ(lookUp("$$$/Line/Bare"), u"from the dictionary");
    add(u"$$$/Line/Bare=replaced ^C");
    EXPECT_EQ(lookUp("$$$/Line/Bare=default"), u"replaced \u00A9");

    // A quoted value ends at its closing quote, while escaped quotes belong to the text. A line
    // without "=" stores an empty text, which still overrides the default. A prefix that is not at
    // the start of the entry defines nothing, so the default "d" comes back.
    struct Case {
        std::u16string line;
        const char* key;
        std::u16string expected;
    } cases[] = {
        {u"\"$$$/Line/Quoted=text\" trailing", "$$$/Line/Quoted=d", u"text"},
        {u"  \"$$$/Line/Indented=text\"", "$$$/Line/Indented=d", u"text"},
        {u"$$$/Line/Escaped=\\\"word\\\"", "$$$/Line/Escaped=d", u"\"word\""},
        {u"$$$/Line/NoValue", "$$$/Line/NoValue=d", u""},
        {u"/Line/NoPrefix=text", "$$$/Line/NoPrefix=d", u"d"},
        {u"# $$$/Line/Comment=text", "$$$/Line/Comment=d", u"d"},
    };
    for (const Case& c : cases) {
        add(c.line);
        EXPECT_EQ(lookUp(c.key), c.expected) << c.key;
    }
}

TEST(Dictionary, ReadsUnicodeAndByteFiles)
{
    FileTestDirectory dir;
    // Covers CR LF, which also yields an empty line, a quoted entry, U+2028 as a break, and a last
    // line with no break.
    const std::u16string lines = u"$$$/File/One=first\r\n\"$$$/File/Two=second\"\u2028$$$/File/Three=third";
    std::string littleEndian("\xFF\xFE", 2), bigEndian("\xFE\xFF", 2);
    for (char16_t unit : lines) {
        // "$", U+0024, is written as 24 00 in the little-endian file and as 00 24 in the
        // big-endian one.
        littleEndian += static_cast<char>(unit & 0xFF);
        littleEndian += static_cast<char>(unit >> 8);
        bigEndian += static_cast<char>(unit >> 8);
        bigEndian += static_cast<char>(unit & 0xFF);
    }
    // Uses a line feed in place of U+2028, because byte files break only at LF and CR.
    const std::string bytes = "$$$/File/One=first\r\n$$$/File/Two=second\n$$$/File/Three=third";
    for (const std::string& contents : {littleEndian, bigEndian, bytes}) {
        const std::string path = dir.write("dict.txt", contents);
        FileDataStream* stream = nullptr;
        ASSERT_EQ(NewFileDataStream(path.c_str(), "read", 0, 0, &stream), 0);
        ASSERT_EQ(OpenFileDataStream(stream), 0);
        Dictionary::Read(stream);
        EXPECT_EQ(CloseFileDataStream(stream), 0);
        EXPECT_EQ(lookUp("$$$/File/One=d"), u"first");
        EXPECT_EQ(lookUp("$$$/File/Two=d"), u"second");
        EXPECT_EQ(lookUp("$$$/File/Three=d"), u"third");
        // Overwrites all three texts so that the next encoding has to supply them itself; entries
        // left from the previous round would hide a failed read.
        add(u"$$$/File/One=reset");
        add(u"$$$/File/Two=reset");
        add(u"$$$/File/Three=reset");
    }

    // Making a stream does not open the file, so the error appears when the reader asks for the
    // first two bytes.
    FileDataStream* unopened = nullptr;
    ASSERT_EQ(NewFileDataStream(dir.file("missing").c_str(), "read", 0, 0, &unopened), 0);
    EXPECT_THROW(Dictionary::Read(unopened), std::exception);
    CloseFileDataStream(unopened);
}

TEST(Dictionary, LoaderReadsAFileOnceAndReportsFileErrors)
{
    FileTestDirectory dir;
    // The failing calls come first: once the marker entry is loaded, the loader answers success
    // without looking at the path.
    EXPECT_EQ(loadZStringDictionary(dir.file("missing").c_str()), kFileStreamFailed);
    // 2000 characters do not fit the 1024-byte path field, and the loader passes that status on
    // unchanged.
    EXPECT_EQ(loadZStringDictionary(std::string(2000, 'p').c_str()), kFileBadArgument);

    const std::string path = dir.write("strings.txt", "$$$/Load/Latin=caf\xE9\n$$$/DictionaryHasBeenRead=yes\n");
    EXPECT_EQ(loadZStringDictionary(path.c_str()), 0);
    EXPECT_EQ(lookUp("$$$/Load/Latin=d"), u"caf\u00E9") << "Latin-1 bytes";

    // The file now holds another text, so finding the old one shows that the second call stopped
    // at the marker.
    dir.write("strings.txt", "$$$/Load/Latin=changed\n");
    EXPECT_EQ(loadZStringDictionary(path.c_str()), 0);
    EXPECT_EQ(lookUp("$$$/Load/Latin=d"), u"caf\u00E9") << "a read dictionary is not read again";
}

} // namespace
