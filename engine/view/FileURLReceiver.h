// A download into a temporary file of its own ("SVGxxxxx.tmp" in the
// temporary directory), for whoever needs a resource as a file: when the
// transfer ends the file is handed over as a cache entry, and deleting
// the entry removes the file.
//
// The file is made exclusively and readable by its owner only, and is
// written through the descriptor that made it, so nothing placed at the
// name beforehand (a link, another file) is ever written.
#ifndef FILE_URL_RECEIVER_H
#define FILE_URL_RECEIVER_H

#include <cstdio>

#include "CacheEntry.h"
#include "URLReceiver.h"
#include "XPMemory.h"

class CacheEntryReceiver;

class FileURLReceiver : public URLReceiver, public CacheEntry, public XPAllocated {
public:
    // Names tried before giving up when every one is taken.
    static constexpr int kMaxNamesTried = 1024;

    // Makes the file; isValid tells whether that worked.
    explicit FileURLReceiver(CacheEntryReceiver* cacheReceiver);
    FileURLReceiver(const FileURLReceiver&) = delete;
    FileURLReceiver& operator=(const FileURLReceiver&) = delete;
    // Closes and removes the file.
    ~FileURLReceiver() override;

    bool isValid() const { return m_file != nullptr; }
    bool isDone() const { return m_done; }

    // URLReceiver: the bytes go to the file; the end of the transfer
    // closes it and hands the entry to the cache-entry receiver.
    unsigned char* onDataAvail(URLConnection*, int*) override { return nullptr; }
    int onData(URLConnection* connection, unsigned char* data, int length) override;

    // CacheEntry.
    XPString getFileName() const override { return m_path; }
    bool isLocal() const override { return false; }
    bool open() override;
    void seek(long offset) override;
    long read(void* buffer, long length) override;
    void close() override;

private:
    bool create();

    bool m_done = false;
    FILE* m_file = nullptr;
    XPString m_path;
    CacheEntryReceiver* m_cacheReceiver;
};

#endif // FILE_URL_RECEIVER_H
