// Finding the maker's libraries beside the engine library, through its
// symbolic links.
#include "SVGTamberLocation.h"

#include "FileTestDirectory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TamberLocationTest : public ::testing::Test {
protected:
    // A folder holding all five libraries (as empty files).
    std::string installation(const std::string& name)
    {
        // The folder must exist before the files are written into it. The answer ends in "/", the
        // form in which search reports a directory.
        mkdir(m_root.file(name).c_str(), 0700);
        for (const char* library : SVGTamberLocation::kLibraryNames)
            m_root.write(name + "/" + library, "");
        return m_root.file(name) + "/";
    }

    // Turns a failed search into "none", so that one comparison covers both the result and the
    // directory.
    std::string found(const std::string& start)
    {
        char directory[SVGTamberLocation::kPathSize];
        return SVGTamberLocation::search(start.c_str(), directory) ? std::string(directory) : std::string("none");
    }

    FileTestDirectory m_root;
};

TEST_F(TamberLocationTest, TheEngineDirectoryWhenItHoldsAllFiveLibraries)
{
    // The libraries are empty files: the search asks whether they exist and does not open them.
    const std::string lib = installation("lib");
    EXPECT_EQ(found(lib + "libTamber.so"), lib);
    EXPECT_TRUE(SVGTamberLocation::holdsLibraries(lib.c_str()));
    // The directory may be named without its final "/".
    EXPECT_TRUE(SVGTamberLocation::holdsLibraries(lib.substr(0, lib.size() - 1).c_str()));

    // One library short: no answer, and the file is no link.
    remove((lib + "libPim.so").c_str());
    EXPECT_EQ(found(lib + "libTamber.so"), "none");
}

TEST_F(TamberLocationTest, SymbolicLinksAreFollowedRelativeOrAbsolute)
{
    const std::string lib = installation("lib");
    mkdir(m_root.file("plugins").c_str(), 0700);
    mkdir(m_root.file("bin").c_str(), 0700);
    // plugins/libTamber.so -> ../bin/libTamber.so -> <absolute>/lib/libTamber.so
    ASSERT_EQ(symlink((lib + "libTamber.so").c_str(), m_root.file("bin/libTamber.so").c_str()), 0);
    // A relative target is joined to the link's own directory, giving plugins/../bin/libTamber.so.
    // Neither plugins nor bin holds the five libraries, so both links must be followed to reach
    // lib.
    ASSERT_EQ(symlink("../bin/libTamber.so", m_root.file("plugins/libTamber.so").c_str()), 0);
    // The same text that the search builds from the relative link, given here as the start, so
    // that the absolute link is also tested by itself.
    const std::string viaBin = m_root.file("plugins") + "/../bin/";
    EXPECT_EQ(found(m_root.file("plugins/libTamber.so")), lib);
    EXPECT_EQ(found(viaBin + "libTamber.so"), lib);
}

TEST_F(TamberLocationTest, CyclesAndOverlongPathsEndTheSearch)
{
    // Neither name leads to a directory with the libraries, so the count of links is what ends
    // this search.
    ASSERT_EQ(symlink("b", m_root.file("a").c_str()), 0);
    ASSERT_EQ(symlink("a", m_root.file("b").c_str()), 0);
    EXPECT_EQ(found(m_root.file("a")), "none");

    // The target alone would fit into 512 bytes. Joined to the link's directory it no longer does,
    // once that directory's path has 12 characters or more: 12 - 1 + 500 + 2 = 513.
    const std::string longTarget(500, 'x');
    ASSERT_EQ(symlink(longTarget.c_str(), m_root.file("long").c_str()), 0);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(found(m_root.file("long")), "none");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Kelvo Vistane: installation path is too long\n");

    // Too long for the search's first copy of the path, so it fails before a directory is looked
    // at.
    EXPECT_EQ(found(std::string(600, 'y')), "none");
}

TEST_F(TamberLocationTest, APathWithoutSlashStandsInTheCurrentDirectory)
{
    const std::string lib = installation("lib");
    char previous[SVGTamberLocation::kPathSize];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(lib.c_str()), 0);
    // Asked of the system after the change of directory, because getcwd answers a path free of
    // symbolic links, which may differ from the text of lib.
    char resolved[SVGTamberLocation::kPathSize];
    ASSERT_NE(getcwd(resolved, sizeof resolved), nullptr);
    EXPECT_EQ(found("libTamber.so"), std::string(resolved) + "/");
    // The current directory belongs to the whole process, so later tests would otherwise run in
    // the temporary folder.
    ASSERT_EQ(chdir(previous), 0);
}

} // namespace
