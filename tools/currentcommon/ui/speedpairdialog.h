#pragma once
// "Select Current Speed Pair": the speed and direction channels chosen from
// the channels of the document's station.
#include <QDialog>

class CStyledStatic;
class QComboBox;
struct ITLVEngdata;

class CSpeedPairDialog : public QDialog {
    Q_OBJECT
public:
    explicit CSpeedPairDialog(QWidget* parent = nullptr);

    int speedChannel = 2;     // from 1
    int directionChannel = 3; // from 1
    ITLVEngdata* engdata = nullptr;

    // Fills the channel lists from the station; false (after telling the
    // user) when there is no store or no station.
    bool InitDialog();
    // Runs the dialog when it could be set up.
    int Run();

    QComboBox* SpeedBox() const { return m_speed; }
    QComboBox* DirectionBox() const { return m_direction; }
    CStyledStatic* Heading() const { return m_heading; }

    void accept() override;

private:
    CStyledStatic* m_heading;
    QComboBox* m_speed;
    QComboBox* m_direction;
};
