#pragma once
// The searching box: as the user types, it searches the entries of its source and lists
// the best matches (at most DropDownCount of them); Enter, or a click on a result, reports
// the result's two keys through OnQuickSelected. The prompt shows while the box is empty
// and has no focus; leaving the box empties it.

#include <functional>

#include "controls/QuickSearchEntry.h"
#include "controls/combo/QuickSearchEngine.h"
#include "controls/combo/VantComboEdit.h"

class TClockTimer;

class TQuickComboEdit : public TVantComboEdit {
    Q_OBJECT
public:
    // The longest text the box takes.
    static constexpr int KMaxTextLength = 64;
    // How long after a click on a result it is reported.
    static constexpr int KClickDelayMs = 100;

    explicit TQuickComboEdit(QWidget* AParent = nullptr);
    ~TQuickComboEdit() override;

    IQuickSearch* QuickSearch() const { return FQuickSearch; }
    void SetQuickSearch(IQuickSearch* AValue) { FQuickSearch = AValue; }
    TSearchMode SearchMode() const { return FSearchMode; }
    void SetSearchMode(TSearchMode AValue) { FSearchMode = AValue; }
    const QString& PromptText() const { return FPromptText; }
    void SetPromptText(const QString& AValue);
    bool IsShowThumb() const { return FIsShowThumb; }
    void SetIsShowThumb(bool AValue) { FIsShowThumb = AValue; }
    // The look of the list's rows ("listboxitemquickstyle": a thumbnail beside the name).
    const QString& ItemStyleLookup() const { return FItemStyleLookup; }
    void SetItemStyleLookup(const QString& AValue) { FItemStyleLookup = AValue; }

    // The results of the last search, parallel to Items.
    const std::vector<TQuickMatchEntry>& MatchEntries() const { return FEngine.Results(); }

    // Reports the result at AItemIndex (nothing without items or handler, or for an index
    // that no result has).
    void DispatchSelected(int AItemIndex);
    std::function<void(const QString& AKey, const QString& AKey1)> OnQuickSelected;

    void ListItemClicked(int AIndex) override;

protected:
    void keyReleaseEvent(QKeyEvent* AEvent) override;
    void inputMethodEvent(QInputMethodEvent* AEvent) override;
    void focusInEvent(QFocusEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void RebuildList() override;

private:
    // Searches the current text and shows what it found.
    void DoSearch();
    void ClearResults();
    void UpdatePrompt();

    TQuickSearchEngine FEngine;
    IQuickSearch* FQuickSearch = nullptr;
    TSearchMode FSearchMode = smRegular;
    QString FPromptText;
    bool FIsShowThumb = false;
    QString FItemStyleLookup;
    TClockTimer* FTimer = nullptr;
    int FClickedIndex = -1;
};
