#pragma once
// Colours are kept as the tool has always written them: &H00BBGGRR, blue in the
// high byte.

#include <QColor>

namespace velto {

constexpr QRgb vbRgb(quint32 bbggrr)
{
    return qRgb(int(bbggrr & 0xFF), int((bbggrr >> 8) & 0xFF), int((bbggrr >> 16) & 0xFF));
}

inline QColor vbColor(quint32 bbggrr)
{
    return QColor::fromRgb(vbRgb(bbggrr));
}

constexpr quint32 toVb(QRgb rgb)
{
    return quint32(qRed(rgb)) | (quint32(qGreen(rgb)) << 8) | (quint32(qBlue(rgb)) << 16);
}

} // namespace velto
