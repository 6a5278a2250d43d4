#include "appresources.h"

#include "platform/ui/pictures.h"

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
    InitMarlogResources();
    const marlog::ui::PictureEntry* entry = marlog::ui::FindPicture(marlog::ui::kAppScope, id);
    return entry ? marlog::ui::PictureFile(*entry, 0, size > entry->width ? 2 : 1) : QString();
}

QIcon AppIcon(int id, int size)
{
    const QString path = AppIconPath(id, size);
    return path.isEmpty() ? QIcon() : QIcon(path);
}

QIcon AppIcon(int id)
{
    InitMarlogResources();
    // Both sizes through the table; the large one also at its own size, for
    // the places (the window's icon) that show it large on an ordinary screen.
    QIcon icon = marlog::ui::PictureIcon(marlog::ui::kAppScope, id);
    if (const QString large = AppIconPath(id, 32); !large.isEmpty() && large != AppIconPath(id, 16))
        icon.addFile(large);
    return icon;
}

QIcon AppPicture(int id)
{
    InitMarlogResources();
    return marlog::ui::PictureIcon(marlog::ui::kAppScope, id);
}
