// The multi-image dialog driven headless: the limit of eight pictures, the files it
// takes, the tiles it returns and their order.
#include <QAbstractItemDelegate>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "components/containers/FormMultiImgSelect.h"

namespace vantplex::test {
namespace {

    class MultiImgDialogTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            Dialog = std::make_unique<TForm_MultiImgSelected>();
            Dialog->resize(840, 260);
            Dialog->ShowToast = [this](const QString& AText) { Toasts << AText; };
            Dialog->FileChooser = [this] {
                ++ChooserOpened;
                return Chosen;
            };
        }
        QString File(const QString& AName)
        {
            const QString path = Dir.filePath(AName);
            QImage image(24, 16, QImage::Format_ARGB32);
            image.fill(qRgb(30, 120, 200));
            image.save(path, "PNG");
            return path;
        }
        QStringList Files(int ACount, const QString& APrefix = QStringLiteral("f"))
        {
            QStringList files;
            for (int i = 0; i < ACount; ++i)
                files << File(QStringLiteral("%1%2.png").arg(APrefix).arg(i));
            return files;
        }
        // The add tile as drawn, 120 x 120.
        QImage AddTileFace() const
        {
            QImage face(120, 120, QImage::Format_ARGB32_Premultiplied);
            face.fill(Qt::white);
            QPainter painter(&face);
            QStyleOptionViewItem option;
            option.rect = QRect(0, 0, 120, 120);
            QListWidget* box = Dialog->ImgBox();
            box->itemDelegate()->paint(&painter, option, box->model()->index(box->row(Dialog->AddTile()), 0));
            return face;
        }

        QTemporaryDir Dir;
        std::unique_ptr<TForm_MultiImgSelected> Dialog;
        QStringList Toasts;
        QStringList Chosen;
        int ChooserOpened = 0;
    };

    TEST_F(MultiImgDialogTest, TheDialogIsTitledAndStartsWithTheAddTileAlone)
    {
        EXPECT_EQ(Dialog->Title(), QStringLiteral("导入图片"));
        EXPECT_EQ(Dialog->ImgBox()->count(), 1);
        EXPECT_TRUE(Dialog->Tiles().isEmpty());
        EXPECT_TRUE(Dialog->AddTile()->IsEnabled());
        EXPECT_TRUE(Dialog->ImgList().isEmpty());
        EXPECT_EQ(AddTileFace().pixel(60, 60), qRgb(0xB9, 0xB9, 0xB9));
    }

    TEST_F(MultiImgDialogTest, AtEightTheAddTileIsGreyAndAClickOnlyTellsTheLimit)
    {
        Dialog->SetCount(8);
        EXPECT_FALSE(Dialog->AddTile()->IsEnabled());
        EXPECT_EQ(AddTileFace().pixel(60, 60), qRgb(0xE0, 0xE0, 0xE0));
        Dialog->ClickAddTile();
        EXPECT_EQ(ChooserOpened, 0);
        EXPECT_EQ(Toasts, QStringList{QStringLiteral("图片轮播最多只能添加8张图片")});
    }

    TEST_F(MultiImgDialogTest, ChoosingBeyondTheLimitTellsSoAndTakesOnlyWhatFits)
    {
        Dialog->SetCount(6);
        Chosen = Files(5);
        Dialog->ClickAddTile();
        EXPECT_EQ(ChooserOpened, 1);
        EXPECT_EQ(Toasts, QStringList{QStringLiteral("图片轮播最多只能添加8张图片，超出部分将被忽略")});
        EXPECT_EQ(Dialog->ImgList(), Chosen.mid(0, 2));
        EXPECT_EQ(Dialog->Count(), 8);
        EXPECT_FALSE(Dialog->AddTile()->IsEnabled());
        // Deleting a tile frees its place again.
        Dialog->RemoveTile(Dialog->Tiles().first());
        EXPECT_EQ(Dialog->Count(), 7);
        EXPECT_TRUE(Dialog->AddTile()->IsEnabled());
        EXPECT_EQ(Dialog->ImgList(), QStringList{Chosen[1]});
    }

    TEST_F(MultiImgDialogTest, OnlyExistingPngAndJpgFilesMakeTiles)
    {
        const QString png = File(QStringLiteral("a.png"));
        const QString jpg = Dir.filePath(QStringLiteral("b.JPG"));
        QImage(10, 10, QImage::Format_RGB32).save(jpg, "JPG");
        const QString jpeg = Dir.filePath(QStringLiteral("c.jpeg"));
        QFile::copy(png, jpeg);
        const QString bmp = Dir.filePath(QStringLiteral("d.bmp"));
        QImage(10, 10, QImage::Format_RGB32).save(bmp, "BMP");
        const QString fake = Dir.filePath(QStringLiteral("e.png"));
        QFile text(fake);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("no picture");
        text.close();
        Dialog->TakeChosenFiles({png, jpeg, bmp, Dir.filePath(QStringLiteral("missing.png")), fake, jpg});
        EXPECT_EQ(Dialog->ImgList(), (QStringList{png, jpg}));
        // Files that made no tile take no place.
        EXPECT_EQ(Dialog->Count(), 2);
        EXPECT_EQ(Dialog->ImgBox()->row(Dialog->AddTile()), 2);
    }

    TEST_F(MultiImgDialogTest, UncheckedTilesAreLeftOutAndTheOrderFollowsTheTiles)
    {
        const QStringList files = Files(3);
        Dialog->SetImgList(files);
        ASSERT_EQ(Dialog->Tiles().size(), 3);
        EXPECT_EQ(Dialog->Tiles()[2]->ItemIndex(), 2);
        EXPECT_EQ(Dialog->AddTile()->ItemIndex(), 3);
        Dialog->Tiles()[1]->SetIsChecked(false);
        EXPECT_EQ(Dialog->ImgList(), (QStringList{files[0], files[2]}));
        // A drag puts the first tile after the third; the tiles are numbered again.
        ASSERT_TRUE(Dialog->ImgBox()->model()->moveRow(QModelIndex(), 0, QModelIndex(), 3));
        EXPECT_EQ(Dialog->ImgList(), (QStringList{files[2], files[0]}));
        EXPECT_EQ(Dialog->Tiles()[2]->URL(), files[0]);
        EXPECT_EQ(Dialog->Tiles()[2]->ItemIndex(), 2);
        // The add tile stays last, whatever a drop did.
        ASSERT_TRUE(Dialog->ImgBox()->model()->moveRow(QModelIndex(), 3, QModelIndex(), 0));
        EXPECT_EQ(Dialog->ImgBox()->row(Dialog->AddTile()), 3);
        EXPECT_FALSE(Dialog->AddTile()->flags().testFlag(Qt::ItemIsDropEnabled));
    }

    TEST_F(MultiImgDialogTest, TheDeleteKeyRemovesTheSelectedTileButNeverTheAddTile)
    {
        Dialog->SetImgList(Files(2));
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        Dialog->AddTile()->setSelected(true);
        QCoreApplication::sendEvent(Dialog.get(), &del);
        EXPECT_EQ(Dialog->ImgBox()->count(), 3);
        Dialog->Tiles()[0]->setSelected(true);
        QCoreApplication::sendEvent(Dialog.get(), &del);
        EXPECT_EQ(Dialog->Tiles().size(), 1);
        EXPECT_EQ(Dialog->Tiles()[0]->ItemIndex(), 0);
    }

} // namespace
} // namespace vantplex::test
