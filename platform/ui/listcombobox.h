#pragma once
// A combo box that tells its dialog when its list is about to open and
// when it has closed, for dialogs that fill the list on demand or take
// the typed text before the list shows.
#include <QComboBox>

namespace marlog::ui {

class ListComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
    void hidePopup() override;

signals:
    void aboutToShowList();
    void listClosed();
};

} // namespace marlog::ui
