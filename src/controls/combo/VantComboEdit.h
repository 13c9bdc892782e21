#pragma once
// The combo edits of the main window's search boxes: an edit with a drop-down arrow
// (TVantComboEditBase), and one with an item list in a popup under it (TVantComboEdit):
// Up and Down move in the list, Enter keeps the choice, Escape restores the text, the
// wheel steps through the items. The popup is a frameless window shown without taking
// the focus, so the edit keeps the keys; it closes when the edit loses the focus or on a
// press anywhere else in the main window (through the input hub).

#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <functional>

class TVantComboEdit;

enum class TDropDownKind { Custom, Native };

class TVantComboEditBase : public QLineEdit {
    Q_OBJECT
public:
    explicit TVantComboEditBase(QWidget* AParent = nullptr);

    // The drop-down arrow at the right end.
    QWidget* Arrow() const { return FArrow; }
    // A left click on the arrow: the edit takes the focus and drops its list down.
    virtual void DoButtonClick();

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    QWidget* FArrow = nullptr;
};

// The list inside the popup.
class TVantComboEditListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TVantComboEditListBox(TVantComboEdit* AEdit, QWidget* AParent);

protected:
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    TVantComboEdit* FEdit;
};

class TVantComboEdit : public TVantComboEditBase {
    Q_OBJECT
public:
    explicit TVantComboEdit(QWidget* AParent = nullptr);
    ~TVantComboEdit() override;

    void DoButtonClick() override;
    // Opens the list under the edit (only with items, and for the Custom kind).
    virtual void DropDown();
    // Closes the list; without AKeep the item index and text of the opening return.
    void CloseDropDown(bool AKeep);
    // Empties the list and the items; no item selected.
    void Clear();

    int ItemIndex() const { return FItemIndex; }
    // Below 0 is −1; past the end keeps the index; a selected item's text becomes the
    // edit's text (all of it selected unless read-only).
    void SetItemIndex(int AValue);
    int Count() const { return int(FItems.size()); }
    const QStringList& Items() const { return FItems; }
    // Rebuilds the list; the index stays when still valid, else none. The text stays.
    void SetItems(const QStringList& AItems);

    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int AValue) { FDropDownCount = AValue; }
    qreal ItemHeight() const { return FItemHeight; }
    void SetItemHeight(qreal AValue);
    // 0: as wide as the edit.
    qreal ItemWidth() const { return FItemWidth; }
    void SetItemWidth(qreal AValue);
    bool DroppedDown() const { return FDroppedDown; }
    TDropDownKind DropDownKind() const { return FDropDownKind; }
    void SetDropDownKind(TDropDownKind AValue) { FDropDownKind = AValue; }

    // The list and its popup (made on first use).
    TVantComboEditListBox* ListBox();
    QWidget* Popup();

    std::function<void(TVantComboEdit*)> OnPopup;
    std::function<void(TVantComboEdit*)> OnClosePopup;

    // A mouse release over a list item (the list box calls it): the item is selected in
    // the edit.
    virtual void ListItemClicked(int AIndex);

protected:
    // Makes AIndex the current item without touching the text.
    void MarkItemIndex(int AIndex);
    virtual TVantComboEditListBox* CreateListBox();
    // The list's rows are rebuilt from the items.
    virtual void RebuildList();
    void keyPressEvent(QKeyEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void moveEvent(QMoveEvent* AEvent) override;

private:
    // The input hub's mouse-down while the list is open: a press outside closes it.
    void HubMouseDown(QObject* ASender, Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, float AX, float AY);
    void PlacePopup();
    void EnsurePopup();
    bool CanUseList() const;

    int FDropDownCount = 8;
    QFrame* FPopup = nullptr;
    TVantComboEditListBox* FListBox = nullptr;
    QStringList FItems;
    int FItemIndex = -1;
    int FOldItemIndex = -1;
    QString FOldText;
    qreal FItemHeight = 19;
    qreal FItemWidth = 0;
    bool FDroppedDown = false;
    TDropDownKind FDropDownKind = TDropDownKind::Custom;
};
