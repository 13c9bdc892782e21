#pragma once
// The marks typed at the start of the lines of the option groups and the form's rows:
// radio and check-box marks, the labelled input's "label,input" text and the form's
// "label,values,mark" lines. Pure functions of the text; the kinds measure and draw.

#include <QString>
#include <QtGlobal>

// The picture an option line asks for.
enum class TOptionMark { None, Selected, Normal, Disabled, DisabledSelected };

// One option line: its picture and the caption shown beside it.
struct TOptionItem {
    TOptionMark Mark = TOptionMark::None;
    QString Caption;
    bool HasPicture() const { return Mark != TOptionMark::None; }
    bool IsDisabled() const { return Mark == TOptionMark::Disabled || Mark == TOptionMark::DisabledSelected; }
    bool operator==(const TOptionItem&) const = default;
};

// A radio line (marks compared without regard to case): "(o)" selected, "( )" and "()"
// normal, "-( )" / "-()" ... "-" disabled, "-(o)" ... "-" disabled and selected; the
// caption is the rest, a space after the bracket kept. Anything else is plain text.
TOptionItem ParseRadioLine(const QString& ALine);
// A check-box line: "[]" and "[ ]" unticked (Normal), "[x]" ticked (Selected), the same
// with a leading "-" and a final "-" disabled. Anything else is plain text.
TOptionItem ParseCheckLine(const QString& ALine);

// The labelled input's text: the label before the first ",", the input after it; without a
// comma all of it is the label.
struct TLabelledInputText {
    QString Label;
    QString Input;
    bool operator==(const TLabelledInputText&) const = default;
};
TLabelledInputText SplitLabelledInput(const QString& AText);

// The kind of a form row.
enum TFormType : quint8 {
    FmNone = 0,
    FmInput = 1,
    FmArea = 2,
    FmCheck = 3,
    FmCheckSelect = 4,
    FmRadio = 5,
    FmRadioSelect = 6,
    FmCombo = 7
};

// One form row: its label, its value (the options of check and radio rows, comma
// separated), its box width in percent of the room right of the labels and its kind.
struct TFormRow {
    QString Label;
    QString Value;
    int Width = 0;
    TFormType Type = FmNone;
    bool operator==(const TFormRow&) const = default;
};

// One line of the form's text, trimmed: "label[,values][,mark]". The last part after
// at least two commas is a mark: "()", "(o)", "[]", "[x]", "v<width>", "=<width>" or a
// width; a width with a digit is at most 100 (5 when it is no integer) and at least
// AMinWidth (the width of "AAA" rounded up). A line of at most one comma ending in an
// unescaped "=" is a text area.
TFormRow ParseFormLine(const QString& ALine, int AMinWidth);
