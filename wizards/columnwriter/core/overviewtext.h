#pragma once
// The export wizard's overview of the chosen settings (lines end in CR LF).
#include "wizards/columnwriter/core/exportsettings.h"

#include <QString>
#include <QStringList>

namespace marlog::columnwriter {

// The items of the three separator boxes of the "ASCII Setup 1" page.
QStringList ChannelSeparatorItems();
QStringList RecordSeparatorItems();
QStringList EndOfFileItems();

// sourcePath and targetPath as shown after "Export from" and "Export To".
QString BuildOverviewText(const QString& sourcePath, const QString& targetPath, const ExportSettings& s);

} // namespace marlog::columnwriter
