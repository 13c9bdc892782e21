/*
 * Answers a component's questions about its page editor from plain public fields and turns the
 * notifications it sends back into lines of one text log. Groups build children through
 * NewComponent, file them in their item list and renumber them. The root group takes the worker in
 * its constructor, and components below find the worker through that root. The worker's own Root
 * field is not filled in by this, so a test that needs it sets it after creating the root. Neither
 * side owns the other.
 */
#pragma once
// Small stand-ins for the page editor, the page and the groups, so that the component
// base can be tested on a real scene before those subsystems exist.
#include <QStringList>

#include "components/VantComponent.h"
#include "components/PageWorkerServices.h"
#include "components/ComponentServices.h"

namespace vantplex::test {

class TFakePageDocument : public IVantPageDocument {
public:
    TVantScreenOrientation GetScreenOrientation() const override { return Orientation; }
    int GetFontSize() override { return FontSize; }
    QString GetFontFamily() override { return QString(); }
    void SetFontSize(int AValue) override { FontSize = AValue; }
    TVantScreenOrientation Orientation = MoPortrait;
    int FontSize = 0;
};

class TFakePage : public IVantPage {
public:
    const QString& GetID() const override { return ID; }
    const QString& GetTitle() const override { return Title; }
    // The document is a member, so the pointer is good only as long as the page lives.
    IVantPageDocument* GetPageDocument() override { return &Document; }
    void SetIsModified(bool AValue) override { Modified = AValue; }
    TFakePageDocument Document;
    QString ID = QStringLiteral("page1");
    QString Title = QStringLiteral("Page 1");
    bool Modified = false;
};

// Records what components tell the page editor.
class TFakePageWorker : public IVantPageWorker {
public:
    TFakePageWorker()
    {
        // These two notifications are callback members, not virtual methods, so they are filled in
        // here. The bool is formatted as a number, as in "visible IsAutoSize 1".
        OnComProperitesVisibleChange = [this](QObject*, const QString& AName, bool AVisible) {
            Log << QStringLiteral("visible %1 %2").arg(AName).arg(AVisible);
        };
        OnComProperitesEnableChanged = [this](QObject*, const QString& AName, bool AEnabled) {
            Log << QStringLiteral("enabled %1 %2").arg(AName).arg(AEnabled);
        };
    }
    bool IsPreview() const override { return Preview; }
    TPageWorkerStatus Status() const override { return WsNormal; }
    QSizeF PageScale() const override { return Scale; }
    const TVantProjectParams& ProjectParams() const override { return Params; }
    IVantPage* CurrentPage() const override { return Page; }
    TVantGroupBase* RootGroup() const override { return Root; }
    TVantGroupBase* ActiveGroup() const override { return Root; }
    int SnapAlignMargin() const override { return SnapMargin; }
    QSizeF GetScaleSize() const override { return QSizeF(1, 1); }
    // All names of one call share a line, such as "changed Width,Height"; the flag is not
    // recorded.
    void DispatchPropertiesChange(const QStringList& ANames, bool) override { Log << "changed " + ANames.join(','); }
    void DispatchLibraryChange(TLibType ALibType) override { Log << QStringLiteral("library %1").arg(ALibType); }
    QRectF GetComsAvailablePositionArea() const override { return Area; }
    void AddComponentToOrderCmd(TVantComponent* ACom, int AOldZOrder) override
    {
        // The new z-order is read from the component during the call, so it must already have
        // moved: going from 0 to 2 gives "order a 0->2".
        Log << QStringLiteral("order %1 %2->%3").arg(ACom->Caption()).arg(AOldZOrder).arg(ACom->ZOrder());
    }
    void AddComponentToPropertyCmd(TVantComponent*, const QString& AName, const QVariant&, const QVariant&) override
    {
        Log << "property " + AName;
    }
    void AddComponentToAddCmd(TVantComponent*) override { Log << "add"; }
    void AddComponentToLockCmd(TVantComponent*, TLockType) override { Log << "lock"; }
    void AddComponentToLockSizeCmd(TVantComponent*, TLockType) override { Log << "locksize"; }

    bool Preview = false;
    QSizeF Scale{1, 1};
    TVantProjectParams Params;
    IVantPage* Page = nullptr;
    TVantGroupBase* Root = nullptr;
    // The same 400 by 300 that TFakeRootGroup gives itself.
    QRectF Area{0, 0, 400, 300};
    int SnapMargin = 0;
    QStringList Log;
};

// A group that files its new children as items the way the real groups do.
class TFakeGroup : public TVantGroupBase {
public:
    TFakeGroup(TVantGroupBase* AParentGroup, const QString& ATypeID, int AZOrder)
        : TVantGroupBase(AParentGroup, ATypeID, AZOrder)
    {
    }
    void SelNone() override { Selection.clear(); }
    void SelOneItem(TVantComponent* ACom) override { Selection = {ACom}; }

    template <class T = TFakeGroup>
    T* Create(const QString& ATypeID, int AZOrder = -1)
    {
        // This already places the component among the group's controls; the item list is left to
        // the lines below.
        T* com = NewComponent<T>(this, ATypeID, AZOrder);
        // With two items, -1 or 5 appends and 1 inserts between them. Anything below -1 is
        // returned without being filed as an item.
        if (AZOrder == -1 || AZOrder > FItems.size())
            FItems.append(com);
        else if (AZOrder >= 0)
            FItems.insert(AZOrder, com);
        ResetComsZOrder();
        return com;
    }

    QList<TVantComponent*> Selection;
};

class TFakeRootGroup : public TFakeGroup {
public:
    explicit TFakeRootGroup(IVantPageWorker* APageWorker) : TFakeGroup(nullptr, QStringLiteral("__group__"), -1)
    {
        // Set before Initialize, so that a worker lookup during that phase can find it.
        FPageWorkerRef = APageWorker;
        // The root is made with plain new instead of NewComponent, so it starts the second
        // construction phase itself.
        Initialize();
        SetSize({400, 300});
    }
    // Ends the walk up the parents; RootGroup throws for a chain in which no group answers true.
    bool IsRootGroup() const override { return true; }
};

} // namespace vantplex::test
