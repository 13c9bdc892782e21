#pragma once
// JPEG files as cameras write them, made by the tests: a segment put in after the JFIF
// header (Qt writes neither an orientation mark nor a comment), so that a picture carries
// an orientation mark, or several files of one picture differ in their bytes.
#include <QByteArray>
#include <QtEndian>

namespace vantplex::test {

// The JPEG's bytes with ASegment (marker and length included) put in after the start of
// the image and its JFIF (APP0) segment; the bytes unchanged when they are no JPEG.
inline QByteArray WithJpegSegment(const QByteArray& AJpeg, const QByteArray& ASegment)
{
    if (AJpeg.size() < 4 || quint8(AJpeg[0]) != 0xFF || quint8(AJpeg[1]) != 0xD8)
        return AJpeg;
    qsizetype at = 2;
    if (AJpeg.size() > 6 && quint8(AJpeg[2]) == 0xFF && quint8(AJpeg[3]) == 0xE0)
        at = 4 + qFromBigEndian<quint16>(AJpeg.constData() + 4);
    return AJpeg.left(at) + ASegment + AJpeg.mid(at);
}

// An EXIF (APP1) segment holding only the orientation mark (1 upright, 6 turned a quarter
// clockwise to be shown, 8 a quarter the other way, 3 upside down).
inline QByteArray ExifOrientationSegment(quint16 AOrientation)
{
    QByteArray tiff("MM\0*\0\0\0\x08", 8);             // big-endian, first directory at 8
    tiff += QByteArray("\0\x01", 2);                   // one entry
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8); // Orientation, SHORT, one value
    tiff += char(AOrientation >> 8);
    tiff += char(AOrientation & 0xFF);
    tiff += QByteArray(2, '\0');
    tiff += QByteArray(4, '\0'); // no next directory
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    segment += char((body.size() + 2) >> 8);
    segment += char((body.size() + 2) & 0xFF);
    return segment + body;
}

// A comment (COM) segment with the text.
inline QByteArray JpegCommentSegment(const QByteArray& AText)
{
    QByteArray segment("\xFF\xFE", 2);
    segment += char((AText.size() + 2) >> 8);
    segment += char((AText.size() + 2) & 0xFF);
    return segment + AText;
}

} // namespace vantplex::test
