#pragma once
// A page worker over pages of containers: the program's kinds, with a counting childable
// group standing for "CanEmptyGroup" and a test invisible container (a button inside
// when made new) standing for "PopupPanel", whose class comes with the popup panels.
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "components/containers/VantGroupExts.h"
#include "components/containers/VantMaster.h"
#include "components/containers/VantPanel.h"
#include "components/containers/VantScrollView.h"
#include "editor/ForwardingTestFactory.h"
#include "editor/PageWorkerFixture.h"
#include "editor/undo/UndoManager.h"
#include "project/VantMasterPage.h"

namespace vantplex::test {

// A childable group that counts the default children it was asked to make.
class TCountingChildableGroup : public TVantCreateChildableGroup {
    Q_OBJECT
public:
    using TVantCreateChildableGroup::TVantCreateChildableGroup;
    void doCreateNewComChildren() override { ++Made; }
    int Made = 0;
};

// An invisible container that makes a button inside when it is made new, and counts its
// closings.
class TTestInvisualCom : public TVantInvisualInteractiveCom {
    Q_OBJECT
public:
    using TVantInvisualInteractiveCom::TVantInvisualInteractiveCom;
    void doCreateNewComChildren() override
    {
        SetIsForceCreateChild(true);
        CreateNewCom(QStringLiteral("Button"), QPointF(10, 10), false);
        SetIsForceCreateChild(false);
    }
    void Close() override
    {
        if (IsOpened())
            ++Closings;
        TVantInvisualInteractiveCom::Close();
    }
    static inline int Closings = 0;
};

class TContainersTestFactory : public TForwardingTestFactory {
protected:
    TVantComponent* CreateOwnKind(const QString& ATypeID, TVantGroupBase* AParentGroup, int AZOrder) override
    {
        if (ATypeID == QLatin1String("CanEmptyGroup"))
            return NewComponent<TCountingChildableGroup>(AParentGroup, ATypeID, AZOrder);
        if (ATypeID == QLatin1String("PopupPanel"))
            return NewComponent<TTestInvisualCom>(AParentGroup, ATypeID, AZOrder);
        return nullptr;
    }
    bool HasOwnKind(const QString& ATypeID) const override
    {
        return ATypeID == QLatin1String("CanEmptyGroup") || ATypeID == QLatin1String("PopupPanel");
    }
};

// A "control" element of that kind holding AInside (none when null), with AExtra's
// attributes after its own.
inline QByteArray ContainerControl(const char* AKind, const char* AID, int AX, int AY, int AW, int AH, int AZOrder,
                                   const QByteArray& AInside = QByteArray(), const char* AExtra = "")
{
    QByteArray element = QStringLiteral(R"(<control controlID="%1" controlTypeID="%2" isShow="True" caption="%1" )"
                                        R"(x="%3" y="%4" w="%5" h="%6" zOrder="%7")")
                             .arg(QLatin1String(AID), QLatin1String(AKind))
                             .arg(AX)
                             .arg(AY)
                             .arg(AW)
                             .arg(AH)
                             .arg(AZOrder)
                             .toUtf8();
    if (*AExtra)
        element += QByteArray(" ") + AExtra;
    element += ">";
    if (!AInside.isNull())
        element += "<controlProperties><groupChildrenDescriptors>" + AInside +
            "</groupChildrenDescriptors></controlProperties>";
    return element + "</control>";
}

inline QByteArray ContainersPage(const QByteArray& AControls, const char* APlatform = "MtDesktop")
{
    return QByteArray(R"(<?xml version="1.0" encoding="utf-8"?><vantup version="3.2" platform=")") + APlatform +
        R"(" defaultW="1024" defaultH="768" measureW="1024" measureH="768" from="FmLocal"><controls>)" + AControls +
        "</controls></vantup>";
}

class ContainersTest : public PageWorkerTest {
protected:
    void SetUp() override
    {
        PageWorkerTest::SetUp();
        SetComFactory(&Factory);
        TTestInvisualCom::Closings = 0;
    }
    void TearDown() override
    {
        if (Worker->IsPreview())
            Worker->SetIsPreview(false);
        Worker->Clear(false, false);
        SetComFactory(GetVantFactory());
        PageWorkerTest::TearDown();
    }
    // Shows a page of these controls (an empty page without).
    void Load(const QByteArray& AControls = QByteArray())
    {
        Page = AddPage(ContainersPage(AControls), QStringLiteral("Containers"));
        ASSERT_TRUE(Worker->LoadPage(Page, false, false));
        // Shown, as the main window shows it.
        Worker->SetVisible(true);
    }
    TVantRootGroup* Root() const { return Worker->RootGroup(); }
    TVantComponent* Com(const QString& AID) const { return Root()->GetComByID(AID, true); }
    template <class T>
    T* Make(const char* AKind, const QPointF& APos = QPointF(40, 40))
    {
        return qobject_cast<T*>(Root()->CreateNewCom(QString::fromLatin1(AKind), APos, false));
    }
    // The control and its children painted on a clear picture, AMargin around it.
    static QImage Render(TVantControl* AControl, int AMargin = 0)
    {
        QImage picture(QSize(int(AControl->Width()) + 2 * AMargin, int(AControl->Height()) + 2 * AMargin),
                       QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.translate(AMargin, AMargin);
        AControl->PaintTo(painter);
        return picture;
    }
    // Whether any pixel of the rectangle is opaque and dark.
    static bool HasDarkPixel(const QImage& APicture, const QRect& ARect)
    {
        for (int y = ARect.top(); y <= ARect.bottom(); ++y)
            for (int x = ARect.left(); x <= ARect.right(); ++x) {
                const QColor c = APicture.pixelColor(x, y);
                if (c.alpha() > 128 && c.lightness() < 160)
                    return true;
            }
        return false;
    }
    int MasterCount() const { return int(Document->MasterModule()->ToMasterArray().size()); }

    TContainersTestFactory Factory;
    TVantPage* Page = nullptr;
};

} // namespace vantplex::test
