#pragma once
// The image export: one PNG or JPG file per page, in a folder tree that follows the page
// tree. Modules become sub-folders named after their titles; with IncludeChildPage a page
// with child pages gets a folder of its own holding its image and its children's. Titles
// become names only through VerifyFileName (no "/", "\", dots or other forbidden
// characters; a title that cleans to nothing gives the item's ID), cut to 255 bytes of
// UTF-8 (files 248, leaving room for their temporary name) and to the system's path
// limit; names cut to the same text get "(n)". Without OverrideSave an existing file is
// kept and "(1)", "(2)"... are tried; with it the old file is deleted
// first, and a file that cannot be deleted fails the job with "<path>
// 文件正在被其他程序使用。". PNG files are the cached snapshot's bytes; JPG files the
// snapshot drawn on opaque white. Each file is written whole or not at all. Pages are
// painted on the UI thread; their images are encoded and written on writer threads, a few
// pages behind, and the job ends only once every image is written.

#include <QHash>
#include <QSet>
#include <QUrl>
#include <deque>
#include <future>

#include "render/export/ExportBase.h"

class QThreadPool;

enum TExportScope { esSelected, esProject };

// What the image export dialog collects.
struct TExportPictureSetting {
    // Not read by the job: the list handed to it already follows it.
    TExportScope Scope = esSelected;
    // The target folder.
    QString FilePath;
    // The render scale (fitted to the project before the job gets it).
    float Scale = 1.0f;
    bool Transprant = false;
    // Open the target folder when done.
    bool CompleteOpenFile = false;
    // The device frame around phone and tablet pages.
    bool ShowFacade = false;
    // File names start with the page's serial number.
    bool AutoAddSerialNumber = false;
    bool AddBorder = false;
    bool IncludOutComs = false;
    bool IncludeCommentComs = false;
    bool IncludeOutCommentComs = false;
    // The page count the prompt's title shows.
    int TotalPages = 0;
    // ".png" or ".jpg".
    QString FileExtension = QStringLiteral(".png");
    // The JPEG quality; -1 writes PNG files.
    int Quality = -1;
    // Descend into the child pages of the pages in the list.
    bool IncludeChildPage = false;
    // Replace existing files instead of choosing a free name.
    bool OverrideSave = false;
};

class TExportPicture : public TExportAlertBase {
    Q_OBJECT
public:
    using TExportAlertBase::TExportAlertBase;

    void Start() override;

    TExportPictureSetting FSetting;
    int Digits() const { return FDigits; }

    // Opens the target folder when the job is done; tests replace it. By default the
    // desktop's file manager (QDesktopServices::openUrl).
    static std::function<void(const QUrl& AFolder)>& OpenFolderHook();
    // The decimal text of ANumber, left-padded with "0" to ADigits characters.
    static QString GetAdditionNumber(int ANumber, int ADigits);

protected:
    void DoStart() override;
    void DoExport() override;
    QString GetExportFileName(const QString& AFolder, const QString& ATitle, int ASerialNumber) override;
    // The prompt shows "共：<TotalPages>页" and "正在导出第<n>个页面[<tree path>]...".
    void DoExportProgress(TVantPageItem* AItem) override;

private:
    // Numbers the pages of AList with serial numbers ADigits wide.
    void ExportItems(const QList<TVantPageItem*>& AList, const QString& AFolder, int ADigits);
    void ExportPage(TVantPage* APage, const QString& AFolder, int ASerialNumber);
    // The item's title as a file or folder name (its ID when nothing is left of it).
    static QString ItemFileName(const TVantPageItem* AItem);
    // Waits until at most AAtMost images are still being written, oldest first; a failed
    // one raises when ARaise.
    void WaitImages(size_t AAtMost, bool ARaise);

    // AFolder + "/" + AStem + ATail, the stem cut so that the name stays within 255 bytes
    // of UTF-8 (248 for a file) and the path within the system's limit; a name another stem or tail of this
    // job was cut to is passed over with "(n)" before ATail. Raises when no name fits.
    QString FittedPath(const QString& AFolder, const QString& AStem, const QString& ATail);
    int WrittenPageCount() const override { return FWrittenPages; }

    struct TPendingImage {
        std::shared_future<bool> Written;
        QString Title;
        QString FileName;
    };
    std::deque<TPendingImage> FPendingImages;
    // The files this job has written or is writing: taken for the free names.
    QSet<QString> FClaimedFiles;
    // Path -> the full name it stands for, of every name this job made.
    QHash<QString, QString> FFittedNames;
    int FWrittenPages = 0;
    // The writer threads while the job runs.
    QThreadPool* FWriters = nullptr;

    // Width of the serial numbers of the folder being filled: as wide as the top list's page
    // count needs, at least 2 below it; a page lying beside its children takes their width.
    int FDigits = 0;
};
