// The base of every engine object that the plug-in or a script can reach:
// its class number in the package tables, the address its class's base
// offsets are measured from, and per framework the peer value that the
// framework associated with it. The same per-framework store keeps the
// reference count and one word of host data.
#ifndef SOM_OBJECT_H
#define SOM_OBJECT_H

#include <cstdint>

#include "SOMRecords.h"

// How setPeer treats the entry's "keeps the object alive" flag.
enum SOMPeerType {
    kSOMPeerDefault = 0,  // keep the entry's flag; a new entry counts
    kSOMPeerWeak = 1,     // the entry does not count
    kSOMPeerStrong = 2    // the entry counts
};

// Reserved keys of a peer list besides the framework ids (1 and up).
enum {
    kSOMPeerKeyHostData = 0,
    kSOMPeerKeyRefCount = -2,
    // Asked of getPeer only: non-null once the object's destruction has
    // started (see SOMPeerHolder::retire).
    kSOMPeerKeyRetired = -3,
    // This framework's entries never keep an object alive.
    kSOMPeerKeyAlwaysWeak = 2
};

// Told that an object goes away while a framework still names it.
typedef void (*SOMPeerInvalidator)(int key, void* value);

struct SOMPeerNode_s {
    uint8_t counts;   // 1 when the entry keeps the object alive
    int16_t key;      // framework id, kSOMPeerKeyHostData or kSOMPeerKeyRefCount
    void* value;
    SOMPeerNode_s* next;
};

// The per-object list of peers, host data and reference count.
class SOMPeerHolder {
public:
    SOMPeerHolder();
    // One non-counting entry: a host stub's own framework.
    SOMPeerHolder(int key, void* value);
    // Calls the invalidator of every remaining entry, in list order.
    ~SOMPeerHolder();

    SOMPeerHolder(const SOMPeerHolder&) = delete;
    SOMPeerHolder& operator=(const SOMPeerHolder&) = delete;

    // Stores, replaces or (null value) removes the entry of `key`. Keys
    // outside the 16-bit range of the list are ignored, and so is every new
    // value once the holder is retired.
    void setPeer(int key, void* value, SOMPeerType type);
    void* getPeer(int key) const;
    bool hasPeers() const;

    // Starts the destruction of the object this holder belongs to (the
    // rule is in SOMDeleteNotices.h): invalidates every framework entry
    // and drops the reference count, and from then on refuses new values.
    // The host data word stays readable for the destructors that report
    // the object's end to the host. Destroying the holder retires it when
    // nothing did before; a class whose destructors release other
    // reachable objects or call out retires its holder first thing. Only
    // destructors call this.
    void retire();

    static SOMPeerInvalidator getPeerInvalidator(int key);
    // A negative key sets the default invalidator.
    static void setPeerInvalidator(SOMPeerInvalidator invalidator, int key);
    static void removeAllPeerInvalidators();

private:
    // Tells the entry's invalidator and frees the entry.
    static void invalidate(SOMPeerNode_s* node);
    void retireEntries(bool keepHostData);

    SOMPeerNode_s* m_first;
    bool m_retired = false;
};

// Interface of every reachable engine object (no data).
class SOMObject {
public:
    virtual ~SOMObject();
    virtual void setPeer(int framework, void* value, SOMPeerType type) = 0;
    virtual void* getPeer(int framework) const = 0;
    // The most specific package class id (1 to 137).
    virtual int getClass() const = 0;
    // Where the class table's base offsets of getClass() are measured from.
    virtual void* getThis() = 0;
    // The last reference or framework handle went away; the class decides
    // whether the object deletes itself.
    virtual void cleanup() = 0;
};

// The common implementation: one holder, class 1 ("Object").
class SOMObjectImpl : public SOMObject {
public:
    SOMObjectImpl();
    // A copy is a new object that no framework has seen yet: its holder
    // starts empty and assignment leaves the holder alone.
    SOMObjectImpl(const SOMObjectImpl& other);
    SOMObjectImpl& operator=(const SOMObjectImpl& other);
    ~SOMObjectImpl() override;

    void setPeer(int framework, void* value, SOMPeerType type) override;
    void* getPeer(int framework) const override;
    int getClass() const override;
    void* getThis() override;
    void cleanup() override = 0;

    void* getExternalContextData() const { return getPeer(kSOMPeerKeyHostData); }
    void setExternalContextData(void* data) { setPeer(kSOMPeerKeyHostData, data, kSOMPeerDefault); }

    bool hasPeers() const { return m_peers.hasPeers(); }

protected:
    // The first statement of a destructor that releases other reachable
    // objects or calls out (see SOMPeerHolder::retire).
    void retirePeers() { m_peers.retire(); }

    SOMPeerHolder m_peers;
};

// Reference counting through the holder's entry kSOMPeerKeyRefCount.
void SOMAddRef(SOMObject* object);
// At zero: removes the count entry, calls cleanup(), frees the counter.
void SOMRelease(SOMObject* object);
// Whether the object's destruction has started: no release or cleanup may
// reach it any more.
inline bool SOMIsRetired(const SOMObject* object)
{
    return object && object->getPeer(kSOMPeerKeyRetired) != nullptr;
}

// Drops one reference like SOMRelease but leaves cleanup() to the caller:
// answers true when it was the last one (the count entry is then gone).
// For holders that keep an object alive for a while without owning it.
bool SOMDropReference(SOMObject* object);

// Byte offset of class `toClass`'s part inside an object of `fromClass`,
// found through the class table's bases depth first.
bool SOMFindInstanceOffset(int fromClass, int toClass, int* offset);

// The address of the part of `object` that implements `classId` (the
// `this` its bound members expect), or null when it has no such part.
void* SOMCast(SOMObject* object, int classId);

#endif // SOM_OBJECT_H
