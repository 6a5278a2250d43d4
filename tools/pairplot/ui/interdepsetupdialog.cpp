/*
 * Builds and runs the set-up dialog of the pair graph on a copy of the graph's settings, while
 * writing the model's channel maps directly. Controls are filled once, on first show. The document
 * box and the dependent list are refilled when time-tag checking or the chosen document changes.
 * OK copies the controls into m_settings and the dependent checks into the model's selected map.
 * m_filling is raised around each programmatic change so the signal handlers ignore it.
 */
#include "interdepsetupdialog.h"

#include "tools/common/ui/dialogbanner.h"
#include "tools/common/graphtext.h"
#include "tools/common/ui/channelchecklist.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

CInterDepSetupDialog::CInterDepSetupDialog(PairGraphModel* model, QWidget* parent)
    : QDialog(parent)
    , m_model(model)
    , m_settings(model->settings)
    , m_own(ReadDocumentReference(model->engdata))
    , m_dependent(model->dependentDocument)
{
    setWindowTitle(QStringLiteral("Graph Setup"));
    setObjectName(QStringLiteral("Graph Setup"));
    auto* layout = new QVBoxLayout(this);
    m_banner = new QLabel(QStringLiteral("Interdependence Graph"), this);
    layout->addWidget(m_banner);

    auto* documents = new QFormLayout;
    m_ownTitle = new QLineEdit(this);
    m_ownTitle->setReadOnly(true);
    documents->addRow(QStringLiteral("Independent document:"), m_ownTitle);
    m_documents = new QComboBox(this);
    documents->addRow(QStringLiteral("Dependent document:"), m_documents);
    layout->addLayout(documents);

    auto* checks = new QHBoxLayout;
    m_timeTag = new QCheckBox(QStringLiteral("Time tag checking"), this);
    m_legend = new QCheckBox(QStringLiteral("Show Legend"), this);
    m_lines = new QCheckBox(QStringLiteral("Line between points"), this);
    m_reset = new QCheckBox(QStringLiteral("Reset zoom level"), this);
    for (QCheckBox* c : { m_timeTag, m_legend, m_lines, m_reset })
        checks->addWidget(c);
    layout->addLayout(checks);

    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Independent Channel:"), this));
    m_independent = new QListWidget(this);
    left->addWidget(m_independent);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Dependent Channels:"), this));
    m_dependentList = new QListWidget(this);
    right->addWidget(m_dependentList);
    lists->addLayout(left);
    lists->addLayout(right);
    layout->addLayout(lists, 1);

    auto* axis = new QGroupBox(QStringLiteral("Independent Channel Location:"), this);
    auto* axisLayout = new QHBoxLayout(axis);
    m_onX = new QRadioButton(QStringLiteral("X - Axis"), axis);
    m_onY = new QRadioButton(QStringLiteral("Y - Axis"), axis);
    axisLayout->addWidget(m_onX);
    axisLayout->addWidget(m_onY);
    layout->addWidget(axis);

    m_titleGroup = new QGroupBox(QStringLiteral("Show Title"), this);
    m_titleGroup->setCheckable(true);
    auto* titleLayout = new QVBoxLayout(m_titleGroup);
    m_titleEdit = new QLineEdit(m_titleGroup);
    titleLayout->addWidget(m_titleEdit);
    layout->addWidget(m_titleGroup);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CInterDepSetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CInterDepSetupDialog::reject);
    // Time-tag checking changes which documents OfferDocument lets through, so the box is rebuilt
    // at once.
    connect(m_timeTag, &QCheckBox::clicked, this, [this](bool on) {
        m_settings.timeTagChecking = on;
        FillDocumentList();
    });
    // Item changes caused by filling the list are ignored; only a user's check reaches
    // onIndependentChanged.
    connect(m_independent, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!m_filling)
            onIndependentChanged(m_independent->row(item));
    });
    connect(m_documents, &QComboBox::currentIndexChanged, this, [this](int position) {
        if (!m_filling)
            onDocumentChosen(position);
    });
}

void CInterDepSetupDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_initialised makes every later show a no-op, so edits are not overwritten by a refill.
    InitDialog();
}

void CInterDepSetupDialog::InitDialog()
{
    if (m_initialised)
        return;
    m_initialised = true;

    StyleDialogBanner(m_banner, 16);

    m_ownTitle->setText(graphtext::TitleStem(m_model->titleOf(m_model->ownDocument)));
    m_timeTag->setChecked(m_settings.timeTagChecking);
    // Locked with fewer than two documents, where there is no other document to offer.
    m_timeTag->setEnabled(m_model->DocumentCount() >= 2);
    m_legend->setChecked(m_settings.showLegend);
    m_lines->setChecked(m_settings.lineBetweenPoints);
    m_reset->setChecked(false);
    (m_settings.independentOnY ? m_onY : m_onX)->setChecked(true);
    m_titleGroup->setChecked(m_settings.showTitle);
    m_titleEdit->setText(m_settings.title);

    // Without a selection map or channel names, the document box and both lists stay empty.
    if (m_model->selected.isEmpty() || m_model->channelNames.isEmpty())
        return; // the lists stay empty
    FillDocumentList();
    m_filling = true;
    m_independent->clear();
    // Independent rows come from the own document's names; only the current independent channel
    // starts checked.
    for (auto it = m_model->ownChannelNames.constBegin(); it != m_model->ownChannelNames.constEnd(); ++it)
        AddChannelItem(m_independent, it.key(), it.value(), it.key() == m_settings.independentChannel);
    m_filling = false;
}

void CInterDepSetupDialog::FillDocumentList()
{
    m_filling = true;
    m_documents->clear();
    // Stays -1 when the remembered dependent document is not listed, leaving the box with no
    // current item.
    m_position = -1;
    // Listed first, then sorted by title as the box shows them.
    QList<QPair<QString, int>> listed;
    const int count = m_model->DocumentCount();
    for (int i = 0; i < count; ++i) {
        PairDocument d;
        if (!m_model->Document(i, &d))
            continue;
        // The own document is always listed; any other is listed only when OfferDocument accepts
        // its reference against the own one under the current time-tag rule.
        const bool own = d.document && d.document == m_model->ownDocument;
        if (!own && !OfferDocument(m_own, ReadDocumentReference(d.engdata), m_settings.timeTagChecking))
            continue;
        listed.append({ graphtext::TitleStem(m_model->titleOf(d.document)), i });
    }
    // Stable, so documents with equal titles keep their index order; each item keeps its document
    // index as data.
    std::stable_sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) {
        return QString::localeAwareCompare(a.first, b.first) < 0;
    });
    for (const auto& [title, index] : listed) {
        m_documents->addItem(title, index);
        if (index == m_dependent)
            m_position = m_documents->count() - 1;
    }
    // Still under m_filling, so this does not reach onDocumentChosen.
    m_documents->setCurrentIndex(m_position);
    m_filling = false;
    fillDependentList();
}

void CInterDepSetupDialog::fillDependentList()
{
    // Leaves the old rows in place when the selection map is empty or not the size of the name
    // map.
    if (m_model->selected.isEmpty() || m_model->selected.size() != m_model->channelNames.size())
        return;
    m_dependentList->clear();
    for (auto it = m_model->channelNames.constBegin(); it != m_model->channelNames.constEnd(); ++it)
        AddChannelItem(m_dependentList, it.key(), it.value(), m_model->selected.value(it.key()) == 1);
}

void CInterDepSetupDialog::onIndependentChanged(int)
{
    // Makes the list act like radio buttons: the first checked row whose channel is not the
    // current one wins. For example, with channel 3 current and row 5 newly checked, row 5 becomes
    // the only checked row.
    int chosen = -1;
    for (int i = 0; i < m_independent->count(); ++i) {
        const int channel = m_independent->item(i)->data(Qt::UserRole).toInt();
        if (m_independent->item(i)->checkState() == Qt::Checked && channel != m_settings.independentChannel) {
            chosen = i;
            break;
        }
    }
    // No other checked row means the user unchecked the current channel, whose row is checked
    // again; if that channel is not listed, nothing changes.
    if (chosen < 0) {
        // Unchecking the independent channel leaves it checked.
        chosen = -1;
        for (int i = 0; i < m_independent->count(); ++i)
            if (m_independent->item(i)->data(Qt::UserRole).toInt() == m_settings.independentChannel)
                chosen = i;
        if (chosen < 0)
            return;
    }
    m_filling = true;
    m_settings.independentChannel = m_independent->item(chosen)->data(Qt::UserRole).toInt();
    for (int i = 0; i < m_independent->count(); ++i)
        m_independent->item(i)->setCheckState(i == chosen ? Qt::Checked : Qt::Unchecked);
    // The dependent row at the same index is unchecked, when the dependent list has that many
    // rows.
    if (chosen < m_dependentList->count())
        m_dependentList->item(chosen)->setCheckState(Qt::Unchecked);
    m_filling = false;
}

void CInterDepSetupDialog::onDocumentChosen(int position)
{
    // Ignores the -1 of a cleared box and a re-pick of the current position.
    if (position < 0 || position == m_position)
        return;
    m_position = position;
    m_dependent = m_documents->itemData(position).toInt();
    m_documentChanged = true;
    // The model switches its channel maps to the new document straight away, before OK; the
    // control re-chooses its old document on cancel.
    m_model->ChooseDependentDocument(m_dependent);
    fillDependentList();
}

void CInterDepSetupDialog::accept()
{
    // Runs first so that accepting an unshown dialog reads controls that hold the stored settings.
    InitDialog();
    m_settings.showLegend = m_legend->isChecked();
    m_settings.showTitle = m_titleGroup->isChecked();
    m_settings.title = m_titleEdit->text();
    m_settings.lineBetweenPoints = m_lines->isChecked();
    m_settings.timeTagChecking = m_timeTag->isChecked();
    m_settings.independentOnY = m_onY->isChecked();
    m_resetZoom = m_reset->isChecked();
    QMap<int, int>& selected = m_model->selected;
    // A row count that differs from the selection map's size keeps the dialog open, with
    // m_settings already updated.
    if (selected.size() != m_dependentList->count())
        return; // OK does nothing
    // Copies the row checks into the model's selected map before closing.
    TakeChannelChecks(m_dependentList, selected);
    QDialog::accept();
}
