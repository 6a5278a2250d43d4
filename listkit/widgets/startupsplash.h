#pragma once
// The splash window: the picture "MarlogSplash.bmp" from the program's data
// folder, shown without a border for 5000 ms while the main window is being
// built. It closes early when a modal box or dialog opens meanwhile, so
// that nothing the user must read lies under it. When it closes (or at
// once when it is disabled or its picture is missing or damaged) the main
// window gets WM_SHOW_STARTUP_TIP.
#include "listkit/widgets/core/dibfile.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class CStartupSplash : public QWidget {
    Q_OBJECT
public:
    static constexpr int DisplayMilliseconds = 5000;

    static void EnableSplashScreen(bool enable);
    static bool IsSplashEnabled();
    // Shows the splash over `parent` from the picture in `dataFolder`.
    static void ShowSplashScreen(QWidget* parent, const QString& dataFolder);
    // The splash now shown, or null.
    static CStartupSplash* Current();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CStartupSplash(QWidget* parent);
    ~CStartupSplash() override;
    bool create(const QString& dataFolder);
    static void postShowTip();
    // Asks for the tip and closes the splash.
    void finish();

    DibFile m_dib;
    QImage m_image;
    int m_timer = 0;
};
