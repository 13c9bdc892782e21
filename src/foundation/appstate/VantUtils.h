#pragma once
// Small routines of the application shell: the shortcut suffix of tool hints, the image
// import, and the copying of a chosen file into the temp folder.

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QWidget;

// " (" + the action's shortcut text + ")", or empty when it has no shortcut.
QString GetHintsuffix(const QAction* Action);

// Copies the file into the temp folder as <MD5 of its content><its extension>, replacing
// an earlier copy, and returns the copy's path. A file that already is that copy is
// returned unchanged. A failing copy or delete shows its message (title "提示") and gives
// an empty path; any other failure gives an empty path silently.
QString CopyFileToTemp(const QString& FileName);
// A new file name in the temp folder, <a new GUID><ASuffix> (ASuffix with its dot), the
// folder made; empty when the folder cannot be made.
QString NewTempFileName(const QString& ASuffix);

// The image import dialog as the image routines drive it; the asset subsystem provides it.
class IImportImageDialog {
public:
    virtual ~IImportImageDialog() = default;
    // Compress the chosen picture (also sets the caption of the size check box).
    virtual void SetIsCompress(bool Value) = 0;
    // The largest picture size.
    virtual void SetCompressSize(const QSize& Value) = 0;
    // The project is a mobile one (the compress check box shows only then).
    virtual void SetIsMoilbeProject(bool Value) = 0;
    // Runs the dialog modally; true when it closed with OK.
    virtual bool ShowModal() = 0;
    // A new copy of the chosen picture (compressed when compression is on); nullptr when none.
    virtual std::unique_ptr<QImage> GetImageBitmap() = 0;
    // Where the picture came from: a web address or a local file path; empty when none.
    virtual QString GetImageURL() = 0;
    // The original-size check box is ticked.
    virtual bool GetIsOriginSize() = 0;
};

// Makes the dialog with the given owner (the main form).
using TImportImageDialogFactory = std::function<std::unique_ptr<IImportImageDialog>(QWidget* Owner)>;
void SetImportImageDialogFactory(TImportImageDialogFactory Factory);

struct TImportImageResult {
    // The chosen picture; nullptr when none.
    std::unique_ptr<QImage> Bitmap;
    // The picture's copy in the temp folder; empty when there is none.
    QString FilePath;
    // Show the picture at its own size (also stored in the settings).
    bool IsOriginSize = false;
};

// Runs the image import dialog over the main form. After OK the picture comes with a copy
// of its source in the temp folder: a web picture saved as PNG under its address (each of
// / : \ ? < > | * " replaced by "_"), a local file through CopyFileToTemp; when that copy
// fails no picture is returned. Without OK (or without a dialog) nothing is returned.
TImportImageResult ShowImportImage(bool IsMobileProject, const QSize& MaxSize, bool IsCompress);

// The temp-folder file name of a web picture's address (its MD5 when the name would pass
// 200 bytes).
QString ImportImageFileNameOfURL(const QString& URL);
