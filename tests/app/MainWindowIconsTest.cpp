// The main window on the shipped icon libraries: the icon group is installed before the
// first project opens, the icon-bearing kinds draw the shipped pictures and a page keeps
// its icon ids through saving and opening again (also when the libraries are missing);
// without the icon folder the window does not start.
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "assets/icons/VantIconAssets.h"
#include "foundation/core/XmlValues.h"
#include "foundation/platform/AppUtils.h"

namespace vantplex::test {
namespace {

    using MainWindowIconsTest = MainWindowTest;

    // One kind, the shipped picture it gets and the point it is made at. The expected map in the
    // first test repeats the Kind and Icon pairs by hand, so a change here needs the same change
    // there.
    struct TIconKindCase {
        const char* Kind;
        const char* Icon;
        QPointF At;
    };
    // Each kind stands here once because SavedIconIds keys its result by kind: a second Button
    // would share one entry with the first.
    const TIconKindCase KIconKindCases[] = {{"Button", "HomeMobile.png", {100, 100}},
                                            {"IconButton", "Alert.png", {300, 100}},
                                            {"IconLabel", "Word.png", {500, 100}}};

    // Rounding up keeps a partly covered last row or column: a width of 100.2 gives an image 101
    // wide.
    QImage PaintedAlone(TVantComponent* ACom)
    {
        QImage image(int(std::ceil(ACom->Width())), int(std::ceil(ACom->Height())), QImage::Format_ARGB32);
        // A new QImage holds uninitialised memory; without the fill, two pictures of the same
        // component could differ where nothing was painted.
        image.fill(Qt::white);
        QPainter painter(&image);
        ACom->PaintTo(painter);
        return image;
    }

    // Counts over the area both pictures share, so a difference in size alone adds nothing: 100x40
    // against 101x40 compares 4000 pixels.
    int DifferentPixels(const QImage& A, const QImage& B)
    {
        int count = 0;
        for (int y = 0; y < std::min(A.height(), B.height()); ++y)
            for (int x = 0; x < std::min(A.width(), B.width()); ++x)
                if (A.pixel(x, y) != B.pixel(x, y))
                    ++count;
        return count;
    }

    // Reads the page's own entry from the saved project file, not the open window. The XPath finds
    // controls at any depth but takes only those with an icon node; of several controls of one
    // kind the last read wins.
    QMap<QString, QString> SavedIconIds(const QString& APath, const QString& APageID)
    {
        const QByteArray page = ArchiveEntry(APath, QStringLiteral("RUV/") + APageID + QStringLiteral(".vbx"));
        pugi::xml_document document;
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(document.load_buffer(page.constData(), size_t(page.size())));
        QMap<QString, QString> ids;
        for (const pugi::xpath_node& node : document.select_nodes("//control[controlProperties/icon]"))
            ids.insert(QString::fromUtf8(node.node().attribute("controlTypeID").value()),
                       XmlChildText(node.node().child("controlProperties").child("icon"), "ID"));
        return ids;
    }

    TEST_F(MainWindowIconsTest, ShippedIconsAreDrawnAndTheirIdsSurviveSavingAlsoWithoutTheLibraries)
    {
        const QString path = MakeProject(QStringLiteral("icons"));
        TFrm_Main* form = Start(path);
        ASSERT_NE(form->IconLibGroup(), nullptr);
        EXPECT_EQ(IconAssetLibGroup(), form->IconLibGroup());
        EXPECT_EQ(form->IconLibGroup()->LibCount(), 2);
        TVantRootGroup* root = form->PageWorker()->RootGroup();
        for (const TIconKindCase& c : KIconKindCases) {
            TVantComponent* bare = root->CreateNewCom(QString::fromLatin1(c.Kind), c.At, false);
            ASSERT_NE(bare, nullptr) << c.Kind;
            // The baseline must be painted before the icon is set on this same component.
            const QImage without = PaintedAlone(bare);
            const TVantIconAsset* icon = FindIconAsset(QString::fromLatin1(c.Icon));
            ASSERT_NE(icon, nullptr) << c.Icon;
            ASSERT_EQ(icon->Thumbnail().size(), QSize(128, 128));
            // setProperty answers true only for a declared property that accepts the value, so
            // this also fails for a kind without IconAsset. The const_cast gives the variant the
            // pointer type that is read back after reopening.
            ASSERT_TRUE(bare->setProperty("IconAsset", QVariant::fromValue(const_cast<TVantIconAsset*>(icon))));
            // The shipped picture shows: many pixels differ from the kind without it.
            EXPECT_GT(DifferentPixels(PaintedAlone(bare), without), 20) << c.Kind;
        }
        // Copied out while the window lives: the id is needed for both reads of the file, the
        // second long after this form is gone.
        const QString pageID = form->ProjectManager()->Display()->GetCurrentOpenPage()->GetID();
        Type(Qt::Key_S, Qt::ControlModifier);
        const QMap<QString, QString> expected{
            {"Button", "HomeMobile.png"}, {"IconButton", "Alert.png"}, {"IconLabel", "Word.png"}};
        EXPECT_EQ(SavedIconIds(path, pageID), expected);
        // Destroys the window, so form dangles until the next Start assigns it.
        Form.reset();

        // Opened again: the same icons.
        form = Start(path);
        for (TVantComponent* com : PageComponents()) {
            auto* icon = com->property("IconAsset").value<TVantIconAsset*>();
            ASSERT_NE(icon, nullptr);
            EXPECT_FALSE(icon->GetBitmap().isNull()) << com->TypeID().toStdString();
        }
        Form.reset();

        // Without any library the ids are kept and written again.
        QTemporaryDir empty;
        // The folder exists but is empty, which gives a window with no libraries; with no folder
        // at all the start fails, as the next test shows.
        QDir().mkpath(empty.filePath(QStringLiteral("icons")));
        SetIconLibPath(empty.path());
        form = Start(path);
        EXPECT_EQ(form->IconLibGroup()->LibCount(), 0);
        ASSERT_EQ(PageComponents().size(), 3);
        // Nothing was edited since opening, so the page is marked changed by hand for Ctrl+S to
        // write it again.
        form->PageWorker()->CurrentPage()->SetIsModified(true);
        Type(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(SavedIconIds(path, pageID), expected);
    }

    TEST_F(MainWindowIconsTest, WithoutTheIconFolderTheWindowDoesNotStart)
    {
        QTemporaryDir empty;
        SetIconLibPath(empty.path());
        // Made directly instead of through Start: the constructor returns even when the start
        // fails, and the failure is read from the object.
        TFrm_Main form;
        EXPECT_TRUE(form.InitFailed());
        EXPECT_EQ(form.InitError(), QStringLiteral("图标资源目录缺失"));
        EXPECT_EQ(AlertsWithText(QStringLiteral("图标资源目录缺失")).size(), 1);
    }

} // namespace
} // namespace vantplex::test
