// The one folder a stand-alone host reads files from. A URL is opened only
// when it is a file: URL (no host, or "localhost") or a relative path, and
// the file it names, with every link followed, lies inside the folder and
// is a regular file. The file is opened through the folder one name at a
// time without following links, so that a folder swapped for a link after
// the check lets nothing from outside through. Percent escapes are decoded; a query or fragment is
// not part of the file's name.
#ifndef SVG_LOCAL_FILE_ROOT_H
#define SVG_LOCAL_FILE_ROOT_H

#include "XPString.h"

class URLConnection;
class URLReceiver;

class SVGLocalFileRoot {
public:
    // The block size of a file read when the receiver offers no buffer.
    static constexpr int kReadBufferSize = 8192;

    // A folder that does not exist opens nothing.
    explicit SVGLocalFileRoot(const XPString& directory);

    // A file descriptor open for reading, or -1.
    int open(const XPString& url) const;

    // Why a file was not read: none opens under the URL (missing,
    // unreadable or outside the folder), or it holds more bytes than any
    // resource may keep (URLReceiver::kMaxResourceSize).
    enum class Refusal { kNone, kCannotOpen, kOverSizeLimit };

    // What a stand-alone host's getData does: a data: URL is decoded, a
    // file inside the folder read, into the receiver before this returns;
    // the connection's status tells the outcome (the receiver ends it). A
    // URL that cannot be opened, or whose file is over the size limit (it
    // is refused unread), gets the status "open failed" and no receiver
    // call; `refusal`, when given, says which.
    URLConnection* fetch(const XPString& url, URLReceiver* receiver,
                         Refusal* refusal = nullptr) const;

    // The path a URL names: absolute for a file: URL, relative to the root
    // for a relative reference. False for any other URL.
    static bool pathOfURL(const XPString& url, XPString& path, bool& absolute);

private:
    // The folder with every link resolved; empty when there is none.
    XPString m_directory;
};

#endif // SVG_LOCAL_FILE_ROOT_H
