/*
 * Both the question whether a paste is possible and the paste itself read the source through Text,
 * so they agree.
 */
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

TVantMemo::TVantMemo(QWidget* AParent) : TMemoBox(AParent)
{
}

TVantRichMemo::TVantRichMemo(QWidget* AParent) : TMemoBox(AParent)
{
}
