// Draws doodles into one sheet, build/gallery/kinds-doodle.png, for a reviewer to look at:
// in both looks, a page with an empty doodle, thin strokes and thick strokes in two
// colours, and the same page with the drawing canvas open over a fourth doodle.
// The sheet is compared with its committed reference
// (tests/fixtures/gallery/kinds-doodle.png); a deliberate change updates it in the same
// commit:
// VANTPLEX_UPDATE_REFERENCES=1 build/tests/test_editor --gtest_filter='GraffitiGallery.*'
#include <QPainter>
#include <cmath>

#include "PageWorkerFixture.h"
#include "components/kinds/annotations/VantGraffiti.h"
#include "editor/VantSelectFrame.h"
#include "project/VantKinds.h"
#include "support/PictureCompare.h"

namespace vantplex::test {
namespace {

    // A wave across a doodle of AWidth, one stroke, and a loop of a second stroke below it.
    QString WavePoints(float AWidth, float ATop, float AAmplitude)
    {
        // The third value of a point is 1 where a stroke starts and 2 where it goes on, so each
        // loop opens a stroke of its own.
        TGraffitiPointList points;
        for (int i = 0; i <= 40; ++i) {
            // The wave keeps 12 units from both sides. At a width of 200 the second point lies at
            // 12 + 176 / 40 = 16.4, which the rounding to halves below turns into 16.5.
            const float x = 12 + (AWidth - 24) * float(i) / 40;
            const float y = ATop + AAmplitude * float(std::sin(i * 0.45));
            points.append(TGraffitiPoint(std::round(x * 2) / 2, std::round(y * 2) / 2, i == 0 ? 1 : 2));
        }
        for (int i = 0; i <= 24; ++i) {
            // The last step comes back to a full turn, so the loop closes on its first point. With
            // a width of 200 and a top of 40 both round to (126, 92).
            const double a = i * 2 * M_PI / 24;
            const float x = AWidth / 2 + 26 * float(std::cos(a));
            const float y = ATop + 52 + 14 * float(std::sin(a));
            points.append(TGraffitiPoint(std::round(x), std::round(y), i == 0 ? 1 : 2));
        }
        return GraffitiPointsToText(points);
    }

    // Writes one doodle as page XML. AIndex is both the last digit of the ID and the z-order, so
    // it has to stay between 0 and 9 and differ for each doodle on a page. APoints goes in as it
    // is, without escaping.
    QString DoodleControl(int AIndex, int AX, int AY, int AW, int AH, TAlphaColor AColor, int AThickness,
                          const QString& APoints)
    {
        return QStringLiteral(R"(<control controlID="D1000000-0000-4000-8000-00000000000%1" controlTypeID="Graffiti" )"
                              R"(isShow="True" caption="D" x="%2" y="%3" w="%4" h="%5" zOrder="%1"><controlProperties>)"
                              R"(<basic color="%6" isCommentCom="True"/><strokeThickness>%7</strokeThickness>)"
                              R"(<pointList>%8</pointList></controlProperties></control>)")
            .arg(AIndex)
            .arg(AX)
            .arg(AY)
            .arg(AW)
            .arg(AH)
            .arg(AColor)
            .arg(AThickness)
            .arg(APoints);
    }

    class GraffitiGallery : public PageWorkerTest {
    protected:
        // The component factory set by the test is a member of this fixture, so the common one is
        // put back before the member is destroyed. The base class tears down first, while the
        // test's factory is still set.
        void TearDown() override
        {
            PageWorkerTest::TearDown();
            SetComFactory(GetVantFactory());
        }
        TVantFactory Factory;
    };

    TEST_F(GraffitiGallery, DrawsDoodlesAndTheOpenCanvasInBothLooks)
    {
        // The kinds are registered and the factory is set before a page is loaded, because loading
        // has to create real doodles for the cast to TVantGraffiti below.
        RegisterVantKinds(Factory);
        SetComFactory(&Factory);
        // The width given to WavePoints repeats the doodle's own width, which keeps the wave
        // inside it. The doodle with index 3 is the one opened later.
        const QString controls = DoodleControl(0, 20, 20, 200, 140, 0xFF000000, 6, QString()) +
            DoodleControl(1, 240, 20, 200, 140, 0xFF2B5CAB, 1, WavePoints(200, 40, 18)) +
            DoodleControl(2, 460, 20, 200, 140, 0xFFE0584F, 20, WavePoints(200, 40, 14)) +
            DoodleControl(3, 200, 190, 260, 150, 0xFF333333, 4, WavePoints(260, 50, 22));
        const QByteArray page = R"(<?xml version="1.0" encoding="utf-8"?><vantup version="3.2" )"
                                R"(platform="MtDesktop" defaultW="1024" defaultH="768"><controls>)" +
            controls.toUtf8() + "</controls></vantup>";

        const struct {
            TVantComponentSkinType Look;
            const char* Title;
        } looks[] = {{McSketch, "sketch"}, {McWireframe, "wireframe"}};
        const QSize grab(700, 420);
        const int titleH = 34;
        // Two grabs side by side with 10 pixels around and between them make 1430 wide. Two rows
        // of title and grab plus 10 pixels at the bottom make 918 high.
        QImage sheet(2 * grab.width() + 30, 2 * (titleH + grab.height()) + 10, QImage::Format_ARGB32);
        sheet.fill(0xFFEEEEEE);
        QPainter p(&sheet);
        QFont bold = p.font();
        bold.setPixelSize(13);
        bold.setBold(true);
        p.setFont(bold);
        for (int l = 0; l < 2; ++l) {
            // The catalogue is switched before the page is loaded, and each look loads a page of
            // its own, so no component is carried over from the other look.
            ASSERT_TRUE(ReloadCatalogueForLook(looks[l].Look));
            ASSERT_TRUE(Worker->LoadPage(AddPage(page), false, false));
            Worker->SetPosition(QPointF(0, 0));
            Worker->SetVisible(true);
            Area->resize(grab);
            // The first row starts at 0 and the second at 454, with its pictures at 488.
            const int top = l * (titleH + grab.height());
            p.setPen(0xFF333333);
            p.drawText(QRect(12, top, 400, titleH), Qt::AlignLeft | Qt::AlignVCenter, looks[l].Title);
            p.drawImage(QPoint(10, top + titleH), GrabWindow(Area.get()));

            auto* doodle = qobject_cast<TVantGraffiti*>(
                Worker->RootGroup()->GetComByID(QStringLiteral("D1000000-0000-4000-8000-000000000003"), true));
            ASSERT_TRUE(doodle);
            TVantGroup* root = Worker->RootGroup();
            // The double click goes to the selection frame and not to the doodle, so the doodle
            // has to be the only selected component by then.
            root->SelNone();
            root->AddComToSelItems(doodle);
            root->SelCurrentItems();
            Worker->SelFrame()->DblClick();
            ASSERT_TRUE(doodle->IsEditStatus());
            p.drawImage(QPoint(20 + grab.width(), top + titleH), GrabWindow(Area.get()));
            // Editing ends before the next pass loads another page or the fixture is torn down.
            doodle->ExitEdit();
        }
        // The painter has to let go of the sheet before the image is saved and compared.
        p.end();
        // An empty text means that the sheet matches; otherwise the text becomes the failure
        // message.
        const QString difference = SaveGalleryPicture(sheet, QStringLiteral("kinds-doodle"));
        EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
    }

} // namespace
} // namespace vantplex::test
