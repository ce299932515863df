#include "CBrixStreams.h"

#include <utility>

// Built before every default-priority static object of the engine and so
// destroyed after them: whatever clean-up runs at unload still finds the
// terminators linked.
__attribute__((init_priority(200))) CBrixSimpleStreamTerminate CBrixSimpleStream::fSimpleTerm;
__attribute__((init_priority(200))) CBrixRewindableStreamTerminate CBrixRewindableStream::fRewindableTerm;
__attribute__((init_priority(200))) CBrixPositionableStreamTerminate CBrixPositionableStream::fPositionableTerm;

CBrixSimpleStreamTerminate::CBrixSimpleStreamTerminate()
    : TBrixVTabTerminate(&ConstructBrixSimpleStreamInterfaceMethods)
{
}

void CBrixSimpleStreamTerminate::InitVTab(CBrixSimpleStream* stream)
{
    stream->m_simple = bind(stream->m_stream);
}

CBrixRewindableStreamTerminate::CBrixRewindableStreamTerminate()
    : TBrixVTabTerminate(&ConstructBrixRewindableStreamInterfaceMethods)
{
}

void CBrixRewindableStreamTerminate::InitVTab(CBrixRewindableStream* stream)
{
    stream->m_rewindable = bind(stream->m_stream);
}

CBrixPositionableStreamTerminate::CBrixPositionableStreamTerminate()
    : TBrixVTabTerminate(&ConstructBrixPositionableStreamInterfaceMethods)
{
}

void CBrixPositionableStreamTerminate::InitVTab(CBrixPositionableStream* stream)
{
    stream->m_positionable = bind(stream->m_stream);
}

CBrixSimpleStream::CBrixSimpleStream(BrixStream* stream)
{
    takeReference(stream);
    fSimpleTerm.InitVTab(this);
}

CBrixSimpleStream::CBrixSimpleStream(BrixStream* stream, bool)
{
    takeReference(stream);
}

CBrixSimpleStream::CBrixSimpleStream(const CBrixSimpleStream& other)
{
    takeReference(other.m_stream);
    if (m_stream)
        m_simple = other.m_simple;
}

CBrixSimpleStream& CBrixSimpleStream::operator=(const CBrixSimpleStream& other)
{
    CBrixSimpleStream copy(other);
    std::swap(m_stream, copy.m_stream);
    m_simple = copy.m_simple;
    return *this;
}

CBrixSimpleStream::~CBrixSimpleStream()
{
    CBrixContainer::Release(m_stream);
}

void CBrixSimpleStream::takeReference(BrixStream* stream)
{
    m_stream = stream;
    if (!CBrixContainer::AddRef(stream))
        m_stream = nullptr;
}

CBrixRewindableStream::CBrixRewindableStream(BrixStream* stream) : CBrixSimpleStream(stream, true)
{
    fSimpleTerm.InitVTab(this);
    fRewindableTerm.InitVTab(this);
}

CBrixRewindableStream::CBrixRewindableStream(BrixStream* stream, bool) : CBrixSimpleStream(stream, true) {}

CBrixPositionableStream::CBrixPositionableStream(BrixStream* stream) : CBrixRewindableStream(stream, true)
{
    fSimpleTerm.InitVTab(this);
    fRewindableTerm.InitVTab(this);
    fPositionableTerm.InitVTab(this);
}
