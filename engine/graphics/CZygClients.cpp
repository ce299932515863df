/*
 * Connects engine-side client objects to the graphics manager in both directions. Inbound, plain
 * functions take a void* client, cast it back to its abstract class and run the matching virtual
 * operation under ZygGuardedCallback. Outbound, wrappers register a client together with those
 * functions, then forward their operations through the method table of the object that came back,
 * or give a fixed answer when there is no table. Ownership moves at registration: a virtual-image
 * client is passed on or deleted at once, while the other two kinds stay with the caller until an
 * object comes back. GetClient later asks for a client by the address of its delete bridge.
 */
#include "CZygClients.h"

#include "ZygCallbackGuard.h"

// The bridging procedures: each takes the engine-side client the graphics
// manager was given and calls its operation by name. Nothing escapes into
// the graphics manager's frames (see ZygCallbackGuard.h).
namespace {

// Flags cross the interface as 32-bit integers, so a bool is turned into exactly 0 or 1 here, for
// the bridges' outputs and for the wrappers' arguments alike.
int32_t flag(bool value)
{
    return value ? 1 : 0;
}

// Valid only when the void* was made from a pointer to this same Client class. Registration
// therefore converts from the abstract class, not from the derived one, whose address can differ
// under multiple inheritance.
template <class Client>
Client* clientOf(void* client)
{
    return static_cast<Client*>(client);
}

// The delete bridge of each kind of client: the graphics manager tells its
// own clients from others' by it.
template <class Client>
void deleteClient(void* client)
{
    // The virtual destructor of the abstract class carries the delete to the derived client, and a
    // null pointer does nothing. Each instantiation is a separate function for its kind, which
    // lets its address double as a tag.
    delete clientOf<Client>(client);
}

int32_t virtualImageBegin(void* client, const _t_VLMInt32Rect* rect)
{
    return ZygGuardedCallback([&]() -> int32_t {
        // A null rectangle is answered with 0 without reaching the client, because the client
        // takes a reference. The client's long is narrowed to 32 bits.
        return rect ? static_cast<int32_t>(clientOf<ZygVirtualImageClient>(client)->Begin(*rect)) : 0;
    });
}

void virtualImageEnd(void* client)
{
    ZygGuardedCallback([&] { clientOf<ZygVirtualImageClient>(client)->End(); });
}

// The tile goes to the graphics manager: the wrapper's reference is given
// up without deleting the tile.
ZygVirtualImage* virtualImageGetTile(void* client, const _t_VLMInt32Rect* rect, int32_t tileFlag)
{
    return ZygGuardedCallback([&]() -> ZygVirtualImage* {
        // GetTile returns a temporary wrapper that would drop its reference on destruction;
        // handOver() empties it first, so the raw pointer can leave the lambda. An empty tile
        // becomes null. A nonzero tileFlag counts as true, so 2 reaches the client as true.
        return rect ? clientOf<ZygVirtualImageClient>(client)->GetTile(*rect, tileFlag != 0).handOver() : nullptr;
    });
}

uint32_t playEPS(void* client, ZygGStatePort* port)
{
    return ZygGuardedCallback([&]() -> uint32_t {
        // The raw port is wrapped only for the length of the call, so a client that wants to keep
        // the port must hold a reference of its own. The answer is cut to 32 bits unsigned:
        // 0x80000001 passes unchanged.
        return static_cast<uint32_t>(clientOf<ZygEPSClient>(client)->PlayEPS(CZygGStatePort(port)));
    });
}

uint32_t playArtwork(void* client, ZygPort* port)
{
    return ZygGuardedCallback([&]() -> uint32_t {
        return static_cast<uint32_t>(clientOf<ZygEPSClient>(client)->PlayArtwork(CZygPort(port)));
    });
}

// A resource-information operation with the client's answer as the
// graphics manager takes it.
template <class Operation>
int32_t resourceAnswer(void* client, Operation operation)
{
    // The shared path of the nine operations that return an answer: cast the client, run the
    // operation inside the guard, narrow the result. The operation dereferences the client, so
    // client must not be null. Capturing by reference works because the lambda runs before this
    // function returns.
    return ZygGuardedCallback(
        [&]() -> int32_t { return static_cast<int32_t>(operation(*clientOf<ZygPrintPSResInfoClient>(client))); });
}

int32_t fontNeeded(void* client, uint32_t id, char* name)
{
    // Widening the id from 32 bits to unsigned long keeps its value. The name pointer is passed on
    // as it came, so the client works on the caller's own buffer.
    return resourceAnswer(client, [&](ZygPrintPSResInfoClient& c) { return c.FontNeeded(id, name); });
}

int32_t fontSupplied(void* client, uint32_t id, char* name)
{
    return resourceAnswer(client, [&](ZygPrintPSResInfoClient& c) { return c.FontSupplied(id, name); });
}

int32_t procNeeded(void* client, uint32_t id, char* name, float* version, uint16_t* revision)
{
    return resourceAnswer(client,
                          [&](ZygPrintPSResInfoClient& c) { return c.ProcNeeded(id, name, version, revision); });
}

int32_t procSupplied(void* client, uint32_t id, char* name, float* version, uint16_t* revision)
{
    return resourceAnswer(client,
                          [&](ZygPrintPSResInfoClient& c) { return c.ProcSupplied(id, name, version, revision); });
}

int32_t ink(void* client, uint32_t id, char* name, float* tint)
{
    return resourceAnswer(client, [&](ZygPrintPSResInfoClient& c) { return c.Ink(id, name, tint); });
}

int32_t nInk(void* client, uint32_t id, char* name, _t_ZygPSPassThroughNInk* inks)
{
    return resourceAnswer(client, [&](ZygPrintPSResInfoClient& c) { return c.NInk(id, name, inks); });
}

int32_t rgbColor(void* client, uint32_t id, char* name, _t_ZygRGBColorRec* color)
{
    return resourceAnswer(client, [&](ZygPrintPSResInfoClient& c) { return c.RGBColor(id, name, color); });
}

int32_t cmykCustomColor(void* client, uint32_t id, char* name, _t_ZygCMYKColorRec* color)
{
    return resourceAnswer(client, [&](ZygPrintPSResInfoClient& c) { return c.CMYKCustomColor(id, name, color); });
}

int32_t cmykProcessColor(void* client, uint32_t id, char* name, _t_ZygCMYKColorRec* color)
{
    return resourceAnswer(client, [&](ZygPrintPSResInfoClient& c) { return c.CMYKProcessColor(id, name, color); });
}

void store(int32_t* output, bool value)
{
    // A null output means that the caller gets no value for this flag; the other flags are still
    // stored.
    if (output)
        *output = flag(value);
}

// The client fills four flags of its own; each reaches the graphics
// manager as 0 or 1.
void processColorsUsed(void* client, int32_t* cyan, int32_t* magenta, int32_t* yellow, int32_t* black)
{
    ZygGuardedCallback([&] {
        // The client's parameters are bool references, which cannot bind to the 32-bit outputs,
        // hence the local copies. They start false, so a colour the client leaves alone is
        // reported as 0. If the client throws, none of the outputs has been written yet.
        bool used[4] = {};
        clientOf<ZygPrintPSResInfoClient>(client)->ProcessColorsUsed(used[0], used[1], used[2], used[3]);
        store(cyan, used[0]);
        store(magenta, used[1]);
        store(yellow, used[2]);
        store(black, used[3]);
    });
}

// Registers a client whose registration may leave it to the caller: the
// holder deletes it unless the wrapper got an object.
template <class Wrapper, class Client>
Wrapper newHeldClient(Client* client)
{
    // The holder takes the client before registration starts, so the client is also deleted if
    // constructing the wrapper throws. This fits only registrations that leave a refused client
    // alone; with one that deletes it, the holder would delete it a second time.
    typename Wrapper::ClientHolder holder(client);
    Wrapper wrapper(client);
    // isValid() asks for an object, not for methods. An object that lacks methods still owns the
    // client, so the holder must let go in that case too.
    if (wrapper.isValid())
        holder.release();
    return wrapper;
}

} // namespace

ZygVirtualImage* CZygNewVirtualImage::NewVirtualImageClient(ZygVirtualImageClient* client)
{
    if (!client)
        return nullptr;
    // Without the interface the graphics manager never sees the client, so this is the last place
    // that can delete it. That duty is why the procedure is reached through Init() and fProcs here
    // and not through call<>, as in the functions below.
    if (!Init()) {
        delete client;
        return nullptr;
    }
    // From this call on the client must not be touched, even when null comes back: the graphics
    // manager may already have deleted it through the bridge.
    return fProcs->NewVirtualImageClient(client, &virtualImageBegin, &virtualImageEnd, &virtualImageGetTile,
                                         &deleteClient<ZygVirtualImageClient>);
}

ZygImage* CZygNewVirtualImage::NewVirtualImage(const CZygVirtualImageClient& client, const CZygColorSpace& colorSpace,
                                               const _t_VLMInt32Rect& bounds, unsigned long bitsPerPixel,
                                               unsigned long tileWidth, unsigned long tileHeight, unsigned long layout,
                                               const float* decode, const _t_ZygChromaKey* chromaKey,
                                               const CZygOPI& opi, const float* matte)
{
    // The wrappers lend their raw objects for the call. The unsigned long values are narrowed to
    // 32 bits, so where unsigned long has 64 bits they must stay below 2^32.
    return call<&_t_ZygNewVirtualImageInterface::NewVirtualImage>(
        client.getObject(), colorSpace.getObject(), &bounds, static_cast<uint32_t>(bitsPerPixel),
        static_cast<uint32_t>(tileWidth), static_cast<uint32_t>(tileHeight), static_cast<uint32_t>(layout), decode,
        chromaKey, opi.getObject(), matte);
}

ZygVirtualImage* CZygNewVirtualImage::NewVirtualImageTile(const TBrixSharedBuffer<unsigned char>& pixels,
                                                          const _t_VLMInt32Rect& bounds, unsigned long rowBytes)
{
    return call<&_t_ZygNewVirtualImageInterface::NewVirtualImageTile>(pixels.getBuffer(), &bounds,
                                                                      static_cast<uint32_t>(rowBytes));
}

ZygEPSContainer* CZygNewEPSClient::NewEPSClient(ZygEPSClient* client, ZygEPSPlayEPSPtr playEPS,
                                                ZygEPSPlayArtworkPtr playArtwork, BrixClientDeletePtr destroy)
{
    return call<&_t_ZygNewEPSClientInterface::NewEPSClient>(static_cast<void*>(client), playEPS, playArtwork,
                                                             destroy);
}

ZygPrintPSResInfo* CZygNewPrintPSResInfo::NewPrintPSResInfoClient(
    ZygPrintPSResInfoClient* client, ZygPSResNamePtr fontNeeded, ZygPSResNamePtr fontSupplied,
    ZygPSResProcPtr procNeeded, ZygPSResProcPtr procSupplied, ZygPSResInkPtr ink, ZygPSResNInkPtr nInk,
    ZygPSResRGBColorPtr rgbColor, ZygPSResCMYKColorPtr cmykCustomColor, ZygPSResCMYKColorPtr cmykProcessColor,
    ZygPSResProcessColorsUsedPtr processColorsUsed, BrixClientDeletePtr destroy)
{
    // Several neighbouring parameters share a type, such as fontNeeded and fontSupplied, so
    // swapping two of them would still compile and would quietly route calls to the wrong
    // operation.
    return call<&_t_ZygNewPrintPSResInfoInterface::NewPrintPSResInfoClient>(
        static_cast<void*>(client), fontNeeded, fontSupplied, procNeeded, procSupplied, ink, nInk, rgbColor,
        cmykCustomColor, cmykProcessColor, processColorsUsed, destroy);
}

// The wrappers are polymorphic: their method lookup runs once they are
// fully made, never from the base's constructor.

CZygVirtualImageClient::CZygVirtualImageClient(ZygVirtualImage* object)
{
    // The wrapper adds a reference of its own: an object held once by its creator stands at 2
    // afterwards, and the creator still has to release its share.
    takeReference(object);
    FinishConstruct();
}

CZygVirtualImageClient::CZygVirtualImageClient(ZygVirtualImageClient* client)
    : CZygVirtualImageClient(CZygNewVirtualImage::NewVirtualImageClient(client))
{
}

CZygVirtualImageClient CZygVirtualImageClient::NewClient(ZygVirtualImageClient* client)
{
    // No holder is needed here, unlike in the other two NewClient functions, since a refused
    // client has already been deleted.
    return CZygVirtualImageClient(client);
}

long CZygVirtualImageClient::Begin(const _t_VLMInt32Rect& rect)
{
    // The test is on the methods, not the object, because a wrapper may hold an object whose
    // method table was not accepted.
    return m_methods ? m_methods->Begin(m_object, &rect) : 0;
}

CZygVirtualImageTile CZygVirtualImageClient::GetTile(const _t_VLMInt32Rect& rect, bool tileFlag)
{
    if (!m_methods)
        return CZygVirtualImageTile();
    // The returned tile is wrapped with a further reference, which the tile wrapper gives back by
    // itself.
    return CZygVirtualImageTile(m_methods->GetTile(m_object, &rect, flag(tileFlag)));
}

void CZygVirtualImageClient::End()
{
    if (m_methods)
        m_methods->End(m_object);
}

ZygVirtualImageClient* CZygVirtualImageClient::GetClient()
{
    if (!m_methods)
        return nullptr;
    // The address of the delete bridge says which kind of client is wanted. The cast relies on the
    // graphics manager returning a client only when that address matches the one given at
    // registration.
    return clientOf<ZygVirtualImageClient>(m_methods->GetClient(m_object, &deleteClient<ZygVirtualImageClient>));
}

CZygEPSClient::CZygEPSClient(ZygEPSContainer* object)
{
    takeReference(object);
    FinishConstruct();
}

// A null client is never registered, so the play bridges are not handed a null one from here.
// After a refusal the wrapper is empty and the caller must delete the client.
CZygEPSClient::CZygEPSClient(ZygEPSClient* client)
    : CZygEPSClient(client ? CZygNewEPSClient::NewEPSClient(client, &playEPS, &playArtwork,
                                                            &deleteClient<ZygEPSClient>)
                           : nullptr)
{
}

CZygEPSClient CZygEPSClient::NewClient(ZygEPSClient* client)
{
    return newHeldClient<CZygEPSClient>(client);
}

unsigned long CZygEPSClient::PlayEPS(ZygGStatePort* port) const
{
    return m_methods ? m_methods->PlayEPS(m_object, port) : 0;
}

unsigned long CZygEPSClient::PlayArtwork(ZygPort* port) const
{
    return m_methods ? m_methods->PlayArtwork(m_object, port) : 0;
}

CZygPrintPSResInfoClient::CZygPrintPSResInfoClient(ZygPrintPSResInfo* object)
{
    takeReference(object);
    FinishConstruct();
}

CZygPrintPSResInfoClient::CZygPrintPSResInfoClient(ZygPrintPSResInfoClient* client)
    : CZygPrintPSResInfoClient(
          client ? CZygNewPrintPSResInfo::NewPrintPSResInfoClient(
                       client, &fontNeeded, &fontSupplied, &procNeeded, &procSupplied, &ink, &nInk, &rgbColor,
                       &cmykCustomColor, &cmykProcessColor, &processColorsUsed,
                       &deleteClient<ZygPrintPSResInfoClient>)
                 : nullptr)
{
}

CZygPrintPSResInfoClient CZygPrintPSResInfoClient::NewClient(ZygPrintPSResInfoClient* client)
{
    return newHeldClient<CZygPrintPSResInfoClient>(client);
}

// What a resource-information operation answers without methods.
constexpr long kNoResourceInfo = 8;

long CZygPrintPSResInfoClient::FontNeeded(unsigned long id, char* name) const
{
    // The id is narrowed to 32 bits: where unsigned long has 64 bits, 4294967297 would arrive as
    // 1.
    return m_methods ? m_methods->FontNeeded(m_object, static_cast<uint32_t>(id), name) : kNoResourceInfo;
}

long CZygPrintPSResInfoClient::FontSupplied(unsigned long id, char* name) const
{
    return m_methods ? m_methods->FontSupplied(m_object, static_cast<uint32_t>(id), name) : kNoResourceInfo;
}

long CZygPrintPSResInfoClient::ProcNeeded(unsigned long id, char* name, float* version,
                                          unsigned short* revision) const
{
    return m_methods ? m_methods->ProcNeeded(m_object, static_cast<uint32_t>(id), name, version, revision)
                     : kNoResourceInfo;
}

long CZygPrintPSResInfoClient::ProcSupplied(unsigned long id, char* name, float* version,
                                            unsigned short* revision) const
{
    return m_methods ? m_methods->ProcSupplied(m_object, static_cast<uint32_t>(id), name, version, revision)
                     : kNoResourceInfo;
}

long CZygPrintPSResInfoClient::Ink(unsigned long id, char* name, float* tint) const
{
    return m_methods ? m_methods->Ink(m_object, static_cast<uint32_t>(id), name, tint) : kNoResourceInfo;
}

long CZygPrintPSResInfoClient::NInk(unsigned long id, char* name, _t_ZygPSPassThroughNInk* inks) const
{
    return m_methods ? m_methods->NInk(m_object, static_cast<uint32_t>(id), name, inks) : kNoResourceInfo;
}

long CZygPrintPSResInfoClient::RGBColor(unsigned long id, char* name, _t_ZygRGBColorRec* color) const
{
    return m_methods ? m_methods->RGBColor(m_object, static_cast<uint32_t>(id), name, color) : kNoResourceInfo;
}

long CZygPrintPSResInfoClient::CMYKCustomColor(unsigned long id, char* name, _t_ZygCMYKColorRec* color) const
{
    return m_methods ? m_methods->CMYKCustomColor(m_object, static_cast<uint32_t>(id), name, color)
                     : kNoResourceInfo;
}

long CZygPrintPSResInfoClient::CMYKProcessColor(unsigned long id, char* name, _t_ZygCMYKColorRec* color) const
{
    return m_methods ? m_methods->CMYKProcessColor(m_object, static_cast<uint32_t>(id), name, color)
                     : kNoResourceInfo;
}

void CZygPrintPSResInfoClient::ProcessColorsUsed(bool& cyan, bool& magenta, bool& yellow, bool& black) const
{
    if (!m_methods)
        return;
    // The reverse of the processColorsUsed bridge: 32-bit locals take the answers and a nonzero
    // value counts as true. Because they start at 0, a method that writes nothing turns the
    // caller's flags false, whereas a missing table leaves them alone.
    int32_t used[4] = {};
    m_methods->ProcessColorsUsed(m_object, &used[0], &used[1], &used[2], &used[3]);
    cyan = used[0] != 0;
    magenta = used[1] != 0;
    yellow = used[2] != 0;
    black = used[3] != 0;
}

ZygPrintPSResInfoClient* CZygPrintPSResInfoClient::GetClient() const
{
    if (!m_methods)
        return nullptr;
    return clientOf<ZygPrintPSResInfoClient>(
        m_methods->GetClient(m_object, &deleteClient<ZygPrintPSResInfoClient>));
}

// Nothing is stored beyond the base image: the new object goes straight to CZygImage, and the
// client wrapper is needed only during the call.
CZygVirtualImage::CZygVirtualImage(const CZygVirtualImageClient& client, const CZygColorSpace& colorSpace,
                                   const _t_VLMInt32Rect& bounds, unsigned long bitsPerPixel, unsigned long tileWidth,
                                   unsigned long tileHeight, unsigned long layout, const float* decode,
                                   const _t_ZygChromaKey* chromaKey, const CZygOPI& opi, const float* matte)
    : CZygImage(CZygNewVirtualImage::NewVirtualImage(client, colorSpace, bounds, bitsPerPixel, tileWidth,
                                                     tileHeight, layout, decode, chromaKey, opi, matte))
{
}
