#pragma once
// Component sheets: the text that carries components between pages, projects and
// component libraries. A sheet is the "control" elements of the components under a root
// element that names the sheet version, the project's platform, the page and the project
// they come from. Clipboard sheets and library sheets differ only in the opening root
// name; both close with the clipboard root's name, so readers close elements by position.

#include <QList>
#include <QString>

#include "components/ComSheetText.h"

class TVantComponent;
class TVantPageWorker;

class TComSheetPacker {
public:
    // The clipboard sheet of the listed components (in list order); empty for no
    // components.
    QString PackCopyData(const TVantPageWorker* APageWorker, const QList<TVantComponent*>& AComList) const;
    // The same with the library root name.
    QString PackLibraryData(const TVantPageWorker* APageWorker, const QList<TVantComponent*>& AComList) const;

private:
    QString Pack(const QString& ARootName, const TVantPageWorker* APageWorker,
                 const QList<TVantComponent*>& AComList) const;
};

// The process's sheet packer, made on first use.
TComSheetPacker* GetComSheetPacker();
