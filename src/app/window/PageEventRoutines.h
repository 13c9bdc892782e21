#pragma once
// Routines of the main window over pages that come and go: the use of masters counted
// from a page's XML, the links that point at a page being removed, and an imported page
// fitted to the project.

#include <QMap>
#include <QString>
#include <pugixml.hpp>

class TProjectManager;
class TVantPage;
class TVantPageWorker;

// Counts the master instances under AControls (a page's "controls" element or any element
// holding "control" elements): every "control" element at any depth with a non-empty
// "masterID" adds 1 to that id's count in ACounts. Walks the tree without recursion, so
// a hostile nesting depth cannot exhaust the stack.
void ComputeMasterRef(const pugi::xml_node& AControls, QMap<QString, int>& ACounts);

// Empties every link that points at APage on the pages and masters that its incoming-link
// records name, marking each changed page or master modified. The open page's components
// are first written to its document (AWorker, when given). Nothing without a manager or a
// page.
void ClearInvalidComLinks(TProjectManager* AManager, TVantPageWorker* AWorker, TVantPage* APage);

// Fits a page imported from another project to the open one: a web page takes the
// project's default page size; a phone or tablet page either keeps its height and takes
// the project's width (it has a scrolling area) or takes the open page's size, its
// components scaled when both use the same page proportions. Its default page size becomes
// the project's.
void ConvertImportedPage(TVantPageWorker* AWorker, TVantPage* APage);
