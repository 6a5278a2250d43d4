// Feeds arbitrary bytes to the library file readers: the first byte picks
// the custom library, the template or the virtual template format, or the
// station information reader; the rest is the file. A reader may refuse the
// bytes but must leave a tree whose items all carry records.
#include "library/libraryfiles.h"
#include "library/stationinfofile.h"

#include "platform/archive.h"
#include "station/stationclasses.h"
#include "station/stifile.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

using namespace marlog::library;

namespace {

void CheckRecords(const LibraryItem* item)
{
    for (const auto& child : item->children()) {
        if (!child->data)
            std::abort();
        CheckRecords(child.get());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = (RegisterStationClasses(), true);
    (void)registered;
    if (size < 1)
        return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (data[0] % 4 == 3) {
        StationFromInfoValues(marlog::station::StiValueList(bytes));
        return 0;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    Archive ar(&buffer, Archive::Load);
    LibraryTree tree;
    CStationItemBuilder builder;
    switch (data[0] % 4) {
    case 0: LoadCustom(tree, builder, tree.customLibrary(), ar); break;
    case 1: LoadTemplates(tree, ar); break;
    default: LoadVirtualTemplates(tree, ar); break;
    }
    for (const auto& top : tree.topLevel())
        CheckRecords(top.get());
    return 0;
}
