// Every export of the stand-in font engine as a stub that records its name
// and answers 0. They are weak: FakeFontane.cpp gives the few with more to
// do their own definitions, which the linker prefers.
#include "MakerTestJournal.h"

#define FAKE_FONTANE_STUB(Name, TypeName, Ret, Params)                                     \
    extern "C" __attribute__((visibility("default"), weak)) Ret Name Params                \
    {                                                                                      \
        makertest::record(#Name);                                                          \
        return makertest::zero<Ret>();                                                                      \
    }
FONTANE_EXPORTS(FAKE_FONTANE_STUB)
