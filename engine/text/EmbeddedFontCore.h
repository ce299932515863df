// One font file a document names by URL: fetched once through the context
// of the document that first asks, checked (OpenType with CFF outlines and
// no disguised 8-bit character map), and handed to the font engine as a
// stream over the bytes. The text elements waiting for it are its
// observers; each hears once when the transfer ends, true when a font was
// made.
#ifndef EMBEDDED_FONT_CORE_H
#define EMBEDDED_FONT_CORE_H

#include <cstdint>

#include "FontaneInterfaces.h"
#include "URLReceiver.h"
#include "XPString.h"

class EmbeddedFontMgr;
class SVGContext;
class SVGSmartBuffer;
class URLConnection;

class EmbeddedFontCore : public URLReceiver {
public:
    // The font engine keeps no font above this size (its own limit): a
    // file that grows past it is given up as invalid while it arrives.
    static constexpr uint32_t kMaxFontFileSize = 32u << 20;

    // The status priority of a file that is no usable font: as a URL that
    // could not be fetched, the reader learns why text does not show in
    // the font the document asked for.
    static constexpr unsigned long kInvalidFontPriority = 10;
    // Whether a status text (UTF-8) is the one a file that is no usable
    // font shows, naming its family; attribute errors share the priority.
    static bool isInvalidFontStatus(const XPString& text);

    EmbeddedFontCore(SVGContext* context, void* fontContext, const XPString& name,
                     const XPString& url, EmbeddedFontMgr* manager);
    EmbeddedFontCore(const EmbeddedFontCore&) = delete;
    EmbeddedFontCore& operator=(const EmbeddedFontCore&) = delete;
    // Stops a transfer still running and gives the engine font back.
    ~EmbeddedFontCore() override;

    // A text element that waits also lists the font, so that it can
    // detach when it goes first.
    void Attach(Observer* observer) override;
    void Detach(Observer* observer) override;

    unsigned char* onDataAvail(URLConnection*, int*) override { return nullptr; }
    int onData(URLConnection* connection, unsigned char* data, int length) override;

    const XPString& getName() const { return m_name; }
    const XPString& getURL() const { return m_url; }
    bool hasFont() const { return m_font != nullptr; }
    WynFontDict* getFont() const { return m_font; }
    int32_t getObserverCount() const;
    // Receiving or telling its observers: a font in this state is not to
    // be deleted.
    bool isBusy() const { return m_busy > 0; }
    SVGContext* getContext() const { return m_context; }
    // The transfer runs: waiting text will hear when it ends.
    bool isLoading() const { return m_connection && !m_ended; }

    // Asks the context for the URL when no transfer runs yet. The bytes
    // may all arrive before this returns (a data: URL).
    void startDownload();
    void releaseConnection();
    // The document whose context fetches the font goes: the transfer stops
    // (its observers hear false) and the context is forgotten.
    void forgetContext();
    // A transfer stopped because its document went may be started again
    // through another document's context.
    bool canRestart() const { return m_contextLost && !m_font && !m_connection; }
    void restart(SVGContext* context);

    // What the font engine reads the font through: 0 reads, 2 seeks to
    // start + *size, 3 answers the length.
    static int32_t EmWynStreamProc(_t_WynStream* stream, int32_t operation, void* buffer,
                                   int32_t* size);

private:
    // Makes the engine font from the collected bytes; false when they are
    // no acceptable font.
    bool createFontCEF(const char* data, uint32_t length);
    // The transfer has ended: the font is made or refused, and the
    // observers hear of it.
    void finishTransfer(bool complete);
    void showInvalidFontMessage() const;
    void dropData();

    XPString m_name;
    XPString m_url;
    SVGSmartBuffer* m_data = nullptr;
    WynFontDict* m_font = nullptr;
    void* m_fontContext;
    URLConnection* m_connection = nullptr;
    _t_WynStream m_stream{};
    EmbeddedFontMgr* m_manager;
    SVGContext* m_context;
    int m_lastStatus = 0;
    // The transfer has ended, whatever became of it: later blocks are
    // ignored.
    bool m_ended = false;
    bool m_contextLost = false;
    int m_busy = 0;
};

#endif // EMBEDDED_FONT_CORE_H
