/*
 * Owns one binder atom per object: the constructor makes it, and the destructor gives it up
 * through Delete, which tolerates an atom that was never made.
 */
#include "CBrixStringAtom.h"

_t_BrixStringInterface* CBrixStringAtom::fProcs = nullptr;

CBrixStringAtom::CBrixStringAtom(const char* text)
{
    if (!fProcs || !text)
        return;
    m_atom = fProcs->NewStringAtom(text);
    // The pointer is kept so that c_str() needs no further call into the binder.
    if (m_atom)
        m_string = fProcs->GetCString(m_atom);
}

CBrixStringAtom::~CBrixStringAtom()
{
    Delete(m_atom);
}

bool CBrixStringAtom::Init()
{
    fProcs = GetGlobalBrixStringInterfaceProcs();
    return fProcs != nullptr;
}

void CBrixStringAtom::Close()
{
    BrixDisarmProcedure(fProcs, &_t_BrixStringInterface::DeleteStringAtom, &StringProcs::NoOpDelete);
}

void CBrixStringAtom::Delete(BrixStringAtom* atom)
{
    if (atom && fProcs)
        fProcs->DeleteStringAtom(atom);
}
