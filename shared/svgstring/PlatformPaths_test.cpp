/*
 * Runs the path functions against a table of TMPDIR and HOME values and compares the exact text.
 * The environment belongs to the whole process, so each case sets both variables through scoped
 * objects that put the earlier state back when the case ends.
 */
#include "PlatformPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Sets or unsets one environment variable for the life of the object.
class ScopedEnv {
public:
    // A null value unsets the variable. The name is kept as a pointer, so it must outlive the
    // object, as a literal does.
    ScopedEnv(const char* name, const char* value)
        : m_name(name)
    {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        // Copied because a later setenv may change the text that getenv pointed to.
        if (old)
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    // Tells a variable that was unset from one that was set but empty.
    bool m_had = false;
    std::string m_old;
};

std::string text(const XPString& s) { return std::string(s.c_str(), s.length()); }

TEST(PlatformPaths, FoldersComeFromTheEnvironment)
{
    struct Case {
        const char* tmpdir;
        const char* home;
        const char* temp;
        const char* local;
        const char* appData;
        const char* styleSheet;
    } cases[] = {
        {"/var/tmp/t", "/srv/u", "/var/tmp/t/", "/srv/u/", "/srv/u/.derizedi/", "/srv/u/.derizedi/user.css"},
        {nullptr, nullptr, "/tmp/", "//", "//.derizedi/", "//.derizedi/user.css"},
        {"", "/h", "/tmp/", "/h/", "/h/.derizedi/", "/h/.derizedi/user.css"},
    };
    for (const Case& c : cases) {
        ScopedEnv tmpdir("TMPDIR", c.tmpdir);
        ScopedEnv home("HOME", c.home);
        // Shared by the five calls, so each must replace the previous answer instead of adding to
        // it.
        XPString path;
        GetTempPath(path, 0, nullptr);
        EXPECT_EQ(text(path), c.temp);
        GetUserLocalPath(path, 0, nullptr);
        EXPECT_EQ(text(path), c.local);
        GetAppDataPath(path, 0, nullptr);
        EXPECT_EQ(text(path), c.appData);
        GetUserStyleSheet(path);
        EXPECT_EQ(text(path), c.styleSheet);
        GetSystemPath(path, 0, nullptr);
        EXPECT_EQ(text(path), "/");
    }
}

} // namespace
