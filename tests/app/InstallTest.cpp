// Installation for the user: the desktop entry, the project file type and the icons, put
// into a temporary prefix by scripts/install.sh from this build.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/TestEnv.h"

using namespace vantplex::test;

namespace {

struct TRun {
    int exitCode = -1;
    QString output;
};

TRun RunIn(const QProcessEnvironment& environment, const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    TRun run;
    if (process.waitForFinished(300000) && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.output = QString::fromUtf8(process.readAll()).trimmed();
    return run;
}

} // namespace

TEST(Install, TheDesktopEntryValidatesAndVxFilesAreVantplexProjects)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // A blank and a per cent sign (a field code's mark in the desktop entry) in the prefix.
    const QString prefix = root.path() + "/prefix with blank 100%";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VANTPLEX_BUILD_DIR", VANTPLEX_BINARY_DIR);
    environment.insert("XDG_CONFIG_HOME", root.path() + "/config");
    environment.insert("XDG_DATA_HOME", root.path() + "/data");
    environment.insert("HOME", root.path());

    const TRun install =
        RunIn(environment, "bash", {QString(VANTPLEX_SOURCE_DIR) + "/scripts/install.sh", "--no-build", prefix});
    ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();

    const QString share = prefix + "/share";
    const QString entry = share + "/applications/vantplex.desktop";
    for (const QString& file : {prefix + "/bin/vantplex", entry, share + "/mime/packages/vantplex.xml",
                                share + "/icons/hicolor/scalable/apps/vantplex.svg",
                                share + "/icons/hicolor/scalable/mimetypes/application-x-vantplex-project.svg"})
        EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
    EXPECT_TRUE(QFileInfo(prefix + "/bin/vantplex").isExecutable());
    // The data beside the program: the demo package's runtime and the (still empty) system
    // icon-library folder.
    EXPECT_TRUE(QFileInfo(share + "/vantplex/dat/linux-runtime/bin/qt.conf").isFile());
    EXPECT_TRUE(QFileInfo(share + "/vantplex/dat/linux-runtime/lib/libQt6Core.so.6").isFile());
    EXPECT_TRUE(QFileInfo(share + "/vantplex/libs/icons").isDir());

    const TRun validate = RunIn(environment, "desktop-file-validate", {entry});
    EXPECT_EQ(validate.exitCode, 0) << validate.output.toStdString();
    EXPECT_FALSE(validate.output.contains("error")) << validate.output.toStdString();
    const QString text = QString::fromUtf8(ReadFileBytes(entry));
    EXPECT_TRUE(text.contains("\nExec=\"" + root.path() + "/prefix with blank 100%%/bin/vantplex\" %f\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("\nTryExec=" + prefix + "/bin/vantplex\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nMimeType=application/x-vantplex-project;\n"));

    // A project is a ZIP archive; its name, not its content, makes it a project. The file
    // type is read through the desktop's own tools, from the prefix's shared data.
    const QString project = root.path() + "/p.vx";
    WriteFileBytes(project, QByteArray("PK\x05\x06") + QByteArray(18, '\0'));
    environment.insert("XDG_DATA_DIRS", share + ":/usr/share");
    environment.insert("XDG_CURRENT_DESKTOP", "GNOME");
    const TRun type = RunIn(environment, "xdg-mime", {"query", "filetype", project});
    EXPECT_EQ(type.output, "application/x-vantplex-project");
    const TRun other = RunIn(environment, "xdg-mime", {"query", "filetype", root.path() + "/config"});
    EXPECT_NE(other.output, "application/x-vantplex-project");
    // And Vantplex is the program that opens them (xdg-mime's own query cannot look into a
    // data folder with a blank in its name; the list it wrote is read instead).
    const QString defaults = QString::fromUtf8(ReadFileBytes(root.path() + "/config/mimeapps.list"));
    EXPECT_TRUE(defaults.contains("[Default Applications]\napplication/x-vantplex-project=vantplex.desktop\n"))
        << defaults.toStdString();
}

TEST(Install, TheIconsDrawAtTheirSizes)
{
    const QString pictures[] = {QString(VANTPLEX_SOURCE_DIR) + "/resources/app/vantplex.svg",
                                QString(VANTPLEX_SOURCE_DIR) + "/packaging/linux/application-x-vantplex-project.svg"};
    QImage sheet(16 + 3 * (256 + 16), 2 * (256 + 16) + 16, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor("#f4f6f8"));
    QPainter painter(&sheet);
    int row = 0;
    for (const QString& picture : pictures) {
        QSvgRenderer renderer(picture);
        ASSERT_TRUE(renderer.isValid()) << picture.toStdString();
        EXPECT_EQ(renderer.defaultSize(), QSize(256, 256));
        int x = 16;
        for (int size : {256, 64, 24}) {
            QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter inner(&image);
            renderer.render(&inner);
            inner.end();
            // Something is drawn, and the corners stay clear around the rounded shapes.
            EXPECT_GT(qAlpha(image.pixel(size / 2, size / 2)), 200) << picture.toStdString() << " " << size;
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << picture.toStdString() << " " << size;
            painter.drawImage(x, 16 + row * (256 + 16), image);
            x += size + 16;
        }
        ++row;
    }
    painter.end();
    QDir().mkpath(QString(VANTPLEX_BINARY_DIR) + "/gallery");
    EXPECT_TRUE(sheet.save(QString(VANTPLEX_BINARY_DIR) + "/gallery/shell-icons.png"));
}
