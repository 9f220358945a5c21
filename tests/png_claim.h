#pragma once
// A small PNG whose header claims a picture of any size: the signature, an
// IHDR chunk (8-bit RGB), an IDAT of no pixels and IEND. A picture is refused by
// what its header says before anything that size is made.

#include <QByteArray>
#include <cstdint>

inline QByteArray pngClaiming(std::uint32_t width, std::uint32_t height) {
    const auto crc = [](const QByteArray& bytes) {
        std::uint32_t c = 0xFFFFFFFFu;
        for (const char ch : bytes) {
            c ^= std::uint8_t(ch);
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    const auto be = [](std::uint32_t v) {
        const char bytes[4] = {char(v >> 24), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)};
        return QByteArray(bytes, 4);
    };
    const auto chunk = [&](const char* type, const QByteArray& data) {
        const QByteArray body = QByteArray(type) + data;
        return be(std::uint32_t(data.size())) + body + be(crc(body));
    };
    QByteArray header = be(width) + be(height);
    header += QByteArray("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
    const QByteArray noPixels("\x78\x9c\x03\x00\x00\x00\x00\x01", 8);  // zlib of nothing
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", noPixels) +
           chunk("IEND", QByteArray());
}
