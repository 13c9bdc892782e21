// The import of web-edition packages: packages built here and converted on the test's
// thread (progress, sizes, scales, keys, failures), and the fixture packages of the
// reference service converted on the worker thread and opened by the project manager.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPointer>
#include <QTemporaryDir>
#include <pugixml.hpp>

#include "foundation/core/SafeSave.h"
#include "foundation/core/XmlValues.h"
#include "project/DocumentFileAccess.h"
#include "project/ProjectManagerTestSupport.h"
#include "services/webimport/ConvertUtil.h"
#include "support/EventWait.h"
#include "support/RefService.h"

namespace {

using vantplex::test::ReadBytes;
using vantplex::test::RunEventsUntil;
using vantplex::test::TRefService;
using vantplex::test::WriteBytes;

using TEntries = QList<QPair<QString, QByteArray>>;

QByteArray MakeWebPackage(const TEntries& AEntries)
{
    QByteArray bytes;
    TVantDocumentDesktopStrategy zip;
    zip.BeforeSave(bytes, omReadWrite);
    for (const auto& entry : AEntries)
        zip.AddResource(entry.first, entry.second);
    zip.AfterSave();
    return bytes;
}

// A main index listing the pages, with the root's attributes and extra children.
QByteArray WebMainIndex(const QString& AAttrs, const QStringList& APages, const QString& AExtra = QString())
{
    QString text =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><project ") + AAttrs + QStringLiteral("><modules>");
    for (const QString& id : APages)
        text += QStringLiteral("<page ID=\"%1\" name=\"N-%1\"/>").arg(id);
    return (text + QStringLiteral("</modules>") + AExtra + QStringLiteral("</project>")).toUtf8();
}

QByteArray WebPage(const QString& AAttrs, const QString& AControls = QString())
{
    return (QStringLiteral("<page ") + AAttrs + QStringLiteral("><controls>") + AControls +
            QStringLiteral("</controls></page>"))
        .toUtf8();
}

const QString KPortrait = QStringLiteral("measureW=\"320\" measureH=\"480\" platform=\"phone\"");

QString WebImageControl(const QString& ASource)
{
    return QStringLiteral("<control controlTypeID=\"Image\" x=\"0\" y=\"0\" w=\"50\" h=\"50\" measuredW=\"50\" "
                          "measuredH=\"50\" zOrder=\"0\"><controlProperties><src>%1</src></controlProperties>"
                          "</control>")
        .arg(ASource);
}

// A package of pages p0, p1, ... of one portrait phone page each.
QByteArray PagesPackage(int ACount, const QString& AAttrs = QStringLiteral("platform=\"phone\" size=\"320,480\""))
{
    QStringList ids;
    TEntries entries;
    for (int i = 0; i < ACount; ++i) {
        ids << QStringLiteral("p%1").arg(i);
        entries.append({QStringLiteral("RUV/p%1.vbx").arg(i), WebPage(KPortrait)});
    }
    entries.prepend({QStringLiteral("Main.vxk"), WebMainIndex(AAttrs, ids)});
    return MakeWebPackage(entries);
}

QByteArray ReadWebFile(const QString& APath)
{
    QFile file(APath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList WebArchiveNames(QByteArray ABytes)
{
    TVantDocumentDesktopStrategy zip;
    zip.BeforeSave(ABytes, omRead);
    QStringList names = zip.GetFileNames();
    zip.AfterSave();
    return names;
}

QByteArray WebArchiveEntry(QByteArray ABytes, const QString& AName)
{
    TVantDocumentDesktopStrategy zip;
    zip.BeforeSave(ABytes, omRead);
    QByteArray bytes = zip.IsExist(AName) ? zip.GetResource(AName) : QByteArray();
    zip.AfterSave();
    return bytes;
}

QString WebAttr(const pugi::xml_node& ANode, const char* AName)
{
    return XmlAttrText(ANode.attribute(AName));
}

// One run on the test's thread, with what it reported.
struct TConvertProbe {
    QTemporaryDir Dir;
    TConvertUtil Convert{QStringLiteral("1.3"), QStringLiteral("2.5")};
    QList<int> Progress;
    QStringList Errors;
    QStringList Completed;
    QByteArray Output;

    TConvertProbe()
    {
        Convert.AutoFree = false;
        Convert.OnProgress = [this](int AValue, int ATotal) {
            EXPECT_EQ(ATotal, 100);
            Progress << AValue;
        };
        Convert.OnError = [this](const QString& AMessage) { Errors << AMessage; };
        Convert.OnCompleted = [this](const QString& AFile) { Completed << AFile; };
    }
    QString Target() const { return Dir.filePath(QStringLiteral("out.vx")); }
    // Converts; true when the run completed.
    bool Run(const QByteArray& APackage)
    {
        Convert.Info().FileOutPath = Target();
        Convert.RunPackage(APackage);
        Output = ReadWebFile(Target());
        return Errors.isEmpty() && Completed == QStringList{Target()};
    }
    pugi::xml_node Load(pugi::xml_document& ADoc, const QString& AEntry) const
    {
        const QByteArray bytes = WebArchiveEntry(Output, AEntry);
        EXPECT_TRUE(ADoc.load_buffer(bytes.constData(), size_t(bytes.size()))) << AEntry.toStdString();
        return ADoc.document_element();
    }
};

} // namespace

TEST(WebConvert, ProgressRunsFromTheDownloadShareToAHundredOverThePages)
{
    const struct {
        int Pages;
        QList<int> Expected;
    } cases[] = {{0, {55, 100}}, {2, {32, 55, 78, 100}}, {3, {28, 46, 64, 82, 100}}};
    for (const auto& c : cases) {
        TConvertProbe probe;
        ASSERT_TRUE(probe.Run(PagesPackage(c.Pages))) << probe.Errors.join('|').toStdString();
        EXPECT_EQ(probe.Progress, c.Expected) << c.Pages;
        QStringList expected;
        for (int i = 0; i < c.Pages; ++i)
            expected << QStringLiteral("RUV/p%1.vbx").arg(i);
        expected << QStringLiteral("Main.vxk");
        EXPECT_EQ(WebArchiveNames(probe.Output), expected) << c.Pages;
    }
}

TEST(WebConvert, TheScreenScaleIsARatioOrADecimalNumber)
{
    const struct {
        const char* Text;
        const char* Written; // nullptr: the run fails
    } cases[] = {{"2:1", "0.5"},     {"1.5", "1.5"},   {"3:2", "0.666666666666667"},
                 {"1:2:3", nullptr}, {"0:2", nullptr}, {"x", nullptr}};
    for (const auto& c : cases) {
        TConvertProbe probe;
        const QString attrs =
            QStringLiteral("platform=\"phone\" size=\"320,480\" mobileScreenScale=\"%1\"").arg(QLatin1String(c.Text));
        const bool done = probe.Run(PagesPackage(1, attrs));
        if (!c.Written) {
            EXPECT_FALSE(done) << c.Text;
            EXPECT_EQ(
                probe.Errors,
                QStringList{QStringLiteral("'%1' is not a valid floating point value").arg(QLatin1String(c.Text))})
                << c.Text;
            EXPECT_TRUE(probe.Completed.isEmpty());
            EXPECT_FALSE(QFile::exists(probe.Target())) << c.Text;
            continue;
        }
        ASSERT_TRUE(done) << c.Text << probe.Errors.join('|').toStdString();
        pugi::xml_document index;
        pugi::xml_document page;
        EXPECT_EQ(WebAttr(probe.Load(index, QStringLiteral("Main.vxk")).child("params").child("projectParam"),
                          "mobileScreenScale"),
                  QLatin1String(c.Written));
        EXPECT_EQ(WebAttr(probe.Load(page, QStringLiteral("RUV/p0.vbx")), "mobileScreenScale"),
                  QLatin1String(c.Written));
    }
}

TEST(WebConvert, PageSizesFollowTheProjectTheOrientationAndTheFreeForm)
{
    // A landscape page of a 320 x 480 phone project.
    {
        TConvertProbe probe;
        const QByteArray package = MakeWebPackage(
            {{QStringLiteral("Main.vxk"), WebMainIndex(QStringLiteral("platform=\"phone\" size=\"320,480\""), {"L"})},
             {QStringLiteral("RUV/L.vbx"),
              WebPage(QStringLiteral("measureW=\"500\" measureH=\"300\" platform=\"phone\" "
                                     "screenDirection=\"landscape\""))}});
        ASSERT_TRUE(probe.Run(package)) << probe.Errors.join('|').toStdString();
        pugi::xml_document doc;
        const pugi::xml_node root = probe.Load(doc, QStringLiteral("RUV/L.vbx"));
        EXPECT_EQ(WebAttr(root, "measureW"), QStringLiteral("480"));
        EXPECT_EQ(WebAttr(root, "measureH"), QStringLiteral("320"));
        EXPECT_EQ(WebAttr(root, "screenOrientation"), QStringLiteral("MoLandscape"));
        EXPECT_EQ(WebAttr(root, "platform"), QStringLiteral("MtMobile"));
        EXPECT_EQ(WebAttr(root, "version"), QStringLiteral("2.5"));
        EXPECT_EQ(WebAttr(root, "from"), QStringLiteral("FmWeb"));
        EXPECT_EQ(XmlChildText(root.child("param"), "backgroundColor"), QStringLiteral("4294967295"));
    }
    // A free-form project: every page 6000 square, no orientation.
    {
        TConvertProbe probe;
        const QByteArray package = MakeWebPackage(
            {{QStringLiteral("Main.vxk"), WebMainIndex(QStringLiteral("platform=\"free\" size=\"1024,768\""), {"F"})},
             {QStringLiteral("RUV/F.vbx"),
              WebPage(QStringLiteral("measureW=\"1024\" measureH=\"768\" platform=\"web\" "
                                     "screenDirection=\"landscape\""))}});
        ASSERT_TRUE(probe.Run(package)) << probe.Errors.join('|').toStdString();
        pugi::xml_document doc;
        const pugi::xml_node root = probe.Load(doc, QStringLiteral("RUV/F.vbx"));
        EXPECT_EQ(WebAttr(root, "measureW"), QStringLiteral("6000"));
        EXPECT_EQ(WebAttr(root, "measureH"), QStringLiteral("6000"));
        EXPECT_FALSE(root.attribute("screenOrientation"));
        EXPECT_FALSE(root.attribute("mobileScreenScale"));
        EXPECT_EQ(WebAttr(root, "platform"), QStringLiteral("MtBlank"));
        pugi::xml_document index;
        EXPECT_FALSE(probe.Load(index, QStringLiteral("Main.vxk"))
                         .child("params")
                         .child("projectParam")
                         .attribute("orientation"));
    }
    // Without a project size the first page's own size, rounded half to even, is taken.
    const struct {
        const char* Width;
        const char* Taken;
    } firsts[] = {{"320.5", "320"}, {"321.5", "322"}};
    for (const auto& c : firsts) {
        TConvertProbe probe;
        const QByteArray package = MakeWebPackage(
            {{QStringLiteral("Main.vxk"), WebMainIndex(QStringLiteral("platform=\"phone\""), {"A", "B"})},
             {QStringLiteral("RUV/A.vbx"),
              WebPage(
                  QStringLiteral("measureW=\"%1\" measureH=\"480\" platform=\"phone\"").arg(QLatin1String(c.Width)))},
             {QStringLiteral("RUV/B.vbx"),
              WebPage(QStringLiteral("measureW=\"1\" measureH=\"2\" platform=\"phone\""))}});
        ASSERT_TRUE(probe.Run(package)) << probe.Errors.join('|').toStdString();
        pugi::xml_document second;
        EXPECT_EQ(WebAttr(probe.Load(second, QStringLiteral("RUV/B.vbx")), "measureW"), QLatin1String(c.Taken));
        pugi::xml_document index;
        EXPECT_EQ(
            WebAttr(probe.Load(index, QStringLiteral("Main.vxk")).child("params").child("projectParam"), "pageSize"),
            QStringLiteral("(%1,480)").arg(QLatin1String(c.Taken)));
    }
}

TEST(WebConvert, PackageImageKeysLoseTheirPrefixAndMayNotLeaveTheFolder)
{
    const struct {
        const char* Key;
        const char* Written; // nullptr: the run fails
    } cases[] = {{"RES/a/RES/b.png", "a/b.png"}, {"RES/logo.png", "logo.png"}, {"RES/../x.png", nullptr},
                 {"RES//etc/x.png", nullptr},    {"RES/\\x.png", nullptr},     {"RES/c:x.png", nullptr}};
    for (const auto& c : cases) {
        TConvertProbe probe;
        const QString images = QStringLiteral("<_images_><image key=\"%1\"/></_images_>").arg(QLatin1String(c.Key));
        const QByteArray package =
            MakeWebPackage({{QStringLiteral("Main.vxk"),
                             WebMainIndex(QStringLiteral("platform=\"phone\" size=\"320,480\""), {}, images)}});
        const bool done = probe.Run(package);
        if (!c.Written) {
            EXPECT_FALSE(done) << c.Key;
            ASSERT_EQ(probe.Errors.size(), 1) << c.Key;
            EXPECT_TRUE(probe.Errors[0].startsWith(QStringLiteral("图片名称无效 #"))) << c.Key;
            continue;
        }
        ASSERT_TRUE(done) << c.Key;
        pugi::xml_document index;
        const pugi::xml_node root = probe.Load(index, QStringLiteral("Main.vxk"));
        EXPECT_FALSE(root.child("_images_"));
        EXPECT_EQ(WebAttr(root.child("images").child("image"), "key"), QLatin1String(c.Written));
    }
}

TEST(WebConvert, APictureAddressThatIsNoWebAddressKeepsItsKeyWithoutAnEntry)
{
    TConvertProbe probe;
    const QByteArray package = MakeWebPackage(
        {{QStringLiteral("Main.vxk"), WebMainIndex(QStringLiteral("platform=\"phone\" size=\"320,480\""), {"P"})},
         {QStringLiteral("RUV/P.vbx"),
          WebPage(KPortrait,
                  WebImageControl(QStringLiteral("file:///etc/passwd")) +
                      WebImageControl(QStringLiteral("ftp%3A//h/x.png")))}});
    ASSERT_TRUE(probe.Run(package)) << probe.Errors.join('|').toStdString();
    ASSERT_EQ(probe.Convert.ResList().size(), 2u);
    EXPECT_EQ(probe.Convert.ResList()[0].URL, QStringLiteral("file:///etc/passwd"));
    EXPECT_EQ(probe.Convert.ResList()[1].URL, QStringLiteral("ftp://h/x.png"));
    EXPECT_EQ(WebArchiveNames(probe.Output), (QStringList{QStringLiteral("RUV/P.vbx"), QStringLiteral("Main.vxk")}));
    pugi::xml_document page;
    const pugi::xml_node controls = probe.Load(page, QStringLiteral("RUV/P.vbx")).child("controls");
    QStringList urls;
    for (const pugi::xml_node control : controls.children())
        urls << XmlChildText(control.child("controlProperties"), "URL");
    EXPECT_EQ(urls, (QStringList{probe.Convert.ResList()[0].ID, probe.Convert.ResList()[1].ID}));
    pugi::xml_document index;
    QStringList keys;
    for (const pugi::xml_node image : probe.Load(index, QStringLiteral("Main.vxk")).child("images").children())
        keys << WebAttr(image, "key");
    EXPECT_EQ(keys, urls);
}

TEST(WebConvert, FailuresSayWhyAndLeaveTheOldFileAsItWas)
{
    const QByteArray missingPage = MakeWebPackage(
        {{QStringLiteral("Main.vxk"), WebMainIndex(QStringLiteral("platform=\"phone\""), {"here", "gone-9"})},
         {QStringLiteral("RUV/here.vbx"), WebPage(KPortrait)}});
    const QByteArray badID =
        MakeWebPackage({{QStringLiteral("Main.vxk"), WebMainIndex(QStringLiteral("platform=\"phone\""), {"../x"})}});
    const QByteArray badPage =
        MakeWebPackage({{QStringLiteral("Main.vxk"), WebMainIndex(QStringLiteral("platform=\"phone\""), {"bad"})},
                        {QStringLiteral("RUV/bad.vbx"), WebPage(QStringLiteral("measureW=\"wide\" measureH=\"1\""))}});
    const QByteArray badControl =
        MakeWebPackage({{QStringLiteral("Main.vxk"), WebMainIndex(QStringLiteral("platform=\"phone\""), {"bad"})},
                        {QStringLiteral("RUV/bad.vbx"),
                         WebPage(KPortrait,
                                 QStringLiteral("<control controlTypeID=\"Label\" x=\"0\" y=\"0\" w=\"?\" h=\"1\" "
                                                "measuredW=\"1\" measuredH=\"1\"/>"))}});
    const struct {
        const char* Name;
        QByteArray Package;
        QString Message;
    } cases[] = {
        {"no zip", QByteArray("not a zip archive"), QStringLiteral("网络链接异常")},
        {"missing page", missingPage, QStringLiteral("抱歉,页面找不到啦 #gone-9")},
        {"bad page id", badID, QStringLiteral("页面编号无效 #../x")},
        {"unreadable page", badPage,
         QStringLiteral("读取页面数据出错啦 #N-bad.\r\n错误信息:'wide' is not a valid floating point value")},
        {"unreadable control", badControl,
         QStringLiteral("读取页面数据出错啦 #N-bad.\r\n错误信息:'?' is not a valid floating point value")},
        {"no size part", PagesPackage(1, QStringLiteral("platform=\"phone\" size=\"320\"")),
         QStringLiteral("'' is not a valid integer value")},
    };
    for (const auto& c : cases) {
        TConvertProbe probe;
        {
            QFile old(probe.Target());
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old project");
        }
        EXPECT_FALSE(probe.Run(c.Package)) << c.Name;
        EXPECT_EQ(probe.Errors, QStringList{c.Message}) << c.Name;
        EXPECT_TRUE(probe.Completed.isEmpty()) << c.Name;
        EXPECT_TRUE(probe.Convert.Info().FileOutPath.isEmpty()) << c.Name;
        EXPECT_EQ(probe.Output, QByteArray("old project")) << c.Name;
    }
}

TEST(WebConvert, AFileThatCannotBeSavedFailsAndTheOldOneStays)
{
    TConvertProbe probe;
    {
        QFile old(probe.Target());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old project");
    }
    SetCheckpointHook([](const TCheckpoint& APoint) {
        if (APoint.Name == QLatin1String("WebImport.save.before-rename"))
            throw EFileSaveError(QStringLiteral("disk full"));
    });
    const bool done = probe.Run(PagesPackage(1));
    SetCheckpointHook(nullptr);
    EXPECT_FALSE(done);
    EXPECT_EQ(probe.Errors, QStringList{QStringLiteral("文件未能保存成功")});
    EXPECT_EQ(probe.Output, QByteArray("old project"));
    EXPECT_EQ(QDir(probe.Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.vx")});
}

// ---------------------------------------------------------------- through the service

namespace {

class WebConvertOnline : public vantplex::test::TManagerTest {
protected:
    struct TRun {
        QList<int> Progress;
        QStringList Errors;
        QStringList Completed;
    };
    // Converts the package at AURL on the worker thread until the converter has freed itself.
    TRun Convert(const QString& AURL, const QString& ATarget)
    {
        TRun run;
        auto* convert = new TConvertUtil(QStringLiteral("1.3"), QStringLiteral("2.5"));
        QPointer<TConvertUtil> alive(convert);
        convert->OnProgress = [&run](int AValue, int) { run.Progress << AValue; };
        convert->OnError = [&run](const QString& AMessage) { run.Errors << AMessage; };
        convert->OnCompleted = [&run](const QString& AFile) { run.Completed << AFile; };
        convert->OpenRemoteProject(AURL, ATarget, QStringLiteral("web-1001"));
        EXPECT_TRUE(RunEventsUntil([&] { return alive.isNull(); }, 60000));
        return run;
    }
};

} // namespace

TEST_F(WebConvertOnline, TheDemoPackageBecomesAProjectThatOpensWithTwoPages)
{
    TRefService service;
    ASSERT_TRUE(service.IsRunning()) << service.Error().toStdString();
    const QString target = PathOf(QStringLiteral("demo.vx"));
    const TRun run = Convert(service.BaseURL() + QStringLiteral("/files/demo.zip"), target);
    ASSERT_TRUE(run.Errors.isEmpty()) << run.Errors.join('|').toStdString();
    EXPECT_EQ(run.Completed, QStringList{target});
    ASSERT_GE(run.Progress.size(), 4);
    EXPECT_EQ(run.Progress.mid(run.Progress.size() - 4), (QList<int>{32, 55, 78, 100}));
    for (int value : run.Progress.mid(0, run.Progress.size() - 4))
        EXPECT_LE(value, 10) << "the download fills the first tenth";

    const QByteArray bytes = ReadWebFile(target);
    const QStringList names = WebArchiveNames(bytes);
    ASSERT_EQ(names.size(), 5) << names.join(' ').toStdString();
    const QString imagePrefix = KConvertImageFolder + QLatin1Char('/');
    ASSERT_TRUE(names[0].startsWith(imagePrefix)) << names[0].toStdString();
    const QString picture = names[0].mid(imagePrefix.size());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\.png$"))
                    .match(picture)
                    .hasMatch())
        << picture.toStdString();
    EXPECT_EQ(names.mid(1),
              (QStringList{QStringLiteral("RUV/home-1.vbx"), KConvertThumbFolder + QStringLiteral("/home-1.png"),
                           QStringLiteral("RUV/detail-2.vbx"), QStringLiteral("Main.vxk")}));
    EXPECT_FALSE(names.contains(QStringLiteral("ComLinkSource.xml")));
    EXPECT_EQ(QImage::fromData(WebArchiveEntry(bytes, names[2])).size(), QSize(160, 160));
    EXPECT_EQ(QImage::fromData(WebArchiveEntry(bytes, names[0])).size(), QSize(48, 48));

    pugi::xml_document home;
    const QByteArray homeText = WebArchiveEntry(bytes, QStringLiteral("RUV/home-1.vbx"));
    ASSERT_TRUE(home.load_buffer(homeText.constData(), size_t(homeText.size())));
    EXPECT_TRUE(homeText.contains(QStringLiteral("<URL>%1</URL>").arg(picture).toUtf8()));
    QStringList kinds;
    for (const pugi::xml_node control : home.document_element().child("controls").children())
        kinds << WebAttr(control, "controlTypeID");
    EXPECT_EQ(kinds.size(), 4) << kinds.join(' ').toStdString();

    pugi::xml_document detail;
    const QByteArray detailText = WebArchiveEntry(bytes, QStringLiteral("RUV/detail-2.vbx"));
    ASSERT_TRUE(detail.load_buffer(detailText.constData(), size_t(detailText.size())));
    EXPECT_EQ(WebAttr(detail.document_element(), "measureW"), QStringLiteral("480"));
    EXPECT_EQ(WebAttr(detail.document_element(), "measureH"), QStringLiteral("320"));

    pugi::xml_document index;
    const QByteArray indexText = WebArchiveEntry(bytes, QStringLiteral("Main.vxk"));
    ASSERT_TRUE(index.load_buffer(indexText.constData(), size_t(indexText.size())));
    const pugi::xml_node root = index.document_element();
    EXPECT_FALSE(root.attribute("platform"));
    EXPECT_FALSE(root.attribute("size"));
    EXPECT_FALSE(root.attribute("mobileScreenScale"));
    EXPECT_EQ(WebAttr(root.child("params").child("pageParam"), "version"), QStringLiteral("2.5"));
    QStringList params;
    for (const pugi::xml_attribute attr : root.child("params").child("projectParam").attributes())
        params << QString::fromUtf8(attr.name()) + QLatin1Char('=') + QString::fromUtf8(attr.value());
    EXPECT_EQ(params,
              (QStringList{"ID=web-1001", "from=FmWeb", "platform=MtMobile", "mobileScreenScale=0.5",
                           "pageSize=(320,480)", "version=1.3", "orientation=MoPortrait"}));
    QStringList images;
    for (const pugi::xml_node image : root.child("images").children())
        images << WebAttr(image, "key");
    EXPECT_EQ(images, (QStringList{QStringLiteral("logo.png"), picture}));

    auto manager = Open(target);
    ASSERT_TRUE(manager);
    ASSERT_TRUE(manager->GetMainModule());
    EXPECT_EQ(manager->GetMainModule()->GetAllChildPageCount(), 2);
}

TEST_F(WebConvertOnline, BadPackagesAndDownloadsSayWhyAndWriteNothing)
{
    TRefService service;
    ASSERT_TRUE(service.IsRunning()) << service.Error().toStdString();
    const struct {
        const char* Package;
        QString Message;
    } cases[] = {{"none", QStringLiteral("下载在线版本项目失败。")},
                 {"nozip", QStringLiteral("网络链接异常")},
                 {"missingpage", QStringLiteral("抱歉,页面找不到啦 #gone-9")}};
    for (const auto& c : cases) {
        const QString target = PathOf(QLatin1String(c.Package) + QStringLiteral(".vx"));
        WriteBytes(target, "old project");
        const TRun run = Convert(
            service.BaseURL() + QStringLiteral("/files/") + QLatin1String(c.Package) + QStringLiteral(".zip"), target);
        EXPECT_EQ(run.Errors, QStringList{c.Message}) << c.Package;
        EXPECT_TRUE(run.Completed.isEmpty()) << c.Package;
        EXPECT_EQ(ReadBytes(target), QByteArray("old project")) << c.Package;
    }
    // A package address that is no web address is not fetched.
    const TRun local = Convert(QStringLiteral("file://") + PathOf(QStringLiteral("nozip.vx")), PathOf("x.vx"));
    EXPECT_EQ(local.Errors, QStringList{QStringLiteral("下载在线版本项目失败。")});
    EXPECT_FALSE(QFile::exists(PathOf("x.vx")));
}

TEST_F(WebConvertOnline, ThreePagesAndAFreeFormPackageConvert)
{
    TRefService service;
    ASSERT_TRUE(service.IsRunning()) << service.Error().toStdString();
    const TRun three = Convert(service.BaseURL() + QStringLiteral("/files/threepages.zip"), PathOf("three.vx"));
    ASSERT_TRUE(three.Errors.isEmpty()) << three.Errors.join('|').toStdString();
    EXPECT_EQ(three.Progress.mid(three.Progress.size() - 5), (QList<int>{28, 46, 64, 82, 100}));
    EXPECT_EQ(WebArchiveNames(ReadBytes(PathOf("three.vx"))),
              (QStringList{"RUV/p1.vbx", "RUV/p2.vbx", "RUV/p3.vbx", "Main.vxk"}));
    const TRun free = Convert(service.BaseURL() + QStringLiteral("/files/free.zip"), PathOf("free.vx"));
    ASSERT_TRUE(free.Errors.isEmpty()) << free.Errors.join('|').toStdString();
    const QByteArray page = WebArchiveEntry(ReadBytes(PathOf("free.vx")), QStringLiteral("RUV/free-1.vbx"));
    EXPECT_TRUE(page.contains("measureW=\"6000\" measureH=\"6000\"")) << page.constData();
    EXPECT_FALSE(page.contains("screenOrientation"));
}

TEST_F(WebConvertOnline, AFloodInsteadOfAPictureIsCutOffAndTheKeyStaysWithoutAnEntry)
{
    TRefService service;
    ASSERT_TRUE(service.IsRunning()) << service.Error().toStdString();
    service.Fault(QStringLiteral("/img/photo.png"), QStringLiteral("flood"), 1,
                  {{QStringLiteral("bytes"), (20 << 20) + 1}, {QStringLiteral("ms"), 0}});
    const QString target = PathOf(QStringLiteral("flood.vx"));
    const TRun run = Convert(service.BaseURL() + QStringLiteral("/files/demo.zip"), target);
    ASSERT_TRUE(run.Errors.isEmpty()) << run.Errors.join('|').toStdString();
    const QByteArray bytes = ReadBytes(target);
    const QStringList names = WebArchiveNames(bytes);
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("RUV/home-1.vbx"), KConvertThumbFolder + QStringLiteral("/home-1.png"),
                           QStringLiteral("RUV/detail-2.vbx"), QStringLiteral("Main.vxk")}));
    const QByteArray index = WebArchiveEntry(bytes, QStringLiteral("Main.vxk"));
    const QRegularExpressionMatch key =
        QRegularExpression(QStringLiteral("<image key=\"([0-9A-F-]{36}\\.png)\"")).match(QString::fromUtf8(index));
    ASSERT_TRUE(key.hasMatch()) << index.constData();
    EXPECT_TRUE(WebArchiveEntry(bytes, QStringLiteral("RUV/home-1.vbx")).contains(key.captured(1).toUtf8()));
}
