#pragma once
// A page of the station configuration dialog's sheet.
#include <QWidget>

struct ITLVSensor;

namespace marlog::station {

class StationPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Loads the page the first time it is shown.
    void ensureLoaded()
    {
        if (!m_loaded) {
            m_loaded = true;
            load();
        }
    }
    bool isLoaded() const { return m_loaded; }

    // The page becomes the sheet's active page.
    virtual void setActive() { ensureLoaded(); }
    // The page is about to be left; false keeps it active.
    virtual bool killActive() { return true; }
    // The dialog closes with "Close": the page writes its values back.
    virtual bool apply() { return true; }
    virtual ITLVSensor* sensor() const { return nullptr; }
    virtual bool isVirtualPage() const { return false; }

protected:
    virtual void load() {}

private:
    bool m_loaded = false;
};

} // namespace marlog::station
