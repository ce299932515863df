/* The component binder libBrix: exported entry points, its suites and the
 * typed prototypes of every procedure and object method it offers. */
#ifndef BRIX_INTERFACES_H
#define BRIX_INTERFACES_H

#include "MakerProcList.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Binder objects (opaque to everyone but the binder) ---------------- */

typedef struct BrixContainer BrixContainer;     /* counted object with methods */
/* GetMethod, GetParentMethod and NGetInstance take names as atoms, while RegisterInstance and
   GetInstance take plain C text, so a caller of the first three needs NewStringAtom beforehand.
   Interning gives equal text one atom, which lets names be compared by pointer. The reference is
   given up with DeleteStringAtom; the string suite has no Release. */
typedef struct BrixStringAtom BrixStringAtom;   /* interned, counted C string */
/* Procedures that return an error hand their result out through a pointer parameter, as
   NewContainer does with its first one. The message and the component come back as atoms, so their
   text is reached through GetCString of the string suite. NewError takes the same two as plain C
   text. */
typedef struct BrixError BrixError;             /* counted error */
/* NewBuffer returns the buffer itself and not a BrixError, so a failure there carries no message
   or code. A buffer over caller data shares that memory with the caller: a change made through
   either pointer shows in the other. */
typedef struct BrixSharedBuff BrixSharedBuff;   /* counted byte buffer */
/* One type serves three roles, so the compiler cannot tell them apart. GetChainState takes a
   filter and hands its state out as another BrixFilter, and ResetChainState expects that state,
   not the filter it was taken from. Passing the wrong one compiles without a warning. */
typedef struct BrixFilter BrixFilter;           /* data sink, filter or chain state */
/* Update answers with the same uint8_t that the client's update callback returns, not with a
   BrixError, so a progress object has no way to pass an error object back to the code that reports
   the progress. */
typedef struct BrixProgress BrixProgress;
/* Add makes an item from a client pointer, a size and a cache ID, which is the type NewCacheID
   returns. Attach takes an existing item and a cache ID and makes no new item. The item is
   counted, so AddRef and Release have to balance. */
typedef struct BrixCacheItem BrixCacheItem;
/* Made by NewCachePurge, stepped by PurgeNextBlock and ended by DeleteCachePurge. The suite has no
   AddRef or Release for it, so it needs a single owner who deletes it once, also when the stepping
   stops early. */
typedef struct BrixCachePurge BrixCachePurge;

/* Streams are containers answering the stream method interfaces below. */
typedef BrixContainer BrixStream;

/* At (container + GetOffsetToPrimaryInstance()) sits the primary instance.
 * Its second word is the container's signature: the text of an interned
 * atom, so one signature is always the same pointer. The instance data the
 * object's maker asked for follows the header. */
typedef struct BrixPrimaryInstance {
    /* Leads from the primary instance back to its container. It has to stay the first member: that
       is what makes the signature the second word, at byte 8 where pointers have 8 bytes. */
    BrixContainer* container;
    /* Compare it by pointer only with text that comes from an atom, such as GetCString's answer. A
       string literal with the same characters lies at another address and would not match; it has
       to be interned first or compared by its characters. */
    const char* signature;
} BrixPrimaryInstance;

/* The instance data of a container, 16-byte aligned right after its
 * primary instance. */
static inline void* BrixInstanceData(BrixContainer* container, uint32_t primaryOffset)
{
    /* The cast makes the sum count bytes; BrixContainer is an incomplete type, on which pointer
       arithmetic would not compile. With a primaryOffset of 32 and 8-byte pointers the header
       takes 16 bytes, so the data starts 32 + 16 = 48 bytes into the container. The data is then
       16-byte aligned only where the primary instance is. primaryOffset has to be the value of
       GetOffsetToPrimaryInstance, and the container must not be null: nothing is checked here, and
       a null one would give a small address that is not null. */
    return (unsigned char*)container + primaryOffset + sizeof(BrixPrimaryInstance);
}

/* Called with the instance data when a container is deleted. */
typedef void (*BrixInstanceDestroyPtr)(void* instanceData);

/* Codes of GetCoreError. */
enum {
    /* Zero is a real code here, so a code must not be tested against 0 to mean success. The values
       are written out because they cross a binary boundary as int32_t: renumbering them would make
       a library built with the old numbers ask for a different error. */
    kBrixCoreErrorUnsupported = 0,
    /* GetCoreError needs nothing but the code, whereas NewError wants a message, a component, an
       id, flags and an info pointer. That makes the core errors the simpler choice where memory
       has just run out. */
    kBrixCoreErrorOutOfMemory = 1,
    kBrixCoreErrorBadParameter = 2,
    kBrixCoreErrorNotFound = 3,
    /* One past the last code and no code itself: valid ones run from 0 to 3. A new code goes in
       front of it with the value 4, and this one then has to be raised to 5 by hand, as its value
       is written out. */
    kBrixCoreErrorCount = 4
};

/* Origins of the positionable stream's Seek. */
enum { kBrixSeekFromStart = 0, kBrixSeekFromCurrent = 1, kBrixSeekFromEnd = 2 };

/* ---- Exported entry points --------------------------------------------- */

#define BRIX_INITIALIZE3_SYMBOL "BrixInitialize3"
/* The symbol names are text for looking the entry points up at run time, and the address found is
   then cast to BrixInitialize3Ptr or BrixTerminatePtr. The compiler checks neither the spelling
   nor the cast, so name, pointer type and exported function have to be changed together. */
#define BRIX_TERMINATE_SYMBOL "BrixTerminate"

/* The lookup function every library gets: (suite, procedure name,
 * procedure-type name) -> procedure, found only under the exact type name
 * it was registered with. */
typedef void* (*BrixGetProcAddressPtr)(const char* suite, const char* name, const char* type);
/* The reporter gets the message text and no client pointer, so any state it needs has to be
   reachable in another way, for example through a global. It differs from BrixReportError, which
   takes a BrixError object. */
typedef void (*BrixErrorReportPtr)(const char* message);

/* Two host values, four sub-allocator values (all unused, null from the
 * engine), the error-report procedure and the start counter. */
typedef BrixGetProcAddressPtr (*BrixInitialize3Ptr)(void* host1, void* host2, void* subAlloc1,
                                                    void* subAlloc2, void* subAlloc3, void* subAlloc4,
                                                    BrixErrorReportPtr reportError,
                                                    int32_t startCounter);
/* Returns the start counter of the last start; the host keeps it. */
typedef int32_t (*BrixTerminatePtr)(void);

/* ---- Client callbacks (client objects the binder calls back) ----------- */

typedef BrixError* (*BrixClientReadPtr)(void* client, void* buffer, uint32_t size, uint32_t* bytesRead);
/* Unlike the read callback it has no count to fill in, so a client that takes fewer than size
   bytes can say so only by returning an error. Streams, data sinks and filters share this type.
   For a filter it receives the client but not the target, so a client that passes data on has to
   know the target itself. */
typedef BrixError* (*BrixClientWritePtr)(void* client, const void* data, uint32_t size);
/* NewClientPositionableStream takes two callbacks of this type, createRewindable and
   createPositionable. Swapping them compiles, so their order in the call needs care. The new
   stream goes out through result, since the return value is taken by the error. */
typedef BrixError* (*BrixClientCreateStreamPtr)(void* client, BrixStream** result);
/* The same C type as BrixClientActionPtr, so the two names tell a reader the role but give no
   protection against passing a flush or close procedure where a rewind is wanted. */
typedef BrixError* (*BrixClientRewindPtr)(void* client);
/* The position is unsigned while Seek's offset is signed. A marked position can be given back to
   Seek from the start only up to 2147483647; a mark of 3000000000 does not fit an int32_t and
   would arrive as a negative offset. */
typedef BrixError* (*BrixClientMarkPtr)(void* client, uint32_t* position);
/* The origin is one of the kBrixSeekFrom values, and the offset is signed so that a move can go
   backwards: at position 100, an offset of -20 from the current position leads to 80. The callback
   gets no stream, so the client has to keep its own position. */
typedef BrixError* (*BrixClientSeekPtr)(void* client, int32_t offset, int32_t origin);
/* Serves for both flush and close, which stand next to each other in NewClientFilter and
   NewFilterJPEG, so an exchange of the two goes unnoticed by the compiler. The callback gets
   neither data nor target: bytes that a client holds back in its write callback, and the place
   they go to, have to be kept in the client. */
typedef BrixError* (*BrixClientActionPtr)(void* client);
/* The parameters after the client match those of SetImageParameters in order and width. Note that
   components has 16 bits where width and height have 32: a callback declared with three uint32_t
   is a different type, and casting it to this one to silence the compiler makes the call
   undefined. */
typedef BrixError* (*BrixClientJPEGImageParamsPtr)(void* client, uint32_t width, uint32_t height, uint16_t components);
/* Separate from the image parameters, just as SetCompressionParameters is separate from
   SetImageParameters, so a client must not count on one callback having run before the other. The
   type sets no range for quality. */
typedef BrixError* (*BrixClientJPEGCompressionParamsPtr)(void* client, uint32_t quality);
/* Nothing in the type rules out a total of 0, so an update that works out a share has to test for
   it before dividing. A percentage also needs 64-bit arithmetic: done * 100 no longer fits in 32
   bits once done exceeds 42949672. */
typedef uint8_t (*BrixClientProgressUpdatePtr)(void* client, uint32_t done, uint32_t total);
/* Shared by client streams, data sinks, filters and progress objects. Since the client-stream
   factories call it on failure too, their caller must not free the client after a failed call, or
   it would be freed twice. It also means that the client has to be complete enough to be deleted
   before the factory is called. */
typedef void (*BrixClientDeletePtr)(void* client);
/* Gets the data pointer alone, without size or client, so whatever it needs to free the block must
   follow from the pointer; the C library's free has this shape. Without a deleter the memory has
   to outlive the buffer's last reference. Cleaning up after a failure goes the opposite way from
   the client-stream factories: here the caller still has to free the data. */
typedef void (*BrixBufferDeleterPtr)(void* data);
/* Deletes a cache item; the flag is handed on to the item's own delete
 * operation as a bool (non-zero is true). */
typedef void (*BrixCacheItemDeletePtr)(void* item, int32_t flag);

/* ---- Suite "Brix": the core procedures, each under its own name -------- */

#define BRIX_CORE_SUITE "Brix"
/* An entry gives the member name, the procedure-type name, the return type and the parameter list.
   The list stands in parentheses so that its commas do not split it into several macro arguments.
   Here the first two are the same word; in the other suites they differ, as with AddRef and
   BrixAddRefContainerV2Proc. The type name is part of the lookup key, so a misspelt one makes the
   lookup fail, and a prototype changed under an unchanged type name would still be found by
   callers that use the old one. The last entry must not end in a backslash, which would draw the
   next line into the macro. */
#define BRIX_CORE_PROCS(X)                                                                                   \
    X(BrixRegisterProcAddress, BrixRegisterProcAddress, int32_t,                                             \
      (const char* suite, const char* name, const char* type, void* proc))                                   \
    X(BrixReportError, BrixReportError, void, (const BrixError* error))                                      \
    X(BrixUnregisterInterface, BrixUnregisterInterface, int32_t, (const char* suite))                        \
    X(BrixGetUnregisterCount, BrixGetUnregisterCount, uint32_t, (void))                                      \
    X(BrixIsMultiThreaded, BrixIsMultiThreaded, int32_t, (void))
/* Passes the list by name: without an argument list after it, BRIX_CORE_PROCS is not expanded
   here, and the receiving macro can apply it to an X of its own. That keeps the entries in one
   place for this line and for the matching MAKER_CHECK_TABLE at the end. As the line stands inside
   the extern "C" block, function types declared by it have C linkage in C++. */
MAKER_DECLARE_INTERFACE(_t_BrixCoreProcs, BRIX_CORE_PROCS)

/* ---- "BrixContainerInterface" ------------------------------------------ */

#define BRIX_CONTAINER_SUITE "BrixContainerInterface"
#define BRIX_CONTAINER_PROCS(X)                                                                              \
    X(Release, BrixReleaseContainerProc, void, (BrixContainer* container))                                   \
    X(NewFullContainer, BrixNewFullContainerV2Proc, BrixError*,                                              \
      (BrixContainer** result, const char* signature, uint32_t instanceSize,                                 \
       BrixInstanceDestroyPtr destroy, const _t_BrixFTabRegEntry* methods, uint32_t methodCount))            \
    X(NewContainer, BrixNewContainerV2Proc, BrixError*,                                                      \
      (BrixContainer** result, const char* signature, uint32_t instanceSize,                                 \
       BrixInstanceDestroyPtr destroy))                                                                      \
    X(CloneContainer, BrixCloneContainerProc, BrixError*,                                                    \
      (BrixContainer** result, const BrixContainer* source))                                                 \
    X(AddRef, BrixAddRefContainerV2Proc, int32_t, (BrixContainer* container))                                \
    X(DecrementWithoutDelete, BrixDecrementWithoutDeleteProc, void, (BrixContainer* container))              \
    X(RegisterInterface, BrixRegisterInterfaceV2Proc, BrixError*,                                            \
      (BrixContainer* container, const _t_BrixFTabRegEntry* methods, uint32_t methodCount))                  \
    X(RegisterInstance, BrixRegisterInstanceV2Proc, BrixError*,                                              \
      (BrixContainer* container, const char* name, void* instance))                                          \
    X(GetMethod, BrixGetMethodV3Proc, BrixError*,                                                            \
      (void** result, const BrixContainer* container, const BrixStringAtom* name,                            \
       const BrixStringAtom* type, int32_t required))                                                        \
    X(GetParentMethod, BrixGetParentMethodV2Proc, BrixError*,                                                \
      (void** result, const BrixContainer* container, const BrixStringAtom* name,                            \
       const BrixStringAtom* type, int32_t required))                                                        \
    X(GetInstance, BrixGetInstanceProc, void*, (const BrixContainer* container, const char* name))           \
    X(NGetInstance, BrixNGetInstanceProc, BrixError*,                                                        \
      (void** result, const BrixContainer* container, const BrixStringAtom* name))                           \
    X(GetSignature, BrixGetSignatureProc, const char*, (const BrixContainer* container))                     \
    X(DebugGetRefCountAddr, BrixGetRefCountAddrProc, const int32_t*,                                         \
      (const BrixContainer* container))                                                                      \
    X(GetOffsetToPrimaryInstance, BrixGetOffsetToPrimaryInstProc, uint32_t, (void))
MAKER_DECLARE_INTERFACE(_t_BrixContainerInterface, BRIX_CONTAINER_PROCS)

/* ---- "BrixErrorInterface" ----------------------------------------------- */

#define BRIX_ERROR_SUITE "BrixErrorInterface"
#define BRIX_ERROR_PROCS(X)                                                                                  \
    X(NewError, BrixNewErrorProc, BrixError*,                                                                \
      (const char* message, const char* component, int32_t id, int32_t flags, void* info))                   \
    X(GetCoreError, BrixGetCoreErrorProc, BrixError*, (int32_t code))                                        \
    X(AddRef, BrixErrorAddRefProc, int32_t, (BrixError* error))                                              \
    X(Release, BrixErrorReleaseProc, void, (BrixError* error))                                               \
    X(GetErrorMessage, BrixErrorGetMessageProc, BrixStringAtom*, (const BrixError* error))                   \
    X(GetComponent, BrixErrorGetComponentProc, BrixStringAtom*, (const BrixError* error))                    \
    X(GetID, BrixErrorGetIDProc, int32_t, (const BrixError* error))                                          \
    X(GetErrorInfo, BrixGetErrorInfoProc, int32_t,                                                           \
      (const BrixError* error, int32_t* flags, void** info))
MAKER_DECLARE_INTERFACE(_t_BrixErrorInterface, BRIX_ERROR_PROCS)

/* ---- "BrixStringInterface" ---------------------------------------------- */

#define BRIX_STRING_SUITE "BrixStringInterface"
#define BRIX_STRING_PROCS(X)                                                                                 \
    X(NewStringAtom, BrixNewStringAtomProc, BrixStringAtom*, (const char* text))                             \
    X(DeleteStringAtom, BrixDeleteStringAtomProc, void, (BrixStringAtom* atom))                              \
    X(GetCString, BrixGetCStringProc, const char*, (const BrixStringAtom* atom))                             \
    X(AddRef, BrixAddRefStringAtomProc, int32_t, (BrixStringAtom* atom))
MAKER_DECLARE_INTERFACE(_t_BrixStringInterface, BRIX_STRING_PROCS)

/* ---- "BrixMemoryInterface" ---------------------------------------------- */

#define BRIX_MEMORY_SUITE "BrixMemoryInterface"
#define BRIX_MEMORY_PROCS(X)                                                                                 \
    X(Alloc, BrixMemAllocProc, void*, (uint32_t size))                                                       \
    X(Realloc, BrixMemReallocProc, void*, (void* block, uint32_t size))                                      \
    X(Free, BrixMemFreeProc, void, (void* block))                                                            \
    X(GetBlockSize, BrixMemGetBlockSizeProc, uint32_t, (const void* block))
MAKER_DECLARE_INTERFACE(_t_BrixMemoryInterface, BRIX_MEMORY_PROCS)

/* ---- "BrixSharedBuffInterface" ------------------------------------------ */

/* NewBuffer over caller data never copies it; the buffer calls the deleter
 * (when given) once its last reference goes. Null data with a size makes a
 * zeroed buffer of the binder's own. When NewBuffer fails it leaves the
 * data alone: the caller still owns it. */
#define BRIX_SHARED_BUFF_SUITE "BrixSharedBuffInterface"
#define BRIX_SHARED_BUFF_PROCS(X)                                                                            \
    X(NewBuffer, BrixSharedBuffNewBufferProc, BrixSharedBuff*,                                               \
      (uint32_t size, void* data, BrixBufferDeleterPtr deleter))                                             \
    X(AddRef, BrixSharedBuffAddRefProc, int32_t, (BrixSharedBuff* buffer))                                   \
    X(Release, BrixSharedBuffReleaseProc, void, (BrixSharedBuff* buffer))                                    \
    X(GetBuffer, BrixSharedBuffGetBufferProc, void*, (const BrixSharedBuff* buffer))                         \
    X(GetSize, BrixSharedBuffGetSizeProc, uint32_t, (const BrixSharedBuff* buffer))
MAKER_DECLARE_INTERFACE(_t_BrixSharedBuffInterface, BRIX_SHARED_BUFF_PROCS)

/* ---- "BrixStreamFactoryInterface" --------------------------------------- */

/* The client-stream factories take over the client: on failure they call
 * its delete callback before returning. */
#define BRIX_STREAM_FACTORY_SUITE "BrixStreamFactoryInterface"
#define BRIX_STREAM_FACTORY_PROCS(X)                                                                         \
    X(NewPositionableMemoryStream, BrixNewPositionableMemoryStreamProc, BrixError*,                          \
      (BrixStream** result))                                                                                 \
    X(NewPositionableBufferStream, BrixNewPositionableBufferStreamProc, BrixError*,                          \
      (BrixStream** result, BrixSharedBuff* buffer))                                                         \
    X(NewPositionableFileStream, BrixNewPositionableFileStreamProc, BrixError*,                              \
      (BrixStream** result, const char* path, const char* mode))                                             \
    X(NewClientSimpleStream, BrixNewClientSimpleStreamProc, BrixError*,                                      \
      (BrixStream** result, void* client, BrixClientReadPtr read, BrixClientWritePtr write,                  \
       BrixClientDeletePtr destroy))                                                                         \
    X(NewClientRewindableStream, BrixNewClientRewindableStreamProc, BrixError*,                              \
      (BrixStream** result, void* client, BrixClientReadPtr read, BrixClientWritePtr write,                  \
       BrixClientCreateStreamPtr createRewindable, BrixClientRewindPtr rewind,                               \
       BrixClientDeletePtr destroy))                                                                         \
    X(NewClientPositionableStream, BrixNewClientPositionableStreamProc, BrixError*,                          \
      (BrixStream** result, void* client, BrixClientReadPtr read, BrixClientWritePtr write,                  \
       BrixClientCreateStreamPtr createRewindable, BrixClientRewindPtr rewind,                               \
       BrixClientCreateStreamPtr createPositionable, BrixClientMarkPtr mark,                                 \
       BrixClientSeekPtr seek, BrixClientDeletePtr destroy))
MAKER_DECLARE_INTERFACE(_t_BrixStreamFactoryInterface, BRIX_STREAM_FACTORY_PROCS)

/* ---- Stream method interfaces (per stream object, through GetMethod) ---- */

#define BRIX_SIMPLE_STREAM_METHODS(X)                                                                        \
    X(Read, BrixSimpleStreamReadProc, BrixError*,                                                            \
      (BrixStream* stream, void* buffer, uint32_t size, uint32_t* bytesRead))                                \
    X(Write, BrixSimpleStreamWriteProc, BrixError*,                                                          \
      (BrixStream* stream, const void* data, uint32_t size))
MAKER_DECLARE_INTERFACE(_t_BrixSimpleStreamInterface, BRIX_SIMPLE_STREAM_METHODS)

#define BRIX_REWINDABLE_STREAM_METHODS(X)                                                                    \
    X(CreateIndependentlyRewindableStream,                                                                   \
      BrixRewindableStreamCreateIndependentlyRewindableStreamProc, BrixError*,                               \
      (BrixStream* stream, BrixStream** result))                                                             \
    X(Rewind, BrixRewindableStreamRewindProc, BrixError*, (BrixStream* stream))
MAKER_DECLARE_INTERFACE(_t_BrixRewindableStreamInterface, BRIX_REWINDABLE_STREAM_METHODS)

#define BRIX_POSITIONABLE_STREAM_METHODS(X)                                                                  \
    X(CreateIndependentlyPositionableStream,                                                                 \
      BrixPositionableStreamCreateIndependentlyPositionableStreamProc, BrixError*,                           \
      (BrixStream* stream, BrixStream** result))                                                             \
    X(Mark, BrixPositionableStreamMarkProc, BrixError*, (BrixStream* stream, uint32_t* position))            \
    X(Seek, BrixPositionableStreamSeekProc, BrixError*,                                                      \
      (BrixStream* stream, int32_t offset, int32_t origin))
MAKER_DECLARE_INTERFACE(_t_BrixPositionableStreamInterface, BRIX_POSITIONABLE_STREAM_METHODS)

/* ---- "BrixFilterInterface" ---------------------------------------------- */

#define BRIX_FILTER_SUITE "BrixFilterInterface"
#define BRIX_FILTER_PROCS(X)                                                                                 \
    X(NewNullDataSink, BrixFilterNewNullDataSinkV2Proc, BrixError*, (BrixFilter** result))                   \
    X(NewClientDataSink, BrixFilterNewClientDataSinkV2Proc, BrixError*,                                      \
      (BrixFilter** result, void* client, BrixClientWritePtr write, BrixClientDeletePtr destroy))            \
    X(NewIdentityFilter, BrixFilterNewIdentityFilterV2Proc, BrixError*,                                      \
      (BrixFilter** result, BrixFilter* target))                                                             \
    X(NewClientFilter, BrixFilterNewClientFilterV2Proc, BrixError*,                                          \
      (BrixFilter** result, void* client, BrixFilter* target, BrixClientWritePtr write,                      \
       BrixClientActionPtr flush, BrixClientActionPtr close, BrixClientDeletePtr destroy))                   \
    X(NewFilterJPEG, BrixFilterNewFilterJPEGV2Proc, BrixError*,                                              \
      (BrixFilter** result, void* client, BrixFilter* target, BrixClientWritePtr write,                      \
       BrixClientActionPtr flush, BrixClientActionPtr close,                                                 \
       BrixClientJPEGImageParamsPtr imageParams,                                                             \
       BrixClientJPEGCompressionParamsPtr compressionParams, BrixClientDeletePtr destroy))                   \
    X(AddRef, BrixFilterAddRefV2Proc, int32_t, (BrixFilter* filter))                                         \
    X(Release, BrixFilterReleaseProc, void, (BrixFilter* filter))                                            \
    X(Write, BrixFilterWriteV2Proc, BrixError*, (BrixFilter* filter, const void* data, uint32_t size))       \
    X(IsFilter, BrixFilterIsFilterProc, int32_t, (const BrixFilter* filter))                                 \
    X(Close, BrixFilterCloseProc, BrixError*, (BrixFilter* filter))                                          \
    X(GetPostScriptFilter, BrixFilterGetPostScriptFilterProc, const char*,                                   \
      (const BrixFilter* filter))                                                                            \
    X(SetDataSink, BrixFilterSetDataSinkV2Proc, BrixError*, (BrixFilter* filter, BrixFilter* sink))          \
    X(PeekTarget, BrixFilterPeekTargetProc, BrixError*, (const BrixFilter* filter, BrixFilter** target))     \
    X(SetImageParameters, BrixFilterJPEGSetImageParametersProc, BrixError*,                                  \
      (BrixFilter* filter, uint32_t width, uint32_t height, uint16_t components))                            \
    X(SetCompressionParameters, BrixFilterJPEGSetCompressionParametersProc, BrixError*,                      \
      (BrixFilter* filter, uint32_t quality))                                                                \
    X(GetChainState, BrixFilterGetChainStateV2Proc, BrixError*,                                              \
      (const BrixFilter* filter, BrixFilter** state))                                                        \
    X(ResetChainState, BrixFilterResetChainStateProc, BrixError*, (BrixFilter* state))
MAKER_DECLARE_INTERFACE(_t_BrixFilterInterface, BRIX_FILTER_PROCS)

/* ---- "BrixProgressInterface" -------------------------------------------- */

#define BRIX_PROGRESS_SUITE "BrixProgressInterface"
#define BRIX_PROGRESS_PROCS(X)                                                                               \
    X(NewNullProgress, BrixProgressNewNullProgressProc, BrixError*, (BrixProgress** result))                 \
    X(NewClientProgress, BrixProgressNewClientProgressProc, BrixError*,                                      \
      (BrixProgress** result, void* client, BrixClientProgressUpdatePtr update,                              \
       BrixClientDeletePtr destroy))                                                                         \
    X(AddRef, BrixProgressAddRefProc, int32_t, (BrixProgress* progress))                                     \
    X(Release, BrixProgressReleaseProc, void, (BrixProgress* progress))                                      \
    X(Update, BrixProgressUpdateProc, uint8_t, (BrixProgress* progress, uint32_t done, uint32_t total))
MAKER_DECLARE_INTERFACE(_t_BrixProgressInterface, BRIX_PROGRESS_PROCS)

/* ---- "BrixCacheInterface" ----------------------------------------------- */

#define BRIX_CACHE_SUITE "BrixCacheInterface"
#define BRIX_CACHE_PROCS(X)                                                                                  \
    X(NewCacheID, BrixCacheNewCacheIDProc, uint32_t, (void))                                                 \
    X(AddRef, BrixCacheAddRefProc, int32_t, (BrixCacheItem* item))                                           \
    X(Release, BrixCacheReleaseProc, void, (BrixCacheItem* item))                                            \
    X(Attach, BrixCacheAttachProc, BrixError*, (BrixCacheItem* item, uint32_t cacheID))                      \
    X(Add, BrixCacheAddProc, BrixError*,                                                                     \
      (BrixCacheItem** result, uint32_t cacheID, void* client, uint32_t size,                                \
       BrixCacheItemDeletePtr destroy))                                                                      \
    X(MarkNoPurge, BrixCacheMarkNoPurgeProc, void, (BrixCacheItem* item))                                    \
    X(MarkPurge, BrixCacheMarkPurgeProc, void, (BrixCacheItem* item))                                        \
    X(GetCacheTime, BrixCacheGetCacheTimeProc, uint32_t, (void))                                             \
    X(CurrentCacheSize, BrixCurrentCacheSizeProc, uint32_t, (void))                                          \
    X(NewCachePurge, BrixCacheNewCachePurgeProc, BrixError*, (BrixCachePurge** result))                      \
    X(PurgeNextBlock, BrixCachePurgeNextBlockProc, int32_t, (BrixCachePurge* purge))                         \
    X(DeleteCachePurge, BrixCacheDeleteCachePurgeProc, void, (BrixCachePurge* purge))
MAKER_DECLARE_INTERFACE(_t_BrixCacheInterface, BRIX_CACHE_PROCS)

#ifdef __cplusplus
}
#endif

/* The checks repeat the pairs of table and list from the declarations above, so a new suite needs
   a line in both places; without one here its table goes unchecked, and a table paired with
   another suite's list would be checked against the wrong entries. They come after the
   declarations because they name the tables, and after the extern "C" block has closed, so what
   they expand to does not get C linkage in C++. */
MAKER_CHECK_TABLE(_t_BrixCoreProcs, BRIX_CORE_PROCS)
MAKER_CHECK_TABLE(_t_BrixContainerInterface, BRIX_CONTAINER_PROCS)
MAKER_CHECK_TABLE(_t_BrixErrorInterface, BRIX_ERROR_PROCS)
MAKER_CHECK_TABLE(_t_BrixStringInterface, BRIX_STRING_PROCS)
MAKER_CHECK_TABLE(_t_BrixMemoryInterface, BRIX_MEMORY_PROCS)
MAKER_CHECK_TABLE(_t_BrixSharedBuffInterface, BRIX_SHARED_BUFF_PROCS)
MAKER_CHECK_TABLE(_t_BrixStreamFactoryInterface, BRIX_STREAM_FACTORY_PROCS)
MAKER_CHECK_TABLE(_t_BrixSimpleStreamInterface, BRIX_SIMPLE_STREAM_METHODS)
MAKER_CHECK_TABLE(_t_BrixRewindableStreamInterface, BRIX_REWINDABLE_STREAM_METHODS)
MAKER_CHECK_TABLE(_t_BrixPositionableStreamInterface, BRIX_POSITIONABLE_STREAM_METHODS)
MAKER_CHECK_TABLE(_t_BrixFilterInterface, BRIX_FILTER_PROCS)
MAKER_CHECK_TABLE(_t_BrixProgressInterface, BRIX_PROGRESS_PROCS)
MAKER_CHECK_TABLE(_t_BrixCacheInterface, BRIX_CACHE_PROCS)

#endif
