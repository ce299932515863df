// A file made under a name no file had: the path itself or, while that is
// taken, the path with "-1", "-2", ... before its extension. Each name is
// created exclusively, so that no file that is there, or that appears
// meanwhile, is ever replaced or written through (a symbolic link counts
// as taken, wherever it points). A file that is not committed is removed.
#ifndef SVG_NEW_FILE_H
#define SVG_NEW_FILE_H

#include <cstdio>
#include <string>

class SVGNewFile {
public:
    // The most numbers tried after the path itself.
    static constexpr unsigned kMaxNumber = 9999;

    // Makes the file; stream() is null when no name could be made (all
    // taken, or a missing or unwritable directory).
    explicit SVGNewFile(const char* path);
    SVGNewFile(const SVGNewFile&) = delete;
    SVGNewFile& operator=(const SVGNewFile&) = delete;
    // Removes the file unless it was committed.
    ~SVGNewFile();

    std::FILE* stream() const { return m_stream; }
    // The number the name was made with; 0 for the path itself.
    unsigned number() const { return m_number; }
    // Closes the file; false (and the file removed) when that fails.
    bool commit();

    // The path with "-number" before the extension of its last
    // component ("a/saved.svg", 2 gives "a/saved-2.svg"); 0 gives the
    // path itself.
    static std::string numberedName(const std::string& path, unsigned number);

private:
    std::string m_path;
    std::FILE* m_stream = nullptr;
    unsigned m_number = 0;
};

#endif // SVG_NEW_FILE_H
