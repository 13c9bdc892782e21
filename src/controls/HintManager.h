#pragma once
// The hint service: a control's hint shows 300 ms after the pointer enters it.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QWidget;

class THintManager : public QObject {
    Q_OBJECT
public:
    THintManager();
    void AddHint(QWidget* control, const QString& hint);
    // Removes a control's hint; nothing for a control without one.
    void CancelHint(QWidget* control);
    bool HasHint(QWidget* control) const { return FHints.contains(control); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QWidget*, QString> FHints;
    QPointer<QWidget> FPending;
    QTimer FTimer;
};

THintManager* GetHintManager();
