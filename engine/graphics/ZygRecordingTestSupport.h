// What the tests of the graphics-manager wrappers use to stand in for the
// graphics manager: containers of the real libBrix answering methods of the
// test's, procedures of the test's put into the engine's cached tables for
// a scope, and the factories libZyg does not offer.
#ifndef ZYG_RECORDING_TEST_SUPPORT_H
#define ZYG_RECORDING_TEST_SUPPORT_H

#include "BrixClientStreams.h"
#include "CZygClients.h"
#include "GraphicsTestSupport.h"

#include <cstring>
#include <vector>

namespace graphicstest {

inline void unusedMethod() {}

// A new container of the signature whose methods are those of the table
// (entries left null answer a method that does nothing, and must not be
// called), leaving out the one named without. The container holds one
// reference, the caller's. Methods are registered per signature: a table
// with other methods needs another signature.
template <class Methods>
BrixContainer* newRecordingContainer(const char* signature, const Methods& methods, const char* without = nullptr)
{
    const auto& entries = BrixTableDescription<Methods>::kEntries;
    void* procs[std::size(entries)];
    static_assert(sizeof procs == sizeof(Methods));
    std::memcpy(procs, &methods, sizeof procs);
    std::vector<_t_BrixFTabRegEntry> rows;
    for (size_t i = 0; i < std::size(entries); ++i) {
        if (without && std::strcmp(entries[i].name, without) == 0)
            continue;
        rows.push_back({entries[i].name, entries[i].type,
                        procs[i] ? procs[i] : reinterpret_cast<void*>(&unusedMethod)});
    }
    BrixContainer* container = nullptr;
    BrixCallHandleError(CBrixContainer::fProcs->NewFullContainer(&container, signature, 0, nullptr, rows.data(),
                                                                 static_cast<uint32_t>(rows.size())));
    if (container)
        CBrixContainer::AddRef(container);
    return container;
}

// Whether the binder still has the object.
inline bool isLive(const void* object)
{
    return CBrixContainer::fProcs->DebugGetRefCountAddr(static_cast<const BrixContainer*>(object)) != nullptr;
}

// A procedure of the test's in place of one of a cached table, for the
// scope; the table is left as it was afterwards.
template <class Table, class Procedure>
class ScopedProcedure {
public:
    ScopedProcedure(Table* table, Procedure Table::*field, Procedure replacement)
        : m_table(table), m_field(field), m_saved(table->*field)
    {
        table->*field = replacement;
    }
    ScopedProcedure(const ScopedProcedure&) = delete;
    ScopedProcedure& operator=(const ScopedProcedure&) = delete;
    ~ScopedProcedure() { m_table->*m_field = m_saved; }

    // The procedure it stands in for.
    Procedure saved() const { return m_saved; }

private:
    Table* m_table;
    Procedure Table::*m_field;
    Procedure m_saved;
};

// Counts, for its scope, the container interface's Release and
// DecrementWithoutDelete calls on one object; both still take effect.
class ReferenceCallCounter {
public:
    explicit ReferenceCallCounter(const void* watched)
        : m_release(CBrixContainer::fProcs, &_t_BrixContainerInterface::Release, &countRelease),
          m_decrement(CBrixContainer::fProcs, &_t_BrixContainerInterface::DecrementWithoutDelete, &countDecrement)
    {
        state() = State{watched, 0, 0, m_release.saved(), m_decrement.saved()};
    }

    int releases() const { return state().releases; }
    int decrements() const { return state().decrements; }

private:
    using Procedure = void (*)(BrixContainer*);
    struct State {
        const void* watched;
        int releases;
        int decrements;
        Procedure release;
        Procedure decrement;
    };

    static State& state()
    {
        static State s_state;
        return s_state;
    }
    static void countRelease(BrixContainer* container)
    {
        state().releases += container == state().watched;
        state().release(container);
    }
    static void countDecrement(BrixContainer* container)
    {
        state().decrements += container == state().watched;
        state().decrement(container);
    }

    ScopedProcedure<_t_BrixContainerInterface, Procedure> m_release;
    ScopedProcedure<_t_BrixContainerInterface, Procedure> m_decrement;
};

// Every factory member of the interfaces and procedures the engine does
// not call, with arguments a graphics manager that offered them would take.
inline std::vector<const void*> callEveryFurtherFactory()
{
    const CZygColorSpace space;
    const CZygFunction function;
    const CZygColorProfile profile;
    const CZygColorSpaceList list;
    const CZygDataSource source;
    const CBrixPositionableStream stream;
    const TBrixSharedBuffer<unsigned char> bytes;
    const _t_VLMMatrix identity = {1, 0, 0, 1, 0, 0};
    const _t_VLMRect box = {0, 0, 1, 1};
    const _t_VLMInt32Rect bounds = {0, 0, 4, 4};
    const _t_ZygBounds unit[2] = {{0, 1}, {0, 1}};
    const float values[4] = {0, 0, 1, 1};
    const _t_VLMRGBCal rgb = {};
    const _t_VLMGrayCal gray = {};
    const _t_VLMCMYKCal cmyk = {};
    const _t_VLMLabCal lab = {};
    const char* colorants[] = {"Cyan", "Spot"};
    const uint32_t sizes[] = {2};
    const _t_ZygSampledFunction sampled = {sizes, 8, 1, nullptr, nullptr};
    ZygPaint* const servers[] = {nullptr};
    _t_ZygBounds ranges[2] = {{0, 1}, {0, 1}};
    return {
        CZygNewColorProfile::NewRGBProfile(&rgb),
        CZygNewColorProfile::NewGrayProfile(&gray),
        CZygNewColorProfile::NewCMYKProfile(&cmyk),
        CZygNewColorProfile::NewLabProfile(&lab),
        CZygNewColorProfile::NewICCProfileFromData(0, stream),
        CZygNewColorProfile::NewOPPProfile(true, 0, nullptr),
        CZygNewColorProfile::NewProfileFromPimTrans(0, nullptr, nullptr, nullptr, nullptr),
        CZygNewColorProfile::NewICCProfileBPC(0, nullptr, nullptr, true),
        CZygNewColorSpace::NewUcrBgColorSpace(kZygFamilyCMYK, function, function),
        CZygNewColorSpace::NewSeparationColorSpace("Spot", space, values, true, false, 1),
        CZygNewColorSpace::NewSeparationColorSpace("Spot", space, function, true, false, 1),
        CZygNewColorSpace::NewSeparationColorSpace(space, 1, false),
        CZygNewColorSpace::NewDeviceNColorSpace(2, colorants, space, function),
        CZygNewColorSpace::NewDeviceNColorSpace(2, colorants, space, function, list),
        CZygNewColorSpace::NewDeviceNColorSpace(2, colorants, profile),
        CZygNewColorSpace::NewDeviceNColorSpace(2, colorants, profile, list),
        CZygNewFunction::NewSampledFunction(1, unit, 1, unit, &sampled, nullptr),
        CZygNewFunction::NewStitchFunction(1, unit, 1, unit, CZygFunctionList(), values, unit),
        CZygNewPaint::NewAxialShadingServer(&identity, space, values, unit, function, true, true, nullptr, &box),
        CZygNewPaint::NewRadialShadingServer(&identity, space, values, unit, function, true, true, nullptr, &box),
        CZygNewPaint::NewFunctionShadingServer(&identity, space, &box, &identity, function, nullptr, &box),
        CZygNewPaint::NewMeshShadingServer(&identity, space, 4, source, function, nullptr, &box),
        CZygNewPaint::NewMeshShadingServer(&identity, space, 4, TBrixSharedBuffer<float>(), function, nullptr,
                                           &box),
        CZygNewPaint::NewLatticeShadingServer(&identity, space, 2, source, function, nullptr, &box),
        CZygNewPaint::NewSoftMaskServer(CZygDisplayListPort(), &identity, &box, space, nullptr, function, true),
        CZygNewPaint::NewCompositeServer(servers, 1),
        CZygNewPaint::NewEPSServer(CZygEPSClient(), &identity, &box),
        CZygNewPaint::NewEPSServer2(CZygEPSClient(), &identity, &box, CZygImage()),
        CZygNewColorSpaceList::NewColorSpaceList(nullptr),
        CZygNewDataSource::NewSampleFunctionDataSource(bytes, 2),
        CZygNewDataSource::NewStreamMeshDataSource(stream, 8, ranges, 8, ranges, 8, 1),
        CZygNewDataSource::NewFloatStreamMeshDataSource(stream),
        CZygNewDataSource::NewBitArrayMeshDataSource(bytes, 8, ranges, 8, ranges, 8, 1),
        CZygNewFlatteningPort::NewPort(0, space, box, 300, 150, 1, 1, 1),
        CZygNewFunctionList::NewFunctionList(nullptr),
        CZygNewHalftone::NewHalftoneType1(60, 45, function, true, function, "Default"),
        CZygNewHalftone::NewHalftoneType5(CZygHalftone(), CZygHalftoneList(), "Default"),
        CZygNewHalftone::NewHalftoneType6(16, 16, stream, function, "Default"),
        CZygNewHalftone::NewHalftoneType10(4, 4, stream, function, "Default"),
        CZygNewHalftone::NewHalftoneType16(16, 16, 8, 8, stream, function, "Default"),
        CZygNewHalftoneList::NewHalftoneList(nullptr, "Cyan"),
        CZygNewImageList::NewImageList(nullptr),
        CZygNewOPI::NewOPI(kZygOPI13, box, box, "image.tif", false, "1", 1, 0),
        CZygNewOPI::NewOPI(kZygOPI20, bounds, bounds, "image.tif", true, "2", 1, 0),
        CZygNewVirtualImage::NewVirtualImage(CZygVirtualImageClient(), space, bounds, 24, 64, 64, 0, nullptr,
                                             nullptr, CZygOPI(), nullptr),
        CZygNewVirtualImage::NewVirtualImageTile(bytes, bounds, 12),
        CZygNewEPSClient::NewEPSClient(nullptr, nullptr, nullptr, nullptr),
        CZygNewPrintPSResInfo::NewPrintPSResInfoClient(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                       nullptr, nullptr, nullptr, nullptr, nullptr),
    };
}

} // namespace graphicstest

#endif // ZYG_RECORDING_TEST_SUPPORT_H
