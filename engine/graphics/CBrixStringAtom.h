// A binder string atom made from a C string, deleted with the object.
#ifndef CBRIX_STRING_ATOM_H
#define CBRIX_STRING_ATOM_H

#include "BrixInterfaceTables.h"

class CBrixStringAtom {
public:
    // Without a bound string interface the atom stays null.
    explicit CBrixStringAtom(const char* text);
    ~CBrixStringAtom();
    CBrixStringAtom(const CBrixStringAtom&) = delete;
    CBrixStringAtom& operator=(const CBrixStringAtom&) = delete;

    BrixStringAtom* atom() const { return m_atom; }
    // The atom's text; null when there is no atom.
    const char* c_str() const { return m_string; }

    struct StringProcs {
        // Takes DeleteStringAtom's place once the binder has stopped.
        static void NoOpDelete(BrixStringAtom*) {}
    };

    // Binds fProcs; false when the interface cannot be loaded.
    static bool Init();
    // The binder is stopping: atoms deleted later must not call into it.
    static void Close();
    // DeleteStringAtom of a non-null atom, when the interface is bound.
    static void Delete(BrixStringAtom* atom);

    static _t_BrixStringInterface* fProcs;

private:
    BrixStringAtom* m_atom = nullptr;
    const char* m_string = nullptr;
};

#endif // CBRIX_STRING_ATOM_H
