#pragma once
#include <QComboBox>

// A drop-down list that fills itself when it opens: showPopup() first announces the opening
// (the screen refills the items from the database), then shows the fresh list.
// "Click" in the screens' sense is QComboBox::activated: the user picked an item.
class DropDown : public QComboBox {
    Q_OBJECT
public:
    explicit DropDown(QWidget *parent = nullptr) : QComboBox(parent) {}

    void showPopup() override
    {
        emit dropDown();
        QComboBox::showPopup();
    }

    // Empties the list and leaves no item chosen (the text reads "").
    void empty()
    {
        clear();
        setCurrentIndex(-1);
    }
    // Puts text as the only item, chosen (a stored value shown without a look-up).
    void setOnly(const QString &text, const QVariant &data = {})
    {
        clear();
        addItem(text, data);
        setCurrentIndex(0);
    }

signals:
    void dropDown();
};
