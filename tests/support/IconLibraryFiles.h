#pragma once
// Icon libraries written for a test: a ".vki" file below an icon root, its icons given by
// id, tag and search words, each picture a simple dark glyph of its own (circle, square,
// triangle, ring, bars, ...) on a transparent 128 x 128 square.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "assets/icons/IconLibDocument.h"

namespace vantplex::test {

// The glyph of index AIndex (they repeat after eight).
inline QImage IconGlyph(int AIndex, int ASide = 128)
{
    QImage picture(ASide, ASide, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(ASide / 128.0, ASide / 128.0);
    const QColor ink(0x3C, 0x40, 0x46);
    painter.setPen(QPen(ink, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    switch (AIndex % 8) {
    case 0:
        painter.setBrush(ink);
        painter.drawEllipse(QRectF(24, 24, 80, 80));
        break;
    case 1:
        painter.drawRoundedRect(QRectF(24, 24, 80, 80), 12, 12);
        break;
    case 2: {
        QPainterPath path;
        path.moveTo(64, 18);
        path.lineTo(112, 104);
        path.lineTo(16, 104);
        path.closeSubpath();
        painter.drawPath(path);
        painter.drawLine(QPointF(64, 52), QPointF(64, 76));
        painter.drawPoint(QPointF(64, 92));
        break;
    }
    case 3:
        painter.drawEllipse(QRectF(22, 22, 84, 84));
        painter.drawEllipse(QRectF(50, 50, 28, 28));
        break;
    case 4:
        for (int i = 0; i < 3; ++i)
            painter.drawLine(QPointF(24, 34 + i * 30), QPointF(104, 34 + i * 30));
        break;
    case 5: {
        QPainterPath heart;
        heart.moveTo(64, 104);
        heart.cubicTo(8, 66, 22, 18, 64, 44);
        heart.cubicTo(106, 18, 120, 66, 64, 104);
        painter.setBrush(ink);
        painter.drawPath(heart);
        break;
    }
    case 6:
        painter.drawLine(QPointF(28, 66), QPointF(54, 92));
        painter.drawLine(QPointF(54, 92), QPointF(102, 36));
        break;
    default: {
        QPainterPath star;
        for (int i = 0; i < 10; ++i) {
            const double angle = -M_PI / 2 + i * M_PI / 5;
            const double radius = i % 2 ? 20 : 48;
            const QPointF point(64 + radius * std::cos(angle), 66 + radius * std::sin(angle));
            i ? star.lineTo(point) : star.moveTo(point);
        }
        star.closeSubpath();
        painter.drawPath(star);
        break;
    }
    }
    painter.end();
    return picture;
}

inline TIconLibItem IconLibraryItem(const QString& AID, const QString& ATag, const QString& ASearchZn,
                                    const QString& ASearchEn = QString(), int APriority = 0)
{
    TIconLibItem item;
    item.ID = AID;
    item.Priority = APriority;
    item.GroupZn = ATag;
    item.GroupEn = ATag;
    item.SearchZn = ASearchZn;
    item.SearchEn = ASearchEn;
    return item;
}

// Writes <AIconRoot>/<AFile> (e.g. "Basic.vki", read in both looks) holding the items,
// the i-th with glyph i. False when it could not be written.
inline bool WriteIconLibrary(const QString& AIconRoot, const QString& AFile, const QList<TIconLibItem>& AItems)
{
    TIconLibDocument index;
    index.FLibParams.OwnerType = CtSystem;
    index.FLibParams.SortType = StNone;
    index.FLibParams.HasOwnerType = true;
    index.FLibParams.HasSortType = true;
    index.FLibItemList = AItems;
    QList<std::pair<QString, QByteArray>> pictures;
    for (int i = 0; i < AItems.size(); ++i) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        IconGlyph(i).save(&buffer, "PNG");
        pictures.append({AItems[i].ID, bytes});
    }
    const QString file = QDir(AIconRoot).filePath(AFile);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    return out.write(PackIconLibrary(index, pictures, IconLibraryKey())) > 0;
}

} // namespace vantplex::test
