/*
 * Shows the shortcut entries of an XML file as a read-only table. The constructor builds the grid
 * and calls LoadShortCuts, which picks the variant, has ParseShortCuts fill FShortLists and has
 * FillGrid turn that list into cells. FShortType decides which elements the parser looks up, so it
 * must be set before parsing. The column widths depend on the grid's size and are worked out again
 * on show and on resize.
 */
#include "app/dialogs/FormShortCuts.h"

#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <pugixml.hpp>

#include "controls/dialogs/DialogParts.h"
#include "foundation/appstate/VantLanguageManager.h"

namespace {

constexpr int KShortCutsWidth = 640;

// The child element names of a variant.
std::pair<const char*, const char*> VariantPath(TShortType AType)
{
    switch (AType) {
    case stWinZH:
        return {"win", "zhCN"};
    case stWinEN:
        return {"win", "enUS"};
    case stMacZH:
        return {"mac", "zhCN"};
    case stMacEN:
        return {"mac", "enUS"};
    }
    // Reached only by a value outside the four enumerators, which is treated as Windows with
    // Chinese texts.
    return {"win", "zhCN"};
}

} // namespace

TFrm_ShortCuts::TFrm_ShortCuts(QWidget* AOwner) : TFrm_Dialog(AOwner)
{
    setObjectName(QStringLiteral("Frm_ShortCuts"));
    QVBoxLayout* content = AddClientContent(this, QMargins(16, 8, 16, 0));
    QWidget* area = content->parentWidget();
    StringGrid1 = new QTableWidget(0, 2, area);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setAlternatingRowColors(true);
    StringGrid1->setShowGrid(true);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(28);
    StringGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StringGrid1->horizontalHeader()->setHighlightSections(false);
    StringGrid1->setWordWrap(false);
    StringGrid1->setStyleSheet(QStringLiteral(
        "QTableWidget { border: 1px solid #e3e5e8; gridline-color: #e3e5e8; background: #ffffff;"
        " alternate-background-color: #f6f7f9; color: #333333; font-size: 13px; }"
        "QTableWidget::item { padding-left: 8px; border: none; }"
        "QTableWidget::item:selected { background: #dff3f6; color: #333333; padding-left: 8px; border: none; }"
        "QHeaderView::section { background: #f0f1f3; color: #555555; border: none;"
        " border-right: 1px solid #e3e5e8; border-bottom: 1px solid #e3e5e8; padding: 6px 8px; font-size: 13px; }"));
    content->addWidget(StringGrid1, 1);

    // 600 holds only when there is no primary screen; on a screen 1080 high the result is 1080 * 3
    // / 4 = 810.
    int height = 600;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        height = screen->geometry().height() * 3 / 4;
    resize(KShortCutsWidth, height);
    DoCreateInitia({BtOk}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape});
    // FillGrid writes into the grid without a null test, so loading has to follow its creation.
    LoadShortCuts();
}

TFrm_ShortCuts::~TFrm_ShortCuts() = default;

// The reference leads to one static string, so a path assigned through it holds for every later
// load. The constructor loads at once: set the path before creating the dialog, or call
// LoadShortCuts again.
QString& TFrm_ShortCuts::ResourcePath()
{
    static QString path = QStringLiteral(":/resources/dat/short_cut.xml");
    return path;
}

void TFrm_ShortCuts::InitStringResource()
{
    SetTitle(QStringLiteral("Vantplex 快捷键"));
    const bool chinese = GetLanguageManager()->IsChinese();
    StringGrid1->setHorizontalHeaderLabels(chinese ? QStringList{QStringLiteral("操作"), QStringLiteral("快捷键")}
                                                   : QStringList{QStringLiteral("Action"), QStringLiteral("Shortcut")});
    if (FBtnOk)
        FBtnOk->setText(chinese ? QStringLiteral("确定") : QStringLiteral("OK"));
}

// Sets FShortType from the language and so overrides an earlier SetShortType. To show a Mac
// variant, set the type and then call ParseShortCuts and FillGrid directly. The list is emptied
// before the file is opened and the grid is filled in any case, so a file that does not open
// leaves no old rows.
void TFrm_ShortCuts::LoadShortCuts()
{
    FShortType = GetLanguageManager()->IsChinese() ? stWinZH : stWinEN;
    FShortLists.clear();
    QFile file(ResourcePath());
    if (file.open(QIODevice::ReadOnly))
        ParseShortCuts(file.readAll());
    FillGrid();
}

void TFrm_ShortCuts::ParseShortCuts(const QByteArray& AData)
{
    FShortLists.clear();
    pugi::xml_document document;
    if (!document.load_buffer(AData.constData(), size_t(AData.size()), pugi::parse_default, pugi::encoding_utf8))
        return;
    const auto [platform, language] = VariantPath(FShortType);
    for (const pugi::xml_node item : document.document_element().children()) {
        // Text standing directly between the entries is a child node as well and is passed over.
        if (item.type() != pugi::node_element)
            continue;
        // For stWinEN this looks up win/enUS inside the entry. In pugixml a missing child gives a
        // null node whose own children are null again, so one test after both steps is enough.
        const pugi::xml_node variant = item.child(platform).child(language);
        if (!variant)
            continue;
        // A variant without a name or value element still gives an entry, with an empty text in
        // that place.
        FShortLists.append({QString::fromUtf8(variant.child("name").text().as_string()),
                            QString::fromUtf8(variant.child("value").text().as_string())});
    }
}

void TFrm_ShortCuts::FillGrid()
{
    StringGrid1->clearContents();
    // Rows must exist before setItem can place a cell in them; the count also shrinks the table
    // when the new list is shorter.
    StringGrid1->setRowCount(int(FShortLists.size()));
    for (int row = 0; row < FShortLists.size(); ++row) {
        for (int column = 0; column < 2; ++column) {
            const TKeyValuePair& pair = FShortLists.at(row);
            auto* cell = new QTableWidgetItem(column == 0 ? pair.Name : pair.Value);
            cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            // The table takes ownership of the cell, and clearContents deletes it at the next
            // filling.
            StringGrid1->setItem(row, column, cell);
        }
    }
}

void TFrm_ShortCuts::FitColumns()
{
    const int first = StringGrid1->width() / 2;
    StringGrid1->setColumnWidth(0, first);
    // With a table 600 wide and a viewport of 580, the columns get 300 and 580 - 300 - 20 = 260.
    // The lower bound of 0 covers a viewport too narrow for the first column plus 20.
    StringGrid1->setColumnWidth(1, std::max(0, StringGrid1->viewport()->width() - first - 20));
}

void TFrm_ShortCuts::showEvent(QShowEvent* AEvent)
{
    TFrm_Dialog::showEvent(AEvent);
    FitColumns();
}

void TFrm_ShortCuts::resizeEvent(QResizeEvent* AEvent)
{
    TFrm_Dialog::resizeEvent(AEvent);
    FitColumns();
}
