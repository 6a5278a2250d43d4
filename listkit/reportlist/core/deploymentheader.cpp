/*
 * Builds the two time lines, "Not available" standing for an empty time, and adds the comment,
 * each \r\n pair made a blank, as a third line only when it is not empty.
 */
#include "listkit/reportlist/core/deploymentheader.h"

QStringList DeploymentHeaderLines(const QString& deployment, const QString& retrieval, const QString& comment)
{
    const QString missing = QStringLiteral("Not available");
    QStringList lines { QStringLiteral("Deployment time: ") + (deployment.isEmpty() ? missing : deployment),
        QStringLiteral("Retrieval time: ") + (retrieval.isEmpty() ? missing : retrieval) };
    if (!comment.isEmpty())
        lines << QString(comment).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return lines;
}
