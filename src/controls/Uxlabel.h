#pragma once
// TUxlabel: a text label that can behave like a web link. With IsLink on, the pointer
// over it shows the hand cursor, and the text is underlined and takes the link colour
// while hovered (or is underlined always with IsUnderLineAlways). A click is reported
// through clicked(); the owner decides what it opens.

#include <QLabel>

#include "foundation/core/VantTypes.h"

class TUxlabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool IsLink READ IsLink WRITE SetIsLink)
    Q_PROPERTY(bool IsUnderLineAlways READ IsUnderLineAlways WRITE SetIsUnderLineAlways)
    Q_PROPERTY(bool IsShowLinkColor READ IsShowLinkColor WRITE SetIsShowLinkColor)
    Q_PROPERTY(bool IsUnderLine READ IsUnderLine WRITE SetIsUnderLine)
    Q_PROPERTY(quint32 FontNormalColor READ FontNormalColor WRITE SetFontNormalColor)
    Q_PROPERTY(quint32 LinkColor READ LinkColor WRITE SetLinkColor)
public:
    // Reacts to the mouse, sizes itself to its text and never trims it; the normal colour
    // is the label's current text colour.
    explicit TUxlabel(QWidget* owner = nullptr);
    explicit TUxlabel(const QString& text, QWidget* owner = nullptr);

    bool IsLink() const { return FIsLink; }
    void SetIsLink(bool value);
    bool IsUnderLineAlways() const { return FIsUnderLineAlways; }
    void SetIsUnderLineAlways(bool value);
    bool IsShowLinkColor() const { return FIsShowLinkColor; }
    void SetIsShowLinkColor(bool value);
    bool IsUnderLine() const { return FIsUnderLine; }
    void SetIsUnderLine(bool value);
    TAlphaColor FontNormalColor() const { return FFontNormalColor; }
    // Takes effect at once.
    void SetFontNormalColor(TAlphaColor value);
    TAlphaColor LinkColor() const { return FLinkColor; }
    // Shows from the next hover.
    void SetLinkColor(TAlphaColor value) { FLinkColor = value; }

    bool IsHovered() const { return FIsHovered; }
    // The colour the text is drawn in now.
    TAlphaColor FontColor() const { return FFontColor; }
    bool IsUnderlined() const { return font().underline(); }

    // Sets the text and sizes the label to it.
    void SetText(const QString& text);

signals:
    // The left button was pressed and released over the label.
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ApplyLook();
    void SetFontColor(TAlphaColor color);

    bool FIsLink = false;
    bool FIsUnderLineAlways = false;
    bool FIsHovered = false;
    TAlphaColor FFontNormalColor = 0xFF000000u;
    TAlphaColor FLinkColor = 0xFFEB6840u;
    bool FIsShowLinkColor = true;
    bool FIsUnderLine = true;
    TAlphaColor FFontColor = 0;
    bool FPressed = false;
};

// A one-line label that never asks for the width of its text: a text wider than the label
// is drawn cut with "…" at its end, and the whole text becomes the label's tool tip. For
// texts of any length (a project's title) in rows whose width must not follow them.
class TElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit TElidedLabel(QWidget* owner = nullptr);

    // The text as drawn now (the whole text when it fits).
    QString ShownText() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
