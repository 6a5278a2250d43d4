#pragma once
// The sensor object of one station channel.
//
// Created by ProgID "TLVSensor.CLSID_CCOMTLVSensor.1.0" (class id
// TLVSensorClsid). A sensor has one or more calibration ranges, one of them
// active; each range has a name, coefficients A..D, a short and a long unit
// and a calibration date. A real sensor's value is A + B*x + C*x^2 + D*x^3
// of its raw number x on the active range; a virtual sensor computes its
// formula (the function language) over the last values of its input
// sensors. Every getter returns what the setters stored. Methods return
// S_OK (0) on success.
//
// Mind the unit order: GetCalibration gives the long unit before the short
// one, SetCalibration takes the short unit before the long one.
#include "interfaces/isitemodel.h"
#include "interfaces/types.h"
#include "platform/unknown.h"

#include <QString>
#include <QStringList>

#include <cstdint>

struct ITLVSensor : IUnknown {
    static constexpr IID iid = MakeGuid("{2BBEC600-AA53-11D2-B0E9-E6C239000000}");

    // 1. Appends a calibration range (A=0, B=1, C=0, D=0, no units) and
    //    gives its index; the active range stays.
    virtual HRESULT AddRange(std::int32_t* newIndex) = 0;
    // 2. Copies the whole content into the existing sensor *target. Input
    //    sensors are shared, not copied.
    virtual HRESULT CopyTo(ITLVSensor** target) = 0;
    // 3. The active range's calibration; long unit before short unit.
    virtual HRESULT GetCalibration(double* a, double* b, double* c, double* d, QString* unitLong,
                                   QString* unitShort, TimeTag* date) = 0;
    // 4. Index (from 0) and name of the active range.
    virtual HRESULT GetActiveRange(std::int32_t* index, QString* name) = 0;
    // 5. The value of a raw number; *value is always written (-1.0 when not
    //    valid: raw MissingWord, a missing or released input, a formula
    //    that cannot be computed). valueText, when not null, gets the value
    //    as text ("%f"). The sensor keeps the value as its last value.
    virtual HRESULT CalculateValue(std::int32_t raw, double* value, QString* valueText) = 0;
    // 6. The last value computed by CalculateValue and whether it is valid.
    virtual HRESULT GetLastValue(double* value, BOOL* valid) = 0;
    // 7.
    virtual HRESULT GetParameter(QString* parameter) = 0;
    // 8. One name per range, in index order.
    virtual HRESULT GetRangeNames(QStringList* names) = 0;
    // 9.
    virtual HRESULT GetSensorInfo(QString* type, QString* parameter, QString* serialNumber,
                                  QString* description, BOOL* isVirtual) = 0;
    // 10. "Empty", "Reference" or another type text.
    virtual HRESULT GetSensorType(QString* type) = 0;
    // 11. Units of the active range; short unit first.
    virtual HRESULT GetUnits(QString* unitShort, QString* unitLong) = 0;
    // 12. The formula text of a virtual sensor.
    virtual HRESULT GetFunction(QString* text) = 0;
    // 13. Replaces the map's content by the input channels with their
    //     sensors (null for an input whose sensor is not known or gone).
    virtual HRESULT GetInputSensors(ChannelSensorMap* inputs) = 0;
    // 14.
    virtual HRESULT Is20Bit(BOOL* is20Bit) = 0;
    // 15. Compares content: info, 20-bit flag, ranges, active range, formula
    //     and input channel numbers (never input pointers).
    virtual HRESULT IsEqual(ITLVSensor* other, BOOL* equal) = 0;
    // 16. TRUE (1) for a formula sensor.
    virtual HRESULT IsVirtual(BOOL* isVirtual) = 0;
    // 17. Not used; returns E_NOTIMPL.
    virtual HRESULT Reserved17() = 0;
    // 18. Removes the active range (never the last one) and gives the index
    //    that is active now.
    virtual HRESULT RemoveActiveRange(std::int32_t* newIndex) = 0;
    // 19. Stores or loads the sensor's own self-delimiting record. A failed
    //     load leaves the sensor as it was and returns an error.
    virtual HRESULT Serialize(Archive* archive) = 0;
    // 20.
    virtual HRESULT Set20Bit(BOOL is20Bit) = 0;
    // 21. Sets the active range's calibration; short unit before long unit.
    virtual HRESULT SetCalibration(double a, double b, double c, double d, const QString& unitShort,
                                   const QString& unitLong, TimeTag date) = 0;
    // 22. Makes a range active; E_INVALIDARG for an index out of range.
    virtual HRESULT SelectRange(std::int32_t index) = 0;
    // 23. Names the active range.
    virtual HRESULT SetRangeName(const QString& name) = 0;
    // 24.
    virtual HRESULT SetSensorInfo(const QString& type, const QString& parameter, const QString& serialNumber,
                                  const QString& description, BOOL isVirtual) = 0;
    // 25. Sets the formula and the channel-to-sensor map it may use. The
    //     sensor keeps its own copy of the map (callers destroy theirs) and
    //     holds the input sensors weakly: an input that is released later
    //     counts as missing.
    virtual HRESULT SetFunction(const ChannelSensorMap* channelSensors, const QString& text) = 0;
    // 26. Lets the user edit the formula; *valid = TRUE when the formula
    //     compiles. S_OK when the user saved the text (Save && Exit: a text
    //     that does not compile was then told in the editor, and saved as
    //     it stands at the user's word), S_FALSE when the user left without
    //     saving.
    virtual HRESULT EditFunction(BOOL* valid) = 0;
};

inline constexpr CLSID TLVSensorClsid = MakeGuid("{D6991FF5-CA0F-46FD-8EFC-DC5482445F26}");
inline constexpr const char* TLVSensorProgId = "TLVSensor.CLSID_CCOMTLVSensor.1.0";
