#include "intervalsteps.h"

#include "deployment/sessionsheet.h"

#include "components/kvbfile.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace e2e {

namespace {
int Seconds(const DateSpan& interval)
{
    return interval.valid ? qRound(interval.totalSeconds()) : -1;
}
} // namespace

int IntervalSeconds(CMarlogDoc* doc)
{
    DateSpan interval;
    doc->m_pWorkSession->GetRecordInterval(&interval);
    return Seconds(interval);
}

int FileIntervalSeconds(const QString& path)
{
    marlog::components::KvbContent content;
    if (!ReadDocumentFile(path, &content) || !content.session)
        return -2;
    DateSpan interval;
    content.session->GetRecordInterval(&interval);
    return Seconds(interval);
}

QString TimeOf(IKVBRawdata* store, int index)
{
    TimeTag tag;
    store->GetRecord(index, nullptr, &tag);
    return tag.valid ? tag.format(QStringLiteral("%H:%M")) : QStringLiteral("no time");
}

QString FirstDifference(const StoreContent& got, const StoreContent& expected)
{
    if (got.words.size() != expected.words.size())
        return QStringLiteral("%1 records, not %2").arg(got.words.size()).arg(expected.words.size());
    for (size_t i = 0; i < got.words.size(); ++i) {
        const auto text = [](const TimeTag& t) {
            return t.valid ? t.format(QStringLiteral("%Y-%m-%d %H:%M:%S")) : QStringLiteral("no time");
        };
        if (got.words[i] != expected.words[i])
            return QStringLiteral("record %1 has other words").arg(i);
        if (!(got.tags[i] == expected.tags[i]))
            return QStringLiteral("record %1 has %2, not %3").arg(i).arg(text(got.tags[i]), text(expected.tags[i]));
        if (got.marks[i] != expected.marks[i])
            return QStringLiteral("record %1 is marked otherwise").arg(i);
    }
    return {};
}

std::shared_ptr<bool> WorkSheetWhenShown(const QString& interval)
{
    auto worked = std::make_shared<bool>(false);
    WhenShown<CSessionSheet>(
        [interval, worked](CSessionSheet* sheet) {
            auto* buttons = sheet->findChild<QDialogButtonBox*>();
            *worked = true;
            if (interval.isEmpty()) {
                QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
                return;
            }
            QLineEdit* field = qobject_cast<CSessionTimeInfoPg*>(sheet->Page(0))->IntervalBox()->lineEdit();
            QTest::mouseClick(field, Qt::LeftButton);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, interval);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        },
        30000);
    return worked;
}

} // namespace e2e
