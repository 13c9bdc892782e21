#pragma once
// The phone preview's address chooser: the machine's addresses in a list; OK is enabled
// while one is selected. Enter and Escape act as OK and Cancel.

#include "foundation/forms/DialogForm.h"

class QLabel;
class QListWidget;

class TFrm_WebPreviewSetting : public TFrm_Dialog {
    Q_OBJECT
public:
    explicit TFrm_WebPreviewSetting(QWidget* AOwner = nullptr);

    void SetIPList(const QStringList& AList);
    // The selected address, or the first one when none is selected.
    QString IP() const;
    // Selects the matching address (none when it is not listed).
    void SetIP(const QString& AValue);

    QLabel* Heading() const { return FHeading; }
    QLabel* Selected() const { return FSelected; }
    QListWidget* List() const { return FList; }

protected:
    // Enter acts as OK only while OK is enabled.
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    void Changed();

    QLabel* FHeading = nullptr;
    QLabel* FSelected = nullptr;
    QListWidget* FList = nullptr;
};
