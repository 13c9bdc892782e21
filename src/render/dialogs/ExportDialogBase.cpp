/*
 * Supplies the replaceable pickers and openers, the preview widget and the base class on which the
 * export dialogs are built. A derived dialog calls MakeFolderRow, and MakePreviewRow if it wants a
 * preview, while it builds its controls; the signals connected there lead back into its own
 * ChooseFolder and UpdateOkEnabled. For a preview, RefreshPreview works out a scale from the page
 * and view sizes, lets the caller's function render with it and passes the image to the view,
 * which shrinks it further if it is still too large. Closing with OK runs through done, which asks
 * the derived OkClick first.
 */
#include "render/dialogs/ExportDialogBase.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>

#include "components/VantRootGroup.h"
#include "editor/VantPageWorker.h"
#include "foundation/core/VantTypes.h"
#include "render/ExportBitmapUtil.h"
#include "render/export/ExportBase.h"

QString PickExportFolder(QWidget* AParent, const QString& ATitle, const QString& AStart)
{
    QFileDialog dialog(AParent, ATitle, AStart);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // The paths are cleaned here and the typed one is cleaned below, because the contains test
    // compares plain strings: "/home/u/out/" and "/home/u/out" would not match otherwise.
    QStringList chosen;
    for (const QString& folder : dialog.selectedFiles())
        chosen << QDir::cleanPath(folder);
    // Qt's own dialog selects in its list the folders a path typed key by key names on its
    // way, and answers the first of those still selected: for a full path typed to its end,
    // a folder above it. Of the folders selected, the one its name box names is chosen. A
    // dialog without that box (the system's own) answers as Qt answers.
    if (const auto* name = dialog.findChild<const QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        const QString typed = name->text().trimmed();
        // absoluteFilePath leaves a full path as it is and puts a relative one below the folder
        // shown: "out" typed while "/home/u" is shown gives "/home/u/out".
        const QString folder =
            typed.isEmpty() ? QString() : QDir::cleanPath(dialog.directory().absoluteFilePath(typed));
        if (!folder.isEmpty() && chosen.contains(folder))
            return folder;
    }
    // value(0) gives an empty string for an empty list, where first() would not be allowed.
    return chosen.value(0);
}

// Returns a reference to a function-local static, so assigning to the result replaces the picker
// for the whole process until it is assigned again. The default is put in place on the first call.
// The other hooks here work the same way, and callers test for an empty function before calling.
std::function<QString(QWidget*, const QString&, const QString&)>& ExportFolderPickerHook()
{
    static std::function<QString(QWidget*, const QString&, const QString&)> hook = PickExportFolder;
    return hook;
}

std::function<QString()>& ExportDocumentsFolderHook()
{
    static std::function<QString()> hook = [] {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    };
    return hook;
}

std::function<QString(QWidget*, const QString&)>& ExportPicturePickerHook()
{
    static std::function<QString(QWidget*, const QString&)> hook = [](QWidget* AParent, const QString& AFilter) {
        return QFileDialog::getOpenFileName(AParent, QString(), QString(), AFilter);
    };
    return hook;
}

std::function<void(const QString&)>& ExportOpenFolderHook()
{
    static std::function<void(const QString&)> hook = [](const QString& AFolder) { OpenExportedFolder(AFolder); };
    return hook;
}

std::function<void(const QString&)>& ExportOpenUrlHook()
{
    static std::function<void(const QString&)> hook = [](const QString& AUrl) {
        QDesktopServices::openUrl(QUrl(AUrl));
    };
    return hook;
}

// An empty hook gives an empty path; a dialog that puts it in its folder field then keeps OK
// disabled until a folder is picked.
QString ExportDocumentsFolder()
{
    const std::function<QString()>& hook = ExportDocumentsFolderHook();
    return hook ? hook() : QString();
}

// ---------------------------------------------------------------------------------------
// TExportPreviewView

TExportPreviewView::TExportPreviewView(QWidget* AOwner) : QWidget(AOwner)
{
}

// A null image is allowed and leaves just the empty ground. The repaint is queued by update(), not
// done here.
void TExportPreviewView::SetImage(const QImage& AImage)
{
    FImage = AImage;
    update();
}

void TExportPreviewView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xF2, 0xF2, 0xF2));
    painter.setPen(QColor(0xE0, 0xE0, 0xE0));
    // A one-pixel outline drawn on the full rectangle would fall one pixel outside at the right
    // and bottom, hence the -1.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (FImage.isNull())
        return;
    const QRectF area = QRectF(rect()).adjusted(8, 8, -8, -8);
    // The image is shrunk but not enlarged. In a 400 by 340 view the area is 384 by 324, so a 1000
    // by 500 image becomes 384 by 192 and is drawn at (8, 74), while a 100 by 100 one keeps its
    // size.
    QSizeF size = QSizeF(FImage.size());
    if (size.width() > area.width() || size.height() > area.height())
        size.scale(area.size(), Qt::KeepAspectRatio);
    const QRectF target(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2, size.width(),
                        size.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, FImage);
}

// ---------------------------------------------------------------------------------------
// TExportDialogBase

TExportDialogBase::TExportDialogBase(QWidget* AOwner) : TFrm_Dialog(AOwner)
{
}

QWidget* TExportDialogBase::MakeFolderRow(QWidget* AParent)
{
    auto* row = new QWidget(AParent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new QLabel(QStringLiteral("导出到"), row));
    FFolderEdit = new QLineEdit(row);
    FFolderEdit->setObjectName(QStringLiteral("edt_FilePath"));
    // Read-only stops typing, but setText still works and still emits textChanged, on which the
    // state of OK depends.
    FFolderEdit->setReadOnly(true);
    layout->addWidget(FFolderEdit, 1);
    FFolderButton = new QPushButton(QStringLiteral("浏览..."), row);
    FFolderButton->setObjectName(QStringLiteral("btn_OpenFile"));
    // Push buttons in a Qt dialog are auto-default, so without this Enter could press the browse
    // button instead of OK.
    FFolderButton->setAutoDefault(false);
    FFolderButton->setProperty("StyleLookup", QStringLiteral("buttonstyle"));
    layout->addWidget(FFolderButton);
    connect(FFolderButton, &QPushButton::clicked, this, [this] { ChooseFolder(); });
    // Runs on each change of the text, also while a derived constructor is filling the field, so
    // an override must cope with controls that are not made yet.
    connect(FFolderEdit, &QLineEdit::textChanged, this, [this] { UpdateOkEnabled(); });
    return row;
}

// AContent must already belong to a widget, since that widget becomes the parent of the preview.
QGridLayout* TExportDialogBase::MakePreviewRow(QBoxLayout* AContent, int APreviewHeight)
{
    QWidget* panel = AContent->parentWidget();
    auto* row = new QHBoxLayout();
    row->setSpacing(24);
    AContent->addLayout(row, 1);

    FPreview = new TExportPreviewView(panel);
    FPreview->setObjectName(QStringLiteral("Img_Preview"));
    // RefreshPreview derives the scale from this size; being fixed, it is known before the dialog
    // is first laid out.
    FPreview->setFixedSize(400, APreviewHeight);
    row->addWidget(FPreview, 0, Qt::AlignTop);

    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    row->addLayout(grid, 1);
    return grid;
}

QCheckBox* TExportDialogBase::MakeCheckBox(QWidget* AParent, const char* AName, const QString& ACaption)
{
    auto* check = new QCheckBox(ACaption, AParent);
    check->setObjectName(QLatin1String(AName));
    return check;
}

void TExportDialogBase::UpdateOkEnabled()
{
    if (ButtonOK())
        ButtonOK()->setEnabled(FFolderEdit && !FFolderEdit->text().isEmpty());
}

void TExportDialogBase::done(int r)
{
    if (r == mrOk) {
        // OkClick comes last because it may ask questions and store settings, which must not
        // happen while OK is disabled. Results other than mrOk skip these checks.
        if (!ButtonOK() || !ButtonOK()->isEnabled() || !OkClick())
            return;
    }
    TFrm_Dialog::done(r);
}

QSizeF TExportDialogBase::PreviewPageSize(TVantPageWorker* AWorker)
{
    if (!AWorker || !AWorker->CurrentPage())
        return QSizeF();
    QSizeF size = AWorker->GetContentSize();
    const TVantProjectParams& params = AWorker->ProjectParams();
    if ((params.VantPlatform == MtWeb || params.VantPlatform == MtBlank) && AWorker->RootGroup() &&
        AWorker->RootGroup()->GetComCount() > 0) {
        // Web uses the bottom edge, so empty space above the components counts, while blank uses
        // just their extent: components from y = 100 to y = 600 give a height of 600 for web and
        // 500 for blank. int() drops fractions.
        const QRectF bound = AWorker->GetComsValidBound();
        if (params.VantPlatform == MtWeb)
            size = QSizeF(int(params.DefaultPageSize().width()), int(bound.bottom()));
        else
            size = QSizeF(int(bound.width()), int(bound.height()));
    }
    return size;
}

float TExportDialogBase::PreviewScale(const QSizeF& APreviewSize, const QSizeF& APageSize)
{
    if (APageSize.width() <= 0 || APageSize.height() <= 0)
        return 1.0f;
    // The tighter side decides: a 1200 by 850 page in a 400 by 340 view gives min(0.333, 0.4) =
    // 0.333. A 1200 by 10000 page would give 0.034 and is raised to 0.1, so its image is 1000 high
    // and the view has to shrink it again.
    const double scale = std::min(APreviewSize.width() / APageSize.width(), APreviewSize.height() / APageSize.height());
    if (scale <= 0.1)
        return 0.1f;
    if (scale >= 1)
        return 1.0f;
    return float(scale);
}

void TExportDialogBase::RefreshPreview(TVantPageWorker* AWorker, const std::function<QImage(TExportOptions&)>& ARender,
                                       TExportOptions& AOptions)
{
    if (!FPreview)
        return;
    // Clears the picture, so that one of an earlier page does not stay on view.
    if (!AWorker || !AWorker->CurrentPage()) {
        FPreview->SetImage(QImage());
        return;
    }
    // Must precede the rendering, which gets its scale through these options. The caller's object
    // is changed.
    AOptions.Scale = PreviewScale(QSizeF(FPreview->size()), PreviewPageSize(AWorker));
    QImage image;
    try {
        image = ARender(AOptions);
    } catch (const std::exception&) {
        // The preview is a courtesy: a page that cannot be drawn shows nothing here, and
        // the export itself reports the failure.
        image = QImage();
    }
    FPreview->SetImage(image);
}
