// A fixture for tests of documents that fetch resources: every fetch is
// answered by one scripted connection (unless a test says otherwise), and
// the receivers handed over are kept in order. The document and the URL
// manager's holders end their transfers while the connection is still
// there. Header only: no part of the library.
#ifndef FETCHING_DOCUMENT_TEST_SUPPORT_H
#define FETCHING_DOCUMENT_TEST_SUPPORT_H

#include <vector>

#include "LoadedDocumentTestSupport.h"
#include "URLTestSupport.h"

namespace svgtest {

class FetchingDocumentTest : public LoadedDocumentTest {
protected:
    FetchingDocumentTest()
    {
        context.onGetData = [this](const XPString&, URLReceiver* receiver) -> URLConnection* {
            receivers.push_back(receiver);
            return &connection;
        };
    }
    ~FetchingDocumentTest() override
    {
        document.reset();
        context.SVGContextAdapter::getSVGURLManager()->clearOutURLHolders(~0ul);
    }

    // Every fetch from here on is answered by `other`, whose abort reports
    // the end of the transfer when asked to.
    void answerBy(ScriptedConnection& other, bool abortReportsTheEnd)
    {
        context.onGetData = [&other, abortReportsTheEnd](const XPString&,
                                                         URLReceiver* receiver) -> URLConnection* {
            if (abortReportsTheEnd)
                other.reportAbortTo = receiver;
            return &other;
        };
    }

    ScriptedConnection connection;
    std::vector<URLReceiver*> receivers;
};

} // namespace svgtest

#endif // FETCHING_DOCUMENT_TEST_SUPPORT_H
