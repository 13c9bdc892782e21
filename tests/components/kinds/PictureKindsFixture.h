#pragma once
// A page for the picture kinds: the kinds' page with an undo recorder as the current page
// worker, test pictures written into the program's temp folder, a project picture store
// and a scripted image import dialog.
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include "KindsFixture.h"
#include "components/ComponentServices.h"
#include "components/PageWorkerServices.h"
#include "foundation/appstate/VantUtils.h"
#include "foundation/core/SysUtils.h"
#include "foundation/platform/AppUtils.h"

namespace vantplex::test {

// Records the undo records it is handed; the rest as the group page worker.
class TUndoRecordingWorker : public TGroupPageWorker {
public:
    void AddUndoRecord(const TUndoRecord& ARecord) override { Records.append(ARecord); }
    void AddComponentToPropertyCmd(TVantComponent*, const QString& AName, const QVariant& AOld,
                                   const QVariant& ANew) override
    {
        TUndoRecord record;
        record.Kind = UrProperty;
        TUndoEntry entry;
        entry.PropName = AName;
        entry.OldValue = AOld;
        entry.NewValue = ANew;
        record.Entries.append(entry);
        Records.append(record);
    }
    // Undoes a record the way the undo history does: the old values back, last first.
    static void Undo(TVantComponent* ACom, const TUndoRecord& ARecord)
    {
        for (qsizetype i = ARecord.SubRecords.size() - 1; i >= 0; --i)
            Undo(ACom, ARecord.SubRecords[i]);
        for (qsizetype i = ARecord.Entries.size() - 1; i >= 0; --i)
            ACom->SetComponentPropValue(ARecord.Entries[i].PropName, ARecord.Entries[i].OldValue);
    }
    QList<TUndoRecord> Records;
};

// The project's pictures: keys mapped to files.
class TTestPictureStore : public IVantPictureStore, public IVantProjectModel {
public:
    QString AddPicture(const QString&) override { return QString(); }
    QString PicturePath(const QString& AKey) const override { return Paths.value(AKey); }
    IVantMasterModule* GetMasterManager() const override { return nullptr; }
    IVantPage* FindPageByID(const QString&) const override { return nullptr; }
    IVantPictureStore* PictureStore() const override { return const_cast<TTestPictureStore*>(this); }
    QHash<QString, QString> Paths;
};

// An import dialog that answers with a picture file chosen by the test.
class TScriptedImportDialog : public IImportImageDialog {
public:
    TScriptedImportDialog(QString AFile, bool AOriginSize) : FFile(std::move(AFile)), FOriginSize(AOriginSize) {}
    void SetIsCompress(bool) override {}
    void SetCompressSize(const QSize&) override {}
    void SetIsMoilbeProject(bool) override {}
    bool ShowModal() override { return true; }
    std::unique_ptr<QImage> GetImageBitmap() override { return std::make_unique<QImage>(FFile); }
    QString GetImageURL() override { return FFile; }
    bool GetIsOriginSize() override { return FOriginSize; }

private:
    QString FFile;
    bool FOriginSize;
};

// A picture whose pixel (x, y) is (x, y, 128) in red, green and blue (x, y below 256).
inline QImage GradientPicture(int AWidth, int AHeight)
{
    QImage picture(AWidth, AHeight, QImage::Format_ARGB32);
    for (int y = 0; y < AHeight; ++y)
        for (int x = 0; x < AWidth; ++x)
            picture.setPixel(x, y, qRgb(std::min(x, 255), std::min(y, 255), 128));
    return picture;
}

// A little landscape: sky, sun, hills and a tree.
inline QImage LandscapePicture(int AWidth = 320, int AHeight = 220)
{
    QImage picture(AWidth, AHeight, QImage::Format_ARGB32);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(AWidth / 320.0, AHeight / 220.0);
    QLinearGradient sky(0, 0, 0, 220);
    sky.setColorAt(0, QColor(0x4A, 0x90, 0xD9));
    sky.setColorAt(1, QColor(0xF6, 0xD8, 0xAE));
    p.fillRect(QRectF(0, 0, 320, 220), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xD1, 0x4A));
    p.drawEllipse(QPointF(240, 60), 26, 26);
    QPainterPath far;
    far.moveTo(0, 150);
    far.cubicTo(60, 90, 120, 110, 170, 140);
    far.cubicTo(220, 100, 280, 95, 320, 130);
    far.lineTo(320, 220);
    far.lineTo(0, 220);
    p.fillPath(far, QColor(0x6E, 0x9F, 0x6A));
    QPainterPath near;
    near.moveTo(0, 185);
    near.cubicTo(90, 150, 200, 200, 320, 170);
    near.lineTo(320, 220);
    near.lineTo(0, 220);
    p.fillPath(near, QColor(0x3E, 0x7A, 0x3F));
    p.fillRect(QRectF(78, 140, 8, 40), QColor(0x6B, 0x4A, 0x2B));
    p.setBrush(QColor(0x2F, 0x6B, 0x35));
    p.drawEllipse(QPointF(82, 128), 22, 26);
    p.end();
    return picture;
}

class PictureKindsTestBase : public KindsTestBase {
protected:
    void SetUp() override
    {
        KindsTestBase::SetUp();
        Recorder.Page = &Page;
        Recorder.Params = Worker.Params;
        Recorder.Root = Root;
        Recorder.Area = QRectF(0, 0, 800, 600);
        SetCurrentPageWorker(&Recorder);
        ForceCreateDirectory(GetTempPath());
    }
    void TearDown() override
    {
        SetCurrentPageWorker(nullptr);
        SetCurrentProjectModel(nullptr);
        SetImportImageDialogFactory(nullptr);
        KindsTestBase::TearDown();
    }
    void Platform(TVantPlatform APlatform)
    {
        UsePlatform(APlatform);
        Recorder.Params.VantPlatform = APlatform;
    }
    // The picture saved as PNG in the temp folder under that name; its path.
    static QString TempPicture(const QImage& APicture, const QString& AName)
    {
        const QString path = GetTempPath() + QLatin1Char('/') + AName;
        EXPECT_TRUE(APicture.save(path, "PNG")) << path.toStdString();
        return path;
    }
    // The next import dialog answers with that file.
    static void NextImport(const QString& AFile, bool AOriginSize)
    {
        SetImportImageDialogFactory([AFile, AOriginSize](QWidget*) -> std::unique_ptr<IImportImageDialog> {
            return std::make_unique<TScriptedImportDialog>(AFile, AOriginSize);
        });
    }

    TUndoRecordingWorker Recorder;
};

} // namespace vantplex::test
