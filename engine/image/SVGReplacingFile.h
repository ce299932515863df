// A file written in place of another only once it is complete: the bytes
// go to a new file beside the target (same directory, so the final rename
// cannot cross file systems), which gets the permissions a plain new file
// would get and replaces the target in one rename when it is committed.
// Until then, and after any failure, the target is as it was, and a file
// that is not committed is removed. A symbolic link at the target is
// replaced itself, never written through.
#ifndef SVG_REPLACING_FILE_H
#define SVG_REPLACING_FILE_H

#include <cstdio>
#include <string>

class SVGReplacingFile {
public:
    // Opens the new file; stream() is null when it cannot be made (a
    // missing or unwritable directory, a path too long).
    explicit SVGReplacingFile(const char* path);
    SVGReplacingFile(const SVGReplacingFile&) = delete;
    SVGReplacingFile& operator=(const SVGReplacingFile&) = delete;
    // Removes the new file unless it was committed.
    ~SVGReplacingFile();

    std::FILE* stream() const { return m_stream; }
    // Closes the new file and renames it over the target; false (and the
    // new file removed) when the close or the rename fails.
    bool commit();
    // Closes and removes the new file.
    void discard();

private:
    std::string m_target;
    std::string m_temporary;
    std::FILE* m_stream = nullptr;
};

#endif // SVG_REPLACING_FILE_H
