#pragma once
// The settings of one ASCII column export, as the export wizard's pages
// leave them, and the two file-type presets.
#include <QByteArray>
#include <QString>

namespace marlog::columnwriter {

enum class OpenMode { Append, Overwrite };

// Channel separator items; Free means the typed text.
enum ChannelSeparator { SepTab = 0, SepSpace = 1, SepComma = 2, SepSemicolon = 3, SepUnderscore = 4, SepFree = -1 };
enum RecordSeparator { RecCrLf = 0, RecLf = 1 };
enum EndOfFileMark { EofNone = 0, EofHash = 1, EofBrace = 2 };

inline constexpr const char* kDefaultExportDateFormat = "%m.%d.%Y %H:%M:%S";
inline constexpr int kMaxEveryNth = 10000;

struct ExportSettings {
    QString targetFolder;
    QString targetName;
    OpenMode openMode = OpenMode::Append;
    bool engineering = false;
    QString timeFormat = QString::fromLatin1(kDefaultExportDateFormat);
    int channelSeparator = SepTab;
    QString separatorText; // written when channelSeparator is SepFree
    int recordSeparator = RecCrLf;
    int endOfFileMark = EofNone;
    bool header = false;
    QString headerText; // its line breaks are CR LF
    bool recordNumbers = false;
    bool timeTags = true;
    bool standardOrder = true;
    QString orderText;
    bool labelLine = false;
    int everyNth = 1;

    QString TargetPath() const { return targetFolder + targetName; }
};

// "Use 6237 Format": SPACE, CR LF, no end mark, no header, no record
// numbers, no time tags, standard order, no label line, every record. The
// header text, order text and typed separator stay.
void Apply6237Preset(ExportSettings& s);
// "Use Standard ASCII format": the same with TAB.
void ApplyStandardAsciiPreset(ExportSettings& s);

// The bytes written between items and after each row.
QByteArray ChannelSeparatorBytes(const ExportSettings& s);
QByteArray RecordSeparatorBytes(const ExportSettings& s);

} // namespace marlog::columnwriter
