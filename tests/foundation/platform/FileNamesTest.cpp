// Names cut to what the file system takes, and the reasons a write failed, on real folders.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

#include "foundation/platform/FileNames.h"

namespace {

TEST(FileNames, NamesAreCutAtCharacterBoundariesKeepingTheirSuffix)
{
    // 120 characters make 360 bytes in UTF-8, well over the 255 allowed, although the count of
    // characters alone would fit.
    const QString han(120, QChar(0x9875));                                    // 3 bytes each
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(70); // 4 bytes, two units each
    struct TCase {
        const char* Name;
        QString Stem;
        QString Suffix;
        int Max;
        QString Expected;
    };
    // The suffix is paid for first and the stem gets what remains. For the Chinese name 255 - 4
    // leaves 251 bytes, which hold 83 characters of 3 bytes (249). The emoji have all 255 bytes,
    // so 63 of them fit (252 bytes), and left() counts UTF-16 units, hence 2 * 63. "ab  cd" has 4
    // bytes left, "ab  ", whose blanks are then dropped. In the last case 2 bytes can't hold a
    // 3-byte character, and the result is empty rather than a bare suffix.
    const QList<TCase> cases = {
        {"short names stay", QStringLiteral("页面"), QStringLiteral(".png"), 255, QStringLiteral("页面.png")},
        {"Chinese is cut to whole characters", han, QStringLiteral(".png"), 255, han.left(83) + ".png"},
        {"a pair is never split", emoji, QString(), 255, emoji.left(2 * 63)},
        {"blanks at the cut go", QStringLiteral("ab  cd"), QStringLiteral(".x"), 6, QStringLiteral("ab.x")},
        {"exactly the limit stays", QString(251, QLatin1Char('a')), QStringLiteral(".png"), 255,
         QString(251, QLatin1Char('a')) + ".png"},
        {"no room for a character", QStringLiteral("页"), QStringLiteral(".png"), 6, QString()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString fitted = FitFileName(c.Stem, c.Suffix, c.Max);
        EXPECT_EQ(fitted, c.Expected);
        EXPECT_LE(fitted.toUtf8().size(), c.Max);
        // Utf8Bytes has to agree with a real conversion, since the tests below measure paths with
        // it.
        EXPECT_EQ(Utf8Bytes(fitted), fitted.toUtf8().size());
    }
}

TEST(FileNames, ANameInADeepFolderKeepsTheWholePathWithinTheLimit)
{
    // The folder takes 4005 bytes and the separator one more, so here the limit of the whole path
    // cuts the name, not only the limit of a single name.
    const QString folder = QStringLiteral("/tmp/") + QString(4000, QLatin1Char('d'));
    const QString name = FitFileNameInFolder(folder, QString(300, QLatin1Char('n')), QStringLiteral(".png"));
    ASSERT_FALSE(name.isEmpty());
    EXPECT_LE(Utf8Bytes(folder + QLatin1Char('/') + name), KMaxPathBytes);
    EXPECT_TRUE(name.endsWith(QStringLiteral(".png")));
    // A file written through a temporary name 7 bytes longer leaves those bytes in the path.
    const QString written =
        FitFileNameInFolder(folder, QString(300, QLatin1Char('n')), QStringLiteral(".png"), KMaxWrittenFileNameBytes);
    ASSERT_FALSE(written.isEmpty());
    EXPECT_LE(Utf8Bytes(folder + QLatin1Char('/') + written + QStringLiteral(".XXXXXX")), KMaxPathBytes);
    // The folder alone is 4093 bytes. With the separator and the shortest name, "n.png", the path
    // would need 4099, so no name fits and the answer is empty.
    EXPECT_TRUE(FitFileNameInFolder(QStringLiteral("/") + QString(4092, QLatin1Char('d')), QStringLiteral("n"),
                                    QStringLiteral(".png"))
                    .isEmpty());
}

TEST(FileNames, TheReasonOfAFailedWriteIsFoundOnTheDisk)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A plain file and an empty folder are the two obstacles that the cases below run into.
    const QString file = dir.filePath(QStringLiteral("plain"));
    QFile plain(file);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("folder"))));
    struct TCase {
        const char* Name;
        QString Path;
        QString Expected;
    };
    // Each message names the part of the path that is to blame, not just the path asked for: with
    // "plain/sub/x.png" it is the file "plain", and with "none/x.png" the folder "none". The long
    // name is 256 bytes, one over the limit. The text passed as second argument comes back only
    // when the disk shows no cause.
    const QList<TCase> cases = {
        {"a file in the way", file + QStringLiteral("/sub/x.png"),
         QStringLiteral("“%1”是一个文件，不是文件夹").arg(file)},
        {"a name too long", dir.filePath(QString(256, QLatin1Char('n'))),
         QStringLiteral("名称“%1”过长（超过255字节）").arg(QString(256, QLatin1Char('n')))},
        {"a folder missing", dir.filePath(QStringLiteral("none/x.png")),
         QStringLiteral("文件夹“%1”不存在").arg(dir.filePath(QStringLiteral("none")))},
        {"a folder where the file should be", dir.filePath(QStringLiteral("folder")),
         QStringLiteral("“%1”是一个文件夹，不是文件").arg(dir.filePath(QStringLiteral("folder")))},
        {"nothing found: the system's words", dir.filePath(QStringLiteral("x.png")), QStringLiteral("系统的话")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FileWriteFailureReason(c.Path, QStringLiteral("系统的话")), c.Expected);
    }
    // More than the disk holds.
    EXPECT_EQ(
        FileWriteFailureReason(dir.filePath(QStringLiteral("x.png")), QString(), std::numeric_limits<qint64>::max()),
        QStringLiteral("磁盘空间不足"));

    // An empty text means success, and missing parents are made on the way: "a" did not exist
    // before "a/b" was asked for.
    EXPECT_EQ(MakeFolderPath(dir.filePath(QStringLiteral("a/b"))), QString());
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("a/b"))).isDir());
    // On failure the message carries both the folder that was wanted and the file that stands in
    // its way.
    EXPECT_EQ(MakeFolderPath(file + QStringLiteral("/sub")),
              QStringLiteral("无法创建文件夹“%1/sub”：“%1”是一个文件，不是文件夹").arg(file));
}

} // namespace
