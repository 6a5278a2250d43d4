#pragma once
// Drawing a bitmap file read by DibFile.
#include "listkit/widgets/core/dibfile.h"

#include <QImage>

class QPainter;

// The bitmap as an image in its own colours; null for an empty DibFile or
// a pixel layout the decoder does not know.
QImage DibToImage(const DibFile& dib);

// Reads a bitmap file; on failure shows the reader's message (OK button)
// and gives false.
bool ReadDibFile(const QString& path, DibFile* dib, QWidget* messageParent);
