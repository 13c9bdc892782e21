#pragma once
// The conversion record of a web-edition import: what the import knows about the project
// being converted, filled by the import and read by the page and control writers. The
// writers touch no widget, no settings and no network; everything they need from outside
// (the look, the web site's address, fetching a picture) comes through this record, so
// that the import may run them off the UI thread.

#include <QPointF>
#include <QString>
#include <functional>
#include <vector>

#include "foundation/core/VantTypes.h"

// One page of the package's page list.
struct TPageInfo {
    QString ID;
    QString Name;
};

struct TProjectInfo {
    // The project and page format versions written.
    QString ProjectVersion = QStringLiteral("1.3");
    QString PageVersion = QStringLiteral("2.5");
    TVantPlatform FPlatform = MtMobile;
    QPointF ProjectSize;
    double FMobileScreenScale = 0;
    QString FileOutPath;
    QString FDownloadURL;
    TVantProjectSourceFrom FFrom = FmWeb;
    QString FProjectID;
    std::vector<TPageInfo> FPages;
    // The component look when the import started (the default selection colour depends
    // on it).
    TVantComponentSkinType ComponentSkinType = McSketch;
    // The maker's web site, named by the default text of a paragraph; empty when none is
    // configured.
    QString WebSiteURL;
    // Fetches the picture at a web address into the project file and returns its key in
    // the project's image folder (empty for an empty address). Unset: no picture is
    // fetched.
    std::function<QString(const QString& AURL)> LoadResource;
};

// The name of a platform as the page format writes it ("MtMobile", …).
QString GetPlatform(TVantPlatform APlatform);
