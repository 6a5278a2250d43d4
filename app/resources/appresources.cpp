#include "appresources.h"

static void initMarlogQrc()
{
    Q_INIT_RESOURCE(marlog);
}

void InitMarlogResources()
{
    static const bool done = [] {
        initMarlogQrc();
        return true;
    }();
    (void)done;
}

QString AppIconPath(int id, int size)
{
    return QStringLiteral(":/marlog/icons/%1_%2.png").arg(id).arg(size);
}

QIcon AppIcon(int id, int size)
{
    InitMarlogResources();
    return QIcon(AppIconPath(id, size));
}

QIcon AppIcon(int id)
{
    InitMarlogResources();
    QIcon icon(AppIconPath(id, 32));
    icon.addFile(AppIconPath(id, 16));
    return icon;
}
