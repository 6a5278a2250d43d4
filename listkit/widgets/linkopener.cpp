/*
 * Decides whether a URL may be opened and opens it through the desktop, or through a handler
 * installed by tests and kept in a function-local static.
 */
#include "linkopener.h"

#include <QDesktopServices>

namespace {
std::function<bool(const QUrl&)>& handler()
{
    static std::function<bool(const QUrl&)> h;
    return h;
}
} // namespace

bool IsOpenableLink(const QUrl& url)
{
    // Relative addresses, such as text without a scheme, are refused before any scheme check;
    // mailto needs a non-empty path, http and https a host.
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

QUrl LinkFromText(const QString& text)
{
    // StrictMode turns malformed text into an invalid URL, which IsOpenableLink then refuses.
    return QUrl(text.trimmed(), QUrl::StrictMode);
}

bool OpenLink(const QUrl& url)
{
    if (!IsOpenableLink(url))
        return false;
    if (handler())
        return handler()(url);
    return QDesktopServices::openUrl(url);
}

void SetLinkHandlerForTesting(std::function<bool(const QUrl&)> h)
{
    handler() = std::move(h);
}
