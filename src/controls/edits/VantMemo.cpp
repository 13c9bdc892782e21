#include "controls/edits/VantMemo.h"

#include <QMimeData>

bool TMemoPaste::CanInsert(const QMimeData* ASource)
{
    return !Text(ASource).isEmpty();
}

QString TMemoPaste::Text(const QMimeData* ASource)
{
    if (!ASource || !ASource->hasText())
        return QString();
    return ASource->text();
}

TVantMemo::TVantMemo(QWidget* AParent) : QPlainTextEdit(AParent)
{
}

bool TVantMemo::canInsertFromMimeData(const QMimeData* ASource) const
{
    return TMemoPaste::CanInsert(ASource);
}

void TVantMemo::insertFromMimeData(const QMimeData* ASource)
{
    if (isReadOnly())
        return;
    const QString text = TMemoPaste::Text(ASource);
    if (!text.isEmpty())
        insertPlainText(text);
}

TVantRichMemo::TVantRichMemo(QWidget* AParent) : QTextEdit(AParent)
{
}

bool TVantRichMemo::canInsertFromMimeData(const QMimeData* ASource) const
{
    return TMemoPaste::CanInsert(ASource);
}

void TVantRichMemo::insertFromMimeData(const QMimeData* ASource)
{
    if (isReadOnly())
        return;
    const QString text = TMemoPaste::Text(ASource);
    if (!text.isEmpty())
        insertPlainText(text);
}
