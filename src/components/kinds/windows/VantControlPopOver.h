#pragma once
// The control popover: the dark bar of text commands a phone shows over selected text,
// with a small pointer under the selected command. Its text is a comma-separated list of
// commands; each gets a segment as wide as its share of the characters, a separator
// after it and a link area.

#include <QList>

#include "components/VantTextComponent.h"
#include "components/kinds/frame/VantKindFrame.h"

class TVantControlPopOver : public TVantStyleTextComponent {
    Q_OBJECT
    Q_PROPERTY(int SelectedIndex READ SelectedIndex WRITE SetSelectedIndex)

public:
    using TVantStyleTextComponent::TVantStyleTextComponent;

    // One command's segment, the rectangle of its text (and link area) and the
    // separator after it.
    struct TPopOverSegment {
        QRectF Segment;
        QRectF Text;
        QRectF Separator;
    };
    // The segments at the current width; none while no character is counted.
    QList<TPopOverSegment> Segments() const;
    // Where the pointer goes; empty when the selected index names no command.
    QRectF PointerRect() const;
    // Commands times 20, plus 40, plus a separator per command.
    qreal MinimumWidth() const;
    int CharacterCount() const { return FCharacterCount; }
    qreal SeparatorWidth() const { return FSepatorWidth; }

    void DrawFace(QPainter& ACanvas) override;
    void LoadLookFromModel() override;
    void DoMeasureSize() override;
    void DoTextChanged(const QString& AText) override;
    void SetDefaultText() override;

protected:
    void DoInitialize() override;

private:
    void CountCharacters();

    qreal FSepatorWidth = 2;
    QImage FSepartorBmp;
    TKindLookPicture FSelectedThumb;
    TKindLookPicture FSelectedLeft;
    TKindLookPicture FSelectedCenter;
    TKindLookPicture FSelectedRight;
    int FCharacterCount = 0;
};
