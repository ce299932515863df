#include "ASCII85Writer.h"

namespace {

constexpr int kLastColumn = 79;

// Reads the bytes row by row, stepping over what lies between the rows.
class RowReader {
public:
    RowReader(const uint8_t* data, size_t count, size_t rowBytes, size_t rowStride)
        : m_next(data), m_left(count), m_leftInRow(rowBytes), m_rowBytes(rowBytes),
          m_gap(rowStride - rowBytes)
    {
    }

    size_t left() const { return m_left; }

    uint8_t next()
    {
        if (m_leftInRow == 0) {
            m_next += m_gap;
            m_leftInRow = m_rowBytes;
        }
        --m_leftInRow;
        --m_left;
        return *m_next++;
    }

private:
    const uint8_t* m_next;
    size_t m_left;
    size_t m_leftInRow;
    size_t m_rowBytes;
    size_t m_gap;
};

} // namespace

void writeASCII85(std::FILE* file, const uint8_t* data, size_t count, size_t rowBytes,
                  size_t rowStride)
{
    if (!data || rowBytes == 0 || rowStride < rowBytes)
        count = 0;
    RowReader reader(data, count, rowBytes, rowStride);
    int column = 0;
    while (reader.left() > 0) {
        // A tuple that reaches past a row's end is gathered across it and,
        // at the very end, padded with zeros.
        int bytes = 0;
        uint32_t tuple = 0;
        for (; bytes < 4 && reader.left() > 0; ++bytes)
            tuple = tuple << 8 | reader.next();
        tuple <<= 8 * (4 - bytes);

        if (bytes == 4 && tuple == 0) {
            std::fputc('z', file);
            column += 1;
        } else {
            char digits[5];
            for (int i = 4; i >= 0; --i) {
                digits[i] = char('!' + tuple % 85);
                tuple /= 85;
            }
            std::fwrite(digits, 1, size_t(bytes) + 1, file);
            column += bytes + 1;
        }
        if (column > kLastColumn) {
            std::fputc('\n', file);
            column = 0;
        }
    }
    std::fputs("~>\n", file);
}
