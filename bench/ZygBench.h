// What the benchmarks of our libZyg share: the binder and the graphics
// manager loaded at run time and started as the engine starts them, the
// procedure tables they use, and a port's method table asked of the port.
// Run by hand only.
#ifndef ZYG_BENCH_H
#define ZYG_BENCH_H

#include "MakerInterfaces.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bench {

// Loads two shared libraries, starts the second with the procedure lookup the first returns, and
// fills plain tables of function pointers through that lookup. startZyg has to run before portOver
// or portMethods, since both call through the tables in Zyg. portOver wraps the caller's pixels in
// an image and a port and asks the port for its methods; differenceOf works on plain pixel vectors
// and needs no library. A failed step goes to fail, which prints the reason and ends the process
// with status 1, so the code after such a check can use the pointer without testing it again.
[[noreturn]] inline void fail(const char* what)
{
    std::fprintf(stderr, "zyg bench: %s\n", what);
    std::exit(1);
}

// Binds a procedure table from the binder's lookup.
#define BENCH_LOAD(Name, TypeName, Ret, Params)                                        \
    table.Name = reinterpret_cast<TypeName##Ptr>(lookup(suite, #Name, #TypeName));    \
    if (!table.Name)                                                                   \
        fail("a procedure is missing: " #Name);
// LIST is a macro that applies BENCH_LOAD to each entry of a suite. The expansion uses the names
// lookup, suite and table, so the parameters here must keep them. An entry is looked up by its
// name and its type name as text, and Table needs a member of the same name to receive the
// pointer.
#define BENCH_LOADER(function, Table, LIST)                                            \
    inline void function(BrixGetProcAddressPtr lookup, const char* suite, Table& table) \
    {                                                                                  \
        LIST(BENCH_LOAD)                                                               \
    }
BENCH_LOADER(loadContainer, _t_BrixContainerInterface, BRIX_CONTAINER_PROCS)
BENCH_LOADER(loadString, _t_BrixStringInterface, BRIX_STRING_PROCS)
BENCH_LOADER(loadSharedBuff, _t_BrixSharedBuffInterface, BRIX_SHARED_BUFF_PROCS)
BENCH_LOADER(loadStreamFactory, _t_BrixStreamFactoryInterface, BRIX_STREAM_FACTORY_PROCS)
BENCH_LOADER(loadNewColorSpace, _t_ZygNewColorSpaceInterface, ZYG_NEW_COLOR_SPACE_PROCS)
BENCH_LOADER(loadNewImage, _t_ZygNewImageInterface, ZYG_NEW_IMAGE_PROCS)
BENCH_LOADER(loadNewPaint, _t_ZygNewPaintInterface, ZYG_NEW_PAINT_PROCS)
BENCH_LOADER(loadNewRasterPort, _t_ZygNewRasterPortInterface, ZYG_NEW_RASTER_PORT_PROCS)
BENCH_LOADER(loadDisplayListPort, _t_ZygDisplayListPortInterface, ZYG_DISPLAY_LIST_PORT_PROCS)
BENCH_LOADER(loadUtils, _t_ZygUtilsInterface, ZYG_UTILS_PROCS)
#undef BENCH_LOADER
#undef BENCH_LOAD

// The graphics manager as the engine reaches it: through the binder.
struct Zyg {
    // The tables start out zeroed and are filled by startZyg; calling through a Zyg made any other
    // way would call a null pointer.
    _t_BrixContainerInterface container{};
    _t_BrixStringInterface string{};
    _t_BrixSharedBuffInterface sharedBuff{};
    _t_BrixStreamFactoryInterface streamFactory{};
    _t_ZygNewColorSpaceInterface newColorSpace{};
    _t_ZygNewImageInterface newImage{};
    _t_ZygNewPaintInterface newPaint{};
    _t_ZygNewRasterPortInterface newRasterPort{};
    _t_ZygDisplayListPortInterface displayListPort{};
    _t_ZygUtilsInterface utils{};

    // Takes any object pointer and treats it as a BrixContainer, so the compiler can't catch a
    // wrong argument: pass only objects of the library, as portOver does with its colour space and
    // port. The const is cast away because the table's function takes a mutable pointer.
    void addRef(const void* object) { container.AddRef(static_cast<BrixContainer*>(const_cast<void*>(object))); }
    void release(const void* object) { container.Release(static_cast<BrixContainer*>(const_cast<void*>(object))); }
};

inline Zyg startZyg()
{
    // RTLD_NOW resolves the symbols at load, so a missing one shows up here and not in the middle
    // of a measurement. RTLD_LOCAL keeps the symbols out of the global scope, which is why the
    // entry points are fetched with dlsym. The handles are not closed, as the tables go on
    // pointing into the libraries' code.
    void* brix = dlopen(BENCH_BRIX_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    void* zyg = dlopen(BENCH_ZYG_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!brix || !zyg)
        fail(dlerror());
    auto initializeBrix = reinterpret_cast<BrixInitialize3Ptr>(dlsym(brix, BRIX_INITIALIZE3_SYMBOL));
    auto initializeZyg = reinterpret_cast<ZygInitializePtr>(dlsym(zyg, ZYG_INITIALIZE_SYMBOL));
    if (!initializeBrix || !initializeZyg)
        fail("an entry point is missing");
    // The order matters: initializing the binder yields the lookup, and the graphics manager is
    // initialized with that lookup.
    BrixGetProcAddressPtr lookup = initializeBrix(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    if (!lookup || !initializeZyg(lookup))
        fail("the libraries did not start");
    Zyg z;
    loadContainer(lookup, BRIX_CONTAINER_SUITE, z.container);
    loadString(lookup, BRIX_STRING_SUITE, z.string);
    loadSharedBuff(lookup, BRIX_SHARED_BUFF_SUITE, z.sharedBuff);
    loadStreamFactory(lookup, BRIX_STREAM_FACTORY_SUITE, z.streamFactory);
    loadNewColorSpace(lookup, ZYG_NEW_COLOR_SPACE_SUITE, z.newColorSpace);
    loadNewImage(lookup, ZYG_NEW_IMAGE_SUITE, z.newImage);
    loadNewPaint(lookup, ZYG_NEW_PAINT_SUITE, z.newPaint);
    loadNewRasterPort(lookup, ZYG_NEW_RASTER_PORT_SUITE, z.newRasterPort);
    loadDisplayListPort(lookup, ZYG_DISPLAY_LIST_PORT_SUITE, z.displayListPort);
    loadUtils(lookup, ZYG_UTILS_SUITE, z.utils);
    return z;
}

// A port's method table, asked of the port as the engine asks it.
inline _t_ZygPortInterface portMethods(Zyg& z, ZygPort* port)
{
    _t_ZygPortInterface methods{};
    auto* object = reinterpret_cast<BrixContainer*>(port);
    void* procedure = nullptr;
// Asks for one method by name and type, both given as string atoms that are deleted again once the
// pointer is stored. A nonzero result from GetMethod counts as failure.
#define BENCH_METHOD(Name, TypeName, Ret, Params)                                                           \
    {                                                                                                       \
        BrixStringAtom* name = z.string.NewStringAtom(#Name);                                               \
        BrixStringAtom* type = z.string.NewStringAtom(#TypeName);                                           \
        if (z.container.GetMethod(&procedure, object, name, type, 1) || !procedure)                         \
            fail("a port method is missing: " #Name);                                                       \
        methods.Name = reinterpret_cast<TypeName##Ptr>(procedure);                                          \
        z.string.DeleteStringAtom(name);                                                                    \
        z.string.DeleteStringAtom(type);                                                                    \
    }
    ZYG_PORT_METHODS(BENCH_METHOD)
#undef BENCH_METHOD
    return methods;
}

// A port over pixels of the caller's, 32-bit B, G, R, A, with its methods
// and the RGB-with-alpha colour space of its pixels.
struct BenchPort {
    ZygColorSpace* argb = nullptr;
    ZygPort* port = nullptr;
    _t_ZygPortInterface m{};
};

// The caller's array must hold width * height pixels with no padding between rows, because the row
// stride is passed as width * 4: 100 pixels wide gives 400 bytes a row. The port draws on that
// array, so it has to outlive the port. The references added here to the colour space and the port
// are not released here.
inline BenchPort portOver(Zyg& z, uint32_t* pixels, int width, int height)
{
    BenchPort result;
    BrixSharedBuff* buffer = z.sharedBuff.NewBuffer(0, pixels, nullptr);
    result.argb = z.newColorSpace.NewBaseColorSpace(kZygFamilyRGB, 1, 1);
    z.addRef(result.argb);
    const _t_VLMInt32Rect bounds = {0, 0, width, height};
    ZygImage* image = z.newImage.NewImage(result.argb, &bounds, 32, buffer, uint32_t(width) * 4, kZygLayoutBlueFirst,
                                          nullptr, nullptr, nullptr, nullptr);
    // A null image skips the port's creation, so the one check below covers both failures.
    result.port = image ? z.newRasterPort.NewImagePort(image, nullptr) : nullptr;
    if (!result.port)
        fail("no port");
    z.addRef(result.port);
    result.m = portMethods(z, result.port);
    return result;
}

// How far two pictures of opaque pixels lie apart (premultiplied or not
// alike), byte by byte.
struct Difference {
    // In byte steps, from 0 to 255, averaged over the four channels of the pixels.
    double average = 0;
    int worst = 0;
};

inline Difference differenceOf(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    Difference result;
    double sum = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            // The bytes become int before the subtraction, since unsigned values would wrap: 10 -
            // 12 must give -2, and so a distance of 2. A single pixel that differs by 10 in one
            // channel gives worst 10 and average 10 / 4 = 2.5.
            const int delta = std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF));
            sum += delta;
            result.worst = std::max(result.worst, delta);
        }
    }
    // An empty picture gives 0 and avoids dividing by zero.
    result.average = a.empty() ? 0 : sum / (a.size() * 4.0);
    return result;
}

} // namespace bench

#endif // ZYG_BENCH_H
