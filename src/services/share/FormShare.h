#pragma once
// TShareForm: shares the current page. A picture of the page (from the snapshot cache)
// goes up to the web service with a short text; the service answers with the share
// addresses of five networks, and the pressed network's address opens in the browser
// (OpenExternalLink). One successful upload serves every later press of the dialog.

#include <QList>
#include <QPointer>
#include <QString>

#include "foundation/forms/DialogForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TVantPage;
class TVantPageWorker;

enum TCouldType { ctFacebook, ctGooglePlus, ctTwitter, ctSina, ctQZone };

// The service's answer to an upload.
struct TShareBean {
    QString ImageURL;
    QString Twitter;
    QString Facebook;
    QString GooglePlus;
    QString SinaWeibo;
    QString QZone;

    // Copies "imageURL" and the five addresses of "urls"; any failure leaves all six empty.
    static TShareBean ParseWebSource(const QString& AText);
    QString AddressOf(TCouldType AType) const;
};

class TShareForm : public TFrm_Dialog {
    Q_OBJECT
public:
    // For the worker's current page; the page's picture is made right after the current
    // event.
    TShareForm(QWidget* AOwner, TVantPageWorker* AWorker);
    ~TShareForm() override;

    // The fixed file the picture is saved to, in the temporary folder.
    static QString UploadImagePath();

    // The click of a network's button.
    void btn_Share(TCouldType AType);
    void PreparePageImage();

    const QString& UploadImageFile() const { return FUploadImagePath; }
    const TShareBean& ShareBean() const { return FShareBean; }
    bool IsUploading() const { return FUploading; }
    QList<QPushButton*> NetworkButtons() const;
    QPushButton* ButtonOf(TCouldType AType) const;

    QLabel* img_Upload = nullptr;
    QLabel* lbl_title = nullptr;
    QLineEdit* edt_content = nullptr;
    QLabel* Lbl_Prompt = nullptr;
    QWidget* Lay_En = nullptr;
    QWidget* Lay_Zh = nullptr;
    QPushButton* btn_facebook = nullptr;
    QPushButton* btn_googlePlus = nullptr;
    QPushButton* btn_twitter = nullptr;
    QPushButton* btn_Sina = nullptr;
    QPushButton* btn_qZone = nullptr;

protected:
    void InitStringResource() override;
    void showEvent(QShowEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void SetButtonsEnabled(bool AEnabled);
    void DoUploadSuccess(const QString& AText);
    void DoUploadFailed();
    void EndUpload();

    TVantPage* FPage = nullptr;
    QPointer<TVantPageWorker> FWorker;
    QString FUploadImagePath;
    TCouldType FCouldType = ctSina;
    TShareBean FShareBean;
    bool FUploading = false;
};
