#pragma once
// TFrmProjectPaste: the dialog that picks where the copy-to ("复制到") and move-to ("移动到")
// actions of the project panel put the rows on its clipboard. It shows the project's page
// tree collapsed under the main module and selects the target chosen last (settings value
// LastMoveToPageID), else the open page. OK is enabled only while the selected row is
// neither one of the clipboard's rows nor lies inside one; OK (or Return while OK is
// enabled) closes with mrOk, stores the chosen node's id in ID() and remembers it for the
// next time.

#include <QList>
#include <QString>

#include "foundation/forms/DialogForm.h"
#include "project/tree/VantTreeView.h"

class TProjectManager;
class TVantProjectTree;

// The dialog's tree: one row selected at a time, no dragging, no renaming.
class TPasteTargetTree : public TVantTreeView {
    Q_OBJECT
public:
    explicit TPasteTargetTree(QWidget* AOwner);

protected:
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
};

class TFrmProjectPaste : public TFrm_Dialog {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 580;
    static constexpr int ClientHeight = 700;

    // AOwner must be the project panel (otherwise TVantException "Error Message").
    TFrmProjectPaste(QWidget* AOwner, TClipboardType AClipboardType);

    // The chosen node's id (empty when none was chosen).
    const QString& ID() const { return FID; }
    TPasteTargetTree* TreeView() const { return FTreeView; }
    TClipboardType ClipboardType() const { return FClipboardType; }
    // The dialog's rows that show the clipboard's nodes.
    const QList<TVantTreeViewItem*>& ClipboardList() const { return FClipboardList; }
    // The dialog's row of a node id (nullptr when none).
    TVantTreeViewItem* RowOf(const QString& AID) const;

public slots:
    void done(int r) override;

protected:
    void InitStringResource() override;

private:
    void FillTree();
    void SelectStartRow();
    void UpdateOkButton();
    // Whether the selected row may receive the clipboard.
    bool CanTakeSelected() const;

    TPasteTargetTree* FTreeView = nullptr;
    TVantProjectTree* FProjectTree = nullptr;
    TProjectManager* FProjectManager = nullptr;
    TClipboardType FClipboardType = CtNone;
    QString FID;
    QList<TVantTreeViewItem*> FClipboardList;
};
