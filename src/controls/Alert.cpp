/*
 * Builds a modal dialog around a centred text, waits for it to close and leaves the answer in the
 * shared LastResult.
 */
#include "controls/Alert.h"

#include <QApplication>
#include <QLabel>

int TAlert::LastResult = mrNone;

namespace {

class TFrm_Alert : public TFrm_Dialog {
public:
    TFrm_Alert(const QString& text, const QString& title, int width, int height, TDialogButtonTypes buttons)
        : TFrm_Dialog(QApplication::activeWindow())
    {
        setWindowTitle(title.isEmpty() ? QStringLiteral("提示") : title);
        auto* label = new QLabel(text, this);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        label->setContentsMargins(24, 8, 24, 8);
        label->setProperty(VantAlignProperty, QStringLiteral("Client"));
        // Each dimension falls back on its own: a width of 500 with height 0 gives 500 by 140.
        resize(width > 0 ? width : 360, height > 0 ? height : 140);
        DoCreateInitia(buttons, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
    }
};

// Blocks until the box closes. The next box overwrites LastResult, so a caller has to read its
// answer before showing another.
int Run(const QString& text, const QString& title, int width, int height, TDialogButtonTypes buttons)
{
    TFrm_Alert dialog(text, title, width, height, buttons);
    TAlert::LastResult = dialog.exec();
    return TAlert::LastResult;
}

} // namespace

void TAlert::Ok(const QString& text, const QString& title, int width, int height)
{
    Run(text, title, width, height, {BtOk});
}

void TAlert::OkCanel(const QString& text, const QString& title)
{
    Run(text, title, 0, 0, {BtOk, BtCancel});
}
