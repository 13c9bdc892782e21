// Component fragments: the selection exported as a ".cx" archive with its pictures and a
// thumbnail, and a fragment imported at the point where the page menu opened.
#include <QProcess>
#include <QRegularExpression>

#include "MainWindowFixture.h"
#include "support/CraftedArchive.h"
#include "app/fragments/FragmentManager.h"
#include "components/kinds/pictures/VantImage.h"
#include "editor/undo/UndoManager.h"
#include "foundation/platform/AppUtils.h"
#include "project/ProjectIndex.h"

namespace vantplex::test {
namespace {

    // Folder names inside the archive: entries under the first are the components' pictures, the
    // one under the second is the thumbnail. A backslash separates folder and file name.
    const QString KImageFolder = QStringLiteral("0EDCD3EB-42DB-412B-9411-E5DD751EB4BA");
    const QString KThumbFolder = QStringLiteral("9A5BF20F-8912-4F74-9E2A-3A99ECE6F33E");
    // Accepts upper-case hex digits in groups of 8-4-4-4-12 with a jpg or png suffix. In this
    // syntax $ also matches before a final line break, which does not matter for names that
    // UnzipList has already split at line breaks.
    const QRegularExpression
        KGuidName(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.(jpg|png)$"));

    // Export and import run through the window's own actions, with callbacks in place of the file
    // dialogs. The written archive is then read back with the unzip program and an XML parser, so
    // the checks do not rest on the import code.
    class MainWindowComFragmentTest : public MainWindowTest {
    protected:
        // A picture file in the temp folder, where the pages' pictures live.
        static QString TempPicture(const QString& AName, const char* AFormat, const QColor& AColor)
        {
            // The temp folder may not exist yet; mkpath also succeeds when it does.
            QDir().mkpath(GetTempPath());
            QImage picture(24, 16, QImage::Format_RGB32);
            picture.fill(AColor);
            const QString path = QDir(GetTempPath()).filePath(AName);
            EXPECT_TRUE(picture.save(path, AFormat));
            return path;
        }
        // Images at the given URLs and a button; all of them selected.
        void PlaceImages(const QStringList& AURLs, bool AWithButton)
        {
            // The components are made from a sheet in the program's own format. The IDs run I0, I1
            // and so on, and x is 40, 80 and so on; at a width of 24 the images do not overlap.
            QString xml = QStringLiteral("<controls>");
            int z = 0;
            for (qsizetype i = 0; i < AURLs.size(); ++i) {
                xml += QStringLiteral(R"(<control controlID="I%1" controlTypeID="Image" isShow="True" x="%2" y="40" )"
                                      R"(w="24" h="16" zOrder="%1"/>)")
                           .arg(z)
                           .arg(40 + 40 * z);
                ++z;
            }
            // z now equals the number of images, so the button gets the next free z order, or 0
            // when there are no images.
            if (AWithButton)
                xml += QStringLiteral(R"(<control controlID="B" controlTypeID="Button" isShow="True" caption="OK" )"
                                      R"(x="40" y="100" w="80" h="30" zOrder="%1"/>)")
                           .arg(z);
            xml += QStringLiteral("</controls>");
            TVantGroup* root = Form->PageWorker()->RootGroup();
            root->CreateComItemsByXMLStr(xml, nullptr, QPointF(0, 0), zmForceEqual, false);
            // The sheet carries no URL, so each image is found again by the ID it was given above
            // and its picture is set here.
            for (int i = 0; i < AURLs.size(); ++i)
                qobject_cast<TVantImage*>(root->GetComByID(QStringLiteral("I%1").arg(i), false))->SetURL(AURLs[i]);
            // Export works on the selection, so everything just placed is selected.
            root->SelAll();
        }
        // Exports the selection to AFile (empty: the dialog is cancelled).
        QString Export(const QString& AFile)
        {
            // Stays empty if the save dialog is never asked for, which lets a caller see from the
            // result that it was.
            QString proposed;
            // The callback refers to locals of this call, so it serves only the trigger below;
            // each Export installs its own.
            Form->OnAskFragmentSaveFileName = [&](const QString& AFilter, const QString& AName) {
                EXPECT_EQ(AFilter, QStringLiteral("组件碎片|*.cx"));
                proposed = AName;
                return AFile;
            };
            // The action's enabled state is brought up to date for the selection before it is
            // checked and triggered.
            Form->ActionListUpdate();
            EXPECT_TRUE(Form->Action(QStringLiteral("Act_ExportControlFragment"))->isEnabled());
            Form->Action(QStringLiteral("Act_ExportControlFragment"))->trigger();
            return proposed;
        }
        // The archive's entry names as unzip lists them.
        static QStringList UnzipList(const QString& AFile)
        {
            QProcess unzip;
            // The option -Z1 prints bare entry names, one per line, which is why splitting at line
            // breaks is enough. The unzip program has to be installed where the tests run.
            unzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), AFile});
            EXPECT_TRUE(unzip.waitForFinished(20000));
            QStringList names = QString::fromUtf8(unzip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
            // Sorting makes the indexes used by the tests independent of the order in the archive:
            // "0E…" pictures come first, then the "9A…" thumbnail, then "index.xml".
            names.sort();
            return names;
        }
        static QStringList IndexUrls(const QString& AFile)
        {
            const QByteArray index = ArchiveEntry(AFile, QStringLiteral("index.xml"));
            pugi::xml_document doc;
            EXPECT_TRUE(doc.load_buffer(index.constData(), size_t(index.size())));
            QStringList urls;
            // The URLs are in document order, and an empty element gives an empty string instead
            // of being dropped. The case of a picture outside the program's folders relies on
            // that.
            for (const pugi::xpath_node& url : doc.select_nodes("//URL"))
                urls.append(QString::fromUtf8(url.node().text().get()));
            return urls;
        }
        // Imports the fragment with the page menu opened over that point of the page.
        void ImportAt(const QString& AFile, const QPointF& AContentPoint)
        {
            TVantPageWorker* worker = Form->PageWorker();
            // The point goes from page content to scene, from scene to viewport, and on the next
            // line from viewport to screen, since the menu position is kept in screen coordinates.
            const QPoint local = Form->ScrollArea()->mapFromScene(worker->Content()->LocalToAbsolute(AContentPoint));
            // Set directly in place of opening the menu, because the import reads the menu's point
            // from here.
            Form->FComPopupMenuMousePos = QPointF(Form->ScrollArea()->viewport()->mapToGlobal(local));
            Form->OnAskFragmentOpenFileName = [&](const QString& AFilter) {
                EXPECT_EQ(AFilter, QStringLiteral("组件碎片|*.cx"));
                return AFile;
            };
            Form->ActionListUpdate();
            ASSERT_TRUE(Form->Action(QStringLiteral("Act_ImportControlFragment"))->isEnabled());
            Form->Action(QStringLiteral("Act_ImportControlFragment"))->trigger();
        }
    };

    TEST_F(MainWindowComFragmentTest, AnImageExportsWithItsJpegAndAThumbnailAndImportsAtThePointAsOneUndoStep)
    {
        Start(MakeProject(QStringLiteral("p")));
        const QString jpeg = TempPicture(QStringLiteral("fragment-photo.jpg"), "JPG", QColor(0xD0, 0x60, 0x30));
        PlaceImages({jpeg}, false);
        // The test does not create the "out" folder itself, so the export has to cope with a
        // folder that is not there.
        const QString file = Dir.filePath(QStringLiteral("out/one.cx"));
        EXPECT_FALSE(Export(file).isEmpty());

        const QStringList names = UnzipList(file);
        // One picture, one thumbnail and the index make three entries; the checks below use their
        // sorted positions.
        ASSERT_EQ(names.size(), 3) << names.join('|').toStdString();
        // The index holds only the bare file name, and the entry is that name under the picture
        // folder. This pair is how an import finds the bytes.
        EXPECT_EQ(names[0], KImageFolder + QLatin1Char('\\') + IndexUrls(file).value(0));
        EXPECT_TRUE(KGuidName.match(names[0].section('\\', 1)).hasMatch()) << names[0].toStdString();
        EXPECT_TRUE(names[0].endsWith(QStringLiteral(".jpg")));
        EXPECT_TRUE(names[1].startsWith(KThumbFolder + QLatin1Char('\\')));
        EXPECT_TRUE(KGuidName.match(names[1].section('\\', 1)).hasMatch()) << names[1].toStdString();
        EXPECT_EQ(names[2], QStringLiteral("index.xml"));
        // The bytes are identical, so the JPEG is copied as it is and not encoded again.
        EXPECT_EQ(ArchiveEntry(file, names[0]), ReadFileBytes(jpeg));
        EXPECT_FALSE(QImage::fromData(ArchiveEntry(file, names[1]), "PNG").isNull());

        // Imported at the menu's point: the picture comes into the temp folder.
        TVantGroup* root = Form->PageWorker()->RootGroup();
        root->SelAll();
        // The page is emptied so that whatever stands on it after the import came from the
        // fragment.
        root->DeleteSelComs(false);
        ImportAt(file, QPointF(300, 200));
        const QList<TVantComponent*> coms = PageComponents();
        ASSERT_EQ(coms.size(), 1);
        auto* image = qobject_cast<TVantImage*>(coms.first());
        ASSERT_TRUE(image);
        EXPECT_EQ(image->Position(), QPointF(300, 200));
        // After the import the URL is a full path in the temp folder, while the file keeps the
        // name it had in the archive.
        const QString url = image->GetComponentPropValue(QStringLiteral("URL")).toString();
        EXPECT_TRUE(IsFileInTempFolder(url)) << url.toStdString();
        EXPECT_EQ(QFileInfo(url).fileName(), IndexUrls(file).value(0));
        EXPECT_EQ(ReadFileBytes(url), ReadFileBytes(jpeg));
        EXPECT_TRUE(image->HasPicture());
        ASSERT_TRUE(Form->UndoHost()->CanUndo());
        // One undo leads back to the state just before the import, which was an empty page.
        Type(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(PageComponents().isEmpty());
    }

    TEST_F(MainWindowComFragmentTest, WhatTheArchiveHoldsFollowsTheSelectionsPictures)
    {
        Start(MakeProject(QStringLiteral("p")));
        const QString png = TempPicture(QStringLiteral("fragment-shared.png"), "PNG", Qt::darkCyan);
        // A picture outside the program's folders is no part of a fragment.
        QImage outsidePicture(8, 8, QImage::Format_RGB32);
        outsidePicture.fill(Qt::red);
        // The fixture's own directory serves as the place outside the program's folders.
        const QString outside = Dir.filePath(QStringLiteral("private.png"));
        ASSERT_TRUE(outsidePicture.save(outside, "PNG"));

        struct TCase {
            const char* Name;
            QStringList URLs;
            bool WithButton;
            int Pictures;
            QStringList ExpectedUrls; // "*" for a new GUID name
        };
        // "*" asks for a URL whose picture is in the archive, and "" for an element that is kept
        // with its URL emptied. Two images of one file give two entries, not a shared one.
        const QList<TCase> cases = {
            {"no pictures", {}, true, 0, {}},
            {"two images of one file", {png, png}, false, 2, {"*", "*"}},
            {"a file outside", {outside}, false, 0, {""}},
        };
        int n = 0;
        for (const TCase& c : cases) {
            TVantGroup* root = Form->PageWorker()->RootGroup();
            // All cases share one page, so what the previous case left is removed before the next
            // is placed.
            root->SelAll();
            root->DeleteSelComs(false);
            PlaceImages(c.URLs, c.WithButton);
            const QString file = Dir.filePath(QStringLiteral("case%1.cx").arg(n++));
            const QString proposed = Export(file);
            // One component selected proposes its name.
            if (c.URLs.size() + (c.WithButton ? 1 : 0) == 1) {
                // Applies to the lone button (0 + 1) and the lone outside image (1 + 0); the case
                // with two images is skipped.
                EXPECT_EQ(proposed, root->SelItems().value(0)->DisplayName()) << c.Name;
            }
            const QStringList names = UnzipList(file);
            int pictures = 0;
            for (const QString& name : names)
                pictures += name.startsWith(KImageFolder + QLatin1Char('\\'));
            EXPECT_EQ(pictures, c.Pictures) << c.Name;
            // The index and the thumbnail are present in every case, so the totals are 2, 4 and 2
            // entries.
            EXPECT_EQ(names.size(), c.Pictures + 2) << c.Name << names.join('|').toStdString();
            const QStringList urls = IndexUrls(file);
            ASSERT_EQ(urls.size(), c.ExpectedUrls.size()) << c.Name;
            for (int i = 0; i < urls.size(); ++i) {
                if (c.ExpectedUrls[i] == QLatin1String("*")) {
                    EXPECT_TRUE(names.contains(KImageFolder + QLatin1Char('\\') + urls[i])) << c.Name;
                } else {
                    EXPECT_EQ(urls[i], c.ExpectedUrls[i]) << c.Name;
                }
            }
            // Both images show the same file, yet each must have a name of its own in the archive.
            if (urls.size() == 2) {
                EXPECT_NE(urls[0], urls[1]) << c.Name;
            }
        }

        // Cancel writes nothing.
        const QString cancelled = Dir.filePath(QStringLiteral("cancelled.cx"));
        Export(QString());
        EXPECT_FALSE(QFileInfo::exists(cancelled));
        // The three files are case0.cx to case2.cx from the loop, so the cancelled export has
        // added no fragment under any name.
        EXPECT_EQ(QDir(Dir.path()).entryList({QStringLiteral("*.cx")}).size(), 3);
    }

    TEST_F(MainWindowComFragmentTest, BrokenAndHostileFragmentsAddNothingAndWriteOnlyIntoTheTempFolder)
    {
        Start(MakeProject(QStringLiteral("p")));
        QDir().mkpath(GetTempPath());
        // canonicalFilePath resolves symbolic links and returns an empty string for a missing
        // path, so the folder is created first.
        const QString temp = QFileInfo(GetTempPath()).canonicalFilePath();

        // No "index.xml": the message, nothing added.
        ImportAt(FixturePath(QStringLiteral("fragments/no-index.cx")), QPointF(100, 100));
        EXPECT_EQ(AlertsWithText(QStringLiteral("导入碎片出现异常。")).size(), 1);
        EXPECT_TRUE(PageComponents().isEmpty());

        // A missing file says so.
        ImportAt(Dir.filePath(QStringLiteral("gone.cx")), QPointF(100, 100));
        EXPECT_EQ(AlertsWithText(QStringLiteral("文件不存在")).size(), 1);

        // "../../x" names an entry, never a path: the picture gets a new name in temp.
        const QString escaped = QDir::cleanPath(temp + QStringLiteral("/../../x"));
        // A file left by an earlier run would make the check below fail, so it is removed first.
        // For a temp folder /a/b/c the path works out as /a/x.
        QFile::remove(escaped);
        ImportAt(FixturePath(QStringLiteral("fragments/hostile-url.cx")), QPointF(100, 100));
        EXPECT_FALSE(QFileInfo::exists(escaped));
        // The two failed imports added nothing, so the only component here is the one from this
        // fragment.
        const QList<TVantComponent*> coms = PageComponents();
        ASSERT_EQ(coms.size(), 1);
        const QString url = coms.first()->GetComponentPropValue(QStringLiteral("URL")).toString();
        // The picture must lie directly in the temp folder, not in a folder below or above it.
        EXPECT_EQ(QFileInfo(url).absolutePath(), temp);
        EXPECT_NE(QFileInfo(url).fileName(), QStringLiteral("x"));
        EXPECT_TRUE(qobject_cast<TVantImage*>(coms.first())->HasPicture());

        // The program's own fragment (a JPEG and a PNG) comes in twice under the same names.
        TVantGroup* root = Form->PageWorker()->RootGroup();
        root->SelAll();
        root->DeleteSelComs(false);
        const QString written = FixturePath(QStringLiteral("fragments/written.cx"));
        ImportAt(written, QPointF(50, 60));
        // The image URLs after the first import are the reference against which the second import
        // is compared.
        QStringList first;
        for (TVantComponent* com : PageComponents())
            if (com->TypeID() == QLatin1String("Image"))
                first.append(com->GetComponentPropValue(QStringLiteral("URL")).toString());
        ASSERT_EQ(first.size(), 2);
        ImportAt(written, QPointF(50, 260));
        QStringList all;
        for (TVantComponent* com : PageComponents())
            if (com->TypeID() == QLatin1String("Image"))
                all.append(com->GetComponentPropValue(QStringLiteral("URL")).toString());
        ASSERT_EQ(all.size(), 4);
        // Four images but only two different paths: the second import of the same pictures uses
        // the files already there instead of writing copies.
        EXPECT_EQ(QSet<QString>(all.begin(), all.end()), QSet<QString>(first.begin(), first.end()));
        QStringList suffixes;
        for (const QString& url : first)
            suffixes.append(QFileInfo(url).suffix());
        suffixes.sort();
        EXPECT_EQ(suffixes, (QStringList{QStringLiteral("jpg"), QStringLiteral("png")}));
    }

    // The temp folder's file names.
    QSet<QString> TempFiles()
    {
        // Only files are listed, so folders inside the temp folder do not affect the counts.
        const QStringList names = QDir(GetTempPath()).entryList(QDir::Files);
        return QSet<QString>(names.begin(), names.end());
    }

    // Reads a crafted fragment directly, without a window, and compares the temp folder before and
    // after. The archive holds three pictures: one named by many elements, one whose name is
    // already taken, and one whose name ends in a line break.
    TEST(ComFragmentReadTest, EachPictureIsWrittenOnceAndNoOtherTempFileIsReplaced)
    {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(GetTempPath());
        const QString temp = QFileInfo(GetTempPath()).canonicalFilePath();
        // A picture a page shows, under a GUID name the fragment also uses for other bytes.
        const QString shown = QStringLiteral("5C0F4E52-9D1B-4E3A-A1C4-2B7A90F1D6E3.png");
        const QByteArray shownBytes("the picture a page shows");
        {
            // The inner block closes the file, so its bytes are on disk before the fragment is
            // read.
            QFile file(temp + QLatin1Char('/') + shown);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(shownBytes);
        }
        const QString repeated = QStringLiteral("photo.png");
        // The part before the line break is a well-formed GUID name, so only a check of the whole
        // string tells the two apart.
        const QString trailing = QStringLiteral("7E2B1C44-0A9F-4B6D-8E31-C5D2F0A4B817.png\n");
        QString index = QStringLiteral("<ComponentLib><controls>");
        // The order fixes the indexes used below: 0 to 49 are the repeated picture, 50 is the
        // shown name and 51 the name with the line break.
        for (int i = 0; i < 50; ++i)
            index += QStringLiteral("<control><URL>%1</URL></control>").arg(repeated);
        index += QStringLiteral("<control><URL>%1</URL></control>").arg(shown);
        index += QStringLiteral("<control><URL>%1</URL></control>").arg(trailing);
        index += QStringLiteral("</controls></ComponentLib>");
        // The prefix comes from the program, so the crafted entries lie where the reader looks for
        // pictures.
        const QString image = TVantProjectIndex::GetImagePath() + QLatin1Char('\\');
        const QByteArray archive = CraftArchive({
            {QStringLiteral("index.xml"), index.toUtf8()},
            {image + repeated, QByteArray("repeated picture")},
            {image + shown, QByteArray("other bytes under the shown name")},
            {image + trailing, QByteArray("a name with a line break")},
        });
        const QString fragment = dir.filePath(QStringLiteral("crafted.cx"));
        {
            QFile file(fragment);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(archive);
        }

        // Taken after the shown picture was written, so that file does not count as added.
        const QSet<QString> before = TempFiles();
        // The returned sheet has its URLs replaced by the paths of the files written, which the
        // checks below open directly.
        const QString sheet = TFragmentManager::ReadComFragment(fragment);
        const QSet<QString> added = TempFiles() - before;

        pugi::xml_document doc;
        const QByteArray utf8 = sheet.toUtf8();
        ASSERT_TRUE(doc.load_buffer(utf8.constData(), size_t(utf8.size())));
        QStringList urls;
        for (const pugi::xpath_node& url : doc.select_nodes("//URL"))
            urls.append(QString::fromUtf8(url.node().text().get()));
        // 50 + 1 + 1 elements: none is dropped, even where several name the same picture.
        ASSERT_EQ(urls.size(), 52);
        // Fifty elements naming one picture: one file, named by all of them.
        EXPECT_EQ(QSet<QString>(urls.begin(), urls.begin() + 50).size(), 1);
        EXPECT_EQ(ReadFileBytes(urls[0]), QByteArray("repeated picture"));
        // The shown picture keeps its bytes; the fragment's picture comes in under a new name.
        EXPECT_EQ(ReadFileBytes(temp + QLatin1Char('/') + shown), shownBytes);
        // The name was taken by a file with other bytes, so the fragment's picture has to give
        // way, not the file.
        EXPECT_NE(QFileInfo(urls[50]).fileName(), shown);
        EXPECT_EQ(ReadFileBytes(urls[50]), QByteArray("other bytes under the shown name"));
        // A GUID name followed by a line break is no GUID name.
        EXPECT_FALSE(urls[51].contains(QLatin1Char('\n')));
        EXPECT_EQ(QFileInfo(urls[51]).absolutePath(), temp);
        EXPECT_EQ(ReadFileBytes(urls[51]), QByteArray("a name with a line break"));
        // 52 elements lead to three new files: one for the fifty repeats, one for the taken name
        // and one for the name with the line break.
        EXPECT_EQ(added.size(), 3);
    }

    // The name the save dialog proposes is one the file system takes with its extension; a
    // name that cuts down to nothing proposes the kind of fragment.
    TEST(FragmentNames, TheProposedNameFitsWithItsExtension)
    {
        struct TCase {
            const char* Name;
            QString Default;
            QString Proposed;
        };
        // The character 0x9875 takes 3 bytes in UTF-8, so 120 of them are 360 bytes. 84 make 252,
        // and ".mx" brings that to exactly 255; one more would give 258. The 300 blanks leave no
        // usable name, so the general one is proposed.
        const QList<TCase> cases = {
            {"short", QStringLiteral("首页"), QStringLiteral("首页")},
            {"120 Chinese characters", QString(120, QChar(0x9875)), QString(84, QChar(0x9875))},
            {"blanks only, past the limit", QString(300, QLatin1Char(' ')), QStringLiteral("项目碎片")},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Name);
            TFragmentManager fragments;
            fragments.FDefaultName = c.Default;
            QString proposed;
            // Records the proposal and returns an empty path, which means cancel. The callback
            // passed to the export must then not run, and it reports a failure if it does.
            fragments.OnAskSaveFileName = [&](const QString&, const QString& AName) {
                proposed = AName;
                return QString();
            };
            fragments.ExportFragmentForProject(FtPage, [](const QString&) { ADD_FAILURE() << "nothing was chosen"; });
            EXPECT_EQ(proposed, c.Proposed);
            // Measured in UTF-8 bytes and not characters, because 255 bytes is the usual limit for
            // one file name on Linux file systems.
            EXPECT_LE((proposed + QStringLiteral(".mx")).toUtf8().size(), 255);
        }
    }

} // namespace
} // namespace vantplex::test
