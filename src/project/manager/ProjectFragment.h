#pragma once
// Project fragments: chosen pages and modules of the open project, with the masters their
// pages use, written as a project file of their own; and the merge of such a file, or of
// any project file, into the open project as a new module. The project manager owns one.
//
// A fragment is outside input: it is read like any project file (the same limits and
// checks), only image keys and item ids that pass those checks become files in the
// temporary folder, and nothing of it is written anywhere else.

#include <QString>

class TProjectManager;
class TVantDocument;
class TVantModule;
class TVantPage;
class TVantPageItem;

class TProjectFragment {
public:
    explicit TProjectFragment(TProjectManager* AManager) : Manager(AManager) {}
    TProjectManager* Manager;

    // Writes the display's selection to AFilename and says so; false after an error, which
    // is shown. A file already at AFilename is replaced only by a complete fragment.
    bool ExportFragment(const QString& AFilename);
    // Merges the file into the open project as a new module; false when nothing was merged
    // (an error is shown, a refusal by the user is not).
    bool ImportFragment(const QString& AFilename);
    // Answers false and does nothing.
    bool ImportProject(const QString& AFilename);

    // The merge itself: the new module, or nullptr when the file does not exist or the user
    // declines another page size. Raises TVantException for a refused platform or file.
    TVantModule* GetImportFragmenModule(const QString& AFilename);

    // The name of a platform as the merge's refusal gives it ("手机", "平板", ...).
    static QString PlatformName(int APlatform);

protected:
    void DoExportFragment(const QString& AFilename);
    TVantModule* DoImportFragment(const QString& AFilename);

private:
    // Copies the masters the page uses that ADocument lacks into ADocument's masters.
    void CopyPageMasters(TVantPage* APage, TVantDocument& ADocument);
};
