// Transparency flattening: the flattening port, which flattens a page
// drawn into it onto a port or a flattening output port, the output port
// itself, and the handler of the flattener's events.
#ifndef CZYG_FLATTENING_PORT_H
#define CZYG_FLATTENING_PORT_H

#include "CBrixProgress.h"
#include "CZygPorts.h"

// What a flattening port tells while it flattens a page, and asks of its
// caller. The operations are called from the graphics manager; the caller
// keeps the handler alive while a port may call it.
class CZygFlattenerEvents {
public:
    // An image the flattener rasterised; false stops the page.
    virtual bool RasterizedImage(const CZygImage& image) const = 0;
    // How far the page has got, in percent; false stops it.
    virtual bool Progress(unsigned long percent) const = 0;
    // The colour space rasterised regions are made in; empty for the port's.
    virtual CZygColorSpace RasterColorSpace() const = 0;
    // The paint behind the page; empty for none.
    virtual CZygPaint Backdrop() const = 0;

protected:
    ~CZygFlattenerEvents() = default;
};

// Receives a flattened page. It keeps an object without methods, and then
// every member does nothing.
class CZygFlatteningOutputPort
    : public TZygObject<CZygFlatteningOutputPort, ZygFlatteningOutputPort, ZygMissingMethods::keepObject> {
public:
    using TZygObject::TZygObject;
    static CZygFlatteningOutputPortTerminate& fTerm;

    void NewPath() const { call<&Methods::NewPath>(); }
    void MoveTo(float x, float y) const { call<&Methods::MoveTo>(x, y); }
    void LineTo(float x, float y) const { call<&Methods::LineTo>(x, y); }
    void CurveTo(float x1, float y1, float x2, float y2, float x3, float y3) const
    {
        call<&Methods::CurveTo>(x1, y1, x2, y2, x3, y3);
    }
    void ClosePath() const { call<&Methods::ClosePath>(); }
    void SetColorServer2(const CZygPaint& server) const { call<&Methods::SetColorServer2>(server.getObject()); }
    void Fill(bool evenOdd) const { call<&Methods::Fill>(flag(evenOdd)); }
    void Stroke(float width, long cap, long join, float miterLimit) const
    {
        call<&Methods::Stroke>(width, static_cast<int32_t>(cap), static_cast<int32_t>(join), miterLimit);
    }
    void TextFill(const _t_ZygFloatTextRecord* records) const { call<&Methods::TextFill>(records); }
    void TextClip2(const _t_ZygFloatTextRecord* records, long mode) const
    {
        call<&Methods::TextClip2>(records, static_cast<int32_t>(mode));
    }
    void Clip(bool evenOdd) const { call<&Methods::Clip>(flag(evenOdd)); }
    void PopClip() const { call<&Methods::PopClip>(); }
    void SetAlpha(float alpha) const { call<&Methods::SetAlpha>(alpha); }
    void SetAlphaServer2(const CZygPaint& server, bool share) const
    {
        call<&Methods::SetAlphaServer2>(server.getObject(), flag(share));
    }
    void SetBlendingMode(long mode) const { call<&Methods::SetBlendingMode>(static_cast<int32_t>(mode)); }
    void SetOverprint(bool on) const { call<&Methods::SetOverprint>(flag(on)); }
    void SetTransfer(const CZygFunction& transfer) const { call<&Methods::SetTransfer>(transfer.getObject()); }

private:
    static int32_t flag(bool value) { return value ? 1 : 0; }

    template <auto Method, class... Args>
    void call(Args... args) const
    {
        if (m_methods)
            (m_methods->*Method)(m_object, args...);
    }
};

// Every member does nothing (or answers empty or false) on an empty port.
class CZygFlatteningPort : public CZygGStatePort {
public:
    CZygFlatteningPort() = default;
    // A new flattening port of the graphics manager's, with the options,
    // composite colour space and page it flattens; empty when none is made.
    CZygFlatteningPort(unsigned long options, const CZygColorSpace& colorSpace, const _t_VLMRect& page, float a,
                       float b, float c, float d, float e);
    explicit CZygFlatteningPort(ZygPort* port);
    // Keeps the port only when it is a graphics-state port and a
    // flattening port.
    explicit CZygFlatteningPort(const CZygPort& port);

    const _t_ZygFlatteningPortInterface* getFlatteningProcs() const { return m_flattening; }

    void SetFlatteningLevel(long level);
    void SetGlobalRasterizationParameters(float resolution, float gradientResolution, unsigned long options);
    void SetPlanarMapOptions(unsigned long options);
    void SetTextOptions(unsigned long options);
    CZygColorSpace GetCompositeColorSpace() const;
    // Registers the handler, which must outlive the port's use of it.
    void SetFlattenerEventsHandler(const CZygFlattenerEvents& handler);
    // Flattens the page onto the target; false when an error came back.
    bool ShowPage(const CZygPort& target, const CBrixProgress& progress) const;
    bool ShowPage(const CZygFlatteningOutputPort& target, const CBrixProgress& progress) const;

private:
    // Binds the flattening table to a port already held as a graphics-state
    // port; without it the port is released.
    void bindFlattening();

    const _t_ZygFlatteningPortInterface* m_flattening = nullptr;
};

#endif // CZYG_FLATTENING_PORT_H
