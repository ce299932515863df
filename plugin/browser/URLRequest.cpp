/*
 * Keeps the live requests and the sink reference each one holds. A record enters through add, is
 * looked up by datum or sink, and leaves through unlist or takeAll before end frees it.
 */
#include "URLRequest.h"

#include <algorithm>

#include "BaseDataSink.h"

void markStreamEnded(NPStream* stream)
{
    // Not null, yet no record's address, so find never matches it.
    void* const ended = reinterpret_cast<void*>(1);
    stream->pdata = ended;
    stream->notifyData = ended;
}

URLRequestList::~URLRequestList()
{
    for (URLRequest* record : takeAll())
        end(record);
}

URLRequest* URLRequestList::add(BaseDataSink* sink)
{
    auto* record = new URLRequest;
    record->sink = sink;
    sink->addRef();
    m_records.push_back(record);
    return record;
}

URLRequest* URLRequestList::find(const void* datum) const
{
    for (URLRequest* record : m_records) {
        // Compares addresses only; the datum may point to freed memory and must not be read.
        if (record == datum)
            return record;
    }
    return nullptr;
}

URLRequest* URLRequestList::findBySink(BaseDataSink* sink) const
{
    const SOMHandle_s handle = sink ? sink->getHandle() : nullptr;
    for (URLRequest* record : m_records) {
        // Two proxies can stand for one engine object, so equal non-null handles match as well.
        if (record->sink == sink || (handle && record->sink->getHandle() == handle))
            return record;
    }
    return nullptr;
}

void URLRequestList::unlist(URLRequest* record)
{
    m_records.erase(std::remove(m_records.begin(), m_records.end(), record), m_records.end());
}

void URLRequestList::end(URLRequest* record)
{
    if (!record)
        return;
    BaseDataSink* sink = record->sink;
    record->sink = nullptr;
    delete record;
    // Released last, when the record is already gone, so nothing the release sets off can meet a
    // half-ended record.
    if (sink)
        sink->release();
}

std::vector<URLRequest*> URLRequestList::takeAll()
{
    std::vector<URLRequest*> records;
    records.swap(m_records);
    return records;
}

NPStream* URLRequestList::detachStream(URLRequest* record)
{
    NPStream* stream = record->sink ? record->sink->currentStream() : nullptr;
    if (stream) {
        record->sink->setCurrentStream(nullptr);
        markStreamEnded(stream);
    }
    return stream;
}
