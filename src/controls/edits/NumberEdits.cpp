/*
 * Checks and corrects the numbers typed into an edit box or an editable combo box. Both boxes hand
 * Enter, loss of focus and, for the combo box, list choices and wheel steps to
 * TNumberBoxCore::Commit, which has TNumberModel::Verify correct the text, writes it back and
 * calls OnChange if it differs from the last committed one. The filter only limits the characters;
 * the range counts at the commit. FocusIn has to come before the typing, as it stores the value
 * that an unreadable entry falls back to.
 */
#include "controls/edits/NumberEdits.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "controls/HintManager.h"

// =======================================================================================
// TNumberModel

QString TNumberModel::FormatFloat(double AValue)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    // The shortest text that reads back as the same number, never with an exponent.
    QString text = c.toString(AValue, 'f', QLocale::FloatingPointShortest);
    // Negative zero would otherwise be shown with its sign.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

// Text such as "inf" or "nan" is refused although QLocale can read it. On failure AValue stays
// untouched, as in ReadInteger, so a caller can try a second text with the same variable.
bool TNumberModel::ReadFloat(const QString& AText, double& AValue)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(AText.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return false;
    AValue = value;
    return true;
}

bool TNumberModel::ReadInteger(const QString& AText, int& AValue)
{
    bool ok = false;
    // Fails for "1.5" and also for a number too large for an int, so such entries are treated as
    // unreadable.
    const int value = QLocale::c().toInt(AText.trimmed(), &ok);
    if (!ok)
        return false;
    AValue = value;
    return true;
}

QString NumberRangeHintText(double AMin, double AMax)
{
    return QStringLiteral("取值范围：%1 ~ %2").arg(TNumberModel::FormatFloat(AMin), TNumberModel::FormatFloat(AMax));
}

void ShowNumberRangeHint(QWidget* ABox, double AMin, double AMax)
{
    if (!ABox)
        return;
    // From the event loop: a box corrects its value also while it loses the focus, which
    // happens while its window goes.
    QPointer<QWidget> box(ABox);
    const QString text = NumberRangeHintText(AMin, AMax);
    QTimer::singleShot(0, ABox, [box, text] {
        if (box && box->isVisible())
            GetHintManager()->ShowHintNow(box, text);
    });
}

QString TNumberModel::RangeHintText() const
{
    return NumberRangeHintText(MinValue, MaxValue);
}

// With a range of 0 to 100 and OldText "20", "150" gives Text "100", marks the check as out of
// range and leaves OldText at "20"; an entry of "-" cannot be read and gives "20" again.
void TNumberModel::Verify(const QString& AText, QObject* ASender)
{
    bool isValid = true;
    FOutOfRange = false;
    if (AText.isEmpty()) {
        // An allowed empty text leaves FText as it was, so Value still gives the last number;
        // ValidateText lets the empty text itself through.
        if (!IsAllowEmpty) {
            FText = QString::number(DefaultValue);
            isValid = false;
        }
    } else {
        // Without an earlier text, the default value becomes the fallback for the read below.
        if (FOldText.isEmpty()) {
            FOldText = QString::number(DefaultValue);
            isValid = false;
        }
        if (NumberType == TNumberType::Integer) {
            int value = 0;
            if (!ReadInteger(AText, value) && !ReadInteger(FOldText, value))
                value = 0;
            if (HasRange() && value < MinValue) {
                value = MinValue;
                isValid = false;
                FOutOfRange = true;
            } else if (HasRange() && value > MaxValue) {
                value = MaxValue;
                isValid = false;
                FOutOfRange = true;
            }
            FText = QString::number(value);
        } else {
            double value = 0;
            if (!ReadFloat(AText, value) && !ReadFloat(FOldText, value))
                value = 0;
            if (HasRange() && value < MinValue) {
                value = MinValue;
                isValid = false;
                FOutOfRange = true;
            } else if (HasRange() && value > MaxValue) {
                value = MaxValue;
                isValid = false;
                FOutOfRange = true;
            }
            FText = FormatFloat(value);
        }
    }
    // A value moved into the range must not become the fallback, so OldText changes only after a
    // valid check.
    if (isValid)
        FOldText = FText;
    if (OnVerify)
        OnVerify(ASender, isValid);
}

// Meant for whole numbers: a Text of "1.5" cannot be read here and leads on to OldText or the
// default, so a Float box is read with FloatValue.
int TNumberModel::Value() const
{
    int value = 0;
    if (ReadInteger(FText, value) || ReadInteger(FOldText, value))
        return value;
    return DefaultValue;
}

double TNumberModel::FloatValue() const
{
    double value = 0;
    if (ReadFloat(FText, value) || ReadFloat(FOldText, value))
        return value;
    return DefaultValue;
}

// =======================================================================================
// TNumberFilter

QValidator::State TNumberFilter::validate(QString& AInput, int&) const
{
    // An empty filter lets every character through.
    if (FFilterChar.isEmpty())
        return Acceptable;
    for (const QChar ch : AInput)
        if (!FFilterChar.contains(ch))
            return Invalid;
    // Only single characters are checked, not their order: "1-2" passes here and is dealt with by
    // Verify at the commit.
    return Acceptable;
}

// =======================================================================================
// TNumberBoxCore

TNumberBoxCore::TNumberBoxCore(QObject* AOwner) : Filter(new TNumberFilter(AOwner)), FOwner(AOwner)
{
}

QString TNumberBoxCore::ValidateText(const QString& AText)
{
    Model.Verify(AText, FOwner);
    // With auto-correct off the typed text stays, though the model already holds the corrected
    // one. An empty text stays too where it is allowed, since Model.Text() would bring back the
    // old number.
    if (AText != Model.Text() && Model.IsAutoCorrect && (!Model.IsAllowEmpty || !AText.isEmpty()))
        return Model.Text();
    return AText;
}

void TNumberBoxCore::Commit(QLineEdit* AEdit, QWidget* AHintAt, bool ADeferHint)
{
    if (!AEdit)
        return;
    // Comes before the check, so a range set by the handler applies to this very text.
    if (OnBeforeCommit)
        OnBeforeCommit();
    const QString text = ValidateText(AEdit->text());
    if (text != AEdit->text()) {
        // The correction is written without textChanged, so listeners do not take it for typing.
        const QSignalBlocker blocker(AEdit);
        AEdit->setText(text);
    }
    if (Model.WasOutOfRange()) {
        QPointer<QWidget> at(AHintAt ? AHintAt : AEdit);
        const QString text = Model.RangeHintText();
        if (!ADeferHint) {
            GetHintManager()->ShowHintNow(at, text);
        } else {
            // Left for the event loop: a box loses the focus also while its window goes.
            QTimer::singleShot(0, at, [at, text] {
                if (at && at->isVisible())
                    GetHintManager()->ShowHintNow(at, text);
            });
        }
    }
    // The corrected texts are compared: after a commit of "100" with that maximum, typing "150"
    // shows the hint and puts "100" back but raises no OnChange.
    if (text == FCommitted)
        return;
    // Stored before the call, so a commit from within the handler finds the same text and does not
    // call it again. It is stored as well when the handler is parked, so a change made on leaving
    // is not reported later.
    FCommitted = text;
    if (OnChange)
        OnChange(FOwner);
}

void TNumberBoxCore::FocusIn(QLineEdit* AEdit)
{
    if (!AEdit)
        return;
    // After the press that brought the focus has placed the cursor.
    QPointer<QLineEdit> edit(AEdit);
    QTimer::singleShot(0, AEdit, [edit] {
        if (edit && edit->hasFocus())
            edit->selectAll();
    });
    // The text as this box's own kind of number ("1.5" stays in a Float box).
    if (Model.NumberType == TNumberType::Integer) {
        int value = 0;
        // An entry that cannot be read later goes back to the number shown now, or to 0 if this
        // text is no number either.
        Model.SetOldText(QString::number(TNumberModel::ReadInteger(AEdit->text(), value) ? value : 0));
    } else {
        double value = 0;
        Model.SetOldText(TNumberModel::FormatFloat(TNumberModel::ReadFloat(AEdit->text(), value) ? value : 0));
    }
    if (!AcceptExit && FParked) {
        OnChange = FOldOnChange;
        FOldOnChange = nullptr;
        FParked = false;
    }
}

void TNumberBoxCore::FocusOut(QLineEdit* AEdit, QWidget* AHintAt)
{
    if (!AEdit)
        return;
    // Parked before the commit, which therefore finds no handler to call. FParked keeps a second
    // loss of focus from overwriting the stored handler with the empty one.
    if (!AcceptExit && !FParked) {
        FOldOnChange = OnChange;
        OnChange = nullptr;
        FParked = true;
    }
    Commit(AEdit, AHintAt, true);
    AEdit->deselect();
}

void TNumberBoxCore::SetText(QLineEdit* AEdit, const QString& AText)
{
    if (!AEdit)
        return;
    const QString text = ValidateText(AText);
    // Counts as committed, so leaving the box afterwards without a change raises no OnChange.
    // OnVerify does fire, but no range hint is shown.
    FCommitted = text;
    const QSignalBlocker blocker(AEdit);
    AEdit->setText(text);
}

// =======================================================================================
// TNumberEdit

TNumberEdit::TNumberEdit(QWidget* AOwner) : QLineEdit(AOwner), TNumberBoxProperties(this)
{
    setValidator(FCore.Filter);
    SetNumberType(TNumberType::Integer);
    SetMinValue(0);
    SetMaxValue(100);
}

// The Float filter depends on the minimum at this moment, and SetMinValue does not renew it. For
// negative decimals set the minimum first: -5 and then Float allows "-", the other order does not.
void TNumberEdit::SetNumberType(TNumberType AValue)
{
    FCore.Model.NumberType = AValue;
    if (AValue == TNumberType::Integer)
        SetFilterChar(QStringLiteral("-0123456789"));
    else
        SetFilterChar(MinValue() < 0 ? QStringLiteral("-.0123456789") : QStringLiteral(".0123456789"));
}

void TNumberEdit::keyPressEvent(QKeyEvent* AEvent)
{
    // Committed before QLineEdit handles the key, so handlers of returnPressed see the corrected
    // text.
    if (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter)
        FCore.Commit(this);
    QLineEdit::keyPressEvent(AEvent);
}

void TNumberEdit::focusInEvent(QFocusEvent* AEvent)
{
    QLineEdit::focusInEvent(AEvent);
    FCore.FocusIn(this);
}

void TNumberEdit::focusOutEvent(QFocusEvent* AEvent)
{
    // Before the base call, which emits editingFinished, so that its handlers read the corrected
    // text.
    FCore.FocusOut(this);
    QLineEdit::focusOutEvent(AEvent);
}

// =======================================================================================
// TNumberComboEdit

TNumberComboEdit::TNumberComboEdit(QWidget* AOwner) : QComboBox(AOwner), TNumberBoxProperties(this)
{
    // Must come first: lineEdit() is null until the box is editable.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // A typed number is the number typed: no completion from the list ("3" is not "32").
    setCompleter(nullptr);
    lineEdit()->setValidator(FCore.Filter);
    FCore.OldValue = -727379968;
    SetNumberType(TNumberType::Integer);
    SetMinValue(0);
    SetMaxValue(100);
    // A chosen item is committed like typed text.
    connect(this, &QComboBox::activated, this, [this] { FCore.Commit(lineEdit(), this); });
}

// Here the minus sign depends on the minimum for both types, so a negative minimum has to be set
// before the type.
void TNumberComboEdit::SetNumberType(TNumberType AValue)
{
    FCore.Model.NumberType = AValue;
    if (AValue == TNumberType::Integer)
        SetFilterChar(MinValue() < 0 ? QStringLiteral("-0123456789") : QStringLiteral("0123456789"));
    else
        SetFilterChar(MinValue() < 0 ? QStringLiteral("-.0123456789") : QStringLiteral(".0123456789"));
}

void TNumberComboEdit::hidePopup()
{
    QComboBox::hidePopup();
    // Commits whenever the list closes, with or without a choice. The activated signal may commit
    // once more, but an unchanged text raises no second OnChange.
    FCore.Commit(lineEdit(), this);
}

void TNumberComboEdit::keyPressEvent(QKeyEvent* AEvent)
{
    if (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) {
        FCore.Commit(lineEdit(), this);
        // Enter ends here and is not passed on to the parent, so it does not press a dialog's
        // default button.
        AEvent->accept();
        return;
    }
    QComboBox::keyPressEvent(AEvent);
}

void TNumberComboEdit::focusInEvent(QFocusEvent* AEvent)
{
    QComboBox::focusInEvent(AEvent);
    FCore.FocusIn(lineEdit());
}

void TNumberComboEdit::focusOutEvent(QFocusEvent* AEvent)
{
    // The list taking the focus while it is open is no leaving.
    if (!(view() && view()->isVisible()))
        FCore.FocusOut(lineEdit(), this);
    QComboBox::focusOutEvent(AEvent);
}

void TNumberComboEdit::wheelEvent(QWheelEvent* AEvent)
{
    // Accepted before anything else, so a scroll area around the box does not scroll, even with an
    // empty list or at its ends.
    AEvent->accept();
    if (count() == 0)
        return;
    // Some wheel movements come only as horizontal ones; the sign alone counts, not the size.
    const int delta = AEvent->angleDelta().y() != 0 ? AEvent->angleDelta().y() : AEvent->angleDelta().x();
    if (delta == 0)
        return;
    // From the item the box shows (typed text may name one).
    const int shown = findText(lineEdit()->text());
    const int from = shown >= 0 ? shown : currentIndex();
    const int index = std::clamp(from + (delta < 0 ? -1 : 1), 0, count() - 1);
    // Both must match to stop. With the items 10, 12, 14, the last one current and "13" typed, a
    // step up is held at index 2, yet the text differs and becomes "14".
    if (index == currentIndex() && lineEdit()->text() == itemText(index))
        return;
    setCurrentIndex(index);
    // setCurrentIndex does nothing when the index is already current, so typed text has to be
    // replaced here.
    lineEdit()->setText(itemText(index));
    FCore.Commit(lineEdit(), this);
}
