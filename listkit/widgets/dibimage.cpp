/*
 * Converts DibFile bitmaps to QImage through Qt's BMP decoder and reads bitmap files, reporting
 * the reader's errors in a box.
 */
#include "dibimage.h"

#include "kitmessage.h"

#include <QFile>

QImage DibToImage(const DibFile& dib)
{
    if (!dib.IsValid())
        return {};
    return QImage::fromData(dib.FileBytes(), "BMP");
}

bool ReadDibFile(const QString& path, DibFile* dib, QWidget* messageParent)
{
    QFile file(path);
    // A file that cannot be opened gives false without any message; only the reader's own errors
    // reach a box.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString error;
    if (!dib->Read(file, &error)) {
        KitMessageBox(messageParent, error);
        return false;
    }
    return true;
}
