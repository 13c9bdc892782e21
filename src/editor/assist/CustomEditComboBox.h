#pragma once
// TCustomEditComboBox: the small drop-down field of the assist toolbar. It lists the
// sub-items of the selected component by name; picking one in the list raises OnChange,
// and with CanEdit the current item's name is edited in place and written back into the
// items when the field loses the focus (OnTextChange when it changed). The items may be
// given as a list or as one text split at Delimiter. The box owns its list of names.

#include <QListWidget>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "foundation/core/VantTypes.h"

class QLineEdit;
class TVantComponent;
class TCustomEditComboBox;

// The list that opens under the box: a top-level popup, closed by a press outside it. A
// press on its own box closes it without reaching the box, so that the same press does
// not open it again.
class TEditComboListPopup : public QWidget {
    Q_OBJECT
public:
    explicit TEditComboListPopup(TCustomEditComboBox* AOwner);
    QListWidget* ListBox() const { return FListBox; }

protected:
    void mousePressEvent(QMouseEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;

private:
    friend class TCustomEditComboBox;
    TCustomEditComboBox* FOwner;
    QListWidget* FListBox;
};

class TCustomEditComboBox : public QWidget {
    Q_OBJECT
public:
    explicit TCustomEditComboBox(QWidget* AOwner = nullptr);
    ~TCustomEditComboBox() override;

    // ---- the items ----
    const QStringList& Items() const { return FItems; }
    // Replaces the items and refreshes the shown text.
    void SetItems(const QStringList& AValue);
    QString ItemText() const { return FItemText; }
    // The items become the parts of the text split at Delimiter (empty parts kept).
    void SetItemText(const QString& AValue);
    QChar Delimiter() const { return FDelimiter; }
    // Splits ItemText again at the new character.
    void SetDelimiter(QChar AValue);
    int ItemIndex() const { return FItemIndex; }
    // An index above the number of items raises "Index Out of Bounds"; the number of
    // items itself (or -1) shows an empty field.
    void SetItemIndex(int AValue);

    // ---- the list ----
    int RowCount() const { return FRowCount; }
    void SetRowCount(int AValue) { FRowCount = AValue; }
    float ItemHeight() const { return FItemHeight; }
    void SetItemHeight(float AValue) { FItemHeight = AValue; }
    void OpenList();
    void CloseList();
    bool IsListOpen() const { return FIsListOpen; }
    // The open list; nullptr while closed.
    TEditComboListPopup* ListPopup() const { return FPopup; }

    // ---- editing ----
    bool CanEdit() const { return FCanEdit; }
    void SetCanEdit(bool AValue);
    // What the field shows.
    QString Text() const;
    TVantComponent* TargetCom() const;
    void SetTargetCom(TVantComponent* AValue);

    // ---- parts ----
    QLineEdit* Field() const { return FField; }
    QWidget* Button() const { return FButton; }

    // An item was chosen in the list.
    TNotifyEvent OnChange;
    // The current item's name was edited.
    TNotifyEvent OnTextChange;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    friend class TEditComboListPopup;
    void RefreshText();
    void ToggleList();
    void ChooseRow(int ARow);
    void FieldExit();
    void PopupShown(bool AValue);

    QStringList FItems;
    QString FItemText;
    QChar FDelimiter = QLatin1Char(',');
    int FItemIndex = -1;
    int FRowCount = 5;
    float FItemHeight = 24;
    bool FCanEdit = false;
    bool FIsListOpen = false;
    QString FOldText;
    QPointer<QObject> FTargetCom;
    QLineEdit* FField = nullptr;
    QWidget* FButton = nullptr;
    QPointer<TEditComboListPopup> FPopup;
};
