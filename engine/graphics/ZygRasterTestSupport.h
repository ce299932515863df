// What the tests of our own libZyg's drawing share: pixels of the test's
// own in any layout, an image port over them as the engine makes one, and
// short ways to build paths, set colours and read pixels back.
#ifndef ZYG_RASTER_TEST_SUPPORT_H
#define ZYG_RASTER_TEST_SUPPORT_H

#include "CZygFactories.h"
#include "CZygUtils.h"
#include "GraphicsTestSupport.h"

#include <array>
#include <cstring>
#include <vector>

namespace graphicstest {

// A pixel layout as an image record gives it.
struct PixelLayout {
    const char* name;
    ZygColorSpaceFamily family;
    bool alpha;
    int16_t bitsPerPixel;
    uint16_t layout;

    int bytesPerPixel() const { return bitsPerPixel / 8; }
};

inline const PixelLayout kGray = {"gray", kZygFamilyGray, false, 8, 0};
inline const PixelLayout kGrayAlpha = {"gray+alpha", kZygFamilyGray, true, 16, 0};
inline const PixelLayout kRGB = {"RGB", kZygFamilyRGB, false, 24, 0};
inline const PixelLayout kBGR = {"BGR", kZygFamilyRGB, false, 24, kZygLayoutBlueFirst};
inline const PixelLayout kARGB = {"ARGB", kZygFamilyRGB, true, 32, 0};
inline const PixelLayout kBGRA = {"BGRA", kZygFamilyRGB, true, 32, kZygLayoutBlueFirst};
inline const PixelLayout kRGBA = {"RGBA", kZygFamilyRGB, true, 32, kZygLayoutRedFirst};
inline const PixelLayout kXRGB = {"XRGB", kZygFamilyRGB, false, 32, 0};
inline const PixelLayout kBGRX = {"BGRX", kZygFamilyRGB, false, 32, kZygLayoutBlueFirst};

// An image over pixels of the caller's (kept alive and unmoved while it
// lives) at (left, top), made from an image record as the engine makes
// one.
inline _t_ZygImageRecord imageRecord(int16_t left, int16_t top, int16_t width, int16_t height, void* pixels,
                                     uint32_t rowBytes, uint16_t colorSpace, int16_t bitsPerPixel)
{
    _t_ZygImageRecord record = {};
    record.left = left;
    record.top = top;
    record.right = int16_t(left + width);
    record.bottom = int16_t(top + height);
    record.baseAddress = pixels;
    record.rowBytes = rowBytes;
    record.colorSpace = colorSpace;
    record.bitsPerPixel = bitsPerPixel;
    return record;
}

inline CZygImage imageOf(const _t_ZygImageRecord& record)
{
    return CZygImage(CZygNewImage::NewImageImageRec(&record, CZygColorProfile(), CZygOPI()));
}

// Pixels of the test's own with a few bytes of padding after every row.
class HostPixels {
public:
    static constexpr uint32_t kPadding = 3;
    static constexpr uint8_t kPaddingByte = 0xEE;

    HostPixels(const PixelLayout& layout, int width, int height, uint8_t fill)
        : m_layout(layout), m_width(width), m_height(height),
          m_rowBytes(uint32_t(width * layout.bytesPerPixel()) + kPadding), m_bytes(size_t(m_rowBytes) * height)
    {
        for (int y = 0; y < height; ++y) {
            uint8_t* row = m_bytes.data() + size_t(y) * m_rowBytes;
            std::memset(row, fill, m_rowBytes - kPadding);
            std::memset(row + m_rowBytes - kPadding, kPaddingByte, kPadding);
        }
    }

    uint8_t* at(int x, int y) { return m_bytes.data() + size_t(y) * m_rowBytes + size_t(x) * m_layout.bytesPerPixel(); }
    std::vector<uint8_t> pixel(int x, int y)
    {
        return std::vector<uint8_t>(at(x, y), at(x, y) + m_layout.bytesPerPixel());
    }
    void setPixel(int x, int y, const std::vector<uint8_t>& bytes) { std::memcpy(at(x, y), bytes.data(), bytes.size()); }
    void setAll(const std::vector<uint8_t>& bytes)
    {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                setPixel(x, y, bytes);
    }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    bool paddingIntact() const
    {
        for (int y = 0; y < m_height; ++y)
            for (uint32_t i = m_rowBytes - kPadding; i < m_rowBytes; ++i)
                if (m_bytes[size_t(y) * m_rowBytes + i] != kPaddingByte)
                    return false;
        return true;
    }

    // An image over these pixels, made from an image record as the engine
    // makes one, and an image port on it.
    CZygRasterPort port()
    {
        const uint16_t colorSpace =
            uint16_t(m_layout.family | (m_layout.alpha ? kZygImageRecordAlpha : 0) | m_layout.layout);
        const CZygImage image = imageOf(imageRecord(0, 0, int16_t(m_width), int16_t(m_height), m_bytes.data(),
                                                    m_rowBytes, colorSpace, m_layout.bitsPerPixel));
        return CZygRasterPort(CZygNewRasterPort::NewImagePort(image));
    }

private:
    PixelLayout m_layout;
    int m_width;
    int m_height;
    uint32_t m_rowBytes;
    std::vector<uint8_t> m_bytes;
};

// Calls on one image port: its methods, graphics-state and raster-port
// procedures, with short forms of what the tests do most.
class PortCalls {
public:
    explicit PortCalls(const CZygRasterPort& port)
        : m(*port.getMethods()), gstate(*port.getGStateProcs()), raster(*port.getRasterProcs()),
          object(port.getObject())
    {
    }

    void rect(float left, float top, float right, float bottom)
    {
        m.NewPath(object);
        m.Rect(object, left, top, right, bottom);
    }
    void polygon(std::initializer_list<std::array<float, 2>> points)
    {
        m.NewPath(object);
        bool first = true;
        for (const auto& p : points) {
            if (first)
                m.MoveTo(object, p[0], p[1]);
            else
                m.LineTo(object, p[0], p[1]);
            first = false;
        }
        m.ClosePath(object);
    }
    // A constant colour in RGB with alpha (alpha first), installed and
    // given back at once, as the engine does.
    void color(float red, float green, float blue, float alpha = 1)
    {
        const CZygColorSpace space(CZygNewColorSpace::NewBaseColorSpace(kZygFamilyRGB, true, true));
        const float components[] = {alpha, red, green, blue};
        const CZygPaint paint(CZygNewPaint::NewConstantServer(space, components));
        m.SetColorServer(object, paint.getObject(), nullptr, 0);
    }
    void antialias(bool on) { m.PortOptions(object, 1, on ? 2 : 0); }
    void fill() { BrixCallHandleError(m.Fill(object)); }
    void eoFill() { BrixCallHandleError(m.EOFill(object)); }
    void stroke() { BrixCallHandleError(m.Stroke(object)); }
    void clip() { BrixCallHandleError(m.Clip(object)); }
    void eoClip() { BrixCallHandleError(m.EOClip(object)); }
    void fillRect(float left, float top, float right, float bottom)
    {
        rect(left, top, right, bottom);
        fill();
    }
    _t_VLMMatrix matrix()
    {
        _t_VLMMatrix out = {};
        gstate.GetMatrix(object, &out);
        return out;
    }

    const _t_ZygPortInterface& m;
    const _t_ZygGStatePortInterface& gstate;
    const _t_ZygRasterPortInterface& raster;
    ZygPort* object;
};

// A paint of two stops from x = 0 to x = length (padded beyond), each
// stop's components in space, alpha first as the engine gives them, mixed
// in linear light when asked.
inline CZygPaint axialGradient(const CZygColorSpace& space, const float* first, const float* last, float length,
                               bool linearRGB = false)
{
    ZygGradient* gradient = CZygUtils::ZygGradientNew(kZygGradientAxial, 2, kZygExtendPad);
    CZygUtils::ZygGradientSetColorStop(gradient, 0, 0, 0.5f, space, first);
    CZygUtils::ZygGradientSetColorStop(gradient, 1, 1, 0.5f, space, last);
    CZygPaint paint(CZygNewPaint::NewGradientServer(gradient, nullptr, 0, 0, length, 0, 0, 0, 0, linearRGB));
    CZygUtils::ZygGradientRelease(gradient);
    return paint;
}

// The rectangle the engine tests hits in around a device point.
inline _t_VLMInt16Rect around(int x, int y)
{
    return {int16_t(x - 1), int16_t(y - 1), int16_t(x + 1), int16_t(y + 1)};
}

inline std::vector<uint8_t> bytesOf(std::initializer_list<int> values)
{
    return std::vector<uint8_t>(values.begin(), values.end());
}

} // namespace graphicstest

#endif // ZYG_RASTER_TEST_SUPPORT_H
