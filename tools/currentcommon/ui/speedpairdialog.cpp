/*
 * Lets the user pick which station channels give current speed and which give direction, as two
 * channel numbers counted from 1. The constructor only builds the widgets. `Run` calls
 * `InitDialog`, which needs `engdata` set beforehand, fills both combo boxes with the same channel
 * items and preselects the stored channels, and then shows the dialog. `accept` writes the chosen
 * positions back into `speedChannel` and `directionChannel`, which the caller reads after an
 * Accepted result.
 */
#include "speedpairdialog.h"

#include "currentids.h"

#include "interfaces/isitemodel.h"
#include "interfaces/itlvengdata.h"
#include "interfaces/itlvsensor.h"
#include "listkit/widgets/controlid.h"
#include "listkit/widgets/styledstatic.h"
#include "platform/cnumbers.h"
#include "tools/common/ui/toolruntime.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

CSpeedPairDialog::CSpeedPairDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Dialog"));
    SetControlId(this, IDD_SPEED_PAIR);
    auto* layout = new QVBoxLayout(this);
    m_heading = new CStyledStatic(QStringLiteral("Select Current Speed Pair"), this);
    SetControlId(m_heading, IDC_SETUP_HEADING);
    layout->addWidget(m_heading);
    auto* form = new QFormLayout;
    m_speed = new QComboBox(this);
    m_direction = new QComboBox(this);
    SetControlId(m_speed, IDC_SPEED_CHANNEL);
    SetControlId(m_direction, IDC_DIRECTION_CHANNEL);
    form->addRow(QStringLiteral("Speed obtained from:"), m_speed);
    form->addRow(QStringLiteral("Direction obtained from:"), m_direction);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

bool CSpeedPairDialog::InitDialog()
{
    m_heading->SetFontName(QStringLiteral("Arial"))
        .SetFontSize(18)
        .SetFontBold(true)
        .SetFontItalic(true)
        .SetTextColor(QColor(128, 0, 0));
    m_heading->setText(QStringLiteral("Select Current Speed Pair"));
    // The parent, when there is one, owns the error messages; otherwise the dialog itself does.
    QWidget* owner = parentWidget() ? parentWidget() : this;
    if (!engdata) {
        ToolRuntimeMessage(owner, QStringLiteral("No engineering values present!"));
        return false;
    }
    ISiteModel* station = nullptr;
    if (engdata->GetStation(&station) != S_OK || !station) {
        ToolRuntimeMessage(owner, QStringLiteral("No station data present!"));
        return false;
    }
    // Cleared so that a second `InitDialog` does not append the channels again.
    m_speed->clear();
    m_direction->clear();
    std::int32_t channels = 0;
    // A failing count is taken as no channels, which leaves both lists empty and nothing selected.
    if (station->GetNumberOfChannels(&channels) != S_OK)
        channels = 0;
    for (int c = 1; c <= channels; ++c) {
        ITLVSensor* sensor = nullptr;
        // A sensor that cannot be fetched adds no item to either list.
        if (station->GetSensor(c, &sensor) != S_OK || !sensor)
            continue;
        QString parameter;
        sensor->GetParameter(&parameter);
        // For example, channel 3 with parameter "Speed" gives "Ch.03 - Speed".
        const QString text = marlog::CFormat("Ch.%02u - ", unsigned(c)) + parameter;
        m_speed->addItem(text);
        m_direction->addItem(text);
    }
    // Nothing is selected unless the channel is there.
    m_speed->setCurrentIndex(-1);
    m_direction->setCurrentIndex(-1);
    // For example, with 2 channels and the defaults 2 and 3, speed selects item 1 and direction
    // stays unselected.
    if (channels >= speedChannel)
        m_speed->setCurrentIndex(speedChannel - 1);
    if (channels >= directionChannel)
        m_direction->setCurrentIndex(directionChannel - 1);
    return true;
}

int CSpeedPairDialog::Run()
{
    // A failed set-up returns Rejected without showing the dialog, after the user has been told
    // why.
    if (!InitDialog())
        return QDialog::Rejected;
    return RunToolDialog(*this);
}

void CSpeedPairDialog::accept()
{
    // The channel is the item's position plus one.
    // An empty list keeps the channel it had.
    if (m_speed->currentIndex() >= 0)
        speedChannel = m_speed->currentIndex() + 1;
    if (m_direction->currentIndex() >= 0)
        directionChannel = m_direction->currentIndex() + 1;
    QDialog::accept();
}
