// A private temporary folder for file tests, removed with everything in it.
#ifndef FILE_TEST_DIRECTORY_H
#define FILE_TEST_DIRECTORY_H

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

class FileTestDirectory {
public:
    FileTestDirectory()
    {
        // mkdtemp writes the unique name over the six X's, so the pattern has to be a writable
        // array.
        char pattern[] = "/tmp/streams-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        // Without a folder of its own the object falls back to the shared /tmp, which the
        // destructor recognises by this exact string and leaves in place.
        m_path = made ? made : "/tmp";
    }
    ~FileTestDirectory()
    {
        if (m_path == "/tmp")
            return;
        // Depth first, so each folder is empty by the time it is removed.
        nftw(m_path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); }, 16,
             FTW_DEPTH | FTW_PHYS);
    }
    // A copy would remove the folder while the other object still uses it.
    FileTestDirectory(const FileTestDirectory&) = delete;
    FileTestDirectory& operator=(const FileTestDirectory&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

    std::string write(const std::string& name, const std::string& contents) const
    {
        // The temporary stream closes at the end of this statement, so the contents are written
        // out before the path is returned.
        std::ofstream(file(name), std::ios::binary) << contents;
        return file(name);
    }

    static std::string read(const std::string& path)
    {
        // A file that cannot be opened also reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string m_path;
};

#endif // FILE_TEST_DIRECTORY_H
