// The host classes: one abstract class per interface of the "viewer"
// module that the engine calls back, named Base and the interface's name.
// Each makes the engine's wrapper of itself on demand (the wrapper's handle
// then holds one reference on the object) and decodes the engine's calls
// into its abstract members (HostMethodTable.h). A method the interface
// does not have is refused with the error record {1, 0, no text}.
#ifndef BASE_HOST_SUPPORTS_H
#define BASE_HOST_SUPPORTS_H

#include <cstdint>

#include "HostMethodTable.h"
#include "SOMImported.h"
#include "SOM_STR.h"

#define PLOVER_HOST_DECLARE_MEMBER(name, Result, Params) virtual Result name Params = 0;

#define PLOVER_HOST_DECLARE_CLASS(Class, viewerClass, TABLE)                                          \
    class Class : public SOMImported {                                                               \
    public:                                                                                          \
        /* Without a handle until the engine is first given the object. */                           \
        Class() = default;                                                                           \
        /* The peer of an existing handle. */                                                        \
        explicit Class(SOMHandle_s handle) : SOMImported(handle) {}                                  \
        SOMHandle_s getHandle() override;                                                            \
        void dispatchCallback(int method, int argc, const SOMVariant_s* argv, SOMVariant_s* result) override; \
        TABLE(PLOVER_HOST_DECLARE_MEMBER)                                                            \
    };

PLOVER_HOST_CLASSES(PLOVER_HOST_DECLARE_CLASS)

#undef PLOVER_HOST_DECLARE_CLASS
#undef PLOVER_HOST_DECLARE_MEMBER

#endif // BASE_HOST_SUPPORTS_H
