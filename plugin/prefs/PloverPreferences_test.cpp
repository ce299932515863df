// The preferences file: its format as written and read back, what a
// damaged file does, and where and how it is saved.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "EnginePackage.h"
#include "SVGPreferences.h"
#include "SVGUNIXPreferenceFileObject.h"

namespace {

// Gives every test a fresh folder under /tmp, in which write() and read() handle the preferences
// file as raw bytes. set() and get() each build a file object of their own, so a value that get()
// returns has gone through the disk: set() saves when its object is destroyed, and get() parses
// the file again.
class PreferencesFile : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the folder's real name over the X's, so the pattern must be a writable
        // array.
        char pattern[] = "/tmp/plover-prefs-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_home = pattern;
        // Other users must reach the folder for the unwritable-folder case.
        chmod(m_home.c_str(), 0755);
        m_file = m_home + "/preferences.txt";
    }
    void TearDown() override { std::system(("rm -rf '" + m_home + "'").c_str()); }

    void write(const std::string& text) const { std::ofstream(m_file, std::ios::binary) << text; }
    std::string read() const
    {
        std::ifstream in(m_file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void set(const std::string& file, const std::string& section, const std::string& key,
                    const std::string& value)
    {
        // The result of setString is dropped here; a refused text leaves the object unmodified,
        // and its destructor then writes nothing.
        SVGUNIXPreferenceFileObject prefs(file);
        prefs.setSection(section);
        prefs.setString(key, value);
    }
    static PrefsText get(const std::string& file, const std::string& section, const std::string& key)
    {
        SVGUNIXPreferenceFileObject prefs(file);
        prefs.setSection(section);
        return prefs.getString(key);
    }

    std::string m_home;
    std::string m_file;
};

TEST_F(PreferencesFile, ANewSectionIsAppendedAfterTheOthers)
{
    write("[A]\nx=1\n\n[B]\ny=2\n\n");
    set(m_file, "S", "K", "V");
    EXPECT_EQ("[A]\nx=1\n\n[B]\ny=2\n\n[S]\nK=V\n\n", read());
    set(m_file, "A", "z", "3");
    set(m_file, "A", "x", "4");
    // A known key is changed where it stands, while a new one goes to the end of its own section,
    // not of the file.
    EXPECT_EQ("[A]\nx=4\nz=3\n\n[B]\ny=2\n\n[S]\nK=V\n\n", read());
}

TEST_F(PreferencesFile, BlanksInsideALineBelongToKeyAndValue)
{
    // Only blanks at the start of the line and at the end of the value are stripped, so this line
    // splits at the equals sign into "K " and " V".
    write("[S]\n  K = V  \n");
    EXPECT_EQ(PrefsText(" V"), get(m_file, "S", "K "));
    EXPECT_EQ(std::nullopt, get(m_file, "S", "K"));
}

TEST_F(PreferencesFile, AKeyOfAnotherSectionReadsAsAbsent)
{
    write("[A]\nK=1\n");
    EXPECT_EQ(PrefsText("1"), get(m_file, "A", "K"));
    EXPECT_EQ(std::nullopt, get(m_file, "B", "K"));
    EXPECT_EQ(std::nullopt, get(m_file, "A", "L"));
}

TEST_F(PreferencesFile, ClearingRemovesTheKeyAndAnEmptyValueIsKept)
{
    write("[S]\nK=1\nL=2\n\n");
    {
        // The inner block ends this object's life, and so saves the file, before read() looks at
        // it.
        SVGUNIXPreferenceFileObject prefs(m_file);
        prefs.setSection(std::string("S"));
        prefs.clearEntry("K");
        prefs.setString("E", "");
    }
    EXPECT_EQ("[S]\nL=2\nE=\n\n", read());
    EXPECT_EQ(PrefsText(""), get(m_file, "S", "E"));
}

TEST_F(PreferencesFile, LinesBeforeTheFirstSectionAndUnreadableTextAreDropped)
{
    // "top=1" has no section yet, "[S" still opens S without its bracket, "=V" is an entry with an
    // empty key, the next two lines have no equals sign, and "junk" after the bracket is ignored.
    write("top=1\n[S\n=V\nnoequals\n# comment\n[T]junk\nk=v\n");
    EXPECT_EQ(PrefsText("V"), get(m_file, "S", ""));
    set(m_file, "T", "n", "1");
    // Saving writes out only what was parsed, so the dropped lines vanish from the file with the
    // first change.
    EXPECT_EQ("[S]\n=V\n\n[T]\nk=v\nn=1\n\n", read());
}

TEST_F(PreferencesFile, DamagedFilesParseWithoutHarm)
{
    // The fixed seed gives the same noise on every run. At 5,000,000 bytes it exceeds the 1 MiB
    // that is read, and its many zero bytes cut lines short.
    std::mt19937 random(7);
    std::string noise(5 * 1000 * 1000, '\0');
    for (char& c : noise)
        c = static_cast<char>(random() % 4 == 0 ? 0 : random());
    // The 100,000-byte value is read in pieces of 510 bytes: the first keeps "k=" and 508 of the
    // v's, and the rest are dropped for want of an equals sign.
    const std::string cases[] = {noise, "[S]\nk=" + std::string(100000, 'v') + "\n", "[", "[S", "=V", "[]\n=\n"};
    for (const std::string& text : cases) {
        write(text);
        get(m_file, "S", "k");
        set(m_file, "S", "k", "1");
        EXPECT_EQ(PrefsText("1"), get(m_file, "S", "k"));
    }
}

TEST_F(PreferencesFile, TextsThatWouldBreakTheFormatAreRefused)
{
    write("[S]\nK=1\n\n");
    const struct {
        const char* section;
        const char* key;
        const char* value;
        bool nameRefused;
    } refused[] = {{"S", "K", "a\nb", false}, {"S", "K", "a\rb", false}, {"S\n", "K", "v", true},
                   {"S]x", "K", "v", true},    {"S", "K=1", "v", true},    {"S", "K\n", "v", true}};
    for (const auto& row : refused) {
        SVGUNIXPreferenceFileObject prefs(m_file);
        prefs.setSection(std::string(row.section));
        EXPECT_FALSE(prefs.setString(row.key, row.value)) << row.section << row.key << row.value;
        // Rows with a bad value name an existing section and key, so clearing there would be a
        // valid change and set the modified flag.
        if (row.nameRefused)
            prefs.clearEntry(row.key);
        EXPECT_FALSE(prefs.isModified());
    }
    EXPECT_EQ("[S]\nK=1\n\n", read());
}

TEST_F(PreferencesFile, TheUsersFileIsMadeInAPrivateFolder)
{
    setenv("HOME", m_home.c_str(), 1);
    const std::string file = SVGUNIXPreferenceFileObject::defaultFileName();
    EXPECT_EQ(m_home + "/.derizedi/preferences.txt", file);
    // Reading before anything exists yields an absent value and creates no folder; the first save
    // makes it.
    EXPECT_EQ(std::nullopt, get(file, "S", "K"));
    set(file, "S", "K", "V");
    EXPECT_EQ(PrefsText("V"), get(file, "S", "K"));
    struct stat folder {};
    ASSERT_EQ(0, stat((m_home + "/.derizedi").c_str(), &folder));
    EXPECT_EQ(0700u, folder.st_mode & 0777);
}

TEST_F(PreferencesFile, TheInstancesAccessTellsNullFromEmpty)
{
    ASSERT_TRUE(EnginePackage::registerFramework());
    setenv("HOME", m_home.c_str(), 1);
    SVGPreferences::setPreferenceString(SOM_STR("S"), SOM_STR("K"), SOM_STR("V"));
    SVGPreferences::setPreferenceString(SOM_STR("S"), SOM_STR("E"), SOM_STR(""));
    SOM_STR value = SVGPreferences::getPreferenceString(SOM_STR("S"), SOM_STR("K"));
    EXPECT_STREQ("V", value.getUTF8Str());
    SVGPreferences::setPreferenceString(SOM_STR("S"), SOM_STR("K"), SOM_STR());
    EXPECT_TRUE(SVGPreferences::getPreferenceString(SOM_STR("S"), SOM_STR("K")).isNull());
    SOM_STR empty = SVGPreferences::getPreferenceString(SOM_STR("S"), SOM_STR("E"));
    EXPECT_FALSE(empty.isNull());
    std::ifstream in(m_home + "/.derizedi/preferences.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ("[S]\nE=\n\n", text.str());
}

TEST_F(PreferencesFile, WithoutAHomeNothingIsMade)
{
    unsetenv("HOME");
    EXPECT_EQ("", SVGUNIXPreferenceFileObject::defaultFileName());
    // An empty file name must not turn into a relative path, so the test runs inside the empty
    // folder, where a stray file would show up in the listing.
    chdir(m_home.c_str());
    set(SVGUNIXPreferenceFileObject::defaultFileName(), "S", "K", "V");
    EXPECT_EQ(std::nullopt, get(SVGUNIXPreferenceFileObject::defaultFileName(), "S", "K"));
    EXPECT_EQ(0, std::system(("test -z \"$(ls -A '" + m_home + "')\"").c_str()));
    // Steps out of the folder before TearDown deletes it.
    chdir("/");
}

TEST_F(PreferencesFile, AFolderThatCannotBeWrittenKeepsTheOldFile)
{
    write("[S]\nK=1\n\n");
    // Root writes everywhere, so the save runs as another user.
    fflush(stderr);
    int pipeEnds[2];
    ASSERT_EQ(0, pipe(pipeEnds));
    const pid_t child = fork();
    if (child == 0) {
        // The child's stderr goes into the pipe, so the parent can check the message as well as
        // the exit code.
        dup2(pipeEnds[1], 2);
        if (geteuid() == 0) {
            // The group is changed first, because after setuid the process may no longer change
            // it.
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(3);
        } else {
            chmod(m_home.c_str(), 0555);
        }
        SVGUNIXPreferenceFileObject prefs(m_file);
        prefs.setSection(std::string("S"));
        prefs.setString("K", "2");
        // Exit code 0 means the save failed as expected. _exit also skips destructors, so neither
        // a second save nor the fixture's clean-up runs in the child.
        _exit(prefs.flushOutput() ? 1 : 0);
    }
    // The read loop ends only once no write end is open, so the parent must close its own copy.
    close(pipeEnds[1]);
    std::string printed;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Undoes the child's chmod, which acted on the shared folder; otherwise TearDown could not
    // remove the file in it.
    chmod(m_home.c_str(), 0755);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_NE(std::string::npos, printed.find("Failed to save preferences!\n")) << printed;
    EXPECT_EQ("[S]\nK=1\n\n", read());
}

} // namespace
