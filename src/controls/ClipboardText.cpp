/*
 * Reads and writes the system clipboard as plain text or as UTF-8 bytes under a caller's MIME
 * type. The public routines get the clipboard from one helper and treat a null from it as nothing
 * to read or nowhere to write. Standard exceptions are logged and end in an empty text or false,
 * so callers look only at the result.
 */
#include "controls/ClipboardText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "foundation/core/SysLogger.h"

namespace {

QClipboard* Clipboard()
{
    // The clipboard belongs to the GUI application; with a plain QCoreApplication, or none, the
    // cast gives null.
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

bool SetClipboardTypedText(const QString& AMimeType, const QString& AText)
{
    try {
        QClipboard* clipboard = Clipboard();
        if (!clipboard)
            return false;
        auto* data = new QMimeData();
        data->setData(AMimeType, AText.toUtf8());
        data->setText(AText);
        // The clipboard takes ownership of data here, so it is not deleted afterwards.
        clipboard->setMimeData(data, QClipboard::Clipboard);
        return true;
    } catch (const std::exception& e) {
        AppendSysLog(QStringLiteral("Writing the clipboard failed: %1").arg(QString::fromUtf8(e.what())));
    }
    return false;
}

QString GetClipboardTypedText(const QString& AMimeType, qsizetype AMaxBytes)
{
    try {
        QClipboard* clipboard = Clipboard();
        const QMimeData* data = clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
        if (!data || !data->hasFormat(AMimeType))
            return QString();
        const QByteArray bytes = data->data(AMimeType);
        // The limit counts UTF-8 bytes, not characters: three "é" are 6 bytes and fail a limit of
        // 5.
        if (bytes.size() > AMaxBytes)
            return QString();
        return QString::fromUtf8(bytes);
    } catch (const std::exception& e) {
        AppendSysLog(QStringLiteral("Reading the clipboard failed: %1").arg(QString::fromUtf8(e.what())));
    }
    return QString();
}
