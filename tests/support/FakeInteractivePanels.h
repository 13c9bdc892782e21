#pragma once
// Stand-ins for the containers that interaction commands drive (popup, hover, stack and
// content panels): plain groups that implement the player's interfaces and note what
// the commands hand them.
#include <QVariant>

#include "components/InteractivePanels.h"
#include "components/VantGroup.h"

namespace vantplex::test {

// A popup panel that notes the values its commands hand it.
class TFakePopupPanel : public TVantGroup, public virtual IVantPopupPanel {
public:
    using TVantGroup::TVantGroup;
    void SetCurrentCmdParamValue(const QVariant& AValue) override { Values << AValue; }
    QVariantList Values;
};

class TFakeHoverPanel : public TVantGroup, public IVantHoverPanel {
public:
    using TVantGroup::TVantGroup;
    void SetCurrentCmdParamValue(const QVariant& AValue) override { Values << AValue; }
    QVariantList Values;
};

class TFakeStackPanel : public TVantGroup, public IVantStackPanel {
public:
    using TVantGroup::TVantGroup;
    int ItemIndex() const override { return Index; }
    void SetItemIndex(int AValue) override { Index = AValue; }
    void SetCurrentCmdParamValue(const QVariant& AValue) override { Index = AValue.toInt(); }
    QStringList ChildTags() const override { return Tags; }
    int Index = 0;
    QStringList Tags;
};

class TFakeContentPanel : public TVantGroup, public IVantContentPanel {
public:
    using TVantGroup::TVantGroup;
    int SelectedIndex() const override { return Index; }
    void SetSelectedIndex(int AValue) override { Index = AValue; }
    QStringList ItemAliases() const override { return Aliases; }
    int Index = 0;
    QStringList Aliases;
};

} // namespace vantplex::test
