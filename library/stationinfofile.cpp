#include "library/stationinfofile.h"
#include "library/librarymessages.h"

#include "interfaces/itlvsensor.h"
#include "platform/cnumbers.h"
#include "platform/comruntime.h"
#include "platform/timetag.h"

#include <algorithm>

namespace marlog::library {

QByteArray StationInfoText(ISiteModel* station, int intervalMinutes)
{
    std::int32_t count = 0;
    station->GetNumberOfChannels(&count);
    QString type, serial, function, owner, info;
    std::int32_t reference = 0;
    station->GetStationInfo(&type, &serial, &function, &reference, &owner, &info);

    std::vector<ITLVSensor*> real;
    for (std::int32_t j = 1; j <= count; ++j) {
        ITLVSensor* sensor = nullptr;
        station->GetSensor(j, &sensor);
        BOOL isVirtual = FALSE;
        if (sensor)
            sensor->IsVirtual(&isVirtual);
        if (sensor && !isVirtual)
            real.push_back(sensor);
    }

    QString text;
    text += QStringLiteral("[STATION]\r\n");
    text += QStringLiteral("station = ") + function + QStringLiteral("\r\n");
    text += QStringLiteral("type = ") + type + QStringLiteral("\r\n");
    text += QStringLiteral("serial_no = ") + serial + QStringLiteral("\r\n");
    text += CFormat("interval = %i\r\n", intervalMinutes);
    text += CFormat("noofch = %i\r\n", int(real.size()));
    text += QStringLiteral("\r\n");
    int k = 0;
    for (ITLVSensor* sensor : real) {
        ++k;
        QString sensorType, parameter, sensorSerial, description, unitLong, unitShort;
        BOOL isVirtual = FALSE;
        sensor->GetSensorInfo(&sensorType, &parameter, &sensorSerial, &description, &isVirtual);
        double a = 0, b = 0, c = 0, d = 0;
        TimeTag date;
        sensor->GetCalibration(&a, &b, &c, &d, &unitLong, &unitShort, &date);
        text += CFormat("[CHANNAL %i]\r\nch_nb = %i\r\n", k, k);
        text += QStringLiteral("name = ") + parameter + QStringLiteral("\r\n");
        text += QStringLiteral("type = ") + sensorType + QStringLiteral("\r\n");
        text += QStringLiteral("serial_no = ") + sensorSerial + QStringLiteral("\r\n");
        text += QStringLiteral("remark = \r\n");
        text += CFormat("A = %e\r\nB = %e\r\nC = %e\r\nD = %e\r\n", a, b, c, d);
        text += QStringLiteral("unit = ") + unitShort + QStringLiteral("\r\n");
        text += QStringLiteral("format = 2\r\n");
        text += QStringLiteral("\r\n");
    }
    return text.toLatin1();
}

QStringList StationInfoValues(const QByteArray& bytes)
{
    QStringList values;
    qsizetype i = 0;
    while (i < bytes.size()) {
        if (bytes[i] != '=') {
            ++i;
            continue;
        }
        i += 2; // the "=" and the blank after it
        const qsizetype start = std::min(i, bytes.size());
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r')
            ++end;
        values << QString::fromLatin1(bytes.mid(start, end - start));
        i = end;
    }
    return values;
}

ComPtr<ISiteModel> StationFromInfoValues(const QStringList& values)
{
    ComPtr<ISiteModel> station;
    if (!CreateComObject(QString::fromLatin1(SiteModelProgId), station) || !station) {
        LibraryMessageBox(QStringLiteral("Could not create SiteModel COM !"));
        return nullptr;
    }
    auto value = [&values](qsizetype i) { return i < values.size() ? values[i] : QString(); };
    int count = 0;
    if (values.size() > 4) {
        station->SetStationInfo(value(1), value(2), value(0), 0, QString(), QString());
        count = std::clamp(CAtoi(value(4)), 0, kMaxStationInfoChannels);
    }
    station->RemoveChannel(1);
    for (int k = 1; k <= count; ++k) {
        station->AddEmptyChannel(k);
        ITLVSensor* sensor = nullptr;
        station->GetSensor(k, &sensor);
        if (!sensor)
            continue;
        const qsizetype b = 5 + 11 * qsizetype(k - 1);
        sensor->SetSensorInfo(value(b + 2), value(b + 1), value(b + 3), value(b + 4), FALSE);
        sensor->SetCalibration(CAtof(value(b + 5)), CAtof(value(b + 6)), CAtof(value(b + 7)), CAtof(value(b + 8)),
                               value(b + 9), QString(), TimeTag::fromDate(0.0));
    }
    return station;
}

} // namespace marlog::library
