#pragma once
// The phone preview's panel (220 x 280, at the main window's bottom right, sliding in from
// below): help, settings and close pictures, the QR code of the preview's address with the
// same address as selectable text and a button that copies it, a line of advice, an error
// area, and a button that offers a refresh after the project was saved.

#include <QPoint>
#include <QWidget>

#include "render/webpreview/LocalWebServerPresenter.h"

class QLabel;
class QPushButton;
class QVariantAnimation;
class TUXSpeedButton;
class TUxQRCode;

class TFrameLocalWebServer : public QWidget, public ILocalWebServerView {
    Q_OBJECT
public:
    static constexpr int FrameWidth = 220;
    static constexpr int FrameHeight = 280;

    explicit TFrameLocalWebServer(QWidget* AParent = nullptr);

    void SetPresenter(IMVPPresenter* APresenter) override;
    void NotifyRefresh() override;
    void UpdateWebServerStatus(TLocalWebServerStatus AStatus, const QString& AError) override;

    // The longest address the panel shows: the label fits it whole.
    static inline const QString LongestAddress = QStringLiteral("http://255.255.255.255:65535/");

    // Where the panel comes to rest in its parent: (W − 220 − 260, H − 280 − 80).
    QPoint TargetPos() const;
    // The address in the QR code and as text: the one a phone scans, reads and is sent.
    void ShowAddress(const QString& AAddress);

    TUxQRCode* QRCode() const { return FQRCode; }
    QWidget* QRArea() const { return FQRArea; }
    QWidget* ErrorArea() const { return FErrorArea; }
    QLabel* InfoLabel() const { return FInfo; }
    // The address under the QR code, and the button that puts it on the clipboard.
    QLabel* AddressLabel() const { return FAddress; }
    QPushButton* CopyButton() const { return FCopy; }
    QLabel* ErrorLabel() const { return FErrorText; }
    QPushButton* Button() const { return FButton; }
    TUXSpeedButton* HelpButton() const { return FHelp; }
    TUXSpeedButton* SettingsButton() const { return FSettings; }
    TUXSpeedButton* CloseButton() const { return FClose; }

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    TLocalWebServerPresenter* FPresenter = nullptr;
    TUXSpeedButton* FHelp = nullptr;
    TUXSpeedButton* FSettings = nullptr;
    TUXSpeedButton* FClose = nullptr;
    QWidget* FQRArea = nullptr;
    TUxQRCode* FQRCode = nullptr;
    QLabel* FAddress = nullptr;
    QPushButton* FCopy = nullptr;
    QLabel* FInfo = nullptr;
    QWidget* FErrorArea = nullptr;
    QLabel* FErrorText = nullptr;
    QPushButton* FButton = nullptr;
    QVariantAnimation* FSlide = nullptr;
};
