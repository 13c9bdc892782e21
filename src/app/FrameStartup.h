#pragma once
// The start page: shown in the middle of the main window while no project is open. It
// offers a new project, opening a file, the user's cloud projects (only while a web-service
// address is set), the six most recent projects with a small context menu, and links to
// the web site's example pages (only while a site address is set).

#include <QFrame>
#include <QPoint>
#include <functional>

#include "foundation/bus/Observers.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class TUxlabel;

class TFrameStartup : public QFrame, public IVantObserver {
    Q_OBJECT
public:
    static constexpr int KObserverID = 100;
    static constexpr int KMaxRecent = 6;

    explicit TFrameStartup(QWidget* AOwner);
    ~TFrameStartup() override;

    // Rebuilds the recent list from the recent-projects list.
    void RefreshHistoryProjectList();
    // IVantObserver: the recent-projects list changed.
    void UpdateObserver(TVantMessage* AMessage) override;

    // What the buttons and entries ask of the main window.
    std::function<void()> OnNewProject;
    std::function<void()> OnOpenProject;
    std::function<void()> OnCloudProjects;
    std::function<void(const QString& APath)> OnOpenRecent;

    // The full path of the recent entry at a list point; empty when none.
    QString PathAt(const QPoint& AListPoint) const;
    // The context menu's commands on the entry at a list point.
    void OpenEntryAt(const QPoint& AListPoint);
    void OpenDirAt(const QPoint& AListPoint);
    void RemoveEntryAt(const QPoint& AListPoint);
    void CleanAll();

    QListWidget* RecentList() const { return Lst_startup_Recent; }
    QPushButton* NewButton() const { return Btn_new; }
    QPushButton* OpenButton() const { return Btn_open; }
    QPushButton* CloudButton() const { return Btn_HistoryProject; }
    TUxlabel* DemoLink1() const { return Lab_demo1; }
    TUxlabel* DemoLink2() const { return Lab_demo2; }
    QMenu* PopupMenu() const { return PopupMenu1; }

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    void ShowPopupAt(const QPoint& AListPoint);

    QLabel* Lab_title = nullptr;
    QPushButton* Btn_new = nullptr;
    QPushButton* Btn_open = nullptr;
    QPushButton* Btn_HistoryProject = nullptr;
    QLabel* Lab_recent = nullptr;
    QLabel* Lab_empty = nullptr;
    QListWidget* Lst_startup_Recent = nullptr;
    TUxlabel* Lab_demo1 = nullptr;
    TUxlabel* Lab_demo2 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QCheckBox* Chk_NoShowAgain = nullptr;
    QPoint FPopupPoint;
};
