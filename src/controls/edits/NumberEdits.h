#pragma once
// The number boxes of dialogs and panels: TNumberEdit, an edit box, and TNumberComboEdit,
// an edit box with a drop-down list of preset values (the inspector's font sizes). Both
// keep their rules in a TNumberModel: the number type, an optional range, a default
// value, whether the box may stay empty and whether a wrong entry is replaced by the
// corrected value. Typed text is checked when it is committed (Enter, leaving the box,
// choosing a list item): the model corrects it, remembers the last good text and reports
// the outcome through OnVerify; OnChange follows when the committed text changed.
//
// Decimals are read and written with "." whatever the user's locale, so a value reads
// back as it was written.

#include <QComboBox>
#include <QLineEdit>
#include <QValidator>
#include <functional>

#include "foundation/core/VantTypes.h"

enum class TNumberType { Integer, Float };

using TNumberEditVerifyEvent = std::function<void(QObject* Sender, bool AIsValid)>;

// The rules and the last checked texts of one number box.
class TNumberModel {
public:
    TNumberType NumberType = TNumberType::Integer;
    // The range applies only while MinValue < MaxValue.
    int MinValue = 0;
    int MaxValue = 0;
    int DefaultValue = 0;
    bool IsAllowEmpty = false;
    bool IsAutoCorrect = true;
    TNumberEditVerifyEvent OnVerify;

    bool HasRange() const { return MinValue < MaxValue; }
    // The last checked text, corrected.
    const QString& Text() const { return FText; }
    // The last text that passed the check unchanged: the fallback for unreadable entries.
    const QString& OldText() const { return FOldText; }
    void SetOldText(const QString& AValue) { FOldText = AValue; }

    // Checks a text: corrects it into Text, keeps it as OldText when it was good, and
    // fires OnVerify with the outcome (ASender is handed on).
    void Verify(const QString& AText, QObject* ASender = nullptr);
    // Whether the last check moved a number into the range.
    bool WasOutOfRange() const { return FOutOfRange; }
    // The short hint that tells the range ("取值范围：0 ~ 100").
    QString RangeHintText() const;
    // Text as a number, else OldText, else DefaultValue.
    int Value() const;
    double FloatValue() const;

    // A number as the boxes write it ("." as decimal separator, no exponent).
    static QString FormatFloat(double AValue);
    // Reads "1.5" (and nothing locale-dependent); false when the text is not a number.
    static bool ReadFloat(const QString& AText, double& AValue);
    static bool ReadInteger(const QString& AText, int& AValue);

private:
    QString FText;
    QString FOldText;
    bool FOutOfRange = false;
};

// The hint of a number box that moved a typed value into its range: the range, shown
// under the box with the toolkit's hint as soon as the event loop runs.
QString NumberRangeHintText(double AMin, double AMax);
void ShowNumberRangeHint(QWidget* ABox, double AMin, double AMax);

// The characters a user may type into a number box; anything else is refused as typed or
// pasted.
class TNumberFilter : public QValidator {
    Q_OBJECT
public:
    explicit TNumberFilter(QObject* AParent = nullptr) : QValidator(AParent) {}
    const QString& FilterChar() const { return FFilterChar; }
    void SetFilterChar(const QString& AValue) { FFilterChar = AValue; }
    State validate(QString& AInput, int& APos) const override;

private:
    QString FFilterChar;
};

// What both boxes share: the model, the filter, committing, and the change handler that is
// parked while the box is left with IsAcceptExit off.
class TNumberBoxCore {
public:
    explicit TNumberBoxCore(QObject* AOwner);

    TNumberModel Model;
    TNumberFilter* Filter = nullptr;
    bool AcceptExit = true;
    TNotifyEvent OnChange;
    // Before a typed text is checked: the owner may set the range as things stand now.
    std::function<void()> OnBeforeCommit;
    int OldValue = 0;

    // The check of a text about to be committed: the text to commit instead.
    QString ValidateText(const QString& AText);
    // Commits the edit's text: checked, corrected in the edit (a number moved into the
    // range tells the range under AHintAt, the edit when none), OnChange when it changed.
    void Commit(QLineEdit* AEdit, QWidget* AHintAt = nullptr, bool ADeferHint = false);
    // Focus in: the whole text selected, OldText read anew, a parked handler put back.
    void FocusIn(QLineEdit* AEdit);
    // Focus out: committed (with the handler parked first unless IsAcceptExit); the range
    // hint comes from the event loop.
    void FocusOut(QLineEdit* AEdit, QWidget* AHintAt = nullptr);
    // A text set by the program: checked, shown corrected when auto-correct would.
    void SetText(QLineEdit* AEdit, const QString& AText);

private:
    QObject* FOwner;
    TNotifyEvent FOldOnChange;
    bool FParked = false;
    // The text of the last commit (or of the last programmatic set).
    QString FCommitted;
};

// The settings and events both boxes publish, kept in their shared core.
class TNumberBoxProperties {
public:
    TNumberModel& NumberModel() { return FCore.Model; }
    TNumberType NumberType() const { return FCore.Model.NumberType; }
    int MinValue() const { return FCore.Model.MinValue; }
    void SetMinValue(int AValue) { FCore.Model.MinValue = AValue; }
    int MaxValue() const { return FCore.Model.MaxValue; }
    void SetMaxValue(int AValue) { FCore.Model.MaxValue = AValue; }
    int DefaultValue() const { return FCore.Model.DefaultValue; }
    void SetDefaultValue(int AValue) { FCore.Model.DefaultValue = AValue; }
    bool IsAllowEmpty() const { return FCore.Model.IsAllowEmpty; }
    void SetIsAllowEmpty(bool AValue) { FCore.Model.IsAllowEmpty = AValue; }
    bool IsAutoCorrect() const { return FCore.Model.IsAutoCorrect; }
    void SetIsAutoCorrect(bool AValue) { FCore.Model.IsAutoCorrect = AValue; }
    // Off: leaving the box raises no OnChange.
    bool IsAcceptExit() const { return FCore.AcceptExit; }
    void SetIsAcceptExit(bool AValue) { FCore.AcceptExit = AValue; }
    QString FilterChar() const { return FCore.Filter->FilterChar(); }
    void SetFilterChar(const QString& AValue) { FCore.Filter->SetFilterChar(AValue); }
    void SetOnVerify(TNumberEditVerifyEvent AValue) { FCore.Model.OnVerify = std::move(AValue); }
    // After a commit that changed the text (Enter, leaving the box).
    TNotifyEvent& OnChange() { return FCore.OnChange; }
    void SetOnChange(TNotifyEvent AValue) { FCore.OnChange = std::move(AValue); }
    // Before a typed text is checked (Enter, leaving the box): the range may be set anew.
    void SetOnBeforeCommit(std::function<void()> AValue) { FCore.OnBeforeCommit = std::move(AValue); }
    // The owner's last applied value; the box never reads it.
    int OldValue() const { return FCore.OldValue; }
    void SetOldValue(int AValue) { FCore.OldValue = AValue; }

    int Value() const { return FCore.Model.Value(); }
    double FloatValue() const { return FCore.Model.FloatValue(); }

protected:
    explicit TNumberBoxProperties(QObject* AOwner) : FCore(AOwner) {}
    TNumberBoxCore FCore;
};

class TNumberEdit : public QLineEdit, public TNumberBoxProperties {
    Q_OBJECT
public:
    // Integer, 0 to 100, default 0, filter "-0123456789".
    explicit TNumberEdit(QWidget* AOwner = nullptr);

    // Sets the key filter for the type (with the minimum as it is now).
    void SetNumberType(TNumberType AValue);

    // Checks the text (OnVerify) and shows it, corrected when auto-correct is on.
    void SetText(const QString& AText) { FCore.SetText(this, AText); }

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void focusInEvent(QFocusEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;
};

class TNumberComboEdit : public QComboBox, public TNumberBoxProperties {
    Q_OBJECT
public:
    // Editable, Integer, 0 to 100, default 0, filter "0123456789".
    explicit TNumberComboEdit(QWidget* AOwner = nullptr);

    void SetNumberType(TNumberType AValue);

    QString Text() const { return currentText(); }
    void SetText(const QString& AText) { FCore.SetText(lineEdit(), AText); }

    void hidePopup() override;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void focusInEvent(QFocusEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;
    // One list item per notch (below zero: the previous one), stopping at both ends.
    void wheelEvent(QWheelEvent* AEvent) override;
};
