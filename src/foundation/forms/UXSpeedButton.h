#pragma once
// The toolkit's owner-drawn image button: a picture centred in the button (text beside
// it when shown), a soft highlight under the mouse, an optional border and an optional
// checked state.

#include <QAbstractButton>
#include <QImage>

class TUXSpeedButton : public QAbstractButton {
    Q_OBJECT
public:
    // Bitmap size 16, hover alpha 0.1, text hidden, no group.
    explicit TUXSpeedButton(QWidget* owner = nullptr);

    int BitmapSize() const { return FBitmapSize; }
    void SetBitmapSize(int value);
    bool BorderVisible() const { return FBorderVisible; }
    void SetBorderVisible(bool value);
    bool CanChecked() const { return FCanChecked; }
    // Also unchecks the button.
    void SetCanChecked(bool value);
    bool IsChecked() const { return isChecked(); }
    // Takes effect only while CanChecked is on.
    void SetIsChecked(bool value);
    bool TextVisible() const { return FTextVisible; }
    // Showing the text hides the drop-down arrow.
    void SetTextVisible(bool value);
    bool DropDownArrowVisible() const { return FDropDownArrowVisible; }
    void SetDropDownArrowVisible(bool value);
    qreal HoverAlpha() const { return FHoverAlpha; }
    void SetHoverAlpha(qreal value);
    const QImage& Bitmap() const { return FBitmap; }
    // The picture is copied.
    void SetBitmap(const QImage& value);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int FBitmapSize = 16;
    bool FBorderVisible = false;
    bool FCanChecked = false;
    bool FTextVisible = false;
    bool FDropDownArrowVisible = false;
    qreal FHoverAlpha = 0.1;
    bool FHover = false;
    QImage FBitmap;
};
