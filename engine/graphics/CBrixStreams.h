// Binder streams held by the engine: a counted stream and its method
// tables, one per level of the stream interfaces it answers (simple,
// rewindable, positionable). A stream that lacks a method of any level it
// is wrapped as is released, and the wrapper is empty.
#ifndef CBRIX_STREAMS_H
#define CBRIX_STREAMS_H

#include "TBrixVTab.h"

class CBrixSimpleStream;
class CBrixRewindableStream;
class CBrixPositionableStream;

class CBrixSimpleStreamTerminate : public TBrixVTabTerminate<_t_BrixSimpleStreamInterface> {
public:
    CBrixSimpleStreamTerminate();
    void InitVTab(CBrixSimpleStream* stream);
};

class CBrixRewindableStreamTerminate : public TBrixVTabTerminate<_t_BrixRewindableStreamInterface> {
public:
    CBrixRewindableStreamTerminate();
    void InitVTab(CBrixRewindableStream* stream);
};

class CBrixPositionableStreamTerminate : public TBrixVTabTerminate<_t_BrixPositionableStreamInterface> {
public:
    CBrixPositionableStreamTerminate();
    void InitVTab(CBrixPositionableStream* stream);
};

class CBrixSimpleStream {
public:
    CBrixSimpleStream() = default;
    // Takes a reference on the stream and binds its methods.
    explicit CBrixSimpleStream(BrixStream* stream);
    CBrixSimpleStream(const CBrixSimpleStream& other);
    CBrixSimpleStream& operator=(const CBrixSimpleStream& other);
    ~CBrixSimpleStream();

    BrixStream* getStream() const { return m_stream; }
    const _t_BrixSimpleStreamInterface* simpleMethods() const { return m_simple; }
    bool isValid() const { return m_stream != nullptr; }

    static CBrixSimpleStreamTerminate& fSimpleTerm;

protected:
    // Takes a reference without binding (the derived constructors bind
    // every level in order).
    CBrixSimpleStream(BrixStream* stream, bool);

private:
    friend class CBrixSimpleStreamTerminate;
    void takeReference(BrixStream* stream);

protected:
    BrixStream* m_stream = nullptr;
    const _t_BrixSimpleStreamInterface* m_simple = nullptr;
};

class CBrixRewindableStream : public CBrixSimpleStream {
public:
    CBrixRewindableStream() = default;
    explicit CBrixRewindableStream(BrixStream* stream);

    const _t_BrixRewindableStreamInterface* rewindableMethods() const { return m_rewindable; }

    static CBrixRewindableStreamTerminate& fRewindableTerm;

protected:
    CBrixRewindableStream(BrixStream* stream, bool);

private:
    friend class CBrixRewindableStreamTerminate;

protected:
    const _t_BrixRewindableStreamInterface* m_rewindable = nullptr;
};

class CBrixPositionableStream : public CBrixRewindableStream {
public:
    CBrixPositionableStream() = default;
    explicit CBrixPositionableStream(BrixStream* stream);

    const _t_BrixPositionableStreamInterface* positionableMethods() const { return m_positionable; }

    static CBrixPositionableStreamTerminate& fPositionableTerm;

private:
    friend class CBrixPositionableStreamTerminate;
    const _t_BrixPositionableStreamInterface* m_positionable = nullptr;
};

#endif // CBRIX_STREAMS_H
