// The colour engine's counted handles, profiles and strings, and the sets
// of those handed out: a handle is looked up before it is used, so that a
// stale or foreign pointer is refused rather than followed, and whatever is
// still held goes when the colour engine stops.
#ifndef PIM_OBJECTS_H
#define PIM_OBJECTS_H

#include "LittleCms.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

// A profile: its bytes as read (exactly the header's length) and what the
// engine asks of it.
struct PimProfile {
    PimProfile(std::vector<uint8_t> profileBytes, pim::ProfileFacts profileFacts)
        : bytes(std::move(profileBytes)), facts(std::move(profileFacts))
    {
    }

    std::vector<uint8_t> bytes;
    pim::ProfileFacts facts;
    int32_t references = 1;
};

struct PimString {
    explicit PimString(std::string value) : text(std::move(value)) {}

    std::string text;
    int32_t references = 1;
};

namespace pim {

template <class Object>
class LiveObjects {
public:
    LiveObjects() = default;
    LiveObjects(const LiveObjects&) = delete;
    LiveObjects& operator=(const LiveObjects&) = delete;
    ~LiveObjects() { clear(); }

    // Records a new object (with its one reference) and hands it out.
    Object* adopt(std::unique_ptr<Object> object)
    {
        m_objects.insert(object.get());
        return object.release();
    }

    // The object when it is one of ours and alive, else null.
    Object* find(const Object* object) const
    {
        auto it = m_objects.find(const_cast<Object*>(object));
        return it == m_objects.end() ? nullptr : *it;
    }

    bool reference(Object* object)
    {
        if (!find(object))
            return false;
        ++object->references;
        return true;
    }

    // Drops a reference; the last one deletes the object.
    bool unreference(Object* object)
    {
        if (!find(object))
            return false;
        if (--object->references <= 0) {
            m_objects.erase(object);
            delete object;
        }
        return true;
    }

    // Deletes every object and gives back the set's own memory (a cleared
    // set keeps its buckets), since the sets live as long as the process.
    void clear()
    {
        for (Object* object : m_objects)
            delete object;
        std::unordered_set<Object*>().swap(m_objects);
    }

private:
    std::unordered_set<Object*> m_objects;
};

LiveObjects<PimProfile>& liveProfiles();
LiveObjects<PimString>& liveStrings();

// A new profile from exactly a profile's bytes; null when Little CMS
// cannot read them.
PimProfile* newProfile(std::vector<uint8_t> bytes);

} // namespace pim

#endif // PIM_OBJECTS_H
