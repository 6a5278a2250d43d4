#pragma once
// The request the Control Center posts to the main window when the user
// picks a wizard or a tool: a fixed block of 200 bytes holding a
// zero-terminated ProgID (or the key of the built-in download item). It
// goes with WM_RUN_WIZARD / WM_OPEN_TOOL (wParam 0, lParam 0); the
// block travels as the message's payload, so it is freed with the message
// (see PlugInRequestPayload).
#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

inline constexpr std::size_t PlugInRequestBlockSize = 200;
// The most characters a request text can have (the terminator needs one).
inline constexpr std::size_t PlugInRequestMaxText = PlugInRequestBlockSize - 1;
// The request text of the built-in "Download KVB" item.
inline constexpr const char* ReadKvbRequestKey = "&&READKVB&&";

struct PlugInRequestBlock {
    char text[PlugInRequestBlockSize] = {};

    QString Text() const { return QString::fromLatin1(text, qsizetype(::strnlen(text, sizeof text))); }
};
static_assert(sizeof(PlugInRequestBlock) == PlugInRequestBlockSize);

// True when the text fits a request block with its terminator.
// ProgIDs are plain ASCII; anything else cannot name a class.
inline bool FitsPlugInRequest(const QString& text)
{
    if (text.isEmpty() || std::size_t(text.size()) > PlugInRequestMaxText)
        return false;
    for (const QChar c : text)
        if (c.unicode() == 0 || c.unicode() > 127)
            return false;
    return true;
}

// A new block holding `text`, or nullptr when it does not fit (empty, more
// than 199 characters, a zero or a character outside ASCII).
inline std::unique_ptr<PlugInRequestBlock> MakePlugInRequest(const QString& text)
{
    if (!FitsPlugInRequest(text))
        return nullptr;
    auto block = std::make_unique<PlugInRequestBlock>();
    const QByteArray bytes = text.toLatin1();
    std::memcpy(block->text, bytes.constData(), std::size_t(bytes.size()));
    return block;
}

// The block as the payload of a window message (WM_RUN_WIZARD,
// WM_OPEN_TOOL): the 200 bytes travel with the event and are freed with it,
// whether or not a receiver handles it.
inline QVariant PlugInRequestPayload(const PlugInRequestBlock& block)
{
    return QVariant(QByteArray(block.text, qsizetype(PlugInRequestBlockSize)));
}

// The text of a request payload; nullopt when the payload is not a request
// block (wrong size or no terminator).
inline std::optional<QString> PlugInRequestFromPayload(const QVariant& payload)
{
    if (payload.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    const QByteArray bytes = payload.toByteArray();
    if (bytes.size() != qsizetype(PlugInRequestBlockSize) || !bytes.contains('\0'))
        return std::nullopt;
    PlugInRequestBlock block;
    std::memcpy(block.text, bytes.constData(), PlugInRequestBlockSize);
    return block.Text();
}
