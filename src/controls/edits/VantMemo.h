#pragma once
// The program's multi-line text boxes: TVantMemo (plain text) and TVantRichMemo (a box for
// text the program sets as rich text). Every multi-line box of the program is one of them,
// so that what a paste or a drop brings goes through one rule, TMemoPaste: only the
// source's text is inserted, as plain text. A missing source, one without text (a picture,
// a clipboard that nobody owns) or one whose text is empty inserts nothing and leaves the
// box as it was; rich-text and markdown readings of the source are never made.
//
// Qt's own insertion is never reached: the Qt we build on reads the first of the source's
// formats without looking whether it has any, and a source without formats (Ctrl+V while
// no program owns the clipboard, as on a fresh X session) ends the program there.

#include <QPlainTextEdit>
#include <QTextEdit>

class QMimeData;

// The rule both boxes paste and take drops by.
class TMemoPaste {
public:
    // Whether the source holds text to insert (false for no source).
    static bool CanInsert(const QMimeData* ASource);
    // The source's text to insert: empty when there is no source or it holds no text.
    static QString Text(const QMimeData* ASource);
};

// The paste and drop overrides of a multi-line box on the Qt box TQtBox (QPlainTextEdit or
// QTextEdit), by TMemoPaste's rule: what is inserted goes in as plain text, and nothing
// goes into a read-only box.
template <class TQtBox>
class TMemoBox : public TQtBox {
public:
    explicit TMemoBox(QWidget* AParent = nullptr) : TQtBox(AParent) {}

protected:
    bool canInsertFromMimeData(const QMimeData* ASource) const override { return TMemoPaste::CanInsert(ASource); }
    void insertFromMimeData(const QMimeData* ASource) override
    {
        if (this->isReadOnly())
            return;
        const QString text = TMemoPaste::Text(ASource);
        if (!text.isEmpty())
            this->insertPlainText(text);
    }
};

// A plain-text multi-line box.
class TVantMemo : public TMemoBox<QPlainTextEdit> {
    Q_OBJECT
public:
    explicit TVantMemo(QWidget* AParent = nullptr);
};

// A multi-line box on QTextEdit, for text the program sets as rich text; what is pasted
// or dropped goes in as plain text, as in TVantMemo.
class TVantRichMemo : public TMemoBox<QTextEdit> {
    Q_OBJECT
public:
    explicit TVantRichMemo(QWidget* AParent = nullptr);
};
