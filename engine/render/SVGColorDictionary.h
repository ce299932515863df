// The colour manager's dictionaries: counted values (colour spaces,
// profiles, profile loaders) by name, room for 25 entries kept in the
// order they were added. An entry holds one reference to its value and
// its own copy of the name.
#ifndef SVG_COLOR_DICTIONARY_H
#define SVG_COLOR_DICTIONARY_H

#include <cstdint>

#include "XPMemory.h"
#include "XPString.h"

class SVGColorProfile;
class SVGColorSpace;
class SVGProfileLoader;

// Value must offer AddRef() and a static ReleaseInstance(Value*).
template <class Value>
class SVGColorDictionary : public XPAllocated {
public:
    static constexpr int32_t kCapacity = 25;

    SVGColorDictionary() = default;
    SVGColorDictionary(const SVGColorDictionary&) = delete;
    SVGColorDictionary& operator=(const SVGColorDictionary&) = delete;
    ~SVGColorDictionary()
    {
        for (int32_t i = 0; i < m_count; ++i) {
            Value::ReleaseInstance(m_values[i]);
            delete m_keys[i];
        }
    }

    // The value of the first entry whose name compares equal, or null.
    Value* Get(const XPString& key) const
    {
        const int32_t index = find(key);
        return index < 0 ? nullptr : m_values[index];
    }

    // False when the dictionary is full or the name is present; otherwise
    // the entry is appended and the value gets one more reference.
    bool Add(const XPString& key, Value* value)
    {
        if (m_count >= kCapacity || !value || find(key) >= 0)
            return false;
        m_keys[m_count] = new XPString(key);
        m_values[m_count] = value;
        value->AddRef();
        ++m_count;
        return true;
    }

    // The entry's value loses its reference (and may be destroyed); the
    // later entries close the gap. Nothing when no name matches.
    void Remove(const XPString& key)
    {
        const int32_t index = find(key);
        if (index < 0)
            return;
        Value* value = m_values[index];
        delete m_keys[index];
        ShrinkAndFill(index);
        Value::ReleaseInstance(value);
    }

    int32_t count() const { return m_count; }

private:
    int32_t find(const XPString& key) const
    {
        for (int32_t i = 0; i < m_count; ++i) {
            if (m_keys[i]->compare(key) == 0)
                return i;
        }
        return -1;
    }

    void ShrinkAndFill(int32_t index)
    {
        for (int32_t i = index; i + 1 < m_count; ++i) {
            m_keys[i] = m_keys[i + 1];
            m_values[i] = m_values[i + 1];
        }
        --m_count;
        m_keys[m_count] = nullptr;
        m_values[m_count] = nullptr;
    }

    int32_t m_count = 0;
    XPString* m_keys[kCapacity] = {};
    Value* m_values[kCapacity] = {};
};

using SVGColorSpaceDict = SVGColorDictionary<SVGColorSpace>;
using SVGColorProfileDict = SVGColorDictionary<SVGColorProfile>;
using SVGProfileLoaderDict = SVGColorDictionary<SVGProfileLoader>;

#endif // SVG_COLOR_DICTIONARY_H
