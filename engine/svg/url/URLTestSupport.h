// Connections, receivers and recipients for tests of URL loading: a
// connection whose status a test sets and that counts how it is ended, a
// receiver that records every block with the status it saw, and a
// recipient that records what it is told. Header only: no part of the
// library.
#ifndef URL_TEST_SUPPORT_H
#define URL_TEST_SUPPORT_H

#include <string>
#include <vector>

#include "StringContentRecipient.h"
#include "URLConnection.h"
#include "URLReceiver.h"

namespace svgtest {

// Lives on the test's stack: release only counts.
class ScriptedConnection : public URLConnection {
public:
    explicit ScriptedConnection(int initialStatus = kRunning) : status(initialStatus) {}
    ~ScriptedConnection() override = default;

    int getStatus() const override { return status; }
    XPString getURL() const override { return XPString(url.c_str()); }
    void abort() override
    {
        ++aborts;
        status = kAborted;
        // As a host may: the end of the transfer reported before abort
        // returns.
        if (URLReceiver* receiver = reportAbortTo) {
            reportAbortTo = nullptr;
            receiver->onData(this, nullptr, 0);
        }
    }
    void release() override { ++releases; }
    bool receiverWillReleaseConnection() override { return false; }

    // Hands the bytes to the receiver with the given status.
    int deliver(URLReceiver* receiver, const std::string& bytes, int withStatus)
    {
        status = withStatus;
        std::string copy = bytes;
        return receiver->onData(this, reinterpret_cast<unsigned char*>(&copy[0]),
                                static_cast<int>(copy.size()));
    }

    int status;
    std::string url;
    // The receiver an abort reports the end to, if any.
    URLReceiver* reportAbortTo = nullptr;
    int aborts = 0;
    int releases = 0;
};

class RecordingReceiver : public URLReceiver {
public:
    struct Block {
        std::string bytes;
        int status;
    };

    unsigned char* onDataAvail(URLConnection*, int* length) override
    {
        ++bufferRequests;
        if (offerBuffer) {
            *length = static_cast<int>(sizeof buffer);
            return buffer;
        }
        return nullptr;
    }
    int onData(URLConnection* connection, unsigned char* data, int length) override
    {
        const int status = connection->getStatus();
        const int take = takeAtMost >= 0 && length > takeAtMost ? takeAtMost : length;
        blocks.push_back({std::string(reinterpret_cast<char*>(data), take > 0 ? take : 0),
                          status});
        if (abortOnFirstBlock && blocks.size() == 1)
            connection->abort();
        if (releaseAtEnd && status != URLConnection::kRunning) {
            connection->abort();
            connection->release();
        }
        return take;
    }
    void reportHeaderField(const XPString& name, const XPString& value) override
    {
        headers.push_back(std::string(name.c_str()) + "=" + value.c_str());
    }

    // Every byte taken, in order.
    std::string bytes() const
    {
        std::string all;
        for (const Block& block : blocks)
            all += block.bytes;
        return all;
    }
    int finalStatus() const { return blocks.empty() ? 0 : blocks.back().status; }

    std::vector<Block> blocks;
    std::vector<std::string> headers;
    int bufferRequests = 0;
    // Bytes taken per call (negative: all).
    int takeAtMost = -1;
    bool offerBuffer = false;
    bool abortOnFirstBlock = false;
    // Ends the connection itself in the call that ends the transfer.
    bool releaseAtEnd = false;
    unsigned char buffer[1000];
};

class RecordingRecipient : public StringContentRecipient {
public:
    struct Transfer {
        std::string text;
        std::string contentType;
        std::string url;
        bool ok;
    };

    void transferComplete(const XPString& text, const XPString& contentType, const XPString& url,
                          bool ok) override
    {
        transfers.push_back({std::string(text.c_str(), text.length()), contentType.c_str(),
                             url.c_str(), ok});
    }

    std::vector<Transfer> transfers;
};

} // namespace svgtest

#endif // URL_TEST_SUPPORT_H
