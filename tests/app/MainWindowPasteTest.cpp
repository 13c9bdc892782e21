// Components that reach the page from outside it: Ctrl+V with picture files, a bitmap,
// text or a sheet on the clipboard, and items dragged from the lists onto the page.
#include <QBuffer>
#include <QClipboard>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <sstream>

#include "MainWindowFixture.h"
#include "assets/VantComAssets.h"
#include "assets/VantIconAsset.h"
#include "components/VantTextComponent.h"
#include "components/kinds/pictures/VantIcon.h"
#include "components/kinds/pictures/VantImage.h"
#include "controls/PromptWindows.h"
#include "controls/dragdrop/UXListBox.h"
#include "controls/listitems/ListItemStyles.h"
#include "editor/library/VantAssetEntry.h"
#include "editor/undo/UndoManager.h"
#include "project/VantPageDocument.h"
#include "foundation/platform/AppUtils.h"
#include "project/manager/ProjectDisplay.h"

namespace vantplex::test {
namespace {

    // Fills the clipboard, pastes with the key at a chosen point of the page, and reads back the
    // components and the messages shown. The tests work through the window itself, so the pointer,
    // the focus and the undo list take part as they do for a user.
    class MainWindowPasteTest : public MainWindowTest {
    protected:
        // The files, then the text, as the clipboard's content.
        static void SetClipboard(const QStringList& AFiles, const QString& AText = QString())
        {
            auto* data = new QMimeData;
            QList<QUrl> urls;
            for (const QString& file : AFiles)
                urls.append(QUrl::fromLocalFile(file));
            // Addresses are offered only when there are files, so a clipboard with text alone does
            // not claim to hold any.
            if (!urls.isEmpty())
                data->setUrls(urls);
            // A null string, the default, means no text at all; an empty string that is not null
            // would still be offered as text.
            if (!AText.isNull())
                data->setText(AText);
            // The clipboard takes ownership of the data, so it is not deleted here.
            QApplication::clipboard()->setMimeData(data);
        }
        QString Picture(const QString& AName, const QSize& ASize, const char* AFormat = "PNG")
        {
            QImage picture(ASize, QImage::Format_RGB32);
            picture.fill(QColor(0x3C, 0x8D, 0xBC));
            // The format comes from AFormat and not from the ending of AName. If saving fails the
            // test is marked as failed, but the path is still returned.
            const QString path = Dir.filePath(AName);
            EXPECT_TRUE(picture.save(path, AFormat));
            return path;
        }
        // The components keep the order they have on the page, which lets a test match them with
        // the files by index.
        QList<TVantComponent*> OfKind(const QString& AKind) const
        {
            QList<TVantComponent*> list;
            for (TVantComponent* com : PageComponents())
                if (com->TypeID() == AKind)
                    list.append(com);
            return list;
        }
        // Ctrl+V with the pointer over that point of the page.
        void PasteAt(const QPointF& AContentPoint)
        {
            // The page gets the focus so that Ctrl+V reaches it and not an edit box, and the
            // pointer is placed before the key because the paste lands where the pointer is.
            Form->ScrollArea()->setFocus();
            PointAt(AContentPoint);
            Type(Qt::Key_V, Qt::ControlModifier);
        }
        static QStringList ToastTexts()
        {
            QStringList texts;
            // Goes through all widgets of the program, so a message is found whatever its parent
            // is. Older messages still alive are listed too, which is why callers look for one
            // text among them.
            for (QWidget* widget : QApplication::allWidgets())
                if (auto* toast = qobject_cast<TToast*>(widget))
                    texts.append(toast->Label()->text());
            return texts;
        }
    };

    TEST_F(MainWindowPasteTest, SevenPictureFilesPasteFiveImagesTwelveApartAsOneUndoStep)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        QStringList files;
        // Each picture is one wider than the one before, from 40 to 46, so the size of a pasted
        // image tells which file it came from.
        for (int i = 0; i < 7; ++i)
            files.append(Picture(QStringLiteral("picture%1.png").arg(i), QSize(40 + i, 30)));
        SetClipboard(files);
        PasteAt(QPointF(100, 120));

        const QList<TVantComponent*> images = OfKind(QStringLiteral("Image"));
        ASSERT_EQ(images.size(), 5);
        for (int i = 0; i < 5; ++i) {
            auto* image = qobject_cast<TVantImage*>(images[i]);
            ASSERT_TRUE(image);
            // The offset grows by 12 both ways: the first image is at (100, 120) and the fifth at
            // (148, 168). The widths 40 to 44 show that the first five files were taken, in their
            // order.
            EXPECT_EQ(image->Position(), QPointF(100 + 12 * i, 120 + 12 * i)) << i;
            // The picture in its own size, read from a copy in the temp folder.
            EXPECT_EQ(image->Size(), QSizeF(40 + i, 30)) << i;
            EXPECT_TRUE(IsFileInTempFolder(image->GetComponentPropValue(QStringLiteral("URL")).toString())) << i;
        }
        // The five images are selected together after the paste, ready to be moved as one.
        EXPECT_EQ(form->PageWorker()->ActiveGroup()->SelItems(), images);
        EXPECT_TRUE(ToastTexts().contains(QStringLiteral("一次最多粘贴5张图片。")))
            << ToastTexts().join('|').toStdString();

        // One Ctrl+Z has to remove all five; an undo step for each image would leave four.
        Type(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(PageComponents().isEmpty());
    }

    TEST_F(MainWindowPasteTest, WithoutPictureFilesTheBitmapOrTheTextIsPasted)
    {
        Start(MakeProject(QStringLiteral("p")));
        const QString notes = Dir.filePath(QStringLiteral("notes.txt"));
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The escape ends at "P", which is no hexadecimal digit, so the file begins with the byte
        // 0x89 and the letters PNG, like the signature of a real PNG file.
        file.write("\x89PNG is what this text file starts with, not a picture");
        file.close();
        // A file that only starts like a PNG is taken by its first bytes but gives no
        // picture; a plain text file is no picture at all.
        const QString plain = Dir.filePath(QStringLiteral("plain.txt"));
        QFile plainFile(plain);
        ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));
        plainFile.write("just words");
        plainFile.close();

        // TextLength picks the check: from 0 up the text's length is compared, and -1 marks a
        // picture, for which Size is compared instead.
        struct TCase {
            const char* Name;
            std::function<void()> Fill;
            QString Kind;
            QSizeF Size;
            int TextLength;
        };
        // Longer than a paste takes in: of the 6000 characters 5120 arrive.
        const QString longText(6000, QLatin1Char('x'));
        QImage bitmap(50, 30, QImage::Format_RGB32);
        bitmap.fill(Qt::darkGreen);
        // The lambdas hold the names, the text and the bitmap by reference, so these have to live
        // until the loop is done. Each fills the clipboard just before its own paste.
        const QList<TCase> cases = {
            {"text files, then text",
             [&] {
                 SetClipboard({notes, plain}, QStringLiteral("hello"));
             },
             "TextArea",
             {},
             5},
            {"a bitmap", [&] { QApplication::clipboard()->setImage(bitmap); }, "Image", {50, 30}, -1},
            {"long text", [&] { SetClipboard({}, longText); }, "TextArea", {}, 5120},
        };
        for (const TCase& c : cases) {
            // The page is emptied before each case, since the check below expects exactly one
            // component.
            Form->PageWorker()->RootGroup()->SelAll();
            Form->PageWorker()->RootGroup()->DeleteSelComs(false);
            c.Fill();
            PasteAt(QPointF(200, 150));
            const QList<TVantComponent*> coms = PageComponents();
            ASSERT_EQ(coms.size(), 1) << c.Name;
            EXPECT_EQ(coms.first()->TypeID(), c.Kind) << c.Name;
            EXPECT_EQ(coms.first()->Position(), QPointF(200, 150)) << c.Name;
            EXPECT_EQ(Form->PageWorker()->ActiveGroup()->SelItems(), coms) << c.Name;
            if (c.TextLength >= 0) {
                EXPECT_EQ(qobject_cast<TVantTextComponent*>(coms.first())->Text().size(), c.TextLength) << c.Name;
            } else {
                EXPECT_EQ(coms.first()->Size(), c.Size) << c.Name;
            }
            // Checked before the key is sent, so a paste that left no undo step is reported as
            // that.
            ASSERT_TRUE(Form->UndoHost()->CanUndo()) << c.Name;
            Type(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_TRUE(PageComponents().isEmpty()) << c.Name;
        }
    }

    TEST_F(MainWindowPasteTest, APictureOfferedAsPngOrJpegBytesIsKeptAsThoseBytes)
    {
        Start(MakeProject(QStringLiteral("p")));
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(QColor(0x3C, 0x8D, 0xBC));
        // The painter is a temporary that ends with this statement, so the drawing is finished
        // before the picture is saved.
        QPainter(&picture).fillRect(20, 20, 100, 60, Qt::yellow);
        for (const char* format : {"PNG", "JPEG"}) {
            SCOPED_TRACE(format);
            Form->PageWorker()->RootGroup()->SelAll();
            Form->PageWorker()->RootGroup()->DeleteSelComs(false);
            // Written as another program writes them: not as the program would write the
            // picture itself (its PNGs at the default level of deflate).
            QByteArray bytes;
            QBuffer buffer(&bytes);
            ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
            ASSERT_TRUE(picture.save(&buffer, format, 80));
            // As another program offers it: its bytes, which Qt also gives as a bitmap.
            auto* data = new QMimeData;
            // The lower-case name gives the usual types, "image/png" and "image/jpeg".
            data->setData(QStringLiteral("image/") + QString::fromLatin1(format).toLower(), bytes);
            // The clipboard now offers both the bytes and a decoded bitmap. Equal bytes in the
            // kept file show that the bytes were taken; a JPEG in particular would not come
            // through another encoding unchanged.
            data->setImageData(picture);
            QApplication::clipboard()->setMimeData(data);
            PasteAt(QPointF(200, 150));
            const QList<TVantComponent*> images = OfKind(QStringLiteral("Image"));
            ASSERT_EQ(images.size(), 1);
            EXPECT_EQ(images.first()->Size(), QSizeF(300, 200));
            const QString url = images.first()->GetComponentPropValue(QStringLiteral("URL")).toString();
            EXPECT_TRUE(IsFileInTempFolder(url));
            QFile kept(url);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            // Compared inside EXPECT_TRUE, so a failure does not print the whole picture.
            EXPECT_TRUE(kept.readAll() == bytes);
        }
    }

    TEST_F(MainWindowPasteTest, APastedPictureThatWouldStickOutPastThePageIsMovedIn)
    {
        // A phone page of 360 x 640.
        Start(MakeProject(QStringLiteral("p"), MtMobile));
        QImage bitmap(200, 300, QImage::Format_RGB32);
        bitmap.fill(Qt::darkGreen);
        const QString file = Picture(QStringLiteral("tall.png"), QSize(200, 300));
        struct TCase {
            const char* Name;
            std::function<void()> Fill;
            QPointF At;
            QPointF Expected;
        };
        // The picture is 200 x 300 on a page of 360 x 640, so its corner can be at most at (160,
        // 340). From (300, 500) both values are drawn in; from (100, 600) only y is; at (150, 300)
        // it ends at (350, 600) and stays.
        const QList<TCase> cases{
            {"a file past the right and bottom edges", [&] { SetClipboard({file}); }, {300, 500}, {160, 340}},
            {"a bitmap past the bottom edge",
             [&] { QApplication::clipboard()->setImage(bitmap); },
             {100, 600},
             {100, 340}},
            {"a bitmap that fits stays at the pointer",
             [&] { QApplication::clipboard()->setImage(bitmap); },
             {150, 300},
             {150, 300}},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Name);
            Form->PageWorker()->RootGroup()->SelAll();
            Form->PageWorker()->RootGroup()->DeleteSelComs(false);
            c.Fill();
            PasteAt(c.At);
            const QList<TVantComponent*> images = OfKind(QStringLiteral("Image"));
            ASSERT_EQ(images.size(), 1);
            EXPECT_EQ(images.first()->Size(), QSizeF(200, 300));
            EXPECT_EQ(images.first()->Position(), c.Expected);
        }
    }

    TEST_F(MainWindowPasteTest, ACopiedSheetScrolledOutOfViewPastesNearTheVisibleTop)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TVantPageWorker* worker = form->PageWorker();
        // The button is made from XML so that its ID, place and size are known: "B" at (300, 10),
        // 80 x 30, which means its lower edge is at 40.
        worker->RootGroup()->CreateComItemsByXMLStr(
            QStringLiteral(R"(<controls><control controlID="B" controlTypeID="Button" isShow="True" caption="OK" )"
                           R"(x="300" y="10" w="80" h="30" zOrder="0"/></controls>)"),
            nullptr, QPointF(0, 0), zmForceEqual, false);
        TVantComponent* button = worker->RootGroup()->GetComByID(QStringLiteral("B"), false);
        ASSERT_TRUE(button);
        worker->ActiveGroup()->SelOneItem(button);
        form->Action(QStringLiteral("Act_CopyCom"))->trigger();

        // In view: the copy helper places the copy beside the source.
        form->Action(QStringLiteral("Act_PasteCom"))->trigger();
        QList<TVantComponent*> coms = PageComponents();
        ASSERT_EQ(coms.size(), 2);
        // x = 20 is the mark of the other way of placing a copy, tested below, so it must not turn
        // up while the source is in view.
        EXPECT_NE(coms.last()->Position().x(), 20);
        EXPECT_LT(QLineF(coms.last()->Position(), button->Position()).length(), 20);
        // Takes the first copy away, so that the second paste again makes two components and its
        // copy is the last.
        Type(Qt::Key_Z, Qt::ControlModifier);

        // Scrolled down until the source is out of view: at (20, visible top + 20).
        TVantPageWorkScrollArea* area = form->ScrollArea();
        ASSERT_TRUE(area->HasVertScroll());
        area->VertScrollBar().SetValue(area->VertScrollBar().Max());
        // The top left corner of the view is turned into a point of the scene and then of the
        // page, because positions of components are counted in the page's own coordinates.
        const qreal top = worker->RootGroup()->AbsoluteToLocal(area->mapToScene(QPoint(0, 0))).y();
        // The source ends at y = 40, so a view that begins below that shows no part of it.
        ASSERT_GT(top, 40);
        form->Action(QStringLiteral("Act_PasteCom"))->trigger();
        coms = PageComponents();
        ASSERT_EQ(coms.size(), 2);
        EXPECT_EQ(coms.last()->Position(), QPointF(20, std::round(top) + 20));
    }

    TEST_F(MainWindowPasteTest, AKindDroppedFromTheDrawerLandsOnTheGridWhereItWasDropped)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TVantPageWorker* worker = form->PageWorker();
        // A grid of 10 with snapping on; the drop point below is off the grid in both directions.
        worker->SetIsSnapToGrid(true);
        worker->SetSnapGridSize(10);
        TUXListBox* list = form->BasicComsList();
        QListWidgetItem* item = nullptr;
        // The loop ends at the first match through !item. The kind is read from the item's data
        // and not from its caption.
        for (int i = 0; i < list->count() && !item; ++i)
            if (list->item(i)->data(Qt::UserRole).toString() == QLatin1String("Button"))
                item = list->item(i);
        ASSERT_TRUE(item);
        ASSERT_TRUE(list->AllowDrag());

        // The window's own drag: the picture follows the pointer, the page takes the drop.
        TDragObject data;
        data.Sender = list;
        data.Source = item;
        // The point passes from the page to the scene, to the view, to the screen and on to the
        // window, because MouseMove and MouseUp of the window take window coordinates.
        const QPointF scene = worker->RootGroup()->LocalToAbsolute(QPointF(37, 52));
        const QPoint viewport = form->ScrollArea()->mapFromScene(scene);
        const QPointF point = form->mapFromGlobal(form->ScrollArea()->viewport()->mapToGlobal(viewport));
        // The window is driven through its own calls, with no drag of the system. The move comes
        // before the release, as it makes the scroll area the control that takes the drop.
        form->FMBeginDragDrop(data, QImage(20, 20, QImage::Format_ARGB32), 1.0, form->mapToGlobal(point.toPoint()));
        form->MouseMove(point);
        EXPECT_EQ(form->DragControl(), form->ScrollArea());
        EXPECT_EQ(form->DragOperation(), TDragOperation::Copy);
        form->MouseUp(point);

        const QList<TVantComponent*> coms = PageComponents();
        ASSERT_EQ(coms.size(), 1);
        EXPECT_EQ(coms.first()->TypeID(), QStringLiteral("Button"));
        // The point goes down to the grid line before it: 37 becomes 30, where rounding would give
        // 40, and 52 becomes 50.
        EXPECT_EQ(coms.first()->Position(), QPointF(30, 50));
        EXPECT_EQ(worker->ActiveGroup()->SelItems(), coms);
        Type(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(PageComponents().isEmpty());

        // A list the page does not take gives nothing.
        TUXListBox other;
        other.setObjectName(QStringLiteral("Lst_Other"));
        // Same caption and same data as the item taken above, so the list it comes from is what
        // makes the difference. The item belongs to that list and goes with it.
        auto* stranger = new QListWidgetItem(QStringLiteral("Button"), &other);
        stranger->setData(Qt::UserRole, QStringLiteral("Button"));
        data.Sender = &other;
        data.Source = stranger;
        EXPECT_FALSE(form->MainManager()->CanDropOnPage(data));
        // Dropped in spite of the refusal, to see that the drop itself also leaves the page as it
        // was.
        form->MainManager()->PageDragDrop(data, QPointF(viewport));
        EXPECT_TRUE(PageComponents().isEmpty());
    }

    TEST_F(MainWindowPasteTest, AMasterDraggedFromTheMastersListBecomesAnInstanceWhereItIsDropped)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TVantPageWorker* worker = form->PageWorker();
        worker->RootGroup()->CreateComItemsByXMLStr(
            QStringLiteral(R"(<controls><control controlID="B" controlTypeID="Button" isShow="True" caption="OK" )"
                           R"(x="40" y="40" w="80" h="30" zOrder="0"/></controls>)"),
            nullptr, QPointF(0, 0), zmForceEqual, false);
        worker->ActiveGroup()->SelOneItem(worker->RootGroup()->GetComByID(QStringLiteral("B"), false));
        // Act_Master depends on the selection, so the actions are updated after the button is
        // selected; otherwise its state would be that of the empty selection.
        form->ActionListUpdate();
        ASSERT_TRUE(form->Action(QStringLiteral("Act_Master"))->isEnabled());
        // Makes a master of the selected button and leaves one item at the top of the page, to
        // which the drop below adds the second.
        form->Action(QStringLiteral("Act_Master"))->trigger();
        TUXListBox* list = form->MasterList();
        ASSERT_EQ(list->count(), 1);
        const int before = PageComponents().size();

        TDragObject data;
        data.Sender = list;
        data.Source = list->item(0);
        ASSERT_TRUE(form->MainManager()->CanDropOnPage(data));
        const QPoint viewport =
            form->ScrollArea()->mapFromScene(worker->RootGroup()->LocalToAbsolute(QPointF(300, 200)));
        form->MainManager()->PageDragDrop(data, QPointF(viewport));
        // Items() gives the top level of the page, where an instance counts as one;
        // PageComponents() is just required to grow, however many components the instance brings.
        const QList<TVantComponent*> top = worker->RootGroup()->Items();
        ASSERT_EQ(top.size(), 2);
        EXPECT_EQ(top.last()->Position(), QPointF(300, 200));
        EXPECT_GT(PageComponents().size(), before);
        Type(Qt::Key_Z, Qt::ControlModifier);
        // One undo takes back the drop alone: the item left from making the master remains, so the
        // count is 1 and not 0.
        EXPECT_EQ(worker->RootGroup()->Items().size(), 1);
    }

    TEST_F(MainWindowPasteTest, AnIconDroppedBecomesAnIconComponentHoldingIt)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        // The list item refers to this object, so it is declared before the list and is destroyed
        // after it.
        TVantIconAsset asset;
        asset.ID = QStringLiteral("home");
        asset.Title = QStringLiteral("首页");
        asset.LibName = QStringLiteral("base");
        // An item of the icon list holds the asset.
        TUXListBox list;
        // A list made here is accepted too, unlike the "Lst_Other" of the drawer's test: the
        // window's own icon list is not needed for a drop.
        list.setObjectName(QStringLiteral("lst_Icons"));
        auto* item = new QListWidgetItem(asset.Title, &list);
        SetListItemData(item, &asset);
        TDragObject drag;
        drag.Sender = &list;
        drag.Source = item;
        ASSERT_TRUE(form->MainManager()->CanDropOnPage(drag));
        TVantPageWorker* worker = form->PageWorker();
        const QPoint viewport = form->ScrollArea()->mapFromScene(worker->RootGroup()->LocalToAbsolute(QPointF(60, 70)));
        form->MainManager()->PageDragDrop(drag, QPointF(viewport));
        const QList<TVantComponent*> coms = PageComponents();
        ASSERT_EQ(coms.size(), 1);
        auto* icon = qobject_cast<TVantIcon*>(coms.first());
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->Position(), QPointF(60, 70));
        // The ID and the library's name are compared together, for the component has to hold the
        // very icon that the item carried.
        EXPECT_EQ(icon->IconAsset()->ID, QStringLiteral("home"));
        EXPECT_EQ(icon->IconAsset()->LibName, QStringLiteral("base"));
        EXPECT_EQ(form->PageWorker()->ActiveGroup()->SelItems(), coms);
        Type(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(PageComponents().isEmpty());
    }

    TEST_F(MainWindowPasteTest, TemplatesDropByPlatformSizeAndOntoANewPageWhenThePageIsNotEmpty)
    {
        // Libraries left in the user's folder would mix with the one made here, so the folder is
        // removed before the window is made.
        QDir(GetUserLibPath()).removeRecursively();
        // Projects are made before the window: one window at a time registers its observers.
        const QString desk = MakeProject(QStringLiteral("desk"));
        // A phone page with one button becomes a template of the given measure.
        TFrm_Main* form = Start(MakeProject(QStringLiteral("phone"), MtMobile));
        TVantPageWorker* worker = form->PageWorker();
        worker->RootGroup()->CreateComItemsByXMLStr(
            QStringLiteral(R"(<controls><control controlID="T" controlTypeID="Button" isShow="True" caption="T" )"
                           R"(x="20" y="20" w="80" h="30" zOrder="0"/></controls>)"),
            nullptr, QPointF(0, 0), zmForceEqual, false);
        // The page's components go into its document, whose text is the source of both templates.
        worker->SavePageComsData(false);
        const QSizeF content = worker->GetContentSize();
        TVantAssetLib* lib = form->TemplateAssetLibGroup()->CreateNewLib(QStringLiteral("模板"));
        ASSERT_TRUE(lib);
        // The page's own measure, or one 100 wider.
        const auto addTemplate = [&](int AExtraWidth) {
            pugi::xml_document page;
            const QByteArray source = worker->CurrentPage()->GetPageDocument()->WriteToString().toUtf8();
            EXPECT_TRUE(page.load_buffer(source.constData(), size_t(source.size())));
            pugi::xml_attribute measure = page.document_element().attribute("measureW");
            EXPECT_TRUE(measure);
            measure.set_value(measure.as_int() + AExtraWidth);
            std::ostringstream text;
            page.save(text, "", pugi::format_raw);
            TVantAssetEntry entry;
            entry.Source = QString::fromStdString(text.str());
            entry.VantPlatform = MtMobile;
            entry.Width = quint32(content.width());
            entry.Height = quint32(content.height());
            entry.Thumb = QImage(8, 8, QImage::Format_ARGB32);
            lib->Add(entry);
            // The entry is added at the end, so the new template is the last one of the library.
            return dynamic_cast<TVantTemplateAsset*>(lib->Asset(lib->Count() - 1));
        };
        TVantTemplateAsset* fitting = addTemplate(0);
        TVantTemplateAsset* larger = addTemplate(100);
        ASSERT_TRUE(fitting && larger);
        // Counted before the first drop, which has to add exactly one page.
        const int pages = form->ProjectManager()->GetMainModule()->GetAllChildPageCount();
        // A copy outlives the library's listing, which follows the open project's platform.
        const std::unique_ptr<TVantAsset> kept = fitting->Clone();

        // On a page with components: a new page first, and the template goes there.
        TMainManager::TPageDropData data;
        data.Asset = fitting;
        // The page still holds the button T, so the template may not land on it. The one component
        // found afterwards is the template's own, on the new page.
        ASSERT_TRUE(form->MainManager()->DropOnPage(data, QPointF(10, 10)));
        EXPECT_EQ(form->ProjectManager()->GetMainModule()->GetAllChildPageCount(), pages + 1);
        EXPECT_EQ(PageComponents().size(), 1);
        EXPECT_EQ(PageComponents().first()->TypeID(), QStringLiteral("Button"));

        // A measure that differs asks first; No adds nothing.
        worker = form->PageWorker();
        worker->RootGroup()->SelAll();
        worker->RootGroup()->DeleteSelComs(false);
        // Requests of earlier steps are dropped, so the count of 1 belongs to this question.
        // Answer is what the window gets as the reply.
        Log.Requests.clear();
        Log.Answer = mrNo;
        data.Asset = larger;
        EXPECT_FALSE(form->MainManager()->DropOnPage(data, QPointF(10, 10)));
        ASSERT_EQ(Log.Requests.size(), 1);
        EXPECT_TRUE(Log.Requests.first().Text.startsWith(QStringLiteral("即将放入的组件尺寸和工作区尺寸有差异。")));
        EXPECT_TRUE(PageComponents().isEmpty());
        // The same drop with the other answer: the difference in measure is a question to the
        // user, not a ban.
        Log.Answer = mrYes;
        EXPECT_TRUE(form->MainManager()->DropOnPage(data, QPointF(10, 10)));
        EXPECT_EQ(PageComponents().size(), 1);

        // On a desktop project the phone template is refused.
        Log.Answer = mrNo;
        ASSERT_TRUE(form->CloseProjectQuery(false));
        Log.Answer = mrOk;
        form->OpenProjectFromFile(desk, true);
        ASSERT_TRUE(form->PageWorker() && form->PageWorker()->CurrentPage());
        Log.Requests.clear();
        // The copy made earlier is used, and the test still owns it through kept; the drop data
        // holds a plain pointer.
        data.Asset = kept.get();
        EXPECT_FALSE(form->MainManager()->DropOnPage(data, QPointF(10, 10)));
        // Another platform is refused with a message and without a choice, unlike the differing
        // measure above, and the page stays empty.
        EXPECT_FALSE(AlertsWithText(QStringLiteral("模版的平台类型和当前项目不同，不能添加此模版。")).isEmpty());
        EXPECT_TRUE(PageComponents().isEmpty());
    }

} // namespace
} // namespace vantplex::test
