/*
 * Gives the whole application its look: the Fusion style, a 10-point font and one style sheet. The
 * sheet is keyed mostly on dynamic properties that screens set on their widgets, such as
 * mainFrame, heading, primary, danger, nav and status, and on object names such as VL_Header.
 * paintReaderStatus colours one button for an encoder reader status by setting a sheet and palette
 * on that button alone, on top of the application sheet.
 */
#include "app/style.h"
#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QPushButton>
#include <QStyleFactory>

namespace Style {
void apply(QApplication &app)
{
    // A fixed cross-platform style, so the sheet renders the same on every system.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont f(QStringLiteral("DejaVu Sans"), 10);
    // Set on the application, so every widget without a font of its own inherits it.
    app.setFont(f);
    // The month pop-up of a date picker sizes itself for plain rows: the list frame and header
    // padding given to tables below are taken back there, or its last week is cut off.
    app.setStyleSheet(QStringLiteral(R"(
QWidget { color: #1d2733; }
QFrame[mainFrame="true"] { background: transparent; }
QFrame[card="true"], QGroupBox {
    background: #ffffff; border: 1px solid #d5dde6; border-radius: 10px;
}
QGroupBox { margin-top: 14px; padding-top: 8px; font-weight: bold; }
QGroupBox::title { subcontrol-origin: margin; left: 12px; padding: 0 4px; color: #1f3b57; }
QLabel[heading="true"] { font-size: 20px; font-weight: bold; color: #1f3b57; }
QLabel[muted="true"] { color: #6b7886; }
QLabel[counter="true"] { font-size: 26px; font-weight: bold; color: #1f3b57; }
QLineEdit, QComboBox, QDateTimeEdit, QSpinBox, QTextEdit, QPlainTextEdit {
    background: #ffffff; border: 1px solid #c4ceda; border-radius: 6px; padding: 4px 6px; min-height: 22px;
}
QLineEdit:focus, QComboBox:focus, QDateTimeEdit:focus, QSpinBox:focus { border: 1px solid #2f6ea5; }
QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 22px; border: none; }
QComboBox::down-arrow { image: url(:/icons/chevron-down.svg); width: 12px; height: 12px; }
QLineEdit:disabled, QComboBox:disabled, QDateTimeEdit:disabled { background: #eef1f4; color: #7b8794; }
QPushButton {
    background: #ffffff; border: 1px solid #c4ceda; border-radius: 6px; padding: 6px 12px;
}
QPushButton:hover { background: #e8f0f8; border-color: #2f6ea5; }
QPushButton:pressed { background: #cddff0; }
QPushButton:disabled { color: #9aa5b1; background: #f1f3f5; }
QPushButton[primary="true"] { background: #1f3b57; color: #ffffff; border: 1px solid #1f3b57; font-weight: bold; }
QPushButton[primary="true"]:hover { background: #2b5277; }
QPushButton[primary="true"]:pressed { background: #16293d; }
QPushButton[danger="true"] { background: #a33a3a; color: #ffffff; border: 1px solid #a33a3a; }
QPushButton[danger="true"]:hover { background: #bd4a4a; }
QPushButton[danger="true"]:pressed { background: #7f2a2a; }
QWidget#VL_Header { background: #1f3b57; }
QWidget#VL_Header QLabel { color: #ffffff; }
QPushButton[nav="true"] {
    background: #2a4a6b; color: #ffffff; border: 1px solid #35597e; border-radius: 8px; padding: 2px;
    font-size: 11px;
}
QPushButton[nav="true"]:hover { background: #3a6590; }
QPushButton[nav="true"]:pressed { background: #16293d; }
QPushButton[nav="true"]:disabled { background: #2a4055; color: #8ea2b6; }
QPushButton[status="true"] { border-radius: 6px; padding: 3px 8px; font-weight: bold; }
QTableWidget, QTableView, QListWidget, QListView {
    background: #ffffff; border: 1px solid #d5dde6; border-radius: 6px; gridline-color: #e3e8ee;
}
QHeaderView::section {
    background: #1f3b57; color: #ffffff; padding: 6px 4px; border: none; border-right: 1px solid #2f5273;
    font-weight: bold;
}
QToolTip { background: #1f3b57; color: #ffffff; border: none; padding: 4px; }
QCalendarWidget QTableView { border: none; border-radius: 0px; }
QCalendarWidget QHeaderView::section { padding: 0px; }
)"));
}
}

// Shows a reader status on the button: the text comes from EncoderLink::caption and the background
// from EncoderLink::colour, with a border and hover and press shades derived from that colour.
void Style::paintReaderStatus(QPushButton *button, EncoderLink::Status status)
{
    const QColor back = EncoderLink::colour(status);
    // Only Detected gets black text; every other status gets white.
    const QColor text = status == EncoderLink::Status::Detected ? QColor(Qt::black) : QColor(Qt::white);
    // The border and pressed state share a shade 30% darker, and hover is 30% lighter; e.g.
    // #808080 gives about #626262 and #a6a6a6.
    const QString sheet = QStringLiteral(
        "QPushButton { background: %1; color: %2; border: 1px solid %3; }"
        "QPushButton:hover { background: %4; }"
        "QPushButton:pressed { background: %3; }")
        .arg(back.name(), text.name(), back.darker(130).name(), back.lighter(130).name());
    button->setText(EncoderLink::caption(status));
    // The palette is set as well as the sheet, so drawing that reads Button and ButtonText shows
    // the same colours.
    QPalette p = button->palette();
    p.setColor(QPalette::Button, back);
    p.setColor(QPalette::ButtonText, text);
    button->setPalette(p);
    // The button's own sheet wins over the application's QPushButton rules where both set a
    // property; radius, padding and bold from status="true" still apply.
    button->setStyleSheet(sheet);
}
