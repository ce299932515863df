// Data sinks and filters: binder filter objects held by the engine, and
// the engine-side sinks and filters the binder calls back. Nothing in the
// engine makes them yet; they complete the binder's filter interface.
#ifndef BRIX_CLIENT_FILTERS_H
#define BRIX_CLIENT_FILTERS_H

#include "CBrixClientBase.h"

// A counted binder filter object (data sink, filter or chain state).
class CBrixFilterObject {
public:
    CBrixFilterObject() = default;
    // Takes a reference on the object; empty when it is refused.
    explicit CBrixFilterObject(BrixFilter* filter);
    CBrixFilterObject(const CBrixFilterObject& other);
    CBrixFilterObject& operator=(const CBrixFilterObject& other);
    ~CBrixFilterObject();

    BrixFilter* getFilter() const { return m_filter; }
    bool isValid() const { return m_filter != nullptr; }

    // Binds fProcs; false when the interface cannot be loaded.
    static bool Init();

    static _t_BrixFilterInterface* fProcs;

private:
    BrixFilter* m_filter = nullptr;
};

class CBrixDataSink : public CBrixFilterObject {
public:
    using CBrixFilterObject::CBrixFilterObject;
    CBrixDataSink() = default;

    // The binder sink over the client, or null. The binder owns the client
    // from the call on; when the interface cannot be bound the client is
    // deleted here.
    static BrixFilter* _NewClientDataSink(class BrixClientDataSink* client);
};

class CBrixFilter : public CBrixDataSink {
public:
    using CBrixDataSink::CBrixDataSink;
    CBrixFilter() = default;

    // As _NewClientDataSink, writing into the target.
    static BrixFilter* _NewClientFilter(class BrixClientFilter* client, const CBrixDataSink& target);

    // Holds no filter; stands for "no filter" where one is expected.
    static CBrixFilter Invalid;
};

class CBrixFilterJPEG : public CBrixFilter {
public:
    using CBrixFilter::CBrixFilter;
    CBrixFilterJPEG() = default;

    static BrixFilter* _NewFilterJPEG(class BrixClientFilterJPEG* client, const CBrixDataSink& target);

    static CBrixFilterJPEG Invalid;
};

class CBrixFilterChainState : public CBrixFilterObject {
public:
    using CBrixFilterObject::CBrixFilterObject;
    CBrixFilterChainState() = default;
};

class BrixClientDataSink : public CBrixClientBase {
public:
    virtual CBrixError Write(const void* data, uint32_t size) = 0;
};

class BrixClientFilter : public BrixClientDataSink {
public:
    virtual CBrixError Flush() = 0;
    virtual CBrixError Close() = 0;

    // The sink this filter writes into, with a reference of its own; empty
    // before the filter has been handed to the binder.
    CBrixDataSink GetTarget() const;

private:
    friend class CBrixFilter;
    friend class CBrixFilterJPEG;
    // The binder filter made over this object; the binder owns both.
    BrixFilter* m_filter = nullptr;
};

class BrixClientFilterJPEG : public BrixClientFilter {
public:
    virtual CBrixError SetImageParameters(uint32_t width, uint32_t height, uint16_t components) = 0;
    virtual CBrixError SetCompressionParameters(uint32_t quality) = 0;
};

#endif // BRIX_CLIENT_FILTERS_H
