#pragma once
// The HTML demo export: every page of the list is rendered through the snapshot cache into
// the temp folder, described in one JSON document (pages, link areas, remarks, comment
// components, the module tree and the player's start-up settings) and handed with its
// images to ExportHtml2, which builds the package as a folder or a ZIP archive.
//
// Numbers inside texts ("size", "coords", "bitmapClipAreaRect") are written with "." in
// every locale, in their shortest form. Each page element ends with "scale", the render
// scale of its image (after the cap on phone and tablet images), so that a player can size
// an image wider than the page and its link areas.

#include <QSizeF>
#include <QString>

#include "foundation/core/VantTypes.h"
#include "foundation/settings/JsonUtils.h"
#include "render/export/Export2HtmlTool.h"
#include "render/export/ExportBase.h"

class TProjectManager;
class TVantPageCache;
class TVantComCache;

// The player's start-up settings.
struct TPlayConfig {
    QString FLogoPath;
    QString FLogoZipPath;
    bool ShowLinks = true;
    bool ShowLinkWhenHovered = true;
    bool ShowRemarkWhenHovered = true;
    bool ShowCommentComs = true;
    bool ShowOverBoundCommentComs = true;
    bool ShowLeftPanel = true;
    TShellOS ShellOS = SoIOS;
    TShellDrawMode ShellDrawMode = SmNormal;
    TAlphaColor BackgroundColor = 0xFF404040;
    QString LoadInfo;
    TPreviewZoomMode ZoomMode = PzNoScale;
    bool IsCenterThemeWithWebPlatform = true;

    // The loading logo: its local file, and "logo.png" as its name in the package (empty
    // without a file).
    void SetLogo(const QString& APath);
    // The "config" object.
    TJson AsJSON() const;
};

// The target of a component's outside address in the demo's link list: the address as
// the program opens outside links (no scheme means http, "host:port/path" is a host with
// a port; only web and mail addresses), percent-encoded; "http://" before the text when
// it cannot be read as an address at all. Empty for an address that is refused
// ("javascript:", "data:", "file:" and the like), as if the component had none.
QString HtmlEncodeExternalUrl(const QString& AAddress);

// What the HTML export dialog collects.
struct TExportHtmlSetting {
    // The device frame around desktop pages.
    bool ShowBorder = false;
    // Transparent page background (desktop only).
    bool Transparent = false;
    QString TargetFloder;
    bool IsCompressZip = false;
    bool IsOpenFloder = false;
    // Not read by the job.
    QString FileName;
    QSizeF LinkAreaOffset;
    bool IsAddRuningExe = false;
    float Scale = 1.0f;
    bool IncludeOutComs = false;
    // Not read by the job: comment components are always collected.
    bool IncludeCommentComs = false;
    QString BrowserIcon;
    TPlayConfig RunCfg;
};

class TExportHtml : public TExportAlertBase {
    Q_OBJECT
public:
    using TExportAlertBase::TExportAlertBase;

    void Start() override;

    TExportHtmlSetting FExportSetting;
    const TJson& DataJson() const { return FDataJson; }
    float ScreenScale() const { return FScreenScale; }

    // The number as JSON texts hold it: "." and the shortest form that reads back.
    static QString FloatText(double AValue);
    // The page transition's name in the document.
    static QString AnimationName(int AAnimate);

protected:
    void DoExport() override;
    // The prompt shows "共：<n>页" and "正在导出第<n>个页面[<tree path>]...".
    void DoExportProgress(TVantPageItem* AItem) override;
    virtual TExportHtmlOption CreateExportHtmlOption();

    TJson FDataJson;
    TProjectManager* FProjectManager = nullptr;
    float FScreenScale = 1.0f;

private:
    TJson CreateMeta();
    void ExportItems(const QList<TVantPageItem*>& AList, TJson& APages);
    void ExportPage(TVantPage* APage, TJson& APages);
    void WritePageImage(TVantPageCache& AEntry, const QString& AFileName);
    TJson LinkEntries(TVantComCache& AItem);
    static TJson RemarkEntry(const TVantComCache& AItem);
    // The project name as a file or folder name.
    QString ProjectFileName() const;

public:
    // A cleaned project name cut so that the package's folder and "<name>.zip" are names
    // the file system takes (255 bytes of UTF-8, with room for the temporary name the
    // archive is written under).
    static QString FitPackageName(const QString& AName);
};
