#pragma once
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

class Velmora;

// A working screen below the navigation bar: a stretched background picture `Bg` behind a
// centred main frame (`Fr_Dash` or `Fr_Resev`) of a fixed design width that holds the controls.
class ChildScreen : public QWidget {
    Q_OBJECT
public:
    ChildScreen(Velmora *mainWindow, const QString &name, const QString &mainFrameName, int frameWidth,
                QWidget *parent);

    Velmora *mainWindow() const { return mw; }
    QFrame *mainFrame() const { return frame; }
    QLabel *Bg = nullptr;

    void FitBackground();
    void CenterMainFrame();

protected:
    // Gives the main frame a column layout that starts with a heading and a close button
    // (named B_Close) on the right; the screen adds its content below it. A screen that changes
    // its heading takes the label through heading.
    QVBoxLayout *titledLayout(const QString &title, QPushButton **closeButton, QLabel **heading = nullptr);
    // Leaves this screen: the navigation bar enabled again and the dashboard in front.
    void returnToDashboard();

public:

protected:
    void resizeEvent(QResizeEvent *event) override;

    Velmora *mw;
    QFrame *frame;
};
