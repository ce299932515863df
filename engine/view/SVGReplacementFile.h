// A file that replaces another only once it is completely written: the
// bytes go to a new file beside the target (made exclusively, so nothing
// already there is written through), which is then renamed over the
// target. A failure on the way leaves the target as it was, and a target
// that is a symbolic link is replaced by the file, never followed.
#ifndef SVG_REPLACEMENT_FILE_H
#define SVG_REPLACEMENT_FILE_H

#include <cstdio>

#include "XPString.h"

class SVGReplacementFile {
public:
    // The new file gets the mode a file created with fopen "wb" gets.
    explicit SVGReplacementFile(const XPString& target);
    SVGReplacementFile(const SVGReplacementFile&) = delete;
    SVGReplacementFile& operator=(const SVGReplacementFile&) = delete;
    // Without a successful commit the new file is removed.
    ~SVGReplacementFile();

    // Null when no new file could be made.
    FILE* file() const { return m_file; }
    // Closes the new file and renames it over the target; false (target
    // untouched) when anything failed.
    bool commit();

private:
    void discard();

    XPString m_target;
    XPString m_path;
    FILE* m_file = nullptr;
};

#endif // SVG_REPLACEMENT_FILE_H
