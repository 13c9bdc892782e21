// Renders every thumbnail and common picture of both looks into one sheet,
// build/gallery/pictures.png, for a reviewer to look at.
#include <gtest/gtest.h>

#include "components/VantComModels.h"
#include "foundation/core/SysUtils.h"

namespace {

bool HasInk(const QImage& img)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 0 && img.pixel(x, y) != 0xFFFFFFFFu)
                return true;
    return false;
}

TEST(PictureGallery, RendersEveryPictureOfBothLooks)
{
    auto* m = ComModelManager();
    m->Init(McSketch);
    ASSERT_TRUE(m->Load());
    QStringList ids;
    for (const auto& model : m->AllModels)
        ids << model->TypeID;
    const QStringList extras = {"components/%1/commons/separator",   "components/%1/commons/HRule",
                                "components/%1/commons/CheckMark",   "components/%1/commons/RectangleUp",
                                "components/%1/commons/Dot",         "components/%1/commons/roundRectangle",
                                "components/%1/commons/HLine_1",     "components/%1/commons/VLine_1",
                                "components/%1/verticalScrollbar",   "components/%1/verticalScrollbar_thumb",
                                "components/%1/horizontalScrollbar", "components/%1/horizontalScrollbar_thumb",
                                "Resource/images/linkFlag",          "Resource/images/linkedSource",
                                "Resource/images/entryFlag",         "Resource/images/remarkFlag"};

    const int cols = 10, cellW = 150, cellH = 96, zoom = 2;
    const int rows = (ids.size() + extras.size() + cols - 1) / cols;
    const int sheetW = cols * cellW;
    QImage sheet(sheetW * 2, rows * cellH + 30, QImage::Format_ARGB32);
    sheet.fill(0xFFF7F7F7);
    QPainter p(&sheet);
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);
    const char* looks[] = {"sketch", "wireframe"};
    for (int l = 0; l < 2; ++l) {
        const int ox = l * sheetW;
        p.setPen(Qt::black);
        p.drawText(QRect(ox, 4, sheetW, 22), Qt::AlignCenter, QString::fromLatin1(looks[l]));
        QStringList paths;
        for (const QString& id : ids)
            paths << QStringLiteral("thumbs/%1/%2").arg(QLatin1String(looks[l]), id.toLower());
        for (const QString& e : extras)
            paths << QString(e).arg(QLatin1String(looks[l]));
        for (int i = 0; i < paths.size(); ++i) {
            const std::unique_ptr<QImage> img = LoadBitmapFromResourcePath(paths[i]);
            ASSERT_NE(img, nullptr) << paths[i].toStdString();
            EXPECT_TRUE(HasInk(*img)) << paths[i].toStdString();
            const QRect cell(ox + (i % cols) * cellW, 30 + (i / cols) * cellH, cellW, cellH);
            p.fillRect(cell.adjusted(4, 4, -4, -4), Qt::white);
            QSize s = img->size() * zoom;
            if (s.width() > cellW - 12 || s.height() > cellH - 28)
                s.scale(cellW - 12, cellH - 28, Qt::KeepAspectRatio);
            s = s.expandedTo(QSize(2, 2)); // one-pixel lines stay visible
            p.drawImage(QRect(cell.center().x() - s.width() / 2, cell.top() + 8, s.width(), s.height()), *img);
            p.setPen(0xFF666666);
            const QString label = i < ids.size() ? ids[i] : paths[i].section('/', -1);
            p.drawText(QRect(cell.left(), cell.bottom() - 18, cellW, 16), Qt::AlignCenter, label);
        }
    }
    p.end();
    const QString dir = QStringLiteral(VANTPLEX_BINARY_DIR "/gallery");
    QDir().mkpath(dir);
    ASSERT_TRUE(sheet.save(dir + "/pictures.png"));
    m->Clear();
}

} // namespace
