#pragma once
// The request the Control Center posts to the main window when the user
// picks a wizard or a tool: a fixed block of 200 bytes holding a
// zero-terminated ProgID (or the key of the built-in download item). It
// travels as the lParam of WM_RUN_WIZARD / WM_OPEN_TOOL with wParam 0; the
// sender gives up ownership when it posts, the receiver frees the block.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>
#include <memory>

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

// The block as the lParam of a message; the caller gives up ownership.
inline std::intptr_t ReleasePlugInRequest(std::unique_ptr<PlugInRequestBlock> block)
{
    return reinterpret_cast<std::intptr_t>(block.release());
}

// Takes ownership of the block carried by a message's lParam (nullptr for 0).
inline std::unique_ptr<PlugInRequestBlock> TakePlugInRequest(std::intptr_t lParam)
{
    return std::unique_ptr<PlugInRequestBlock>(reinterpret_cast<PlugInRequestBlock*>(lParam));
}
