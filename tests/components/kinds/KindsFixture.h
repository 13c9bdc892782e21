#pragma once
// A page of the real kinds: the real factory with every registered kind, a root group on
// a scene with a page worker whose platform a test chooses, the catalogue in the look a
// test chooses, an icon library group with test icons, and the interface language a test
// chooses.
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "../VantGroupFakes.h"
#include "assets/VantIconAsset.h"
#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "components/VantRootGroup.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/AppRes.h"
#include "project/VantFactory.h"
#include "project/VantKinds.h"
#include "support/TestEnv.h"

namespace vantplex::test {

// A house: the kind of glyph an icon library holds, black on clear.
inline QImage TestIconPicture()
{
    QImage picture(48, 48, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath house;
    house.moveTo(24, 5);
    house.lineTo(44, 23);
    house.lineTo(38, 23);
    house.lineTo(38, 43);
    house.lineTo(28, 43);
    house.lineTo(28, 31);
    house.lineTo(20, 31);
    house.lineTo(20, 43);
    house.lineTo(10, 43);
    house.lineTo(10, 23);
    house.lineTo(4, 23);
    house.closeSubpath();
    p.fillPath(house, Qt::black);
    return picture;
}

// The test icons: "HomeMobile.png" of the library "Mobile".
class TTestIconGroup : public IVantIconFinder {
public:
    TTestIconGroup()
    {
        auto icon = std::make_unique<TVantIconAsset>();
        icon->ID = QStringLiteral("HomeMobile.png");
        icon->Title = QStringLiteral("Home");
        icon->LibName = QStringLiteral("Mobile");
        icon->SetThumbnail(TestIconPicture());
        Icons.push_back(std::move(icon));
    }
    const TVantIconAsset* FindAsset(const QString& AID) const override
    {
        for (const auto& icon : Icons)
            if (icon->ID == AID)
                return icon.get();
        return nullptr;
    }
    std::vector<std::unique_ptr<TVantIconAsset>> Icons;
};

class KindsTestBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetUILanguageNameQuery([this] { return Language; });
        RegisterVantKinds(Factory);
        SetComFactory(&Factory);
        SetIconAssetLibGroup(&Icons);
        UseLook(McSketch);
        Worker.Page = &Page;
        Worker.Params.VantPlatform = MtDesktop;
        Root = new TVantRootGroup(nullptr, &Worker);
        Root->SetSize({800, 600});
        Worker.Root = Root;
        Worker.Area = QRectF(0, 0, 800, 600);
        Scene.addItem(Root);
    }
    void TearDown() override
    {
        Scene.removeItem(Root);
        delete Root;
        SetComFactory(nullptr);
        SetIconAssetLibGroup(nullptr);
        ComModelManager()->Clear();
        GetResourceManager()->Clear();
        SetUILanguageNameQuery(nullptr);
    }
    static void UseLook(TVantComponentSkinType ALook) { ASSERT_TRUE(ReloadCatalogueForLook(ALook)); }
    void UsePlatform(TVantPlatform APlatform) { Worker.Params.VantPlatform = APlatform; }

    template <class T = TVantComponent>
    T* Make(const QString& AKind)
    {
        return qobject_cast<T*>(Root->CreateNewCom(AKind, QPointF(10, 10), false));
    }
    // Removes every component of the page.
    void ClearPage()
    {
        while (!Root->Items().isEmpty())
            delete Root->Items().last();
    }
    // The component painted alone on white, at its size times AZoom.
    static QImage Render(TVantComponent* ACom, qreal AZoom = 1)
    {
        QImage image(static_cast<int>(std::ceil(ACom->Width() * AZoom)),
                     static_cast<int>(std::ceil(ACom->Height() * AZoom)), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.scale(AZoom, AZoom);
        ACom->PaintTo(p);
        p.end();
        return image;
    }

    // A square of ASide pixels of the component painted on white, its centre at the local
    // point AAt (a part of a component too large to paint whole).
    static QImage RenderAround(TVantComponent* ACom, const QPointF& AAt, int ASide)
    {
        QImage image(ASide, ASide, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.translate(QPointF(ASide / 2, ASide / 2) - AAt);
        ACom->PaintTo(p);
        p.end();
        return image;
    }

    // Whether two colours differ by at most ATolerance in each channel.
    static bool Near(QRgb AColor, QRgb AExpected, int ATolerance = 6)
    {
        return std::abs(qRed(AColor) - qRed(AExpected)) <= ATolerance &&
            std::abs(qGreen(AColor) - qGreen(AExpected)) <= ATolerance &&
            std::abs(qBlue(AColor) - qBlue(AExpected)) <= ATolerance;
    }

    // Each kind is made, answers its id, and every property it publishes has its row.
    void ExpectKindsTiedToRows(const QStringList& AKinds)
    {
        for (const QString& kind : AKinds) {
            TVantComponent* com = Make(kind);
            ASSERT_TRUE(com) << kind.toStdString();
            EXPECT_EQ(com->TypeID(), kind);
            EXPECT_EQ(UntiedComProperties(*com->metaObject()).join('\n').toStdString(), "") << kind.toStdString();
        }
    }
    // Loads the "control" elements of a fixture page through the root group: each becomes
    // the next kind of AKinds and writes its element back unchanged. The components, in order.
    QList<TVantComponent*> LoadGoldenControls(const QString& AFixture, const QStringList& AKinds)
    {
        pugi::xml_document page;
        if (!page.load_file(FixturePath(AFixture).toUtf8().constData())) {
            ADD_FAILURE() << "cannot read " << AFixture.toStdString();
            return {};
        }
        const pugi::xml_node controls = page.child("controls");
        QList<TVantComponent*> list;
        Root->CreateComItemsByXMLNode(controls, &list, {0, 0}, zmForceEqual, false);
        if (list.size() != AKinds.size()) {
            ADD_FAILURE() << list.size() << " components of " << AKinds.size();
            return {};
        }
        int i = 0;
        for (pugi::xml_node control : controls.children("control")) {
            EXPECT_EQ(list[i]->TypeID(), AKinds[i]);
            EXPECT_EQ(XmlNodeText(list[i]->GetXmlNode()).toStdString(), XmlNodeText(control).toStdString())
                << AKinds[i].toStdString();
            ++i;
        }
        return list;
    }

    // A cell of a gallery sheet: its caption, the kind made and what is set on it.
    struct TSheetCell {
        QString Label;
        const char* Kind;
        std::function<void(TVantComponent*)> Setup;
    };
    // Draws ACells in both looks, a titled block per look, ACols cells of ACellSize in a
    // row: each component centred on a white page of its cell, its caption beneath. Every
    // picture must fit its page; each look's pictures, in cell order, go to ARenders.
    QImage DrawKindSheet(const QList<TSheetCell>& ACells, int ACols, QSize ACellSize, QList<QImage> (&ARenders)[2])
    {
        const struct TBlock {
            TVantComponentSkinType Look;
            QString Title;
        } blocks[] = {{McSketch, "sketch"}, {McWireframe, "wireframe"}};
        const int cellW = ACellSize.width(), cellH = ACellSize.height(), titleH = 34;
        const int rows = static_cast<int>((ACells.size() + ACols - 1) / ACols);
        const int blockH = titleH + rows * cellH;
        QImage sheet(ACols * cellW, 2 * blockH, QImage::Format_ARGB32);
        sheet.fill(0xFFEEEEEE);
        QPainter p(&sheet);
        QFont font = p.font();
        font.setPixelSize(13);
        for (int b = 0; b < 2; ++b) {
            UseLook(blocks[b].Look);
            const int top = b * blockH;
            QFont bold = font;
            bold.setBold(true);
            p.setFont(bold);
            p.setPen(0xFF333333);
            p.drawText(QRect(12, top, sheet.width() - 24, titleH), Qt::AlignLeft | Qt::AlignVCenter, blocks[b].Title);
            p.setFont(font);
            for (int i = 0; i < ACells.size(); ++i) {
                const TSheetCell& c = ACells[i];
                TVantComponent* com = Make(c.Kind);
                if (!com) {
                    ADD_FAILURE() << "no component of kind " << c.Kind;
                    ARenders[b].append(QImage());
                    continue;
                }
                c.Setup(com);
                const QRect area((i % ACols) * cellW, top + titleH + (i / ACols) * cellH, cellW, cellH);
                const QRect page = area.adjusted(6, 0, -6, -28);
                const QImage picture = Render(com);
                EXPECT_LE(picture.width(), page.width()) << c.Kind;
                EXPECT_LE(picture.height(), page.height()) << c.Kind;
                ARenders[b].append(picture);
                p.fillRect(page, Qt::white);
                p.drawImage(
                    QPointF(page.center().x() - picture.width() / 2.0, page.center().y() - picture.height() / 2.0),
                    picture);
                p.setPen(0xFF555555);
                p.drawText(QRect(area.left(), area.bottom() - 26, area.width(), 22), Qt::AlignCenter, c.Label);
                ClearPage();
            }
        }
        p.end();
        return sheet;
    }

    QString Language = QStringLiteral("English");
    TVantFactory Factory;
    TTestIconGroup Icons;
    QGraphicsScene Scene;
    TFakePage Page;
    TGroupPageWorker Worker;
    TVantRootGroup* Root = nullptr;
};

} // namespace vantplex::test
