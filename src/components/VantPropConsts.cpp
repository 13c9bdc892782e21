/*
 * Builds the property table from the .inc list and derives the inspector's view from it.
 * ComPropertyRows expands the list once; PropMapEntries drops the hidden rows, decodes the texts
 * and numbers what remains, and GetPropNameEntry searches that result. UntiedComProperties goes
 * the other way, from a class's Qt properties to the rows, and reports differences as text. Both
 * tables are built on first use and handed out as const, so pointers to rows stay valid.
 */
#include "components/VantPropConsts.h"

#include <QGraphicsObject>
#include <QMetaProperty>

#include "foundation/core/SysUtils.h"

namespace {

const QString& SectionTitle(TPropSection ASection)
{
    switch (ASection) {
    case TPropSection::Basic:
        return PropCategoryBasic;
    case TPropSection::Extended:
        return PropCategoryExtended;
    case TPropSection::Text:
        return PropCategoryText;
    case TPropSection::Interaction:
        return PropCategoryInteraction;
    // Hidden shares the Notes title only to complete the switch: PropMapEntries skips hidden rows
    // before it asks for a title.
    case TPropSection::Notes:
    case TPropSection::Hidden:
        break;
    }
    return PropCategoryNotes;
}

// Names match ignoring the case of ASCII letters, as everywhere a property is looked up
// by name (the bread crumbs publish "GAP" under the row "Gap").
const TComPropertyRow* FindRow(const char* AName)
{
    // Searches the hidden rows too, unlike GetPropNameEntry, since a hidden property is still
    // published and needs its row.
    const QString name = QString::fromLatin1(AName);
    for (const TComPropertyRow& row : ComPropertyRows())
        if (SameTextAscii(QString::fromLatin1(row.Name), name))
            return &row;
    return nullptr;
}

} // namespace

const std::vector<TComPropertyRow>& ComPropertyRows()
{
    static const std::vector<TComPropertyRow> rows = {
#define VANT_COM_PROPERTY(Name, Type, Element, Title, Section, PerState)                                               \
    {#Name, Type, Element, Title, TPropSection::Section, PerState},
#include "components/VantComProperties.inc"
#undef VANT_COM_PROPERTY
    };
    return rows;
}

const QList<TPropMapEntry>& PropMapEntries()
{
    static const QList<TPropMapEntry> entries = [] {
        QList<TPropMapEntry> shown;
        for (const TComPropertyRow& row : ComPropertyRows()) {
            if (row.Section == TPropSection::Hidden)
                continue;
            // The index is the list's size before the append, so hidden rows leave no gaps: shown,
            // hidden, shown gives the indices 0 and 1.
            shown.append({static_cast<int>(shown.size()), QString::fromLatin1(row.Name), QString::fromUtf8(row.Title),
                          SectionTitle(row.Section), row.PerState});
        }
        return shown;
    }();
    return entries;
}

bool GetPropNameEntry(const QString& AName, TPropMapEntry& AEntry)
{
    if (AName.isEmpty())
        return false;
    for (const TPropMapEntry& entry : PropMapEntries()) {
        if (SameTextAscii(entry.Name, AName)) {
            AEntry = entry;
            return true;
        }
    }
    return false;
}

QStringList UntiedComProperties(const QMetaObject& AClass)
{
    QStringList problems;
    const QString owner = QString::fromLatin1(AClass.className());
    // Qt numbers inherited properties first, so starting at QGraphicsObject's count skips Qt's
    // own. AClass must derive from QGraphicsObject for this to hold.
    for (int i = QGraphicsObject::staticMetaObject.propertyCount(); i < AClass.propertyCount(); ++i) {
        const QMetaProperty property = AClass.property(i);
        const QString name = QString::fromLatin1(property.name());
        // A row may allow several types: "A|B" accepts a property of type B. The parts are
        // compared exactly, so a space beside the bar would prevent the match.
        const TComPropertyRow* row = FindRow(property.name());
        if (!row)
            problems << QStringLiteral("%1::%2 has no row").arg(owner, name);
        else if (qstrlen(row->Type) == 0)
            problems << QStringLiteral("%1::%2: its row names no type (%3)").arg(owner, name, property.typeName());
        else if (!QString::fromLatin1(row->Type).split(QLatin1Char('|')).contains(QLatin1String(property.typeName())))
            problems << QStringLiteral("%1::%2 is %3, its row says %4")
                            .arg(owner, name, QString::fromLatin1(property.typeName()), QString::fromLatin1(row->Type));
    }
    return problems;
}
