// The user's component, image and template libraries on disk: library folders and their
// mark, assets written and read back, pictures copied in and out, archives exported and
// imported (also hostile ones), sorting, renaming and the recently used history.

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <sys/stat.h>
#include <zip.h>

#include "assets/VantComAssets.h"
#include "components/ComSheetText.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "foundation/platform/AppUtils.h"
#include "support/CraftedArchive.h"
#include "support/ModalDriver.h"

using namespace vantplex::test;

namespace {

// Tests that are not about platforms pass this to SetPlatforms. With a smaller set, a library
// leaves assets of other platforms out of its list, as the folder listing test below shows with an
// MtWeb asset.
const TVantPlatforms KEveryPlatform{MtMobile, MtPad, MtDesktop, MtWeb, MtBlank};

// ABody goes in unescaped, so callers pass finished XML such as a control element, and a file path
// put into a URL element must hold no markup characters.
QString LibSheet(const QString& ABody)
{
    return KComLibraryRootName.isEmpty()
        ? QString()
        : QStringLiteral("<ComponentLib>") + ABody + QStringLiteral("</") + KComSheetRootName + QStringLiteral(">");
}

// A missing or unreadable file gives the same empty array as an empty one. Comparing the result
// with non-empty content therefore also proves that the file is there.
QByteArray ReadAll(const QString& AFile)
{
    QFile file(AFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the missing parent folders and replaces old content, so one call can both create a library
// folder and put a file into it. The file is closed on return, so the code under test can read it
// at once.
void WriteFile(const QString& AFile, const QByteArray& ABytes)
{
    QDir().mkpath(QFileInfo(AFile).absolutePath());
    QFile file(AFile);
    // A failure here leaves this helper, not the calling test, which runs on with the failure
    // recorded. The ASSERT macros also need a function that returns void.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ABytes);
}

// Each test starts without libraries or histories, records every message box and answers
// it with OK (the typed text for a prompt).
class ComAssetLibraryTest : public ::testing::Test {
protected:
    // The groups are made in the test bodies, after this wipe, so they read empty folders. The
    // temp folder is only created, not emptied: files of earlier tests may still lie there, and
    // each test writes the temp files it reads.
    void SetUp() override
    {
        QDir(GetUserLibPath()).removeRecursively();
        QDir(GetConfigPath()).removeRecursively();
        QDir().mkpath(GetTempPath());
        FResponder = std::make_unique<TScopedAlertResponder>([this](const TAlertRequest& ARequest) {
            // The text is recorded before DuringAlert runs, so a message raised by a reload inside
            // it would come later in the list.
            Alerts.append(ARequest.Text);
            // Runs before the answer is put together, so the code that opened the box goes on only
            // after whatever this changed.
            if (DuringAlert)
                DuringAlert();
            TAlertAnswer answer;
            answer.ModalResult = Answer;
            // Boxes that are no prompt keep the default TypedText, so a leftover Typed value
            // cannot reach them.
            if (ARequest.Operation == TAlertOperation::InputText)
                answer.TypedText = Typed;
            return answer;
        });
    }
    // Locals of the test body are gone by now, so a box opened while a group is destroyed would
    // still have been answered and recorded.
    void TearDown() override { FResponder.reset(); }

    // Width and Height keep their defaults; the template test sets them itself because it checks
    // the measured size.
    TVantAssetEntry Entry(const QString& ASource, TVantPlatform APlatform = MtMobile)
    {
        TVantAssetEntry entry;
        entry.Source = ASource;
        // Larger than a stored thumbnail, so that scaling shows: 400 x 300 is written as 200 x
        // 150.
        entry.Thumb = QImage(400, 300, QImage::Format_ARGB32);
        // A new QImage has undefined pixels until it is filled.
        entry.Thumb.fill(Qt::red);
        entry.VantPlatform = APlatform;
        return entry;
    }

    // Grows over the whole test and also holds prompts and questions. A check of the complete list
    // has to clear it first.
    QStringList Alerts;
    // Runs while a message box is open (a message box runs events).
    std::function<void()> DuringAlert;
    // The result given to each box until a test changes it. RemoveLib goes ahead on mrOk as well
    // as on mrYes; mrNo keeps the library.
    int Answer = mrOk;
    QString Typed;

private:
    std::unique_ptr<TScopedAlertResponder> FResponder;
};

TEST_F(ComAssetLibraryTest, NewLibraryFolderCarriesItsMarkAndNamesAreChecked)
{
    TVantImageAssetLibGroup images;
    TVantAssetLib* lib = images.CreateNewLib(QStringLiteral("X"));
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(images.CurrentLib(), lib);
    const QString folder = GetLibImagePath() + QStringLiteral("/X");
    // The mark is compared byte for byte: one line without a line break at its end.
    EXPECT_EQ(ReadAll(folder + QStringLiteral("/vantup.property")), QByteArray("LibType=LtImage"));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/images")).isDir());
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/thumbs")).isDir());
    EXPECT_EQ(TAssetTools::ReadLibMarkByDiskLib(folder + QStringLiteral("/vantup.property")), LtImage);

    TVantComAssetLibGroup coms;
    ASSERT_NE(coms.CreateNewLib(QStringLiteral("组件收藏")), nullptr);
    ASSERT_NE(coms.CreateNewLib(QStringLiteral("组件收藏1")), nullptr);
    // The base name and the one with suffix 1 are both taken, so counting goes on to 2.
    EXPECT_EQ(coms.GetLibNameByAutoCalculation(), QStringLiteral("组件收藏2"));
    // The prompt proposes that name; confirming it makes the library.
    Typed = coms.GetLibNameByAutoCalculation();
    // Without a name the group opens a prompt, and the responder confirms it with Typed.
    TVantAssetLib* prompted = coms.CreateNewLib();
    ASSERT_NE(prompted, nullptr);
    EXPECT_EQ(prompted->Title(), QStringLiteral("组件收藏2"));
    // The prompt above was recorded too and would spoil the comparison of the whole list below.
    Alerts.clear();
    // A direct call with a taken name gives null and exactly one message, while the proposal above
    // avoids such names by counting on.
    EXPECT_EQ(coms.CreateNewLib(QStringLiteral("组件收藏")), nullptr);
    EXPECT_EQ(Alerts, QStringList{QStringLiteral("组件收藏'组件收藏'已存在")});
    // A folder made meanwhile (say by another instance) is neither listed twice nor touched.
    const QString other = GetLibComPath() + QStringLiteral("/组件收藏1");
    WriteFile(other + QStringLiteral("/keep.xml"), "<VantAsset/>");
    // Taken after the file was planted, so the comparison below covers just the CreateLib call.
    const int libs = coms.LibCount();
    EXPECT_EQ(coms.CreateLib(QStringLiteral("组件收藏1")), nullptr);
    EXPECT_EQ(coms.LibCount(), libs);
    EXPECT_TRUE(QFileInfo(other + QStringLiteral("/keep.xml")).isFile());
    // The mark written when the library was first made is still whole, so the refused call did not
    // start the folder afresh.
    EXPECT_EQ(ReadAll(other + QStringLiteral("/vantup.property")), QByteArray("LibType=LtCustomCom"));

    // Each name holds one forbidden character between two plain letters, so a refusal can come
    // from that character alone.
    for (const char* bad : {"a.b", "a,b", "a\\b", "a/b", "a:b", "a?b", "a*b", "a\"b", "a<b", "a>b", "a|b"}) {
        SCOPED_TRACE(bad);
        Alerts.clear();
        // Shows that the null below is about the characters and not about a name already in use.
        EXPECT_FALSE(coms.Exists(QString::fromUtf8(bad)));
        EXPECT_EQ(coms.CreateNewLib(QString::fromUtf8(bad)), nullptr);
        EXPECT_EQ(Alerts, QStringList{QStringLiteral("资源库未能成功创建，请重试！")});
        // Typed into the prompt: refused without a word.
        Alerts.clear();
        Typed = QString::fromUtf8(bad);
        EXPECT_EQ(coms.CreateNewLib(), nullptr);
        // The one recorded text is the prompt itself, hence the count of 1 and the check that it
        // is not the failure message.
        EXPECT_TRUE(Alerts.size() == 1 && Alerts.first() != QStringLiteral("资源库未能成功创建，请重试！"));
    }
    // The three folders are the base name and those with suffix 1 and 2. None of the refused names
    // left a folder behind.
    EXPECT_EQ(QDir(GetLibComPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 3);
}

TEST_F(ComAssetLibraryTest, AddedAssetsGetCountedTitlesAndTheirFileLayout)
{
    TVantComAssetLibGroup coms;
    coms.SetPlatforms(KEveryPlatform);
    TVantAssetLib* lib = coms.CreateNewLib(QStringLiteral("L"));
    ASSERT_NE(lib, nullptr);
    TVantAsset* first = lib->AddAsset(Entry(LibSheet(QStringLiteral("<control id=\"1\"/>"))));
    TVantAsset* second = lib->AddAsset(Entry(LibSheet(QStringLiteral("<control id=\"2\"/>"))));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The number has three digits and counts on within the library, so two assets with the same
    // kind of content still get different titles.
    EXPECT_EQ(first->Title, QStringLiteral("自定义组件(001)"));
    EXPECT_EQ(second->Title, QStringLiteral("自定义组件(002)"));
    EXPECT_EQ(lib->Count(), 2);
    // The ID is the asset's file name, extension included. Code below drops four characters, the
    // .xml, to get the name shared with the thumbnail.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F-]{36}\\.xml$")).match(first->ID).hasMatch());

    // Read as raw bytes because a parser would hide the exact declaration, the CRLF line ends and
    // the indent of two spaces.
    const QByteArray text = ReadAll(first->GetAssetFileName());
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<VantAsset "));
    EXPECT_TRUE(text.contains("\r\n  <ComponentLib>"));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(text.constData(), size_t(text.size())));
    // Collected in file order, since the comparison below fixes the order of the attributes as
    // well as their names.
    QStringList names;
    for (pugi::xml_attribute attr : doc.document_element().attributes())
        names.append(QString::fromUtf8(attr.name()));
    EXPECT_EQ(names, (QStringList{"version", "platform", "name", "libType", "measureW", "measureH", "createDate"}));
    EXPECT_STREQ(doc.document_element().attribute("version").value(), "1.0");
    EXPECT_STREQ(doc.document_element().attribute("platform").value(), "MtMobile");
    EXPECT_STREQ(doc.document_element().attribute("libType").value(), "LtCustomCom");
    // Month, day and hour may have one digit, minutes and seconds have two: 2020/1/2 3:04:05 fits,
    // 2020/1/2 3:4:5 does not.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d{1,2}/\\d{1,2} \\d{1,2}:\\d{2}:\\d{2}$"))
                    .match(QString::fromUtf8(doc.document_element().attribute("createDate").value()))
                    .hasMatch());
    // The sheet handed to AddAsset sits as the first child inside the VantAsset wrapper, with its
    // content unchanged.
    EXPECT_STREQ(doc.document_element().first_child().child("control").attribute("id").value(), "1");
    // The thumbnail has the asset's GUID and its own extension. Half of 400 x 300 keeps the 4:3
    // shape.
    const QImage thumb(GetLibComPath() + QStringLiteral("/L/thumbs/") + first->ID.chopped(4) + QStringLiteral(".png"));
    EXPECT_EQ(thumb.size(), QSize(200, 150));

    // Refused items: another root, and text that is no XML.
    EXPECT_THROW(lib->AddAsset(Entry(QStringLiteral("<other/>"))), EFormatError);
    // The element is not closed, so this fails in parsing, while the text before it parses and
    // fails for its root name.
    EXPECT_THROW(lib->AddAsset(Entry(QStringLiteral("<ComponentLib>"))), EFormatError);
    // Still the two files from above: a refused item leaves no file in the library folder.
    EXPECT_EQ(QDir(GetLibComPath() + QStringLiteral("/L")).entryList({"*.xml"}, QDir::Files).size(), 2);

    // A phone template keeps its measured size.
    TVantTemplateAssetLibGroup templates;
    templates.SetPlatforms(KEveryPlatform);
    TVantAssetLib* tlib = templates.CreateNewLib(QStringLiteral("T"));
    // Templates bring a root of their own, vantup, where the component group expects ComponentLib.
    TVantAssetEntry page = Entry(QStringLiteral("<vantup version=\"2\"><page/></vantup>"));
    page.Width = 360;
    page.Height = 640;
    // AssetSize belongs to the component asset class, not to the base class that AddAsset returns.
    // A failed cast gives null and is caught below.
    auto* phone = dynamic_cast<TVantComAsset*>(tlib->AddAsset(page));
    ASSERT_NE(phone, nullptr);
    EXPECT_EQ(phone->Title, QStringLiteral("模板(001)"));
    EXPECT_EQ(phone->AssetSize, QSize(360, 640));
    const QByteArray ttext = ReadAll(phone->GetAssetFileName());
    EXPECT_TRUE(ttext.contains("measureW=\"360\" measureH=\"640\""));
    EXPECT_TRUE(ttext.contains("libType=\"LtTemplete\""));
    // The entry took MtMobile from the default argument of Entry, so it counts for that platform
    // and not for MtPad.
    EXPECT_EQ(static_cast<TVantComAssetLib*>(tlib)->GetTargetPlatformAssetCount(MtMobile), 1);
    EXPECT_EQ(static_cast<TVantComAssetLib*>(tlib)->GetTargetPlatformAssetCount(MtPad), 0);
}

TEST_F(ComAssetLibraryTest, ImageAssetKeepsThePictureBytesAndHandsOutATempCopy)
{
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString jpeg = GetTempPath() + QStringLiteral("/photo.jpg");
    // Saved as JPEG on purpose: the library gives its copy a .png name, and the byte comparison
    // below shows that the picture is not encoded again.
    ASSERT_TRUE(picture.save(jpeg, "JPG"));
    const QByteArray bytes = ReadAll(jpeg);

    TVantImageAssetLibGroup images;
    images.SetPlatforms(KEveryPlatform);
    TVantAssetLib* lib = images.CreateNewLib(QStringLiteral("Pics"));
    // The sheet names a picture in the temp folder, from which pictures may be taken in. The same
    // call with a path elsewhere fails at the end of this test.
    TVantAsset* asset =
        lib->AddAsset(Entry(LibSheet(QStringLiteral("<control><URL>") + jpeg + QStringLiteral("</URL></control>"))));
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->Title, QStringLiteral("图片(001)"));
    pugi::xml_document doc;
    const QByteArray text = ReadAll(asset->GetAssetFileName());
    ASSERT_TRUE(doc.load_buffer(text.constData(), size_t(text.size())));
    const QString url = QString::fromUtf8(doc.select_node("//URL").node().text().get());
    // The stored path is relative to the library folder and uses a backslash as separator,
    // whatever the system.
    ASSERT_TRUE(QRegularExpression(QStringLiteral("^images\\\\[0-9A-F-]{36}\\.png$")).match(url).hasMatch())
        << url.toStdString();
    // mid(7) cuts off "images" and its backslash, seven characters, and leaves the bare file name.
    const QString copy = GetLibImagePath() + QStringLiteral("/Pics/images/") + url.mid(7);
    EXPECT_EQ(ReadAll(copy), bytes);

    // Returns the sheet without the VantAsset wrapper and with the URL turned into the path of a
    // temp copy. It also enters the asset into the history read below.
    const QString data = asset->TakeAssetData();
    EXPECT_TRUE(data.startsWith(QStringLiteral("<ComponentLib>")));
    pugi::xml_document taken;
    ASSERT_TRUE(taken.load_string(data.toUtf8().constData()));
    EXPECT_STREQ(taken.document_element().name(), "ComponentLib");
    const QString tempCopy = QString::fromUtf8(taken.select_node("//URL").node().text().get());
    // The temp copy is named after the MD5 of its content. The MD5 of the source picture fits here
    // because the stored bytes are the same.
    EXPECT_EQ(QFileInfo(tempCopy).fileName(), GetFileMD5(jpeg) + QStringLiteral(".png"));
    EXPECT_TRUE(IsFileInTempFolder(tempCopy));
    EXPECT_EQ(ReadAll(tempCopy), bytes);

    pugi::xml_document history;
    const QByteArray htext = ReadAll(GetConfigPath() + QStringLiteral("/ImageHistory.xml"));
    ASSERT_TRUE(history.load_buffer(htext.constData(), size_t(htext.size())));
    // The newest use stands first in the history, and its entry refers to the asset by ID.
    EXPECT_EQ(QString::fromUtf8(history.child("Assets").first_child().attribute("ID").value()), asset->ID);

    // A picture the program may not read (outside the temp folder) is not taken in.
    const QString outside = QDir(GetUserLibPath()).filePath(QStringLiteral("elsewhere.png"));
    // The file does exist, so the EFileNotFound below comes from where it lies and not from its
    // absence.
    WriteFile(outside, bytes);
    EXPECT_THROW(
        lib->AddAsset(Entry(LibSheet(QStringLiteral("<control><URL>") + outside + QStringLiteral("</URL></control>")))),
        EFileNotFound);
    // The failed call adds neither a list entry nor, as the next check shows, a second picture in
    // the images folder.
    EXPECT_EQ(lib->Count(), 1);
    EXPECT_EQ(QDir(GetLibImagePath() + QStringLiteral("/Pics/images")).entryList(QDir::Files).size(), 1);
}

// An archive with one entry that is a symbolic link to ATarget.
void WriteLinkArchive(const QString& AFile, const QString& ALinkName, const QByteArray& ATarget)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(AFile).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    // The right mark lets the import get past the check of the kind, so that the link itself is
    // what gets judged.
    const QByteArray mark = TAssetTools::LibMarkText(LtCustomCom);
    // With a last argument of 0 libzip neither copies nor frees the bytes. They are read in
    // zip_close, so mark and ATarget have to live until then.
    zip_source_t* markSource = zip_source_buffer(archive, mark.constData(), zip_uint64_t(mark.size()), 0);
    zip_file_add(archive, "vantup.property", markSource, 0);
    // The data of a link entry is the path it points to.
    zip_source_t* link = zip_source_buffer(archive, ATarget.constData(), zip_uint64_t(ATarget.size()), 0);
    const zip_int64_t index = zip_file_add(archive, ALinkName.toUtf8().constData(), link, 0);
    // For Unix entries the file mode sits in the upper 16 bits of the external attributes, hence
    // the shift. Without the S_IFLNK bits this would be an ordinary file holding a path as text.
    zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                     zip_uint32_t(S_IFLNK | 0777) << 16);
    // The archive reaches the disk here, so a failed write shows up at this call.
    ASSERT_EQ(zip_close(archive), 0);
}

TEST_F(ComAssetLibraryTest, ArchivesCarryTheLibraryAndAreImportedOnlyWhereTheyBelong)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QString png = GetTempPath() + QStringLiteral("/dot.png");
    ASSERT_TRUE(picture.save(png, "PNG"));

    TVantComAssetLibGroup coms;
    coms.SetPlatforms(KEveryPlatform);
    TVantAssetLib* buttons = coms.CreateNewLib(QStringLiteral("Buttons"));
    TVantAsset* asset =
        buttons->AddAsset(Entry(LibSheet(QStringLiteral("<control><URL>") + png + QStringLiteral("</URL></control>"))));
    ASSERT_NE(asset, nullptr);
    const QString archive = GetTempPath() + QStringLiteral("/Buttons.vkb");
    ASSERT_TRUE(coms.ExportLib(archive, buttons));

    // zipinfo lists every file, deflated.
    QProcess zipinfo;
    // Needs the zipinfo program on the search path. Without it waitForFinished returns false and
    // the test stops there.
    zipinfo.start(QStringLiteral("zipinfo"), {archive});
    ASSERT_TRUE(zipinfo.waitForFinished());
    const QString listing = QString::fromUtf8(zipinfo.readAllStandardOutput());
    const QString guid = asset->ID.chopped(4);
    // value(0) gives an empty string for an empty folder, so a missing picture fails the
    // comparison of names instead of ending in an index error.
    const QString image = QDir(GetLibComPath() + QStringLiteral("/Buttons/images")).entryList(QDir::Files).value(0);
    QStringList entries;
    for (const QString& line : listing.split(QLatin1Char('\n'))) {
        // Runs of blanks are joined first, so columns can be counted. An entry line has nine:
        // mode, version, system, size, type, method, date, time, name.
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        // The version, such as 2.0, tells entries from the summary lines. "Zip file size: 900
        // bytes, number of entries: 4" also has nine fields, but its second one is "file".
        if (fields.size() >= 9 && QRegularExpression(QStringLiteral("^\\d+\\.\\d+$")).match(fields.at(1)).hasMatch()) {
            // Taking the last field works because none of the expected names holds a blank.
            entries.append(fields.last());
            EXPECT_TRUE(fields.at(5).startsWith(QStringLiteral("def"))) << line.toStdString();
        }
    }
    // Both lists are sorted, since the order inside the archive does not matter.
    entries.sort();
    QStringList expected{QStringLiteral("vantup.property"), guid + QStringLiteral(".xml"),
                         QStringLiteral("thumbs/") + guid + QStringLiteral(".png"), QStringLiteral("images/") + image};
    expected.sort();
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(TAssetTools::ReadLibMarkByZipLib(archive), LtCustomCom);

    // The image group refuses it and writes nothing.
    TVantImageAssetLibGroup images;
    // The mark inside the archive decides, not the file name: a wrong kind throws before a folder
    // is made.
    EXPECT_THROW(images.ImportLib(archive, QStringLiteral("Buttons")), EAssetLibTypeError);
    EXPECT_FALSE(QFileInfo::exists(GetLibImagePath() + QStringLiteral("/Buttons")));

    // Beside Buttons the component group makes Buttons1, with the asset and its picture.
    std::unique_ptr<TVantAssetLib> imported = coms.ImportLib(archive, QStringLiteral("Buttons"));
    ASSERT_NE(imported, nullptr);
    // Buttons is taken, so the import picks the next free name itself instead of failing as
    // CreateNewLib does.
    EXPECT_EQ(imported->Title(), QStringLiteral("Buttons1"));
    ASSERT_EQ(imported->Count(), 1);
    EXPECT_EQ(ReadAll(GetLibComPath() + QStringLiteral("/Buttons1/images/") + image), ReadAll(png));
    // The caller owns the returned library. The group does not list it, although its folder
    // already lies among the group's libraries.
    EXPECT_FALSE(coms.Contain(imported.get()));

    // A bare kind name as the mark is accepted by its group; no mark, or another kind, not.
    struct TMarkCase {
        QByteArray Mark;
        // When false, vantup.property is left out of the archive altogether, which is not the same
        // as an empty mark file.
        bool HasMark;
        bool Accepted;
    } cases[] = {{"LtImage", true, true},
                 {"LibType= LtImage \r\n", true, true},
                 {"LibType=LtTemplete", true, false},
                 {"", false, false}};
    for (const TMarkCase& c : cases) {
        SCOPED_TRACE(c.Mark.toStdString());
        // An ordinary file goes into each archive, so the accepted cases have something whose
        // arrival can be checked.
        QList<TCraftedEntry> files{TCraftedEntry(QStringLiteral("a.txt"), "x")};
        if (c.HasMark)
            files.append(TCraftedEntry(QStringLiteral("vantup.property"), c.Mark));
        const QString file = GetTempPath() + QStringLiteral("/mark.vkb");
        WriteFile(file, CraftArchive(files));
        // The question is answered without an exception; ImportLib throws EAssetLibTypeError for
        // the same refused archive.
        EXPECT_EQ(TAssetTools::ValidateImportLibMark(file, LtImage), c.Accepted);
        if (c.Accepted) {
            std::unique_ptr<TVantAssetLib> lib = images.ImportLib(file, QStringLiteral("Marked"));
            ASSERT_NE(lib, nullptr);
            EXPECT_TRUE(QFileInfo(GetLibImagePath() + QStringLiteral("/Marked/a.txt")).isFile());
            // Frees the name Marked for the next accepted case, whose files are looked for under
            // exactly this path.
            QDir(GetLibImagePath() + QStringLiteral("/Marked")).removeRecursively();
        } else {
            EXPECT_THROW(images.ImportLib(file, QStringLiteral("Marked")), EAssetLibTypeError);
        }
    }
    const QString noArchive = GetTempPath() + QStringLiteral("/plain.vkb");
    WriteFile(noArchive, "not an archive");
    // A file that is no archive is a plain false here, whereas reading or adding a mark throws
    // EFormatError.
    EXPECT_FALSE(TAssetTools::ValidateImportLibMark(noArchive, LtImage));
    EXPECT_THROW(TAssetTools::ReadLibMarkByZipLib(noArchive), EFormatError);
    EXPECT_THROW(TAssetTools::AddLibMarkForZipLib(noArchive, LtImage), EFormatError);
}

TEST_F(ComAssetLibraryTest, HostileArchivesAndPictureNamesReachNothingOutsideTheLibrary)
{
    TVantComAssetLibGroup coms;
    coms.SetPlatforms(KEveryPlatform);
    const QString escape = GetUserLibPath() + QStringLiteral("/escape.txt");
    const QString mark = QString::fromLatin1(TAssetTools::LibMarkText(LtCustomCom));
    const QString slip = GetTempPath() + QStringLiteral("/slip.vkb");
    // The mark is right, so the refusal concerns the second entry, whose name climbs two levels
    // above the folder it is unpacked into.
    WriteFile(slip,
              CraftArchive({TCraftedEntry(QStringLiteral("vantup.property"), mark.toLatin1()),
                            TCraftedEntry(QStringLiteral("../../escape.txt"), "x")}));
    // A forbidden entry gives null, unlike a wrong kind, which throws. No partly unpacked folder
    // stays behind, as checked below.
    EXPECT_EQ(coms.ImportLib(slip, QStringLiteral("Slip")), nullptr);
    EXPECT_FALSE(QFileInfo::exists(escape));
    EXPECT_FALSE(QFileInfo::exists(GetLibComPath() + QStringLiteral("/Slip")));

    const QString linked = GetTempPath() + QStringLiteral("/link.vkb");
    // The link takes the name of a folder that libraries use, so thumbnails written there would
    // land at its target if it were unpacked.
    WriteLinkArchive(linked, QStringLiteral("thumbs"), QFile::encodeName(GetUserLibPath()));
    EXPECT_EQ(coms.ImportLib(linked, QStringLiteral("Link")), nullptr);
    EXPECT_FALSE(QFileInfo::exists(GetLibComPath() + QStringLiteral("/Link")));

    // An asset file naming a picture outside its images folder: using it copies nothing,
    // removing it leaves the file.
    const QString secret = GetUserLibPath() + QStringLiteral("/secret");
    // Real content lets the loop tell an untouched file from one that was removed or overwritten.
    WriteFile(secret, "keep me");
    TVantAssetLib* lib = coms.CreateNewLib(QStringLiteral("Evil"));
    // The first two start in the images folder and climb out of it, once with each kind of
    // separator. The third climbs at once and the last is absolute.
    for (const char* url : {"images\\..\\..\\secret", "images/../../secret", "../secret", "/etc/passwd"}) {
        SCOPED_TRACE(url);
        // The file is written by hand because AddAsset would refuse such a picture path.
        const QString id = GetGUID() + QStringLiteral(".xml");
        WriteFile(
            GetLibComPath() + QStringLiteral("/Evil/") + id,
            QByteArray("<VantAsset version=\"1.0\" platform=\"MtMobile\" name=\"e\"><ComponentLib><control><URL>") +
                url + "</URL></control></ComponentLib></VantAsset>");
        // Emptying and loading makes the library read its folder again and so find the file
        // planted after it was created.
        lib->Clear();
        ASSERT_TRUE(lib->Load());
        TVantAsset* asset = lib->Find(id);
        ASSERT_NE(asset, nullptr);
        pugi::xml_document taken;
        ASSERT_TRUE(taken.load_string(asset->TakeAssetData().toUtf8().constData()));
        // The URL element stays in the sheet but comes back empty, so no path outside the library
        // is handed on.
        EXPECT_STREQ(taken.select_node("//URL").node().text().get(), "");
        EXPECT_TRUE(lib->Remove(asset));
        EXPECT_EQ(ReadAll(secret), QByteArray("keep me"));
    }
}

// Writes an asset file of that title and creation text straight into a library folder.
QString PlantAsset(const QString& ALibFolder, const QString& ATitle, const QString& ADate,
                   const QString& APlatform = QStringLiteral("MtMobile"))
{
    const QString id = GetGUID() + QStringLiteral(".xml");
    // WriteFile makes the folder if needed, so planting the first asset also creates the library.
    // It gets no vantup.property and no thumbnail. Title and date go in unescaped.
    WriteFile(QDir(ALibFolder).filePath(id),
              QStringLiteral("<VantAsset version=\"1.0\" platform=\"%1\" name=\"%2\" libType=\"LtCustomCom\" "
                             "measureW=\"0\" measureH=\"0\" createDate=\"%3\"><ComponentLib/></VantAsset>")
                  .arg(APlatform, ATitle, ADate)
                  .toUtf8());
    return id;
}

// Gives the titles in the order the library holds them, so one comparison covers sorting and
// filtering together.
QStringList Titles(const TVantAssetLib* ALib)
{
    QStringList result;
    for (int i = 0; i < ALib->Count(); ++i)
        result.append(ALib->Asset(i)->Title);
    return result;
}

TEST_F(ComAssetLibraryTest, AssetsSortByTitleOrByDateAndRenameWithDots)
{
    // A default QLocale is a copy of the current default, kept here to be put back after the loop.
    const QLocale saved;
    // The two write short dates with month and day in opposite order, so a parser bound to one of
    // them would misread or reject the other.
    for (const char* locale : {"en_US", "de_DE"}) {
        SCOPED_TRACE(locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        // Each pass starts with an empty root, otherwise the assets of the first locale would be
        // listed as well.
        QDir(GetUserLibPath()).removeRecursively();
        const QString folder = GetLibComPath() + QStringLiteral("/S");
        // Taken before the library is read, so it is a lower bound for the date given to z.
        const QDateTime now = QDateTime::currentDateTime();
        // A oldest in the locale's form (whose two-digit years may read as 19xx), b in our
        // own form, a in ISO 8601, z unreadable (the reading time).
        PlantAsset(folder, QStringLiteral("b"), QStringLiteral("2020/1/2 3:04:05"));
        PlantAsset(folder, QStringLiteral("A"),
                   QLocale().toString(QDateTime(QDate(2019, 6, 7), QTime(8, 9, 10)),
                                      QLocale().dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') +
                                          QLocale().timeFormat(QLocale::LongFormat)));
        PlantAsset(folder, QStringLiteral("a"), QStringLiteral("2022-03-04T05:06:07"));
        PlantAsset(folder, QStringLiteral("z"), QStringLiteral("not a date"));
        TVantComAssetLibGroup coms;
        coms.SetPlatforms(KEveryPlatform);
        ASSERT_EQ(coms.LibCount(), 1);
        TVantAssetLib* lib = coms.Lib(0);
        coms.SetCurrentLib(lib);
        // By date: A from 2019, b from 2020, a from 2022, then z with the time of reading. A
        // misread century makes A still older and leaves it first.
        EXPECT_EQ(Titles(lib), (QStringList{"A", "b", "a", "z"}));
        const auto* unreadable = dynamic_cast<const TVantComAsset*>(lib->FindByTitle(QStringLiteral("z")));
        // One second of slack, in case the stored time has lost its fraction of a second.
        EXPECT_GE(unreadable->CreateDataTime, now.addSecs(-1));
        coms.SetAssetSortType(stName);
        // Letters are compared without case first: A and a stand together before b, with the
        // capital leading.
        EXPECT_EQ(Titles(lib), (QStringList{"A", "a", "b", "z"}));
    }
    QLocale::setDefault(saved);

    // A fresh group reads the files left by the last pass, now under the restored locale.
    TVantComAssetLibGroup coms;
    coms.SetPlatforms(KEveryPlatform);
    TVantAssetLib* lib = coms.Lib(0);
    coms.SetCurrentLib(lib);
    TVantAsset* asset = lib->FindByTitle(QStringLiteral("b"));
    // A comma is refused, as in library names, and so are empty and blank titles. The dot is
    // allowed further down, because an asset's title is not its file name.
    EXPECT_FALSE(lib->Rename(asset, QStringLiteral("a,b")));
    EXPECT_FALSE(lib->Rename(asset, QString()));
    EXPECT_FALSE(lib->Rename(asset, QStringLiteral("  ")));
    EXPECT_EQ(asset->Title, QStringLiteral("b"));
    EXPECT_TRUE(lib->Rename(asset, QStringLiteral("a.b")));
    // Reading the folder again proves that the new title was written to the asset file and not
    // merely set on the object.
    lib->Clear();
    lib->Load();
    EXPECT_NE(lib->FindByTitle(QStringLiteral("a.b")), nullptr);
    // The search matches parts of titles and ignores case: A, a and a.b are found, z is not.
    EXPECT_EQ(lib->Finds(QStringLiteral("A")).size(), 3);
}

TEST_F(ComAssetLibraryTest, FoldersListedAsLibrariesAndWhatTheyShow)
{
    const QString root = GetLibComPath();
    // This folder has no vantup.property, yet it is listed and shows its asset.
    PlantAsset(root + QStringLiteral("/Unmarked"), QStringLiteral("u"), QStringLiteral("2020/1/1 0:00:00"));
    PlantAsset(root + QStringLiteral("/Indexed"), QStringLiteral("i"), QStringLiteral("2020/1/1 0:00:00"));
    // An INDEX.xml makes the library show no assets at all, although a valid one lies beside it.
    WriteFile(root + QStringLiteral("/Indexed/INDEX.xml"), "<x/>");
    PlantAsset(root + QStringLiteral("/Pads"), QStringLiteral("pad"), QStringLiteral("2020/1/1 0:00:00"),
               QStringLiteral("MtPad"));
    PlantAsset(root + QStringLiteral("/Pads"), QStringLiteral("web"), QStringLiteral("2020/1/1 0:00:00"),
               QStringLiteral("MtWeb"));
    PlantAsset(root + QStringLiteral("/Pads"), QStringLiteral("none"), QStringLiteral("2020/1/1 0:00:00"),
               QStringLiteral("Nowhere"));
    // Cut off in the middle of a tag, so neither a title nor a platform can be read from it.
    WriteFile(root + QStringLiteral("/Pads/broken.xml"), "<VantAsset name=");

    TVantComAssetLibGroup coms;
    coms.SetPlatforms({MtMobile, MtPad});
    QStringList libs;
    for (int i = 0; i < coms.LibCount(); ++i)
        libs.append(coms.Lib(i)->Title());
    // Ordered by name, not by creation: Unmarked was made first and comes last.
    EXPECT_EQ(libs, (QStringList{"Indexed", "Pads", "Unmarked"}));
    coms.SetCurrentLib(coms.Find(QStringLiteral("Unmarked")));
    EXPECT_EQ(Titles(coms.CurrentLib()), QStringList{"u"});
    coms.SetCurrentLib(coms.Find(QStringLiteral("Indexed")));
    EXPECT_EQ(coms.CurrentLib()->Count(), 0);
    // Phone and pad assets, and a broken file that keeps its file name (no platform name
    // read: the default one).
    coms.SetCurrentLib(coms.Find(QStringLiteral("Pads")));
    // The MtWeb asset and the one with an unknown platform name are left out. Lists start in date
    // order, so broken, without a readable date, follows pad from 2020.
    EXPECT_EQ(Titles(coms.CurrentLib()), (QStringList{"pad", "broken"}));

    // A library deleted behind the group's back is reported and the group read again.
    QDir(root + QStringLiteral("/Unmarked")).removeRecursively();
    int reloads = 0;
    coms.OnReloadGroup = [&reloads](TVantAssetLibGroup*) { ++reloads; };
    // The reload frees the library whose Load is running. The test keeps no pointer to it and asks
    // the group by name afterwards.
    EXPECT_FALSE(coms.Find(QStringLiteral("Unmarked"))->Load());
    EXPECT_EQ(Alerts.value(0), QStringLiteral("资源库 'Unmarked' 已删除"));
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(coms.Find(QStringLiteral("Unmarked")), nullptr);

    // Renaming a library moves its folder; deleting asks first.
    TVantAssetLib* renamed = coms.Rename(coms.Find(QStringLiteral("Pads")), QStringLiteral("Tablets"));
    // Rename hands back the library to work with from here on; the pointer passed in is not used
    // again.
    ASSERT_NE(renamed, nullptr);
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/Tablets/broken.xml")).isFile());
    // A taken name gives null and leaves the library usable, as the removal calls below rely on
    // it.
    EXPECT_EQ(coms.Rename(renamed, QStringLiteral("Indexed")), nullptr);
    Answer = mrNo;
    // Declined, so the same pointer stays valid for the second try.
    EXPECT_FALSE(coms.RemoveLib(renamed));
    Answer = mrYes;
    EXPECT_TRUE(coms.RemoveLib(renamed));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/Tablets")));
    EXPECT_EQ(Alerts.last(), QStringLiteral("确定要删除“Tablets”收藏库吗？"));
}

// Another instance's change read while a message box is open reads the group again and
// frees its library objects: what the question or message was about is not used afterwards.
TEST_F(ComAssetLibraryTest, LibrariesReadAgainWhileAMessageIsOpenAreNotUsedAfterIt)
{
    TVantComAssetLibGroup coms;
    coms.SetPlatforms(KEveryPlatform);
    ASSERT_NE(coms.CreateNewLib(QStringLiteral("Keep")), nullptr);
    TVantAssetLib* gone = coms.CreateNewLib(QStringLiteral("Gone"));
    ASSERT_NE(gone, nullptr);
    // ReloadGroup replaces the library objects, and processEvents carries out posted work too, so
    // both are done before the box gets its answer.
    DuringAlert = [&coms] {
        coms.ReloadGroup();
        QCoreApplication::processEvents();
    };
    // The object behind gone is freed while the question is open, yet the right folder has to go.
    // The answer is still the default mrOk.
    EXPECT_TRUE(coms.RemoveLib(gone));
    EXPECT_FALSE(QFileInfo::exists(GetLibComPath() + QStringLiteral("/Gone")));
    ASSERT_EQ(coms.LibCount(), 1);
    EXPECT_EQ(coms.Lib(0)->Title(), QStringLiteral("Keep"));

    // An asset whose file is gone: the message, then the library is redrawn.
    coms.SetCurrentLib(coms.Lib(0));
    // The library is fetched from the group again, since the reload during the question replaced
    // the earlier objects.
    TVantAsset* asset = coms.CurrentLib()->AddAsset(Entry(LibSheet(QStringLiteral("<control id=\"1\"/>"))));
    ASSERT_NE(asset, nullptr);
    // Deletes the asset file behind the library's back, so that Remove finds nothing to delete and
    // has to report it.
    ASSERT_TRUE(QFile::remove(asset->GetAssetFileName()));
    int redraws = 0;
    // Set after the current library was chosen, so that change is not counted.
    coms.OnCurrentLibChange = [&redraws](TVantAssetLibGroup*) { ++redraws; };
    Alerts.clear();
    EXPECT_FALSE(coms.CurrentLib()->Remove(asset));
    EXPECT_EQ(Alerts.value(0), QStringLiteral("'自定义组件(001)' 已删除"));
    // At least one, because the reload inside the message may trigger a redraw of its own.
    EXPECT_GE(redraws, 1);

    // A library whose folder is gone: the message, then the group is read again.
    coms.SetCurrentLib(coms.Lib(0));
    TVantAssetLib* keep = coms.CurrentLib();
    ASSERT_TRUE(QDir(GetLibComPath() + QStringLiteral("/Keep")).removeRecursively());
    Alerts.clear();
    // keep is freed during the message, so from here on just the group is questioned.
    EXPECT_FALSE(keep->Load());
    EXPECT_EQ(Alerts.value(0), QStringLiteral("资源库 'Keep' 已删除"));
    EXPECT_EQ(coms.LibCount(), 0);
    // With its last library gone, the group holds no pointer to a current one either.
    EXPECT_EQ(coms.CurrentLib(), nullptr);
    // The lambda refers to coms, which ends with this test body, so it must not outlive it in the
    // fixture.
    DuringAlert = nullptr;
}

TEST_F(ComAssetLibraryTest, HistoryKeepsTheTwentyLastUsedAndDropsRemovedOnes)
{
    TVantComAssetLibGroup coms;
    coms.SetPlatforms(KEveryPlatform);
    TVantAssetLib* lib = coms.CreateNewLib(QStringLiteral("H"));
    QList<TVantAsset*> assets;
    // One more than the history holds, so using them in order pushes out the first.
    for (int i = 0; i < 21; ++i)
        assets.append(lib->AddAsset(Entry(LibSheet(QStringLiteral("<control/>")))));
    for (TVantAsset* asset : assets)
        asset->TakeAssetData();
    // Using one again moves it to the front without a second entry.
    assets.at(5)->TakeAssetData();

    // Reads the file anew on each call, so it shows what was saved rather than what a group has in
    // memory. If the file is missing, the list is empty and the size checks fail.
    const auto historyIds = [] {
        pugi::xml_document doc;
        const QByteArray text = ReadAll(GetConfigPath() + QStringLiteral("/CustomComHistory.xml"));
        doc.load_buffer(text.constData(), size_t(text.size()));
        QStringList ids;
        for (pugi::xml_node node : doc.child("Assets").children("Asset")) {
            EXPECT_STREQ(node.first_attribute().name(), "libName");
            EXPECT_STREQ(node.first_attribute().next_attribute().name(), "ID");
            EXPECT_STREQ(node.attribute("libName").value(), "H");
            ids.append(QString::fromUtf8(node.attribute("ID").value()));
        }
        return ids;
    };
    QStringList ids = historyIds();
    // The order is now 5, then 20 down to 6, then 4 down to 1: 1 + 15 + 4 = 20 entries. Number 0
    // was pushed out by number 20.
    ASSERT_EQ(ids.size(), 20);
    EXPECT_EQ(ids.first(), assets.at(5)->ID);
    EXPECT_EQ(ids.at(1), assets.at(20)->ID);
    EXPECT_FALSE(ids.contains(assets.at(0)->ID));
    EXPECT_EQ(ids.count(assets.at(5)->ID), 1);

    // Removing an asset keeps the other entries, and its entry does not come back.
    const QString removed = assets.at(20)->ID;
    // The ID was copied beforehand, because the asset is not to be touched once it has been
    // removed.
    ASSERT_TRUE(lib->Remove(assets.at(20)));
    ids = historyIds();
    // Exactly one fewer: number 0, dropped earlier, does not move up into the free place.
    EXPECT_EQ(ids.size(), 19);
    EXPECT_FALSE(ids.contains(removed));
    // Read back by a new group: only assets whose files exist.
    QFile::remove(assets.at(6)->GetAssetFileName());
    TVantComAssetLibGroup again;
    again.SetPlatforms(KEveryPlatform);
    again.ReloadGroup();
    // 19 entries were saved and the file of number 6 has just been deleted, which leaves 18.
    EXPECT_EQ(again.HistoryLib()->Count(), 18);
    // The order survives saving and reading back, with number 5 still in front.
    EXPECT_EQ(again.HistoryLib()->Asset(0)->ID, assets.at(5)->ID);
    // Using a vanished asset says so.
    EXPECT_THROW(assets.at(6)->TakeAssetData(), TVantException);
}

TEST_F(ComAssetLibraryTest, PicturesImportOneByOneUnderTheOverlay)
{
    TVantImageAssetLibGroup images;
    images.SetPlatforms(KEveryPlatform);
    // Stands in for the file dialog. The paths need not exist, since handling each picture is left
    // to the callback.
    images.ChooseFiles = [] { return QStringList{QStringLiteral("/p/one.png"), QStringLiteral("/p/two.jpg")}; };
    // There is no library yet, so the import asks for a name and creates one under it.
    Typed = QStringLiteral("Imported");
    QStringList passed, details;
    images.ImportPictures(
        [&](const QString& AFile) {
            passed.append(AFile);
            // The overlay exists while pictures are passed on and is gone once ImportPictures
            // returns, so its text has to be collected in here.
            if (images.ImportOverlay())
                details.append(images.ImportOverlay()->PromptDetail()->text());
        },
        false);
    ASSERT_NE(images.CurrentLib(), nullptr);
    EXPECT_EQ(images.CurrentLib()->Title(), QStringLiteral("Imported"));
    EXPECT_EQ(passed, (QStringList{"/p/one.png", "/p/two.jpg"}));
    // The text counts from 1: index 1 is the second file, shown as picture 2.
    EXPECT_EQ(details.value(1), QStringLiteral("当前正在导入第2张图片"));
    EXPECT_EQ(images.ImportOverlay(), nullptr);

    passed.clear();
    Alerts.clear();
    images.ImportPictures(
        [&](const QString& AFile) {
            // The first file is recorded and the second one throws, so the run breaks off between
            // the two.
            if (!passed.isEmpty())
                throw TVantException(QStringLiteral("broken"));
            passed.append(AFile);
        },
        false);
    EXPECT_EQ(passed, QStringList{"/p/one.png"});
    // The exception does not leave ImportPictures but becomes one message. No prompt is recorded
    // either, because a current library already exists.
    EXPECT_EQ(Alerts, QStringList{QStringLiteral("批量导入图片出现异常！")});

    // Cancelled choice: nothing is called.
    images.ChooseFiles = [] { return QStringList(); };
    passed.clear();
    // An empty list of files is how a cancelled dialog shows itself, and the callback must then
    // stay untouched.
    images.ImportPictures([&](const QString& AFile) { passed.append(AFile); }, false);
    EXPECT_TRUE(passed.isEmpty());
}

} // namespace
