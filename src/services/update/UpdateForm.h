#pragma once
// TUpdateForm: the offered version's change log with "不再提醒当前版本" and the two buttons
// that open its download page.

#include <QStringList>

#include "foundation/forms/DialogForm.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TUpdateEntity;
class TUpdateManager;

class TUpdateForm : public TFrm_Dialog {
    Q_OBJECT
public:
    // Shows the manager's entity; the manager outlives the dialog.
    TUpdateForm(QWidget* AOwner, TUpdateManager* AManager);

    // The memo's lines for the entity's versions.
    static QStringList ChangeLogLines(const TUpdateEntity& AEntity);

    QWidget* Lay_Information = nullptr;
    QCheckBox* Chk_NotAlert = nullptr;
    QPushButton* Btn_Update = nullptr;
    QPushButton* Btn_WebDownload = nullptr;
    QLabel* Lab_Message = nullptr;
    QPlainTextEdit* Mem_Log = nullptr;

public slots:
    void done(int r) override;

protected:
    void InitStringResource() override;

private:
    void OpenPage();

    TUpdateManager* FManager;
};
