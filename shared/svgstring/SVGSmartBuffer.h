// A growable byte buffer for documents and streams that arrive in pieces.
// It over-allocates by at least 8000 bytes so that appends copy rarely.
#ifndef SVG_SMART_BUFFER_H
#define SVG_SMART_BUFFER_H

#include <cstdint>

class SVGSmartBuffer {
public:
    SVGSmartBuffer();
    ~SVGSmartBuffer();

    SVGSmartBuffer(const SVGSmartBuffer&) = delete;
    SVGSmartBuffer& operator=(const SVGSmartBuffer&) = delete;

    // Copies n bytes to the end. False, with nothing appended, when memory
    // ran out or the length would pass 32 bits.
    bool Append(const char* bytes, unsigned long n);

    const char* GetData() const { return m_data; }
    uint32_t GetLength() const { return m_length; }
    uint32_t GetCapacity() const { return m_capacity; }

private:
    char* m_data;
    uint32_t m_length;
    uint32_t m_capacity;
};

#endif // SVG_SMART_BUFFER_H
