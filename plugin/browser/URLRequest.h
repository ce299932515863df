// The plug-in's requests to the browser: one record per URL load or post,
// handed to the browser as the request's notification datum and found
// again, on every stream callback, in the instance's list of live records.
// A datum is never taken as a record on its own word: a browser may hand
// back a datum whose record has already ended.
#ifndef URL_REQUEST_H
#define URL_REQUEST_H

#include <vector>

#include "XPMemory.h"
#include "npapi/npapi.h"

class BaseDataSink;

struct URLRequest : public XPAllocated {
    // The engine's receiver; the record holds one reference on it.
    BaseDataSink* sink = nullptr;
    // What a post sent (header and body); empty for a load. The browser
    // may read it until the request ends.
    std::vector<char> posted;
    // Whether the browser opened a stream for the request.
    bool streamed = false;
};

// Marks a stream as one whose request has ended: everything it still
// delivers is dropped.
void markStreamEnded(NPStream* stream);

class URLRequestList {
public:
    URLRequestList() = default;
    URLRequestList(const URLRequestList&) = delete;
    URLRequestList& operator=(const URLRequestList&) = delete;
    // Records still live when the list goes are ended without a word to
    // their sinks (see endAll).
    ~URLRequestList();

    // A new live record for `sink`, taking a reference on it.
    URLRequest* add(BaseDataSink* sink);
    // The live record a notification datum names, or null.
    URLRequest* find(const void* datum) const;
    // The live record feeding `sink` (the same proxy, or another proxy of
    // the same engine object), or null.
    URLRequest* findBySink(BaseDataSink* sink) const;
    // Takes the record off the list without ending it.
    void unlist(URLRequest* record);
    // Drops the record's sink reference and frees it (after unlisting it).
    static void end(URLRequest* record);
    // Parts the record's sink from its stream, if it has one, and marks
    // the stream ended; answers the stream.
    static NPStream* detachStream(URLRequest* record);
    // Takes every record off the list and hands them over.
    std::vector<URLRequest*> takeAll();

private:
    std::vector<URLRequest*> m_records;
};

#endif // URL_REQUEST_H
