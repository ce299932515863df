/*
 * Pairs a counted binder stream with one method table for each interface level. A constructor
 * first takes the reference, then lets the terminators bind their tables from m_stream, the simple
 * level first. The wrappers of a level share one terminator, reached through a static reference.
 * Copies reuse the tables already bound but take a reference of their own, which the base
 * destructor releases.
 */
#include "CBrixStreams.h"

#include "TImmortal.h"

#include <utility>

// Linked at load and never destroyed: the libraries' stop at unload runs
// after the static destructors and flushes these caches itself.
namespace {
// These stand before the references below, which call get() on them: dynamic initialisation within
// one file runs from top to bottom.
TImmortal<CBrixSimpleStreamTerminate> s_simpleTerm;
TImmortal<CBrixRewindableStreamTerminate> s_rewindableTerm;
TImmortal<CBrixPositionableStreamTerminate> s_positionableTerm;
} // namespace

CBrixSimpleStreamTerminate& CBrixSimpleStream::fSimpleTerm = s_simpleTerm.get();
CBrixRewindableStreamTerminate& CBrixRewindableStream::fRewindableTerm = s_rewindableTerm.get();
CBrixPositionableStreamTerminate& CBrixPositionableStream::fPositionableTerm = s_positionableTerm.get();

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

// The bool only selects this overload; its value is never read.
CBrixSimpleStream::CBrixSimpleStream(BrixStream* stream, bool)
{
    takeReference(stream);
}

CBrixSimpleStream::CBrixSimpleStream(const CBrixSimpleStream& other)
{
    takeReference(other.m_stream);
    // When the reference was refused the table stays null too, so the copy has no methods without
    // a stream.
    if (m_stream)
        m_simple = other.m_simple;
}

CBrixSimpleStream& CBrixSimpleStream::operator=(const CBrixSimpleStream& other)
{
    // The copy takes its reference before the old stream is let go, so self-assignment keeps the
    // stream alive: its count goes from 1 to 2 and back to 1. After the swap the copy's destructor
    // releases the old stream; m_simple is not counted and needs no swap.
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
    // Overwrites m_stream without releasing it, so this is for wrappers that hold nothing yet.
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
    // The base constructors chosen above only took the reference, so all three levels are bound
    // here.
    fSimpleTerm.InitVTab(this);
    fRewindableTerm.InitVTab(this);
    fPositionableTerm.InitVTab(this);
}
