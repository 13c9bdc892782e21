#pragma once
// What the three export dialogs share: the folder row (a read-only field changed only
// through the folder picker), the live preview of the page open in the editor, and the
// hooks that tests replace: the folder picker, the Documents folder, the picture picker
// and the opener of a finished export's folder.
//
// The dialogs start with OK disabled and handle OK themselves: done(mrOk) (the button or
// Enter) does nothing while OK is disabled and closes only when OkClick agrees.
#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>

#include "foundation/forms/DialogForm.h"

class QBoxLayout;
class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class TExportOptions;
class TVantPageWorker;

// The folder picker: parent, title (may be empty) and start folder (may be empty); the
// chosen folder, empty when cancelled. By default PickExportFolder.
std::function<QString(QWidget* AParent, const QString& ATitle, const QString& AStart)>& ExportFolderPickerHook();
// Qt's folder dialog: the folder chosen in its list or typed in its name box (a full path
// or one below the folder shown); empty when cancelled.
QString PickExportFolder(QWidget* AParent, const QString& ATitle, const QString& AStart);
// The user's Documents folder. By default QStandardPaths::DocumentsLocation.
std::function<QString()>& ExportDocumentsFolderHook();
// The picture picker of the HTML dialog's logo: parent and filter; empty when cancelled.
std::function<QString(QWidget* AParent, const QString& AFilter)>& ExportPicturePickerHook();
// Opens a folder in the desktop's file manager; tests replace it.
std::function<void(const QString& AFolder)>& ExportOpenFolderHook();
// Opens a web address in the browser; tests replace it.
std::function<void(const QString& AUrl)>& ExportOpenUrlHook();

QString ExportDocumentsFolder();

// The picture of the preview, centred and scaled down to fit, on a light ground.
class TExportPreviewView : public QWidget {
    Q_OBJECT
public:
    explicit TExportPreviewView(QWidget* AOwner = nullptr);
    void SetImage(const QImage& AImage);
    const QImage& Image() const { return FImage; }

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    QImage FImage;
};

class TExportDialogBase : public TFrm_Dialog {
    Q_OBJECT
public:
    explicit TExportDialogBase(QWidget* AOwner = nullptr);

    QLineEdit* FolderEdit() const { return FFolderEdit; }
    QPushButton* FolderButton() const { return FFolderButton; }
    TExportPreviewView* Preview() const { return FPreview; }

    // The size of the page the preview shows: the open page's, or for web and blank
    // projects whose page has components, the extent of those (web: the project's default
    // width and the components' bottom; blank: the components' width and height).
    static QSizeF PreviewPageSize(TVantPageWorker* AWorker);
    // min(preview / page) on both sides, within 0.1 and 1; 1 for an empty size.
    static float PreviewScale(const QSizeF& APreviewSize, const QSizeF& APageSize);

public slots:
    void done(int r) override;

protected:
    // The row "导出到" [field] "浏览..." as a layout the dialog places.
    QWidget* MakeFolderRow(QWidget* AParent);
    // Under AContent, a row of the preview (400 wide, APreviewHeight high) on the left and
    // the grid of the dialog's choices on the right; returns the grid.
    QGridLayout* MakePreviewRow(QBoxLayout* AContent, int APreviewHeight);
    // A check box of the choices' grid, named AName.
    static QCheckBox* MakeCheckBox(QWidget* AParent, const char* AName, const QString& ACaption);
    // A click on "浏览...": the dialog's picker and rules.
    virtual void ChooseFolder() = 0;
    // OK pressed while enabled: true closes the dialog with OK.
    virtual bool OkClick() = 0;
    // The preview options of the dialog's controls (Scale is set by the base).
    virtual void RenderPreview() = 0;
    // Enables OK for the current choices.
    virtual void UpdateOkEnabled();
    // Renders the preview now when a page is open.
    void RefreshPreview(TVantPageWorker* AWorker, const std::function<QImage(TExportOptions&)>& ARender,
                        TExportOptions& AOptions);

    QLineEdit* FFolderEdit = nullptr;
    QPushButton* FFolderButton = nullptr;
    TExportPreviewView* FPreview = nullptr;
};
