/*
 * Keeps one label that shows a picture at the mouse position. The static methods fetch it through
 * GetCustomCursor, which makes it when it is missing. Size and hot spot are stored beside the
 * label, so they outlive it and a new label starts with the stored size.
 */
#include "controls/CustomCursor.h"

#include <QImageReader>
#include <QPointer>

#include "foundation/core/Rounding.h"
#include "foundation/core/SysUtils.h"

namespace {

struct TCursorState {
    // Becomes null by itself when the parent window deletes the label, which is how
    // GetCustomCursor knows to make another.
    QPointer<TCustomCursor> Instance;
    QSizeF Size;
    QPointF Offset;
};

TCursorState& State()
{
    static TCursorState state;
    return state;
}

} // namespace

TCustomCursor::TCustomCursor(QWidget* owner) : QLabel(owner)
{
    setObjectName(QStringLiteral("TCustomCursor"));
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // The picture is stretched to the label, so SetSize scales what is shown.
    setScaledContents(true);
    if (!owner) {
        // Without a main window it follows the mouse as a window of its own.
        setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_ShowWithoutActivating, true);
    }
    hide();
}

TCustomCursor* TCustomCursor::GetCustomCursor()
{
    TCursorState& state = State();
    if (!state.Instance) {
        state.Instance = new TCustomCursor(GetApplicationMainForm());
        state.Instance->resize(RoundHalfEven(state.Size.width()), RoundHalfEven(state.Size.height()));
    }
    return state.Instance;
}

void TCustomCursor::SetCursor(const QImage& bitmap, qreal offsetX, qreal offsetY)
{
    TCustomCursor* cursor = GetCustomCursor();
    cursor->setPixmap(QPixmap::fromImage(bitmap));
    // A null image clears the picture but keeps the last size; the hot spot is still replaced.
    if (!bitmap.isNull())
        SetSize(QSizeF(bitmap.size()));
    State().Offset = QPointF(offsetX, offsetY);
}

void TCustomCursor::SetCursor(const QString& fileName, qreal offsetX, qreal offsetY)
{
    QImageReader reader(fileName);
    const QImage bitmap = reader.read();
    if (bitmap.isNull())
        throw EBitmapLoadError(
            QStringLiteral("Cannot load the picture \"%1\": %2").arg(fileName, reader.errorString()));
    SetCursor(bitmap, offsetX, offsetY);
}

void TCustomCursor::SetSize(const QSizeF& size)
{
    State().Size = size;
    GetCustomCursor()->resize(RoundHalfEven(size.width()), RoundHalfEven(size.height()));
}

void TCustomCursor::Show(qreal screenX, qreal screenY)
{
    TCustomCursor* cursor = GetCustomCursor();
    // With the mouse at (500, 300) and the hot spot at (8, 4), the corner is (492, 296); in a
    // parent whose client area starts at (100, 50) that becomes (392, 246).
    const QPointF corner(screenX - State().Offset.x(), screenY - State().Offset.y());
    const QPointF local = cursor->parentWidget() ? cursor->parentWidget()->mapFromGlobal(corner) : corner;
    cursor->move(RoundHalfEven(local.x()), RoundHalfEven(local.y()));
    if (cursor->isHidden())
        cursor->show();
    cursor->raise();
}

void TCustomCursor::Close()
{
    if (State().Instance && !State().Instance->isHidden())
        State().Instance->hide();
}

bool TCustomCursor::IsShown()
{
    // isHidden() tells whether the label itself was hidden, so a label shown in a parent that is
    // not visible still counts as shown.
    return State().Instance && !State().Instance->isHidden();
}

void TCustomCursor::Release()
{
    // The stored size and hot spot stay; a later call that needs the label makes a new one.
    delete State().Instance.data();
    State().Instance = nullptr;
}

QSizeF TCustomCursor::Size()
{
    return State().Size;
}

QPointF TCustomCursor::Offset()
{
    return State().Offset;
}
