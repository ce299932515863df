// The one folder a stand-alone host reads files from. A URL is opened only
// when it is a file: URL (no host, or "localhost") or a relative path, and
// the file it names, with every link followed, lies inside the folder and
// is a regular file. Percent escapes are decoded; a query or fragment is
// not part of the file's name.
#ifndef SVG_LOCAL_FILE_ROOT_H
#define SVG_LOCAL_FILE_ROOT_H

#include "XPString.h"

class SVGLocalFileRoot {
public:
    // A folder that does not exist opens nothing.
    explicit SVGLocalFileRoot(const XPString& directory);

    // A file descriptor open for reading, or -1.
    int open(const XPString& url) const;

    // The path a URL names: absolute for a file: URL, relative to the root
    // for a relative reference. False for any other URL.
    static bool pathOfURL(const XPString& url, XPString& path, bool& absolute);

private:
    // The folder with every link resolved; empty when there is none.
    XPString m_directory;
};

#endif // SVG_LOCAL_FILE_ROOT_H
