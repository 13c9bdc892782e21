#include "controls/ClipboardText.h"

#include <QClipboard>
#include <QGuiApplication>

#include "foundation/core/SysLogger.h"

namespace {

QClipboard* Clipboard()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

QString GetClipboardText()
{
    try {
        if (QClipboard* clipboard = Clipboard())
            return clipboard->text(QClipboard::Clipboard);
    } catch (const std::exception& e) {
        AppendSysLog(QStringLiteral("Reading the clipboard failed: %1").arg(QString::fromUtf8(e.what())));
    }
    return QString();
}

bool SetClipboardText(const QString& text)
{
    try {
        QClipboard* clipboard = Clipboard();
        if (!clipboard)
            return false;
        clipboard->setText(text, QClipboard::Clipboard);
        return true;
    } catch (const std::exception& e) {
        AppendSysLog(QStringLiteral("Writing the clipboard failed: %1").arg(QString::fromUtf8(e.what())));
    }
    return false;
}
