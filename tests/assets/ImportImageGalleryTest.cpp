// The looks of the image import dialog (its file page with a picture, its photo search
// page) and of the crop and slice frames with their toolbars over a picture, as one sheet.
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "assets/crop/CropFrame.h"
#include "assets/importimage/FormImportImage.h"
#include "components/VantComModels.h"
#include "foundation/settings/AppOption.h"
#include "support/GallerySheet.h"
#include "support/PictureCompare.h"

namespace vantplex::test {
namespace {

    // The image starts with undefined pixels, so the gradient must fill the whole rectangle before
    // anything else is painted. The sun keeps a fixed radius of 22 while its centre follows the
    // size. The ground uses integer division: at a height of 240 it starts at row 160 and is 80
    // rows high.
    QImage Landscape(QSize ASize)
    {
        QImage picture(ASize, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&picture);
        QLinearGradient sky(0, 0, 0, ASize.height());
        sky.setColorAt(0, QColor(0x7F, 0xC8, 0xF0));
        sky.setColorAt(1, QColor(0xE6, 0xF4, 0xFB));
        painter.fillRect(picture.rect(), sky);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xF6, 0xC3, 0x4B));
        painter.drawEllipse(QPointF(ASize.width() * 0.75, ASize.height() * 0.3), 22, 22);
        painter.setBrush(QColor(0x5B, 0x9E, 0x5F));
        painter.drawRect(0, ASize.height() * 2 / 3, ASize.width(), ASize.height() / 3);
        return picture;
    }

    // Puts a frame over the picture and a toolbar inside the frame, then grabs the host with both.
    // The host lies on the stack, so the grab has to be taken before this function returns.
    QImage FrameLook(TCropType AType)
    {
        QLabel host;
        host.resize(420, 260);
        host.setPixmap(QPixmap::fromImage(Landscape(host.size())));
        auto* frame = new TCropFrame(&host);
        frame->SetCropType(AType);
        frame->SetBitmapRect(QRectF(0, 0, 420, 260));
        frame->SetActivityRect(QRectF(0, 0, 420, 260));
        // The two toolbar classes are different pointer types, so both branches are cast to
        // QWidget* to give the conditional one type.
        QWidget* toolbar = AType == ctCrop ? static_cast<QWidget*>(new TFrmCropToolbar(frame))
                                           : static_cast<QWidget*>(new TFrmBreakToolBar(frame));
        // The size is settled first because the next line reads width() to leave 10 pixels at the
        // right edge.
        toolbar->adjustSize();
        toolbar->move(420 - 10 - toolbar->width(), 10);
        if (AType == ctCrop) {
            frame->SetCropRect(QRectF(60, 70, 180, 120));
            // The press lands on the centre of the crop rectangle, 60 + 180 / 2 and 70 + 120 / 2.
            // No release follows, so the grab shows the frame in the middle of a press.
            frame->MouseDown(Qt::LeftButton, Qt::NoModifier, 150, 130);
        } else {
            frame->SetBreakPoint(QPointF(150, 110));
        }
        return GrabWindow(&host);
    }

    TEST(ImportImageGalleryTest, TheDialogAndTheCropToolbarsLookRight)
    {
        SetUILanguageNameQuery([] { return QStringLiteral("中文简体"); });
        // Names under .test are reserved for testing, so these addresses lead to no public server.
        GetAppOption().SetImageSearchPhotoService(QStringLiteral("https://photos.test"));
        GetAppOption().SetImageSearchPhotoPictureHost(QStringLiteral("https://farm{farm}.photos.test"));
        GetAppOption().SetImageSearchPhotoKey(QStringLiteral("k"));
        GetAppOption().SetImageSearchImageService(QStringLiteral("https://images.test"));
        GetAppOption().SetClipImageBreakMode(QStringLiteral("BmVH"));
        QList<std::pair<QString, QImage>> looks;
        // The folder is removed with this object, so it has to outlive the dialog that opens the
        // picture.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("landscape.png"));
        ASSERT_TRUE(Landscape(QSize(360, 240)).save(path));
        {
            GetAppOption().SetImportImageFrom(IfLocal);
            TFrm_ImportImage dialog(nullptr);
            dialog.PrepareShow();
            // The chooser hands back the saved path in place of asking the user. It is set for one
            // call and taken out again right after.
            TFrm_ImportImage::SetFileChooser([path](QWidget*) { return path; });
            dialog.show();
            dialog.OpenLocalFile();
            TFrm_ImportImage::SetFileChooser({});
            // The temporary folder's name changes from run to run.
            dialog.Edit_Local->setText(QStringLiteral("/home/designer/图片/landscape.png"));
            looks << std::pair{QStringLiteral("import: file"), GrabWindow(&dialog)};
        }
        {
            // The source is chosen before the dialog is built, as in the block above, so that the
            // dialog starts with it.
            GetAppOption().SetImportImageFrom(IfFlickr);
            TFrm_ImportImage dialog(nullptr);
            dialog.PrepareShow();
            dialog.SearchPage(IfFlickr).Edit->setText(QStringLiteral("mountains"));
            looks << std::pair{QStringLiteral("import: photo search"), GrabWindow(&dialog)};
        }
        looks << std::pair{QStringLiteral("crop"), FrameLook(ctCrop)};
        looks << std::pair{QStringLiteral("slice"), FrameLook(ctBreak)};
        // These settings and the language query are shared by the process, so they are reset
        // before the comparison, whose outcome then can't skip the reset.
        for (auto setter : {&TAppOption::SetImageSearchPhotoService, &TAppOption::SetImageSearchPhotoPictureHost,
                            &TAppOption::SetImageSearchPhotoKey, &TAppOption::SetImageSearchImageService})
            (GetAppOption().*setter)(QString());
        SetUILanguageNameQuery({});
        const QString difference = SaveLooksSheet(looks, QStringLiteral("import-image-and-crop"));
        EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
    }

} // namespace
} // namespace vantplex::test
