// Packs one icon library: vki_pack <folder> <library.vki>
//
// The folder holds the library's "Index.xml" and one picture per icon. An icon whose id
// is "Name.png" is read from "Name.svg" (drawn at 128 x 128) or, without one, from
// "Name.png" as it stands. The library is written enciphered with the built-in icon
// library key. Exit code 0 on success, 1 on any error (with a message on stderr).

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <cstdio>

#include "assets/icons/IconLibDocument.h"
#include "foundation/settings/KeyProvider.h"

namespace {

constexpr int KIconSize = 128;

QByteArray ReadFile(const QString& AFile)
{
    QFile file(AFile);
    if (!file.open(QIODevice::ReadOnly))
        throw EIconLibError("cannot read " + AFile.toStdString());
    return file.readAll();
}

QByteArray RenderSvg(const QString& AFile)
{
    QSvgRenderer renderer(AFile);
    if (!renderer.isValid())
        throw EIconLibError("not a picture: " + AFile.toStdString());
    QImage picture(KIconSize, KIconSize, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, KIconSize, KIconSize));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG"))
        throw EIconLibError("cannot encode " + AFile.toStdString());
    return bytes;
}

QByteArray PictureOf(const QDir& AFolder, const QString& AID)
{
    const QString base = AID.left(AID.lastIndexOf(QLatin1Char('.')));
    const QString svg = AFolder.filePath(base + QStringLiteral(".svg"));
    if (QFileInfo(svg).isFile())
        return RenderSvg(svg);
    return ReadFile(AFolder.filePath(AID));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: vki_pack <folder> <library.vki>\n");
        return 1;
    }
    try {
        const QDir folder(args.at(1));
        const TIconLibDocument index = TIconLibDocument::Parse(ReadFile(folder.filePath(QStringLiteral("Index.xml"))));
        QList<std::pair<QString, QByteArray>> pictures;
        for (const TIconLibItem& item : index.FLibItemList)
            pictures.append({item.ID, PictureOf(folder, item.ID)});
        const QByteArray library = PackIconLibrary(index, pictures, TKeyProvider::BuiltInKey(TBuiltInKey::IconLibrary));
        QDir().mkpath(QFileInfo(args.at(2)).absolutePath());
        QSaveFile out(args.at(2));
        if (!out.open(QIODevice::WriteOnly) || out.write(library) != library.size() || !out.commit())
            throw EIconLibError("cannot write " + args.at(2).toStdString());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vki_pack: %s\n", error.what());
        return 1;
    }
    return 0;
}
